#include "symbols/pointer_walk.h"

namespace quillo {

void AnchorPath(App& app) {
    app.PathNext = app.sys.path.Head();
    // The first move read is taken as polled; the interval counts from it.
    app.PathTimed = false;
}

}  // namespace quillo

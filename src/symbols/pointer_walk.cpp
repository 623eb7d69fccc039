#include "symbols/pointer_walk.h"

namespace quillo {

void AnchorPath(App& app) {
    app.PathNext = app.sys.path.Head();
}

}  // namespace quillo

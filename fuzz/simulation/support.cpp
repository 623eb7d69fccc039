// The skip switches read from the environment once, the print switch, and the printed line.
#include "support.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace quillo::sim {

const Skips& Skip() {
    static const Skips skips = Skips::FromEnvironment();
    return skips;
}

bool Printing() {
    static const bool print = std::getenv("QUILLO_SIM_PRINT") != nullptr;
    return print;
}

void Print(int depth, const char* format, ...) {
    if (!Printing()) return;
    std::fprintf(stderr, "%*s", depth * 2, "");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

}  // namespace quillo::sim

// The direction measure in 64-bit arithmetic against the 80-bit one, for every move with
// |dx|, |dy| <= 4096 (or the limit given as the first argument).
//
// The program computes the measure in long double, which is 80-bit with GCC and clang on x86-64
// and 64-bit with MSVC. This check counts the moves whose directions differ between the two, and
// measures how far the 80-bit angles stay from the points where a direction changes:
// - recognition: the half-way points k + 0.5 of the rounding to whole degrees;
// - recording: the angle is stored as a float and then rounded to a multiple of 30 degrees, so
//   the direction changes where the float flips between 15, 45 or 75 (a tie, which goes to the
//   even multiple) and its neighbours: at the midpoints between those floats.
// A 64-bit computation is off by far less than a millionth of the margins found, so another
// arctangent (as in MSVC's runtime library) cannot change a direction either.
//
// Exit status: 0 when nothing differs and the margins are wide, 1 otherwise, 77 (skipped) when
// long double is no wider than double here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "model/direction.h"

namespace {

// A double's error after the quotient, the arctangent and the scaling is a few units in the last
// place of 90 degrees, about 1e-14; a margin below this would leave too little room.
constexpr long double kRequiredMargin = 1e-9L;

// Distance of an angle from the nearest half-way point of the rounding to whole degrees.
long double RoundingMargin(long double angle) {
    return std::fabs(angle - std::floor(angle) - 0.5L);
}

// Distance of an angle from the nearest value where its float flips to or from 15, 45 or 75 (or
// their negatives).
long double QuantisingMargin(long double angle) {
    long double margin = std::numeric_limits<long double>::max();
    for (float tie : {15.0f, 45.0f, 75.0f, -15.0f, -45.0f, -75.0f}) {
        for (float toward : {-1000.0f, 1000.0f}) {
            const long double edge = (static_cast<long double>(tie) +
                                      static_cast<long double>(std::nextafter(tie, toward))) /
                                     2;
            margin = std::min(margin, std::fabs(angle - edge));
        }
    }
    return margin;
}

}  // namespace

int main(int argc, char** argv) {
    using quillo::MeasureDirectionIn;
    using quillo::RecordedDirectionIn;
    if (std::numeric_limits<long double>::digits <= std::numeric_limits<double>::digits) {
        std::printf("long double is no wider than double here: nothing to compare\n");
        return 77;
    }
    const int limit = argc > 1 ? std::atoi(argv[1]) : 4096;
    long long moves = 0;
    long long measure_differs = 0;
    long long recorded_differs = 0;
    long double measure_margin = std::numeric_limits<long double>::max();
    long double recorded_margin = std::numeric_limits<long double>::max();
    for (int ix = -limit; ix <= limit; ++ix) {
        for (int iy = -limit; iy <= limit; ++iy) {
            const float dx = static_cast<float>(ix);
            const float dy = static_cast<float>(iy);
            ++moves;
            if (MeasureDirectionIn<long double>(dx, dy) != MeasureDirectionIn<double>(dx, dy)) {
                if (++measure_differs <= 10)
                    std::printf("MeasureDirection differs: %d %d\n", ix, iy);
            }
            if (RecordedDirectionIn<long double>(dx, dy) != RecordedDirectionIn<double>(dx, dy)) {
                if (++recorded_differs <= 10) {
                    std::printf("RecordedDirection differs: %d %d\n", ix, iy);
                }
            }
            measure_margin = std::min(measure_margin,
                                      RoundingMargin(quillo::MeasuredAngle<long double>(dx, dy)));
            recorded_margin = std::min(
                recorded_margin, QuantisingMargin(quillo::RecordedAngle<long double>(dx, dy)));
        }
    }
    std::printf("%lld moves with |dx|, |dy| <= %d\n", moves, limit);
    std::printf("MeasureDirection:  %lld differ; nearest half-way point %.3g degrees away\n",
                measure_differs, static_cast<double>(measure_margin));
    std::printf("RecordedDirection: %lld differ; nearest change %.3g degrees away\n",
                recorded_differs, static_cast<double>(recorded_margin));
    const bool ok = measure_differs == 0 && recorded_differs == 0 &&
                    measure_margin > kRequiredMargin && recorded_margin > kRequiredMargin;
    return ok ? 0 : 1;
}

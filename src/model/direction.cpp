#include "model/direction.h"

#include <cmath>
#include <cstdlib>

namespace quillo {

namespace {
constexpr long double kPi = 3.1415926535897932385L;
constexpr float kDxSubstitute = 1e-7f;
constexpr long double kDivisorOffset = 0.1L;
}  // namespace

std::int32_t RoundHalfEven(long double value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // someone changed it; do it by hand so the result never depends on that.
    long double floor_value = std::floor(value);
    long double diff = value - floor_value;
    long double result = floor_value;
    if (diff > 0.5L || (diff == 0.5L && std::fmod(floor_value, 2.0L) != 0.0L)) result += 1.0L;
    return static_cast<std::int32_t>(result);
}

std::int32_t MeasureDirection(float dx, float dy) {
    float x = dx == 0.0f ? kDxSubstitute : dx;
    long double angle =
        std::atan(static_cast<long double>(dy) / static_cast<long double>(x)) * 180.0L / kPi;
    std::int32_t a = RoundHalfEven(angle);
    if (x < 0.0f) {
        a += 180;
    } else if (dy < 0.0f) {
        a += 360;
    }
    return a;
}

std::int32_t RecordedDirection(float dx, float dy) {
    long double divisor = static_cast<long double>(dx) + kDivisorOffset;
    float angle =
        static_cast<float>(std::atan(static_cast<long double>(dy) / divisor) * 180.0L / kPi);
    std::int32_t a =
        kDirectionStep * RoundHalfEven(static_cast<long double>(angle) / kDirectionStep);
    if (dx < 0.0f) {
        a += 180;
    } else if (dy < 0.0f) {
        a += 360;
    }
    if (a == 360) a = 0;
    return a;
}

bool DirectionMatches(std::int32_t stored, std::int32_t measured) {
    // Two comparisons only: across the seam from below 360, never from above 0.
    // Wide arithmetic: a direction loaded from the file may be any 32-bit integer.
    std::int64_t diff = static_cast<std::int64_t>(stored) - measured;
    return kMatchTolerance > std::llabs(diff) || kMatchTolerance > std::llabs(diff + 360);
}

bool IsStep(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy) > kStepDistance;
}

}  // namespace quillo

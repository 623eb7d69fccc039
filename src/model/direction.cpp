/*
 * Turns a cursor move into whole degrees counter-clockwise from rightward, in two forms: one keeps
 * the nearest degree, the other snaps to steps of 30. Both take an arctangent, which covers only
 * the right half-plane, round it, and then use the signs of dx and dy to reach the full circle.
 * DirectionMatches compares a stored direction with a measured one.
 */
#include "model/direction.h"

#include <cmath>
#include <cstdlib>

#include "platform/geometry.h"

namespace quillo {

namespace {
constexpr float kDxSubstitute = 1e-7f;

template <typename Real>
constexpr Real kPi = static_cast<Real>(3.1415926535897932385L);
template <typename Real>
constexpr Real kDivisorOffset = static_cast<Real>(0.1L);

template <typename Real>
std::int32_t RoundHalfEvenIn(Real value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // someone changed it; do it by hand so the result never depends on that.
    const Real half = static_cast<Real>(0.5);
    Real floor_value = std::floor(value);
    Real diff = value - floor_value;
    Real result = floor_value;
    // A tie goes up only from an odd floor: 2.5 stays 2, while -2.5 has floor -3 and becomes -2.
    if (diff > half || (diff == half && std::fmod(floor_value, static_cast<Real>(2)) != 0)) {
        result += 1;
    }
    return static_cast<std::int32_t>(result);
}
}  // namespace

std::int32_t RoundHalfEven(long double value) {
    return RoundHalfEvenIn(value);
}

template <typename Real>
Real MeasuredAngle(float dx, float dy) {
    // A vertical move would divide by zero; the tiny positive substitute gives 90 or -90 after
    // rounding, and 0 when dy is 0 too.
    float x = dx == 0.0f ? kDxSubstitute : dx;
    return std::atan(static_cast<Real>(dy) / static_cast<Real>(x)) * 180 / kPi<Real>;
}

template <typename Real>
Real RecordedAngle(float dx, float dy) {
    // The offset keeps a whole-pixel dx off zero and leaves its sign alone, at the price of a
    // slight tilt: (0, 20) gives about 89.7, which still snaps to 90.
    Real divisor = static_cast<Real>(dx) + kDivisorOffset<Real>;
    return std::atan(static_cast<Real>(dy) / divisor) * 180 / kPi<Real>;
}

template <typename Real>
std::int32_t MeasureDirectionIn(float dx, float dy) {
    std::int32_t a = RoundHalfEvenIn(MeasuredAngle<Real>(dx, dy));
    // The quotient is the same for (-1, -1) and (1, 1), so the first needs 180 added to its 45,
    // giving 225.
    if (dx < 0.0f) {
        a += 180;
    } else if (dy < 0.0f) {
        a += 360;
    }
    return a;
}

template <typename Real>
std::int32_t RecordedDirectionIn(float dx, float dy) {
    float angle = static_cast<float>(RecordedAngle<Real>(dx, dy));
    std::int32_t a = kDirectionStep * RoundHalfEvenIn(static_cast<Real>(angle) / kDirectionStep);
    if (dx < 0.0f) {
        a += 180;
    } else if (dy < 0.0f) {
        a += 360;
    }
    // A shallow move such as (20, -1) snaps to 0 and then gains 360.
    if (a == 360) a = 0;
    return a;
}

// The template bodies live here, so other translation units can link only against these two types.
template double MeasuredAngle<double>(float, float);
template long double MeasuredAngle<long double>(float, float);
template double RecordedAngle<double>(float, float);
template long double RecordedAngle<long double>(float, float);
template std::int32_t MeasureDirectionIn<double>(float, float);
template std::int32_t MeasureDirectionIn<long double>(float, float);
template std::int32_t RecordedDirectionIn<double>(float, float);
template std::int32_t RecordedDirectionIn<long double>(float, float);

std::int32_t MeasureDirection(float dx, float dy) {
    return MeasureDirectionIn<long double>(dx, dy);
}

std::int32_t RecordedDirection(float dx, float dy) {
    return RecordedDirectionIn<long double>(dx, dy);
}

bool DirectionMatches(std::int32_t stored, std::int32_t measured) {
    // Two comparisons only: across the seam from below 360, never from above 0.
    // Wide arithmetic: a direction loaded from the file may be any 32-bit integer.
    std::int64_t diff = static_cast<std::int64_t>(stored) - measured;
    // Strict: a difference of exactly 45 fails. Stored 10 and measured 350 differ by -340; adding
    // 360 leaves 20, a match.
    return kMatchTolerance > std::llabs(diff) || kMatchTolerance > std::llabs(diff + 360);
}

float StepDistanceForDpi(std::uint32_t dpi) {
    return static_cast<float>(DesignToPixels(static_cast<std::int32_t>(kStepDistance), dpi));
}

bool IsStep(float dx, float dy, float distance) {
    return std::sqrt(dx * dx + dy * dy) > distance;
}

}  // namespace quillo

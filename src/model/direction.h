// Turning a cursor move into a stroke direction, and comparing directions.
// dx grows to the right, dy grows upwards (dy = start.y - end.y in screen pixels).
#pragma once

#include <cstdint>

namespace quillo {

inline constexpr std::int32_t kMatchTolerance = 45;  // degrees
inline constexpr std::int32_t kDirectionStep = 30;   // degrees
inline constexpr float kStepDistance = 20.0f;        // pixels at 96 dpi

// Unquantised direction for recognition, 0..360 (360 is not folded to 0).
std::int32_t MeasureDirection(float dx, float dy);

// Direction for recording: one of 0, 30, ..., 330.
std::int32_t RecordedDirection(float dx, float dy);

// True when a measured direction lies within the tolerance of a stored one.
bool DirectionMatches(std::int32_t stored, std::int32_t measured);

// The step distance on a monitor of `dpi` dots per inch, in its physical pixels: kStepDistance
// scaled as the hook library scales its click distance, so the two always agree.
float StepDistanceForDpi(std::uint32_t dpi);

// A move is long enough to yield a direction sample when it is longer than `distance`.
bool IsStep(float dx, float dy, float distance = kStepDistance);

// Rounding to the nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(long double value);

// The two forms computed in a chosen floating type, Real = double or long double. The functions
// above use long double, which is 80-bit with GCC and clang on x86-64 but 64-bit with MSVC;
// both give the same directions for every move of up to 4096 pixels each way, with a wide margin
// (tests/unit/direction_precision.cpp checks it).
// The unrounded angle of the recognition form, -90..90 degrees.
template <typename Real>
Real MeasuredAngle(float dx, float dy);
// The angle of the recording form before it is stored as a float, -90..90 degrees.
template <typename Real>
Real RecordedAngle(float dx, float dy);
template <typename Real>
std::int32_t MeasureDirectionIn(float dx, float dy);
template <typename Real>
std::int32_t RecordedDirectionIn(float dx, float dy);

}  // namespace quillo

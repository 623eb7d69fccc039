// Turning a cursor move into a stroke direction, and comparing directions.
// dx grows to the right, dy grows upwards (dy = start.y - end.y in screen pixels).
#pragma once

#include <cstdint>

namespace quillo {

inline constexpr std::int32_t kMatchTolerance = 45;  // degrees
inline constexpr std::int32_t kDirectionStep = 30;   // degrees
inline constexpr float kStepDistance = 20.0f;        // pixels

// Unquantised direction for recognition, 0..360 (360 is not folded to 0).
std::int32_t MeasureDirection(float dx, float dy);

// Direction for recording: one of 0, 30, ..., 330.
std::int32_t RecordedDirection(float dx, float dy);

// True when a measured direction lies within the tolerance of a stored one.
bool DirectionMatches(std::int32_t stored, std::int32_t measured);

// A move is long enough to yield a direction sample when it is longer than kStepDistance.
bool IsStep(float dx, float dy);

// Rounding to the nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(long double value);

}  // namespace quillo

#pragma once

#include <numbers>

// Degrees and radians, for the position maths of the map and the great circle.
constexpr double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

constexpr double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

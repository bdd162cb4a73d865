#pragma once
// Central-difference samples of the metaball field around a point.

#include <array>

class QxMetaSurface;

// The step of the central differences.
inline constexpr float fieldGradientStep = 0.0005f;

// Per axis (f(p + h) - f(p - h)) * 10000 with h = fieldGradientStep, the moved
// coordinate rounded to float: ten times the central difference quotient
// (callers normalise). Evaluated over the elements near the point; (0, 0, 0)
// where the field is constant.
void fieldGradient(const QxMetaSurface& field, double& gx, double& gy, double& gz, float x, float y,
                   float z);

// The mean of the same six samples as the field value at the point, and the
// gradient as fieldGradient gives it.
double getFieldValueAndGradient(const QxMetaSurface& field, float x, float y, float z,
                                std::array<double, 3>& gradient);

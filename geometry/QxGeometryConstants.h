#pragma once
// Process-wide tolerances of the geometry library; constant for the whole run.

// Default tolerance of geometric tests (zero vectors, singular pivots,
// parallelism and distance tests).
inline constexpr double geometricTolerance = 0.00005;

// An empty bounding box is maximum -emptyBoxValue and minimum +emptyBoxValue on
// every axis, so that the first point grown into it becomes both.
inline constexpr double emptyBoxValue = 9999999999.0;

// Tolerance of the curve kernel's closest-point searches and single basis
// functions.
inline constexpr double kernelTolerance = 1e-5;

// Writes the largest and the smallest of three values.
inline void minMax3(double a, double b, double c, double& maximum, double& minimum) {
    if (a > b) {
        maximum = a;
        minimum = b;
    } else {
        maximum = b;
        minimum = a;
    }
    if (c > maximum) {
        maximum = c;
    } else if (c < minimum) {
        minimum = c;
    }
}

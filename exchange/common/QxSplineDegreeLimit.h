#pragma once
// The highest spline degree the readers build (DXF SPLINE, IGES 126 and 128):
// a curve's samples grow with its degree, so a higher one makes nothing.

constexpr int kMaximumReadSplineDegree = 16;

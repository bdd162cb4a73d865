#pragma once
// The DXF SPLINE reader: a curve figure from control points and knots, or a
// curve through the fit points. Entered after the name; false when the next
// code 0 was pushed back, true at the end of the file (nothing made).

#include "exchange/dxf/QxDxfReadState.h"

// Degrees above this make nothing: the curve's samples grow with the degree.
constexpr int kDxfMaximumSplineDegree = 16;

bool readDxfSpline(QxDxfReadState& state, QxDxfFigureList& out);

#pragma once
// The DXF SPLINE reader: a curve figure from control points and knots, or a
// curve through the fit points. Entered after the name; false when the next
// code 0 was pushed back, true at the end of the file (nothing made).

#include "exchange/common/QxSplineDegreeLimit.h"
#include "exchange/dxf/QxDxfReadState.h"

constexpr int kDxfMaximumSplineDegree = kMaximumReadSplineDegree;

bool readDxfSpline(QxDxfReadState& state, QxDxfFigureList& out);

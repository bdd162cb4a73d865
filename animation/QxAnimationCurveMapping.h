#pragma once
// The curve window's mapping between curve coordinates (time, value) and
// window pixels, and the roles of a curve's control points.

#include "geometry/QxVectors.h"

class QxBSplineCurve;

// Maps (time, value) under one display range onto a window whose outer
// rectangle (border included) is outerWidth × outerHeight: time 0 … 1 runs over
// x = 2 … 2 + W′ and rangeMax … rangeMin over y = 2 … 2 + H′ (W′, H′ = the outer
// size − 8). A range under 1e-6 high is shown as ±0.5 around its middle.
class QxCurveWindowMapping {
public:
    QxCurveWindowMapping(int outerWidth, int outerHeight, float rangeMax, float rangeMin);

    Qx2DVector timeValueToWindow(double time, double value) const;
    Qx2DVector windowToTimeValue(double x, double y) const;
    // Differences: (dTime, dValue) as pixels (dx, dy), and back.
    Qx2DVector deltaToWindow(double dTime, double dValue) const;
    Qx2DVector deltaFromWindow(double dx, double dy) const;

    double top() const noexcept { return top_; }
    double bottom() const noexcept { return bottom_; }

private:
    double width_;
    double height_;
    double top_;
    double bottom_;
};

// Role of a control point: 2 a vertex the curve passes through, 1 the
// handle before a vertex, 3 the handle after one, 0 none of these.
enum class QxControlPointRole { free = 0, incomingHandle = 1, vertex = 2, outgoingHandle = 3 };

QxControlPointRole classifyControlPoint(const QxBSplineCurve& curve, int index);

// The knot positions of a curve: indices p … m − p − 1, that is m − 2p of them
// (0 for an empty curve).
int knotPositionCount(const QxBSplineCurve& curve);

#pragma once
// Axis-aligned boxes of the control points that shape one knot span of a
// curve or one patch of a surface. While every weight is positive, the curve
// over the span (the surface over the patch) lies inside its box, so a span
// and a patch whose boxes do not overlap cannot meet.

#include "geometry/Qx4DPoint.h"

#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

struct QxSpanBox {
    double min[3] = {0.0, 0.0, 0.0};
    double max[3] = {0.0, 0.0, 0.0};
    bool empty = true;

    void add(double x, double y, double z);
    void add(const QxSpanBox& other);
    // Whether the boxes, each grown by `margin` on every side, share a point;
    // false when either is empty.
    bool overlaps(const QxSpanBox& other, double margin) const;
};

// True when every weight is positive and finite: only then do the boxes hold
// the curve or surface.
bool allWeightsPositive(const std::vector<Qx4DPoint>& points);

// The largest absolute Cartesian coordinate of the points (0 for none).
double largestCoordinate(const std::vector<Qx4DPoint>& points);

// Box of the p + 1 control points of span s (U[s] <= t < U[s + 1]), indices
// taken modulo the point count as the evaluation does.
QxSpanBox curveSpanBox(const QxNurbsCurve& curve, int span);

// Box of the (pu + 1) x (pv + 1) control points of the patch on spans su, sv.
QxSpanBox surfacePatchBox(const QxNurbsSurface& surface, int spanU, int spanV);

#pragma once
// The six drag deformations as pure functions: the frames they build from
// the selected control points and the two directions of their axis dialog,
// and the per-point change in double precision. The operations re-apply
// these to every collected control point on each drag step.
//
// A frame maps world points into the deformation's own coordinates
// (toFrame) and back (fromFrame). Profiles are the index of the option
// dialog's list.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <vector>

// The general geometric tolerance of the deformations.
inline constexpr double deformTolerance = 5e-05;

struct QxDeformFrame {
    Qx3DTMatrix toFrame;
    Qx3DTMatrix fromFrame;
};

// ---- Bend -------------------------------------------------------------------------

// The bend's frame before it is turned by the direction: x along the centre
// axis (`first`), y the reference made perpendicular, z = x × y; origin at
// the selection's start on x, centred in y and z. World axes when either
// vector is shorter than 1e-9.
struct QxBendFrame {
    QxDeformFrame base;
    double xMin = 0;
    double xMax = 0;
    double thickness = 0; // extent along z
    Qx3DPoint axisEnd{0, 0, 0}; // world: the far end of the axis, mid-section
    Qx3DPoint yAxis{0, 1, 0};   // world unit directions of the frame
    Qx3DPoint zAxis{0, 0, 1};
};
QxBendFrame makeBendFrame(const std::vector<Qx3DPoint>& points, const Qx3DPoint& first,
                          const Qx3DPoint& second);
// The base frame turned by `directionDegrees` about its x axis, so that its
// y axis points in the bend direction.
QxDeformFrame turnBendFrame(const QxDeformFrame& base, double directionDegrees);
// The bend of p by `angleDegrees` over the fraction `range` of `length`
// (x_max − x_min) about a line parallel to the frame's z axis.
Qx3DPoint bendVertex(const Qx3DPoint& p, const QxDeformFrame& frame, double length,
                     double angleDegrees, double range);

// ---- Shrink/stretch and twist (the direction frame) ---------------------------

// z along the direction, origin at the selection's start on z, its
// cross-section centred on the z axis; `extent` is at least 5e-5.
struct QxDirectionFrame {
    QxDeformFrame frame;
    double extent = deformTolerance;
};
QxDirectionFrame makeDirectionFrame(const std::vector<Qx3DPoint>& points,
                                    const Qx3DPoint& direction);
// Profiles: 0 linear, 1 quadratic, 2 spline.
Qx3DPoint shrinkVertex(const Qx3DPoint& p, const QxDeformFrame& frame, double extent,
                       double amount, double range, int profile);
Qx3DPoint twistVertex(const Qx3DPoint& p, const QxDeformFrame& frame, double extent,
                      double angleDegrees, double range, int profile);

// ---- Shear ---------------------------------------------------------------------------

// A pure rotation: X along the axis, Z along axis × reference, Y = Z × X.
struct QxShearFrame {
    QxDeformFrame frame;
    double axialMin = 0;
    double axialMax = 0;
    double width = 0;  // extent along Y
    double height = 0; // extent along Z
    Qx3DPoint handle{0, 0, 0}; // world: (axial max, mid Y, mid Z)
    Qx3DPoint yAxis{0, 1, 0};  // world unit directions
    Qx3DPoint zAxis{0, 0, 1};
    double clampedWidth() const { return width > deformTolerance ? width : deformTolerance; }
    double clampedHeight() const { return height > deformTolerance ? height : deformTolerance; }
};
QxShearFrame makeShearFrame(const std::vector<Qx3DPoint>& points, const Qx3DPoint& cross,
                            const Qx3DPoint& axis);
// Profiles: 0 linear, 1 quadratic, 2 spline.
Qx3DPoint shearVertex(const Qx3DPoint& p, const QxShearFrame& frame, double horizontal,
                      double vertical, double range, int profile);

// ---- Taper and squeeze -----------------------------------------------------------

// X along the reference, Z along the axis made perpendicular to it, Y = Z × X;
// origin at the centre of the base of the selection's box.
struct QxTaperFrame {
    QxDeformFrame frame;
    double length = deformTolerance; // at least 5e-5
    double halfWidth = deformTolerance;
    double halfDepth = deformTolerance;
    Qx3DPoint xAxis{1, 0, 0}; // world unit directions
    Qx3DPoint yAxis{0, 1, 0};
    // World point on the axis at `height` along it (0 the base).
    Qx3DPoint axisPoint(double height) const;
};
// `crossDirection` is centre axis × reference.
QxTaperFrame makeTaperFrame(const std::vector<Qx3DPoint>& points, const Qx3DPoint& reference,
                            const Qx3DPoint& crossDirection);
// Profiles: 0 linear, 1 "2次関数（凸）" t², 2 "2次関数（凹）" 1 − (1 − t)², 3 spline.
double taperProfile(double t, int profile);
Qx3DPoint taperVertex(const Qx3DPoint& p, const QxTaperFrame& frame, double horizontal,
                      double vertical, double range, int profile);
Qx3DPoint squeezeVertex(const Qx3DPoint& p, const QxTaperFrame& frame, double horizontal,
                        double vertical, double range, int profile);

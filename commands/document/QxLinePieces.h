#pragma once
// Cutting line shapes at given places: straight pieces between ordered
// points, polylines falling apart at their cut points, curves at parameters
// and arcs at angles measured along their sweep. Shared by the line
// intersection and the cut-by-faces commands. No piece shorter than the
// geometric tolerance (5e-05) in parameter or sweep is made.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxArc.h"

#include <array>
#include <memory>
#include <vector>

class QxNurbsCurve;
class QxPointList;

inline constexpr double linePieceTolerance = 5e-05;

// The angle of p on the arc measured from its start along the sweep: in
// [0, 2π] for a counter-clockwise sweep, in [−2π, 0] for a clockwise one
// (negative sweep). The cosine is clamped, so rounding never gives NaN.
double arcAngleAlongSweep(const QxArc& arc, const Qx3DPoint& p);

// The consecutive arcs between the angles (as arcAngleAlongSweep gives
// them, in any order). Angles within the tolerance of either end, and angles
// within the tolerance of the previous cut, make no cut. Empty when no cut
// remains (the arc stays whole).
std::vector<QxArc> cutArcAtAngles(const QxArc& arc, std::vector<double> angles);

// The straight pieces from start through the points (in the given order) to
// end, leaving out pairs of equal points (1e-7 per coordinate).
std::vector<Qx3DSegment> chainPieces(const Qx3DPoint& start, const std::vector<Qx3DPoint>& points,
                                     const Qx3DPoint& end);

// The points ordered from the segment's start towards its end (the
// tolerant insertion order of sortPointsAlongDirection).
std::vector<Qx3DPoint> orderAlongSegment(const Qx3DSegment& segment,
                                         const std::vector<Qx3DPoint>& points);

// How a curve takes its cut parameters as knots before it is cut there.
enum class QxCurveCutKnots {
    // Inserted once, unless a knot already lies within the tolerance.
    once,
    // Inserted up to the full multiplicity (the degree).
    fullMultiplicity,
};

// The pieces of the curve cut at the parameters. Parameters within the
// tolerance of either end of the parameter range make no cut. Empty when no
// cut remains.
std::vector<std::unique_ptr<QxNurbsCurve>> cutCurveAtParameters(const QxNurbsCurve& curve,
                                                                 const std::vector<double>& parameters,
                                                                 QxCurveCutKnots knots);

// Sorted ascending, then thinned: a value less than the tolerance above the
// last one kept is dropped.
std::vector<double> sortAndThin(std::vector<double> values);

// A box (maximum x, y, z, minimum x, y, z) grown by the tolerance on every
// side and rounded outwards to floats, so that the conversion never loses a
// touching pair.
std::array<float, 6> grownFloatBox(const std::array<double, 6>& box);

// The root box of an octree over items inside `box`: a cube of the box's
// largest side that holds the box with a third of the free room below it on
// every axis. The octree halves every axis at every level, so over a flat
// box (a drawing in one plane, a gently waving terrain) an item spanning the
// thin axis would be linked into both halves at every level, 2^depth times;
// in the cube the thin layer sits inside one cell, away from the dyadic
// split planes.
std::array<float, 6> octreeRootBox(const std::array<float, 6>& box);

#pragma once
// Line-surface intersection by Bezier clipping. The surface is cut into
// rational Bezier patches by knot insertion on a copy; each patch is mapped to
// a planar image, the signed distances of its control points from two planes
// that contain the line (each multiplied by the point's weight, which makes
// them polynomial Bezier functions), and the line meets the patch where both
// vanish. Clipping alternates between u and v, shrinks the patch to the part
// the convex hull of the distances allows, splits it when a clip does not
// shrink it enough, and reports the centre of the final interval.

#include "geometry/QxVectors.h"

#include <span>
#include <vector>

class Qx3DSegment;
class Qx4DPoint;
class QxNurbsSurface;

// What the clipping hands down its recursion besides the planar grid.
struct QxBezierClipState {
    int degreeU = 0;
    int degreeV = 0;
    // The part of the original patch the current grid covers.
    double uLo = 0.0;
    double uHi = 1.0;
    double vLo = 0.0;
    double vHi = 1.0;
    // Clipping may still narrow that direction.
    bool uClippable = true;
    bool vClippable = true;
    // The distance range of that direction has fallen below the tolerance.
    bool uDone = false;
    bool vDone = false;
    double tolerance = 0.0;
};

// Every (u, v) at which the infinite line through the segment's end points
// meets the surface, hits closer than geometricTolerance in u and in v
// merged. Both lists are cleared first; true when a hit was stored. False
// for an empty surface or a segment without length.
bool intersectLineWithNurbsSurface(std::vector<double>& uValues, std::vector<double>& vValues,
                                   const QxNurbsSurface& surface, const Qx3DSegment& segment);

// Appends the hits of the line with one patch (homogeneous control points, u
// fastest), in the unit square of the patch. The tolerance bounds both
// distance ranges and is scaled by the patch's smallest weight. False,
// nothing appended, when the segment has no length, a degree is below 1, the
// point count is not (pU + 1) * (pV + 1) or a distance is not finite.
bool intersectLineWithBezierPatch(std::vector<double>& uValues, std::vector<double>& vValues,
                                  std::span<const Qx4DPoint> points, int pU, int pV,
                                  double tolerance, const Qx3DSegment& segment);

// One clipping step along u (first distance coordinate) or v (second); hits
// are appended. The grid holds (degreeU + 1) * (degreeV + 1) planar points.
void clipBezierPatchU(std::vector<double>& uValues, std::vector<double>& vValues,
                      std::span<const Qx2DVector> grid, QxBezierClipState state);
void clipBezierPatchV(std::vector<double>& uValues, std::vector<double>& vValues,
                      std::span<const Qx2DVector> grid, QxBezierClipState state);

// de Casteljau subdivision of every row (U) or column (V) at t. All three
// grids hold (pU + 1) * (pV + 1) points in the same layout; the split point
// belongs to both halves.
void splitBezierPatchU(std::span<Qx2DVector> left, std::span<Qx2DVector> right,
                       std::span<const Qx2DVector> grid, int pU, int pV, double t);
void splitBezierPatchV(std::span<Qx2DVector> left, std::span<Qx2DVector> right,
                       std::span<const Qx2DVector> grid, int pU, int pV, double t);

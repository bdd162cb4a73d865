#pragma once
// Shared pieces of the exact figure tests (QxFigurePicking*.cpp): the common
// edge, face and point tests and the per-family entry points. Internal to the
// picking files.

#include "geometry/Qx3DTriangle.h"
#include "view/QxFigurePicking.h"

#include <vector>

class QxPart;
class QxTriangleMeshFigure;

namespace qx_picking {

// Parameter slack, coordinate snapping and normal flipping.
inline constexpr double pickTolerance = 5e-5;
// Upper segment parameter of the edge test.
inline constexpr double segmentEndSlack = 1.00005;
// Start value of the nearest-value searches.
inline constexpr double farAway = 9999999999.0;

// The part definitions being searched, outermost first.
using PartPath = std::vector<const QxPart*>;

// The edge test of a segment (a, b) against the ray. On a hit: dist = |Q - P|,
// P the point on the segment, s its parameter.
bool edgeTest(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DSegment& ray,
              const QxPickToleranceProbe& probe, double& dist, Qx3DPoint& P, double& s);

// Where the ray's line meets the triangle, inside it and in front of the ray
// start.
bool faceTest(const Qx3DTriangle& triangle, const Qx3DSegment& ray, Qx3DPoint& P);

// The point of the list nearest to p (strict, from +infinity); false for an
// empty list. p is a copy: callers pass the point they replace.
bool nearestOf(const std::vector<Qx3DPoint>& points, Qx3DPoint p, Qx3DPoint& out);

// Sets the coordinates below 5e-5 in magnitude to exactly 0.
void snapSmallCoordinates(Qx3DPoint& p);

bool intersectRayWithFigureOnPath(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex,
                                  QxModelFigure& figure, const Qx3DSegment& ray,
                                  const QxPickToleranceProbe& probe, bool wireFrame, int snapKind,
                                  PartPath& path);

// Types 12, 13, 15, 16 and 20 (QxFigurePickingCurves.cpp). Called with snap
// targets 0 and 1 and also 2; the part index is already 1.
bool pickNurbsCurve(Qx3DPoint& point, QxModelFigure& figure, const Qx3DSegment& ray, int snapKind);
bool pickNurbsSurface(Qx3DPoint& point, Qx3DPoint& normal, QxModelFigure& figure,
                      const Qx3DSegment& ray, int snapKind);
bool pickSubdivisionSurface(Qx3DPoint& point, Qx3DPoint& normal, QxModelFigure& figure,
                            const Qx3DSegment& ray, const QxPickToleranceProbe& probe,
                            bool wireFrame, int snapKind);
bool pickHeightField(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex, QxModelFigure& figure,
                     const Qx3DSegment& ray, const QxPickToleranceProbe& probe, bool wireFrame,
                     int snapKind);
bool pickPartFigure(Qx3DPoint& point, Qx3DPoint& normal, QxModelFigure& figure,
                    const Qx3DSegment& ray, const QxPickToleranceProbe& probe, bool wireFrame,
                    int snapKind, PartPath& path);

} // namespace qx_picking

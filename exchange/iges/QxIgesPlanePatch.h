#pragma once
// Plane faces of an IGES read: a plane's unit patch refitted to the edges of
// the face it carries, so that its parameters are the plane coordinates.

#include "geometry/Qx3DPoint.h"
#include "nurbs/QxNurbsCurve.h"

#include <memory>
#include <vector>

class QxNurbsSurface;

// Every Cartesian control point of the curves (null curves give none).
std::vector<Qx3DPoint>
igesCurveControlPoints(const std::vector<std::unique_ptr<QxNurbsCurve>>& curves);

// The bilinear unit patch of a plane: corner `origin`, unit axes `reference`
// and normal × reference; null when the patch cannot be made.
std::unique_ptr<QxNurbsSurface> igesPlaneUnitSquare(const Qx3DPoint& origin,
                                                    const Qx3DPoint& reference,
                                                    const Qx3DPoint& normal);

// The unit patch of a plane (corner O, unit axes to O + A and O + B) made the
// bilinear patch over 1.1 × the extent of the points in its coordinates
// s = A·(p − O) and t = B·(p − O); unchanged when the points span no area.
void fitIgesPlanePatch(QxNurbsSurface& surface, const std::vector<Qx3DPoint>& points);

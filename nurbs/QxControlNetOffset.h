#pragma once
// Offsets of control nets and control polygons. A surface's control net
// moves by a signed distance along its normals: each net edge is offset as
// the line where the offset planes of the two cells beside it meet, and each
// control point goes to where the offset edges around it meet. A planar
// curve's control polygon moves sideways inside its plane: each leg moves by
// the distance and each point goes to where its moved legs meet.
//
// Control points whose weight lies within 5e-5 of zero have no Cartesian
// place: their stored coordinates stand in, the triangles and turns they
// belong to count as flat, and the copies keep their homogeneous value.

#include "geometry/Qx3DPoint.h"
#include "nurbs/QxNurbsSurface.h"

#include <vector>

// The new Cartesian places of the surface's control points (element i + j nu),
// moved by `distance` to the side of (P(i+1, j) - P(i, j)) x (P(i, j+1) - P(i, j)).
std::vector<Qx3DPoint> offsetSurfaceControlNet(const QxNurbsSurface& surface, double distance);

// The plane normal of a control polygon (`axes`: the current system's X, Y,
// Z, used for a straight polygon). False when the polygon does not lie in a
// plane. A non-straight polygon's normal is turned to have no more negative
// than positive coordinates. `placed` (empty: all) tells the points that
// have a Cartesian place; turns at the others count as none.
bool controlPolygonNormal(const std::vector<Qx3DPoint>& points, const Qx3DPoint axes[3],
                          Qx3DPoint& normal, const std::vector<bool>& placed = {});

// The polygon moved `distance` to the right of every leg seen from the side
// `normal` points to; the ends of an open polygon move straight sideways.
std::vector<Qx3DPoint> offsetControlPolygon(const std::vector<Qx3DPoint>& points, bool closed,
                                            const Qx3DPoint& normal, double distance);

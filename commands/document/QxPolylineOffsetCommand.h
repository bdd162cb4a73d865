#pragma once
// "二次元オフセット(&O)...": a parallel copy of every selected planar
// polyline, in its own plane, at the distance dialog 251 asks for, with
// mitred corners.

#include "geometry/Qx3DPoint.h"

class CMy3DViewDoc;
class QxPointList;

// 32979 ("ポリラインの二次元オフセット").
void onOffsetPolylines2D(CMy3DViewDoc& document);

// The offset normal of a polyline, from the directions of its consecutive
// segments and the current frame's axes; false when the polyline does not
// lie in a plane (or has no segment).
bool findPolylineOffsetNormal(const QxPointList& list, const Qx3DPoint& xAxis,
                              const Qx3DPoint& yAxis, const Qx3DPoint& zAxis, Qx3DPoint& normal);

// The polyline moved `distance` to the right of every segment seen from the
// side `normal` points to; corners where two offset segments meet are
// mitred. Appends the new segments to `out` in segment order.
void offsetPolylineInPlane(const QxPointList& list, const Qx3DPoint& normal, double distance,
                           QxPointList& out);

inline constexpr int offsetPolylines2DCommandId = 32979;

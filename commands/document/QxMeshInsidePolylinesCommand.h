#pragma once
// "内部に三角形メッシュ作成(&F)" (32872): every selected closed polyline is
// filled with a new triangle-mesh figure. The outline is laid flat on the
// plane chosen in "ポリライン内部に三角形メッシュ作成" (308) to find the
// triangles, which then take the polyline's own points. The polylines are
// never written (a projected copy is triangulated). One history entry
// "ポリラインの内部に面を作成".

#include "geometry/Qx3DPoint.h"

#include <vector>

class CMy3DViewDoc;
class QxPointList;

void onMeshInsidePolylines(CMy3DViewDoc& document);

// The vertices of `shape` projected onto the plane of choice `plane` (0
// automatic, 1 XY, 2 YZ, 3 ZX, 4 through the origin normal to `normal`), in
// vertex order. Automatic: the plane through the mean of the vertices whose
// normal is the unnormalised sum over the segments of the normals of the
// triangles (mean, start, end), or Z when that sum is (nearly) zero.
std::vector<Qx3DPoint> projectPolylineVertices(const QxPointList& shape, int plane,
                                               const Qx3DPoint& normal);

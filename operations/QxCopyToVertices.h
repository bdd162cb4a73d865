#pragma once
// The copy to vertex positions ("頂点の位置に複製"): one copy of the source
// figures at every vertex of the selected destination figures, turned so
// that its Z axis points along a direction and resting on the vertex with
// the bottom, the centre or the top of the sources' box. Joints among the
// sources become new joints per vertex. One step of the history.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <array>
#include <vector>

class CMy3DViewDoc;

inline constexpr char16_t copyToVerticesUndoName[] = u"頂点の位置に複製";

// Which face of the sources' box rests on the vertex.
enum class QxVertexCopyBase : int { bottom = 0, centre = 1, top = 2 };

// The placement for one vertex: the sources' box (user coordinates,
// maximum x, y, z then minimum x, y, z) moved so that its base point
// (centre of the chosen face) lies on the origin, turned so that Z points
// along `direction`, moved to the vertex (user coordinates), all in user
// coordinates between the system's matrices.
Qx3DTMatrix copyToVertexPlacement(const std::array<double, 6>& box, const Qx3DPoint& direction,
                                  QxVertexCopyBase base, const Qx3DPoint& vertex,
                                  const Qx3DTMatrix& ucsToWorld, const Qx3DTMatrix& worldToUcs);

// False, changing nothing, when the selected figures have no vertex. A result
// past the limits of one read (QxCopyOutput.h) or a heap that runs out also
// changes nothing; its message is shown and the result is true (the
// operation is over).
bool copyToVertices(CMy3DViewDoc& document, const std::vector<int>& sources,
                    const Qx3DPoint& direction, QxVertexCopyBase base);

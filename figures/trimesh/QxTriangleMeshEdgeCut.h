#pragma once
// The edge cut of a triangle mesh by a drawn cutting line: every mesh edge the
// surface swept by the view lines crosses is split at the crossing, and the
// triangles around it are re-triangulated.
//
// Corner ids of a split pattern: 0, 1, 2 are the split triangle's corners
// c0, c1, c2; 3 + k is the split point Pk = ck + s_k (c(k+1) - ck) on edge k.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxTriangleTextureCoords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QxTriangleMeshEditUndoRecord;
class QxTriangleMeshFigure;

// A crossed edge: the crossing lies at vertexA + t (vertexB - vertexA).
struct QxEdgeCrossing {
    std::int32_t edge = -1;
    double t = 0.0;
};

using QxEdgeSplitPattern = std::array<std::array<std::uint8_t, 3>, 4>;

// For consecutive lines i, i + 1 the triangles (start i, start i+1, end i) and
// (start i+1, end i+1, end i); nothing for fewer than two lines.
std::vector<Qx3DTriangle> buildEdgeCuttingSurface(const std::vector<Qx3DSegment>& viewLines);

// Every edge the cutting surface crosses, in edge order. An edge with an end
// (or, with frontOnly, a far corner) projecting to w < 5e-05 is skipped; with
// frontOnly an edge is taken only when one of its faces turns its front to
// the viewer (screen y grows downwards). The first surface triangle hit with
// u, v in [0, 1], u + v <= 1 and 5e-05 <= t <= 1.00005 gives the crossing.
// Every edge is tested against every surface triangle.
std::vector<QxEdgeCrossing> findCrossedMeshEdges(const QxTriangleMesh& mesh,
                                                 const std::vector<Qx3DSegment>& viewLines,
                                                 bool frontOnly, const Qx3DTMatrix& worldToScreen);

// The new triangles for a code 1..7 in the order they get in the mesh; the
// count (0 for another code).
int getEdgeSplitPattern(int code, QxEdgeSplitPattern& pattern);

// The point or value at a corner id (see above).
Qx3DPoint getSplitCornerPoint(const Qx3DPoint (&corners)[3], const double (&s)[3], int id);
double getSplitCornerValue(const double (&values)[3], const double (&s)[3], int id);

// The texture entry of one new triangle: the source's values at its corners,
// interpolated along the cut edge at split points; same texture.
QxTriangleTextureCoords splitTextureCoords(const QxTriangleTextureCoords& source,
                                           const double (&s)[3],
                                           const std::array<std::uint8_t, 3>& corners);

// The edge cut of one mesh figure ("辺の切断" asks every selected mesh).
// Splits every crossed edge and replaces the triangles around it by the
// pattern's triangles, appended after the remaining ones; texture entries are
// interpolated along the cut edges, per-triangle materials carried over, and
// the triangle selection cleared. A piece with two corners within 5e-05 (a
// crossing that close to a corner) is left out with its data, so the lists
// stay aligned with the triangles. The figure's edit record (attributes,
// member entry, material and texture backups, removal, addition), or none,
// with the figure unchanged, when no edge is crossed.
std::unique_ptr<QxTriangleMeshEditUndoRecord>
cutMeshEdgesByViewLines(QxTriangleMeshFigure& figure, const std::vector<Qx3DSegment>& viewLines,
                        bool frontOnly, const Qx3DTMatrix& worldToScreen);

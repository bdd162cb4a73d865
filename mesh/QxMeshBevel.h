#pragma once
// Bevel of the selected triangles of a triangle mesh: the selection is lifted
// along its local normals by the upward amount, its border also moves inward
// (each border edge stays parallel to its old place at the inward distance),
// and a wall of new triangles joins the old border to the moved one. The mesh
// keeps the unselected triangles; the moved triangles and the wall come back as
// two new meshes.
//
// Also the two vertex ring walks the bevel uses (the slit uses the edge ring).

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"

#include <memory>
#include <vector>

// Cross-section of the bevel wall (the dialog's "直線", "円弧（凸）",
// "円弧（凹）", "段").
enum class QxBevelSection : int { Line = 0, ConvexArc = 1, ConcaveArc = 2, Step = 3 };

// Work record an edge carries in its tag during one bevel. The neighbours are
// set on bevel edges only: the bevel edge that closes the selected fan around
// vertexA, resp. vertexB. The data of the edge at a vertex V is (normalA,
// offsetA) when V is its vertexA, else (normalB, offsetB); the edge's move at V
// is normal + offset.
struct QxBevelEdgeData {
    QxTriangleMeshEdge* neighbourA = nullptr;
    QxTriangleMeshEdge* neighbourB = nullptr;
    Qx3DPoint normalA;
    Qx3DPoint normalB;
    Qx3DPoint offsetA;
    Qx3DPoint offsetB;
};

// The edges around the vertex in ring order (the output is cleared first). A
// border vertex yields its edges from one border edge through to the other; an
// inner vertex the full ring, starting with the leaving edge of its face.
void collectVertexEdges(std::vector<QxTriangleMeshEdge*>& out, const QxTriangleMeshVertex* vertex);

// Appends the triangles around the vertex, its face first. True.
bool collectVertexTriangles(std::vector<QxTriangleMeshFace*>& out,
                            const QxTriangleMeshVertex* vertex);

// During a bevel: writes the inward offset of one end (0: P, 1: Q) of the
// bevel edge into its QxBevelEdgeData, from that end's unit normal and
// neighbour: the point where the edge and the neighbour, both moved inward by
// `inward`, cross (their closest points' midpoint when skew), minus the end.
// Reads the work records the bevel keeps in the edge and face tags.
void computeBevelCornerOffset(int end, QxTriangleMeshEdge* edge, double inward);

// Bevels the selected triangles (one bit per triangle in list order). True:
// the top mesh and then the wall mesh were appended to `newMeshes` (topology
// built) and the mesh holds only the unselected triangles, topology rebuilt.
// False, with nothing changed or appended: both amounts below 5e-05 in
// magnitude, no divisions, a selection whose length is not the triangle count,
// nothing selected, or no bevel edge (a closed mesh selected whole). The mesh
// must have its topology built.
bool bevelTriangles(QxTriangleMesh& mesh, std::vector<std::unique_ptr<QxTriangleMesh>>& newMeshes,
                    double inward, double upward, const std::vector<bool>& selection,
                    QxBevelSection section, unsigned divisions);

/*
 * Cuts a mesh along chosen edges and, for a large enough gap, draws the sides of the cut apart.
 * The mesh's own slit routine returns chains of vertex indices; a fan of directions and normals is
 * measured at each listed vertex, the chain's fans become movements, and these are applied
 * together once all chains are measured. Triangle meshes and subdivision control meshes differ in
 * how a fan is gathered but share the movement rule. Two queries on the edges around a triangle
 * mesh vertex complete the file.
 */
#include "operations/QxSlitCut.h"

#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMeshTopology.h"
#include "geometry/QxPolygonMesh.h"
#include "mesh/QxMeshElementQueries.h"
#include "mesh/QxMeshSlit.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cmath>

namespace {

// A vector shorter than 1e-12 gives zero instead of a division by almost nothing, so coinciding
// points add no direction to the sums below.
Qx3DPoint slitUnit(const Qx3DPoint& v) {
    const double length = v.length();
    return length < 1e-12 ? Qx3DPoint(0, 0, 0) : v * (1.0 / length);
}

// What the opening needs of one vertex's fan: the directions to the far
// ends of its two open edges (the one arriving at it, then the one leaving
// it, as the faces run) and the sum of its corner normals.
struct SlitFan {
    Qx3DPoint arriving{0, 0, 0};
    Qx3DPoint leaving{0, 0, 0};
    Qx3DPoint normal{0, 0, 0};
};

// The sides are made unit length first, so a corner counts by the sine of its angle and not by the
// size of its face: a right angle adds a normal of length 1, a 30 degree corner one of 0.5.
void slitAddCorner(SlitFan& fan, const Qx3DPoint& v, const Qx3DPoint& next, const Qx3DPoint& prev) {
    fan.normal = fan.normal + Qx3DPoint::cross(slitUnit(next - v), slitUnit(prev - v));
}

SlitFan slitTriangleFan(QxTriangleMesh& mesh, QxTriangleMesh::Vertex* v) {
    SlitFan fan;
    std::vector<QxTriangleMesh::FaceRef> faces;
    mesh.collectFacesAroundVertex(QxTriangleMesh::VertexRef(v, &mesh), faces);
    for (const auto& ref : faces) {
        const QxTriangleMesh::Face* f = ref.element;
        int k = 0;
        // Finds which corner of the face is v; a face that does not hold it is skipped.
        while (k < 3 && QxTriangleMesh::getFaceCorner(f, k) != v)
            ++k;
        if (k == 3)
            continue;
        const Qx3DPoint next = *QxTriangleMesh::getFaceCorner(f, (k + 1) % 3);
        const Qx3DPoint prev = *QxTriangleMesh::getFaceCorner(f, (k + 2) % 3);
        slitAddCorner(fan, *v, next, prev);
        // Edge k runs from corner k to the next one, and an empty faceB marks it as open. For k =
        // 2 the next corner is 0 and the previous one 1, so edge 2 leaves v and edge 1 arrives at
        // it.
        if (f->edges[static_cast<std::size_t>(k)]->faceB == nullptr)
            fan.leaving = slitUnit(next - *v);
        if (f->edges[static_cast<std::size_t>((k + 2) % 3)]->faceB == nullptr)
            fan.arriving = slitUnit(prev - *v);
    }
    fan.normal = slitUnit(fan.normal);
    return fan;
}

const Qx3DPoint& slitPosition(const QxMeshVertex* v) {
    // The cast is unchecked: the vertex must really be a QxPolygonMeshVertex.
    return static_cast<const QxPolygonMeshVertex*>(v)->position;
}

SlitFan slitPolygonFan(QxMeshVertex* v) {
    SlitFan fan;
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, v);
    const Qx3DPoint& p = slitPosition(v);
    for (QxMeshEdge* e : ring) {
        // The ring holds half-edges of both directions. Corners are added only for those starting
        // at v, so a face is not counted again through its arriving half-edge; a missing twin
        // marks the open side.
        if (e->origin == v) {
            if (e->face != nullptr)
                slitAddCorner(fan, p, slitPosition(e->next->origin), slitPosition(e->prev->origin));
            if (e->twin == nullptr)
                fan.leaving = slitUnit(slitPosition(e->next->origin) - p);
        } else if (e->twin == nullptr) {
            fan.arriving = slitUnit(slitPosition(e->origin) - p);
        }
    }
    fan.normal = slitUnit(fan.normal);
    return fan;
}

// The movement of every vertex of the chain by the gap across the cut: t
// runs along the cut (from the far end of the leaving open edge to that of
// the arriving one), H is the chain's summed normal, and t × H points from
// the cut into the vertex's own faces. Every chain is measured on the mesh
// as the cut left it, before any vertex moves.
void slitChainMoves(const std::vector<SlitFan>& fans, double gap, std::vector<Qx3DPoint>& moves) {
    // One normal is summed for the whole chain, so that its vertices open along a common surface
    // direction even where single fans tilt.
    Qx3DPoint h{0, 0, 0};
    for (const SlitFan& fan : fans)
        h = h + fan.normal;
    for (const SlitFan& fan : fans) {
        // Take a cut along x with the faces on the +y side and normals along +z. Leaving is (1, 0,
        // 0) and arriving (-1, 0, 0), so t is (-1, 0, 0), t × H is (0, 1, 0), and a gap of 0.2
        // moves the vertex by 0.2 in y. A vertex without open edges gets a zero t and stays put.
        const Qx3DPoint t = slitUnit(fan.arriving - fan.leaving);
        moves.push_back(slitUnit(Qx3DPoint::cross(t, h)) * gap);
    }
}

void slitApplyMoves(const std::vector<Qx3DPoint*>& positions, const std::vector<Qx3DPoint>& moves) {
    // Both lists must be equally long and in the same order, and the pointers must still be valid,
    // so no vertex may be added or removed after they were gathered.
    for (std::size_t k = 0; k < positions.size(); ++k)
        *positions[k] = *positions[k] + moves[k];
}

bool slitTriangleMesh(QxTriangleMeshFigure& figure, const std::vector<int>& edgeIds, double gap) {
    QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return false;
    const std::vector<unsigned> edges(edgeIds.begin(), edgeIds.end());
    std::vector<std::vector<int>> copies;
    std::vector<int> counts;
    if (!slitEdges(edges, *mesh, copies, counts))
        return false;
    // With a smaller gap the mesh is cut, but the vertices keep their positions.
    if (gap >= slitMinimumGap) {
        auto& vertices = mesh->getVertices();
        std::vector<Qx3DPoint*> positions;
        std::vector<Qx3DPoint> moves;
        for (const std::vector<int>& chain : copies) {
            std::vector<SlitFan> fans;
            for (const int index : chain) {
                if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
                    continue;
                QxTriangleMesh::Vertex* v = vertices[static_cast<std::size_t>(index)].get();
                // Position and fan are added together, after the index test, so that a skipped
                // index cannot shift the pairing with the moves.
                positions.push_back(v);
                fans.push_back(slitTriangleFan(*mesh, v));
            }
            slitChainMoves(fans, gap, moves);
        }
        // Applied after the last chain: moving one chain earlier would change the edge directions
        // measured for its neighbours.
        slitApplyMoves(positions, moves);
    }
    mesh->updateBoundingBox();
    figure.refreshAfterGeometryChange();
    return true;
}

bool slitSDivSurface(QxSDivSurfaceFigure& figure, const std::vector<int>& edgeIds, double gap) {
    QxSDivSurfaceMesh* mesh = figure.controlMesh();
    if (mesh == nullptr)
        return false;
    const std::vector<std::int32_t> positions(edgeIds.begin(), edgeIds.end());
    std::vector<std::vector<std::int32_t>> chains;
    if (!mesh->slitEdges(positions, chains))
        return false;
    if (gap >= slitMinimumGap) {
        std::vector<Qx3DPoint*> points;
        std::vector<Qx3DPoint> moves;
        for (const std::vector<std::int32_t>& chain : chains) {
            std::vector<SlitFan> fans;
            for (const std::int32_t index : chain) {
                if (index < 0 || static_cast<std::size_t>(index) >= mesh->vertices.size())
                    continue;
                QxSDivVertex* v = mesh->vertices[static_cast<std::size_t>(index)];
                points.push_back(&v->position);
                fans.push_back(slitPolygonFan(v));
            }
            slitChainMoves(fans, gap, moves);
        }
        slitApplyMoves(points, moves);
    }
    // Runs after the control vertices have moved, so that the subdivided surface follows the
    // opened cut.
    figure.updateSubdivision();
    figure.lengthenFaceSelection();
    return true;
}

} // namespace

// The type test decides which cast is valid. Other figure types return false untouched, as does a
// figure without a mesh.
bool slitFigure(QxModelFigure& figure, const std::vector<int>& edgeIds, double gap) {
    if (figure.getType() == kFigureTriangleMesh)
        return slitTriangleMesh(static_cast<QxTriangleMeshFigure&>(figure), edgeIds, gap);
    if (figure.getType() == kFigureSDivSurface)
        return slitSDivSurface(static_cast<QxSDivSurfaceFigure&>(figure), edgeIds, gap);
    return false;
}

std::size_t countVertexEdges(QxTriangleMesh& mesh, int vertex) {
    // An index outside the mesh counts as a vertex without edges.
    if (vertex < 0 || vertex >= mesh.getVertexCount())
        return 0;
    std::vector<QxMeshEdgeRef> ring;
    collectVertexEdgeRing(QxMeshVertexRef(mesh.getVertices()[static_cast<std::size_t>(vertex)].get(),
                                          &mesh),
                          ring);
    return ring.size();
}

bool isTriangleMeshBorderVertex(QxTriangleMesh& mesh, int vertex) {
    if (vertex < 0 || vertex >= mesh.getVertexCount())
        return false;
    std::vector<QxMeshEdgeRef> ring;
    collectVertexEdgeRing(QxMeshVertexRef(mesh.getVertices()[static_cast<std::size_t>(vertex)].get(),
                                          &mesh),
                          ring);
    // One edge with a face on a single side is enough to make the vertex a border vertex; an empty
    // ring gives false.
    for (const QxMeshEdgeRef& e : ring)
        if (e.element != nullptr && e.element->faceB == nullptr)
            return true;
    return false;
}

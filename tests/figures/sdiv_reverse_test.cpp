// Reversal of the orientation of a subdivision control mesh.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace sdivtest;

namespace {

// Corner positions of every face from its edge, in list order.
std::vector<std::vector<Qx3DPoint>> sdivReverseFaceCorners(const QxSDivMesh& mesh) {
    std::vector<std::vector<Qx3DPoint>> out;
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        std::vector<Qx3DPoint> corners;
        // Starting at the face's own edge makes the result sensitive to which corner comes first,
        // not just to the cyclic order. The loop ends only if the next links form a ring.
        const QxMeshEdge* e = f->edge;
        do {
            corners.push_back(QxSDivMesh::sdivVertex(e->origin)->position);
            e = e->next;
        } while (e != f->edge);
        out.push_back(corners);
    }
    return out;
}

// For every edge in list order: origin, end, twin's index (-1 for none), crease.
struct EdgeState {
    // Twins are kept as list positions rather than addresses, so comparing two snapshots also
    // checks the order of the edge list.
    Qx3DPoint from, to;
    int twin;
    bool crease;
    bool operator==(const EdgeState& o) const {
        return from == o.from && to == o.to && twin == o.twin && crease == o.crease;
    }
};

std::vector<EdgeState> edgeStates(const QxSDivMesh& mesh) {
    std::vector<const QxMeshEdge*> edges;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        edges.push_back(e);
    std::vector<EdgeState> out;
    for (const QxMeshEdge* e : edges) {
        int twin = -1;
        // A listed edge is never null, so a boundary edge matches nothing and keeps -1. The search
        // is quadratic, which is fine for meshes of a few dozen edges.
        for (std::size_t i = 0; i < edges.size(); ++i)
            if (edges[i] == e->twin)
                twin = static_cast<int>(i);
        out.push_back({QxSDivMesh::sdivVertex(e->origin)->position,
                       QxSDivMesh::sdivVertex(e->next->origin)->position, twin,
                       QxSDivMesh::sdivEdge(e)->crease});
    }
    return out;
}

// Whether the mesh holds a half-edge from a to b that is creased.
bool creasedBetween(const QxSDivMesh& mesh, const Qx3DPoint& a, const Qx3DPoint& b) {
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        if (QxSDivMesh::sdivVertex(e->origin)->position == a &&
            QxSDivMesh::sdivVertex(e->next->origin)->position == b)
            return QxSDivMesh::sdivEdge(e)->crease;
    // A missing edge is reported as a failure of its own; returning false alone would let an
    // EXPECT_FALSE pass for an edge that does not exist.
    ADD_FAILURE() << "no such edge";
    return false;
}

} // namespace

// Reversal keeps corner 0 and sends corner j to (4 - j) % 4, a mapping that undoes itself when
// applied twice.
TEST(SDivReverse, QuadCornersAndTextureCoordinatesRunBackwardsAndTwiceRestores) {
    QxSDivSurfaceMesh mesh(7);
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<QxSDivFaceTexCoords> sets;
    sets.emplace_back(std::make_unique<std::unique_ptr<QxTexCoords>[]>(7));
    // The values name their kind and corner: kind 3 holds U 30 to 33 and V 130 to 133, so data
    // from a wrong slot or corner cannot match.
    for (int kind : {0, 3}) {
        auto t = std::make_unique<QxTexCoords>(4);
        for (int j = 0; j < 4; ++j) {
            t->getU()[j] = static_cast<float>(10 * kind + j);
            t->getV()[j] = static_cast<float>(100 + 10 * kind + j);
        }
        sets[0][static_cast<std::size_t>(kind)] = std::move(t);
    }
    ASSERT_TRUE(mesh.build(p, {{0, 1, 2, 3}}, {4}, std::move(sets), {}));
    mesh.rebuildArrays();

    mesh.reverseOrientation();
    expectSoundTopology(mesh);
    EXPECT_EQ(sdivReverseFaceCorners(mesh)[0], (std::vector<Qx3DPoint>{p[0], p[3], p[2], p[1]}));
    // This pointer is read again after the second reversal, so the test relies on the face record
    // staying in place while its corners are reordered.
    const QxSDivFace* face = QxSDivMesh::sdivFace(mesh.firstFace);
    for (int kind : {0, 3}) {
        const QxTexCoords* t = face->texCoords[static_cast<std::size_t>(kind)].get();
        // For kind 3, corner 1 now has to hold the old corner 3: U 33 and V 133.
        const int order[4] = {0, 3, 2, 1};
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(t->getU()[j], static_cast<float>(10 * kind + order[j])) << kind << " " << j;
            EXPECT_EQ(t->getV()[j], static_cast<float>(100 + 10 * kind + order[j]));
        }
    }
    // A kind without coordinates must stay empty.
    EXPECT_EQ(face->texCoords[1], nullptr);

    mesh.reverseOrientation();
    EXPECT_EQ(sdivReverseFaceCorners(mesh)[0], p);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(face->texCoords[0]->getU()[j], static_cast<float>(j));
}

TEST(SDivReverse, ClosedCubeKeepsTwinsAndCreasesOnTheSameEdges) {
    QxSDivSurfaceMesh mesh(7);
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    setCrease(mesh, 0, 1);
    setCrease(mesh, 2, 6);
    // Every half-edge of the closed cube has a twin, so the rebuild, which clears boundary
    // creases, leaves both creased edges as they are.
    mesh.rebuildArrays();
    // Both snapshots hold values rather than record pointers, so they stay comparable after the
    // mesh is changed in place.
    const auto corners = sdivReverseFaceCorners(mesh);
    const auto edges = edgeStates(mesh);

    mesh.reverseOrientation();
    expectSoundTopology(mesh);
    const auto& c = cubePositions();
    // The same geometric edges stay creased, both half-edges.
    EXPECT_TRUE(creasedBetween(mesh, c[0], c[1]));
    // The two directions are separate records with a flag each, so a crease moved with the wrong
    // half-edge would show up on a neighbouring edge.
    EXPECT_TRUE(creasedBetween(mesh, c[1], c[0]));
    EXPECT_TRUE(creasedBetween(mesh, c[6], c[2]));
    // An edge that was never creased guards against a reversal that spreads the flag.
    EXPECT_FALSE(creasedBetween(mesh, c[1], c[2]));
    // Every face keeps corner 0 and runs the other way.
    const auto reversed = sdivReverseFaceCorners(mesh);
    for (std::size_t f = 0; f < corners.size(); ++f) {
        const auto& a = corners[f];
        EXPECT_EQ(reversed[f], (std::vector<Qx3DPoint>{a[0], a[3], a[2], a[1]}));
    }

    mesh.reverseOrientation();
    EXPECT_EQ(sdivReverseFaceCorners(mesh), corners);
    // Restores more than the shape: list order, twin positions and crease flags all have to match
    // the first snapshot.
    EXPECT_EQ(edgeStates(mesh), edges);
}

TEST(SDivReverse, OpenMeshKeepsItsBoundaryAndMixedCornerCounts) {
    QxSDivSurfaceMesh mesh(7);
    // A quad and a triangle sharing the edge 1-2, and a pentagon on 2-3.
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {2, 0, 0}, {0, 2, 0}, {1, 2, 0}, {-1, 1.5, 0}};
    // The shared sides run in opposite directions, as twins need: 1->2 in the quad and 2->1 in the
    // triangle, 2->3 in the quad and 3->2 in the pentagon.
    ASSERT_TRUE(buildMesh(mesh, p, {{0, 1, 2, 3}, {1, 4, 2}, {3, 2, 6, 5, 7}}));
    const auto edges = edgeStates(mesh);
    mesh.reverseOrientation();
    expectSoundTopology(mesh);
    int boundary = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        boundary += e->twin == nullptr;
    // The faces have 4 + 3 + 5 half-edges, and each shared edge uses up two of them, so 8 must
    // still be without a twin after the reversal.
    EXPECT_EQ(boundary, 12 - 4); // 12 half-edges, two shared edges
    mesh.reverseOrientation();
    // With 3, 4 and 5 corners side by side, a reversal that assumed quads would not bring every
    // edge back to its place.
    EXPECT_EQ(edgeStates(mesh), edges);
}

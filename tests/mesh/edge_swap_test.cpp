/*
 * Exercises swapping the edge between two triangles for the other diagonal of their quad, together
 * with the undo record that carries the change. The usual path is to build a figure, take a
 * Snapshot, call swapTriangleEdge with a fresh record, and compare snapshots after the swap, after
 * undo and after redo. expectConsistent checks separately that the links of the mesh agree with
 * each other, which an equal snapshot alone would not show. Further tests cover refused swaps,
 * texture coordinates that agree or disagree at the edge, the modified mark on the document, and
 * the refresh of smooth normals.
 */
#include "figures/trimesh/QxMeshNormals.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxMeshEdgeSwap.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace {

using EdgeSwapMesh = QxTriangleMesh;

// A document that counts how often it was marked modified.
class CountingDocument : public CoreTestDocument {
public:
    void setModified() override { ++modified; }
    int modified = 0;
};

// Linear search by address. An element that is not in the list gives -1, and so does a null
// pointer, which is how the missing faceB of a border edge shows up in a Snapshot.
template <typename List, typename Element> int indexIn(const List& list, const Element* e) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == e)
            return static_cast<int>(i);
    return -1;
}

// Everything a swap and its undo may touch, by element index.
struct Snapshot {
    // Indices stand in for pointers, so a snapshot stays meaningful after the mesh has changed.
    // The order of edges within a face is kept too, so an undo that rotated a triangle's corners
    // would count as a difference.
    std::vector<std::array<int, 3>> faceEdges;
    std::vector<std::array<int, 3>> faceCorners;
    std::vector<std::array<int, 4>> edges; // vertexA, vertexB, faceA, faceB
    std::vector<int> vertexFaces;
    std::vector<Qx3DPoint> positions;
    // kind, triangle -> u0 u1 u2 v0 v1 v2 (absent entries are missing)
    std::map<std::pair<int, int>, std::array<float, 6>> texCoords;

    // The defaulted comparison covers each member, so a field added here takes part in the undo
    // checks without further code.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const QxTriangleMeshFigure& figure) {
    const EdgeSwapMesh& mesh = *figure.getMesh();
    Snapshot s;
    for (const auto& f : mesh.getFaces()) {
        std::array<int, 3> edges{}, corners{};
        for (int k = 0; k < 3; ++k) {
            edges[k] = indexIn(mesh.getEdges(), f->edges[k]);
            corners[k] = indexIn(mesh.getVertices(), EdgeSwapMesh::getFaceCorner(f.get(), k));
        }
        s.faceEdges.push_back(edges);
        s.faceCorners.push_back(corners);
    }
    for (const auto& e : mesh.getEdges())
        s.edges.push_back({indexIn(mesh.getVertices(), e->vertexA),
                           indexIn(mesh.getVertices(), e->vertexB),
                           indexIn(mesh.getFaces(), e->faceA), indexIn(mesh.getFaces(), e->faceB)});
    for (const auto& v : mesh.getVertices()) {
        s.vertexFaces.push_back(indexIn(mesh.getFaces(), v->face));
        s.positions.emplace_back(v->x, v->y, v->z);
    }
    // Triangles without coordinates get no map entry, which keeps a dropped set of coordinates
    // distinct from one filled with zeros.
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        for (int t = 0; t < figure.getTriangleCount(); ++t)
            if (const QxTriangleTexCoords* c = figure.getTriangleTextureCoords(kind, t))
                s.texCoords[{kind, t}] = {c->u[0], c->u[1], c->u[2], c->v[0], c->v[1], c->v[2]};
    return s;
}

// Links agree with each other: every face is on its edges, every edge joins
// the face's corners, every vertex lies on its face, all tags are clear.
void expectConsistent(const EdgeSwapMesh& mesh) {
    for (const auto& f : mesh.getFaces()) {
        EXPECT_EQ(f->tag, 0);
        for (int k = 0; k < 3; ++k) {
            const auto* e = f->edges[k];
            ASSERT_TRUE(e->faceA == f.get() || e->faceB == f.get());
            const auto* from = EdgeSwapMesh::getFaceCorner(f.get(), k);
            const auto* to = EdgeSwapMesh::getFaceCorner(f.get(), (k + 1) % 3);
            // Two neighbours with the same facing run their shared edge in opposite directions.
            // The links encode this: faceA goes from vertexA to vertexB, faceB from vertexB to
            // vertexA, so checking both ends also checks the winding.
            if (e->faceA == f.get()) {
                EXPECT_EQ(e->vertexA, from);
                EXPECT_EQ(e->vertexB, to);
            } else {
                EXPECT_EQ(e->vertexB, from);
                EXPECT_EQ(e->vertexA, to);
            }
        }
    }
    for (const auto& v : mesh.getVertices()) {
        EXPECT_EQ(v->tag, 0);
        ASSERT_NE(v->face, nullptr);
        bool found = false;
        for (int k = 0; k < 3; ++k)
            found |= EdgeSwapMesh::getFaceCorner(v->face, k) == v.get();
        EXPECT_TRUE(found) << "vertex face link names a triangle without the vertex";
    }
    for (const auto& e : mesh.getEdges())
        EXPECT_EQ(e->tag, 0);
}

// Looks an edge up by the positions of its ends, in either direction, and returns the first match
// or -1. faceB is not examined, so border edges are found as well, and the refusal test relies on
// that. Points of the mesh must have distinct positions for the answer to be unique.
int findInnerEdge(const EdgeSwapMesh& mesh, const Qx3DPoint& a, const Qx3DPoint& b) {
    for (int i = 0; i < mesh.getEdgeCount(); ++i) {
        const auto& e = mesh.getEdges()[i];
        const bool forward = *e->vertexA == a && *e->vertexB == b;
        const bool backward = *e->vertexA == b && *e->vertexB == a;
        if (forward || backward)
            return i;
    }
    return -1;
}

// A unit square split along (1,1)-(0,0); vertex 1 lifted so that the two
// diagonals give different shading normals.
std::unique_ptr<QxTriangleMeshFigure> makeSquareFigure(double lift = 0.0) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(
        makeMesh({{0, 0, 0}, {1, 0, lift}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}));
    return figure;
}

// A 3 x 3 grid of unit squares: every inner edge has neighbours all round.
std::unique_ptr<QxTriangleMeshFigure> makeGridFigure() {
    // The heights vary between 0 and 0.4, so the grid is not flat: point (2, 1) gets 17 % 5 = 2
    // and thus 0.2, while point (1, 1) gets 0.
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i)
            points.emplace_back(i, j, 0.1 * ((i * 7 + j * 3) % 5));
    std::vector<Tri> tris;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i;
            tris.push_back({a, a + 1, a + 5});
            tris.push_back({a, a + 5, a + 4});
        }
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(makeMesh(points, tris));
    return figure;
}

// Coordinates that follow the corners' positions: u = x, v = y (+ shift).
std::unique_ptr<QxTriangleTexCoords> positionCoords(const EdgeSwapMesh& mesh, int face, QxTexture* texture,
                                                    float shift = 0.0f) {
    auto c = std::make_unique<QxTriangleTexCoords>();
    for (int k = 0; k < 3; ++k) {
        const auto* v = EdgeSwapMesh::getFaceCorner(mesh.getFaces()[face].get(), k);
        // The values depend on the vertex position alone, so two triangles agree exactly at a
        // shared corner as long as both have the same shift. A shift on one of them is how the
        // tests create a mismatch.
        c->u[k] = static_cast<float>(v->x);
        c->v[k] = static_cast<float>(v->y) + shift;
    }
    c->texture = texture;
    return c;
}

struct FixedOption : QxEdgeSwapOptions {
    explicit FixedOption(bool keep) : keep(keep) {}
    // With true, a swap whose texture coordinates disagree is refused; with false it goes ahead
    // and drops them. swapTriangleEdge is also called with a plain bool in place of such an
    // object.
    bool keepTextures() const override { return keep; }
    bool keep;
};

TEST(EdgeSwap, RefusesBorderEdgesSharedApexesAndASecondCall) {
    CountingDocument document;
    // Border edge of the square.
    {
        auto figure = makeSquareFigure();
        const int border = findInnerEdge(*figure->getMesh(), {0, 0, 0}, {1, 0, 0});
        ASSERT_GE(border, 0);
        const Snapshot before = snapshot(*figure);
        QxTriangleEdgeSwapUndoRecord record(figure.get(), &document);
        EXPECT_FALSE(swapTriangleEdge(record, border, FixedOption(false)));
        // The edge count is one past the last valid index, so this and the next call probe both
        // ends of the range.
        EXPECT_FALSE(swapTriangleEdge(record, figure->getMesh()->getEdgeCount(), false));
        EXPECT_FALSE(swapTriangleEdge(record, -1, false));
        EXPECT_FALSE(record.isDone());
        EXPECT_EQ(snapshot(*figure), before);
    }
    // Two triangles back to back: both apexes are the same vertex.
    {
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        // The triangles share all three edges. At the edge 0-1 the corner opposite is vertex 2 on
        // both sides, so the new diagonal would run from vertex 2 to itself.
        figure->setShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {1, 0, 2}}));
        ASSERT_EQ(figure->getTriangleCount(), 2);
        const int shared = findInnerEdge(*figure->getMesh(), {0, 0, 0}, {1, 0, 0});
        ASSERT_GE(shared, 0);
        // Makes sure that the edge has two faces; otherwise the refusal below could come from the
        // border rule instead.
        ASSERT_NE(figure->getMesh()->getEdges()[shared]->faceB, nullptr);
        const Snapshot before = snapshot(*figure);
        QxTriangleEdgeSwapUndoRecord record(figure.get(), &document);
        EXPECT_FALSE(swapTriangleEdge(record, shared, false));
        EXPECT_FALSE(record.isDone());
        EXPECT_EQ(snapshot(*figure), before);
        expectConsistent(*figure->getMesh());
    }
    // A record swaps once.
    {
        auto figure = makeSquareFigure();
        const int diagonal = findInnerEdge(*figure->getMesh(), {0, 0, 0}, {1, 1, 0});
        QxTriangleEdgeSwapUndoRecord record(figure.get(), &document);
        ASSERT_TRUE(swapTriangleEdge(record, diagonal, false));
        const Snapshot swapped = snapshot(*figure);
        // The swapped edge still sits between two triangles and could be turned again, so the
        // refusal here comes from the record being used up.
        EXPECT_FALSE(swapTriangleEdge(record, diagonal, false));
        EXPECT_EQ(snapshot(*figure), swapped);
    }
    // Undo or redo of a record that never swapped does nothing.
    {
        auto figure = makeSquareFigure();
        const Snapshot before = snapshot(*figure);
        QxTriangleEdgeSwapUndoRecord record(figure.get(), &document);
        EXPECT_FALSE(record.undo());
        EXPECT_FALSE(record.redo());
        EXPECT_EQ(snapshot(*figure), before);
    }
    // One swap above did succeed, but its figure had no texture coordinates to drop, so not even
    // that one marks the document.
    EXPECT_EQ(document.modified, 0);
}

TEST(EdgeSwap, ReplacesTheEdgeByTheOtherDiagonal) {
    auto figure = makeSquareFigure();
    const EdgeSwapMesh& mesh = *figure->getMesh();
    const int diagonal = findInnerEdge(mesh, {0, 0, 0}, {1, 1, 0});
    QxTriangleEdgeSwapUndoRecord record(figure.get(), nullptr);
    ASSERT_TRUE(swapTriangleEdge(record, diagonal, true));
    EXPECT_EQ(findInnerEdge(mesh, {0, 0, 0}, {1, 1, 0}), -1);
    // The new diagonal has the index of the old one: the edge element is reused, so an edge index
    // held by a caller still names the edge between these two triangles.
    EXPECT_EQ(findInnerEdge(mesh, {1, 0, 0}, {0, 1, 0}), diagonal);
    expectConsistent(mesh);
    // Both triangles still face +z.
    for (int t = 0; t < 2; ++t) {
        Qx3DTriangle triangle;
        mesh.getTriangle(t, triangle);
        EXPECT_GT(triangle.getNormal().z, 0.0);
    }
}

// Swap, undo and redo of every inner edge of a grid whose triangles have
// neighbours on all sides: each exchange restores the links exactly.
TEST(EdgeSwap, UndoAndRedoExchangeTheTwoStatesExactly) {
    // One figure serves every edge: each round ends back in the original state.
    auto figure = makeGridFigure();
    QxTexture texture;
    // Coordinates taken from positions agree across every edge, so the swaps below pass with the
    // keep option on, and the snapshots show whether undo restores the coordinates along with the
    // links.
    for (int t = 0; t < figure->getTriangleCount(); ++t)
        figure->setTriangleTextureCoords(positionCoords(*figure->getMesh(), t, &texture), t,
                                         kTextureGloss);
    const Snapshot original = snapshot(*figure);
    int swaps = 0;
    for (int edge = 0; edge < figure->getMesh()->getEdgeCount(); ++edge) {
        QxTriangleEdgeSwapUndoRecord record(figure.get(), nullptr);
        // The border edges are refused and skipped here; the count after the loop makes sure that
        // nothing else was.
        if (!swapTriangleEdge(record, edge, true))
            continue;
        ++swaps;
        const Snapshot swapped = snapshot(*figure);
        expectConsistent(*figure->getMesh());
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(record.redo() == false); // not undone yet: nothing to redo
            ASSERT_TRUE(record.undo());
            EXPECT_EQ(snapshot(*figure), original) << "edge " << edge;
            expectConsistent(*figure->getMesh());
            ASSERT_TRUE(record.redo());
            EXPECT_EQ(snapshot(*figure), swapped) << "edge " << edge;
            expectConsistent(*figure->getMesh());
        }
        // The rounds end in the swapped state. This last undo puts the shared figure back for the
        // next edge, and a failure has to stop the test because the later rounds compare with the
        // same original.
        ASSERT_TRUE(record.undo());
        ASSERT_EQ(snapshot(*figure), original);
    }
    // The grid has 12 horizontal, 12 vertical and 9 diagonal edges, 33 in all, and 12 of them lie
    // on the border.
    EXPECT_EQ(swaps, 21); // the inner edges of a 3 x 3 grid
}

TEST(EdgeSwap, TextureCoordinatesFollowTheirCornersWhenTheyAgree) {
    auto figure = makeSquareFigure();
    const EdgeSwapMesh& mesh = *figure->getMesh();
    QxTexture texture;
    // Triangle 1 is off by 4e-05 at its corners: still the same coordinates.
    figure->setTriangleTextureCoords(positionCoords(mesh, 0, &texture), 0, kTextureStandard);
    // The offset of 4e-05 must pass as equal, while the next test expects 1e-4 to be a mismatch,
    // so the two tests hold the tolerance between these values.
    figure->setTriangleTextureCoords(positionCoords(mesh, 1, &texture, 4e-05f), 1,
                                     kTextureStandard);
    CountingDocument document;
    QxTriangleEdgeSwapUndoRecord record(figure.get(), &document);
    ASSERT_TRUE(swapTriangleEdge(record, findInnerEdge(mesh, {0, 0, 0}, {1, 1, 0}), true));
    EXPECT_FALSE(record.areTexturesDropped());
    for (int t = 0; t < 2; ++t) {
        const QxTriangleTexCoords* c = figure->getTriangleTextureCoords(kTextureStandard, t);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->texture, &texture);
        for (int k = 0; k < 3; ++k) {
            const auto* v = EdgeSwapMesh::getFaceCorner(mesh.getFaces()[t].get(), k);
            // The margin is wider than the offset of 4e-05, so either triangle's value may be
            // carried to the new corner.
            EXPECT_NEAR(c->u[k], v->x, 1e-4) << t << " " << k;
            EXPECT_NEAR(c->v[k], v->y, 1e-4) << t << " " << k;
        }
    }
    EXPECT_EQ(document.modified, 0);
}

// Coordinates that do not agree at the edge: refused with the option set,
// otherwise dropped from both triangles in every kind.
TEST(EdgeSwap, DisagreeingTextureCoordinatesAreRefusedOrDropped) {
    struct Case {
        const char* name;
        float shift;        // of triangle 1's gloss coordinates
        bool secondTexture; // triangle 1's gloss coordinates use another texture
        bool onlyFirst;     // triangle 1 has no gloss coordinates
    };
    // Each case breaks the agreement in one way: different numbers with the same texture, equal
    // numbers with different textures, or coordinates on one triangle but not on its neighbour.
    const Case cases[] = {
        {"shifted", 1e-4f, false, false},
        {"other texture", 0.0f, true, false},
        {"one side only", 0.0f, false, true},
    };
    for (const Case& c : cases) {
        for (bool keep : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (keep ? " keep" : " drop"));
            auto figure = makeSquareFigure();
            const EdgeSwapMesh& mesh = *figure->getMesh();
            QxTexture texture, other;
            // The standard coordinates agree on both triangles. They are there to show that a
            // mismatch in gloss alone blocks the swap or removes the coordinates of both kinds.
            for (int t = 0; t < 2; ++t)
                figure->setTriangleTextureCoords(positionCoords(mesh, t, &texture), t,
                                                 kTextureStandard);
            figure->setTriangleTextureCoords(positionCoords(mesh, 0, &texture), 0, kTextureGloss);
            if (!c.onlyFirst)
                figure->setTriangleTextureCoords(
                    positionCoords(mesh, 1, c.secondTexture ? &other : &texture, c.shift), 1,
                    kTextureGloss);
            const Snapshot before = snapshot(*figure);
            CountingDocument document;
            QxTriangleEdgeSwapUndoRecord record(figure.get(), &document);
            const int diagonal = findInnerEdge(mesh, {0, 0, 0}, {1, 1, 0});
            if (keep) {
                EXPECT_FALSE(swapTriangleEdge(record, diagonal, FixedOption(true)));
                EXPECT_FALSE(record.isDone());
                EXPECT_EQ(snapshot(*figure), before);
                EXPECT_EQ(document.modified, 0);
                continue;
            }
            ASSERT_TRUE(swapTriangleEdge(record, diagonal, FixedOption(false)));
            EXPECT_TRUE(record.areTexturesDropped());
            // Passes both when the figure has no texture coordinates left at all and when it still
            // reports some but the four entries are empty.
            EXPECT_FALSE(figure->hasTextureCoords() &&
                         (figure->getTriangleTextureCoords(kTextureStandard, 0) ||
                          figure->getTriangleTextureCoords(kTextureStandard, 1) ||
                          figure->getTriangleTextureCoords(kTextureGloss, 0) ||
                          figure->getTriangleTextureCoords(kTextureGloss, 1)));
            // Dropping coordinates marks the document exactly once; a swap that keeps them leaves
            // the count at 0, as the test before shows.
            EXPECT_EQ(document.modified, 1);
            // Undo brings the coordinates back and marks the document again.
            ASSERT_TRUE(record.undo());
            EXPECT_EQ(snapshot(*figure), before);
            EXPECT_EQ(document.modified, 2);
        }
    }
}

TEST(EdgeSwap, SwapRefreshesSmoothNormalsAndUndoLeavesThem) {
    // With vertex 1 raised by 0.5 the face normals are (-0.5, 0.5, 1) and (0, 0, 1) before the
    // swap, and (-0.5, 0, 1) and (0, 0.5, 1) after it. On the flat square both diagonals would
    // give the same normals and the comparison would prove nothing.
    auto figure = makeSquareFigure(0.5);
    ASSERT_TRUE(figure->smoothShading);
    figure->updateNormals();
    auto current = [&figure] {
        return std::vector<float>(figure->getNormals(),
                                  figure->getNormals() + figure->getNormalCount());
    };
    // Computes the normals from the mesh as it is now, with the figure's own smoothing angle, as a
    // reference for the ones that the figure holds.
    auto fresh = [&figure] {
        std::unique_ptr<float[]> normals;
        std::uint32_t count = 0;
        computeMeshNormals(*figure->getMesh(), normals, count, figure->smoothingAngle);
        return std::vector<float>(normals.get(), normals.get() + count);
    };
    const std::vector<float> before = current();
    QxTriangleEdgeSwapUndoRecord record(figure.get(), nullptr);
    ASSERT_TRUE(
        swapTriangleEdge(record, findInnerEdge(*figure->getMesh(), {0, 0, 0}, {1, 1, 0}), false));
    const std::vector<float> afterSwap = current();
    EXPECT_NE(afterSwap, before);
    EXPECT_EQ(afterSwap, fresh());
    ASSERT_TRUE(record.undo());
    // The mesh is back on its old diagonal, yet the figure still holds the normals of the swapped
    // state: undo restores the links and does not refresh the shading.
    EXPECT_EQ(current(), afterSwap);

    // Inside an open change the refresh waits for the change's end.
    auto held = makeSquareFigure(0.5);
    held->updateNormals();
    const std::vector<float> heldBefore(held->getNormals(),
                                        held->getNormals() + held->getNormalCount());
    // This switch is set outside the figure, so it is turned off again at the end to keep it from
    // affecting other tests.
    setDrawFigureUpdateAfterMoving(true);
    held->beginChange();
    ASSERT_TRUE(held->isInChange());
    QxTriangleEdgeSwapUndoRecord heldRecord(held.get(), nullptr);
    ASSERT_TRUE(
        swapTriangleEdge(heldRecord, findInnerEdge(*held->getMesh(), {0, 0, 0}, {1, 1, 0}), false));
    // The swap has already changed the mesh at this point, but the normals must still be those
    // from before the change was opened.
    EXPECT_EQ(std::vector<float>(held->getNormals(), held->getNormals() + held->getNormalCount()),
              heldBefore);
    held->endChange();
    setDrawFigureUpdateAfterMoving(false);
}

} // namespace

// Undo records of subdivision surfaces: crease and cusp snapshots, face
// materials, texture-coordinate sets and the rebuilding edit compound; and the
// figure's crease entry, which checks every edge before it changes one.
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "subdivision/QxSDivCreaseUndoRecord.h"
#include "subdivision/QxSDivFaceMaterialUndoRecord.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceEditUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using sdivfig::makeCubeFigure;
using sdivfig::makeGridFigure;

// Every crease (edge-list order) and cusp (vertex order) of the control mesh.
std::string sdivRecordsFlagsOf(const QxSDivSurfaceFigure& figure) {
    const QxSDivSurfaceMesh& mesh = *figure.controlMesh();
    std::string s;
    // Walks the linked list, so the n-th character belongs to edge position n, the same numbering
    // setEdge and edgeCrease use.
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        s += QxSDivMesh::sdivEdge(e)->crease ? 'k' : '-';
    s += '|';
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next)
        s += QxSDivMesh::sdivVertex(v)->cusp ? 'c' : '-';
    return s;
}

void setEdge(QxSDivSurfaceMesh& mesh, int position, bool crease) {
    // A fatal assertion returns from this helper only; the calling test records the failure but
    // carries on.
    ASSERT_TRUE(mesh.setEdgeCreases({position}, {crease}));
}

bool edgeCrease(const QxSDivSurfaceMesh& mesh, int position) {
    std::vector<bool> bits;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The empty check below then keeps a failed read from indexing an empty vector.
    EXPECT_TRUE(mesh.getEdgeCreases({position}, bits));
    return !bits.empty() && bits[0];
}

bool isTwinOf(const QxSDivSurfaceMesh& mesh, int a, int b) {
    const QxMeshEdge* ea = nullptr;
    const QxMeshEdge* eb = nullptr;
    int i = 0;
    // Both positions are looked up in one pass; if a lies outside the list, ea stays null and the
    // answer is false.
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext, ++i) {
        if (i == a)
            ea = e;
        if (i == b)
            eb = e;
    }
    return ea && ea->twin == eb;
}

// A set of corner-count coordinates for a kind, u = base + k, v = -u.
std::unique_ptr<QxTexCoords> makeSet(int corners, float base, std::uint64_t texture) {
    auto t = std::make_unique<QxTexCoords>(corners);
    t->identifier = texture;
    for (int k = 0; k < corners; ++k) {
        t->getU()[k] = base + static_cast<float>(k);
        t->getV()[k] = -(base + static_cast<float>(k));
    }
    return t;
}

// Per face: "-" without an array, else per kind "." or the identifier and u, v.
std::string texCoordsOf(const QxSDivSurfaceFigure& figure) {
    const QxSDivSurfaceMesh& mesh = *figure.controlMesh();
    std::string s;
    for (const QxSDivFace* f : mesh.faces) {
        // A face without an array prints "-;", while an array whose seven kinds are all empty
        // prints ".......;". The two states therefore never compare equal, which the redo check
        // for a face that lost its sets relies on.
        if (!f->texCoords) {
            s += "-;";
            continue;
        }
        for (int k = 0; k < mesh.textureKindCount; ++k) {
            const QxTexCoords* t = f->texCoords[static_cast<std::size_t>(k)].get();
            if (!t) {
                s += '.';
                continue;
            }
            s += std::to_string(t->identifier) + ":";
            for (int c = 0; c < t->getLength(); ++c)
                s += std::to_string(t->getU()[c]) + "/" + std::to_string(t->getV()[c]) + " ";
        }
        s += ';';
    }
    return s;
}

} // namespace

// The record is filled before the edit. Undo must put the old flags back and keep the edited ones
// for redo, which is why the test runs undo, redo and undo again against the same two texts.
TEST(SDivCreaseRecordTest, SwappedTwiceRestoresEveryFlagAndLeavesUnlistedAlone) {
    auto figure = makeCubeFigure();
    QxSDivSurfaceMesh& mesh = *figure->controlMesh();
    // Each of the 12 cube edges is listed twice, once for each adjoining face: 6 faces with 4
    // edges give 24, so valid positions run from 0 to 23.
    ASSERT_EQ(mesh.edgeCount, 24);
    setEdge(mesh, 1, true);
    setEdge(mesh, 5, true);
    mesh.vertices[2]->cusp = true;

    QxSDivCreaseUndoRecord record(figure.get());
    for (int face : {0, 3}) {
        std::vector<bool> bits;
        ASSERT_TRUE(mesh.getFaceEdgeCreases(face, bits));
        record.faceIndices.push_back(face);
        record.faceCreases.push_back(bits);
    }
    ASSERT_TRUE(record.recordEdgeCreases({5, 9, 17}));
    // Vertex 2 starts as a cusp and vertex 6 does not; the edit reverses both, so a flag is
    // restored in each direction.
    ASSERT_TRUE(record.recordCusps({2, 6}));
    const std::string before = sdivRecordsFlagsOf(*figure);

    // The change: touches only listed faces, edges and vertices.
    std::vector<bool> faceBits;
    mesh.getFaceEdgeCreases(0, faceBits);
    // Flipping changes every edge of the face whatever its earlier state, so the before and after
    // texts are sure to differ.
    faceBits.flip();
    ASSERT_TRUE(mesh.setFaceEdgeCreases(0, faceBits));
    ASSERT_TRUE(mesh.setEdgeCreases({5, 9, 17}, {false, true, true}));
    mesh.vertices[2]->cusp = false;
    mesh.vertices[6]->cusp = true;
    const std::string after = sdivRecordsFlagsOf(*figure);
    ASSERT_NE(before, after);

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(sdivRecordsFlagsOf(*figure), before);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(sdivRecordsFlagsOf(*figure), after);
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(sdivRecordsFlagsOf(*figure), before);

    // A flag changed outside the record's lists stays as it is.
    ASSERT_TRUE(record.redo());
    // Set while the redone state is in place, so withUnlisted is the edited state plus the cusp on
    // vertex 7, and an undo followed by a redo must come back to exactly that.
    mesh.vertices[7]->cusp = true;
    const std::string withUnlisted = sdivRecordsFlagsOf(*figure);
    ASSERT_TRUE(record.undo());
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(sdivRecordsFlagsOf(*figure), withUnlisted);
    EXPECT_TRUE(mesh.vertices[7]->cusp);

    // Starts non-empty so that the check proves getName clears the string, not merely that it
    // leaves it untouched.
    std::u16string name = u"x";
    record.getName(name);
    EXPECT_TRUE(name.empty());
}

TEST(SDivCreaseRecordTest, RecordingRefusesPositionsOutsideTheMesh) {
    auto figure = makeCubeFigure();
    QxSDivCreaseUndoRecord record(figure.get());
    // The cube has vertices 0 to 7, so 8 is the first position refused. Position 0 is valid, yet
    // it must not be kept either: one bad entry rejects the whole list, and index and flag lists
    // both stay empty.
    EXPECT_FALSE(record.recordCusps({0, 8}));
    EXPECT_FALSE(record.recordCusps({-1}));
    EXPECT_FALSE(record.recordEdgeCreases({0, 24}));
    EXPECT_TRUE(record.vertexIndices.empty());
    EXPECT_TRUE(record.cusps.empty());
    EXPECT_TRUE(record.edgeIndices.empty());
    EXPECT_TRUE(record.edgeCreases.empty());
}

TEST(SDivFigureCreasesTest, SetsEdgesAndTwinsAndUndoes) {
    auto figure = makeCubeFigure();
    QxSDivSurfaceMesh& mesh = *figure->controlMesh();
    const std::string before = sdivRecordsFlagsOf(*figure);
    // The caller owns the returned record, hence the unique_ptr.
    std::unique_ptr<QxSDivCreaseUndoRecord> record(figure->setEdgeCreases({0, 7}, {true, true}));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->edgeIndices, (std::vector<std::int32_t>{0, 7}));
    // These are the flags from before the call. A new cube has no creases, so both are false
    // although the mesh edges are now creased; the twins are not listed in the record.
    EXPECT_EQ(record->edgeCreases, (std::vector<bool>{false, false}));
    EXPECT_TRUE(edgeCrease(mesh, 0));
    EXPECT_TRUE(edgeCrease(mesh, 7));
    int creased = 0;
    for (int i = 0; i < mesh.edgeCount; ++i)
        if (edgeCrease(mesh, i)) {
            ++creased;
            EXPECT_TRUE(i == 0 || i == 7 || isTwinOf(mesh, i, 0) || isTwinOf(mesh, i, 7));
        }
    // Two listed edges plus one twin each make four, which also shows that 0 and 7 are not twins
    // of each other.
    EXPECT_EQ(creased, 4);
    const std::string after = sdivRecordsFlagsOf(*figure);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(sdivRecordsFlagsOf(*figure), before);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(sdivRecordsFlagsOf(*figure), after);
}

TEST(SDivFigureCreasesTest, ABadEdgeListChangesNothingAndGivesNoRecord) {
    struct Case {
        const char* what;
        std::vector<int> positions;
        std::vector<bool> creases;
    };
    const Case cases[] = {
        {"position equal to the edge count", {24}, {true}},
        {"negative position", {-1}, {true}},
        {"good positions before a bad one", {0, 3, 99, 4}, {true, true, true, true}},
        {"fewer bits than positions", {0, 1}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto figure = makeCubeFigure();
        // With one crease already present, an edge wrongly cleared by a refused call would show up
        // as well as one wrongly set.
        setEdge(*figure->controlMesh(), 10, true);
        // The whole figure state is compared, not only the creases, so a refused call may not
        // touch level, selection, materials or positions either.
        const std::string before = sdivfig::figureState(*figure);
        EXPECT_EQ(figure->setEdgeCreases(c.positions, c.creases), nullptr);
        EXPECT_EQ(sdivfig::figureState(*figure), before);
    }
}

TEST(SDivFaceMaterialRecordTest, SwapsListedFacesOrEveryFace) {
    auto figure = makeGridFigure(3, 1);
    QxSDivSurfaceMesh& mesh = *figure->controlMesh();
    // Made-up addresses that serve only as distinct values to copy and compare; nothing may
    // dereference them.
    auto* m1 = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x1000});
    auto* m2 = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x2000});
    auto* t1 = reinterpret_cast<QxTexture*>(std::uintptr_t{0x3000});
    mesh.faces[0]->material = m1;
    mesh.faces[2]->texture = t1;
    const auto pairsOf = [&mesh] {
        std::vector<QxSDivFaceMaterial> p;
        for (const QxSDivFace* f : mesh.faces)
            p.push_back({f->material, f->texture});
        return p;
    };

    QxSDivFaceMaterialUndoRecord listed(figure.get());
    ASSERT_TRUE(listed.setFaceMaterialsFrom({2, 0}));
    EXPECT_EQ(listed.faceIndices, (std::vector<std::int32_t>{2, 0}));
    ASSERT_EQ(listed.pairs.size(), 2u);
    // Pairs follow the order of the given list, not face order: the first pair belongs to face 2
    // and the second to face 0.
    EXPECT_EQ(listed.pairs[0], (QxSDivFaceMaterial{nullptr, t1}));
    EXPECT_EQ(listed.pairs[1], (QxSDivFaceMaterial{m1, nullptr}));
    const auto before = pairsOf();
    for (QxSDivFace* f : mesh.faces) {
        f->material = m2;
        f->texture = nullptr;
    }
    const auto after = pairsOf();
    ASSERT_TRUE(listed.undo());
    auto expected = before;
    // After undo, faces 0 and 2 are back to {m1, null} and {null, t1}, while face 1 keeps the
    // edited {m2, null}.
    expected[1] = after[1]; // not listed
    EXPECT_EQ(pairsOf(), expected);
    ASSERT_TRUE(listed.redo());
    EXPECT_EQ(pairsOf(), after);

    QxSDivFaceMaterialUndoRecord all(figure.get());
    // Called on a record with no faces listed, this takes in every face. It has to run before
    // clearPartialMaterials, because the pairs it stores are what undo brings back.
    all.restoreFaceMaterials();
    EXPECT_EQ(all.faceIndices, (std::vector<std::int32_t>{0, 1, 2}));
    mesh.clearPartialMaterials();
    ASSERT_TRUE(all.undo());
    EXPECT_EQ(pairsOf(), after);
    std::u16string name = u"x";
    all.getName(name);
    EXPECT_TRUE(name.empty());

    QxSDivFaceMaterialUndoRecord bad(figure.get());
    // The 3 by 1 grid has faces 0 to 2, so 3 is just out of range and the valid 0 before it must
    // not be stored.
    EXPECT_FALSE(bad.setFaceMaterialsFrom({0, 3}));
    EXPECT_TRUE(bad.faceIndices.empty());
    EXPECT_TRUE(bad.pairs.empty());
}

TEST(SDivTexCoordRecordTest, RedoTakesAwaySetsOfAFaceThatLostThem) {
    auto figure = makeGridFigure(2, 1);
    QxSDivSurfaceMesh& mesh = *figure->controlMesh();
    const int kinds = mesh.textureKindCount;
    // Face 0 maps kinds 0 and 1; face 1 has no sets at all.
    QxSDivFaceTexCoords sets = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
    // Base and identifier differ from set to set, so a set restored to the wrong face or kind
    // changes the text. This one has u = 0.25, 1.25, 2.25, 3.25 and v the negatives.
    sets[0] = makeSet(4, 0.25f, 11);
    sets[1] = makeSet(4, 0.5f, 12);
    ASSERT_TRUE(mesh.setFaceTexCoordSets(0, std::move(sets)));
    const std::string original = texCoordsOf(*figure);

    QxSDivSurfaceTexCoordUndoRecord record(figure.get());
    // The constructor alone snapshots all faces, including face 1, which has no sets; without it
    // listed, undo could not take away the set that face gains.
    EXPECT_EQ(record.faceIndices, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(record.cornerCounts, (std::vector<std::int32_t>{4, 4}));

    // The edit: face 0 loses every set, face 1 gains one.
    ASSERT_TRUE(mesh.setFaceTexCoordSets(0, nullptr));
    QxSDivFaceTexCoords gained = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
    gained[3] = makeSet(4, 2.0f, 13);
    ASSERT_TRUE(mesh.setFaceTexCoordSets(1, std::move(gained)));
    const std::string edited = texCoordsOf(*figure);
    ASSERT_NE(original, edited);

    // The second round shows that undo and redo leave the record able to repeat the exchange
    // without losing a set.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(record.undo());
        EXPECT_EQ(texCoordsOf(*figure), original);
        ASSERT_TRUE(record.redo());
        EXPECT_EQ(texCoordsOf(*figure), edited);
        EXPECT_FALSE(mesh.faces[0]->texCoords);
    }
    std::u16string name = u"x";
    record.getName(name);
    EXPECT_TRUE(name.empty());
}

namespace {

// A child that changes the level behind the figure's back, as a restored
// attribute snapshot does.
class LevelSwapRecord : public QxUndoRecord {
public:
    LevelSwapRecord(QxSDivSurfaceFigure* f, int otherLevel) : figure(f), level(otherLevel) {}

protected:
    bool doUndo() override {
        // The record always holds the level that is not in the figure, so one swap serves both
        // directions: with 3 in the figure and 2 here, undo leaves 2 and 3. It does not call
        // updateSubdivision, so the cache still has the old level until someone rebuilds it.
        std::swap(figure->level, level);
        return true;
    }
    bool doRedo() override { return doUndo(); }

private:
    QxSDivSurfaceFigure* figure;
    int level;
};

int cacheSide(const QxSDivSurfaceFigure& figure) {
    return figure.subdivisionCache ? figure.subdivisionCache->pointsPerSide() : -1;
}

} // namespace

TEST(SDivEditRecordTest, RebuildsTheSubdivisionAfterItsChildren) {
    auto figure = sdivfig::makeQuadFigure();
    // Points per side follow 2^(level - 1) + 1 in the two cases used here: level 2 gives 3 and
    // level 3 gives 5.
    ASSERT_EQ(cacheSide(*figure), 3); // level 2
    figure->level = 3;
    // Assigning level does not rebuild the cache, so the test does it explicitly to start from a
    // matching pair.
    figure->updateSubdivision();
    ASSERT_EQ(cacheSide(*figure), 5);

    QxSDivSurfaceEditUndoRecord record(figure.get());
    record.addRecord(new LevelSwapRecord(figure.get(), 2));
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(figure->level, 2);
    // The child changed only the level, so a side of 3 proves that the compound rebuilt the cache,
    // and did so after the child ran; rebuilding first would have left 5.
    EXPECT_EQ(cacheSide(*figure), 3);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(figure->level, 3);
    EXPECT_EQ(cacheSide(*figure), 5);
    std::u16string name = u"x";
    record.getName(name);
    EXPECT_TRUE(name.empty());
}

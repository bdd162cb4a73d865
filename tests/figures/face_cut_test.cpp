/*
 * Checks how a mesh triangle is cut along chords and replaced. A record is made from a face and
 * starts with its three sides as the outline; addCutChord then adds cuts and splits or shortens
 * the outline. Triangulation reads the finished record and returns new triangles whose sides carry
 * the index of the cut they lie on. removeCutFaces then works on the mesh itself, taking out
 * flagged faces and repairing the edges and the open edge index. Records are built from faces
 * owned by the mesh, so the mesh has to outlive them in these tests.
 */
#include "figures/trimesh/QxFaceCutRecord.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A mesh holding the single triangle (0,0,0), (10,0,0), (0,10,0) and a record of it.
struct OneFace {
    OneFace() {
        mesh.addTriangle(Qx3DTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0}), 0.00005);
        record = std::make_unique<QxFaceCutRecord>(mesh.getFaces()[0].get());
    }
    // The mesh is declared before the record so that it is destroyed after it; the record was
    // built from a pointer to a face that the mesh owns.
    QxTriangleMesh mesh;
    std::unique_ptr<QxFaceCutRecord> record;
};

// Direction counts: a piece stored from e to s does not match. The tests use this to check that
// the outline keeps running the same way round after it is split.
bool hasPiece(const std::vector<Qx3DSegment>& pieces, const Qx3DPoint& s, const Qx3DPoint& e) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const Qx3DSegment& p) {
        return p.getStart().equals(s, 1e-9) && p.getEnd().equals(e, 1e-9);
    });
}

// Splitting a side must leave this sum unchanged, so it reveals gaps and overlaps that a count of
// the pieces would miss.
double totalLength(const std::vector<Qx3DSegment>& pieces) {
    double sum = 0.0;
    for (const Qx3DSegment& p : pieces) {
        sum += p.getDirection().length();
    }
    return sum;
}

TEST(FaceCutRecord, StartsAsTheThreeSidesOfItsFace) {
    OneFace f;
    const QxFaceCutRecord& r = *f.record;
    ASSERT_EQ(r.boundary.size(), 3u);
    EXPECT_TRUE(hasPiece(r.boundary, {0, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(hasPiece(r.boundary, {10, 0, 0}, {0, 10, 0}));
    EXPECT_TRUE(hasPiece(r.boundary, {0, 10, 0}, {0, 0, 0}));
    // The normal is the unnormalized cross product of two sides, (10,0,0) x (0,10,0) = (0,0,100),
    // so its length is twice the area of the face.
    EXPECT_TRUE(r.normal.equals({0, 0, 100}, 1e-12));
    EXPECT_TRUE(r.origin.equals({0, 0, 0}, 0.0));
    EXPECT_FALSE(r.isCut());
}

TEST(FaceCutRecord, RepeatedOrReversedChordKeepsItsFirstIndex) {
    OneFace f;
    QxFaceCutRecord& r = *f.record;
    // A value that is never a valid index, so the checks prove that addCutChord wrote the result.
    // It is set again before each repeated chord.
    std::int32_t index = -5;
    ASSERT_TRUE(addCutChord(r, Qx3DSegment({1, 1, 0}, {3, 2, 0}), index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(addCutChord(r, Qx3DSegment({2, 5, 0}, {6, 1, 0}), index));
    EXPECT_EQ(index, 1);
    const std::vector<Qx3DSegment> boundary = r.boundary;
    // The same chord, the same chord reversed, and one with its ends moved by 5e-8. All three
    // count as the first chord and must return its index 0 without adding a cut.
    for (const Qx3DSegment& again :
         {Qx3DSegment({1, 1, 0}, {3, 2, 0}), Qx3DSegment({3, 2, 0}, {1, 1, 0}),
          Qx3DSegment({1.00000005, 1, 0}, {3, 2.00000005, 0})}) {
        index = -5;
        EXPECT_TRUE(addCutChord(r, again, index));
        EXPECT_EQ(index, 0);
    }
    EXPECT_EQ(r.cuts.size(), 2u);
    // The partner lists grow in step with the cuts, one entry for each. A partner index of -1 is
    // what a cut has when addCutChord has just added it.
    EXPECT_EQ(r.partnerRecords.size(), 2u);
    EXPECT_EQ(r.partnerCuts, (std::vector<std::int32_t>{-1, -1}));
    EXPECT_EQ(r.boundary.size(), boundary.size());
}

// A chord along the side (0,0,0) -> (10,0,0): the side keeps only its parts
// outside the chord, pieces of 5e-5 or less vanish, the chord becomes a cut.
struct AlongSideCase {
    // Also used as the suffix of the generated test name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    Qx3DPoint s, e;
    std::vector<Qx3DSegment> boundary; // the whole outline afterwards
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the case.
void PrintTo(const AlongSideCase& c, std::ostream* os) {
    *os << c.name;
}

class ChordAlongSide : public ::testing::TestWithParam<AlongSideCase> {};

TEST_P(ChordAlongSide, ReplacesTheCoveredPart) {
    const AlongSideCase& c = GetParam();
    OneFace f;
    QxFaceCutRecord& r = *f.record;
    std::int32_t index = -1;
    ASSERT_TRUE(addCutChord(r, Qx3DSegment(c.s, c.e), index));
    EXPECT_EQ(index, 0);
    ASSERT_EQ(r.cuts.size(), 1u);
    // The equal count, together with finding each expected piece below, rules out extra pieces as
    // long as the expected ones are distinct.
    EXPECT_EQ(r.boundary.size(), c.boundary.size());
    for (const Qx3DSegment& piece : c.boundary) {
        EXPECT_TRUE(hasPiece(r.boundary, piece.getStart(), piece.getEnd()))
            << piece.getStart().x << "," << piece.getStart().y << " -> " << piece.getEnd().x << ","
            << piece.getEnd().y;
    }
    EXPECT_TRUE(r.isCut());
}

// The two sides that the chord does not run along, written in the direction of the outline. The
// nearCorner case spells out its left side because that side is shortened.
const Qx3DSegment hypotenuse({10, 0, 0}, {0, 10, 0});
const Qx3DSegment leftSide({0, 10, 0}, {0, 0, 0});

// The chord from 2 to 6 leaves 0 to 2 and 6 to 10 of the bottom side. Reversing the chord gives
// the same pieces, since they keep the direction of the side. In nearCorner the piece from 0 to
// 0.00003 is too short to keep, so only 4 to 10 remains.
INSTANTIATE_TEST_SUITE_P(
    FaceCutRecord, ChordAlongSide,
    ::testing::Values(
        AlongSideCase{"middle",
                      {2, 0, 0},
                      {6, 0, 0},
                      {{{0, 0, 0}, {2, 0, 0}}, {{6, 0, 0}, {10, 0, 0}}, hypotenuse, leftSide}},
        AlongSideCase{"reversed",
                      {6, 0, 0},
                      {2, 0, 0},
                      {{{0, 0, 0}, {2, 0, 0}}, {{6, 0, 0}, {10, 0, 0}}, hypotenuse, leftSide}},
        AlongSideCase{
            "fromCorner", {0, 0, 0}, {4, 0, 0}, {{{4, 0, 0}, {10, 0, 0}}, hypotenuse, leftSide}},
        // The end 3e-5 from the corner also lies on the left side, which now ends there.
        AlongSideCase{"nearCorner",
                      {0.00003, 0, 0},
                      {4, 0, 0},
                      {{{4, 0, 0}, {10, 0, 0}}, hypotenuse, {{0, 10, 0}, {0.00003, 0, 0}}}},
        AlongSideCase{"wholeSide", {10, 0, 0}, {0, 0, 0}, {hypotenuse, leftSide}}),
    [](const ::testing::TestParamInfo<AlongSideCase>& info) { return info.param.name; });

TEST(FaceCutRecord, ChordEndsOnSidesSplitThem) {
    OneFace f;
    QxFaceCutRecord& r = *f.record;
    std::int32_t index = -1;
    // From the bottom side to the hypotenuse; an end 3e-5 from a corner leaves
    // no piece between the corner and the end.
    ASSERT_TRUE(addCutChord(r, Qx3DSegment({4, 0, 0}, {5, 5, 0}), index));
    // The bottom side is split at (4,0,0) and the hypotenuse at (5,5,0), so three sides become
    // five pieces while the total length stays 10 + 10 + sqrt(200).
    EXPECT_EQ(r.boundary.size(), 5u);
    EXPECT_NEAR(totalLength(r.boundary), 20.0 + std::sqrt(200.0), 1e-9);
    ASSERT_TRUE(addCutChord(r, Qx3DSegment({0, 9.99997, 0}, {2, 2, 0}), index));
    EXPECT_EQ(index, 1);
    // The left side now starts at the chord's end instead of being split in two, so the count
    // stays at five. The other end, (2,2,0), is inside the face and touches no side.
    EXPECT_EQ(r.boundary.size(), 5u);
    EXPECT_TRUE(hasPiece(r.boundary, {0, 9.99997, 0}, {0, 0, 0}));
}

TEST(FaceCutRecord, SinglePointInsideASideSplitsItAndIsRefused) {
    OneFace f;
    QxFaceCutRecord& r = *f.record;
    std::int32_t index = 42;
    // The ends are 5e-8 apart and count as one point. The call returns false and leaves index
    // alone because no cut is added, yet the outline is still split at that point. A caller must
    // therefore not read false as an unchanged record.
    EXPECT_FALSE(addCutChord(r, Qx3DSegment({5, 0, 0}, {5, 0.00000005, 0}), index));
    EXPECT_EQ(index, 42);
    EXPECT_TRUE(r.cuts.empty());
    EXPECT_TRUE(r.partnerRecords.empty());
    ASSERT_EQ(r.boundary.size(), 4u);
    EXPECT_TRUE(hasPiece(r.boundary, {0, 0, 0}, {5, 0, 0}));
    EXPECT_TRUE(hasPiece(r.boundary, {5, 0, 0}, {10, 0, 0}));
    // A split outline is enough to make isCut true, even with no cuts in the list.
    EXPECT_TRUE(r.isCut());

    // Still re-triangulated: the split side gives two triangles.
    std::vector<QxFaceCutRecord*> records{&r};
    std::vector<std::unique_ptr<QxFaceCutTriangles>> results;
    triangulateCutFaces(records, 1e-6, results);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    // Four outline points give 4 - 2 = 2 triangles.
    EXPECT_EQ(results[0]->cornerA.size(), 2u);

    // A single point at a corner or off the outline changes nothing.
    OneFace g;
    EXPECT_FALSE(addCutChord(*g.record, Qx3DSegment({10, 0, 0}, {10, 0, 0}), index));
    EXPECT_FALSE(addCutChord(*g.record, Qx3DSegment({2, 2, 0}, {2, 2, 0}), index));
    EXPECT_EQ(g.record->boundary.size(), 3u);
    EXPECT_FALSE(g.record->isCut());
}

// Area, orientation and the cut tags of a re-triangulated face.
struct TriangulationCheck {
    double area = 0.0;
    int reversed = 0;
    int offPlane = 0;
    std::vector<int> sidesOnCut; // per cut: how many triangle sides carry its tag
};

// The distance test uses a plane through the origin, so the points must be shifted first if the
// face lies elsewhere. Each tag that is not negative is an index into the cuts, so cutCount has to
// cover all of them. Summed area and orientation work together: the right total with no reversed
// triangle means that the face is covered without folding back.
TriangulationCheck check(const QxFaceCutTriangles& t, std::size_t cutCount,
                         const Qx3DPoint& normal) {
    TriangulationCheck c;
    c.sidesOnCut.assign(cutCount, 0);
    for (const Qx3DPoint& p : t.points) {
        c.offPlane += std::fabs(Qx3DPoint::dot(p, normal.normalized())) > 1e-9 ? 1 : 0;
    }
    for (std::size_t i = 0; i < t.cornerA.size(); ++i) {
        const Qx3DTriangle tri(t.points[static_cast<std::size_t>(t.cornerA[i])],
                               t.points[static_cast<std::size_t>(t.cornerB[i])],
                               t.points[static_cast<std::size_t>(t.cornerC[i])]);
        c.area += tri.getArea();
        c.reversed += Qx3DPoint::dot(tri.getNormal(), normal) < 0.0 ? 1 : 0;
        for (std::int32_t tag : {t.tagA[i], t.tagB[i], t.tagC[i]}) {
            if (tag >= 0) {
                ++c.sidesOnCut[static_cast<std::size_t>(tag)];
            }
        }
    }
    return c;
}

TEST(FaceCutRecord, TriangulationTakesEveryCutAsASideOfTheNewTriangles) {
    // A tilted face with two chords meeting inside it and one along a side.
    QxTriangleMesh mesh;
    const Qx3DPoint a(1, 2, 3), b(11, 4, 1), c(3, 12, 6);
    mesh.addTriangle(Qx3DTriangle(a, b, c), 0.00005);
    QxFaceCutRecord r(mesh.getFaces()[0].get());
    // Maps (u, v) into the tilted face: (0,0) is a, (1,0) is b and (0,1) is c, and points with u +
    // v = 1 lie on the side from b to c. The first two chords share (0.3, 0.3) inside the face.
    // The third runs from (0.4, 0.6) to (0.7, 0.3), so it lies on that side.
    auto at = [&](double u, double v) { return a + (b - a) * u + (c - a) * v; };
    std::int32_t index = -1;
    ASSERT_TRUE(addCutChord(r, Qx3DSegment(at(0.5, 0.0), at(0.3, 0.3)), index));
    ASSERT_TRUE(addCutChord(r, Qx3DSegment(at(0.3, 0.3), at(0.0, 0.6)), index));
    ASSERT_TRUE(addCutChord(r, Qx3DSegment(at(0.4, 0.6), at(0.7, 0.3)), index));
    ASSERT_EQ(r.cuts.size(), 3u);

    QxFaceCutTriangles t;
    triangulateCutFace(t, r, 1e-6);
    // Triangulation gives each cut a slot for a mesh edge but leaves it null; no edge has been
    // assigned at this stage.
    ASSERT_EQ(r.cutEdges.size(), 3u);
    EXPECT_TRUE(std::all_of(r.cutEdges.begin(), r.cutEdges.end(),
                            [](const QxTriangleMeshEdge* e) { return e == nullptr; }));
    ASSERT_FALSE(t.cornerA.empty());
    EXPECT_EQ(t.tagA.size(), t.cornerA.size());

    // Shift the origin so the plane test can use the plane through 0.
    QxFaceCutTriangles shifted = t;
    for (Qx3DPoint& p : shifted.points) {
        p -= a;
    }
    const TriangulationCheck result = check(shifted, r.cuts.size(), r.normal);
    EXPECT_EQ(result.offPlane, 0);
    EXPECT_EQ(result.reversed, 0);
    EXPECT_NEAR(result.area, Qx3DTriangle(a, b, c).getArea(), 1e-9);
    // Interior chords have a triangle on each side, the chord along a side one.
    EXPECT_EQ(result.sidesOnCut, (std::vector<int>{2, 2, 1}));
}

TEST(FaceCutRecord, CloseChordEndsMergeAndShortChordsVanish) {
    OneFace f;
    QxFaceCutRecord& r = *f.record;
    std::int32_t index = -1;
    ASSERT_TRUE(addCutChord(r, Qx3DSegment({5, 0, 0}, {3, 3, 0}), index));
    // Starts 4e-7 from the end of the first chord, which is within the 1e-6 given to the
    // triangulation, so the two ends become one point.
    ASSERT_TRUE(addCutChord(r, Qx3DSegment({3.0000004, 3, 0}, {0, 5, 0}), index));
    // About 3.6e-7 long: enough for addCutChord to accept it as a cut, but below the 1e-6 used
    // later. It keeps its index 2 and ends up with no triangle side, hence the 0 in the last
    // check.
    ASSERT_TRUE(addCutChord(r, Qx3DSegment({1, 1, 0}, {1.0000003, 1.0000002, 0}), index));
    QxFaceCutTriangles t;
    triangulateCutFace(t, r, 1e-6);
    const TriangulationCheck result = check(t, r.cuts.size(), r.normal);
    EXPECT_NEAR(result.area, 50.0, 1e-9);
    EXPECT_EQ(result.sidesOnCut, (std::vector<int>{2, 2, 0}));
}

TEST(FaceCutRecord, UntouchedRecordsAreSkipped) {
    OneFace f;
    OneFace g;
    std::int32_t index = -1;
    ASSERT_TRUE(addCutChord(*g.record, Qx3DSegment({5, 0, 0}, {0, 5, 0}), index));
    std::vector<QxFaceCutRecord*> records{f.record.get(), g.record.get()};
    std::vector<std::unique_ptr<QxFaceCutTriangles>> results;
    triangulateCutFaces(records, 1e-6, results);
    // Results run parallel to the records. An untouched record keeps its place with a null entry,
    // so callers must test each pointer before using it.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0]);
    ASSERT_TRUE(results[1]);
    // The chord cuts off one triangle at the corner (0,0,0) and leaves a four-sided rest that
    // takes two more.
    EXPECT_EQ(results[1]->cornerA.size(), 3u);
    EXPECT_TRUE(f.record->cutEdges.empty());
    EXPECT_EQ(g.record->cutEdges.size(), 1u);
}

// Two triangles sharing the edge (10,0,0)-(0,10,0) and a third beside them.
struct ThreeFaces {
    // The third triangle shares the edge (10,0,0)-(10,10,0) with the second. Nine sides with two
    // shared pairs give 7 edges, 5 of them with a face on one side only.
    ThreeFaces() {
        mesh.addTriangle(Qx3DTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0}), 0.00005);
        mesh.addTriangle(Qx3DTriangle({10, 0, 0}, {10, 10, 0}, {0, 10, 0}), 0.00005);
        mesh.addTriangle(Qx3DTriangle({10, 0, 0}, {20, 0, 0}, {10, 10, 0}), 0.00005);
    }
    int openEntries() const {
        return static_cast<int>(mesh.getOpenEdgeIndex().getEntries().size());
    }
    QxTriangleMesh mesh;
};

TEST(RemoveCutFaces, SharedEdgeStaysOpenAndOrientedAsTheKeptFace) {
    ThreeFaces m;
    ASSERT_EQ(m.mesh.getEdgeCount(), 7);
    // Held by pointer because its index changes from 1 to 0 when the first face goes; the object
    // itself must stay the same.
    QxTriangleMeshFace* kept = m.mesh.getFaces()[1].get();
    removeCutFaces(m.mesh, {true, false, false});
    EXPECT_FALSE(m.mesh.isLocked());
    ASSERT_EQ(m.mesh.getFaceCount(), 2);
    EXPECT_EQ(m.mesh.getFaces()[0].get(), kept);
    EXPECT_EQ(m.mesh.getVertexCount(), 4); // (0,0,0) went with the face
    // The removed face takes its two unshared edges with it, 7 - 2 = 5. The edge it shared stays
    // and becomes open, while the one between the two remaining faces is still closed, which
    // leaves 4 open entries.
    EXPECT_EQ(m.mesh.getEdgeCount(), 5);
    EXPECT_EQ(m.openEntries(), 4);
    for (const auto& e : m.mesh.getEdges()) {
        // An edge with a single face holds it in faceA, so the remaining face has to be there even
        // if the removed one was there before.
        ASSERT_NE(e->faceA, nullptr);
        if (e->vertexA->equals({0, 10, 0}, 0) || e->vertexB->equals({0, 10, 0}, 0)) {
            if (e->vertexA->equals({10, 0, 0}, 0) || e->vertexB->equals({10, 0, 0}, 0)) {
                // Along the kept face the corners run (10,0,0), (10,10,0), (0,10,0).
                EXPECT_EQ(e->faceA, kept);
                EXPECT_EQ(e->faceB, nullptr);
                // The kept face closes its loop from (0,10,0) to (10,0,0), the opposite of the
                // removed face's direction, so vertexA must be (0,10,0).
                EXPECT_TRUE(e->vertexA->equals({0, 10, 0}, 0));
            }
        }
    }
    for (const auto& v : m.mesh.getVertices()) {
        EXPECT_NE(v->face, nullptr);
    }
    // The hole takes the triangle back.
    EXPECT_TRUE(m.mesh.addTriangle(Qx3DTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0}), 0.00005));
    EXPECT_EQ(m.mesh.getEdgeCount(), 7);
    // The returning triangle closes the shared edge and adds two open ones: 4 - 1 + 2 = 5.
    EXPECT_EQ(m.openEntries(), 5);
}

TEST(RemoveCutFaces, WithoutFlagsKeepsEveryElementAndRegistersOpenEdgesOnce) {
    ThreeFaces m;
    m.mesh.buildTopology();
    // Building the topology empties the open edge index, so removeCutFaces has to fill it again
    // from the edges.
    EXPECT_EQ(m.openEntries(), 0);
    // An empty flag list keeps all faces, just like a list of false values.
    removeCutFaces(m.mesh, {});
    EXPECT_FALSE(m.mesh.isLocked());
    EXPECT_EQ(m.mesh.getFaceCount(), 3);
    EXPECT_EQ(m.mesh.getEdgeCount(), 7);
    EXPECT_EQ(m.openEntries(), 5);
    // A second run finds the open edges already registered and must not enter them twice, so the
    // count stays at 5.
    removeCutFaces(m.mesh, {false, false, false});
    EXPECT_EQ(m.openEntries(), 5);
}

TEST(RemoveCutFaces, AllFlaggedLeavesAnEmptyMesh) {
    ThreeFaces m;
    removeCutFaces(m.mesh, {true, true, true});
    EXPECT_EQ(m.mesh.getFaceCount(), 0);
    EXPECT_EQ(m.mesh.getVertexCount(), 0);
    EXPECT_EQ(m.mesh.getEdgeCount(), 0);
    // No entry may remain for an edge that has been removed with its faces.
    EXPECT_EQ(m.openEntries(), 0);
}

} // namespace

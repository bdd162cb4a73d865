#include "figures/trimesh/QxMeshPairCut.h"

#include "mesh_boolean_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using boolean_test::makeBox;

namespace {

int countCutEdges(const QxTriangleMesh32& mesh) {
    int n = 0;
    for (const auto& e : mesh.getEdges()) {
        n += getCutEdgeLink(*e) != nullptr ? 1 : 0;
    }
    return n;
}

bool sameSegment(const QxTriangleMeshEdge32& a, const QxTriangleMeshEdge32& b) {
    return (a.vertexA->equals(*b.vertexA, 1e-7) && a.vertexB->equals(*b.vertexB, 1e-7)) ||
           (a.vertexA->equals(*b.vertexB, 1e-7) && a.vertexB->equals(*b.vertexA, 1e-7));
}

struct WorkPair {
    QxBooleanMesh a;
    QxBooleanMesh b;
    ~WorkPair() {
        releaseCutEdgeLinks(a);
        releaseCutEdgeLinks(b);
    }
};

TEST(MeshPairCut, MeshesFartherApartThanTwiceTheToleranceAreNotCut) {
    const auto a = makeBox({-50, -50, -50}, {0, 50, 50});
    for (double gap : {1.2e-4, 5.0}) {
        SCOPED_TRACE(gap);
        const auto b = makeBox({gap, -20, -20}, {40, 20, 20});
        WorkPair w;
        cutMeshPair(w.a, *a, w.b, *b);
        EXPECT_EQ(w.a.getFaceCount(), 12);
        EXPECT_EQ(w.b.getFaceCount(), 12);
        EXPECT_EQ(countCutEdges(w.a), 0);
        EXPECT_EQ(countCutEdges(w.b), 0);
        EXPECT_TRUE(w.a.isClosed());
        EXPECT_FALSE(w.a.isLocked());
        for (const auto& f : w.a.getFaces()) {
            EXPECT_EQ(f->tag, 0);
        }
    }
}

TEST(MeshPairCut, CrossingBoxesGetTwinCutEdgesAlongTheirCommonCurve) {
    const auto a = makeBox({-40, -35, -30}, {20, 25, 30});
    const auto b = makeBox({-5, -10, 0}, {45, 40, 50});
    WorkPair w;
    cutMeshPair(w.a, *a, w.b, *b);
    EXPECT_TRUE(w.a.isClosed());
    EXPECT_TRUE(w.b.isClosed());
    EXPECT_GT(w.a.getFaceCount(), 12);
    ASSERT_GT(countCutEdges(w.a), 0);
    EXPECT_EQ(countCutEdges(w.a), countCutEdges(w.b));
    double length = 0.0;
    for (const auto& e : w.a.getEdges()) {
        const QxCutEdgeLink* link = getCutEdgeLink(*e);
        if (link == nullptr) {
            continue;
        }
        ASSERT_NE(link->partner, nullptr);
        EXPECT_TRUE(sameSegment(*e, *link->partner));
        ASSERT_NE(getCutEdgeLink(*link->partner), nullptr);
        EXPECT_EQ(getCutEdgeLink(*link->partner)->partner, e.get());
        length += (*e->vertexA - *e->vertexB).length();
    }
    // The crossing curve of the corner overlap: two sides of each of three squares.
    EXPECT_NEAR(length, 2.0 * (25.0 + 35.0 + 30.0), 1e-6);
}

// Candidate records of the faces of a mesh, in face order.
QxFaceCutRecordList32 recordsOf(QxTriangleMesh32& mesh) {
    QxFaceCutRecordList32 records;
    for (const auto& f : mesh.getFaces()) {
        records.push_back(std::make_unique<QxFaceCutRecord32>(f.get()));
    }
    return records;
}

const double wideBox[6] = {100, 100, 100, -100, -100, -100};

TEST(MeshPairCut, SameSegmentFromTwoFacesIsOneCutWithTheLaterLink) {
    // The fold edge of two faces lies in the plane of the single face.
    QxTriangleMesh32 flat;
    flat.addTriangle(Qx3DTriangle({-10, -10, 0}, {30, -10, 0}, {-10, 30, 0}), 0.00005);
    QxTriangleMesh32 fold;
    fold.addTriangle(Qx3DTriangle({0, 0, 0}, {5, 0, 0}, {2, 3, 2}), 0.00005);
    fold.addTriangle(Qx3DTriangle({5, 0, 0}, {0, 0, 0}, {2, -3, -2}), 0.00005);
    ASSERT_EQ(fold.getEdgeCount(), 5);
    QxFaceCutRecordList32 shortRecords = recordsOf(flat);
    QxFaceCutRecordList32 longRecords = recordsOf(fold);
    intersectCandidateFaces(shortRecords, longRecords, wideBox);

    const QxFaceCutRecord32& f = *shortRecords[0];
    ASSERT_EQ(f.cuts.size(), 1u);
    for (const auto& g : longRecords) {
        ASSERT_EQ(g->cuts.size(), 1u);
        EXPECT_EQ(g->partnerRecords[0], &f);
        EXPECT_EQ(g->partnerCuts[0], 0);
        // The cut lies along a side of each folded face.
        EXPECT_EQ(g->boundary.size(), 2u);
    }
    ASSERT_NE(f.partnerRecords[0], nullptr);
    EXPECT_TRUE(f.partnerRecords[0] == longRecords[0].get() ||
                f.partnerRecords[0] == longRecords[1].get());
    EXPECT_EQ(f.partnerCuts[0], 0);
}

TEST(MeshPairCut, TouchInOnePointInsideASideOnlySplitsThatSide) {
    QxTriangleMesh32 flat;
    flat.addTriangle(Qx3DTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0}), 0.00005);
    QxTriangleMesh32 spike;
    spike.addTriangle(Qx3DTriangle({5, 0, 0}, {5, -3, 4}, {8, 2, 5}), 0.00005);
    QxFaceCutRecordList32 shortRecords = recordsOf(flat);
    QxFaceCutRecordList32 longRecords = recordsOf(spike);
    intersectCandidateFaces(shortRecords, longRecords, wideBox);
    const QxFaceCutRecord32& f = *shortRecords[0];
    EXPECT_TRUE(f.cuts.empty());
    EXPECT_EQ(f.boundary.size(), 4u);
    EXPECT_TRUE(f.isCut());
    EXPECT_TRUE(longRecords[0]->cuts.empty());

    // Through the whole cut: the touched face is re-triangulated, nothing is linked.
    WorkPair w;
    cutMeshPair(w.a, flat, w.b, spike);
    EXPECT_EQ(w.a.getFaceCount(), 2);
    EXPECT_EQ(countCutEdges(w.a), 0);
    EXPECT_EQ(countCutEdges(w.b), 0);
}

// Where the other mesh's faces split a side of a face (its cuts end on it or
// meet on it), the face across that side is split at the same points even
// when nothing crosses it (it lies in the other mesh's plane): closed meshes
// stay closed, with no vertex lying inside another face's side.
TEST(MeshPairCut, SplitSidesAreSharedWithTheFaceAcross) {
    struct Case {
        const char* name;
        Qx3DPoint loA, hiA, loB, hiB;
    };
    const Case cases[] = {
        {"flushPartSide", {-40, -30, -20}, {0, 30, 20}, {0, -10, -10}, {40, 40, 30}},
        {"sharedFloor", {-40, -35, -30}, {20, 25, 30}, {-5, -10, -30}, {45, 40, 50}},
        {"sharedFloorAndSides", {-40, -30, -20}, {10, 30, 20}, {-10, -30, -20}, {40, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = makeBox(c.loA, c.hiA);
        const auto b = makeBox(c.loB, c.hiB);
        WorkPair w;
        cutMeshPair(w.a, *a, w.b, *b);
        EXPECT_GT(countCutEdges(w.a), 0);
        EXPECT_TRUE(w.a.isClosed());
        EXPECT_TRUE(w.b.isClosed());
    }
}

TEST(MeshPairCut, TouchAtACornerChangesNothing) {
    QxTriangleMesh32 flat;
    flat.addTriangle(Qx3DTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0}), 0.00005);
    QxTriangleMesh32 spike;
    spike.addTriangle(Qx3DTriangle({10, 0, 0}, {12, -3, 4}, {14, 2, 5}), 0.00005);
    WorkPair w;
    cutMeshPair(w.a, flat, w.b, spike);
    ASSERT_EQ(w.a.getFaceCount(), 1);
    EXPECT_EQ(w.a.getEdgeCount(), 3);
    EXPECT_EQ(w.b.getFaceCount(), 1);
}

} // namespace

/*
 * Builds small half-edge meshes from corner lists and checks the pointers that building, ring
 * walks, export, dissolving, splitting, clearing and unlinking leave behind. Mesh turns indices
 * into records for buildMeshTopology and turns records back into indices, so expectations can be
 * written as numbers. Dissolving and splitting only rewire: the tests then append the new records
 * and unlink and delete the old ones, and only after that does expectConsistent walk the lists.
 * Records linked into a topology are deleted with it; unlinked ones belong to the caller.
 */
#include "geometry/QxMeshTopology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Corners = std::vector<std::vector<std::int32_t>>;

// A topology built from corner lists, with its vertices and faces by index.
struct Mesh {
    QxMeshTopology t;
    // Plain pointers in corner index order, owning nothing. Entries dangle once a test deletes the
    // record or the topology is cleared.
    std::vector<QxMeshVertex*> v;
    std::vector<QxMeshFace*> f;

    // Makes blank records and leaves linking them to buildMeshTopology. Clearing v and f drops
    // only the pointers; older records still linked in t are deleted by the build itself.
    bool build(int vertexCount, const Corners& corners) {
        v.clear();
        f.clear();
        std::vector<std::int32_t> counts;
        for (int i = 0; i < vertexCount; ++i) {
            v.push_back(t.newVertex());
        }
        for (const auto& c : corners) {
            f.push_back(t.newFace());
            // Counts are taken from the lists and so always agree with them. Tests that need a
            // mismatch call buildMeshTopology directly.
            counts.push_back(static_cast<std::int32_t>(c.size()));
        }
        return buildMeshTopology(t, v, corners, counts, f);
    }

    // A pointer that is not in v gives v.size(), one past the last valid index, so it shows up as
    // a wrong number in a comparison.
    int indexOf(const QxMeshVertex* x) const {
        return static_cast<int>(std::find(v.begin(), v.end(), x) - v.begin());
    }

    // Finds the half-edge running from a to b; the opposite direction is another record. The end
    // corner is read from the next edge's origin. Where several edges run from a to b, the first
    // in list order is returned, and null if there is none.
    QxMeshEdge* edge(int a, int b) const {
        for (QxMeshEdge* e = t.firstEdge; e; e = e->listNext) {
            if (e->origin == v[a] && e->next->origin == v[b]) {
                return e;
            }
        }
        return nullptr;
    }

    // (origin, end) index pairs of a list of edges.
    std::vector<std::pair<int, int>> ends(const std::vector<QxMeshEdge*>& edges) const {
        std::vector<std::pair<int, int>> out;
        for (const QxMeshEdge* e : edges) {
            out.emplace_back(indexOf(e->origin), indexOf(e->next->origin));
        }
        return out;
    }

    // The list starts at the face's own edge, so the same cycle can come back rotated. Tests
    // rotate the result where that start is not fixed.
    std::vector<int> corners(QxMeshFace* face) const {
        std::vector<QxMeshVertex*> c;
        collectFaceVertices(c, face);
        std::vector<int> out;
        for (const QxMeshVertex* x : c) {
            out.push_back(indexOf(x));
        }
        return out;
    }
};

using Pairs = std::vector<std::pair<int, int>>;

// Every cycle closes through next/prev and names its face; every twin pairs back.
void expectConsistent(const QxMeshTopology& t) {
    // Counted by walking the list, to be compared with the stored edgeCount. An edge dropped from
    // one but not from the other shows up as a difference.
    int edges = 0;
    for (QxMeshEdge* e = t.firstEdge; e; e = e->listNext) {
        ++edges;
        EXPECT_EQ(e->next->prev, e);
        EXPECT_EQ(e->prev->next, e);
        EXPECT_EQ(e->next->face, e->face);
        // A boundary edge has a null twin, which is valid.
        if (e->twin) {
            EXPECT_EQ(e->twin->twin, e);
            // Twins run in opposite directions: the twin of 0->1 starts at 1.
            EXPECT_EQ(e->twin->origin, e->next->origin);
        }
    }
    EXPECT_EQ(edges, t.edgeCount);
    for (QxMeshVertex* v = t.firstVertex; v; v = v->next) {
        // A vertex that no edge touches may have a null edge, but an edge it does name must leave
        // that vertex.
        if (v->edge) {
            EXPECT_EQ(v->edge->origin, v);
        }
        // Working storage of the operations, which has to be null again when they return.
        EXPECT_EQ(v->scratch, nullptr);
    }
}

TEST(MeshTopology, SingleQuadHasNoTwinsAndStartsAtCornerZero) {
    Mesh m;
    ASSERT_TRUE(m.build(4, {{0, 1, 2, 3}}));
    EXPECT_EQ(m.t.vertexCount, 4);
    EXPECT_EQ(m.t.edgeCount, 4);
    EXPECT_EQ(m.t.faceCount, 1);
    for (QxMeshEdge* e = m.t.firstEdge; e; e = e->listNext) {
        EXPECT_EQ(e->twin, nullptr);
    }
    // The face's edge starts at its first listed corner. The export gives the corners back in
    // their original order only because of this.
    EXPECT_EQ(m.f[0]->edge, m.edge(0, 1));
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, m.v[0]);
    // Without twins the walk cannot cross into another face, yet it must still list both the
    // leaving and the reaching edge.
    EXPECT_EQ(m.ends(ring), (Pairs{{0, 1}, {3, 0}}));
    expectConsistent(m.t);
}

TEST(MeshTopology, TwinsOnlyTheFirstPairingOfAVertexPair) {
    Mesh m;
    // Two triangles share 0-2; the third face reuses the pair 0-2 once more.
    ASSERT_TRUE(m.build(5, {{0, 1, 2}, {0, 2, 3}, {0, 2, 4}}));
    QxMeshEdge* e20 = m.edge(2, 0);
    QxMeshEdge* e02 = nullptr;
    QxMeshEdge* third = nullptr;
    // Two edges run 0->2, one in face 1 and one in face 2. Mesh::edge would return only the first,
    // so they are told apart by their face.
    for (QxMeshEdge* e = m.t.firstEdge; e; e = e->listNext) {
        if (e->origin == m.v[0] && e->next->origin == m.v[2]) {
            (e->face == m.f[1] ? e02 : third) = e;
        }
    }
    ASSERT_TRUE(e20 && e02 && third);
    EXPECT_EQ(e20->twin, e02);
    EXPECT_EQ(e02->twin, e20);
    EXPECT_EQ(third->twin, nullptr);
    int twinned = 0;
    for (QxMeshEdge* e = m.t.firstEdge; e; e = e->listNext) {
        twinned += e->twin ? 1 : 0;
    }
    // Of the nine edges only 2->0 of face 0 and 0->2 of face 1 are paired. A third twin would
    // break the rule that twin->twin leads back.
    EXPECT_EQ(twinned, 2);
    expectConsistent(m.t);
}

TEST(MeshTopology, RingsAroundInteriorAndBoundaryVertices) {
    Mesh m;
    // A square fan around centre 4.
    ASSERT_TRUE(m.build(5, {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}));
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, m.v[4]);
    // Each of the four triangles has one edge leaving the centre and one reaching it, which gives
    // 4 * 2 = 8.
    ASSERT_EQ(ring.size(), 8u);
    EXPECT_EQ(ring[0], m.v[4]->edge);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // Alternately leaving and reaching the centre.
        EXPECT_EQ(ring[i]->origin == m.v[4], i % 2 == 0);
    }
    std::vector<QxMeshFace*> faces;
    collectFaceRing(faces, m.v[4]);
    ASSERT_EQ(faces.size(), 4u);
    std::vector<QxMeshFace*> sorted = faces;
    // The start and direction of the walk are not pinned here. After sorting, unique finds a
    // repeat if a face was listed twice.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    // Corner 1 lies on the boundary: the ring runs from the outgoing boundary
    // edge 1->2 to the incoming boundary edge 0->1.
    collectVertexRing(ring, m.v[1]);
    // The walk takes 1->2 and 4->1 from face 1, crosses to the twin 1->4 in face 0 and ends with
    // 0->1. The ring still held eight edges from the centre, so equality also shows that the old
    // content is replaced.
    EXPECT_EQ(m.ends(ring), (Pairs{{1, 2}, {4, 1}, {1, 4}, {0, 1}}));
    faces.clear();
    collectFaceRing(faces, m.v[1]);
    // Faces come in the order in which the edge ring meets them.
    EXPECT_EQ(faces, (std::vector<QxMeshFace*>{m.f[1], m.f[0]}));
}

// Faces with repeated corners are accepted by the build, as files can carry
// them. Walking around a vertex must still end, listing only edges at it.
TEST(MeshTopology, RingWalksEndOnFacesWithRepeatedCorners) {
    // These include a face that passes vertex 3 twice, a 2-gon whose edges both run from 2 to 2,
    // and faces listed several times over.
    const Corners cases[] = {
        {{0, 3, 2, 3, 1}, {1, 2, 1}, {2, 2}, {1, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 1, 0, 1}, {1, 0, 1, 0}},
        {{0, 1, 2}, {2, 1, 0}, {0, 1, 2}, {2, 2, 1}},
    };
    for (const Corners& corners : cases) {
        Mesh m;
        ASSERT_TRUE(m.build(4, corners));
        // All four vertices are walked, including ones that no face uses, such as 2 and 3 in the
        // second case.
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "vertex " << i);
            std::vector<QxMeshEdge*> ring;
            collectVertexRing(ring, m.v[i]);
            for (const QxMeshEdge* e : ring) {
                EXPECT_TRUE(e->origin == m.v[i] || e->next->origin == m.v[i]);
            }
            std::vector<QxMeshFace*> faces;
            collectFaceRing(faces, m.v[i]);
            // No exact order is expected for such faces. A face is reached through an edge at the
            // vertex, so there cannot be more faces than edges.
            EXPECT_LE(faces.size(), ring.size());
        }
    }
}

// Corners and counts are separate here so that a case can make them disagree.
struct BadBuild {
    const char* name;
    Corners corners;
    std::vector<std::int32_t> counts;
    std::size_t appendedFaces; // faces up to the failing one, deleted with the topology
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadBuild. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const BadBuild& c, std::ostream* os) {
    *os << c.name;
}

class BuildFailure : public testing::TestWithParam<BadBuild> {};

// The failing face and those before it are in the topology when it fails and
// go with it; the vertices and later faces stay with the caller, without any
// attachment. ASan/LSan report a leak or a double delete.
TEST_P(BuildFailure, LeavesTopologyEmptyAndRecordsWithCaller) {
    const BadBuild& c = GetParam();
    QxMeshTopology t;
    // A previous content is cleared by the build.
    {
        // These vertices and this face pass to the topology with the successful build. Nothing
        // here deletes them: the failing build below has to.
        std::vector<QxMeshVertex*> v{t.newVertex(), t.newVertex(), t.newVertex()};
        std::vector<QxMeshFace*> f{t.newFace()};
        ASSERT_TRUE(buildMeshTopology(t, v, {{0, 1, 2}}, {3}, f));
    }
    // The test owns the vertices, because a failed build must not keep them. If one stayed linked
    // in t, it would be deleted twice: here, and again when t is destroyed.
    std::vector<std::unique_ptr<QxMeshVertex>> owned;
    std::vector<QxMeshVertex*> v;
    for (int i = 0; i < 4; ++i) {
        owned.emplace_back(t.newVertex());
        v.push_back(owned.back().get());
    }
    std::vector<QxMeshFace*> f;
    for (std::size_t i = 0; i < c.corners.size(); ++i) {
        f.push_back(t.newFace());
    }
    EXPECT_FALSE(buildMeshTopology(t, v, c.corners, c.counts, f));
    EXPECT_EQ(t.vertexCount, 0);
    EXPECT_EQ(t.edgeCount, 0);
    EXPECT_EQ(t.faceCount, 0);
    EXPECT_EQ(t.firstVertex, nullptr);
    EXPECT_EQ(t.firstEdge, nullptr);
    EXPECT_EQ(t.firstFace, nullptr);
    for (QxMeshVertex* x : v) {
        EXPECT_EQ(x->scratch, nullptr);
        // The edges are deleted by the failed build, so a vertex still naming one would hold a
        // dangling pointer.
        EXPECT_EQ(x->edge, nullptr);
    }
    // Deletes just the faces the build never appended. In CornerCountZero face 1 fails, so faces 0
    // and 1 are already gone and only face 2 is left; in UnequalLists nothing was appended and
    // both are deleted here.
    for (std::size_t i = c.appendedFaces; i < f.size(); ++i) {
        delete f[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    MeshTopology, BuildFailure,
    testing::Values(BadBuild{"CornerCountZero", {{0, 1, 2}, {}, {1, 2, 3}}, {3, 0, 3}, 2},
                    BadBuild{
                        "IndexEqualToVertexCount", {{0, 1, 2}, {0, 2, 4}, {1, 2, 3}}, {3, 3, 3}, 2},
                    BadBuild{"NegativeIndex", {{0, -1, 2}, {1, 2, 3}}, {3, 3}, 1},
                    BadBuild{"CountBeyondCorners", {{0, 1, 2}}, {4}, 1},
                    BadBuild{"UnequalLists", {{0, 1, 2}, {1, 2, 3}}, {3}, 0}),
    [](const testing::TestParamInfo<BadBuild>& info) { return std::string(info.param.name); });

TEST(MeshTopology, FaceIndicesRoundTrip) {
    // Faces of three, four and five corners, so that a fixed face size anywhere in the export
    // would show.
    const Corners corners{{0, 1, 2, 3}, {1, 4, 5, 2}, {3, 2, 5}, {5, 4, 6, 7, 8}};
    Mesh m;
    ASSERT_TRUE(m.build(9, corners));
    Corners out{{42}};
    std::vector<std::int32_t> counts{1};
    getMeshFaceIndices(m.t, out, counts);
    // Appended after what was there.
    Corners expected{{42}};
    expected.insert(expected.end(), corners.begin(), corners.end());
    EXPECT_EQ(out, expected);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 4, 4, 3, 5}));
    expectConsistent(m.t);

    // Rebuilding from the export gives the same twin structure.
    out.erase(out.begin());
    // The seed and its count have to go together: 42 is no valid index among nine vertices, and
    // lists of unequal length fail the build.
    counts.erase(counts.begin());
    Mesh copy;
    ASSERT_TRUE(copy.build(9, out));
    Pairs original;
    Pairs rebuilt;
    for (QxMeshEdge* e = m.t.firstEdge; e; e = e->listNext) {
        if (e->twin) {
            original.emplace_back(m.indexOf(e->origin), m.indexOf(e->next->origin));
        }
    }
    for (QxMeshEdge* e = copy.t.firstEdge; e; e = e->listNext) {
        if (e->twin) {
            rebuilt.emplace_back(copy.indexOf(e->origin), copy.indexOf(e->next->origin));
        }
    }
    // Compared without sorting, so the twinned edges must also stand in the same list order in
    // both meshes.
    EXPECT_EQ(original, rebuilt);
}

// Unlinks and deletes what dissolveMeshEdge hands back, as a caller does.
void retire(QxMeshTopology& t, const std::vector<QxMeshEdge*>& edges,
            const std::vector<QxMeshVertex*>& vertices) {
    for (QxMeshEdge* e : edges) {
        // Unlinking comes before the delete because it needs the record's own links to join its
        // neighbours.
        t.unlinkEdge(e);
        delete e;
    }
    for (QxMeshVertex* v : vertices) {
        t.unlinkVertex(v);
        delete v;
    }
}

TEST(MeshTopology, DissolveSharedEdgeOfTwoTrianglesGivesQuad) {
    Mesh m;
    ASSERT_TRUE(m.build(4, {{0, 1, 2}, {0, 2, 3}}));
    QxMeshEdge* e = m.edge(2, 0);
    // Kept now, because the test has to delete both halves of the dissolved edge afterwards.
    QxMeshEdge* t = e->twin;
    auto* merged = m.t.newFace();
    // Filled with stale entries to show that the call empties its output lists instead of
    // appending to them.
    std::vector<QxMeshEdge*> removed{e};
    std::vector<QxMeshVertex*> freed{m.v[0]};
    dissolveMeshEdge(removed, freed, e, merged);
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(freed.empty());
    // The dissolved pair is not reported in removed, so it is retired separately.
    retire(m.t, {e, t}, {});
    m.t.unlinkFace(m.f[0]);
    m.t.unlinkFace(m.f[1]);
    delete m.f[0];
    delete m.f[1];
    // newFace only makes the record; until this call the merged face is in no list and nothing
    // would delete it.
    m.t.appendFace(merged);
    EXPECT_EQ(m.t.edgeCount, 4);
    std::vector<int> c = m.corners(merged);
    ASSERT_EQ(c.size(), 4u);
    // The merged cycle may start at any corner, so it is turned to begin at 0 before comparing.
    std::rotate(c.begin(), std::find(c.begin(), c.end(), 0), c.end());
    EXPECT_EQ(c, (std::vector<int>{0, 1, 2, 3}));
    for (QxMeshEdge* x = m.t.firstEdge; x; x = x->listNext) {
        EXPECT_EQ(x->face, merged);
        // The only twinned pair is gone, so the four remaining edges are all boundary.
        EXPECT_EQ(x->twin, nullptr);
    }
    expectConsistent(m.t);
}

TEST(MeshTopology, DissolveAcrossTwoSharedEdgesFreesTheSpikeVertex) {
    Mesh m;
    // The two faces share the path 0-1-2: after 1-2 goes, 0-1 is a spike.
    ASSERT_TRUE(m.build(5, {{0, 1, 2, 3}, {2, 1, 0, 4}}));
    QxMeshEdge* e = m.edge(1, 2);
    QxMeshEdge* t = e->twin;
    ASSERT_NE(t, nullptr);
    auto* merged = m.t.newFace();
    std::vector<QxMeshEdge*> removed;
    std::vector<QxMeshVertex*> freed;
    dissolveMeshEdge(removed, freed, e, merged);
    // Taking out 1->2 and 2->1 joins the faces into 0->1->0->4->2->3. The part 0->1->0 goes out
    // and straight back, so both of its edges are removed and vertex 1 is left without any.
    EXPECT_EQ(m.ends(removed), (Pairs{{0, 1}, {1, 0}}));
    EXPECT_EQ(freed, (std::vector<QxMeshVertex*>{m.v[1]}));
    retire(m.t, {e, t}, {});
    retire(m.t, removed, freed);
    m.t.unlinkFace(m.f[0]);
    m.t.unlinkFace(m.f[1]);
    delete m.f[0];
    delete m.f[1];
    m.t.appendFace(merged);
    std::vector<int> c = m.corners(merged);
    std::rotate(c.begin(), std::find(c.begin(), c.end(), 0), c.end());
    EXPECT_EQ(c, (std::vector<int>{0, 4, 2, 3}));
    // Of eight edges, two go as the dissolved pair and two as the spike.
    EXPECT_EQ(m.t.edgeCount, 4);
    expectConsistent(m.t);
}

TEST(MeshTopology, DissolveWithoutTwinRemovesTheFace) {
    struct Case {
        const char* name;
        Corners corners;
        std::vector<int> freedVertices;
    };
    const Case cases[] = {
        {"LoneTriangle", {{0, 1, 2}}, {0, 1, 2}},
        // Only corner 1 loses all its edges; 0 and 2 keep the other face.
        {"TriangleBesideAnother", {{0, 1, 2}, {0, 2, 3}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        // One triangle needs three vertices and two sharing an edge need four, hence the number of
        // faces plus 2.
        ASSERT_TRUE(m.build(static_cast<int>(c.corners.size()) + 2, c.corners));
        QxMeshEdge* e = m.edge(0, 1);
        std::vector<QxMeshEdge*> removed;
        std::vector<QxMeshVertex*> freed;
        // With no twin there is no second face to merge with, so no merged face is passed.
        dissolveMeshEdge(removed, freed, e, nullptr);
        // Here the dissolved edge itself is in the list along with the rest of its face, unlike
        // the case with a twin. Retiring it separately as well would delete it twice.
        EXPECT_EQ(m.ends(removed), (Pairs{{0, 1}, {1, 2}, {2, 0}}));
        std::vector<int> freedIndices;
        // Indices are taken before retire deletes the vertices.
        for (QxMeshVertex* x : freed) {
            freedIndices.push_back(m.indexOf(x));
        }
        EXPECT_EQ(freedIndices, c.freedVertices);
        retire(m.t, removed, freed);
        m.t.unlinkFace(m.f[0]);
        delete m.f[0];
        expectConsistent(m.t);
        // The edges 0->1, 1->2 and 2->0 are deleted. The neighbour's 0->2 must lose its twin, and
        // vertices 0 and 2 must name edges of the remaining face, or they would point to deleted
        // records.
        if (c.corners.size() == 2) {
            EXPECT_EQ(m.edge(0, 2)->twin, nullptr);
            EXPECT_EQ(m.v[0]->edge->face, m.f[1]);
            EXPECT_EQ(m.v[2]->edge->face, m.f[1]);
        }
    }
}

TEST(MeshTopology, SplitQuadAlongDiagonal) {
    Mesh m;
    ASSERT_TRUE(m.build(4, {{0, 1, 2, 3}}));
    QxMeshFace* quad = m.f[0];
    QxMeshEdge* e1 = m.t.newEdge();
    QxMeshEdge* e2 = m.t.newEdge();
    QxMeshFace* fa = m.t.newFace();
    QxMeshFace* fb = m.t.newFace();
    // The caller supplies blank edges and faces. The call wires them into the cycles but adds them
    // to no list, which the appends below do.
    splitMeshFace(e1, e2, fa, fb, m.v[0], m.v[2], quad);
    m.t.appendEdge(e1);
    m.t.appendEdge(e2);
    m.t.appendFace(fa);
    m.t.appendFace(fb);
    // The old face still has to be taken out, or the export would list it beside its two halves.
    m.t.unlinkFace(quad);
    delete quad;

    EXPECT_EQ(e1->twin, e2);
    EXPECT_EQ(e2->twin, e1);
    EXPECT_EQ(e1->origin, m.v[0]);
    EXPECT_EQ(e2->origin, m.v[2]);
    EXPECT_EQ(fa->edge, e1);
    EXPECT_EQ(fb->edge, e2);
    // Each half starts with its new edge: fa runs 0->2->3 and fb runs 2->0->1, so together they
    // use each old edge once.
    EXPECT_EQ(m.corners(fa), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m.corners(fb), (std::vector<int>{2, 0, 1}));
    expectConsistent(m.t);

    Corners out;
    std::vector<std::int32_t> counts;
    getMeshFaceIndices(m.t, out, counts);
    EXPECT_EQ(out, (Corners{{0, 2, 3}, {2, 0, 1}}));
}

TEST(MeshTopology, SplitTakesTheLastMatchOfARepeatedCorner) {
    Mesh m;
    // Corner 0 occurs twice in the cycle (a face pinched at vertex 0).
    ASSERT_TRUE(m.build(5, {{0, 1, 2, 0, 3, 4}}));
    QxMeshEdge* e1 = m.t.newEdge();
    QxMeshEdge* e2 = m.t.newEdge();
    QxMeshFace* fa = m.t.newFace();
    QxMeshFace* fb = m.t.newFace();
    splitMeshFace(e1, e2, fa, fb, m.v[0], m.v[4], m.f[0]);
    m.t.appendEdge(e1);
    m.t.appendEdge(e2);
    m.t.appendFace(fa);
    m.t.appendFace(fb);
    m.t.unlinkFace(m.f[0]);
    delete m.f[0];
    // The diagonal leaves the second occurrence (before 3): it cuts off the
    // triangle 0-3-4. The first occurrence would have cut off a 2-gon.
    EXPECT_EQ(m.corners(fa), (std::vector<int>{0, 4, 0, 1, 2}));
    // Only fb is free of the repeat; fa still passes vertex 0 twice, since a single split does not
    // undo the pinch.
    EXPECT_EQ(m.corners(fb), (std::vector<int>{4, 0, 3}));
    expectConsistent(m.t);
}

TEST(MeshTopology, ClearEmptiesAndFactoriesMakeBlankRecords) {
    Mesh m;
    ASSERT_TRUE(m.build(4, {{0, 1, 2}, {0, 2, 3}}));
    // This deletes the records, so m.v and m.f dangle until the next build refills them.
    m.t.clear();
    EXPECT_EQ(m.t.vertexCount + m.t.edgeCount + m.t.faceCount, 0);
    EXPECT_EQ(m.t.lastVertex, nullptr);
    EXPECT_EQ(m.t.lastEdge, nullptr);
    EXPECT_EQ(m.t.lastFace, nullptr);
    // An edge from newEdge is in no list, so it needs an owner here.
    std::unique_ptr<QxMeshEdge> e(m.t.newEdge());
    EXPECT_TRUE(!e->prev && !e->next && !e->twin && !e->origin && !e->face);
    // Usable again after clear.
    ASSERT_TRUE(m.build(3, {{0, 1, 2}}));
    // Three, not nine: the six edges from before the clear are no longer counted.
    EXPECT_EQ(m.t.edgeCount, 3);
}

TEST(MeshTopology, UnlinkKeepsListsConsistent) {
    QxMeshTopology t;
    std::vector<QxMeshVertex*> v;
    for (int i = 0; i < 4; ++i) {
        v.push_back(t.newVertex());
        // Vertices from newVertex must be appended before they can be unlinked, and that also lets
        // the topology delete the last one.
        t.appendVertex(v.back());
    }
    for (int i : {0, 3, 1}) { // first, last, middle
        t.unlinkVertex(v[i]);
        delete v[i];
    }
    EXPECT_EQ(t.vertexCount, 1);
    EXPECT_EQ(t.firstVertex, v[2]);
    EXPECT_EQ(t.lastVertex, v[2]);
    // Vertices 1 and 3 were its neighbours and are deleted, so a link left to either would dangle.
    EXPECT_EQ(v[2]->prev, nullptr);
    EXPECT_EQ(v[2]->next, nullptr);
}

} // namespace

// The Catmull-Clark step read from a source mesh into another one: the same
// records, bit for bit, as a copy of the source refined in place (but no
// array of null entries on a first quad), with the source left as it was.
#include "figures/sdiv/QxSDivMesh.h"
#include "geometry/QxLargeBlockCache.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxParallelTeam.h"
#include "tests/figures/sdiv_test_meshes.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace sdivtest;

// Every record of a mesh by list position, and its links as positions.
struct RecordNumbers {
    explicit RecordNumbers(const QxSDivMesh& mesh) {
        int i = 0;
        for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
            numbers[v] = i++;
        }
        i = 0;
        for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
            numbers[e] = i++;
        }
        i = 0;
        for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
            numbers[f] = i++;
        }
    }
    int of(const void* record) const {
        if (!record) {
            return -1;
        }
        const auto it = numbers.find(record);
        return it == numbers.end() ? -2 : it->second;
    }
    std::unordered_map<const void*, int> numbers;
};

bool sameBits(const Qx3DPoint& a, const Qx3DPoint& b) {
    const double x[3] = {a.x, a.y, a.z};
    const double y[3] = {b.x, b.y, b.z};
    return std::memcmp(x, y, sizeof x) == 0;
}

// Whether the face has an array that maps no kind.
bool hasOnlyNullEntries(const QxSDivFace& face, int kinds) {
    if (!face.texCoords) {
        return false;
    }
    for (int k = 0; k < kinds; ++k) {
        if (face.texCoords[k]) {
            return false;
        }
    }
    return true;
}

// `a` refined in place (or from a source), `b` from a source: the same
// arrays, but where a face that maps no kind left its array of null entries
// on its first quad in place, the step from a source leaves none.
bool sameTexCoords(const QxSDivFace& a, const QxSDivFace& b, int kinds) {
    if (hasOnlyNullEntries(a, kinds)) {
        return !b.texCoords;
    }
    if (!a.texCoords != !b.texCoords) {
        return false;
    }
    for (int k = 0; a.texCoords && k < kinds; ++k) {
        const QxTexCoords* s = a.texCoords[k].get();
        const QxTexCoords* t = b.texCoords[k].get();
        if (!s != !t) {
            return false;
        }
        if (!s) {
            continue;
        }
        const auto n = static_cast<std::size_t>(s->getLength());
        if (s->getLength() != t->getLength() || s->identifier != t->identifier ||
            std::memcmp(s->getU(), t->getU(), n * sizeof(float)) != 0 ||
            std::memcmp(s->getV(), t->getV(), n * sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

// Every field of every record, links as list positions, and the box.
void expectSameRecords(const QxSDivMesh& a, const QxSDivMesh& b) {
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.edgeCount, b.edgeCount);
    ASSERT_EQ(a.faceCount, b.faceCount);
    ASSERT_EQ(a.textureKindCount, b.textureKindCount);
    const RecordNumbers na(a);
    const RecordNumbers nb(b);
    int i = 0;
    const QxMeshVertex* w = b.firstVertex;
    for (const QxMeshVertex* v = a.firstVertex; v; v = v->next, w = w->next, ++i) {
        ASSERT_NE(w, nullptr) << "vertex " << i;
        const QxSDivVertex* s = QxSDivMesh::sdivVertex(v);
        const QxSDivVertex* t = QxSDivMesh::sdivVertex(w);
        EXPECT_TRUE(sameBits(s->position, t->position)) << "vertex " << i;
        EXPECT_EQ(s->cusp, t->cusp) << "vertex " << i;
        EXPECT_EQ(s->mark, t->mark) << "vertex " << i;
        EXPECT_EQ(na.of(s->edge), nb.of(t->edge)) << "vertex " << i;
        EXPECT_EQ(na.of(s->prev), nb.of(t->prev)) << "vertex " << i;
        EXPECT_EQ(t->scratch, nullptr);
    }
    EXPECT_EQ(b.lastVertex ? nb.of(b.lastVertex) : -1, b.vertexCount - 1);
    i = 0;
    const QxMeshEdge* g = b.firstEdge;
    for (const QxMeshEdge* e = a.firstEdge; e; e = e->listNext, g = g->listNext, ++i) {
        ASSERT_NE(g, nullptr) << "edge " << i;
        EXPECT_EQ(na.of(e->prev), nb.of(g->prev)) << "edge " << i;
        EXPECT_EQ(na.of(e->next), nb.of(g->next)) << "edge " << i;
        EXPECT_EQ(na.of(e->twin), nb.of(g->twin)) << "edge " << i;
        EXPECT_EQ(na.of(e->origin), nb.of(g->origin)) << "edge " << i;
        EXPECT_EQ(na.of(e->face), nb.of(g->face)) << "edge " << i;
        EXPECT_EQ(na.of(e->listPrev), nb.of(g->listPrev)) << "edge " << i;
        EXPECT_EQ(e->mark, g->mark) << "edge " << i;
        EXPECT_EQ(QxSDivMesh::sdivEdge(const_cast<QxMeshEdge*>(e))->crease,
                  QxSDivMesh::sdivEdge(const_cast<QxMeshEdge*>(g))->crease)
            << "edge " << i;
    }
    EXPECT_EQ(nb.of(b.lastEdge), b.edgeCount - 1);
    i = 0;
    const QxMeshFace* h = b.firstFace;
    for (const QxMeshFace* f = a.firstFace; f; f = f->next, h = h->next, ++i) {
        ASSERT_NE(h, nullptr) << "face " << i;
        const QxSDivFace* s = QxSDivMesh::sdivFace(f);
        const QxSDivFace* t = QxSDivMesh::sdivFace(h);
        EXPECT_EQ(na.of(s->edge), nb.of(t->edge)) << "face " << i;
        EXPECT_EQ(na.of(s->prev), nb.of(t->prev)) << "face " << i;
        EXPECT_EQ(s->cornerCount, t->cornerCount) << "face " << i;
        EXPECT_EQ(s->material, t->material) << "face " << i;
        EXPECT_EQ(s->texture, t->texture) << "face " << i;
        EXPECT_TRUE(sameTexCoords(*s, *t, a.textureKindCount)) << "face " << i;
        EXPECT_EQ(t->scratch, nullptr);
    }
    EXPECT_EQ(nb.of(b.lastFace), b.faceCount - 1);
    double boxA[6];
    double boxB[6];
    a.getBoundingBox(boxA[0], boxA[1], boxA[2], boxA[3], boxA[4], boxA[5]);
    b.getBoundingBox(boxB[0], boxB[1], boxB[2], boxB[3], boxB[4], boxB[5]);
    EXPECT_EQ(std::memcmp(boxA, boxB, sizeof boxA), 0);
}

// What the step must leave of the source: every field, the work words too.
struct SourceState {
    explicit SourceState(const QxSDivMesh& mesh) {
        const RecordNumbers n(mesh);
        for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
            const QxSDivVertex* s = QxSDivMesh::sdivVertex(v);
            words.push_back(s->mark);
            words.push_back(s->cusp ? 1 : 0);
            words.push_back(n.of(v->edge));
            points.push_back(s->position);
        }
        for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
            for (const void* link :
                 {static_cast<const void*>(e->prev), static_cast<const void*>(e->next),
                  static_cast<const void*>(e->twin), static_cast<const void*>(e->origin),
                  static_cast<const void*>(e->face)}) {
                words.push_back(n.of(link));
            }
            words.push_back(e->mark);
            words.push_back(QxSDivMesh::sdivEdge(const_cast<QxMeshEdge*>(e))->crease ? 1 : 0);
        }
        for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
            words.push_back(n.of(f->edge));
            words.push_back(QxSDivMesh::sdivFace(f)->cornerCount);
        }
    }
    bool operator==(const SourceState& other) const {
        if (words != other.words || points.size() != other.points.size()) {
            return false;
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!sameBits(points[i], other.points[i])) {
                return false;
            }
        }
        return true;
    }
    std::vector<int> words;
    std::vector<Qx3DPoint> points;
};

std::unique_ptr<QxTexCoords> coords(int length, std::uint64_t id, float offset) {
    auto t = std::make_unique<QxTexCoords>(length);
    t->identifier = id;
    for (int i = 0; i < length; ++i) {
        t->getU()[i] = offset + 0.25f * static_cast<float>(i);
        t->getV()[i] = offset - 0.5f * static_cast<float>(i);
    }
    return t;
}

// A grid of quads with triangles, a pentagon below it, creases on every
// seventh half-edge (one side of a pair only, too), a cusp and work words
// left over from an earlier pass.
void buildMixedMesh(QxSDivMesh& mesh) {
    const int size = 9;
    std::vector<Qx3DPoint> p;
    IndexLists faces;
    for (int y = 0; y <= size; ++y) {
        for (int x = 0; x <= size; ++x) {
            p.emplace_back(x, y, 0.1 * ((x * 7 + y * 3) % 5));
        }
    }
    const int row = size + 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int a = y * row + x;
            if ((x + y) % 5 == 0) {
                faces.push_back({a, a + 1, a + row + 1});
                faces.push_back({a, a + row + 1, a + row});
            } else {
                faces.push_back({a, a + 1, a + row + 1, a + row});
            }
        }
    }
    const int apex = static_cast<int>(p.size());
    p.emplace_back(size * 0.5, -1.0, 0.3);
    faces.push_back({0, apex, size, size / 2, 1});
    ASSERT_TRUE(buildMesh(mesh, p, faces));
    int i = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext, ++i) {
        QxSDivMesh::sdivEdge(e)->crease = i % 7 == 0;
        e->mark = 1000 + i;
    }
    i = 0;
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next, ++i) {
        QxSDivMesh::sdivVertex(v)->mark = -5 - i;
    }
    vertexAt(mesh, row + 1)->cusp = true;
}

// The mixed mesh with work words of one value save the last vertex's and
// the last half-edge's: the step saves the words as one value up to them.
void buildLateWordsMesh(QxSDivMesh& mesh) {
    buildMixedMesh(mesh);
    if (testing::Test::HasFatalFailure()) {
        return;
    }
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        e->mark = e->listNext ? 5 : 6;
    }
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        QxSDivMesh::sdivVertex(v)->mark = v->next ? -3 : 4;
    }
}

// Texture arrays of every shape: a mapped kind, a record longer than the
// face's corner count (a copy keeps only that many), a record shorter than
// it (missing entries read as 0), an array of null entries, and no array;
// partial materials on some faces.
void buildMappedMesh(QxSDivMesh& mesh) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 1},
                                      {0, 2, 0}, {4, 3, 1}, {1, 4, 2}, {9, 9, 9}};
    const IndexLists faces = {{0, 1, 2, 3, 4}, {3, 2, 5}, {4, 3, 5, 6}, {0, 4, 6}};
    std::vector<QxSDivFaceTexCoords> sets;
    for (int f = 0; f < 4; ++f) {
        sets.push_back(std::make_unique<std::unique_ptr<QxTexCoords>[]>(7));
    }
    sets[0][0] = coords(5, 11, 0.0f);
    sets[0][3] = coords(8, 12, 1.0f); // longer than the pentagon
    sets[1][2] = coords(2, 13, 2.0f); // shorter than the triangle
    // sets[2]: null entries only
    sets[3].reset();
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x100});
    auto* texture = reinterpret_cast<QxTexture*>(std::uintptr_t{0x200});
    const std::vector<QxSDivFaceMaterial> materials = {
        {material, texture}, {}, {material, nullptr}, {nullptr, texture}};
    ASSERT_TRUE(mesh.build(p, faces, countsOf(faces), std::move(sets), materials));
}

// A damaged mesh: two half-edges in no face cycle beside a quad, and a
// vertex of no face.
void buildLooseEdgeMesh(QxSDivMesh& mesh) {
    const std::vector<Qx3DPoint> p = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {5, 6, 7}};
    ASSERT_TRUE(buildMesh(mesh, p, {{0, 1, 2, 3}}));
    QxMeshEdge* there = mesh.newEdge();
    QxMeshEdge* back = mesh.newEdge();
    there->origin = vertexAt(mesh, 0);
    back->origin = vertexAt(mesh, 1);
    there->next = back;
    back->next = there;
    mesh.appendEdge(there);
    mesh.appendEdge(back);
}

// A triangle among vertices of no face: fewer quads than old vertices.
void buildLoneTriangle(QxSDivMesh& mesh) {
    std::vector<Qx3DPoint> p = {{0, 0, 0}, {3, 0, 1}, {1, 2, 0}};
    for (int i = 0; i < 5; ++i) {
        p.emplace_back(i, 7.0, 0.5 * i);
    }
    ASSERT_TRUE(buildMesh(mesh, p, {{0, 1, 2}}));
}

void buildCube(QxSDivMesh& mesh) {
    ASSERT_TRUE(buildMesh(mesh, cubePositions(), cubeFaces()));
    setCrease(mesh, 0, 1);
    vertexAt(mesh, 6)->cusp = true;
}

struct FromSourceCase {
    const char* name;
    int textureKinds;
    std::function<void(QxSDivMesh&)> build;
    int steps; // each from the previous result
    int threads;
};

class SDivStepFromSourceTest : public testing::TestWithParam<FromSourceCase> {};

TEST_P(SDivStepFromSourceTest, MatchesACopyRefinedInPlaceAndLeavesTheSourceAsItWas) {
    const FromSourceCase& c = GetParam();
    const QxParallelTeam::ScopedLimit limit(c.threads);
    QxSDivMesh source(c.textureKinds);
    c.build(source);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (int step = 0; step < c.steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const SourceState before(source);
        QxSDivMesh copied(0);
        copied.copyFrom(source);
        copied.subdivide();
        // A target that held records before: they all go.
        QxSDivMesh read(3);
        buildCube(read);
        read.subdivideFrom(source);
        expectSameRecords(copied, read);
        EXPECT_TRUE(SourceState(source) == before);
        source.copyFrom(read);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SDivStepFromSourceTest,
    testing::Values(FromSourceCase{"MixedPolygons", 0, buildMixedMesh, 2, 1},
                    FromSourceCase{"MixedPolygonsOnFourThreads", 0, buildMixedMesh, 2, 4},
                    FromSourceCase{"WorkWordsThatDifferLast", 0, buildLateWordsMesh, 1, 1},
                    FromSourceCase{"TextureArraysAndMaterials", 7, buildMappedMesh, 2, 1},
                    FromSourceCase{"LooseHalfEdgesAndALoneVertex", 0, buildLooseEdgeMesh, 1, 1},
                    FromSourceCase{"CreasedCubeWithACusp", 0, buildCube, 2, 1},
                    FromSourceCase{"FewerCornersThanVertices", 0, buildLoneTriangle, 1, 1}),
    [](const testing::TestParamInfo<FromSourceCase>& info) {
        return std::string(info.param.name);
    });

TEST(SDivStepFromSource, AMeshWithoutFacesIsCopied) {
    QxSDivMesh source(0);
    ASSERT_TRUE(buildMesh(source, {{1, 2, 3}, {4, 5, 6}}, {}));
    vertexAt(source, 1)->cusp = true;
    QxSDivMesh copied(0);
    copied.copyFrom(source);
    QxSDivMesh read(0);
    buildCube(read);
    read.subdivideFrom(source);
    expectSameRecords(copied, read);
}

// Every vertex position of both meshes, to the bit, in list order.
void expectSamePositions(const QxSDivMesh& a, const QxSDivMesh& b) {
    std::vector<Qx3DPoint> pa;
    std::vector<Qx3DPoint> pb;
    a.getVertexPositions(pa);
    b.getVertexPositions(pb);
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        ASSERT_TRUE(sameBits(pa[i], pb[i])) << "vertex " << i;
    }
}

// What a failed step leaves of its target.
void expectEmptyMesh(const QxSDivMesh& mesh) {
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_EQ(mesh.edgeCount, 0);
    EXPECT_EQ(mesh.faceCount, 0);
    EXPECT_EQ(mesh.firstVertex, nullptr);
    EXPECT_EQ(mesh.firstEdge, nullptr);
    EXPECT_EQ(mesh.firstFace, nullptr);
}

TEST(SDivStepFromSource, FromItselfIsTheStepInPlace) {
    QxSDivMesh mesh(0);
    buildCube(mesh);
    QxSDivMesh inPlace(0);
    inPlace.copyFrom(mesh);
    inPlace.subdivide();
    mesh.subdivideFrom(mesh);
    EXPECT_EQ(mesh.faceCount, 24);
    EXPECT_EQ(mesh.vertexCount, inPlace.vertexCount);
    expectSamePositions(mesh, inPlace);
}

// Points link at outside, a record of another mesh: the step refuses the
// source (its target left empty, the source's work words as they were);
// with the link restored, the same target takes the source refined as
// copying and stepping in place gives (every record, or the positions of
// a mesh too large to compare record by record).
template <class Link, class Outside>
void expectStepRefusesLink(QxSDivMesh& source, Link& link, Outside outside, bool everyRecord) {
    const Link own = link;
    link = outside;
    const SourceState before(source);
    QxSDivMesh read(0);
    buildCube(read);
    EXPECT_THROW(read.subdivideFrom(source), std::out_of_range);
    expectEmptyMesh(read);
    EXPECT_TRUE(SourceState(source) == before);
    link = own;
    read.subdivideFrom(source);
    QxSDivMesh copied(0);
    copied.copyFrom(source);
    copied.subdivide();
    if (everyRecord) {
        expectSameRecords(copied, read);
    } else {
        EXPECT_EQ(read.faceCount, copied.faceCount);
        expectSamePositions(copied, read);
    }
}

// A cycle whose half-edge starts at a vertex of another mesh: the copy
// refuses such a link, and so does the step, leaving its target empty and
// the source's work words as they were.
TEST(SDivStepFromSource, ALinkOutsideTheSourceThrowsAndLeavesTheTargetEmpty) {
    QxSDivMesh source(0);
    buildMixedMesh(source);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    QxSDivMesh other(0);
    buildCube(other);
    QxMeshEdge* e = source.firstFace->next->edge->next;
    expectStepRefusesLink(source, e->origin, other.firstVertex, true);
}

// A grid past the item counts that send the step's passes to the team, its
// work words set to values of their own.
void buildTeamGrid(QxSDivMesh& mesh) {
    ASSERT_TRUE(buildFlatGrid(mesh, 92, 92));
    vertexAt(mesh, 4000)->cusp = true;
    setCrease(mesh, 100, 101);
    std::int32_t word = 11;
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        QxSDivMesh::sdivVertex(v)->mark = word;
        word += 3;
    }
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        e->mark = word;
        word += 5;
    }
}

// On a team, the checks of the links, the first fills of the work arrays
// and the giving back of the source's work words run in pieces: the records
// are those of one thread, field by field, and so are the source's words.
TEST(SDivStepFromSource, OnATeamTheRecordsAndTheSourceWordsAreThoseOfOneThread) {
    QxSDivMesh source(0);
    buildTeamGrid(source);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const SourceState before(source);
    QxSDivMesh alone(0);
    {
        const QxParallelTeam::ScopedLimit limit(1);
        alone.subdivideFrom(source);
    }
    ASSERT_TRUE(SourceState(source) == before);
    for (const int threads : {2, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        const QxParallelTeam::ScopedLimit limit(threads);
        QxSDivMesh team(0);
        buildCube(team);
        team.subdivideFrom(source);
        expectSameRecords(alone, team);
        EXPECT_TRUE(SourceState(source) == before);
    }
}

// A vertex whose edge lies in another mesh, or a half-edge in no cycle that
// leaves one, found by the team's checks: the step throws, its target
// empty, the source's words as they were.
TEST(SDivStepFromSource, OnATeamALinkOutsideTheSourceThrowsAndLeavesTheTargetEmpty) {
    const QxParallelTeam::ScopedLimit limit(4);
    QxSDivMesh source(0);
    buildTeamGrid(source);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    QxSDivMesh other(0);
    buildCube(other);
    QxSDivVertex* const late = vertexAt(source, 8000);
    expectStepRefusesLink(source, late->edge, other.lastEdge, false);
}

// From a source the vertex sums lie in the slots of the old vertices'
// copies and the halves are found through a slot map: from a grid of
// 300 x 300 quads the step leaves no large work block kept at all (its
// largest work array, a pointer per old half-edge, stays under 4 MiB),
// where a block of sums (72 bytes a vertex) took 8 MiB.
TEST(SDivStepFromSource, TheVertexSumsAndTheHalvesTakeNoWorkBlockOfTheirOwn) {
    QxSDivMesh source(0);
    ASSERT_TRUE(buildFlatGrid(source, 300, 300));
    qx_large_blocks::releaseKept();
    QxSDivMesh read(0);
    read.subdivideFrom(source);
    EXPECT_EQ(read.faceCount, 4 * 300 * 300);
    EXPECT_EQ(qx_large_blocks::keptBytesNow(), 0u);
    qx_large_blocks::releaseKept();
}

// A step from a source touches few pages besides its records: the large
// work blocks it leaves kept for the next step stay under a seventeenth of
// the records (blocks from 4 MiB on are kept, in whole 2 MiB pages); a
// block of vertex sums of points and pointers (96 bytes a vertex) alone
// took more.
TEST(SDivStepFromSource, TheWorkBlocksItLeavesKeptStayUnderASeventeenthOfItsRecords) {
    QxSDivMesh source(0);
    ASSERT_TRUE(buildFlatGrid(source, 300, 300));
    qx_large_blocks::releaseKept();
    QxSDivMesh read(0);
    read.subdivideFrom(source);
    const std::size_t kept = qx_large_blocks::keptBytesNow();
    const std::size_t records =
        static_cast<std::size_t>(read.vertexCount) * sizeof(QxPooledRecord<QxSDivVertex>) +
        static_cast<std::size_t>(read.edgeCount) * sizeof(QxPooledRecord<QxSDivEdge>) +
        static_cast<std::size_t>(read.faceCount) * sizeof(QxPooledRecord<QxSDivFace>);
    EXPECT_EQ(read.faceCount, 4 * 300 * 300);
    EXPECT_LE(17 * kept, records) << kept << " bytes kept beside " << records << " of records";
    qx_large_blocks::releaseKept();
}

// The corners of every face as positions, each face from its smallest
// corner, the faces sorted: the surface whatever the order of the lists.
std::vector<std::vector<std::array<double, 3>>> surfaceOf(const QxSDivMesh& mesh) {
    std::vector<std::vector<std::array<double, 3>>> faces;
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next) {
        std::vector<std::array<double, 3>> corners;
        const QxMeshEdge* e = f->edge;
        do {
            const Qx3DPoint& p = QxPolygonMesh::positionOf(e->origin);
            corners.push_back({p.x, p.y, p.z});
            e = e->next;
        } while (e != f->edge);
        std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
        faces.push_back(std::move(corners));
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// A grid whose half-edges run in corner order up to a late border
// half-edge moved to the end of the list: the step numbers the corners
// apart from there on and refines the same surface (whole coordinates, so
// that no sum depends on its order), in place and from a source.
TEST(SDivStepFromSource, AHalfEdgeListedOutOfCornerOrderLateGivesTheSameSurface) {
    QxSDivMesh ordered(0);
    QxSDivMesh moved(0);
    ASSERT_TRUE(buildFlatGrid(ordered, 7, 5));
    ASSERT_TRUE(buildFlatGrid(moved, 7, 5));
    QxMeshEdge* late = moved.lastEdge;
    while (late && (late == moved.lastEdge || late->twin)) {
        late = late->listPrev;
    }
    ASSERT_NE(late, nullptr);
    moved.unlinkEdge(late);
    moved.appendEdge(late);
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "from a source");
        QxSDivMesh a(0);
        QxSDivMesh b(0);
        if (inPlace) {
            a.copyFrom(ordered);
            b.copyFrom(moved);
            a.subdivide();
            b.subdivide();
        } else {
            a.subdivideFrom(ordered);
            b.subdivideFrom(moved);
        }
        EXPECT_EQ(b.vertexCount, a.vertexCount);
        EXPECT_EQ(b.edgeCount, a.edgeCount);
        EXPECT_EQ(b.faceCount, 4 * ordered.faceCount);
        EXPECT_TRUE(surfaceOf(a) == surfaceOf(b));
    }
}

// A step whose records and work arrays pass the memory the process may
// still take is refused before it allocates: from a source, its target
// empty and the source as it was; in place, the mesh as it was. With the
// room it needs, the same step runs.
TEST(SDivStepFromSource, AStepPastTheAvailableMemoryIsRefusedBeforeItAllocates) {
    QxSDivMesh source(0);
    ASSERT_TRUE(buildFlatGrid(source, 200, 200));
    const SourceState before(source);
    {
        const QxMemoryBudget::ScopedAvailable little(std::uint64_t{32} << 20);
        QxSDivMesh read(0);
        buildCube(read);
        EXPECT_THROW(read.subdivideFrom(source), std::bad_alloc);
        expectEmptyMesh(read);
        EXPECT_TRUE(SourceState(source) == before);
        QxSDivMesh inPlace(0);
        inPlace.copyFrom(source);
        EXPECT_THROW(inPlace.subdivide(), std::bad_alloc);
        EXPECT_TRUE(SourceState(inPlace) == before);
    }
    const QxMemoryBudget::ScopedAvailable enough(std::uint64_t{1} << 30);
    QxSDivMesh read(0);
    read.subdivideFrom(source);
    EXPECT_EQ(read.faceCount, 4 * source.faceCount);
}

// The step under refused memory, at every allocation point of a small run
// and at sampled points of one large enough for the team passes (its record
// blocks and work arrays taken whole), once and persistently: it either
// gives the records of a step without the fault or throws with its target
// empty and the source as it was; the target then refines the source whole.
struct FaultSweepCase {
    const char* name;
    int textureKinds;
    std::function<void(QxSDivMesh&)> build;
    fault_injection::SweepShape shape;
    // Every record compared (slow on a large mesh), or what a step makes of
    // the records: positions to the bit, corners, creases and cusps.
    bool everyRecord;
};

void expectSameSurface(QxSDivMesh& a, QxSDivMesh& b) {
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.edgeCount, b.edgeCount);
    ASSERT_EQ(a.faceCount, b.faceCount);
    expectSamePositions(a, b);
    IndexLists ca;
    IndexLists cb;
    std::vector<std::int32_t> na;
    std::vector<std::int32_t> nb;
    getMeshFaceIndices(a, ca, na);
    getMeshFaceIndices(b, cb, nb);
    EXPECT_TRUE(ca == cb);
    std::vector<std::vector<unsigned char>> ea;
    std::vector<std::vector<unsigned char>> eb;
    a.collectFaceEdgeCreases(ea);
    b.collectFaceEdgeCreases(eb);
    EXPECT_TRUE(ea == eb);
    std::vector<bool> ua;
    std::vector<bool> ub;
    a.collectCuspFlags(ua);
    b.collectCuspFlags(ub);
    EXPECT_TRUE(ua == ub);
}

class SDivStepFromSourceFaultTest : public testing::TestWithParam<FaultSweepCase> {};

TEST_P(SDivStepFromSourceFaultTest, ARefusedAllocationLeavesTheTargetEmptyAndTheSourceAsItWas) {
    const FaultSweepCase& c = GetParam();
    QxSDivMesh source(c.textureKinds);
    c.build(source);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    QxSDivMesh expected(0);
    expected.copyFrom(source);
    expected.subdivide();
    const SourceState before(source);
    const std::uint64_t total = fault_injection::allocationsOf([&] {
        QxSDivMesh read(c.textureKinds);
        read.subdivideFrom(source);
    });
    ASSERT_GT(total, 0u);
    for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(total, c.shape)) {
        SCOPED_TRACE(fault.describe(total));
        QxSDivMesh read(c.textureKinds);
        buildCube(read);
        bool threw = false;
        {
            fault_injection::AllocationFault refused(fault.plan());
            try {
                read.subdivideFrom(source);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        }
        ASSERT_TRUE(SourceState(source) == before);
        if (threw) {
            expectEmptyMesh(read);
            read.subdivideFrom(source);
        }
        if (c.everyRecord) {
            expectSameRecords(expected, read);
        } else {
            expectSameSurface(expected, read);
        }
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SDivStepFromSourceFaultTest,
    testing::Values(FaultSweepCase{"TextureArraysAndMaterials", 7, buildMappedMesh, {}, true},
                    FaultSweepCase{"WorkWordsThatDifferLast", 0, buildLateWordsMesh, {}, true},
                    FaultSweepCase{"GridForTheTeamPasses",
                                   0,
                                   [](QxSDivMesh& mesh) {
                                       // Past the item counts that send the passes to the team.
                                       ASSERT_TRUE(buildFlatGrid(mesh, 92, 92));
                                       vertexAt(mesh, 4000)->cusp = true;
                                       setCrease(mesh, 100, 101);
                                   },
                                   {0, 16, 8},
                                   false}),
    [](const testing::TestParamInfo<FaultSweepCase>& info) {
        return std::string(info.param.name);
    });

} // namespace

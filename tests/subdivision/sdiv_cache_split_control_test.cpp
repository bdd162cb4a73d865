// The level-0 cache made straight from the control mesh against the cache
// made from a copy of the control mesh split into quads, and the level-1
// cache against the one made from a copy after a Catmull-Clark step: the
// same records in the same order, the same links, flags, texture
// coordinates and grids, bit for bit, and the same grids at further levels. The meshes mix triangles, quads and a pentagon, a border, creases,
// a cusp, partial materials, textured and untextured faces and an unused
// vertex; optionally faces whose arrays hold no coordinates at all (the
// cache shares one empty array among their quads) or only kinds beyond the
// cache's.
#include "subdivision/QxSDivSurfaceCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SplitControlCase {
    const char* name;
    int cacheKinds;        // texture kinds of the cache (the control has 7)
    bool shortTexCoords;   // one face's coordinates cover fewer corners than it has
    int columns = 4;       // grid cells across and down (the large grid runs the
    int rows = 3;          // build's parallel passes)
    bool emptyArrays = false; // every fifth face an array of null entries, the
                              // one after it without kind 1
    bool plain = false;       // every face the figure's material and an array of
                              // null entries, as an imported mesh
};

void PrintTo(const SplitControlCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the control mesh; returns its corner count.
std::size_t splitControlBuildMesh(QxSDivSurfaceMesh& mesh, const SplitControlCase& shape) {
    const bool shortTexCoords = shape.shortTexCoords;
    std::vector<Qx3DPoint> positions;
    for (int y = 0; y <= shape.rows; ++y)
        for (int x = 0; x <= shape.columns; ++x)
            positions.emplace_back(x * 1.3, y * 0.7, 0.1 * ((x * 3 + y * 5) % 7));
    const auto apex = static_cast<std::int32_t>(positions.size());
    positions.emplace_back(2.6, 2.5, 0.3); // apex of the pentagon
    positions.emplace_back(9.0, 9.0, 9.0); // used by no face
    const int stride = shape.columns + 1;
    const auto at = [stride](int x, int y) { return y * stride + x; };
    std::vector<std::vector<std::int32_t>> faces;
    for (int y = 0; y < shape.rows; ++y)
        for (int x = 0; x < shape.columns; ++x) {
            const std::int32_t a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
            if (y == 2 && x == 2)
                faces.push_back({a, b, c, apex, d});
            else if ((x + y) % 3 == 1)
                faces.push_back({a, b, c}), faces.push_back({a, c, d});
            else
                faces.push_back({a, b, c, d});
        }
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceMaterial> materials;
    std::vector<QxSDivFaceTexCoords> tex;
    auto* red = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x40});
    auto* wood = reinterpret_cast<QxTexture*>(std::uintptr_t{0x80});
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto n = static_cast<std::int64_t>(faces[f].size());
        counts.push_back(static_cast<std::int32_t>(n));
        materials.push_back(f % 3 == 0 && !shape.plain ? QxSDivFaceMaterial{red, wood}
                                                       : QxSDivFaceMaterial{});
        QxSDivFaceTexCoords array;
        if (shape.plain) {
            array = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
        } else if (f % 4 != 3) {
            array = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
            for (const int kind : {1, 4, 6}) {
                if ((kind == 4 && f % 2 == 0) || (kind == 6 && f % 3 != 1))
                    continue;
                if (shape.emptyArrays && (f % 5 == 2 || (f % 5 == 3 && kind == 1)))
                    continue;
                const bool cut = shortTexCoords && f == 5;
                auto t = std::make_unique<QxTexCoords>(cut ? n - 1 : n);
                t->identifier = static_cast<std::uint64_t>(100 + kind);
                for (int c = 0; c < t->getLength(); ++c) {
                    const Qx3DPoint& p = positions[static_cast<std::size_t>(faces[f][static_cast<std::size_t>(c)])];
                    t->getU()[c] = static_cast<float>(p.x * 0.37 + kind);
                    t->getV()[c] = static_cast<float>(p.y * 0.53 * kind);
                }
                array[kind] = std::move(t);
            }
        }
        tex.push_back(std::move(array));
    }
    std::size_t corners = 0;
    for (const auto& f : faces)
        corners += f.size();
    EXPECT_TRUE(mesh.build(positions, faces, counts, std::move(tex), materials));
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        if (QxPolygonMesh::positionOf(e->origin).y == 0.7 &&
            QxPolygonMesh::positionOf(e->next->origin).y == 0.7)
            QxSDivMesh::sdivEdge(e)->crease = true;
    QxSDivMesh::sdivVertex(mesh.firstVertex->next->next)->cusp = true;
    mesh.rebuildArrays();
    return corners;
}

// Record numbers by list position, for comparing links across two caches.
std::map<const void*, int> splitControlNumbers(const QxSDivSurfaceCache& cache) {
    std::map<const void*, int> numbers;
    int i = 0;
    for (const QxMeshVertex* v = cache.firstVertex; v; v = v->next)
        numbers[v] = i++;
    i = 0;
    for (const QxMeshEdge* e = cache.firstEdge; e; e = e->listNext)
        numbers[e] = i++;
    i = 0;
    for (const QxMeshFace* f = cache.firstFace; f; f = f->next)
        numbers[f] = i++;
    return numbers;
}

void expectSameSplitControlCache(const QxSDivSurfaceCache& direct, const QxSDivSurfaceCache& reference,
                     int kinds) {
    ASSERT_EQ(direct.vertexCount, reference.vertexCount);
    ASSERT_EQ(direct.edgeCount, reference.edgeCount);
    ASSERT_EQ(direct.faceCount(), reference.faceCount());
    ASSERT_EQ(direct.pointsPerSide(), reference.pointsPerSide());
    EXPECT_TRUE(direct.lastEdge != nullptr && direct.lastEdge->listNext == nullptr);
    EXPECT_TRUE(direct.firstEdge != nullptr && direct.firstEdge->listPrev == nullptr);
    EXPECT_TRUE(direct.lastVertex != nullptr && direct.lastVertex->next == nullptr);
    EXPECT_TRUE(direct.lastFace != nullptr && direct.lastFace->next == nullptr);
    const auto a = splitControlNumbers(direct);
    const auto b = splitControlNumbers(reference);
    const auto same = [&](const void* x, const void* y) {
        return (!x || !y) ? x == y : a.at(x) == b.at(y);
    };
    for (const QxMeshVertex *v = direct.firstVertex, *w = reference.firstVertex; v;
         v = v->next, w = w->next) {
        const auto* p = static_cast<const QxSDivCacheVertex*>(v);
        const auto* q = static_cast<const QxSDivCacheVertex*>(w);
        EXPECT_TRUE(same(v->edge, w->edge)) << "vertex " << a.at(v);
        EXPECT_TRUE(same(v->prev, w->prev)) << "vertex " << a.at(v);
        EXPECT_EQ(p->cusp, q->cusp) << "vertex " << a.at(v);
        EXPECT_EQ(p->number, q->number);
    }
    for (const QxMeshEdge *e = direct.firstEdge, *d = reference.firstEdge; e;
         e = e->listNext, d = d->listNext) {
        EXPECT_TRUE(same(e->origin, d->origin)) << "edge " << a.at(e);
        EXPECT_TRUE(same(e->prev, d->prev)) << "edge " << a.at(e);
        EXPECT_TRUE(same(e->next, d->next)) << "edge " << a.at(e);
        EXPECT_TRUE(same(e->twin, d->twin)) << "edge " << a.at(e);
        EXPECT_TRUE(same(e->listPrev, d->listPrev)) << "edge " << a.at(e);
        EXPECT_TRUE(same(e->face, d->face)) << "edge " << a.at(e);
        EXPECT_EQ(e->mark, d->mark);
        EXPECT_EQ(static_cast<const QxSDivEdge*>(e)->crease, static_cast<const QxSDivEdge*>(d)->crease)
            << "edge " << a.at(e);
    }
    for (int i = 0; i < direct.faceCount(); ++i) {
        const QxSDivCacheFace* f = direct.faceArray()[static_cast<std::size_t>(i)];
        const QxSDivCacheFace* g = reference.faceArray()[static_cast<std::size_t>(i)];
        EXPECT_TRUE(same(f, g));
        EXPECT_TRUE(same(f->edge, g->edge)) << "face " << i;
        EXPECT_TRUE(same(f->prev, g->prev)) << "face " << i;
        EXPECT_EQ(f->number, g->number);
        EXPECT_EQ(f->material, g->material);
        EXPECT_EQ(f->texture, g->texture);
        EXPECT_EQ(std::memcmp(f->grids, g->grids, 24 * sizeof(float)), 0) << "face " << i;
        ASSERT_EQ(static_cast<bool>(f->texCoords), static_cast<bool>(g->texCoords)) << "face " << i;
        if (!f->texCoords)
            continue;
        for (int k = 0; k < kinds; ++k) {
            const QxTexCoords* s = f->texCoords[k].get();
            const QxTexCoords* t = g->texCoords[k].get();
            ASSERT_EQ(static_cast<bool>(s), static_cast<bool>(t)) << "face " << i << " kind " << k;
            if (!s)
                continue;
            EXPECT_EQ(s->identifier, t->identifier);
            ASSERT_EQ(s->getLength(), t->getLength());
            EXPECT_EQ(std::memcmp(s->getU(), t->getU(), sizeof(float) * 4), 0) << i << " " << k;
            EXPECT_EQ(std::memcmp(s->getV(), t->getV(), sizeof(float) * 4), 0) << i << " " << k;
        }
    }
}

class SDivCacheSplitControl : public testing::TestWithParam<SplitControlCase> {};

TEST_P(SDivCacheSplitControl, DirectLevelZeroEqualsCopyAndSplit) {
    const SplitControlCase c = GetParam();
    QxSDivSurfaceMesh control(7);
    const std::size_t corners = splitControlBuildMesh(control, c);
    const std::int32_t controlFaces = control.faceCount;

    QxSDivSurfaceCache direct(c.cacheKinds);
    direct.build(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, false);

    QxSDivMesh quads(7);
    quads.copyFrom(control);
    std::vector<std::int32_t> parents;
    quads.splitFaces(parents);
    QxSDivSurfaceCache reference(c.cacheKinds);
    reference.buildFromQuads(quads, false);

    ASSERT_EQ(static_cast<std::size_t>(reference.faceCount()), corners);
    expectSameSplitControlCache(direct, reference, c.cacheKinds);
    // The control mesh is left as it was.
    EXPECT_EQ(control.faceCount, controlFaces);
}

TEST_P(SDivCacheSplitControl, DirectLevelOneEqualsCopyAndStep) {
    const SplitControlCase c = GetParam();
    QxSDivSurfaceMesh control(7);
    const std::size_t corners = splitControlBuildMesh(control, c);

    QxSDivSurfaceCache direct(c.cacheKinds);
    direct.build(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, true);

    QxSDivMesh quads(7);
    quads.copyFrom(control);
    quads.subdivide();
    QxSDivSurfaceCache reference(c.cacheKinds);
    reference.buildFromQuads(quads, true);

    ASSERT_EQ(static_cast<std::size_t>(reference.faceCount()), corners);
    expectSameSplitControlCache(direct, reference, c.cacheKinds);
}

// The cache at `levels` made the long way: a copy of the control mesh
// (mirrored when asked) split or stepped once, the quads' records, then the
// further levels as buildLevels makes them.
void buildThroughQuads(QxSDivSurfaceCache& cache, const QxSDivSurfaceMesh& control, bool mirror,
                       int levels) {
    QxSDivMesh quads(7);
    if (mirror)
        quads.buildMirrored(control, Qx3DPoint(0.2, 0, 0), Qx3DVector(1, 0, 0), true);
    else
        quads.copyFrom(control);
    if (levels > 0) {
        quads.subdivide();
    } else {
        std::vector<std::int32_t> parents;
        quads.splitFaces(parents);
    }
    cache.buildFromQuads(quads, levels > 0);
    for (int i = 1; i < levels; ++i)
        cache.refine();
    cache.rebuildFaceArray();
    if (levels > 0)
        cache.computeNormals();
}

// Every level, with and without mirror: the same grids (positions and
// normals) and texture arrays as the long way.
TEST_P(SDivCacheSplitControl, LevelsEqualCopyAndStep) {
    const SplitControlCase c = GetParam();
    QxSDivSurfaceMesh control(7);
    splitControlBuildMesh(control, c);
    const int topLevel = c.columns * c.rows > 100 ? 2 : 4;
    for (const bool mirror : {false, true}) {
        for (int level = 0; level <= topLevel; ++level) {
            SCOPED_TRACE(testing::Message() << "level " << level << " mirror " << mirror);
            QxSDivSurfaceCache direct(c.cacheKinds);
            direct.buildLevels(control, mirror, Qx3DPoint(0.2, 0, 0), Qx3DVector(1, 0, 0), true,
                               level, true);
            QxSDivSurfaceCache reference(c.cacheKinds);
            buildThroughQuads(reference, control, mirror, level);
            ASSERT_EQ(direct.faceCount(), reference.faceCount());
            ASSERT_EQ(direct.pointsPerSide(), reference.pointsPerSide());
            const int a = direct.pointsPerSide();
            for (int i = 0; i < direct.faceCount(); ++i) {
                const QxSDivCacheFaceGrids f = direct.getFaceGrids(i);
                const QxSDivCacheFaceGrids g = reference.getFaceGrids(i);
                for (int k = 0; k < 6; ++k)
                    ASSERT_EQ(std::memcmp(f.grid[k], g.grid[k], sizeof(float) * a * a), 0)
                        << "face " << i << " grid " << k;
                ASSERT_EQ(f.texCoords != nullptr, g.texCoords != nullptr) << "face " << i;
                for (int k = 0; f.texCoords && k < c.cacheKinds; ++k)
                    ASSERT_EQ(f.texCoords[k] != nullptr, g.texCoords[k] != nullptr)
                        << "face " << i << " kind " << k;
            }
        }
    }
}

// What every reader of the cache sees of face `i`, equal between a cache
// with records and one without.
void expectSameFaceReads(const QxSDivSurfaceCache& kept, const QxSDivSurfaceCache& dropped,
                         int i, int kinds) {
    const QxSDivCacheFaceGrids f = kept.getFaceGrids(i);
    const QxSDivCacheFaceGrids g = dropped.getFaceGrids(i);
    ASSERT_EQ(f.a, g.a) << "face " << i;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(std::memcmp(f.grid[k], g.grid[k], 4 * sizeof(float)), 0) << i << " " << k;
    EXPECT_EQ(f.material, g.material);
    EXPECT_EQ(f.texture, g.texture);
    EXPECT_EQ(kept.faceMaterial(i), dropped.faceMaterial(i));
    ASSERT_EQ(f.texCoords, kept.faceTexCoords(i));
    ASSERT_EQ(g.texCoords, dropped.faceTexCoords(i));
    ASSERT_EQ(f.texCoords != nullptr, g.texCoords != nullptr) << "face " << i;
    for (int k = 0; f.texCoords && k < kinds; ++k) {
        const QxTexCoords* s = f.texCoords[k].get();
        const QxTexCoords* t = g.texCoords[k].get();
        ASSERT_EQ(s != nullptr, t != nullptr) << "face " << i << " kind " << k;
        if (s == nullptr)
            continue;
        EXPECT_EQ(s->identifier, t->identifier);
        ASSERT_EQ(s->getLength(), t->getLength());
        EXPECT_EQ(std::memcmp(s->getU(), t->getU(), sizeof(float) * 4), 0) << i << " " << k;
        EXPECT_EQ(std::memcmp(s->getV(), t->getV(), sizeof(float) * 4), 0) << i << " " << k;
    }
    for (std::int64_t t = 2 * static_cast<std::int64_t>(i); t < 2 * i + 2; ++t) {
        QxSDivSubdividedTriangle x, y;
        ASSERT_TRUE(kept.getSubdividedTriangle(t, x));
        ASSERT_TRUE(dropped.getSubdividedTriangle(t, y));
        for (int c = 0; c < 3; ++c) {
            const Qx3DPoint& p = x.positions[c];
            const Qx3DPoint& q = y.positions[c];
            EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << "triangle " << t;
            const Qx3DVector& m = x.normals[c];
            const Qx3DVector& n = y.normals[c];
            EXPECT_TRUE(m.x == n.x && m.y == n.y && m.z == n.z) << "triangle " << t;
        }
        EXPECT_EQ(std::memcmp(x.parameters, y.parameters, sizeof x.parameters), 0);
        EXPECT_EQ(x.material, y.material);
        EXPECT_EQ(x.texture, y.texture);
        EXPECT_EQ(x.texCoords != nullptr, y.texCoords != nullptr);
    }
}

// The figure's level-0 cache keeps no records; it reads as the cache that
// keeps them, and is the smaller one. A control mesh the direct split does
// not take keeps its records.
TEST_P(SDivCacheSplitControl, WithoutRecordsReadsAsWithRecords) {
    const SplitControlCase c = GetParam();
    QxSDivSurfaceMesh control(7);
    splitControlBuildMesh(control, c);
    QxSDivSurfaceCache kept(c.cacheKinds);
    kept.buildLevels(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, 0, true);
    QxSDivSurfaceCache dropped(c.cacheKinds);
    dropped.buildLevels(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, 0, false);
    ASSERT_TRUE(kept.hasRecords());
    EXPECT_EQ(dropped.hasRecords(), c.shortTexCoords);
    if (!c.shortTexCoords) {
        EXPECT_EQ(dropped.firstEdge, nullptr);
        EXPECT_TRUE(dropped.faceArray().empty());
        EXPECT_LT(dropped.memoryBytes() * 3, kept.memoryBytes());
    }
    if (c.plain) {
        // Nothing per face but the grids.
        EXPECT_EQ(dropped.memoryBytes(),
                  static_cast<std::size_t>(dropped.faceCount()) * 24 * sizeof(float));
    }
    ASSERT_EQ(kept.faceCount(), dropped.faceCount());
    ASSERT_EQ(kept.pointsPerSide(), dropped.pointsPerSide());
    ASSERT_EQ(kept.cellsPerFace(), dropped.cellsPerFace());
    ASSERT_EQ(kept.subdividedTriangleCount(), dropped.subdividedTriangleCount());
    for (int i = 0; i < kept.faceCount(); ++i)
        expectSameFaceReads(kept, dropped, i, c.cacheKinds);
    for (const int outside : {-1, kept.faceCount()}) {
        EXPECT_EQ(dropped.getFaceGrids(outside).a, 0);
        EXPECT_EQ(dropped.faceTexCoords(outside), nullptr);
        EXPECT_EQ(dropped.faceMaterial(outside), QxSDivFaceMaterial{});
    }
    dropped.clear();
    EXPECT_EQ(dropped.faceCount(), 0);
    EXPECT_TRUE(dropped.hasRecords());
}

// Twins that are mutual but run between other ends than their edges': a
// midpoint is the earlier half's of its pair, with records or without.
TEST(SDivCacheSplitControlTwins, CrossedTwinsReadAsWithRecords) {
    SplitControlCase shape{"Crossed", 7, false};
    QxSDivSurfaceMesh control(7);
    splitControlBuildMesh(control, shape);
    std::vector<QxMeshEdge*> paired;
    for (QxMeshEdge* e = control.firstEdge; e; e = e->listNext)
        if (e->twin && e->twin > e)
            paired.push_back(e);
    ASSERT_GE(paired.size(), 8u);
    // Two pairs far apart in the list exchange their twins.
    QxMeshEdge* a = paired[1];
    QxMeshEdge* b = paired[paired.size() - 2];
    QxMeshEdge* aTwin = a->twin;
    QxMeshEdge* bTwin = b->twin;
    a->twin = bTwin, bTwin->twin = a;
    b->twin = aTwin, aTwin->twin = b;
    QxSDivSurfaceCache kept(7);
    kept.buildLevels(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, 0, true);
    QxSDivSurfaceCache dropped(7);
    dropped.buildLevels(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, 0, false);
    ASSERT_FALSE(dropped.hasRecords());
    ASSERT_EQ(kept.faceCount(), dropped.faceCount());
    for (int i = 0; i < kept.faceCount(); ++i)
        expectSameFaceReads(kept, dropped, i, 7);
}

// The same twins at level 1: an edge point is its maker's, from the
// maker's own ends and faces, as the step of a copy makes it.
TEST(SDivCacheSplitControlTwins, CrossedTwinsLevelOneEqualsCopyAndStep) {
    SplitControlCase shape{"Crossed", 7, false};
    QxSDivSurfaceMesh control(7);
    splitControlBuildMesh(control, shape);
    std::vector<QxMeshEdge*> paired;
    for (QxMeshEdge* e = control.firstEdge; e; e = e->listNext)
        if (e->twin && e->twin > e)
            paired.push_back(e);
    ASSERT_GE(paired.size(), 8u);
    QxMeshEdge* a = paired[1];
    QxMeshEdge* b = paired[paired.size() - 2];
    QxMeshEdge* aTwin = a->twin;
    QxMeshEdge* bTwin = b->twin;
    a->twin = bTwin, bTwin->twin = a;
    b->twin = aTwin, aTwin->twin = b;
    QxSDivSurfaceCache direct(7);
    direct.build(control, false, Qx3DPoint(), Qx3DVector(1, 0, 0), true, true);
    QxSDivMesh quads(7);
    quads.copyFrom(control);
    quads.subdivide();
    QxSDivSurfaceCache reference(7);
    reference.buildFromQuads(quads, true);
    expectSameSplitControlCache(direct, reference, 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SDivCacheSplitControl,
    testing::Values(SplitControlCase{"SameKinds", 7, false}, SplitControlCase{"FewerKinds", 3, false},
                    SplitControlCase{"NoKinds", 0, false},
                    SplitControlCase{"ShortCoordinates", 7, true},
                    SplitControlCase{"LargeGrid", 7, false, 100, 90},
                    SplitControlCase{"EmptyArrays", 7, false, 4, 3, true},
                    SplitControlCase{"EmptyArraysFewerKinds", 3, false, 4, 3, true},
                    SplitControlCase{"EmptyArraysLargeGrid", 7, false, 100, 90, true},
                    SplitControlCase{"Plain", 7, false, 4, 3, false, true},
                    SplitControlCase{"PlainLargeGrid", 7, false, 100, 90, false, true}),
    [](const testing::TestParamInfo<SplitControlCase>& info) { return std::string(info.param.name); });

} // namespace

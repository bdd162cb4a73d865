// Triangle meshes built after the figures chunk is read, across the figures,
// and subdivision surfaces left to their first reader: every figure ends as
// the read of its own record leaves it, a mesh keeping no triangle leaves the
// read, and the groups get their members in record order.

#include "document/QxDeferredFigureBuilds.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/quad_control_grid.h"
#include "tests/document/figure_records_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// A bumpy grid of n x n quads, each cut in two, with corner coordinates of
// texture kind 0 and a material on every third triangle.
std::unique_ptr<QxTriangleMeshFigure> bumpyGrid(int n, double seed, FigureRecordFile& file) {
    // The points are stored row by row, (n + 1) in a row: a grid with n = 12 has 169 points and
    // 288 triangles.
    std::vector<Qx3DPoint> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(i, j, 0.3 * std::sin(0.4 * i + seed) * std::cos(0.3 * j - seed));
    std::vector<std::int32_t> c0, c1, c2;
    // Index of the point in column i of row j. With n = 12, at(1, 2) is 2 * 13 + 1 = 27.
    const auto at = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Each insert adds one corner of both triangles of the quad. Read across the three
            // lists they are (i, j), (i+1, j), (i+1, j+1) and (i+1, j+1), (i, j+1), (i, j): they
            // share the diagonal and have the same winding.
            c0.insert(c0.end(), {at(i, j), at(i + 1, j + 1)});
            c1.insert(c1.end(), {at(i + 1, j), at(i, j + 1)});
            c2.insert(c2.end(), {at(i + 1, j + 1), at(i, j)});
        }
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> kept;
    EXPECT_TRUE(mesh->build(kept, points, c0, c1, c2));
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->smoothShading = true;
    figure->smoothingAngle = 40.0f;
    figure->setShape(mesh.release());
    // The per-triangle lists below are sized by the corners passed in, which works because none of
    // the grid's triangles is degenerate.
    const std::size_t triangles = c0.size();
    auto coords = std::make_unique<QxTriangleTexCoordsList>(triangles);
    std::vector<QxMaterial*> materials(triangles, nullptr);
    for (std::size_t t = 0; t < triangles; ++t) {
        auto entry = std::make_unique<QxTriangleTexCoords>();
        for (int c = 0; c < 3; ++c) {
            // The value identifies triangle and corner: corner 2 of triangle 5 gets 5.5. An entry
            // attached to the wrong triangle would therefore show in the comparison.
            entry->u[c] = static_cast<float>(t) + 0.25f * static_cast<float>(c);
            entry->v[c] = static_cast<float>(seed);
        }
        // A plain pointer to an object held by file, as are the materials below, so file must
        // outlive the figures made here.
        entry->texture = file.texture.get();
        (*coords)[t] = std::move(entry);
        // Triangles 0, 3, 6 and 9 get materials 0, 1, 0 and 1; those in between keep a null entry,
        // so the list mixes set and unset ones.
        if (t % 3 == 0)
            materials[t] = file.materials[t % 2].get();
    }
    figure->setTextureCoordsOfKind(0, std::move(coords));
    figure->setPartialMaterials(materials);
    return figure;
}

// A wavy control grid of n x n quads at the given level.
std::unique_ptr<QxSDivSurfaceFigure> wavySubdivision(int n, int level, double seed) {
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->level = level;
    figure->setShape(makeQuadControlGrid(n, [&](int i, int j) {
                         return Qx3DPoint(i, j, 0.4 * std::sin(0.7 * i + 0.5 * j + seed));
                     }).release());
    return figure;
}

// Pairs each beginChunk with its endChunk, so the nesting of the calls is the nesting in the file.
void chunk(QxWqzFileIO& io, std::uint16_t tag, const std::function<void()>& body) {
    io.beginChunk(tag);
    body();
    io.endChunk();
}

// A mesh record of group 2 whose one triangle repeats a corner: no face.
void writeMeshKeepingNoTriangle(QxWqzFileIO& io) {
    chunk(io, 0x5130, [&] {
        io.writeMaterialIndexChunk(1);
        // Naming a group matters: a figure dropped for having no faces must not be left behind
        // among the group's members.
        io.writeGroupIdChunk(2);
        chunk(io, 0x5340, [&] {
            io.writeBool(true);
            io.writeFloat(45.0f);
        });
        // The points are (0, 0), (1, 1) and (2, 0), which do not lie on a line. The record is well
        // formed and the repeated corner alone costs it its triangle.
        chunk(io, 0x5350, [&] {
            io.writeInt32(3);
            for (int i = 0; i < 3; ++i)
                chunk(io, 0x5351, [&] { io.writePoint3(i, i % 2, 0); });
        });
        // One face with corners 0, 0 and 1; point 2 is written but not used by it.
        chunk(io, 0x5360, [&] {
            io.writeInt32(1);
            chunk(io, 0x5361, [&] {
                io.writeInt32(0);
                io.writeInt32(0);
                io.writeInt32(1);
            });
        });
    });
}

void readDeferred(FigureRecordFile& file, QxNativeReadBatch& batch) {
    QxWqzFileIO io(true);
    io.openForReading(file.path);
    QxChunkHeader header;
    ASSERT_TRUE(io.readChunkHeader(header));
    // readFigureRecords reads the records inside the chunk, so the chunk has to be entered first
    // and left after the pass.
    io.enterChunk(header);
    QxDeferredFigureBuilds deferred;
    deferred.leaveBuilds = true;
    // Fills batch.figures with figures whose meshes are still missing and notes the outstanding
    // work in deferred, which must live until the finishing pass.
    readFigureRecords(io, batch, batch.figures, &deferred);
    // Nothing built and nobody a member before the pass.
    for (const auto& figure : batch.figures) {
        if (const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(figure.get())) {
            EXPECT_EQ(mesh->getMesh(), nullptr);
        }
        if (const auto* sdiv = dynamic_cast<const QxSDivSurfaceFigure*>(figure.get())) {
            EXPECT_FALSE(sdiv->updateDeferred);
            EXPECT_EQ(sdiv->subdivisionCache, nullptr);
        }
    }
    // Joining the groups is put off as well: a mesh may still turn out to have no triangle, and
    // the members have to end up in record order.
    for (const auto& group : batch.groups) {
        std::vector<QxModelFigure*> members;
        group->getMembers(members);
        EXPECT_TRUE(members.empty());
    }
    // Builds the meshes, fills the groups and removes the figures left without a triangle, so
    // batch.figures may be shorter afterwards and indexes taken before this call may no longer
    // fit.
    finishDeferredFigureBuilds(deferred, batch.figures, nullptr);
    io.leaveChunk();
}

// Indexes of a batch's objects, so that two batches compare.
template <class List, class T> int indexIn(const List& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item)
            return static_cast<int>(i);
    // A null pointer gives -1 and a pointer that is not in the list gives -2, so a stray pointer
    // is not mistaken for no material or no group.
    return item == nullptr ? -1 : -2;
}

void expectSameMeshFigure(const QxNativeReadBatch& a, const QxTriangleMeshFigure& x,
                          const QxNativeReadBatch& b, const QxTriangleMeshFigure& y) {
    const QxTriangleMesh* p = x.getMesh();
    const QxTriangleMesh* q = y.getMesh();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(p->getVertices().size(), q->getVertices().size());
    for (std::size_t v = 0; v < p->getVertices().size(); ++v) {
        const Qx3DPoint& s = *p->getVertices()[v];
        const Qx3DPoint& t = *q->getVertices()[v];
        // Exact equality, without a tolerance: building later must do the same arithmetic on the
        // same input as building at once.
        ASSERT_TRUE(s.x == t.x && s.y == t.y && s.z == t.z) << "vertex " << v;
    }
    std::vector<std::int32_t> p0, p1, p2, q0, q1, q2;
    p->getFaceCorners(p0, p1, p2);
    q->getFaceCorners(q0, q1, q2);
    EXPECT_EQ(p0, q0);
    EXPECT_EQ(p1, q1);
    EXPECT_EQ(p2, q2);
    ASSERT_EQ(x.getNormalCount(), y.getNormalCount());
    ASSERT_GT(x.getNormalCount(), 0u);
    // The count is in floats, not in vectors, hence the multiplication by the size of one float.
    // The check above makes sure there is something to compare.
    EXPECT_EQ(std::memcmp(x.getNormals(), y.getNormals(), x.getNormalCount() * sizeof(float)), 0);
    const QxTriangleTexCoordsList* s = x.getTextureCoordsOfKind(0);
    const QxTriangleTexCoordsList* t = y.getTextureCoordsOfKind(0);
    // Both figures must have the list or both must lack it, so testing s alone is enough below.
    ASSERT_EQ(s == nullptr, t == nullptr);
    if (s != nullptr) {
        ASSERT_EQ(s->size(), t->size());
        for (std::size_t i = 0; i < s->size(); ++i) {
            ASSERT_EQ((*s)[i] == nullptr, (*t)[i] == nullptr);
            if ((*s)[i] == nullptr)
                continue;
            EXPECT_EQ(std::memcmp((*s)[i]->u, (*t)[i]->u, sizeof((*s)[i]->u)), 0);
            EXPECT_EQ(indexIn(a.textures, (*s)[i]->texture), indexIn(b.textures, (*t)[i]->texture));
        }
    }
    ASSERT_EQ(x.getPartialMaterials() == nullptr, y.getPartialMaterials() == nullptr);
    if (x.getPartialMaterials() != nullptr) {
        ASSERT_EQ(x.getPartialMaterials()->size(), y.getPartialMaterials()->size());
        for (std::size_t i = 0; i < x.getPartialMaterials()->size(); ++i)
            EXPECT_EQ(indexIn(a.materials, (*x.getPartialMaterials())[i]),
                      indexIn(b.materials, (*y.getPartialMaterials())[i]));
    }
    EXPECT_EQ(indexIn(a.materials, x.getMaterial()), indexIn(b.materials, y.getMaterial()));
    EXPECT_EQ(indexIn(a.groups, x.getGroup()), indexIn(b.groups, y.getGroup()));
}

// The parameters are not const because asking for the drawer builds the subdivided surface. The
// order is fixed: the null caches have to be checked before the first getDrawer call.
void expectSameSubdivision(QxSDivSurfaceFigure& x, QxSDivSurfaceFigure& y) {
    EXPECT_FALSE(y.updateDeferred);
    // Either read leaves the subdivided surface to its first reader.
    EXPECT_EQ(x.subdivisionCache, nullptr);
    EXPECT_EQ(y.subdivisionCache, nullptr);
    // This is the first reader: the call subdivides the control grid and fills the cache that the
    // next lines expect to find.
    ASSERT_NE(x.getDrawer(), nullptr);
    ASSERT_NE(y.getDrawer(), nullptr);
    ASSERT_NE(x.subdivisionCache, nullptr);
    ASSERT_NE(y.subdivisionCache, nullptr);
    ASSERT_EQ(x.getSubdividedTriangleCount(), y.getSubdividedTriangleCount());
    // The loop below would pass without comparing anything if both surfaces were empty.
    ASSERT_GT(x.getSubdividedTriangleCount(), 0);
    for (std::int64_t t = 0; t < x.getSubdividedTriangleCount(); ++t) {
        QxSDivSubdividedTriangle a, b;
        ASSERT_TRUE(x.getSubdividedTriangle(t, a));
        ASSERT_TRUE(y.getSubdividedTriangle(t, b));
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(a.positions[k].x == b.positions[k].x && a.positions[k].y == b.positions[k].y &&
                        a.positions[k].z == b.positions[k].z)
                << "triangle " << t;
    }
}

} // namespace

// Enough small grids for a team, one large enough to build alone, a mesh
// keeping no triangle among them (in a group), subdivision surfaces of three
// levels between them, figures in both groups: the figures, their meshes,
// normals, per-triangle lists, subdivided surfaces and group members equal
// those of the read that builds each figure as its record is read.
TEST(DeferredFigureBuilds, ReadFiguresEndAsTheirRecordsBuildThem) {
    // Declared before the figures and so destroyed after them, which keeps the textures, materials
    // and groups they point to alive.
    FigureRecordFile file;
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> sources;
    // Side lengths from 12 to 16 quads, so 288 to 512 triangles a mesh. The differing sizes and
    // seeds make two swapped meshes unequal.
    for (int i = 0; i < 24; ++i)
        sources.push_back(bumpyGrid(12 + i % 5, i, file));
    sources.push_back(bumpyGrid(140, 0.5, file)); // 39,200 triangles
    std::vector<std::unique_ptr<QxSDivSurfaceFigure>> subdivisions;
    // Control grids of 3 to 8 quads a side at levels 1, 2, 3, 1, 2, 3.
    for (int i = 0; i < 6; ++i)
        subdivisions.push_back(wavySubdivision(3 + i, 1 + i % 3, i));
    // Of every four meshes, the first and third go to group 0, the second to group 1 and the
    // fourth to none, so the groups' members are spread among other records.
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (i % 4 != 3)
            sources[i]->setGroup(file.groups[i % 2].get());
    // This surface is written right after mesh 8, so group 1 has to keep a subdivision surface in
    // its place between meshes.
    subdivisions[2]->setGroup(file.groups[1].get());
    // Record order: the meshes with a subdivision surface after every fourth.
    std::vector<QxModelFigure*> order;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        order.push_back(sources[i].get());
        // Meshes 0, 4, up to 20 are followed by a surface. Mesh 24 also meets the first condition,
        // but 24 / 4 = 6 is past the last surface, so the large mesh ends the order of 31 figures.
        if (i % 4 == 0 && i / 4 < subdivisions.size())
            order.push_back(subdivisions[i / 4].get());
    }
    ASSERT_EQ(order.size(), sources.size() + subdivisions.size());
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            // One empty mesh goes in early, before record 5, and one just before the final large
            // mesh, so figures after a dropped one have to move up. The file holds 33 records for
            // 31 figures.
            if (i == 5 || i == order.size() - 1)
                writeMeshKeepingNoTriangle(io);
            writeFigureRecord(io, *order[i], file.context);
        }
    });

    // The reference: the same file read with nothing put off. Each read fills a batch of its own,
    // so neither can borrow results from the other.
    QxNativeReadBatch asRead;
    file.prepare(asRead);
    file.readFigures(asRead);
    QxNativeReadBatch afterwards;
    file.prepare(afterwards);
    readDeferred(file, afterwards);

    // Both reads must have dropped the two empty meshes, or the pairwise loop below would compare
    // different records.
    ASSERT_EQ(asRead.figures.size(), order.size());
    ASSERT_EQ(afterwards.figures.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        if (auto* x = dynamic_cast<QxSDivSurfaceFigure*>(asRead.figures[i].get())) {
            auto* y = dynamic_cast<QxSDivSurfaceFigure*>(afterwards.figures[i].get());
            ASSERT_NE(y, nullptr);
            expectSameSubdivision(*x, *y);
            EXPECT_EQ(indexIn(asRead.groups, x->getGroup()), indexIn(afterwards.groups, y->getGroup()));
            continue;
        }
        // The order holds two kinds of figure, so one that is not a subdivision surface is a mesh.
        expectSameMeshFigure(asRead, static_cast<QxTriangleMeshFigure&>(*asRead.figures[i]),
                             afterwards, static_cast<QxTriangleMeshFigure&>(*afterwards.figures[i]));
    }
    for (std::size_t g = 0; g < 2; ++g) {
        std::vector<QxModelFigure*> x, y;
        asRead.groups[g]->getMembers(x);
        afterwards.groups[g]->getMembers(y);
        ASSERT_EQ(x.size(), y.size());
        // Compares position by position, so the order of the members counts and not just who
        // belongs to the group.
        for (std::size_t k = 0; k < x.size(); ++k)
            EXPECT_EQ(indexIn(asRead.figures, x[k]), indexIn(afterwards.figures, y[k]));
    }
}

// What a load leaves to the first draw: a smooth mesh's shading normals and a
// subdivision surface's refined surface wait for their first reader, which
// makes them exactly as the build at load did (the same bits), once, also
// when two threads ask together, when an edit comes first or when the first
// attempt is refused its memory; a save right after the load writes the same
// stream without making them.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFirstDrawData.h"
#include "document/QxWqzFileIO.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/Qx3DTMatrix.h"
#include "subdivision/QxSDivSurfaceAttributes.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/quad_control_grid.h"
#include "tests/document/document_test_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/support/allocation_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A bumpy grid of n x n quads, each cut in two.
QxTriangleMeshFigure* bumpyMesh(int n, double seed, bool smooth, QxMaterial* material) {
    auto* figure = new QxTriangleMeshFigure();
    figure->smoothShading = smooth;
    figure->smoothingAngle = 40.0f;
    figure->setShape(makeGrid(n + 1, [&](int i, int j) {
        return Qx3DPoint(i + 3.0 * seed * n, j,
                         0.3 * std::sin(0.4 * i + seed) * std::cos(0.3 * j - seed));
    }));
    figure->setMaterial(material);
    return figure;
}

// A wavy control grid of n x n quads at the given level.
QxSDivSurfaceFigure* wavySurface(int n, int level, double seed, QxMaterial* material) {
    auto* figure = new QxSDivSurfaceFigure();
    figure->level = level;
    figure->setShape(makeQuadControlGrid(n, [&](int i, int j) {
                         return Qx3DPoint(i + 20.0 * seed, j,
                                          0.4 * std::sin(0.7 * i + 0.5 * j + seed));
                     }).release());
    figure->setMaterial(material);
    return figure;
}

std::vector<float> normalsOf(const QxTriangleMeshFigure& figure) {
    const float* normals = figure.getNormals();
    const std::uint32_t count = figure.getNormalCount();
    return normals == nullptr ? std::vector<float>{} : std::vector<float>(normals, normals + count);
}

// Every subdivided triangle's corners and normals, as floats' bits compare.
std::vector<double> surfaceOf(QxSDivSurfaceFigure& figure) {
    std::vector<double> out;
    const std::int64_t count = figure.getSubdividedTriangleCount();
    for (std::int64_t t = 0; t < count; ++t) {
        QxSDivSubdividedTriangle cell;
        EXPECT_TRUE(figure.getSubdividedTriangle(t, cell));
        for (int k = 0; k < 3; ++k)
            out.insert(out.end(), {cell.positions[k].x, cell.positions[k].y, cell.positions[k].z,
                                   cell.normals[k].x, cell.normals[k].y, cell.normals[k].z});
    }
    return out;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

class FirstDrawDataTest : public DocumentFixture {
protected:
    FirstDrawDataTest() {
        CMy3DViewDoc source(root.file("autosave-source"));
        QxMaterial* material = source.getMaterialList().front();
        // Enough small meshes for a team, one large enough to make its
        // normals on a team of its own, a flat one; surfaces of three levels.
        for (int i = 0; i < 12; ++i)
            source.addFigure(bumpyMesh(10 + i % 4, i, true, material));
        source.addFigure(bumpyMesh(140, 13, true, material)); // 39,200 triangles
        source.addFigure(bumpyMesh(8, 14, false, material));
        for (int i = 0; i < 6; ++i)
            source.addFigure(wavySurface(3 + i, 1 + i % 3, i, material));
        path = root.file("scene.kme");
        source.writeWholeDocument(path);
    }

    void open() {
        document->clearDocument();
        ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
        ASSERT_EQ(document->getFigureList().size(), 20u);
    }

    // The document's figures of kind T, in list order.
    template <class T> std::vector<T*> figuresOf() {
        std::vector<T*> out;
        for (QxModelFigure* figure : document->getFigureList())
            if (auto* typed = dynamic_cast<T*>(figure))
                out.push_back(typed);
        return out;
    }
    std::vector<QxTriangleMeshFigure*> meshes() { return figuresOf<QxTriangleMeshFigure>(); }
    std::vector<QxSDivSurfaceFigure*> surfaces() { return figuresOf<QxSDivSurfaceFigure>(); }

    std::string path;
};

// After the load the smooth meshes' normals and the surfaces wait; the pass
// of the draw lists makes them across a team, and each is what the eager
// build (updateNormals, updateSubdivision) makes of the same figure.
TEST_F(FirstDrawDataTest, TheFirstDrawMakesWhatALoadLeftAsTheEagerBuildDoes) {
    open();
    for (QxTriangleMeshFigure* mesh : meshes())
        EXPECT_EQ(mesh->areNormalsLeftToFirstUse(), mesh->smoothShading);
    for (QxSDivSurfaceFigure* surface : surfaces())
        EXPECT_EQ(surface->subdivisionCache, nullptr);
    {
        const QxParallelTeam::ScopedLimit team(4);
        makeFirstDrawData(document->getFigureList());
    }
    for (QxTriangleMeshFigure* mesh : meshes()) {
        ASSERT_FALSE(mesh->areNormalsLeftToFirstUse());
        const std::vector<float> lazy = normalsOf(*mesh);
        EXPECT_EQ(lazy.size(), mesh->smoothShading ? 9u * mesh->getTriangleCount() : 0u);
        if (!mesh->smoothShading)
            continue;
        mesh->updateNormals();
        EXPECT_TRUE(sameBits(lazy, normalsOf(*mesh))) << mesh->getTriangleCount();
    }
    for (QxSDivSurfaceFigure* surface : surfaces()) {
        ASSERT_NE(surface->subdivisionCache, nullptr);
        const std::vector<double> lazy = surfaceOf(*surface);
        ASSERT_FALSE(lazy.empty());
        ASSERT_TRUE(surface->updateSubdivision());
        EXPECT_TRUE(sameBits(lazy, surfaceOf(*surface))) << surface->level;
    }
}

// A save right after the load makes nothing the figures wait for and writes
// the stream a save writes once everything is made as the eager build makes
// it.
TEST_F(FirstDrawDataTest, ASaveRightAfterTheLoadWritesTheSameStream) {
    open();
    const std::string rightAfter = root.file("right-after.kme");
    QxWqzFileIO(true).writeDocument(rightAfter, &views, *document);
    for (QxTriangleMeshFigure* mesh : meshes())
        EXPECT_EQ(mesh->areNormalsLeftToFirstUse(), mesh->smoothShading);
    for (QxSDivSurfaceFigure* surface : surfaces())
        EXPECT_EQ(surface->subdivisionCache, nullptr);
    for (QxTriangleMeshFigure* mesh : meshes())
        if (mesh->smoothShading)
            mesh->updateNormals();
    for (QxSDivSurfaceFigure* surface : surfaces())
        ASSERT_TRUE(surface->updateSubdivision());
    const std::string made = root.file("made.kme");
    QxWqzFileIO(true).writeDocument(made, &views, *document);
    const std::vector<char> first = documentStreamBytes(rightAfter);
    const std::vector<char> second = documentStreamBytes(made);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    const auto mismatch = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(mismatch.first == first.end())
        << "first difference at byte " << (mismatch.first - first.begin());
}

// Two threads reading a waiting figure's normals at the same moment (two
// views' drawing threads) get the one array, as the eager build makes it.
TEST_F(FirstDrawDataTest, TwoThreadsAskingAtOnceGetOneSetOfNormals) {
    open();
    for (QxTriangleMeshFigure* mesh : meshes()) {
        if (!mesh->smoothShading)
            continue;
        ASSERT_TRUE(mesh->areNormalsLeftToFirstUse());
        std::atomic<int> ready{0};
        const float* seen[2] = {nullptr, nullptr};
        std::uint32_t counts[2] = {0, 0};
        std::vector<std::thread> readers;
        for (int k = 0; k < 2; ++k)
            readers.emplace_back([&, k] {
                ready.fetch_add(1);
                while (ready.load() < 2) {
                }
                seen[k] = mesh->getNormals();
                counts[k] = mesh->getNormalCount();
            });
        for (std::thread& reader : readers)
            reader.join();
        ASSERT_NE(seen[0], nullptr);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(counts[0], 9u * mesh->getTriangleCount());
        EXPECT_EQ(counts[1], counts[0]);
        const std::vector<float> lazy = normalsOf(*mesh);
        mesh->updateNormals();
        EXPECT_TRUE(sameBits(lazy, normalsOf(*mesh)));
    }
}

// An edit before the first draw that keeps the normals (smoothing turned off,
// then the angle and the geometry changed) leaves the normals the load would
// have made, as on a figure whose normals were made at once.
TEST_F(FirstDrawDataTest, AnEditBeforeTheFirstDrawKeepsTheNormalsOfTheLoad) {
    open();
    std::vector<QxTriangleMeshFigure*> smooth;
    for (QxTriangleMeshFigure* mesh : meshes())
        if (mesh->smoothShading)
            smooth.push_back(mesh);
    ASSERT_GE(smooth.size(), 2u);
    QxTriangleMeshFigure& waiting = *smooth[0];
    // The eager twin: a copy of the same record with its normals made now.
    std::unique_ptr<QxTriangleMeshFigure> eager(
        static_cast<QxTriangleMeshFigure*>(waiting.clone()));
    ASSERT_FALSE(eager->areNormalsLeftToFirstUse());
    ASSERT_TRUE(waiting.areNormalsLeftToFirstUse());
    const double c = std::cos(0.7), s = std::sin(0.7);
    const double values[16] = {c, -s, 0, 1, s, c, 0, 2, 0, 0, 1.5, 3, 0, 0, 0, 1};
    const Qx3DTMatrix turn(values);
    for (QxTriangleMeshFigure* figure : {&waiting, eager.get()}) {
        figure->smoothShading = false;
        figure->smoothingAngle = 10.0f;
        figure->transform(turn);
    }
    EXPECT_FALSE(waiting.areNormalsLeftToFirstUse());
    EXPECT_TRUE(sameBits(normalsOf(*eager), normalsOf(waiting)));
    EXPECT_EQ(normalsOf(waiting).size(), 9u * waiting.getTriangleCount());
}

// With large allocations refused, the pass and a reader leave the normals
// waiting (the pass says nothing; the reader's refusal reaches it, as a
// frame's does) and the surfaces unmade; the next reader with memory makes
// the same normals as the eager build.
TEST_F(FirstDrawDataTest, ARefusedFirstMakeWaitsAndTheNextReaderMakesThem) {
    open();
    QxTriangleMeshFigure* large = nullptr;
    for (QxTriangleMeshFigure* mesh : meshes())
        if (large == nullptr || mesh->getTriangleCount() > large->getTriangleCount())
            large = mesh;
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(large->areNormalsLeftToFirstUse());
    std::vector<QxModelFigure*> figures = document->getFigureList();
    {
        const QxParallelTeam::ScopedLimit team(4);
        const AllocationLimit refuseLarge(256 * 1024);
        EXPECT_NO_THROW(makeFirstDrawData(figures));
        EXPECT_THROW(static_cast<void>(large->getNormals()), std::bad_alloc);
        EXPECT_GT(refuseLarge.refused(), 0u);
    }
    EXPECT_TRUE(large->areNormalsLeftToFirstUse());
    const std::vector<float> lazy = normalsOf(*large);
    EXPECT_EQ(lazy.size(), 9u * large->getTriangleCount());
    large->updateNormals();
    EXPECT_TRUE(sameBits(lazy, normalsOf(*large)));
    // A surface is made, still waiting, or (refused in its build, as at a
    // refused load) left to its control polygon; its first reader then
    // draws what it has.
    for (QxSDivSurfaceFigure* surface : surfaces()) {
        const bool waits = surface->subdivisionCache == nullptr;
        ASSERT_NE(surface->getDrawer(), nullptr);
        EXPECT_TRUE(surface->getSubdividedTriangleCount() > 0 ||
                    (!waits && surface->cacheRanOut()));
    }
}

// A surface not drawn since its load (hidden, so in no draw list): its
// information text (the subdivided face count) makes its surface first and
// reads as when the surface was made at once.
TEST_F(FirstDrawDataTest, AnUndrawnSurfacesInformationCountsItsSubdividedFaces) {
    open();
    for (QxSDivSurfaceFigure* surface : surfaces()) {
        ASSERT_EQ(surface->subdivisionCache, nullptr);
        const std::u16string waiting = makeSDivSurfaceInformation({surface});
        ASSERT_TRUE(surface->updateSubdivision());
        EXPECT_EQ(waiting, makeSDivSurfaceInformation({surface}));
        EXPECT_EQ(waiting.find(u"分割後の面数：0"), std::u16string::npos);
    }
}

// The paint index over NURBS and subdivision surfaces: their triangles are
// indexed through the figures' own tessellation and texture look-ups, a pick
// finds the texture point under a ray, and a painted pixel box finds the
// drawing parts (surfaces) and cache faces (subdivision surfaces) to redraw.
// Also which of them command 33007's start takes.

#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintIndex.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/paint/QxPaintSessionStart.h"
#include "nurbs/QxBSplineCurve.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/nurbs_surface_test_shapes.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// Gives control face `face` a mapping of `kind` with the corner values
// (u0..u3, v0..v3) at its corners (0,0), (1,0), (1,1), (0,1).
void paintSurfaceMapFace(QxSDivSurfaceFigure& figure, int face, int kind, QxTexture& texture,
                         const float u[4], const float v[4]) {
    QxSDivFace& target = *figure.controlMesh()->faces[static_cast<std::size_t>(face)];
    if (!target.texCoords)
        target.texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    auto coords = std::make_unique<QxTexCoords>(4);
    for (int k = 0; k < 4; ++k) {
        coords->getU()[k] = u[k];
        coords->getV()[k] = v[k];
    }
    const QxTexture* pointer = &texture;
    std::memcpy(&coords->identifier, &pointer, sizeof pointer);
    target.texCoords[static_cast<std::size_t>(kind)] = std::move(coords);
}

// The cube [-1, 1]^3 with face i mapped to the strip u in [i / 6, (i + 1) / 6],
// v in [0.1, 0.9] of the texture.
std::unique_ptr<QxSDivSurfaceFigure> paintSurfaceStripCube(QxTexture& texture) {
    auto figure = sdivfig::makeCubeFigure();
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) / 6.0f;
        const float b = static_cast<float>(i + 1) / 6.0f;
        const float u[4] = {a, b, b, a};
        const float v[4] = {0.1f, 0.1f, 0.9f, 0.9f};
        paintSurfaceMapFace(*figure, i, 0, texture, u, v);
    }
    figure->updateSubdivision();
    return figure;
}

std::vector<std::pair<int, int>> paintSurfacePairs(const std::vector<int>& figures,
                                                   const std::vector<int>& faces) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < figures.size(); ++i)
        out.emplace_back(figures[i], faces[i]);
    return out;
}

} // namespace

class PaintSurfaceIndexTest : public ::testing::Test {
protected:
    QxTexture texture{QxImageBuffer(600, 600), nullptr};
    QxTexture other{QxImageBuffer(16, 16), nullptr};
    std::vector<QxModelFigure*> figures;
};

// A flat bicubic patch over the unit square (one knot span, so x is linear
// in the parameter s, y in t) textured with u = 0.25 + 2 s, v = 0.5 t.
TEST_F(PaintSurfaceIndexTest, NurbsPatchPicksItsTexturePointAndRedrawsItsPartOnce) {
    auto surface = surface_test::makeFigure(surface_test::flatSurface(), 6);
    surface->setTextureBinding(0, &texture, 0.25f, 0.0f, 2.0f, 0.5f);
    surface->setTextureBinding(3, &other, 0.0f, 0.0f, 1.0f, 1.0f);
    figures.push_back(surface.get());
    QxPaintIndex index(figures, 0);
    index.build({0});
    ASSERT_EQ(index.faces().size(), static_cast<std::size_t>(surface->getTriangleCount()));
    ASSERT_EQ(index.textures().size(), 2u) << "every kind's texture is registered";
    EXPECT_EQ(index.textures()[0], &texture);
    EXPECT_EQ(index.spaceIndex().getCount(), surface->getTriangleCount());
    EXPECT_TRUE(index.isMoveToolUnavailable());

    struct Case {
        double x, y;
    };
    for (const Case c : {Case{0.3, 0.6}, Case{0.8, 0.15}, Case{0.5, 0.5}, Case{0.05, 0.95}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        QxPaintTextureHit hit;
        ASSERT_TRUE(index.pickTexturePoint(Qx3DPoint(c.x, c.y, 5), Qx3DPoint(c.x, c.y, -5), hit));
        EXPECT_EQ(hit.texture, &texture);
        // Not reduced into [0, 1): x = 0.8 gives 1.85.
        EXPECT_NEAR(hit.u, 0.25 + 2.0 * c.x, 1e-4);
        EXPECT_NEAR(hit.v, 0.5 * c.y, 1e-4);
        int face = -1;
        Qx3DPoint point;
        ASSERT_TRUE(index.pickSurfacePoint(Qx3DPoint(c.x, c.y, 5), Qx3DPoint(c.x, c.y, -5), face,
                                           point));
        EXPECT_NEAR(point.z, 0.0, 1e-9);
        EXPECT_NEAR(point.x, c.x, 1e-9);
    }
    QxPaintTextureHit miss;
    EXPECT_FALSE(index.pickTexturePoint(Qx3DPoint(1.5, 0.5, 5), Qx3DPoint(1.5, 0.5, -5), miss));

    // Pixels around u 0.5, v 0.25 lie over several triangles of the surface's
    // single patch: one pair. A texture nobody carries finds nothing.
    std::vector<int> figureIndices;
    std::vector<int> faceIndices;
    index.collectFacesInPixelRect(&texture, 330, 160, 270, 140, figureIndices, faceIndices);
    const int part = surface->getTrianglePatchKey(0);
    EXPECT_EQ(paintSurfacePairs(figureIndices, faceIndices),
              (std::vector<std::pair<int, int>>{{0, part}}));
    QxTexture stranger{QxImageBuffer(8, 8), nullptr};
    index.collectFacesInPixelRect(&stranger, 7, 7, 0, 0, figureIndices, faceIndices);
    EXPECT_EQ(figureIndices.size(), 1u);
}

TEST_F(PaintSurfaceIndexTest, TrimmedNurbsPatchPicksThroughItsStoredTriangles) {
    // The flat patch trimmed to the parameter square [0.25, 0.75]^2: its
    // triangles and their corner parameters come from the stored
    // tessellation, each triangle being its own drawing part.
    auto surface = surface_test::makeFigure(surface_test::flatSurface(), 4);
    surface->addTrimCurve(nullptr,
                          new QxBSplineCurve(tess_test::rectangle(0.25, 0.25, 0.75, 0.75)));
    surface->update();
    ASSERT_TRUE(surface->isTrimmed());
    ASSERT_GT(surface->getTriangleCount(), 1);
    surface->setTextureBinding(0, &texture, 0.25f, 0.0f, 2.0f, 0.5f);
    figures.push_back(surface.get());
    QxPaintIndex index(figures, 0);
    index.build({0});
    ASSERT_EQ(index.faces().size(), static_cast<std::size_t>(surface->getTriangleCount()));
    struct Case {
        double x, y;
    };
    for (const Case c : {Case{0.5, 0.4}, Case{0.3, 0.7}, Case{0.62, 0.33}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        QxPaintTextureHit hit;
        ASSERT_TRUE(index.pickTexturePoint(Qx3DPoint(c.x, c.y, 5), Qx3DPoint(c.x, c.y, -5), hit));
        EXPECT_NEAR(hit.u, 0.25 + 2.0 * c.x, 1e-4);
        EXPECT_NEAR(hit.v, 0.5 * c.y, 1e-4);
    }
    QxPaintTextureHit outside;
    EXPECT_FALSE(
        index.pickTexturePoint(Qx3DPoint(0.1, 0.1, 5), Qx3DPoint(0.1, 0.1, -5), outside));
    // The whole texture: every triangle's pair once, ascending.
    std::vector<int> figureIndices;
    std::vector<int> faceIndices;
    index.collectFacesInPixelRect(&texture, 599, 599, 0, 0, figureIndices, faceIndices);
    std::vector<std::pair<int, int>> expected;
    for (int t = 0; t < surface->getTriangleCount(); ++t)
        expected.emplace_back(0, t);
    EXPECT_EQ(paintSurfacePairs(figureIndices, faceIndices), expected);
}

TEST_F(PaintSurfaceIndexTest, NurbsPartsOfTheBoxComeOnceEachAfterTheOtherFaces) {
    // Two knot spans each way: four patches; a box across the middle of the
    // texture touches all four.
    auto surface = surface_test::makeFigure(surface_test::flatSurface(5, 5), 4);
    surface->setTextureBinding(0, &texture, 0.0f, 0.0f, 1.0f, 1.0f);
    figures.push_back(surface.get());
    QxPaintIndex index(figures, 0);
    index.build({0});
    std::set<int> expectedParts;
    for (int t = 0; t < surface->getTriangleCount(); ++t)
        expectedParts.insert(surface->getTrianglePatchKey(t));
    ASSERT_EQ(expectedParts.size(), 4u);
    std::vector<int> figureIndices;
    std::vector<int> faceIndices;
    index.collectFacesInPixelRect(&texture, 310, 310, 290, 290, figureIndices, faceIndices);
    std::vector<std::pair<int, int>> expected;
    for (const int part : expectedParts)
        expected.emplace_back(0, part);
    EXPECT_EQ(paintSurfacePairs(figureIndices, faceIndices), expected);
}

TEST_F(PaintSurfaceIndexTest, SubdivisionCubePicksTheFaceCentreThroughItsCorners) {
    auto cube = paintSurfaceStripCube(texture);
    figures.push_back(cube.get());
    QxPaintIndex index(figures, 0);
    index.build({0});
    ASSERT_GT(cube->getSubdividedTriangleCount(), 0);
    EXPECT_EQ(index.faces().size(), static_cast<std::size_t>(cube->getSubdividedTriangleCount()));
    ASSERT_EQ(index.textures().size(), 1u);
    EXPECT_TRUE(index.isMoveToolUnavailable());

    // A ray along each axis meets a face at its centre, whose coordinates are
    // the middle of the face's strip (the bilinear centre of its corners).
    struct Case {
        Qx3DPoint from;
        int face; // the control face met
    };
    const Case cases[] = {{{0, 0, -5}, 0}, {{0, 0, 5}, 1}, {{0, -5, 0}, 2},
                          {{5, 0, 0}, 3},  {{0, 5, 0}, 4}, {{-5, 0, 0}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        QxPaintTextureHit hit;
        ASSERT_TRUE(index.pickTexturePoint(c.from, c.from * -1.0, hit));
        EXPECT_EQ(hit.texture, &texture);
        EXPECT_NEAR(hit.u, (c.face + 0.5) / 6.0, 1e-5);
        EXPECT_NEAR(hit.v, 0.5, 1e-5);
    }

    // Off the centre: the hit's coordinates are the barycentric blend of the
    // corner values of the very triangle met (its centroid, seen along its
    // normal, gives their mean).
    for (const std::int64_t t : {std::int64_t{5}, std::int64_t{46}, std::int64_t{101}}) {
        SCOPED_TRACE(t);
        QxSDivSubdividedTriangle cell;
        ASSERT_TRUE(cube->getSubdividedTriangle(t, cell));
        QxTexture* carried = nullptr;
        double u[3];
        double v[3];
        ASSERT_TRUE(cube->getSubdividedTriangleTexCoords(t, 0, carried, u, v));
        const Qx3DPoint centroid =
            (cell.positions[0] + cell.positions[1] + cell.positions[2]) * (1.0 / 3.0);
        Qx3DPoint normal = Qx3DPoint::cross(cell.positions[1] - cell.positions[0],
                                            cell.positions[2] - cell.positions[0]);
        normal = normal * (1.0 / normal.length());
        QxPaintTextureHit hit;
        ASSERT_TRUE(index.pickTexturePoint(centroid + normal, centroid - normal * 0.01, hit));
        EXPECT_NEAR(hit.u, (u[0] + u[1] + u[2]) / 3.0, 1e-5);
        EXPECT_NEAR(hit.v, (v[0] + v[1] + v[2]) / 3.0, 1e-5);
    }
}

TEST_F(PaintSurfaceIndexTest, SubdividedTriangleCornersAgreeWhereTrianglesMeet) {
    // One quad mapped to the unit square in kind 2: its cache faces split it
    // into cells whose triangles meet at shared grid points, and every
    // triangle touching a point must give it the same coordinates (a wrong
    // corner order or parameter would tear the texture).
    auto quad = sdivfig::makeQuadFigure();
    const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    paintSurfaceMapFace(*quad, 0, 2, texture, u, v);
    quad->updateSubdivision();
    const std::int64_t count = quad->getSubdividedTriangleCount();
    ASSERT_GT(count, 8);
    std::vector<std::pair<Qx3DPoint, std::pair<double, double>>> seen;
    int shared = 0;
    for (std::int64_t t = 0; t < count; ++t) {
        QxSDivSubdividedTriangle cell;
        ASSERT_TRUE(quad->getSubdividedTriangle(t, cell));
        QxTexture* carried = nullptr;
        double tu[3];
        double tv[3];
        EXPECT_FALSE(quad->getSubdividedTriangleTexCoords(t, 0, carried, tu, tv));
        ASSERT_TRUE(quad->getSubdividedTriangleTexCoords(t, 2, carried, tu, tv));
        EXPECT_EQ(carried, &texture);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(testing::Message() << "triangle " << t << " corner " << k);
            EXPECT_GE(tu[k], -1e-6);
            EXPECT_LE(tu[k], 1.0 + 1e-6);
            for (const auto& [point, uv] : seen)
                if ((point - cell.positions[k]).length() < 1e-6) {
                    ++shared;
                    EXPECT_NEAR(uv.first, tu[k], 1e-6);
                    EXPECT_NEAR(uv.second, tv[k], 1e-6);
                }
            seen.push_back({cell.positions[k], {tu[k], tv[k]}});
        }
    }
    EXPECT_GT(shared, 0);
}

TEST_F(PaintSurfaceIndexTest, SubdivisionPixelBoxFindsTheCacheFacesOfTheTrianglesUnderIt) {
    auto cube = paintSurfaceStripCube(texture);
    figures.push_back(cube.get());
    QxPaintIndex index(figures, 0);
    index.build({0});
    const std::int64_t count = cube->getSubdividedTriangleCount();
    // Pixel boxes inside face 1's strip (u 100..200 of 600), at its middle
    // and near its lower edge; one across faces 2 and 3.
    struct Box {
        int minX, minY, maxX, maxY;
    };
    for (const Box b : {Box{137, 283, 151, 311}, Box{103, 63, 117, 77}, Box{287, 401, 313, 419}}) {
        SCOPED_TRACE(testing::Message() << b.minX << ", " << b.minY);
        std::vector<int> figureIndices;
        std::vector<int> faceIndices;
        index.collectFacesInPixelRect(&texture, b.maxX, b.maxY, b.minX, b.minY, figureIndices,
                                      faceIndices);
        // The same by brute force over every subdivided triangle: one pair
        // per triangle whose coordinate box meets the pixel box, in
        // triangle order.
        const double lowU = b.minX / 600.0;
        const double highU = b.maxX / 600.0;
        const double lowV = b.minY / 600.0;
        const double highV = b.maxY / 600.0;
        std::vector<std::pair<int, int>> expected;
        for (std::int64_t t = 0; t < count; ++t) {
            QxTexture* carried = nullptr;
            double u[3];
            double v[3];
            ASSERT_TRUE(cube->getSubdividedTriangleTexCoords(t, 0, carried, u, v));
            const double triLowU = std::min({u[0], u[1], u[2]});
            const double triHighU = std::max({u[0], u[1], u[2]});
            const double triLowV = std::min({v[0], v[1], v[2]});
            const double triHighV = std::max({v[0], v[1], v[2]});
            if (triLowU <= highU && triHighU >= lowU && triLowV <= highV && triHighV >= lowV)
                expected.emplace_back(0, cube->getSubdividedTriangleFace(t));
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(paintSurfacePairs(figureIndices, faceIndices), expected);
        // Triangles of one cache face repeat its pair.
        std::set<std::pair<int, int>> distinct(expected.begin(), expected.end());
        EXPECT_LT(distinct.size(), expected.size());
    }
}

TEST_F(PaintSurfaceIndexTest, SurfacesWithoutTheShownKindAreNotPicked) {
    auto cube = paintSurfaceStripCube(texture);
    auto surface = surface_test::makeFigure(surface_test::flatSurface(), 4);
    surface->setTextureBinding(0, &texture, 0.0f, 0.0f, 1.0f, 1.0f);
    figures.push_back(cube.get());
    figures.push_back(surface.get());
    // Bump shown: both carry colour textures only, so they are indexed
    // (for redraws) but a texture pick and a surface pick find nothing.
    QxPaintIndex index(figures, 1);
    index.build({0, 1});
    EXPECT_EQ(index.faces().size(),
              static_cast<std::size_t>(cube->getSubdividedTriangleCount() +
                                       surface->getTriangleCount()));
    const Qx3DPoint starts[] = {Qx3DPoint(0, 0, 5), Qx3DPoint(0.5, 0.5, 5)};
    for (const Qx3DPoint& from : starts) {
        QxPaintTextureHit hit;
        EXPECT_FALSE(index.pickTexturePoint(from, from - Qx3DPoint(0, 0, 10), hit));
        int face = -1;
        Qx3DPoint point;
        EXPECT_FALSE(index.pickSurfacePoint(from, from - Qx3DPoint(0, 0, 10), face, point));
        EXPECT_EQ(face, -1);
    }
}

class PaintSurfaceStartTest : public DocumentFixture {
protected:
    PaintSurfaceStartTest() { QxPaintToolSettings::forgetRemembered(); }
    ~PaintSurfaceStartTest() override {
        if (views.handler != nullptr)
            views.resetToDefaultInteraction();
        QxPaintToolSettings::forgetRemembered();
    }
    QxTexture texture{QxImageBuffer(8, 8), nullptr};
};

TEST_F(PaintSurfaceStartTest, SurfacesTakePartByTheirSelectionAndTextures) {
    // Face 0 textured, face 1 not.
    auto sdiv = sdivfig::makeCubeFigure();
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    paintSurfaceMapFace(*sdiv, 0, 4, texture, u, v);
    sdiv->updateSubdivision();
    auto surface = surface_test::makeFigure(surface_test::flatSurface(), 4);
    surface->setTextureBinding(5, &texture, 0.0f, 0.0f, 1.0f, 1.0f);
    auto plainSurface = surface_test::makeFigure(surface_test::flatSurface(), 4);
    QxSDivSurfaceFigure* cube = sdiv.get();
    QxNurbsSurfaceFigure* textured = surface.get();
    QxNurbsSurfaceFigure* plain = plainSurface.get();
    document->addFigure(sdiv.release());
    document->addFigure(surface.release());
    document->addFigure(plainSurface.release());

    struct Case {
        const char* what;
        bool cubeSelected;
        int cubeFace; // selected face, or -1
        bool surfaceSelected;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"nothing selected", false, -1, false, {}},
        {"an untextured face", false, 1, false, {}},
        {"the textured face", false, 0, false, {0}},
        {"the whole cube", true, -1, false, {0}},
        {"a textured surface", false, -1, true, {1}},
        {"both", true, -1, true, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cube->select(c.cubeSelected);
        cube->faceSelection.clear();
        if (c.cubeFace >= 0) {
            ASSERT_TRUE(cube->selectFace(c.cubeFace, true));
        }
        textured->select(c.surfaceSelected);
        plain->select(true); // without a binding it never takes part
        EXPECT_EQ(collectPaintFigures(*document, 0), c.expected);
    }
}

TEST_F(PaintSurfaceStartTest, PaintingOnlySurfacesLeavesTheMoveToolOff) {
    auto sdiv = sdivfig::makeCubeFigure();
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    paintSurfaceMapFace(*sdiv, 2, 0, texture, u, v);
    sdiv->updateSubdivision();
    QxSDivSurfaceFigure* cube = sdiv.get();
    document->addFigure(sdiv.release());
    cube->selectFace(2, true);
    ASSERT_TRUE(startPaintFromSelection(*document, views));
    auto* handler = dynamic_cast<QxPaintSessionHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->index().faces().size(),
              static_cast<std::size_t>(cube->getSubdividedTriangleCount()))
        << "every subdivided triangle, whatever faces are selected";
    EXPECT_FALSE(handler->isMoveToolEnabled());
    views.resetToDefaultInteraction();
}

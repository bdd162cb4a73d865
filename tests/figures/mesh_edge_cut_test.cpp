#include "figures/trimesh/QxTriangleMeshEdgeCut.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Looking down -z: screen x = x, screen y = -y (pixel rows grow downwards).
Qx3DTMatrix topView() {
    const double m[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return Qx3DTMatrix(m);
}

// The same with the eye at z = 5: w = 5 - z.
Qx3DTMatrix perspectiveView() {
    const double m[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 5};
    return Qx3DTMatrix(m);
}

std::vector<Qx3DSegment> shortStrokeDown(const std::vector<std::array<double, 2>>& points) {
    std::vector<Qx3DSegment> lines;
    for (const auto& p : points) {
        lines.emplace_back(Qx3DPoint(p[0], p[1], 4), Qx3DPoint(p[0], p[1], -4));
    }
    return lines;
}

std::unique_ptr<QxTriangleMesh> meshOf(const std::vector<Qx3DTriangle>& triangles) {
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (const auto& t : triangles) {
        mesh->addTriangle(t, 0.00005);
    }
    mesh->buildTopology();
    return mesh;
}

// The triangle (0,0,0), (2,0,0), (0,2,0), front side up (towards the eye).
const Qx3DTriangle kFrontTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});

void meshEdgeCutExpectNear(const Qx3DPoint& a, const Qx3DPoint& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST(MeshEdgeCut, CuttingSurfaceHasTwoTrianglesPerLinePair) {
    EXPECT_TRUE(buildEdgeCuttingSurface({}).empty());
    EXPECT_TRUE(buildEdgeCuttingSurface(shortStrokeDown({{0, 0}})).empty());
    const auto surface = buildEdgeCuttingSurface(shortStrokeDown({{0, 0}, {1, 0}, {1, 1}}));
    ASSERT_EQ(surface.size(), 4u);
    // (start i, start i+1, end i) and (start i+1, end i+1, end i)
    meshEdgeCutExpectNear(surface[0].getVertex1(), Qx3DPoint(1, 0, 4));
    meshEdgeCutExpectNear(surface[1].getVertex1(), Qx3DPoint(1, 0, -4));
    meshEdgeCutExpectNear(surface[1].getVertex2(), Qx3DPoint(0, 0, -4));
}

TEST(MeshEdgeCut, SplitPatternsCoverTheTriangleWithTheSameOrientation) {
    const Qx3DPoint corners[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    const double s[3] = {0.3, 0.6, 0.2};
    for (int code = 1; code <= 7; ++code) {
        SCOPED_TRACE(code);
        QxEdgeSplitPattern pattern;
        const int count = getEdgeSplitPattern(code, pattern);
        ASSERT_EQ(count, 2 + (code == 3 || code == 5 || code == 6) + 2 * (code == 7));
        double area = 0.0;
        for (int p = 0; p < count; ++p) {
            const auto& ids = pattern[static_cast<std::size_t>(p)];
            const Qx3DTriangle t(getSplitCornerPoint(corners, s, ids[0]),
                                 getSplitCornerPoint(corners, s, ids[1]),
                                 getSplitCornerPoint(corners, s, ids[2]));
            const double z = t.getNormal().z;
            EXPECT_GT(z, 0.0); // never flipped
            area += 0.5 * z;
            for (int k = 0; k < 3; ++k) {
                const int id = ids[static_cast<std::size_t>(k)];
                if (id >= 3) {
                    EXPECT_TRUE(code & (1 << (id - 3))) << "split point on an uncut edge";
                }
            }
        }
        EXPECT_NEAR(area, 2.0, 1e-12);
    }
    QxEdgeSplitPattern unused;
    EXPECT_EQ(getEdgeSplitPattern(0, unused), 0);
    EXPECT_EQ(getEdgeSplitPattern(8, unused), 0);
}

struct CrossingCase {
    const char* name;
    std::vector<Qx3DTriangle> triangles;
    std::vector<std::array<double, 2>> stroke;
    bool frontOnly;
    bool perspective;
    int expectedCrossings;
};

void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeCrossingCases : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(EdgeCrossingCases, FindsTheCrossedEdges) {
    const CrossingCase& c = GetParam();
    const auto mesh = meshOf(c.triangles);
    const auto crossings = findCrossedMeshEdges(*mesh, shortStrokeDown(c.stroke), c.frontOnly,
                                                c.perspective ? perspectiveView() : topView());
    EXPECT_EQ(static_cast<int>(crossings.size()), c.expectedCrossings);
}

// The edge (0,0,0) -> (1,0,0) of a front-facing triangle, crossed by the
// vertical plane x = X: the crossing parameter is X.
std::vector<Qx3DTriangle> unitEdgeTriangle() {
    return {Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 3, 0})};
}
// Two triangles sharing the edge (1, -1) - (1, 1), both facing away (-z).
std::vector<Qx3DTriangle> backPair() {
    return {Qx3DTriangle({0, -1, 0}, {1, 1, 0}, {1, -1, 0}),
            Qx3DTriangle({1, -1, 0}, {1, 1, 0}, {2, 0, 0})};
}
// A fold: the first triangle faces the eye, the second is folded under it
// along their shared edge (1, -1) - (1, 1) and so faces away.
std::vector<Qx3DTriangle> mixedPair() {
    return {Qx3DTriangle({0, -1, 0}, {1, -1, 0}, {1, 1, 0}),
            Qx3DTriangle({1, 1, 0}, {1, -1, 0}, {0.5, 0, -1})};
}

INSTANTIATE_TEST_SUITE_P(
    MeshEdgeCut, EdgeCrossingCases,
    ::testing::Values(
        // Only the base edge (y = 0) reaches the line y = -0.5 .. 0.5 at x.
        CrossingCase{"TAtEndTolerance",
                     unitEdgeTriangle(),
                     {{1.00004, -0.5}, {1.00004, 0.5}},
                     false,
                     false,
                     1},
        CrossingCase{"TBeyondEndTolerance",
                     unitEdgeTriangle(),
                     {{1.0001, -0.5}, {1.0001, 0.5}},
                     false,
                     false,
                     0},
        CrossingCase{"TBelowStartTolerance",
                     unitEdgeTriangle(),
                     {{4e-5, -0.5}, {4e-5, 0.5}},
                     false,
                     false,
                     0},
        CrossingCase{"TAboveStartTolerance",
                     unitEdgeTriangle(),
                     {{6e-5, -0.5}, {6e-5, 0.5}},
                     false,
                     false,
                     1},
        // The shared edge x = 1 crossed by the line y = 0 from x = 0.5 to 1.5
        // (the outer edges of the pair are not reached).
        CrossingCase{"BothFacesAwayFrontOnly", backPair(), {{0.9, 0}, {1.1, 0}}, true, false, 0},
        CrossingCase{"BothFacesAwayAllSides", backPair(), {{0.9, 0}, {1.1, 0}}, false, false, 1},
        CrossingCase{"OneFaceTowardsFrontOnly", mixedPair(), {{0.9, 0}, {1.1, 0}}, true, false, 1},
        // Corner (2, 0, 6) behind the eye at z = 5: the edges to it are never
        // cut, whatever the flag; the base edge still is.
        CrossingCase{"EndBehindEye",
                     {Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {2, 0.5, 6})},
                     {{0.5, -0.5}, {0.5, 1}},
                     false,
                     true,
                     1},
        CrossingCase{"EndBehindEyeFrontOnly",
                     {Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {2, 0.5, 6})},
                     {{0.5, -0.5}, {0.5, 1}},
                     true,
                     true,
                     0},
        CrossingCase{"SingleLineCutsNothing", {kFrontTriangle}, {{0.5, -1}}, false, false, 0}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) {
        return std::string(info.param.name);
    });

// A stroke crossing edge 2 at (0, 0.5), edge 0 at (0.5, 0) and, after a
// detour outside, edge 1 at (1, 1): s = 0.25, 0.5 and 0.75.
const std::vector<std::array<double, 2>> kThreeEdgeStroke = {
    {-0.5, 1.0}, {3.0, -2.5}, {2.0, 2.0}, {0.5, 0.5}};

TEST(MeshEdgeCut, AllThreeEdgesCrossedGiveFourTrianglesWithTheMiddleLast) {
    QxTriangleMeshFigure figure;
    figure.setShape(meshOf({kFrontTriangle}).release());
    auto entry = std::make_unique<QxTriangleTexCoords>();
    const float u[3] = {0.0f, 1.0f, 0.2f};
    const float v[3] = {0.5f, 0.0f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        entry->u[k] = u[k];
        entry->v[k] = v[k];
    }
    figure.setTriangleTextureCoords(std::move(entry), 0, kTextureBump);
    figure.selectTriangle(0, true);

    auto record =
        cutMeshEdgesByViewLines(figure, shortStrokeDown(kThreeEdgeStroke), true, topView());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(figure.getTriangleCount(), 4);
    Qx3DTriangle middle;
    figure.getMesh()->getTriangle(3, middle);
    meshEdgeCutExpectNear(middle.getVertex0(), Qx3DPoint(0.5, 0, 0));
    meshEdgeCutExpectNear(middle.getVertex1(), Qx3DPoint(1, 1, 0));
    meshEdgeCutExpectNear(middle.getVertex2(), Qx3DPoint(0, 0.5, 0));

    // Texture values at a split point: (1 - s) c_k + s c_k+1.
    const QxTriangleTexCoords* split = figure.getTriangleTextureCoords(kTextureBump, 3);
    ASSERT_NE(split, nullptr);
    const double expectedU[3] = {0.75 * 0.0 + 0.25 * 1.0, 0.5 * 1.0 + 0.5 * 0.2,
                                 0.25 * 0.2 + 0.75 * 0.0};
    const double expectedV[3] = {0.75 * 0.5 + 0.25 * 0.0, 0.5 * 0.0 + 0.5 * 1.0,
                                 0.25 * 1.0 + 0.75 * 0.5};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(split->u[k], expectedU[k], 1e-6);
        EXPECT_NEAR(split->v[k], expectedV[k], 1e-6);
    }
    // The corner triangle (c0, P0, P2) keeps c0's values.
    const QxTriangleTexCoords* corner = figure.getTriangleTextureCoords(kTextureBump, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_FLOAT_EQ(corner->u[0], 0.0f);
    EXPECT_FLOAT_EQ(corner->v[0], 0.5f);
    EXPECT_TRUE(figure.partSelection.empty());

    record->undo();
    EXPECT_EQ(figure.getTriangleCount(), 1);
    const QxTriangleTexCoords* restored = figure.getTriangleTextureCoords(kTextureBump, 0);
    ASSERT_NE(restored, nullptr);
    EXPECT_FLOAT_EQ(restored->u[1], 1.0f);
    record->redo();
    EXPECT_EQ(figure.getTriangleCount(), 4);
}

TEST(MeshEdgeCut, SharedEdgeSplitsBothNeighboursAndKeepsTheOthersAndTheirData) {
    // A strip of three triangles; the stroke crosses only the edge shared by
    // the first two.
    QxTriangleMeshFigure figure;
    figure.setShape(meshOf({Qx3DTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0}),
                            Qx3DTriangle({2, 0, 0}, {2, 2, 0}, {0, 2, 0}),
                            Qx3DTriangle({2, 0, 0}, {4, 0, 0}, {2, 2, 0})})
                        .release());
    QxMaterial* const marker = reinterpret_cast<QxMaterial*>(0x10);
    figure.setPartialMaterial(0, marker);
    auto entry = std::make_unique<QxTriangleTexCoords>();
    entry->u[0] = 0.7f;
    figure.setTriangleTextureCoords(std::move(entry), 2, kTextureStandard);

    // The line x - y = 0 between (0.5, 0.5) and (1.5, 1.5) crosses the
    // diagonal (2,0)-(0,2) at (1, 1) only.
    auto record = cutMeshEdgesByViewLines(figure, shortStrokeDown({{0.6, 0.6}, {1.4, 1.4}}), false,
                                          topView());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(figure.getTriangleCount(), 5);
    // The untouched third triangle comes first now, with its entry.
    Qx3DTriangle first;
    figure.getMesh()->getTriangle(0, first);
    meshEdgeCutExpectNear(first.getVertex1(), Qx3DPoint(4, 0, 0));
    ASSERT_NE(figure.getTriangleTextureCoords(kTextureStandard, 0), nullptr);
    EXPECT_FLOAT_EQ(figure.getTriangleTextureCoords(kTextureStandard, 0)->u[0], 0.7f);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(figure.getTriangleTextureCoords(kTextureStandard, i), nullptr);
    }
    // Materials follow: none for the third, the first's for its two pieces.
    ASSERT_NE(figure.getPartialMaterials(), nullptr);
    const std::vector<QxMaterial*> expected = {nullptr, marker, marker, nullptr, nullptr};
    EXPECT_EQ(*figure.getPartialMaterials(), expected);
    // The split point is one vertex shared by all four new triangles.
    EXPECT_EQ(figure.getMesh()->getVertexCount(), 6);
}

TEST(MeshEdgeCut, NoCrossingGivesNoRecordAndLeavesTheFigure) {
    QxTriangleMeshFigure figure;
    figure.setShape(meshOf({kFrontTriangle}).release());
    figure.selectTriangle(0, true);
    EXPECT_EQ(cutMeshEdgesByViewLines(figure, shortStrokeDown({{5, 5}, {6, 6}}), false, topView()),
              nullptr);
    EXPECT_EQ(cutMeshEdgesByViewLines(figure, shortStrokeDown({{0.5, -1}}), false, topView()),
              nullptr);
    EXPECT_EQ(figure.getTriangleCount(), 1);
    EXPECT_TRUE(figure.isPartSelected(0));
}

} // namespace

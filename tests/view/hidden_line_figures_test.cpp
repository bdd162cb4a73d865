// What each figure kind gives a hidden-line run: lines (after clipping to a
// generous parallel view looking down −z) and occluders.

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "view/QxHiddenLineFigures.h"
#include "view/QxHiddenLineRun.h"
#include "tests/view/hidden_line_test_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

QxTriangleMesh* hlFigMesh(const std::vector<Qx3DPoint>& points,
                          const std::vector<std::array<int, 3>>& faces) {
    auto* mesh = new QxTriangleMesh;
    for (const auto& f : faces)
        mesh->addTriangle(Qx3DTriangle(points[static_cast<std::size_t>(f[0])],
                                       points[static_cast<std::size_t>(f[1])],
                                       points[static_cast<std::size_t>(f[2])]),
                          1e-6);
    mesh->buildTopology();
    return mesh;
}

// An axis-aligned cube of side 100 in front of the viewer, faces outward.
std::unique_ptr<QxTriangleMeshFigure> hlFigCube() {
    std::vector<Qx3DPoint> p;
    for (int k = 0; k < 8; ++k)
        p.emplace_back(200 + 100 * (k & 1), -200 - 100 * ((k >> 1) & 1), -50 + 100 * (k >> 2));
    // The corners of each side in order around it; turned to face outward.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const Qx3DPoint centre(250, -250, 0);
    std::vector<std::array<int, 3>> faces;
    for (const auto& q : quads) {
        const auto at = [&p](int k) { return p[static_cast<std::size_t>(k)]; };
        const Qx3DPoint n = Qx3DTriangle(at(q[0]), at(q[1]), at(q[2])).getNormal();
        const bool outward = Qx3DPoint::dot(n, at(q[0]) - centre) > 0;
        if (outward) {
            faces.push_back({q[0], q[1], q[2]});
            faces.push_back({q[0], q[2], q[3]});
        } else {
            faces.push_back({q[0], q[2], q[1]});
            faces.push_back({q[0], q[3], q[2]});
        }
    }
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(hlFigMesh(p, faces));
    return figure;
}

TEST(HiddenLineFiguresTest, CubeGivesItsCreasesOrEveryEdge) {
    struct Case {
        const char* name;
        bool smooth;
        float angle;
        std::size_t lines;
    };
    const Case cases[] = {
        {"smooth at 60 degrees", true, 60.0f, 12},
        {"smooth off", false, 60.0f, 18},
        // Creases of 90 degrees stay below a smoothing angle of 100; what is
        // left are the cube's outline edges, silhouettes between the top
        // face and the sides seen edge-on.
        {"smooth at 100 degrees", true, 100.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cube = hlFigCube();
        cube->smoothShading = c.smooth;
        cube->smoothingAngle = c.angle;
        QxHiddenLineRun run;
        setUpHiddenLineTestView(run);
        addHiddenLineFigure(*cube, 7, run);
        EXPECT_EQ(run.lineCount(), c.lines);
        ASSERT_EQ(run.occluderCount(), 12u);
        EXPECT_EQ(run.occluderFigure(0), 7);
        // No diagonal of a square face: every line runs along one axis.
        if (c.smooth) {
            for (std::size_t i = 0; i < run.lineCount(); ++i) {
                const Qx3DPoint d = run.line(i).getDirection();
                const int axes = (std::fabs(d.x) > 1e-9) + (std::fabs(d.y) > 1e-9) +
                                 (std::fabs(d.z) > 1e-9);
                EXPECT_EQ(axes, 1);
            }
        }
    }
}

TEST(HiddenLineFiguresTest, HingeEdgeFollowsSmoothingAngleAndSilhouette) {
    struct Case {
        const char* name;
        double hingeDegrees; // angle between the two face normals
        float smoothingAngle;
        bool hingeAdded;
    };
    const Case cases[] = {
        {"exactly the smoothing angle", 60, 60.0f, true},
        {"flatter than the smoothing angle", 50, 60.0f, false},
        {"sharper than the smoothing angle", 70, 60.0f, true},
        // The second face turns away from the viewer: a silhouette, whatever
        // the smoothing angle.
        {"silhouette", 120, 150.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double a = c.hingeDegrees * std::numbers::pi / 180.0;
        const Qx3DPoint P(200, -400, 0), Q(600, -400, 0), R(400, -300, 0);
        const Qx3DPoint S(400, -400 - 100 * std::cos(a), -100 * std::sin(a));
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        figure->setShape(hlFigMesh({P, Q, R, S}, {{0, 1, 2}, {1, 0, 3}}));
        figure->smoothingAngle = c.smoothingAngle;
        QxHiddenLineRun run;
        setUpHiddenLineTestView(run);
        addHiddenLineTriangleMesh(*figure, 0, run);
        EXPECT_EQ(run.lineCount(), c.hingeAdded ? 5u : 4u);
        EXPECT_EQ(run.occluderCount(), 2u);
    }
}

TEST(HiddenLineFiguresTest, SilhouetteNeedsTheThresholdStrictlyBetween) {
    struct Case {
        double d1, d2;
        bool silhouette;
    };
    const Case cases[] = {{-1, 1, true},           {1, -1, true},         {-1, -0.5, false},
                          {-0.0001, 1, false},     {-1, -0.0001, false},  {-0.00011, 0, true},
                          {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isHiddenLineSilhouette(c.d1, c.d2, QxHiddenLine::meshSilhouette), c.silhouette)
            << c.d1 << " " << c.d2;
}

TEST(HiddenLineFiguresTest, SimpleFiguresGiveTheirEdges) {
    QxHiddenLineRun run;
    setUpHiddenLineTestView(run);
    QxLineSegmentFigure segment;
    segment.setShape(new Qx3DSegment(Qx3DPoint(10, -10, 0), Qx3DPoint(90, -10, 0)));
    addHiddenLineFigure(segment, 0, run);
    EXPECT_EQ(run.lineCount(), 1u);
    EXPECT_EQ(run.occluderCount(), 0u);

    QxPointListShape list;
    list.setPoints({Qx3DPoint(10, -20, 0), Qx3DPoint(50, -20, 0), Qx3DPoint(50, -60, 0),
                    Qx3DPoint(90, -60, 0)});
    QxPolylineFigure polyline(list, nullptr);
    addHiddenLineFigure(polyline, 1, run);
    EXPECT_EQ(run.lineCount(), 4u);
    EXPECT_EQ(run.occluderCount(), 0u);
}

// A degree-2 curve through 5 control points with the given knots, drawn with
// 4 pieces a span.
std::unique_ptr<QxNurbsCurveFigure> hlFigCurve(const std::vector<double>& knots) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 5; ++i)
        points.emplace_back(100 + 100 * i, -300 - 50 * (i % 2), 0, 1);
    auto figure =
        std::make_unique<QxNurbsCurveFigure>(new QxNurbsCurve(knots, 2, points, false), nullptr);
    figure->drawPrecision = 4;
    figure->updateDrawPoints();
    return figure;
}

TEST(HiddenLineFiguresTest, CurveSkipsZeroLengthSpans) {
    struct Case {
        const char* name;
        std::vector<double> knots;
        std::size_t lines;
    };
    const Case cases[] = {
        {"three spans", {0, 0, 0, 1, 2, 3, 3, 3}, 12},
        {"repeated inner knot", {0, 0, 0, 1, 1, 2, 2, 2}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = hlFigCurve(c.knots);
        ASSERT_EQ(curve->drawPoints.size(), 3u * 13u);
        QxHiddenLineRun run;
        setUpHiddenLineTestView(run);
        addHiddenLineFigure(*curve, 0, run);
        EXPECT_EQ(run.lineCount(), c.lines);
        EXPECT_EQ(run.occluderCount(), 0u);
        for (std::size_t i = 0; i < run.lineCount(); ++i)
            EXPECT_GT(run.line(i).getDirection().length(), 1e-6);
    }
}

// A flat bicubic surface at z = 0 with the given u knots (6 control points
// in u when there are 10 knots, 5 with 9) and one span in v.
std::unique_ptr<QxNurbsSurfaceFigure> hlFigSurface(const std::vector<double>& ku) {
    const std::vector<double> kv{0, 0, 0, 0, 1, 1, 1, 1};
    const int nu = static_cast<int>(ku.size()) - 4;
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < nu; ++i)
            grid.emplace_back(100 + 600.0 * i / (nu - 1), -100 - 600.0 * j / 3, 0.0, 1.0);
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->drawPrecision = 2;
    figure->setShape(new QxNurbsSurface(ku, kv, nu, 4, grid, 3, 3, false, false));
    return figure;
}

TEST(HiddenLineFiguresTest, SurfaceGivesKnotLinesBordersAndCells) {
    struct Case {
        const char* name;
        std::vector<double> knots;
    };
    // Either way two patches of 2 × 2 cells carry lines: each has its first
    // iso-lines in both directions (2 + 2) and the open last border in v
    // (2); the last patch in u adds its open border (2). No silhouettes on a
    // flat surface.
    const Case cases[] = {
        {"two spans", {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {"zero-length middle span", {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto surface = hlFigSurface(c.knots);
        ASSERT_FALSE(surface->getSurface()->isEmpty());
        QxHiddenLineRun run;
        setUpHiddenLineTestView(run);
        addHiddenLineFigure(*surface, 3, run);
        EXPECT_EQ(run.lineCount(), 14u);
        EXPECT_EQ(run.occluderCount(), 16u);
        for (std::size_t i = 0; i < run.lineCount(); ++i)
            EXPECT_GT(run.line(i).getDirection().length(), 1e-6);
    }
}

TEST(HiddenLineFiguresTest, SurfaceClosedInUDrawsItsSeamOnce) {
    // A flat ring at z = 0: 8 control columns around the centre (closed in
    // u, periodic knots), 4 rows outward (one span in v).
    constexpr int nu = 8;
    std::vector<double> ku;
    for (int i = 0; i < nu + 7; ++i)
        ku.push_back(i);
    const std::vector<double> kv{0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < nu; ++i) {
            const double a = 2 * std::numbers::pi * i / nu;
            const double r = 100 + 30 * j;
            grid.emplace_back(500 + r * std::cos(a), -500 + r * std::sin(a), 0.0, 1.0);
        }
    QxNurbsSurfaceFigure figure;
    figure.drawPrecision = 2;
    figure.setShape(new QxNurbsSurface(ku, kv, nu, 4, grid, 3, 3, true, false));
    ASSERT_FALSE(figure.getSurface()->isEmpty());
    ASSERT_TRUE(figure.getSurface()->isClosed(1));
    QxHiddenLineRun run;
    setUpHiddenLineTestView(run);
    addHiddenLineFigure(figure, 0, run);
    // Eight patches of 2 × 2 cells: first iso-lines both ways (2 + 2) and
    // the open outer border (2) each; no closing border in u.
    EXPECT_EQ(run.lineCount(), 8u * 6u);
    EXPECT_EQ(run.occluderCount(), 8u * 8u);
}

} // namespace

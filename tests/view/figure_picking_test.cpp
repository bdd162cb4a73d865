// Exact figure picking on a camera alone (no GL): the pixel tolerance, the
// per-type rules and snap targets, the nearest-hit choice over the selection
// pass's names, the box test and the recursion into part definitions.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxGlyphTexture.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaBallFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/figures/nurbs_curve_test_shapes.h"
#include "tests/figures/nurbs_surface_test_shapes.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"
#include "view/QxFigurePicking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A fixed world tolerance, for the rules that do not depend on the screen.
class FixedProbe : public QxPickToleranceProbe {
public:
    explicit FixedProbe(double tolerance = 0.01) : QxPickToleranceProbe(nullptr), value(tolerance) {}
    double toleranceAt(const Qx3DPoint&) const override { return value; }
    double value;
};

// Parallel view of radius 10 at the origin on 400 x 400 pixels, looking
// along -x with +y to the right and +z up.
QxCamera makeCamera(bool perspective = false) {
    QxCamera camera;
    camera.perspective = perspective;
    camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 10.0, true);
    camera.setViewportSize(400, 400);
    return camera;
}

// The pick ray under the pixel of p moved by (dx, dy) pixels.
Qx3DSegment rayThrough(const QxCamera& camera, const Qx3DPoint& p, double dx = 0, double dy = 0) {
    double sx = 0;
    double sy = 0;
    camera.worldToScreen(p, sx, sy);
    return camera.getScreenLine(sx + dx, sy + dy);
}

// Straight down the z axis at (x, y).
Qx3DSegment down(double x, double y) { return {Qx3DPoint(x, y, 100), Qx3DPoint(x, y, -100)}; }

struct Pick {
    bool hit = false;
    Qx3DPoint point{0, 0, 0};
    Qx3DPoint normal{0, 0, 0};
    int part = -7;
};

Pick pick(QxModelFigure& figure, const Qx3DSegment& ray, const QxPickToleranceProbe& probe,
          int snapKind = 0, bool wireFrame = false) {
    Pick p;
    p.hit = intersectRayWithFigure(p.point, p.normal, p.part, figure, ray, probe, wireFrame,
                                   snapKind);
    return p;
}

void expectPointAt(int line, const Qx3DPoint& actual, const Qx3DPoint& expected,
                   double eps = 1e-6) {
    SCOPED_TRACE(testing::Message() << "checked at line " << line);
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}
#define expectPoint(...) expectPointAt(__LINE__, __VA_ARGS__)

// A 2 x 1 strip in z = 0 facing +z: triangles 0..3 over the squares [0,1] and [1,2].
std::unique_ptr<QxTriangleMeshFigure> stripMesh() {
    return makeMeshFigure({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                      {0, 0, 1, 1}, {1, 4, 2, 5}, {4, 3, 5, 4});
}

// ---- the tolerance probe -----------------------------------------------------------

TEST(FigurePickingProbe, SpansThreePixelsAtThePointsDepth) {
    const QxCamera flat = makeCamera(false);
    const QxPickToleranceProbe probe(&flat);
    // Parallel: three pixels anywhere, measured between neighbouring pick rays.
    const Qx3DSegment a = rayThrough(flat, Qx3DPoint(0, 0, 0));
    const Qx3DSegment b = rayThrough(flat, Qx3DPoint(0, 0, 0), 1.0);
    const double pixel = (b.getStart() - a.getStart()).length();
    EXPECT_NEAR(probe.toleranceAt(Qx3DPoint(0, 0, 0)), 3 * pixel, 1e-9);
    EXPECT_NEAR(probe.toleranceAt(Qx3DPoint(-5, 2, 1)), 3 * pixel, 1e-9);

    // Perspective: a point farther from the eye gets a larger tolerance.
    const QxCamera deep = makeCamera(true);
    const QxPickToleranceProbe perspective(&deep);
    const double nearTolerance = perspective.toleranceAt(Qx3DPoint(5, 0, 0));
    const double farTolerance = perspective.toleranceAt(Qx3DPoint(-5, 0, 0));
    EXPECT_GT(nearTolerance, 0.0);
    EXPECT_GT(farTolerance, nearTolerance * 1.1);

    const QxPickToleranceProbe none(nullptr);
    EXPECT_EQ(none.toleranceAt(Qx3DPoint(1, 2, 3)), 0.0);
}

// ---- segments and the edge test ------------------------------------------------------

TEST(FigurePickingSegment, PixelToleranceParameterSlackAndSnapTargets) {
    const QxCamera camera = makeCamera();
    const QxPickToleranceProbe probe(&camera);
    const Qx3DPoint a(0, 0, -5);
    const Qx3DPoint b(0, 0, 5);
    QxLineSegmentFigure segment(Qx3DSegment(a, b));
    auto at = [&](double s) { return a + (b - a) * s; };

    struct Case {
        const char* what;
        double s;
        double pixelsAside;
        int snapKind;
        bool hit;
        Qx3DPoint expected;
    };
    const Case cases[] = {
        {"2 px aside", 0.3, 2.0, 0, true, at(0.3)},
        {"4 px aside", 0.3, 4.0, 0, false, {}},
        {"just past the end", 1.00004, 0.0, 0, true, at(1.00004)},
        {"well past the end", 1.001, 0.0, 0, false, {}},
        {"target 1 at 40 %", 0.4, 0.0, 1, true, a},
        {"target 1 at 50 %", 0.5, 0.0, 1, true, b},
        {"target 2 anywhere", 0.1, 50.0, 2, true, Qx3DPoint(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pick p = pick(segment, rayThrough(camera, at(c.s), c.pixelsAside), probe, c.snapKind);
        ASSERT_EQ(p.hit, c.hit);
        EXPECT_EQ(p.part, 1);
        if (c.hit) {
            expectPoint(p.point, c.expected, 1e-5);
            if (c.snapKind != 2) {
                expectPoint(p.normal, b - a);
            }
        }
    }
}

// ---- the whole exact stage over the selection pass's names ------------------------------

TEST(FigurePickingNearest, NearerExactHitWinsAndTiesKeepTheFirstListed) {
    FixedProbe probe;
    QxTriangleFigure nearTriangle(Qx3DTriangle({-1, -1, 2}, {3, -1, 2}, {-1, 3, 2}), nullptr);
    QxTriangleFigure farTriangle(Qx3DTriangle({-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}), nullptr);
    QxTriangleFigure twin(Qx3DTriangle({-1, -1, 2}, {3, -1, 2}, {-1, 3, 2}), nullptr);
    std::vector<QxModelFigure*> figures = {&nearTriangle, &farTriangle, &twin};
    const Qx3DSegment ray = down(0.5, 0.5);

    QxFigurePick result;
    // The selection pass listed the farther one first.
    ASSERT_TRUE(pickNearestFigure(result, {1, 0}, figures, nullptr, ray, probe, false, 0));
    EXPECT_EQ(result.figureIndex, 0);
    expectPoint(result.point, Qx3DPoint(0.5, 0.5, 2));
    // Equal distances: the one listed first.
    ASSERT_TRUE(pickNearestFigure(result, {2, 0}, figures, nullptr, ray, probe, false, 0));
    EXPECT_EQ(result.figureIndex, 2);
    ASSERT_TRUE(pickNearestFigure(result, {0, 2}, figures, nullptr, ray, probe, false, 0));
    EXPECT_EQ(result.figureIndex, 0);

    // Names that are neither figures nor a field, and a miss, leave the result alone.
    result.figureIndex = 42;
    EXPECT_FALSE(pickNearestFigure(result, {-3, 7}, figures, nullptr, ray, probe, false, 0));
    EXPECT_FALSE(pickNearestFigure(result, {1}, figures, nullptr, down(50, 50), probe, false, 0));
    EXPECT_EQ(result.figureIndex, 42);
}

TEST(FigurePickingNearest, SmallCoordinatesSnapToZeroAndNormalsFaceTheViewer) {
    FixedProbe probe;
    QxPointFigure point(Qx3DPoint(0.00004, 0.00006, -0.00004));
    // Seen from +z, this triangle shows its back (its normal points along -z).
    QxTriangleFigure back(Qx3DTriangle({-1, -1, 1}, {-1, 3, 1}, {3, -1, 1}), nullptr);
    ASSERT_LT(back.getTriangle().getNormal().z, 0.0);
    std::vector<QxModelFigure*> figures = {&point, &back};

    QxFigurePick result;
    ASSERT_TRUE(pickNearestFigure(result, {0}, figures, nullptr, down(0, 0), probe, false, 2));
    EXPECT_EQ(result.point.x, 0.0);
    EXPECT_EQ(result.point.y, 0.00006);
    EXPECT_EQ(result.point.z, 0.0);
    EXPECT_EQ(result.partIndex, 1);

    ASSERT_TRUE(pickNearestFigure(result, {1}, figures, nullptr, down(0.5, 0.5), probe, false, 0));
    EXPECT_GT(result.normal.z, 0.0);
}

TEST(FigurePickingNearest, MetaballSurfaceIsFigureMinusOnePartZero) {
    QxMetaSurface surface(20.0, 20.0, 20.0, -20.0, -20.0, -20.0);
    MetaTestBall ball(0.0, 0.0, 0.0, 6.0 / 0.454202018947407);
    ASSERT_TRUE(surface.setVoxelSize(0.5, 0.5, 0.5));
    ASSERT_TRUE(surface.addElement(&ball, nullptr, false));
    surface.polygonize();

    FixedProbe probe;
    QxTriangleFigure behind(Qx3DTriangle({-9, -9, -8}, {9, -9, -8}, {-9, 9, -8}), nullptr);
    std::vector<QxModelFigure*> figures = {&behind};
    QxFigurePick result;
    // Any name past the figure list stands for the field.
    ASSERT_TRUE(pickNearestFigure(result, {0, 1}, figures, &surface, down(0, 0), probe, false, 0));
    EXPECT_EQ(result.figureIndex, -1);
    EXPECT_EQ(result.partIndex, 0);
    EXPECT_NEAR(result.point.z, 6.0, 0.1);
    EXPECT_GT(result.normal.z, 0.5);
}

// ---- triangles and meshes ------------------------------------------------------------------

TEST(FigurePickingTriangle, FaceInSolidDisplayEdgesInWireFrame) {
    FixedProbe probe(0.05);
    QxTriangleFigure triangle(Qx3DTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0}), nullptr);
    const Qx3DPoint n = triangle.getTriangle().getNormal();

    Pick p = pick(triangle, down(1, 1), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(1, 1, 0));
    expectPoint(p.normal, n);
    p = pick(triangle, down(1, 0.8), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(0, 0, 0));
    // Behind the ray start: no hit.
    EXPECT_FALSE(pick(triangle, Qx3DSegment({1, 1, -1}, {1, 1, -50}), probe).hit);

    // Wire frame: the inside is empty, the edges are hit within the tolerance.
    EXPECT_FALSE(pick(triangle, down(1, 1), probe, 0, true).hit);
    p = pick(triangle, down(1, 0.03), probe, 0, true);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(1, 0, 0));
    expectPoint(p.normal, n);
    p = pick(triangle, down(3, 0.03), probe, 1, true);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(4, 0, 0));
    p = pick(triangle, down(50, 50), probe, 2, true);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(4.0 / 3, 4.0 / 3, 0));
}

TEST(FigurePickingMesh, SolidWireFrameAndFrameDisplay) {
    FixedProbe probe(0.05);
    auto mesh = stripMesh();

    // Solid: the part index is the triangle's index.
    Pick p = pick(*mesh, down(1.8, 0.5), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(1.8, 0.5, 0));
    EXPECT_GT(p.normal.z, 0.0);
    Qx3DTriangle hitTriangle;
    mesh->getMesh()->getTriangle(p.part, hitTriangle);
    EXPECT_TRUE(isPointInTriangle(Qx3DPoint(1.8, 0.5, 0), hitTriangle));
    p = pick(*mesh, down(1.8, 0.2), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(2, 0, 0));
    p = pick(*mesh, down(50, 50), probe, 2);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(1, 0.5, 0));

    // Wire frame display or draw type 1: the nearest edge within the tolerance.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        mesh->drawType = variant == 0 ? 0 : 1;
        const bool wire = variant == 0;
        EXPECT_FALSE(pick(*mesh, down(0.2, 0.5), probe, 0, wire).hit);
        p = pick(*mesh, down(1.02, 0.5), probe, 0, wire);
        ASSERT_TRUE(p.hit);
        expectPoint(p.point, Qx3DPoint(1, 0.5, 0));
        EXPECT_EQ(p.part, 1);
        EXPECT_GT(std::fabs(p.normal.z), 0.0);
    }

    // Drawn as a frame: a point on an edge or a miss, never the caller's origin.
    mesh->drawType = 2;
    p = pick(*mesh, down(1.5, 0.97), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(1.5, 1, 0));
    EXPECT_NE(p.normal.z, 0.0);
    p = pick(*mesh, down(0.3, 0.5), probe);
    EXPECT_FALSE(p.hit);
}

// ---- polylines, camera paths, arcs ------------------------------------------------------

TEST(FigurePickingPolyline, SegmentIndexAsPartAndNearestVertex) {
    FixedProbe probe(0.05);
    auto polyline = makePolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    Pick p = pick(*polyline, down(2.02, 1.2), probe);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 1);
    expectPoint(p.point, Qx3DPoint(2, 1.2, 0));
    expectPoint(p.normal, Qx3DPoint(0, 2, 0));
    p = pick(*polyline, down(1.5, 2.01), probe, 1);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 2);
    expectPoint(p.point, Qx3DPoint(2, 2, 0));
    EXPECT_FALSE(pick(*polyline, down(1, 1), probe).hit);
    p = pick(*polyline, down(9, 9), probe, 2);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(1, 1, 0));
}

TEST(FigurePickingCameraPath, LineExtensionsCountAndShortPathsNever) {
    FixedProbe probe(0.05);
    QxCameraPath path({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {{0, 0.5, 0}, {2, 0.5, 0}, {2, 2.5, 0}},
                      {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}});
    QxCameraPathFigure figure(path);
    // On the first segment's line beyond its end (the second segment's
    // line is farther away there).
    Pick p = pick(figure, down(3.5, 0.01), probe);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 0);
    expectPoint(p.point, Qx3DPoint(3.5, 0, 0));
    expectPoint(p.normal, Qx3DPoint(2, 0, 0));
    // A direction handle: part i + n - 1.
    p = pick(figure, down(0.01, 0.3), probe);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 2);
    expectPoint(p.normal, Qx3DPoint(0, 0.5, 0));
    // Target 1: the nearest of vertices, direction and up points.
    p = pick(figure, down(2.01, 0.4), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(2, 0.5, 0));

    QxCameraPathFigure single(QxCameraPath({{0, 0, 0}}, {{1, 0, 0}}, {{0, 0, 1}}));
    EXPECT_FALSE(pick(single, down(0, 0), probe).hit);
}

TEST(FigurePickingArc, CircleArcEndsAndReversedArcs) {
    const QxCamera camera = makeCamera();
    const QxPickToleranceProbe probe(&camera);
    // In the screen plane x = 0, radius 4: start at +y (right on screen).
    const Qx3DPoint centre(0, 0, 0);
    const Qx3DPoint normal(1, 0, 0);
    const Qx3DPoint start(0, 4, 0);
    auto onCircle = [](double angle) { return Qx3DPoint(0, 4 * std::cos(angle), 4 * std::sin(angle)); };

    QxArcFigure circle(QxArc(centre, normal, start, arcFullTurn), nullptr);
    Pick p = pick(circle, rayThrough(camera, onCircle(2.0), 1.0), probe);
    ASSERT_TRUE(p.hit);
    EXPECT_NEAR((p.point - centre).length(), 4.0, 1e-9);
    expectPoint(p.normal, normal);
    p = pick(circle, rayThrough(camera, onCircle(2.0)), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, centre);

    // A quarter from +y to +z.
    const double quarter = std::numbers::pi / 2;
    QxArcFigure arc(QxArc(centre, normal, start, quarter), nullptr);
    p = pick(arc, rayThrough(camera, onCircle(1.2)), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, onCircle(quarter));
    p = pick(arc, rayThrough(camera, onCircle(0.3)), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, start);
    // Just past the end: the end point while it lies within 3 pixels.
    const double pixel = probe.toleranceAt(centre) / 3.0;
    p = pick(arc, rayThrough(camera, onCircle(quarter + 2 * pixel / 4.0)), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, onCircle(quarter));
    EXPECT_FALSE(pick(arc, rayThrough(camera, onCircle(quarter + 6 * pixel / 4.0)), probe).hit);
    EXPECT_FALSE(pick(arc, rayThrough(camera, onCircle(2.5)), probe).hit);
    // Wider than a half turn: three quarters from +y round to -z.
    QxArcFigure wide(QxArc(centre, normal, start, 3 * quarter), nullptr);
    EXPECT_TRUE(pick(wide, rayThrough(camera, onCircle(2.5)), probe).hit);
    EXPECT_FALSE(pick(wide, rayThrough(camera, onCircle(-0.8)), probe).hit);

    // The same quarter reversed (start at +z, angle negated) covers the same points.
    QxArcFigure reversed(QxArc(centre, normal, onCircle(quarter), -quarter), nullptr);
    p = pick(reversed, rayThrough(camera, onCircle(0.6)), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, onCircle(0.6), 1e-6);
    EXPECT_FALSE(pick(reversed, rayThrough(camera, onCircle(2.5)), probe).hit);
}

// ---- figures without an exact test ---------------------------------------------------------

TEST(FigurePickingCentres, LightJointAndMetaballGiveTheirBoxCentreOnly) {
    FixedProbe probe(100.0);
    QxLightFigure light(Qx3DPoint(1, 2, 3), 0xffffff, 1.0, 0);
    QxGroupNode node(u"joint", 1);
    QxJointFigure joint(node);
    QxMetaBallFigure ball;
    for (QxModelFigure* figure : std::vector<QxModelFigure*>{&light, &joint, &ball}) {
        SCOPED_TRACE(figure->getType());
        double mx, my, mz, nx, ny, nz;
        figure->getBoundingBox(mx, my, mz, nx, ny, nz);
        Pick p = pick(*figure, down(0, 0), probe, 2);
        ASSERT_TRUE(p.hit);
        expectPoint(p.point, Qx3DPoint((mx + nx) / 2, (my + ny) / 2, (mz + nz) / 2));
        EXPECT_FALSE(pick(*figure, down(1, 2), probe, 0).hit);
        EXPECT_FALSE(pick(*figure, down(1, 2), probe, 1).hit);
    }
}

// ---- curves and surfaces ---------------------------------------------------------------------

TEST(FigurePickingCurves, CurveIsHitWithoutPixelTolerance) {
    FixedProbe probe(1e-9);
    auto curve = sixPointCubic();
    // A ray far beside the curve (which lies near x = 0 in the y-z plane).
    const Qx3DSegment ray({5, 3, 0}, {-5, 3, 0});
    Pick p = pick(*curve, ray, probe);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 1);
    expectPoint(p.normal, Qx3DPoint(0, 0, 0));
    // The curve's end nearest that line.
    Qx3DPoint end;
    curve->getCurve()->getPosition3D(3.0, end);
    expectPoint(p.point, end, 1e-4);
    p = pick(*curve, ray, probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, wavePoints(6).back());
}

TEST(FigurePickingCurves, SurfaceTargetsOnPlainAndTrimmedSurfaces) {
    FixedProbe probe;
    auto plain = surface_test::makeFigure(surface_test::bentSurface(5, 5));
    Pick exact = pick(*plain, down(0.3, 0.45), probe);
    ASSERT_TRUE(exact.hit);
    EXPECT_NEAR(exact.point.x, 0.3, 1e-6);
    EXPECT_NEAR(exact.point.y, 0.45, 1e-6);
    EXPECT_NEAR(exact.normal.length(), 1.0, 1e-9);

    // Target 1, no trim curves: the nearest control point, the surface's normal.
    Pick p = pick(*plain, down(0.3, 0.45), probe, 1);
    ASSERT_TRUE(p.hit);
    Qx3DPoint control;
    plain->getSurface()->getControlPoint3D(1, 2, control);
    expectPoint(p.point, control);
    expectPoint(p.normal, exact.normal);

    // Trimmed: the surface point at the nearest trim-curve end.
    auto trimmed = surface_test::makeFigure(surface_test::flatSurface());
    trimmed->addTrimCurve(nullptr, new QxBSplineCurve({0, 0, 1, 1},
                                                      {{0.1, 0.1, 1}, {0.8, 0.2, 1}}, 1, false));
    trimmed->addTrimCurve(nullptr, nullptr);
    p = pick(*trimmed, down(0.7, 0.3), probe, 1);
    ASSERT_TRUE(p.hit);
    Qx3DPoint endPoint;
    trimmed->getSurface()->getPosition3D(0.8, 0.2, endPoint);
    expectPoint(p.point, endPoint);
    EXPECT_NEAR(std::fabs(p.normal.z), 1.0, 1e-9);

    p = pick(*plain, down(9, 9), probe, 2);
    ASSERT_TRUE(p.hit);
    EXPECT_NEAR(p.point.x, 0.5, 1e-9);
    EXPECT_FALSE(pick(*plain, down(3, 3), probe).hit);
}

TEST(FigurePickingSubdivision, DisplayedTrianglesControlVerticesAndEdges) {
    FixedProbe probe(0.05);
    auto grid = sdivfig::makeGridFigure(2, 2);
    ASSERT_GT(grid->getSubdividedTriangleCount(), 0);

    Pick p = pick(*grid, down(0.8, 1.2), probe);
    ASSERT_TRUE(p.hit);
    EXPECT_NEAR(p.point.z, 0.0, 1e-9);
    EXPECT_GT(p.normal.z, 0.0);
    // Target 1 with a control-polygon draw type: the control vertex, normal +z.
    grid->drawType = 0;
    p = pick(*grid, down(0.8, 1.2), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(1, 1, 0));
    expectPoint(p.normal, Qx3DPoint(0, 0, 1));
    grid->drawType = 4;
    p = pick(*grid, down(0.8, 1.2), probe, 1);
    ASSERT_TRUE(p.hit);
    EXPECT_NEAR(p.point.x, 0.8, 1e-9);

    // A ray through a displayed triangle's corner lies on the edges of every
    // triangle there: none of them is hit, and draw type 4 has no edge pass.
    QxSDivSubdividedTriangle t;
    ASSERT_TRUE(grid->getSubdividedTriangle(5, t));
    const Qx3DPoint corner = t.positions[0];
    const Qx3DPoint centroid = (t.positions[0] + t.positions[1] + t.positions[2]) * (1.0 / 3);
    EXPECT_FALSE(pick(*grid, Qx3DSegment(corner + Qx3DPoint(0, 0, 10), corner - Qx3DPoint(0, 0, 10)),
                      probe)
                     .hit);
    EXPECT_TRUE(pick(*grid, Qx3DSegment(centroid + Qx3DPoint(0, 0, 10),
                                        centroid - Qx3DPoint(0, 0, 10)),
                     probe)
                    .hit);

    // A cube's control edges lie outside its smooth surface: the edge pass
    // finds them, with the mean of the neighbouring faces' normals.
    auto cube = sdivfig::makeCubeFigure();
    cube->drawType = 0;
    double mx, my, mz, nx, ny, nz;
    cube->getBoundingBox(mx, my, mz, nx, ny, nz);
    const Qx3DPoint edgePoint(mx, my, (mz + nz) / 2);
    p = pick(*cube, Qx3DSegment(edgePoint + Qx3DPoint(0, 0, 0.02) + Qx3DPoint(10, -10, 0),
                                edgePoint + Qx3DPoint(0, 0, 0.02) + Qx3DPoint(-10, 10, 0)),
             probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, edgePoint + Qx3DPoint(0, 0, 0.02), 1e-6);
    expectPoint(p.normal, Qx3DPoint(1, 1, 0).normalized(), 1e-6);
    cube->drawType = 4;
    EXPECT_FALSE(pick(*cube, Qx3DSegment(edgePoint + Qx3DPoint(10, -10, 0.02),
                                         edgePoint + Qx3DPoint(-10, 10, 0.02)),
                      probe)
                     .hit);
}

TEST(FigurePickingHeightMap, WireFrameEdgesPartZeroWithANormal) {
    FixedProbe probe(0.05);
    auto* field = new QxHeightField;
    ASSERT_TRUE(field->setData({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}));
    ASSERT_TRUE(field->setSize(2.0f, 2.0f));
    field->origin = Qx3DPoint(10, 0, 0);
    field->updateTransform();
    QxHeightFieldFigure figure;
    figure.setShape(field);

    // Grid column 1 runs along world x = 12; a ray just beside it.
    Pick p = pick(figure, down(12.03, 1.0), probe, 0, true);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 0);
    EXPECT_NEAR(p.point.x, 12.0, 1e-9);
    EXPECT_NEAR(p.point.y, 1.0, 1e-6);
    EXPECT_NEAR(p.point.z, 0.5, 1e-6);
    EXPECT_GT(p.normal.length(), 0.0);
    p = pick(figure, down(12.03, 1.2), probe, 1, true);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(12, 2, 1));
    // The last row's and the last column's edges are tested too.
    EXPECT_TRUE(pick(figure, down(13, 4.02), probe, 0, true).hit);
    EXPECT_TRUE(pick(figure, down(14.02, 3), probe, 0, true).hit);
    EXPECT_FALSE(pick(figure, down(11, 1), probe, 0, true).hit);
    // Solid display: the terrain itself, part index 1 (cell (0, 0), triangle B
    // on its diagonal, normal (-1, -1, 1) in grid units of 2).
    p = pick(figure, down(11, 1), probe, 0, false);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 1);
    expectPoint(p.point, Qx3DPoint(11, 1, 0));
    expectPoint(p.normal, Qx3DPoint(-0.5, -0.5, 1).normalized());
    p = pick(figure, down(12, 2), probe, 0, false);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(12, 2, 1)); // the hill's top
    EXPECT_FALSE(pick(figure, down(9, 1), probe, 0, false).hit);

    // Through the pick, the normal faces the viewer whichever triangle gave it.
    std::vector<QxModelFigure*> figures = {&figure};
    QxFigurePick result;
    for (const Qx3DSegment& ray : {down(12.03, 1.0), Qx3DSegment({12.03, 1, -100}, {12.03, 1, 100})}) {
        ASSERT_TRUE(pickNearestFigure(result, {0}, figures, nullptr, ray, probe, true, 0));
        EXPECT_LE(Qx3DPoint::dot(result.normal, ray.getDirection()), 0.0);
        EXPECT_GT(result.normal.length(), 0.0);
        EXPECT_EQ(result.partIndex, 0);
    }
}

// ---- text ------------------------------------------------------------------------------

// "AB" 4 wide and 1 high, centred, in z = 1 facing +z; its mask covers the
// first and the third quarter.
std::unique_ptr<QxTextFigure> pickingTextFigure() {
    auto figure = std::make_unique<QxTextFigure>();
    auto* shape = new QxTextShape();
    shape->width = 4.0;
    shape->height = 1.0;
    shape->horizontalAlign = 1;
    shape->origin = Qx3DPoint(0, 0, 1);
    shape->updateTransform();
    figure->setShape(shape);
    figure->setTextObject(
        std::make_unique<QxGlyphTexture>(4u, 1u, std::vector<std::uint8_t>{255, 0, 255, 0}));
    return figure;
}

TEST(FigurePickingText, LetteringOnlyTheOriginAndTheCentre) {
    FixedProbe probe;
    auto text = pickingTextFigure();
    Pick p = pick(*text, down(-1.5, 0.5), probe, 0);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 1);
    expectPoint(p.point, Qx3DPoint(-1.5, 0.5, 1));
    EXPECT_EQ(p.normal, Qx3DPoint(0, 0, 0)); // no normal
    EXPECT_FALSE(pick(*text, down(-0.5, 0.5), probe, 0).hit);
    EXPECT_FALSE(pick(*text, down(2.5, 0.5), probe, 0).hit);
    p = pick(*text, down(0.5, 0.5), probe, 1);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(0, 0, 1)); // the text's origin
    p = pick(*text, down(40, 40), probe, 2);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(0, 0.5, 1));
}

TEST(FigurePickingText, BetweenTheLettersTheFigureBehindIsPicked) {
    FixedProbe probe;
    auto text = pickingTextFigure();
    QxTriangleFigure behind(Qx3DTriangle({-5, -5, 0}, {5, -5, 0}, {0, 5, 0}), nullptr);
    std::vector<QxModelFigure*> figures = {text.get(), &behind};
    QxFigurePick result;
    ASSERT_TRUE(pickNearestFigure(result, {0, 1}, figures, nullptr, down(-1.5, 0.5), probe,
                                  false, 0));
    EXPECT_EQ(result.figureIndex, 0);
    ASSERT_TRUE(pickNearestFigure(result, {0, 1}, figures, nullptr, down(-0.5, 0.5), probe,
                                  false, 0));
    EXPECT_EQ(result.figureIndex, 1);
    expectPoint(result.point, Qx3DPoint(-0.5, 0.5, 0));
}

// ---- parts and the box test ------------------------------------------------------------------

// A part holding one triangle in z = 0 over [0, 2] x [0, 2], normal +z.
struct TrianglePart {
    QxPart part;
    TrianglePart() {
        part.setFigures({new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), nullptr)},
                        false);
    }
};

TEST(FigurePickingPart, ScaledPlacementGivesWorldPointsAndCorrectedNormals) {
    FixedProbe probe;
    TrianglePart definition;
    QxPartFigure figure(new QxPartReference(&definition.part));
    // Scaled by 2 and turned a quarter about x: the triangle stands in y = 0.
    figure.getReference()->setPlacement(5, 0, 0, std::numbers::pi / 2, 0, 0, 2, 2, 2);
    Pick p = pick(figure, Qx3DSegment({6, -10, 1}, {6, 10, 1}), probe);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.part, 1);
    expectPoint(p.point, Qx3DPoint(6, 0, 1));
    expectPoint(p.normal, Qx3DPoint(0, -1, 0));
    p = pick(figure, down(50, 50), probe, 2);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(5, 0, 0));

    // A sheared-looking scale corrects the normal by the inverse scale.
    TrianglePart slanted;
    slanted.part.setFigures({new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {1, 0, 1}, {0, 1, 0}),
                                                  nullptr)},
                            true);
    QxPartFigure stretched(new QxPartReference(&slanted.part));
    stretched.getReference()->setPlacement(0, 0, 0, 0, 0, 0, 2, 1, 1);
    p = pick(stretched, down(0.4, 0.2), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(0.4, 0.2, 0.2));
    // Local normal (-1, 0, 1); through diag(1/2, 1, 1): (-0.5, 0, 1), normalised.
    expectPoint(p.normal, Qx3DPoint(-0.5, 0, 1).normalized());
}

TEST(FigurePickingPart, TinyZeroAndSelfHoldingPlacements) {
    FixedProbe probe;
    TrianglePart definition;
    auto pickWith = [&](double sx, double sy) {
        QxPartFigure figure(new QxPartReference(&definition.part));
        figure.getReference()->setPlacement(0, 0, 0, 0, 0.4, 0, sx, sy, 1);
        return pick(figure, Qx3DSegment({1e-10, 0.5, 100}, {1e-10, 0.5, -100}), probe);
    };
    const Pick tiny = pickWith(1e-12, 1);
    const Pick bound = pickWith(1e-9, 1);
    ASSERT_TRUE(bound.hit);
    ASSERT_TRUE(tiny.hit);
    expectPoint(tiny.normal, bound.normal, 1e-12);
    EXPECT_NEAR(tiny.normal.length(), 1.0, 1e-9);
    const Pick negative = pickWith(-1e-12, 1);
    ASSERT_TRUE(negative.hit);
    EXPECT_TRUE(std::isfinite(negative.normal.x));
    EXPECT_NEAR(negative.normal.length(), 1.0, 1e-9);
    // A zero factor has no inverse: a miss.
    EXPECT_FALSE(pickWith(0.0, 1).hit);
    EXPECT_FALSE(pickWith(1, 0.0).hit);

    // A definition that holds a part figure of itself (as a damaged file can):
    // the inner visit is a miss, the recursion stops, the other member counts.
    QxPart loop;
    loop.setFigures({new QxTriangleFigure(Qx3DTriangle({0, 0, -1}, {2, 0, -1}, {0, 2, -1}), nullptr)},
                    false);
    auto* self = new QxPartFigure(new QxPartReference(&loop));
    // Entered behind the part's back: its box code would recurse as well.
    loop.figures.insert(loop.figures.begin(), self);
    const Pick p = pick(*self, down(0.5, 0.5), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(0.5, 0.5, -1));
}

TEST(FigurePickingPart, MembersAreFilteredByTheirBoxes) {
    FixedProbe probe(0.05);
    // A camera path's segments are hit on their lines even behind the ray
    // start, so only the box filter keeps a path behind the start out.
    QxPart behind;
    behind.setFigures({new QxCameraPathFigure(QxCameraPath({{0, 0, 50}, {2, 0, 50}},
                                                           {{0, 1, 50}, {2, 1, 50}},
                                                           {{0, 0, 51}, {2, 0, 51}}))},
                      false);
    QxPartFigure behindFigure(new QxPartReference(&behind));
    EXPECT_FALSE(pick(behindFigure, Qx3DSegment({1, 0, 10}, {1, 0, -10}), probe).hit);
    // Its exact test alone would have hit it.
    EXPECT_TRUE(pick(*behind.figures[0], Qx3DSegment({1, 0, 10}, {1, 0, -10}), probe).hit);

    // A member whose box holds the ray start is tested.
    QxPart around;
    around.setFigures({new QxLineSegmentFigure(Qx3DSegment({0, -1, 10}, {0, 1, -10}))}, false);
    QxPartFigure aroundFigure(new QxPartReference(&around));
    const Pick p = pick(aroundFigure, Qx3DSegment({0, 0, 5}, {0, 0, -5}), probe);
    ASSERT_TRUE(p.hit);
    expectPoint(p.point, Qx3DPoint(0, 0, 0));
}

TEST(FigurePickingBox, SlabTestFromTheRayStart) {
    const double max[3] = {1, 1, 1};
    const double min[3] = {-1, -1, -1};
    struct Case {
        const char* what;
        Qx3DSegment ray;
        bool passes;
    };
    const Case cases[] = {
        {"box ahead", {{0, 0, 5}, {0, 0, -5}}, true},
        {"start inside the box", {{0, 0, 0.5}, {0, 0, -5}}, true},
        {"box wholly behind", {{0, 0, -3}, {0, 0, -10}}, false},
        {"box just behind within the slack", {{0, 0, -1.00004}, {0, 0, -2}}, true},
        {"beside the box", {{3, 0, 5}, {3, 0, -5}}, false},
        {"slanted through a corner", {{2, 2, 2}, {-2, -2, -2}}, true},
        {"slanted past", {{2, -2, 5}, {5, 2, -5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rayHitsBox(c.ray, max, min), c.passes);
    }
    const double emptyMax[3] = {-1e10, -1e10, -1e10};
    const double emptyMin[3] = {1e10, 1e10, 1e10};
    EXPECT_FALSE(rayHitsBox(Qx3DSegment({0, 0, 5}, {0, 0, -5}), emptyMax, emptyMin));
}

} // namespace

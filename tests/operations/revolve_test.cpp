// The revolve: the stepped kinds (closing turns, bands, end faces and the
// outward orientation), the exact surfaces of curves (arc counts, closure,
// exact circles), spirals, the window's rules and the operation driven
// through the scripted view.

#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxPointList.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "operations/QxRevolve.h"
#include "geometry/QxOperationMatrices.h"
#include "operations/QxRevolveHandler.h"
#include "tests/operations/motion_test_support.h"

#include <cmath>

namespace {

using motion_test::expectNear;

class RevolveFixture : public MotionFixture {
protected:
    RevolveFixture() { QxRevolveForm::kept() = {}; }
    ~RevolveFixture() override {
        views.installDefaultInteraction();
        QxRevolveForm::kept() = {};
    }

    QxModelFigure* figure(int index) const {
        return document->getFigureList().at(static_cast<std::size_t>(index));
    }
    int lastIndex() const { return static_cast<int>(document->getFigureList().size()) - 1; }
    int addPolyline(const std::vector<Qx3DPoint>& points) {
        QxPointList list;
        list.setPoints(points);
        document->addFigure(new QxPolylineFigure(list, nullptr));
        return lastIndex();
    }
    // A closed square in the XZ plane beside the Z axis.
    int addSquareBesideAxis() {
        return addPolyline({{2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {2, 0, 1}, {2, 0, 0}});
    }
    int addLineCurve(const Qx3DPoint& a, const Qx3DPoint& b) {
        std::vector<Qx4DPoint> points;
        for (int k = 0; k < 4; ++k) {
            const Qx3DPoint p = a + (b - a) * (k / 3.0);
            points.emplace_back(p.x, p.y, p.z, 1.0);
        }
        document->addFigure(new QxNurbsCurveFigure(
            new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false), nullptr));
        return lastIndex();
    }
    static QxRevolveSweep aboutZ(double angle = 360.0, int divisions = 12) {
        QxRevolveSweep sweep;
        sweep.axisPoint = Qx3DPoint(0, 0, 0);
        sweep.axisDirection = Qx3DPoint(0, 0, 1);
        sweep.angleDegrees = angle;
        sweep.divisions = divisions;
        return sweep;
    }
    const QxTriangleMesh& meshOf(int index) const {
        return *static_cast<QxTriangleMeshFigure*>(figure(index))->getMesh();
    }
    const QxNurbsSurface& surfaceOf(int index) const {
        return *static_cast<QxNurbsSurfaceFigure*>(figure(index))->getSurface();
    }
    double volumeOf(int index) const {
        double volume = 0.0;
        Qx3DPoint centre;
        EXPECT_TRUE(computeVolume(meshOf(index), volume, centre));
        return volume;
    }
};

TEST_F(RevolveFixture, DefaultTurnsCloseOnThemselves) {
    const int point = addPoint({2, 0, 1});
    const int segment = addSegment({2, 0, 0}, {3, 0, 1});
    const int square = addSquareBesideAxis();
    ASSERT_EQ(revolveFigures(*document, {point, segment, square}, aboutZ()), 3);
    const int first = square + 1;
    auto* path = dynamic_cast<QxPolylineFigure*>(figure(first));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getPointList()->getSegmentCount(), 12);
    EXPECT_TRUE(path->getPointList()->isClosed());
    std::vector<Qx3DPoint> ring;
    path->getVertices(ring);
    for (const Qx3DPoint& p : ring) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-9);
        EXPECT_NEAR(p.z, 1.0, 1e-9);
    }
    EXPECT_EQ(meshOf(first + 1).getFaceCount(), 24);
    EXPECT_FALSE(meshOf(first + 1).isClosed());
    EXPECT_TRUE(meshOf(first + 2).isClosed());
    EXPECT_GT(volumeOf(first + 2), 0.0) << "closed results face outward";
    EXPECT_EQ(meshOf(first + 2).getFaceCount(), 4 * 24) << "no end faces for a full turn";
}

// Half a turn with "端の面": start face as filled, end face turned over;
// the shell closes and faces outward. A full turn with only a twist builds
// no end faces; −360 counts as partial.
TEST_F(RevolveFixture, EndFacesFollowThePartialTurnRule) {
    struct Case {
        double angle;
        double twist;
        bool endFaces;
        int faces;
    };
    for (const Case& c : {Case{180.0, 0.0, true, 4 * 24 + 4}, Case{360.0, 30.0, true, 4 * 24},
                          Case{-360.0, 0.0, true, 4 * 24 + 4}, Case{180.0, 0.0, false, 4 * 24}}) {
        SCOPED_TRACE(c.angle);
        const int square = addSquareBesideAxis();
        QxRevolveSweep sweep = aboutZ(c.angle);
        sweep.twistDegrees = c.twist;
        sweep.endFaces = c.endFaces;
        revolveFigures(*document, {square}, sweep);
        EXPECT_EQ(meshOf(lastIndex()).getFaceCount(), c.faces);
        if (c.endFaces && c.angle == 180.0) {
            EXPECT_TRUE(meshOf(lastIndex()).isClosed());
            EXPECT_GT(volumeOf(lastIndex()), 0.0);
        }
    }
}

// Curves turn exactly: 12 arcs and 36 columns closed for a full turn, one
// arc of four columns for 45 degrees, two arcs of seven for 100; a control
// point stays on its circle at the ends of the arcs.
TEST_F(RevolveFixture, CurvesBecomeExactSurfacesOfRevolution) {
    struct Case {
        double angle;
        int divisions;
        int columns;
        bool closed;
    };
    for (const Case& c : {Case{360.0, 12, 36, true}, Case{45.0, 1, 4, false},
                          Case{100.0, 1, 7, false}, Case{90.0, 3, 10, false}}) {
        SCOPED_TRACE(c.angle);
        const int curve = addLineCurve({2, 0, 0}, {2, 0, 3});
        revolveFigures(*document, {curve}, aboutZ(c.angle, c.divisions));
        const QxNurbsSurface& surface = surfaceOf(lastIndex());
        EXPECT_EQ(surface.getControlPointCount(1), 4);
        EXPECT_EQ(surface.getControlPointCount(2), c.columns);
        EXPECT_EQ(surface.getDegree(2), 3);
        EXPECT_EQ(surface.isClosed(2), c.closed);
        EXPECT_EQ(figure(lastIndex())->getMaterial(), document->getMaterialList().front());
    }
    // 100 degrees in two arcs: column 3 ends the first arc at 50 degrees.
    const QxNurbsSurface& surface = surfaceOf(lastIndex() - 2);
    Qx3DPoint p;
    ASSERT_TRUE(surface.getControlPoint3D(0, 3, p));
    const double half = 50.0 * 3.14159265358979 / 180.0;
    expectNear(p, {2 * std::cos(half), 2 * std::sin(half), 0}, 1e-9);
}

// A spiral: 720 degrees, axial move 10, 24 steps on a point climb 10 along
// the axis in two turns; a radial move widens it linearly.
TEST_F(RevolveFixture, MovesMakeSpirals) {
    const int point = addPoint({2, 0, 0});
    QxRevolveSweep sweep = aboutZ(720.0, 24);
    sweep.axialMove = 10.0;
    sweep.radialMove = 5.0;
    revolveFigures(*document, {point}, sweep);
    for (int i = 0; i <= 24; ++i) {
        const Qx3DPoint q = transformPoint(sweep.stepMatrix({2, 0, 0}, i), {2, 0, 0});
        EXPECT_NEAR(q.z, 10.0 * i / 24, 1e-9) << i;
        EXPECT_NEAR(std::hypot(q.x, q.y), 2.0 + 5.0 * i / 24, 1e-9) << i;
    }
    auto* path = dynamic_cast<QxPolylineFigure*>(figure(lastIndex()));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getPointList()->getSegmentCount(), 24);
    EXPECT_FALSE(path->getPointList()->isClosed());
    EXPECT_EQ(lastStepName(), u"回転押し出し");
}

TEST_F(RevolveFixture, TheWindowRefusesAZeroAxisAndCorrectsTheCount) {
    QxRevolveForm form;
    EXPECT_FLOAT_EQ(form.angle, 360.0f);
    EXPECT_EQ(form.divisions, 12);
    int runs = 0;
    form.revolve = [&runs] { ++runs; };
    std::u16string message;
    EXPECT_FALSE(form.pressOk(message));
    EXPECT_EQ(message, u"回転軸方向には、長さが0より大きいベクトルを指定して下さい。");
    form.axisDirection = {0.0f, 0.0f, 1.0f};
    form.divisions = 0;
    ASSERT_TRUE(form.pressOk(message));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(form.divisions, 1);
    EXPECT_EQ(QxRevolveForm::kept().divisions, 1);
    EXPECT_EQ(QxRevolveForm::clampedDivisions(100000000), 10000);
}

// Two clicks give the axis (the second only its direction); the rubber band
// runs between them; OK builds and ends. The 3D cursor gives its Z axis.
TEST_F(RevolveFixture, TwoClicksGiveTheAxisAndOkBuilds) {
    const int point = addPoint({2, 0, 0});
    ASSERT_TRUE(startRevolve(views, {point}));
    auto* handler = dynamic_cast<QxRevolveHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.interactionMode, 64);
    QxMousePoint click{5, 5};
    view.pointAnswers.push_back({true, {0, 0, 0}});
    handler->onLButtonDown(click, view);
    QxMousePoint move{50, 60};
    handler->onMouseMove(move, view);
    EXPECT_TRUE(handler->bandShown());
    handler->onRButtonDown(move, view);
    EXPECT_FALSE(handler->form().startPicked);
    EXPECT_FALSE(handler->bandShown());
    view.pointAnswers.push_back({true, {0, 0, 0}});
    view.pointAnswers.push_back({true, {0, 0, 4}});
    handler->onLButtonDown(click, view);
    handler->onMouseMove(move, view);
    handler->onLButtonDown(click, view);
    EXPECT_FALSE(handler->bandShown());
    expectNear(handler->form().axisDirectionWorld(), {0, 0, 4}, 1e-6);
    expectNear(handler->arrow().getSegment().getEnd(), {0, 0, 4}, 1e-6);

    views.cursorCentre[0] = 1;
    handler->form().pressFromCursor();
    expectNear(handler->form().axisPointWorld(), {1, 0, -views.cursorSize[2] / 2}, 1e-5);
    expectNear(handler->form().axisDirectionWorld(), {0, 0, views.cursorSize[2]}, 1e-5);
    handler->form().axisPoint = {0.0f, 0.0f, 0.0f};

    handler->onLButtonDblClk(click, view);
    EXPECT_EQ(views.interactionMode, 0);
    auto* path = dynamic_cast<QxPolylineFigure*>(figure(lastIndex()));
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->getPointList()->isClosed());
    EXPECT_FLOAT_EQ(QxRevolveForm::kept().axisDirection[2], views.cursorSize[2]);
}

} // namespace

// The line extension: end markers per kind, drags along the line (signed
// distances), "適用" steps, the straight piece a curve end grows (any
// degree), arcs by angle with the rotation step, target faces, the steps it
// leaves and the undo floor, and every figure change under the drawing lock.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxControlPoint.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxCurveEndExtension.h"
#include "operations/QxExtendLineHandler.h"
#include "tests/operations/motion_test_support.h"

#include <cmath>

namespace {

using motion_test::expectNear;

constexpr double extendTestPi = 3.14159265358979;

// A segment that notes the drawing-lock depth at every move of its ends.
class LockWatchingSegment : public QxLineSegmentFigure {
public:
    LockWatchingSegment(const Qx3DSegment& s, FakeViewManager& views)
        : QxLineSegmentFigure(s), views_(views) {}
    void setControlPointPositions(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                  bool flag) override {
        depths.push_back(views_.lockDepth);
        QxLineSegmentFigure::setControlPointPositions(offsets, indices, flag);
    }
    std::vector<int> depths;

private:
    FakeViewManager& views_;
};

// A curve that notes the drawing-lock depth whenever its shape is replaced.
class LockWatchingCurve : public QxNurbsCurveFigure {
public:
    LockWatchingCurve(QxNurbsCurve* curve, FakeViewManager& views)
        : QxNurbsCurveFigure(curve, nullptr), views_(views) {}
    void setShape(Qx3DFigure* shape) override {
        depths.push_back(views_.lockDepth);
        QxNurbsCurveFigure::setShape(shape);
    }
    std::vector<int> depths;

private:
    FakeViewManager& views_;
};

// An arc that notes the drawing-lock depth whenever its shape is refreshed.
class LockWatchingArc : public QxArcFigure {
public:
    LockWatchingArc(const QxArc& arc, FakeViewManager& views) : QxArcFigure(arc, nullptr), views_(views) {}
    void updateShape() override {
        depths.push_back(views_.lockDepth);
        QxArcFigure::updateShape();
    }
    std::vector<int> depths;

private:
    FakeViewManager& views_;
};

class ExtendLineFixture : public MotionFixture {
protected:
    ExtendLineFixture() {
        QxExtendLineForm::keptMode() = QxExtendLineForm::dragMode;
        // Looking down onto the XY plane.
        view.camera().setEyePointAndDirection({1, 1, 30}, {0, 0, -1}, {0, 1, 0});
    }
    ~ExtendLineFixture() override {
        views.installDefaultInteraction();
        QxExtendLineForm::keptMode() = QxExtendLineForm::dragMode;
    }

    QxExtendLineHandler& start(const std::vector<int>& indices) {
        EXPECT_TRUE(startExtendLine(views, indices));
        auto* handler = dynamic_cast<QxExtendLineHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
        return *handler;
    }
    // Presses on marker k at the pixel of `from`, drags to the pixel of
    // `to` and releases.
    void drag(QxExtendLineHandler& handler, int k, const Qx3DPoint& from, const Qx3DPoint& to) {
        view.controlPointPickAnswer = {k};
        QxMousePoint press = pixelOf(from);
        handler.onLButtonDown(press, view);
        view.controlPointPickAnswer.clear();
        QxMousePoint move = pixelOf(to);
        handler.onMouseMove(move, view);
        handler.onLButtonUp(move, view);
    }
    QxMousePoint pixelOf(const Qx3DPoint& p) const {
        double x = 0;
        double y = 0;
        view.camera().worldToScreen(p, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    int addCurve(int degree, int count) {
        std::vector<Qx4DPoint> points;
        for (int k = 0; k < count; ++k)
            points.emplace_back(k, 0, 0, 1);
        std::vector<double> knots(static_cast<std::size_t>(degree) + 1, 0.0);
        for (int k = 1; k < count - degree; ++k)
            knots.push_back(k);
        knots.insert(knots.end(), static_cast<std::size_t>(degree) + 1, count - degree);
        document->addFigure(new QxNurbsCurveFigure(
            new QxNurbsCurve(knots, degree, points, false), nullptr));
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    const QxNurbsCurve& curveOf(int index) const {
        return *static_cast<QxNurbsCurveFigure*>(
                    document->getFigureList()[static_cast<std::size_t>(index)])
                    ->getCurve();
    }
};

TEST_F(ExtendLineFixture, EveryFreeEndGetsAMarker) {
    const int segment = addSegment({0, 0, 0}, {4, 0, 0});
    QxPointList open;
    open.setPoints({{0, 5, 0}, {2, 5, 0}, {2, 7, 0}});
    document->addFigure(new QxPolylineFigure(open, nullptr));
    const int polyline = segment + 1;
    const int curve = addCurve(3, 5);
    document->addFigure(new QxArcFigure(
        QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), 1.0), nullptr));
    const int arc = curve + 1;
    QxExtendLineHandler& handler = start({segment, polyline, curve, arc});
    EXPECT_EQ(views.interactionMode, 65);
    ASSERT_EQ(handler.markerCount(), 2u + 2u + 2u + 2u);
    EXPECT_EQ(views.handleDrawers.size(), handler.markerCount());
    for (std::size_t k = 0; k < handler.markerCount(); ++k)
        EXPECT_EQ(handler.marker(k).getMode(), static_cast<int>(k));
    EXPECT_EQ(views.temporaryDrawers.size(), 2u) << "one guide per curve end";
    expectNear(handler.markerPosition(4), {0, 0, 0});
    expectNear(handler.markerPosition(5), {4, 0, 0});
    expectNear(handler.markerPosition(7), {std::cos(1.0), std::sin(1.0), 0}, 1e-9);
    EXPECT_FALSE(document->undoHistory().isEnabled()) << "undo waits for the first step";
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
}

// A drag moves the end along its own line only; the value is the signed
// distance from where the end was at selection. Every move of the figure
// runs under the drawing lock.
TEST_F(ExtendLineFixture, DraggingASegmentEndKeepsToItsLineUnderTheLock) {
    auto* segment = new LockWatchingSegment(Qx3DSegment({0, 0, 0}, {4, 0, 0}), views);
    document->addFigure(segment);
    QxExtendLineHandler& handler = start({0});
    drag(handler, 1, {4, 0, 0}, {2.5, 1.5, 0});
    const Qx3DPoint end = segment->getSegment().getEnd();
    EXPECT_NEAR(end.y, 0.0, 1e-9);
    EXPECT_NEAR(end.z, 0.0, 1e-9);
    EXPECT_LT(end.x, 4.0);
    EXPECT_NEAR(handler.form().value, end.x - 4.0, 1e-5);
    EXPECT_LT(handler.form().value, 0.0f);
    EXPECT_TRUE(handler.pending());
    ASSERT_FALSE(segment->depths.empty());
    for (const int depth : segment->depths)
        EXPECT_GE(depth, 1);

    // "適用" with 5 twice: 5, then 10 from the position at selection.
    handler.form().value = 5.0f;
    handler.form().pressApply();
    expectNear(segment->getSegment().getEnd(), {9, 0, 0}, 1e-6);
    handler.form().pressApply();
    expectNear(segment->getSegment().getEnd(), {14, 0, 0}, 1e-6);
    EXPECT_FLOAT_EQ(handler.form().value, 10.0f);
    for (const int depth : segment->depths)
        EXPECT_GE(depth, 1);
}

// Each end's change is one step "線の延長" when another end is picked or
// the operation ends; undo takes whole end edits back and never goes below
// the history at the start.
TEST_F(ExtendLineFixture, EachEndEditIsOneStepAboveTheFloor) {
    const int segment = addSegment({0, 0, 0}, {4, 0, 0});
    document->addUndoRecord(new QxCompoundUndoRecord);
    const int before = historyCount();
    QxExtendLineHandler& handler = start({segment});
    view.controlPointPickAnswer = {1};
    QxMousePoint press{1, 1};
    handler.onLButtonDown(press, view);
    handler.onLButtonUp(press, view);
    handler.form().value = 2.0f;
    handler.form().pressApply();
    view.controlPointPickAnswer = {0};
    handler.onLButtonDown(press, view);
    handler.onLButtonUp(press, view);
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_EQ(lastStepName(), u"線の延長");
    EXPECT_TRUE(document->undoHistory().isEnabled());
    handler.form().value = 1.0f;
    handler.form().pressApply();
    views.resetToDefaultInteraction();
    EXPECT_EQ(historyCount(), before + 2);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    expectNear(vertex(segment, 0), {-1, 0, 0}, 1e-6);
    expectNear(vertex(segment, 1), {6, 0, 0}, 1e-6);
    ASSERT_TRUE(document->undoLastEdit());
    expectNear(vertex(segment, 0), {0, 0, 0}, 1e-6);
    expectNear(vertex(segment, 1), {6, 0, 0}, 1e-6);

    // Inside a new run the floor stops undo at the run's start.
    QxExtendLineHandler& again = start({segment});
    view.controlPointPickAnswer = {1};
    again.onLButtonDown(press, view);
    again.onLButtonUp(press, view);
    again.form().value = 1.0f;
    again.form().pressApply();
    view.controlPointPickAnswer = {0};
    again.onLButtonDown(press, view);
    again.onLButtonUp(press, view);
    ASSERT_TRUE(document->undoLastEdit());
    expectNear(vertex(segment, 1), {6, 0, 0}, 1e-6);
    EXPECT_FALSE(document->undoLastEdit()) << "nothing below the floor";
}

// A curve end grows a straight piece of p control points and p + 1 knots
// for any degree, the old control points untouched; a piece back to the
// start still gets the span 0.001.
TEST_F(ExtendLineFixture, CurveEndsGrowStraightPiecesOfTheirDegree) {
    struct Case {
        int degree;
        double distance;
        double span;
    };
    for (const Case& c : {Case{3, 2.0, 2.0}, Case{2, 2.0, 2.0}, Case{3, 0.0, 0.001}}) {
        SCOPED_TRACE(c.degree);
        const int curve = addCurve(c.degree, 5);
        const QxNurbsCurve before = curveOf(curve);
        QxExtendLineHandler& handler = start({curve});
        view.controlPointPickAnswer = {1};
        QxMousePoint press{1, 1};
        handler.onLButtonDown(press, view);
        handler.onLButtonUp(press, view);
        handler.form().value = static_cast<float>(c.distance);
        handler.form().pressApply();
        if (c.distance == 0.0) {
            handler.form().value = 0.0f;
            handler.form().setValue(0.0);
            handler.applyDialogValue();
        }
        views.resetToDefaultInteraction();
        const QxNurbsCurve& after = curveOf(curve);
        ASSERT_EQ(after.getControlPointCount(), before.getControlPointCount() + c.degree);
        ASSERT_EQ(after.getKnotCount(), before.getKnotCount() + c.degree);
        for (std::size_t k = 0; k < before.getControlPointCount(); ++k) {
            Qx3DPoint p, q;
            before.getControlPoint3D(static_cast<unsigned>(k), p);
            after.getControlPoint3D(static_cast<unsigned>(k), q);
            expectNear(q, p, 1e-9);
        }
        Qx3DPoint last;
        after.getControlPoint3D(static_cast<unsigned>(after.getControlPointCount() - 1), last);
        expectNear(last, {4 + c.distance, 0, 0}, 1e-6);
        // The knots may be stretched as a whole: the new span against the
        // last old one.
        const std::vector<double>& knots = after.getKnotVector();
        const std::size_t oldEnd = before.getKnotCount() - 2;
        const double lastOldSpan = knots[oldEnd] - knots[oldEnd - static_cast<std::size_t>(c.degree)];
        for (int k = 0; k <= c.degree; ++k)
            EXPECT_NEAR((knots[knots.size() - 1 - static_cast<std::size_t>(k)] - knots[oldEnd]) /
                            lastOldSpan,
                        c.span, 1e-9);
        EXPECT_EQ(lastStepName(), u"線の延長");
    }
    // The start: the new piece runs from the target to the old first point.
    QxNurbsCurve cubic({0, 0, 0, 0, 1, 1, 1, 1}, 3,
                       {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}}, false);
    const QxNurbsCurve grown = extendCurveEnd(cubic, false, {-3, 0, 0}, 3.0);
    ASSERT_EQ(grown.getControlPointCount(), 7u);
    Qx3DPoint p;
    grown.getControlPoint3D(1, p);
    EXPECT_NEAR(p.x, -3 + 3 * 0.333333333, 1e-9);
    EXPECT_EQ(grown.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 3, 3, 3, 4, 4, 4, 4}));
}

// Arcs: the end marker changes the angle (in whole steps with Ctrl), the
// start marker turns the start so the far end stays.
TEST_F(ExtendLineFixture, ArcEndsTurnAndTheStartKeepsTheFarEnd) {
    auto* arcFigure = new QxArcFigure(
        QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(2, 0, 0), extendTestPi / 2), nullptr);
    document->addFigure(arcFigure);
    QxExtendLineHandler& handler = start({0});
    view.rotationStep = 30.0;
    view.ctrlDown = true;
    const double target = 100.0 * extendTestPi / 180.0;
    drag(handler, 1, {0, 2, 0}, {2 * std::cos(target), 2 * std::sin(target), 0});
    EXPECT_NEAR(arcFigure->getArc()->getAngle(), extendTestPi / 2, 1e-9) << "less than one step";
    const double further = 130.0 * extendTestPi / 180.0;
    view.controlPointPickAnswer.clear();
    QxMousePoint press{1, 1};
    handler.onLButtonDown(press, view);
    QxMousePoint move = pixelOf({2 * std::cos(further), 2 * std::sin(further), 0});
    handler.onMouseMove(move, view);
    handler.onLButtonUp(move, view);
    EXPECT_NEAR(arcFigure->getArc()->getAngle(), 120.0 * extendTestPi / 180.0, 1e-9);
    EXPECT_NEAR(handler.form().value, 30.0f, 1e-4);

    view.ctrlDown = false;
    const Qx3DPoint farEnd = handler.markerPosition(1);
    drag(handler, 0, {2, 0, 0}, {2 * std::cos(-0.5), 2 * std::sin(-0.5), 0});
    expectNear(handler.markerPosition(1), farEnd, 1e-9);
    EXPECT_NEAR(arcFigure->getArc()->getAngle(), 120.0 * extendTestPi / 180.0 + 0.5, 0.02);
    views.resetToDefaultInteraction();
    EXPECT_EQ(historyCount(), 2);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_NEAR(arcFigure->getArc()->getAngle(), 120.0 * extendTestPi / 180.0, 1e-9);
}

// Releasing over a face in target-face mode puts the end on that face's
// plane, also when that shortens the line; a release over nothing changes
// nothing.
TEST_F(ExtendLineFixture, TargetFacesEndTheLineOnTheirPlane) {
    QxExtendLineForm::keptMode() = QxExtendLineForm::faceMode;
    const int segment = addSegment({0, 0, 0}, {4, 0, 0});
    QxExtendLineHandler& handler = start({segment});
    std::u16string help;
    handler.getHelpText(help);
    EXPECT_EQ(help, u"左クリック、ドラッグ：動かす端点の上で左ボタンを押し、伸ばしたい平面の真上でボタンを離します。");
    view.controlPointPickAnswer = {1};
    QxMousePoint press{1, 1};
    handler.onLButtonDown(press, view);
    view.controlPointPickAnswer.clear();
    QxMousePoint move{30, 40};
    handler.onMouseMove(move, view);
    EXPECT_EQ(view.bands.size(), 1u);
    view.pointAnswers.push_back({true, {3, 5, 5}, {1, 1, 0}, 2});
    handler.onLButtonUp(move, view);
    EXPECT_TRUE(view.bands.empty());
    expectNear(vertex(segment, 1), {8, 0, 0}, 1e-9);
    EXPECT_NEAR(handler.form().value, 4.0f, 1e-5);

    handler.onLButtonDown(press, view);
    view.pointAnswers.push_back({true, {1, 0, 0}, {1, 0, 0}, -1});
    handler.onLButtonUp(move, view);
    // The drawing plane is no face.
    expectNear(vertex(segment, 1), {8, 0, 0}, 1e-9);
    handler.onLButtonDown(press, view);
    view.pointAnswers.push_back({true, {1, 0, 0}, {1, 0, 0}, 3});
    handler.onLButtonUp(move, view);
    expectNear(vertex(segment, 1), {1, 0, 0}, 1e-9);
    EXPECT_NEAR(handler.form().value, -3.0f, 1e-5);
    views.resetToDefaultInteraction();
    EXPECT_EQ(QxExtendLineForm::keptMode(), QxExtendLineForm::faceMode);
}

// The target face is picked on figures alone in every view, whatever the
// views place points on (here the 3D cursor); each view gets its own settings
// back afterwards, also when no face was found.
TEST_F(ExtendLineFixture, TargetFacesArePickedOnFiguresInEveryView) {
    QxExtendLineForm::keptMode() = QxExtendLineForm::faceMode;
    QxScriptedView second;
    views.interactionViews = {&view, &second};
    QxPointInputSettings cursorOnly;
    cursorOnly.onFigures = false;
    cursorOnly.figureMode = 2;
    cursorOnly.onDrawingPlane = false;
    cursorOnly.on3DCursor = true;
    cursorOnly.cursorMode = 1;
    QxPointInputSettings planeOnly;
    planeOnly.onFigures = false;
    planeOnly.figureMode = 1;
    planeOnly.gridMode = 3;
    view.pointInput = cursorOnly;
    second.pointInput = planeOnly;
    QxPointInputSettings facesOnly;
    facesOnly.onFigures = true;
    facesOnly.figureMode = 2;
    facesOnly.onDrawingPlane = false;
    facesOnly.on3DCursor = false;

    const int segment = addSegment({0, 0, 0}, {4, 0, 0});
    QxExtendLineHandler& handler = start({segment});
    // The view answers from its settings: a face only when figures are on.
    second.pointFunction = [&second](int, int) {
        QxScriptedView::PointAnswer answer;
        answer.found = second.pointInput.onFigures;
        return answer;
    };
    view.pointFunction = [this, &second](int, int) {
        QxScriptedView::PointAnswer answer{true, {3, 5, 5}, {1, 1, 0}, 0};
        answer.found = view.pointInput.onFigures && !view.pointInput.on3DCursor &&
                       second.pointInput.onFigures;
        return answer;
    };
    for (const bool faceThere : {true, false}) {
        view.controlPointPickAnswer = {1};
        QxMousePoint press{1, 1};
        handler.onLButtonDown(press, view);
        view.controlPointPickAnswer.clear();
        QxMousePoint move{30, 40};
        handler.onMouseMove(move, view);
        if (!faceThere)
            view.pointAnswers.push_back({false});
        handler.onLButtonUp(move, view);
        ASSERT_FALSE(view.pointQuerySettings.empty());
        EXPECT_EQ(view.pointQuerySettings.back(), facesOnly) << faceThere;
        EXPECT_EQ(view.pointInput, cursorOnly) << faceThere;
        EXPECT_EQ(second.pointInput, planeOnly) << faceThere;
    }
    expectNear(vertex(segment, 1), {8, 0, 0}, 1e-9);
    views.resetToDefaultInteraction();
    views.interactionViews = {&view};
}

// Dragging a curve end grows the straight piece of its degree when the end
// is let go, for a cubic and a quadratic alike; a drag that comes back to
// where it began still grows it, with the span 0.001. The new shape is set
// under the drawing lock.
TEST_F(ExtendLineFixture, DraggedCurveEndsGrowByTheirDegreeUnderTheLock) {
    // The curve's end lies exactly under a whole pixel, so a drag back to
    // that pixel ends where it began.
    double px = 0;
    double py = 0;
    view.camera().worldToScreen({4, 0, 0}, px, py);
    const QxMousePoint endPixel{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    const Qx3DSegment ray = view.camera().getScreenLine(endPixel.x, endPixel.y);
    const double t = ray.getStart().z / (ray.getStart().z - ray.getEnd().z);
    const Qx3DPoint end = ray.getStart() + (ray.getEnd() - ray.getStart()) * t;
    struct Case {
        int degree;
        double distance;
        double span;
    };
    for (const Case& c : {Case{3, 2.0, 2.0}, Case{2, 2.0, 2.0}, Case{3, 0.0, 0.001}}) {
        SCOPED_TRACE(testing::Message() << "degree " << c.degree << " by " << c.distance);
        const int count = 5;
        std::vector<Qx4DPoint> points;
        for (int k = 0; k < count; ++k)
            points.emplace_back(end.x - (count - 1) + k, end.y, 0, 1);
        std::vector<double> knots(static_cast<std::size_t>(c.degree) + 1, 0.0);
        for (int k = 1; k < count - c.degree; ++k)
            knots.push_back(k);
        knots.insert(knots.end(), static_cast<std::size_t>(c.degree) + 1, count - c.degree);
        const QxNurbsCurve before(knots, c.degree, points, false);
        auto* figure = new LockWatchingCurve(new QxNurbsCurve(before), views);
        document->addFigure(figure);
        const int index = static_cast<int>(document->getFigureList().size()) - 1;
        QxExtendLineHandler& handler = start({index});

        view.controlPointPickAnswer = {1};
        QxMousePoint press = endPixel;
        handler.onLButtonDown(press, view);
        view.controlPointPickAnswer.clear();
        QxMousePoint far = pixelOf(end + Qx3DPoint(2, 0, 0));
        handler.onMouseMove(far, view);
        QxMousePoint release = c.distance == 0.0 ? endPixel : far;
        handler.onMouseMove(release, view);
        handler.onLButtonUp(release, view);
        const double moved = handler.form().value;
        EXPECT_NEAR(moved, c.distance, 0.1);
        figure->depths.clear();
        views.resetToDefaultInteraction();

        ASSERT_FALSE(figure->depths.empty());
        for (const int depth : figure->depths)
            EXPECT_GE(depth, 1);
        const QxNurbsCurve& after = *figure->getCurve();
        ASSERT_EQ(after.getControlPointCount(), before.getControlPointCount() + c.degree);
        ASSERT_EQ(after.getKnotCount(), before.getKnotCount() + c.degree);
        for (std::size_t k = 0; k < before.getControlPointCount(); ++k) {
            Qx3DPoint p, q;
            before.getControlPoint3D(static_cast<unsigned>(k), p);
            after.getControlPoint3D(static_cast<unsigned>(k), q);
            expectNear(q, p, 1e-9);
        }
        Qx3DPoint last;
        after.getControlPoint3D(static_cast<unsigned>(after.getControlPointCount() - 1), last);
        expectNear(last, end + Qx3DPoint(moved, 0, 0), 1e-5);
        const std::vector<double>& grown = after.getKnotVector();
        const std::size_t oldEnd = before.getKnotCount() - 2;
        const double lastOldSpan = grown[oldEnd] - grown[oldEnd - static_cast<std::size_t>(c.degree)];
        const double expectedSpan = c.distance == 0.0 ? c.span : std::abs(moved);
        for (int k = 0; k <= c.degree; ++k)
            EXPECT_NEAR((grown[grown.size() - 1 - static_cast<std::size_t>(k)] - grown[oldEnd]) /
                            lastOldSpan,
                        expectedSpan, 1e-6);
        EXPECT_EQ(lastStepName(), u"線の延長");
    }
}

// Every change of an arc, while dragging, applying and letting go of its
// end, happens under the drawing lock.
TEST_F(ExtendLineFixture, ArcChangesHoldTheDrawingLock) {
    auto* arc = new LockWatchingArc(
        QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(2, 0, 0), extendTestPi / 2), views);
    document->addFigure(arc);
    QxExtendLineHandler& handler = start({0});
    const double target = 120.0 * extendTestPi / 180.0;
    drag(handler, 1, {0, 2, 0}, {2 * std::cos(target), 2 * std::sin(target), 0});
    EXPECT_GT(arc->getArc()->getAngle(), extendTestPi / 2);
    handler.form().value = 10.0f;
    handler.form().pressApply();
    views.resetToDefaultInteraction();
    EXPECT_EQ(lastStepName(), u"線の延長");
    ASSERT_GE(arc->depths.size(), 3u);
    for (const int depth : arc->depths)
        EXPECT_GE(depth, 1);
    EXPECT_EQ(views.lockDepth, 0);
}

} // namespace

// The walkthrough (mode 8): walking, turning and tilting by drags from the
// press state, its window's rules, and the camera path it leaves behind.

#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxUndoRecord.h"
#include "document/QxUserCoordinateSystem.h"
#include "geometry/QxTransforms.h"
#include "tests/view/walkthrough_support.h"
#include "view/QxWalkthroughHandler.h"

#include <numbers>

namespace {

// Angle in degrees. Rounding can push the dot product of two unit vectors just past 1, where acos
// gives NaN, hence the clamp.
double walkAngleBetween(const Qx3DPoint& a, const Qx3DPoint& b) {
    const double c = Qx3DPoint::dot(a.normalized(), b.normalized());
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

class Walkthrough : public WalkthroughFixture {
protected:
    // The cast proves that the manager's current interaction is the walkthrough. Its capture loss
    // is routed here, since each start makes the handler that must receive it.
    void start() {
        ASSERT_TRUE(startWalkthrough(views));
        handler = dynamic_cast<QxWalkthroughHandler*>(views.handler);
        ASSERT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
    }
    // One left-button drag, released at the last move's position, or at the press point if there
    // are no moves.
    void drag(QxMousePoint from, std::initializer_list<QxMousePoint> moves) {
        handler->onLButtonDown(from, view);
        QxMousePoint last = from;
        for (QxMousePoint to : moves) {
            last = to;
            handler->onMouseMove(to, view);
        }
        handler->onLButtonUp(last, view);
    }
    QxWalkthroughHandler* handler = nullptr;
};

TEST_F(Walkthrough, ForwardByTwiceTheRadiusAndBackToThePressView) {
    start();
    const QxCamera before = view.camera();
    const Qx3DPoint eye0 = eye();
    const Qx3DPoint d0 = direction();
    QxMousePoint pressAt{500, 600};
    handler->onLButtonDown(pressAt, view);
    // 800 pixels up, the full height of the view, walks 20 units along the gaze: twice the radius
    // of 10.
    QxMousePoint up{500, -200};
    handler->onMouseMove(up, view);
    const Qx3DPoint moved = eye() - eye0;
    EXPECT_NEAR(moved.x, d0.x * 20.0, 1e-9);
    EXPECT_NEAR(moved.y, d0.y * 20.0, 1e-9);
    EXPECT_NEAR(moved.z, d0.z * 20.0, 1e-9);
    EXPECT_TRUE(views.called("waitForDrawingThreads"));
    // Each move is measured from the press state, not from the move before it, so returning to the
    // press pixel must restore the starting view without drift. The angles are compared exactly
    // because walking forward must not touch them.
    QxMousePoint back{500, 600};
    handler->onMouseMove(back, view);
    handler->onLButtonUp(back, view);
    const QxCamera& after = view.camera();
    EXPECT_NEAR(after.gazeCentre.x, before.gazeCentre.x, 1e-9);
    EXPECT_NEAR(after.gazeCentre.y, before.gazeCentre.y, 1e-9);
    EXPECT_NEAR(after.gazeCentre.z, before.gazeCentre.z, 1e-9);
    EXPECT_NEAR(after.viewRadius, before.viewRadius, 1e-9);
    EXPECT_EQ(after.viewAngle1, before.viewAngle1);
    EXPECT_EQ(after.viewAngle2, before.viewAngle2);
    EXPECT_EQ(after.viewAngle3, before.viewAngle3);
    EXPECT_FALSE(view.captured);
    EXPECT_FALSE(handler->isDragging());
}

// Moves sideways with the drag held to the XY plane of a coordinate system turned 30 degrees about
// x, seen from a camera with angles of its own. Neither the world's plane nor the screen's would
// pass.
TEST_F(Walkthrough, SidewaysOnTheXYPlaneOfATiltedSystemKeepsTheHeight) {
    Qx3DTMatrix tilt;
    ASSERT_TRUE(makeAxisRotationMatrix(tilt, 30.0 * std::numbers::pi / 180.0, Qx3DPoint(1, 0, 0)));
    document->getUserCoordinateSystems().push_back(
        std::make_unique<QxUserCoordinateSystem>(u"tilted", tilt));
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    view.camera().viewAngle2 = 20.0;
    view.camera().viewAngle3 = 35.0;
    start();
    handler->form().chooseKind(QxWalkthroughForm::sidewaysKind);
    handler->form().moveOnXYPlane = true;
    // The system's z axis in world coordinates. A move within its XY plane has no part along this
    // normal, so the dot product must vanish.
    const Qx3DPoint n = document->ucsToWorldVector(Qx3DPoint(0, 0, 1));
    const Qx3DPoint eye0 = eye();
    drag({500, 400}, {{620, 300}, {700, 150}});
    const Qx3DPoint moved = eye() - eye0;
    // Without this check a walk that never moved would also pass the dot product test.
    EXPECT_GT(moved.length(), 1.0);
    EXPECT_NEAR(Qx3DPoint::dot(moved, n), 0.0, 1e-9);
}

TEST_F(Walkthrough, TurningByHalfTheWidthAndLookingUpByTheHeight) {
    start();
    handler->form().chooseKind(QxWalkthroughForm::turnKind);
    const Qx3DPoint d0 = direction();
    const Qx3DPoint eye0 = eye();
    QxMousePoint pressAt{200, 400};
    handler->onLButtonDown(pressAt, view);
    // 500 of the 1000 pixels across turn the view by 60 degrees.
    QxMousePoint half{700, 400};
    handler->onMouseMove(half, view);
    EXPECT_NEAR(walkAngleBetween(d0, direction()), 60.0, 1e-6);
    // The head turns about the viewing point, close behind the eye.
    EXPECT_LT((eye() - eye0).length(), view.camera().perspectiveNear * 2.0);
    // Back at the press column and 800 pixels above the press, so only the vertical part counts:
    // the full height gives 120 degrees. Were the earlier turn still in effect, the angle to the
    // first direction would differ.
    QxMousePoint high{200, -400};
    handler->onMouseMove(high, view);
    EXPECT_NEAR(walkAngleBetween(d0, direction()), 120.0, 1e-6);
    handler->onLButtonUp(high, view);
}

TEST_F(Walkthrough, ClearingTheTiltLeavesTheTiltKindAndZeroesTheRoll) {
    view.camera().viewAngle1 = 25.0;
    start();
    QxWalkthroughForm& form = handler->form();
    form.chooseKind(QxWalkthroughForm::tiltKind);
    // 100 of the 1000 pixels across take 9 degrees off the roll of 25, leaving 16.
    drag({500, 400}, {{600, 400}});
    EXPECT_NEAR(view.camera().viewAngle1, 25.0 - 9.0, 1e-9);
    // Switching the tilt off while its kind is chosen must fall back to forward, and choosing the
    // tilt kind again must then have no effect.
    form.setTiltView(false);
    EXPECT_EQ(form.movementKind, QxWalkthroughForm::forwardKind);
    EXPECT_FALSE(form.isTiltKindEnabled());
    form.chooseKind(QxWalkthroughForm::tiltKind);
    EXPECT_EQ(form.movementKind, QxWalkthroughForm::forwardKind);
    // The roll of 16 must read exactly zero after a short forward drag.
    drag({500, 400}, {{500, 390}});
    EXPECT_EQ(view.camera().viewAngle1, 0.0);
}

TEST_F(Walkthrough, ThreeRecordsBecomeOneUndoablePath) {
    start();
    // The first record is taken before any drag, so the three records stand for the start and the
    // ends of the two drags. That makes vertex 2 the last eye position.
    handler->form().pressRecord();
    drag({500, 400}, {{500, 300}});
    handler->form().pressRecord();
    drag({500, 400}, {{500, 300}});
    handler->form().pressRecord();
    const Qx3DPoint lastEye = eye();
    // Closing ends the interaction and turns the records into a single figure.
    handler->form().pressClose();
    EXPECT_EQ(views.handler, nullptr);

    std::vector<QxModelFigure*>& figures = document->getFigureList();
    ASSERT_EQ(figures.size(), 1u);
    auto* path = dynamic_cast<QxCameraPathFigure*>(figures[0]);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getName(), u"カメラ経路1");
    ASSERT_EQ(path->getPath()->getVertexCount(), 3);
    Qx3DPoint vertex;
    ASSERT_TRUE(path->getPath()->getVertex(2, vertex));
    EXPECT_NEAR((vertex - lastEye).length(), 0.0, 1e-9);
    Qx3DPoint up;
    ASSERT_TRUE(path->getPath()->getUpper(2, up));
    Qx3DPoint toGaze;
    ASSERT_TRUE(path->getPath()->getDirection(2, toGaze));
    // The stored up vector is scaled to half the length of the stored direction, so it is not a
    // unit vector.
    EXPECT_NEAR(up.length(), toGaze.length() * 0.5, 1e-9);
    EXPECT_TRUE(document->isModified());

    // The whole walk is one undo step, whatever the number of records, and undoing it empties the
    // figure list.
    ASSERT_EQ(document->undoHistory().count(), 1);
    std::u16string name;
    document->undoHistory().record(0)->getName(name);
    EXPECT_EQ(name, u"カメラ経路の作成");
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_TRUE(document->getFigureList().empty());

    // The next path counts the paths there are.
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    // Closing removed the handler from the manager, so a new walk is needed. Its single record is
    // enough for a path, and the name takes number 2 because the redone path is in the list again.
    start();
    handler->form().pressRecord();
    handler->form().pressClose();
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(dynamic_cast<QxCameraPathFigure*>(document->getFigureList()[1])->getName(),
              u"カメラ経路2");
}

TEST_F(Walkthrough, ClosingWithoutRecordsAddsNothing) {
    start();
    // Moving alone leaves no trace in the document: without a record, closing adds neither a
    // figure nor an undo step.
    drag({500, 400}, {{500, 300}});
    handler->form().pressClose();
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_EQ(document->undoHistory().count(), 0);
}

TEST_F(Walkthrough, StartsInPerspectiveAndAgainOnlyEnds) {
    // The fixture's camera is already in perspective, so it is switched to parallel first to show
    // that starting changes it.
    view.camera().perspective = false;
    start();
    EXPECT_TRUE(view.camera().perspective);
    EXPECT_TRUE(handler->isUndoAllowed());
    EXPECT_TRUE(handler->isAutoSaveAllowed());
    EXPECT_EQ(handler->getCursor(), 460);
    // A second start while the walkthrough runs works as a toggle: it returns false and leaves no
    // handler installed.
    EXPECT_FALSE(startWalkthrough(views));
    EXPECT_EQ(views.handler, nullptr);
}

TEST_F(Walkthrough, HelpTextFollowsTheKind) {
    start();
    // Forward is the kind a fresh form starts with, so it comes last, where choosing it is a real
    // change from tilt.
    const std::pair<int, std::u16string> rows[] = {
        {QxWalkthroughForm::sidewaysKind, u"ドラッグ：視点を上下、左右に移動させます。"},
        {QxWalkthroughForm::turnKind, u"ドラッグ：視点を上下に回転させます。"},
        {QxWalkthroughForm::tiltKind, u"ドラッグ：視点の傾きを設定します。"},
        {QxWalkthroughForm::forwardKind, u"ドラッグ：視点を前後に移動させます。"},
    };
    for (const auto& [kind, text] : rows) {
        handler->form().chooseKind(kind);
        ASSERT_FALSE(views.statusMessages.empty());
        EXPECT_EQ(views.statusMessages.back(), text);
    }
}

TEST(WalkthroughForm, SpeedScrollAndRememberedValues) {
    QxWalkthroughForm::resetRemembered();
    {
        // The scroll position is ten times the speed, held to at most 100: speed 1 sits at 10, and
        // scrolling to 250 gives 10. Typed speeds may go higher, so 25 is kept while the bar stays
        // at 100. Both ways in share the floor of 0.01.
        QxWalkthroughForm form;
        EXPECT_EQ(form.speed, 1.0f);
        EXPECT_EQ(form.scrollPosition(), 10);
        form.scrollTo(0);
        EXPECT_FLOAT_EQ(form.speed, 0.01f);
        form.scrollTo(250);
        EXPECT_FLOAT_EQ(form.speed, 10.0f);
        form.speedEdited(25.0f);
        EXPECT_EQ(form.speed, 25.0f);
        EXPECT_EQ(form.scrollPosition(), 100);
        form.speedEdited(0.0f);
        EXPECT_FLOAT_EQ(form.speed, 0.01f);
        form.speedEdited(3.0f);
        form.moveOnXYPlane = true;
        form.setTiltView(false);
    }
    // The first form is gone by now, so these values must come from what is remembered outside any
    // one form.
    QxWalkthroughForm next;
    EXPECT_EQ(next.speed, 3.0f);
    EXPECT_TRUE(next.moveOnXYPlane);
    EXPECT_FALSE(next.tiltView);
    QxWalkthroughForm::resetRemembered();
}

} // namespace

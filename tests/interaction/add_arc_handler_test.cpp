// The arc operation through a scripted view and the recording view manager:
// clicks, bands, preview and what is committed when it ends.

#include "interaction/QxAddArcHandler.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"
#include "tests/interaction/interaction_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using interaction_test::expectPoint;

// Runs the arc operation without a window: the fake view manager starts and ends the handler, the
// scripted view answers its questions, and a real document receives the figures. While the
// operation runs, its preview shows in the view's bands and in the manager's temporary drawers.
// The document's figure list and undo history change only when the operation ends with an arc to
// commit. Tests therefore check the bands after each mouse event and the document after the end.
class AddArcHandlerTest : public ::testing::Test {
protected:
    // Document, manager and view are linked before the operation starts, because the handler is
    // built from the manager inside startInteraction. The form's remembered values outlive a
    // single form, so they are cleared first; otherwise the result would depend on which test ran
    // before.
    void SetUp() override {
        QxAddArcForm::resetRemembered();
        views.documentForViews = &document;
        document.setViewManager(&views);
        view.viewManager = &views;
        ASSERT_TRUE(views.startInteraction(QxAddArcHandler::mode, [this] {
            return std::make_unique<QxAddArcHandler>(views);
        }));
    }
    // The operation ends while the manager is still attached, since ending it can commit an arc to
    // the document. The remembered values are cleared last because a form that ends may just have
    // stored new ones.
    void TearDown() override {
        views.resetToDefaultInteraction();
        document.setViewManager(nullptr);
        QxAddArcForm::resetRemembered();
    }

    // Valid only while the arc operation runs: after accept() or cancel() the manager's handler is
    // null and there is nothing to dereference.
    QxAddArcHandler& handler() { return *dynamic_cast<QxAddArcHandler*>(views.handler); }
    // The answer is queued before the event, because the handler asks the view for the 3D point
    // during the click. The point p decides the arc, while x and y only show up as pixels in the
    // band.
    void click(const Qx3DPoint& p, int x, int y) {
        view.pointAnswers.push_back({true, p});
        QxMousePoint at{x, y};
        handler().onLButtonDown(at, view);
    }
    void move(int x, int y) {
        QxMousePoint at{x, y};
        handler().onMouseMove(at, view);
    }
    void rightClick(int x, int y) {
        QxMousePoint at{x, y};
        handler().onRButtonDown(at, view);
    }
    // Bands hold whole pixels, so the projected position is truncated towards zero: 120.9 becomes
    // 120. Rounding here instead would make the band comparisons miss by one pixel.
    std::pair<int, int> pixel(const Qx3DPoint& p) {
        double x = 0, y = 0;
        view.camera().worldToScreen(p, x, y);
        return {static_cast<int>(x), static_cast<int>(y)};
    }
    const QxScriptedView::Band& onlyBand() {
        EXPECT_EQ(view.bands.size(), 1u);
        return view.bands.begin()->second;
    }

    // Members are destroyed in reverse order, so the document outlives the manager that points to
    // it, and the manager outlives the view.
    CMy3DViewDoc document;
    FakeViewManager views;
    QxScriptedView view;
};

TEST_F(AddArcHandlerTest, ThreeClicksShowBandsAndCommitTheArcWhenItEnds) {
    std::u16string help;
    handler().getHelpText(help);
    EXPECT_EQ(help, u"左クリック：円弧の通る3点を指定します。右クリック：直前の点を解除します。");
    EXPECT_EQ(handler().getCursor(), 461);
    EXPECT_EQ(views.temporaryDrawers.size(), 1u);

    click({0, 0, 0}, 10, 20);
    EXPECT_TRUE(view.bands.empty());
    move(50, 60);
    EXPECT_EQ(onlyBand(), (QxScriptedView::Band{pixel({0, 0, 0}), {50, 60}}));
    click({1, 1, 0}, 70, 80);
    // The second click appends its pixel to the band as last drawn. The next move rebuilds the
    // band from both clicked points to the mouse.
    EXPECT_EQ(onlyBand(), (QxScriptedView::Band{pixel({0, 0, 0}), {50, 60}, {70, 80}}));
    move(90, 91);
    EXPECT_EQ(onlyBand(),
              (QxScriptedView::Band{pixel({0, 0, 0}), pixel({1, 1, 0}), {90, 91}}));
    // Forgets the calls of the first two clicks, so that the checks below see only what the third
    // one caused.
    views.clearCalls();
    click({2, 0, 0}, 95, 96);
    EXPECT_TRUE(views.called("clearTemporaryDrawers"));
    EXPECT_EQ(views.temporaryDrawers.size(), 1u);
    EXPECT_EQ(views.depthAt("unlockDrawing"), 1);
    // The repaint of the band's view drops the band.
    handler().onViewRepainted(view);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_TRUE(document.getFigureList().empty());

    // Another operation's start ends this one: the arc is committed.
    views.startInteraction(17, [] { return std::unique_ptr<QxInteractionHandler>(); });
    ASSERT_EQ(document.getFigureList().size(), 1u);
    auto* figure = document.getFigureList().front();
    ASSERT_EQ(figure->getType(), kFigureArc);
    const QxArc& arc = *static_cast<QxArcFigure*>(figure)->getArc();
    expectPoint(arc.getCentre(), {1, 0, 0});
    // From (0,0,0) over (1,1,0) to (2,0,0) the arc runs clockwise seen from +Z, hence the normal
    // -Z. The centre is (1,0,0), the radius 1 and the sweep half a turn.
    expectPoint(arc.getNormal(), {0, 0, -1});
    EXPECT_NEAR(arc.getRadius(), 1, 1e-6);
    EXPECT_NEAR(arc.getAngle(), M_PI, 1e-6);
    EXPECT_EQ(figure->getMaterial(), document.getMaterialList().front());
    ASSERT_EQ(document.undoHistory().count(), 1);
    std::u16string name;
    document.undoHistory().record(0)->getName(name);
    EXPECT_EQ(name, u"円/円弧の追加");
    EXPECT_TRUE(views.temporaryDrawers.empty());
    EXPECT_TRUE(view.bands.empty());
}

TEST_F(AddArcHandlerTest, RightClicksStepBackAndRefusalsDropTheBand) {
    click({0, 0, 0}, 10, 10);
    click({1, 0, 0}, 20, 10);
    rightClick(30, 30);
    EXPECT_EQ(handler().form().pointCount, 1);
    // With one point left, the band runs from that point to the pixel of the right click, without
    // waiting for a move.
    EXPECT_EQ(onlyBand(), (QxScriptedView::Band{pixel({0, 0, 0}), {30, 30}}));
    rightClick(31, 31);
    EXPECT_EQ(handler().form().pointCount, 0);
    EXPECT_TRUE(view.bands.empty());
    // A collinear third point: the band goes, nothing is pending.
    click({0, 0, 0}, 10, 10);
    click({1, 0, 0}, 20, 10);
    move(40, 10);
    // The points (0,0,0), (1,0,0) and (2,0,0) lie on one line, so no circle passes through them.
    // The refusal also drops the points already given, as the count of 0 further down shows.
    click({2, 0, 0}, 40, 10);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_FALSE(handler().form().commitPending);
    // A click that finds no point does nothing.
    view.pointAnswers.push_back({false});
    QxMousePoint at{1, 1};
    handler().onLButtonDown(at, view);
    EXPECT_EQ(handler().form().pointCount, 0);
}

TEST_F(AddArcHandlerTest, CancelAfterACompletedArcAddsNothing) {
    click({1, 0, 0}, 1, 1);
    click({0, 1, 0}, 2, 2);
    click({0, -1, 0}, 3, 3);
    EXPECT_TRUE(handler().form().commitPending);
    // Cancel discards the pending arc, whereas the start of another operation commits it.
    handler().form().cancel();
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_EQ(document.undoHistory().count(), 0);
}

TEST_F(AddArcHandlerTest, OkCommitsTheTypedPolyline) {
    QxAddArcForm& form = handler().form();
    form.setOutputKind(1);
    form.centre[0] = 5;
    form.radius = 2;
    form.startAngle = 10;
    // From 10 to 500 degrees would be 490, so the sweep is cut to one full turn of 360. A full
    // turn needs at least three sides, which raises the division count of 1 to 3.
    form.endAngle = 500;
    form.divisionCount = 1;
    form.setInputMode(1);
    std::u16string help;
    handler().getHelpText(help);
    EXPECT_EQ(help, u"左クリック：円弧の通る中心と2点を指定します。右クリック：直前の点を解除します。");
    // Changing the input mode also sends the new help text to the status line, not only to the
    // next caller of getHelpText.
    EXPECT_EQ(views.statusMessages.back(), help);
    form.accept();
    EXPECT_EQ(views.handler, nullptr);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    auto* figure = document.getFigureList().front();
    ASSERT_EQ(figure->getType(), kFigurePolyline);
    const QxPointList& list = *static_cast<QxPolylineFigure*>(figure)->getPointList();
    EXPECT_EQ(list.getSegmentCount(), 3);
    // Remembered for the next run.
    QxAddArcForm next(document);
    EXPECT_EQ(next.outputKind, 1);
    EXPECT_EQ(next.inputMode, 1);
    // The typed 1 is remembered, not the 3 segments that were built from it.
    EXPECT_EQ(next.divisionCount, 1);
}

} // namespace

// The text operation through a scripted view and the recording view manager.

#include "interaction/QxAddTextHandler.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxTextShape.h"
#include "figures/core/QxModelFigure.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests the text operation from the mouse event down to the figure in the document. The fake
// manager supplies the 3D cursor and owns the running handler, while the scripted view supplies
// the clicked point, the surface normal and the view type. The operation is not started by the
// fixture, because the handler reads the cursor at its start and each test must set that up first.
class AddTextHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QxAddTextForm::resetRemembered();
        views.documentForViews = &document;
        document.setViewManager(&views);
        view.viewManager = &views;
    }
    // Ends the operation while the document still has its manager. The remembered values go last,
    // since the form stores its choices when it closes.
    void TearDown() override {
        views.resetToDefaultInteraction();
        document.setViewManager(nullptr);
        QxAddTextForm::resetRemembered();
    }
    void start() {
        ASSERT_TRUE(views.startInteraction(QxAddTextHandler::mode, [this] {
            return std::make_unique<QxAddTextHandler>(views);
        }));
    }
    QxAddTextHandler& handler() { return *dynamic_cast<QxAddTextHandler*>(views.handler); }
    // The pixel is the same for each click; only the queued point and normal decide where the text
    // goes.
    void click(const Qx3DPoint& p, const Qx3DPoint& normal) {
        view.pointAnswers.push_back({true, p, normal});
        QxMousePoint at{5, 5};
        handler().onLButtonDown(at, view);
    }

    CMy3DViewDoc document;
    FakeViewManager views;
    QxScriptedView view;
};

TEST_F(AddTextHandlerTest, StartsOnTheShownCursor) {
    views.cursorVisible = true;
    views.cursorSize[0] = 20;
    views.cursorSize[1] = 10;
    views.cursorSize[2] = 4;
    start();
    const QxAddTextForm& form = handler().form();
    // The cursor is centred on the origin, so half its width and half its depth give the corner
    // (-10, -5). The height of 10 is its Y size.
    EXPECT_FLOAT_EQ(form.origin[0], -10);
    EXPECT_FLOAT_EQ(form.origin[1], -5);
    EXPECT_FLOAT_EQ(form.height, 10);
    std::u16string help;
    handler().getHelpText(help);
    EXPECT_EQ(help, u"クリック：指定の位置に文字列を追加します。");
    EXPECT_EQ(handler().getCursor(), 461);
}

TEST_F(AddTextHandlerTest, ClicksPlaceOneTextAndUndoStartsAnother) {
    views.cursorVisible = false;
    start();
    // With no visible cursor to measure, the height falls back to 10.
    EXPECT_FLOAT_EQ(handler().form().height, 10);
    EXPECT_TRUE(document.undoHistory().isUndoFloorActive());
    handler().form().text = u"T";
    handler().form().tiltAlongNormal = false;
    // With tiltAlongNormal off, view type 2 gives the tilt of 90, 0, 180 degrees. Following the
    // normal (0,0,1) would give no tilt, so the angles below show which rule was used.
    view.viewType = 2;
    click({1, 2, 3}, {0, 0, 1});
    click({4, 5, 6}, {0, 0, 1});
    ASSERT_EQ(document.getFigureList().size(), 1u);
    const auto& shape =
        *static_cast<const QxTextShape*>(document.getFigureList().back()->getShape());
    EXPECT_EQ(shape.origin, Qx3DPoint(4, 5, 6));
    EXPECT_NEAR(shape.angles[0], M_PI / 2, 1e-6);
    EXPECT_NEAR(shape.angles[2], M_PI, 1e-6);
    EXPECT_EQ(document.undoHistory().count(), 1);

    ASSERT_TRUE(document.undoLastEdit());
    // The test undoes on the document directly, so it must pass the notification on itself.
    // Without it the form would still count the removed text as its current one.
    handler().onAfterUndo();
    EXPECT_TRUE(handler().form().noCurrentText);
    click({7, 7, 7}, {0, 0, 1});
    // The undone text is gone and the click adds a new one, so the count is 1 again.
    EXPECT_EQ(document.getFigureList().size(), 1u);
    EXPECT_FALSE(handler().form().noCurrentText);

    // The double click closes the dialog: the operation ends, the floor goes.
    QxMousePoint at{1, 1};
    handler().onLButtonDblClk(at, view);
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_FALSE(document.undoHistory().isUndoFloorActive());
    // Closing by double click keeps the text already placed and adds no other.
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

} // namespace

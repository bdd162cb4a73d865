// The defaults every mouse operation inherits, and the shared bodies.

#include "interfaces/QxInteractionHandler.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

namespace {

// Checks the base handler through a subclass that overrides nothing, and the shared lost-capture
// body through a subclass that records its release. The tests call the handlers directly; a single
// static scripted view serves where a view is needed.
QxInteractionView& someView() {
    static QxScriptedView view;
    return view;
}

struct PlainHandler : QxInteractionHandler {};

struct DraggingHandler : QxInteractionHandler {
    bool dragging = true;
    // Starts outside the expected value, so a release at (0, 0) can be told from no release at
    // all.
    QxMousePoint releasedAt{-1, -1};
    void onLButtonUp(QxMousePoint& point, QxInteractionView&) override {
        dragging = false;
        releasedAt = point;
    }
    void onCaptureLost(QxInteractionView& view) override {
        QxInteractionBodies::cancelOnCaptureLost(*this, view);
    }
};

} // namespace

TEST(InteractionHandler, DefaultsAllowAutoSaveRefuseUndoAndShowTheArrow) {
    PlainHandler handler;
    QxInteractionHandler& base = handler;
    EXPECT_TRUE(base.isAutoSaveAllowed());
    EXPECT_FALSE(base.isUndoAllowed());
    EXPECT_FALSE(base.isUndoAllowedAfterRecord());
    EXPECT_EQ(base.getCursor(), arrowCursorId);
    // Starts non-empty so that the check shows the default clears the caller's string instead of
    // leaving it alone.
    std::u16string text = u"left over";
    base.getHelpText(text);
    EXPECT_TRUE(text.empty());
}

TEST(InteractionHandler, LostCaptureEndsADragLikeAReleaseAtTheOrigin) {
    DraggingHandler handler;
    handler.onCaptureLost(someView());
    EXPECT_FALSE(handler.dragging);
    EXPECT_EQ(handler.releasedAt, (QxMousePoint{0, 0}));
}

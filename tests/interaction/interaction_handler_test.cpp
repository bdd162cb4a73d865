// The defaults every mouse operation inherits, and the shared bodies.

#include "interaction/QxInteractionHandler.h"

#include <gtest/gtest.h>

namespace {

// A view is only passed through; the handler never looks inside it here.
Qx3DView& someView() {
    static char storage[16];
    return *reinterpret_cast<Qx3DView*>(storage);
}

struct PlainHandler : QxInteractionHandler {};

struct DraggingHandler : QxInteractionHandler {
    bool dragging = true;
    QxMousePoint releasedAt{-1, -1};
    void onLButtonUp(QxMousePoint& point, Qx3DView&) override {
        dragging = false;
        releasedAt = point;
    }
    void onCaptureLost(Qx3DView& view) override {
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

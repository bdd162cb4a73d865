#pragma once
// A document wired to the recording view manager with one scripted editing
// view (the main view), for operations started through the start call.

#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <memory>

class PickOperationFixture : public DocumentFixture {
protected:
    PickOperationFixture() {
        views.documentForViews = document.get();
        views.interactionViews = {&view};
        view.viewManager = &views;
    }
    ~PickOperationFixture() override {
        // An operation still running ends before the document goes.
        views.installDefaultInteraction();
    }

    template <class Handler>
    Handler& start() {
        views.startInteraction(Handler::mode, [this] {
            return std::make_unique<Handler>(static_cast<QxViewManagerServices&>(views));
        });
        auto* handler = dynamic_cast<Handler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // A left (or right) click answered with a world point.
    void click(QxInteractionHandler& handler, const Qx3DPoint& p, bool right = false) {
        view.pointAnswers.push_back({true, p});
        QxMousePoint at{10, 20};
        if (right)
            handler.onRButtonDown(at, view);
        else
            handler.onLButtonDown(at, view);
    }
    void rightClick(QxInteractionHandler& handler) {
        QxMousePoint at{10, 20};
        handler.onRButtonDown(at, view);
    }
    void move(QxInteractionHandler& handler, int x, int y) {
        QxMousePoint at{x, y};
        handler.onMouseMove(at, view);
    }
    bool running() { return views.currentInteractionHandler() != nullptr; }

    QxScriptedView view;
};

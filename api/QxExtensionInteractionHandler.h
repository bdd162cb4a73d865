#pragma once
// The mouse operation of an extension's interaction (mode 86): it forwards
// the views' events to the callbacks the context holds, giving each callback
// that takes a view a new view handle of its own. It has no state: every call
// reads the context, and nothing of the adapter is touched after a callback
// returns (a callback may end the interaction and so delete the adapter).

#include "interfaces/QxInteractionHandler.h"

class QxApiContext;

class QxExtensionInteractionHandler final : public QxInteractionHandler {
public:
    static constexpr int mode = 86;

    explicit QxExtensionInteractionHandler(QxApiContext& context) : api(context) {}
    // Ends the interaction inside the context (end callback once).
    ~QxExtensionInteractionHandler() override;

    bool isAutoSaveAllowed() override;
    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAnimationFrameChanging() override;
    void onBeforeUndo() override;
    void onAfterUndo() override;
    void onBeforeRedo() override;
    void onAfterRedo() override;
    void getHelpText(std::u16string& text) override;
    // The extension's cursor shape as a reserved id (the arrow for others).
    int getCursor() override;
    // The history is off from the begin until the extension enables it.
    bool isUndoAllowed() override { return false; }

private:
    QxApiContext& api;
};

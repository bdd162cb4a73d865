#pragma once
// Mode 5, "視点の平行移動/回転": a left drag pans the view (the scene follows
// the cursor), a right drag turns it like a trackball, half a turn per
// shorter side of the views. The drags wrap the cursor at the screen edges.

#include "interfaces/QxInteractionHandler.h"

class QxViewManagerServices;

class QxPanRotateHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 5;

    explicit QxPanRotateHandler(QxViewManagerServices& viewManager) : viewManager_(viewManager) {}

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    // 147 while panning, 156 while rotating, else 145.
    int getCursor() override;
    bool isUndoAllowed() override { return true; }

private:
    void startDrag(QxInteractionView& view);
    void stopWrapping(QxInteractionView& view);

    QxViewManagerServices& viewManager_;
    bool panning_ = false;
    bool rotating_ = false;
    double startBox_[6] = {};
    QxMousePoint press_{-1, -1};
    QxMousePoint previous_{-1, -1};
};

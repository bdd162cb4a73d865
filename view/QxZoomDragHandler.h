#pragma once
// Mode 2, "視野の拡大/縮小（ドラッグ）": a left drag zooms about the pressed
// point (down zooms in, a third of the height up reaches the lower limit),
// a right drag pans. The drags wrap the cursor at the screen edges.

#include "geometry/Qx3DPoint.h"
#include "view/QxViewDragHandler.h"

class QxZoomDragHandler : public QxViewDragHandler {
public:
    static constexpr int mode = 2;
    static constexpr int cursorId = 138;

    explicit QxZoomDragHandler(QxViewManagerServices& viewManager)
        : QxViewDragHandler(viewManager, cursorId) {}

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    bool isUndoAllowed() override { return true; }

private:
    void startDrag(QxMousePoint& point, QxInteractionView& view);
    void endDrag(QxInteractionView& view) override;

    bool panning_ = false;
    bool pressed_ = false;
    double startExpand_ = 1.0;
    double startBox_[6] = {};
    Qx3DPoint anchor_{0, 0, 0};
};

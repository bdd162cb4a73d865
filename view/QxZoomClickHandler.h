#pragma once
// Mode 1, "視野の拡大/縮小（クリック）": a left click zooms in by 1.5 about
// the clicked point, a dragged rectangle zooms so that it fills the view, a
// right click zooms out by 1.5. The pan offsets stay.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxRubberBandHolder.h"

class QxViewManagerServices;

class QxZoomClickHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 1;
    static constexpr int cursorId = 138;

    explicit QxZoomClickHandler(QxViewManagerServices& viewManager) : viewManager_(viewManager) {}

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }
    bool isUndoAllowed() override { return true; }

    bool bandShown() const { return band_.shown(); }

private:
    // Centres the view on the target pixel (perspective: turns the camera
    // towards the midpoint of press and release) and multiplies the zoom.
    void zoom(QxInteractionView& view, double targetX, double targetY, double factor);

    QxViewManagerServices& viewManager_;
    bool pressed_ = false;
    QxMousePoint press_;
    QxMousePoint rightPress_;
    QxRubberBandHolder band_;
};

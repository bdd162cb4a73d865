#pragma once
// Mode 3, "視野の拡大（球）": a left drag from a point spans a sphere about it
// (its outline passes under the cursor); the release fits every view to the
// sphere. A right click goes back to the one view saved before the last
// sphere zoom.

#include "document/QxViewpoint.h"
#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/QxZoomSphereDrawer.h"

class QxViewManagerServices;

class QxZoomSphereHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 3;
    static constexpr int cursorId = 138;

    explicit QxZoomSphereHandler(QxViewManagerServices& viewManager);
    // The drawer leaves the views before it goes.
    ~QxZoomSphereHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }
    bool isUndoAllowed() override { return true; }

    const QxZoomSphereDrawer& drawer() const { return drawer_; }
    bool hasSavedView() const { return savedValid_; }
    const QxViewpoint& savedView() const { return saved_; }
    bool isDragging() const { return dragging_; }

private:
    QxViewManagerServices& viewManager_;
    bool dragging_ = false;
    Qx3DPoint centre_{0, 0, 0};
    QxMousePoint press_;
    QxZoomSphereDrawer drawer_;
    QxViewpoint saved_;
    int savedSystem_ = 0;
    bool savedValid_ = false;
};

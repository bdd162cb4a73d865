#pragma once
// Mode 50: turns the selected polylines into camera paths. Its dialog chooses
// the name and how the camera looks; with a look direction or point the user
// may give it by clicking in the views (a direction by two clicks, shown as
// an arrow). Not persistent; undo is off while it runs.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxBandToMouse.h"
#include "interfaces/QxInteractionHandler.h"

#include <memory>
#include <vector>

class QxMakeCameraPathDialog;
class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

inline constexpr int makeCameraPathMode = 50;

class QxMakeCameraPathHandler : public QxInteractionHandler {
public:
    // `polylines`: figure indices of the selected polylines, in selection order.
    QxMakeCameraPathHandler(std::vector<int> polylines, QxViewManagerServices& views);
    ~QxMakeCameraPathHandler() override;

    // Before the dialog switches the look mode: a pending first point of a
    // direction and its band are dropped.
    void cancelPendingPick();
    // The dialog's OK, after its own checks: builds the paths, removes the
    // polylines, one undo step "カメラ経路の作成".
    void makeCameraPaths();

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onViewRepainted(QxInteractionView& view) override { band_.dropOnRepaint(view); }
    void getHelpText(std::u16string& text) override;
    int getCursor() override;
    bool isUndoAllowed() override { return false; }

    QxViewManagerServices& viewManager() { return views_; }
    const std::vector<int>& polylines() const { return polylines_; }
    bool isAwaitingFirst() const noexcept { return awaitingFirst_; }
    bool isBandShown() const noexcept { return band_.isShown(); }
    const QxPointMarkerDrawer& arrow() const { return *arrow_; }

private:
    int lookMode() const;
    void clearTemporaries();

    QxViewManagerServices& views_;
    std::vector<int> polylines_;
    std::unique_ptr<QxMakeCameraPathDialog> dialog_;
    bool awaitingFirst_ = true;
    Qx3DPoint firstPoint_;
    std::unique_ptr<QxMaterial> arrowMaterial_;
    std::unique_ptr<QxPointMarkerDrawer> arrow_;
    QxBandToMouse band_;
};

#pragma once
// Mode 13, "視点位置と視線方向": the main camera's eye point and viewing
// direction, given by two clicks (eye, then gaze point, with a rubber-band
// line between) or typed into "視点位置を指定". OK, or being ended by
// another command, places the camera; Cancel leaves it.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "view/QxEyeDirectionForm.h"

#include <memory>

class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxEyeDirectionHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 13;

    explicit QxEyeDirectionHandler(QxViewManagerServices& viewManager);
    ~QxEyeDirectionHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return placementCursorId; }

    QxEyeDirectionForm& form() { return form_; }
    const QxPointMarkerDrawer& marker() const { return *marker_; }
    bool bandShown() const { return band_.shown(); }

private:
    void applyToMainCamera();

    QxViewManagerServices& viewManager_;
    QxEyeDirectionForm form_;
    std::unique_ptr<QxMaterial> white_;
    std::unique_ptr<QxPointMarkerDrawer> marker_;
    QxRubberBandHolder band_;
    std::unique_ptr<QxOptionWindow> window_;
};

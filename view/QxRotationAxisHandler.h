#pragma once
// Mode 54, the rotation-axis tool: the specified rotation axis of mouse
// rotations, given by two clicks (a rubber-band line follows the cursor
// after the first), typed into "回転軸を指定" or taken from the 3D cursor's
// Z axis. The axis is shown as a white temporary segment. Unless cancelled,
// the main view takes the shown axis when the tool ends.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "view/QxRotationAxisForm.h"

#include <memory>

class QxViewManagerServices;

class QxRotationAxisHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 54;

    explicit QxRotationAxisHandler(QxViewManagerServices& viewManager);
    ~QxRotationAxisHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return placementCursorId; }
    bool isUndoAllowed() override { return true; }

    QxRotationAxisForm& form() { return form_; }
    bool startPointMissing() const { return startMissing_; }
    bool bandShown() const { return band_.shown(); }

private:
    QxViewManagerServices& viewManager_;
    QxRotationAxisForm form_;
    bool startMissing_ = true;
    Qx3DPoint start_{0, 0, 0};
    QxRubberBandHolder band_;
    std::unique_ptr<QxOptionWindow> window_;
};

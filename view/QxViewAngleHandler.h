#pragma once
// Mode 10, "パースの設定": the main camera's perspective angle and distance
// to the screen, typed into "パースの設定" or dragged (left: distance, right:
// angle). OK, or being ended by another command, applies the dialog's
// values; Cancel puts the starting ones back (the camera stays in
// perspective).

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "view/QxViewAngleForm.h"

#include <memory>

class QxViewManagerServices;

class QxViewAngleHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 10;
    static constexpr int cursorId = 460;

    explicit QxViewAngleHandler(QxViewManagerServices& viewManager);
    ~QxViewAngleHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override { return cursorId; }

    QxViewAngleForm& form() { return form_; }

    // "適用": the dialog's values, clamped, go to the main camera.
    void apply();

private:
    void setMainCamera(double angleDegrees, double distance);
    void endDrag(QxInteractionView& view);

    QxViewManagerServices& viewManager_;
    QxViewAngleForm form_;
    bool leftDrag_ = false;
    bool rightDrag_ = false;
    QxMousePoint press_;
    double restoreAngle_ = 0.0;
    double restoreDistance_ = 0.0;
    double startAngle_ = 0.0;
    double startDistance_ = 0.0;
    std::unique_ptr<QxOptionWindow> window_;
};

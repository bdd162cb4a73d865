#pragma once
// Mode 10, "パースの設定": the main camera's perspective angle and distance
// to the screen, typed into "パースの設定" or dragged (left: distance, right:
// angle). OK, or being ended by another command, applies the dialog's
// values; Cancel puts the starting ones back (the camera stays in
// perspective).

#include "interaction/QxOptionWindow.h"
#include "view/QxViewAngleForm.h"
#include "view/QxViewDragHandler.h"

#include <memory>

class QxViewAngleHandler : public QxViewDragHandler {
public:
    static constexpr int mode = 10;
    static constexpr int cursorId = 460;

    explicit QxViewAngleHandler(QxViewManagerServices& viewManager);
    ~QxViewAngleHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;

    QxViewAngleForm& form() { return form_; }

    // "適用": the dialog's values, clamped, go to the main camera.
    void apply();

private:
    void setMainCamera(double angleDegrees, double distance);
    void endDrag(QxInteractionView& view) override;

    QxViewAngleForm form_;
    bool leftDrag_ = false;
    bool rightDrag_ = false;
    double restoreAngle_ = 0.0;
    double restoreDistance_ = 0.0;
    double startAngle_ = 0.0;
    double startDistance_ = 0.0;
    std::unique_ptr<QxOptionWindow> window_;
};

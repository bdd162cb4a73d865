#pragma once
// The measuring operations: position (mode 57), length (58) and angle (59).
// Each shows its results in its option window, marks the clicked points in
// red in every view, allows undo and auto-save, and ends when its window is
// closed. Nothing of the document changes.

#include "interaction/QxAngleMeasureSteps.h"
#include "interaction/QxBandToMouse.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxMeasureAngleForm.h"
#include "interaction/QxMeasureLengthForm.h"
#include "interaction/QxMeasurePositionForm.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class QxViewManagerServices;

inline constexpr int measurePositionMode = 57;
inline constexpr int measureLengthMode = 58;
inline constexpr int measureAngleMode = 59;

// Common frame: the view manager, the window and the shared answers.
class QxMeasureHandlerBase : public QxInteractionHandler {
public:
    int getCursor() override;
    bool isUndoAllowed() override { return true; }
    bool isUndoAllowedAfterRecord() override { return true; }

protected:
    explicit QxMeasureHandlerBase(QxViewManagerServices& views) : views_(views) {}
    // The window goes, the marks are cleared and the views redrawn.
    void finish();
    void refreshWindow();

    QxViewManagerServices& views_;
    std::unique_ptr<QxOptionWindow> window_;
};

class QxMeasurePositionHandler : public QxMeasureHandlerBase {
public:
    explicit QxMeasurePositionHandler(QxViewManagerServices& views);
    ~QxMeasurePositionHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;

    QxMeasurePositionForm& form() { return form_; }

private:
    QxMeasurePositionForm form_;
};

class QxMeasureLengthHandler : public QxMeasureHandlerBase {
public:
    explicit QxMeasureLengthHandler(QxViewManagerServices& views);
    ~QxMeasureLengthHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onViewRepainted(QxInteractionView& view) override { band_.dropOnRepaint(view); }
    void getHelpText(std::u16string& text) override;

    QxMeasureLengthForm& form() { return form_; }
    bool isAwaitingFirst() const noexcept { return awaitingFirst_; }

private:
    QxMeasureLengthForm form_;
    bool awaitingFirst_ = true;
    Qx3DPoint firstWorld_;
    QxBandToMouse band_;
};

class QxMeasureAngleHandler : public QxMeasureHandlerBase {
public:
    explicit QxMeasureAngleHandler(QxViewManagerServices& views);
    ~QxMeasureAngleHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onViewRepainted(QxInteractionView& view) override { band_.dropOnRepaint(view); }
    void getHelpText(std::u16string& text) override;

    QxMeasureAngleForm& form() { return form_; }
    const QxAngleMeasureSteps& steps() const { return steps_; }

private:
    void changeMode(int previousMode);
    void compute();

    QxMeasureAngleForm form_;
    QxAngleMeasureSteps steps_;
    QxBandToMouse band_;
};

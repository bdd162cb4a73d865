#pragma once

#include "animation/QxAnimationCurveWindow.h"
#include "app/dialogs/QxFullAnimationDlg_DrawFrameBase.h"

class QxAnimationCurveWindowSource;

// The animation editor's curve window (on the editor's frame 1851): the
// selected items' curves and the current frame, and the mouse gestures of
// the edit modes, run by a QxAnimationCurveWindow. The mouse is grabbed for
// the length of a gesture; Ctrl and Alt are read at every move.
class QxFullAnimationDlg_DrawFrame : public QxFullAnimationDlg_DrawFrameBase {
    Q_OBJECT

public:
    explicit QxFullAnimationDlg_DrawFrame(QWidget* parent = nullptr);
    ~QxFullAnimationDlg_DrawFrame() override;

    // The editor whose selection the window shows; null shows nothing.
    void setEditor(QxAnimationCurveWindowSource* editor);
    QxAnimationCurveWindow& curveWindow() { return window_; }

    QxCurveDrawList buildDrawList(int clientWidth, int clientHeight, int outerWidth,
                                  int outerHeight) override;
    QxCurveGestureOverlay gestureOverlay() const override { return window_.overlay(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSize();
    void followCapture(bool wasCapturing);

    QxAnimationCurveWindow window_;
};

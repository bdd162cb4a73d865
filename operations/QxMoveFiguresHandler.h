#pragma once
// Move (mode 11): the selected figures, or the selected control points of
// partly selected figures, move live with a left drag (along the axis or
// within the plane of the manipulator part under the mouse at the press)
// and turn with Shift + left drag, or with the right button when
// "右ドラッグで回転" is on; otherwise the right button takes move and
// rotation back to 0. The option window (736) types values; the operation's
// end leaves one history entry "図形の移動".

#include "interaction/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveFiguresForm.h"

#include <memory>
#include <vector>

class QxAxisManipulator;
class QxViewManagerServices;

class QxMoveFiguresHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 11;
    static constexpr int commandId = 33733;

    explicit QxMoveFiguresHandler(QxViewManagerServices& views);
    // The window's end commits the entry; the overlay goes.
    ~QxMoveFiguresHandler() override;

    void setFigures(const std::vector<int>& indices);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAnimationFrameChanging() override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    QxMoveFiguresForm& form() { return form_; }
    QxAxisManipulator& manipulator() { return *manipulator_; }
    bool moving() const { return moving_; }
    bool rotating() const { return rotating_; }

private:
    void updateManipulator();
    void pickCentre(const QxMousePoint& point, QxInteractionView& view);
    void beginMove(const QxMousePoint& point, QxInteractionView& view);
    void beginRotation(const QxMousePoint& point, QxInteractionView& view);
    void rotationStep(const QxMousePoint& point, QxInteractionView& view);
    void endDrag(QxInteractionView& view);

    QxViewManagerServices& views_;
    QxMoveFiguresForm form_;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    std::unique_ptr<QxOptionWindow> window_;
    bool moving_ = false;
    bool rotating_ = false;
    int pressedHandle_ = -1;
    QxMousePoint pressPoint_;
    QxMousePoint previousPoint_;
    Qx3DPoint startRotation_{0, 0, 0};
};

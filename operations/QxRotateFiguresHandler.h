#pragma once
// Rotate (mode 12): a left drag turns the selected figures, or the selected
// control points of partly selected figures, live about the centre (about
// the axis of the manipulator part under the mouse when one is
// highlighted); the right button turns them back to zero. The option window
// (737) types angles and the centre; the operation's end leaves one history
// entry "図形の回転".

#include "interaction/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxRotateFiguresForm.h"

#include <memory>
#include <vector>

class QxAxisManipulator;
class QxViewManagerServices;

class QxRotateFiguresHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 12;
    static constexpr int commandId = 33735;

    explicit QxRotateFiguresHandler(QxViewManagerServices& views);
    ~QxRotateFiguresHandler() override;

    void setFigures(const std::vector<int>& indices);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void onAnimationFrameChanging() override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    QxRotateFiguresForm& form() { return form_; }
    QxAxisManipulator& manipulator() { return *manipulator_; }
    bool dragging() const { return dragging_; }

private:
    void updateManipulator();
    void endDrag(QxInteractionView& view);

    QxViewManagerServices& views_;
    QxRotateFiguresForm form_;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    std::unique_ptr<QxOptionWindow> window_;
    bool dragging_ = false;
    QxMousePoint pressPoint_;
    QxMousePoint previousPoint_;
    Qx3DPoint startRotation_{0, 0, 0};
};

#pragma once
// Rotate (mode 12): a left drag turns the selected figures, or the selected
// control points of partly selected figures, live about the centre (about
// the axis of the manipulator part under the mouse when one is
// highlighted); the right button turns them back to zero. The option window
// (737) types angles and the centre; the operation's end leaves one history
// entry "図形の回転".

#include "operations/QxRigidMotionHandler.h"
#include "operations/QxRotateFiguresForm.h"

class QxRotateFiguresHandler : public QxRigidMotionHandler<QxRotateFiguresForm> {
public:
    static constexpr int mode = 12;
    static constexpr int commandId = 33735;

    explicit QxRotateFiguresHandler(QxViewManagerServices& views) : QxRigidMotionHandler(views) {}

    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;

private:
    void startDrag(const QxMousePoint& point, QxInteractionView& view) override;
    void dragStep(const QxDragStep& step, QxInteractionView& view) override;
};

#pragma once
// Move (mode 11): the selected figures, or the selected control points of
// partly selected figures, move live with a left drag (along the axis or
// within the plane of the manipulator part under the mouse at the press)
// and turn with Shift + left drag, or with the right button when
// "右ドラッグで回転" is on; otherwise the right button takes move and
// rotation back to 0. The option window (736) types values; the operation's
// end leaves one history entry "図形の移動".

#include "operations/QxMoveFiguresForm.h"
#include "operations/QxRigidMotionHandler.h"

class QxMoveFiguresHandler : public QxRigidMotionHandler<QxMoveFiguresForm> {
public:
    static constexpr int mode = 11;
    static constexpr int commandId = 33733;

    explicit QxMoveFiguresHandler(QxViewManagerServices& views) : QxRigidMotionHandler(views) {}

    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;

    bool moving() const { return dragKind() == DragKind::move; }
    bool rotating() const { return dragKind() == DragKind::rotate; }

private:
    void startDrag(const QxMousePoint& point, QxInteractionView& view) override;
    void dragStep(const QxDragStep& step, QxInteractionView& view) override;
    void beginRotation(const QxMousePoint& point, QxInteractionView& view);
};

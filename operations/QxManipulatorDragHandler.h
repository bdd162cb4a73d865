#pragma once
// The frame of the operations that change the selection live by dragging
// in the views with an axis manipulator at their centre (move, rotate,
// scale, and the drag deformations that build on them): the manipulator
// on the views and its highlight under the mouse, a click that picks a
// point while the handler asks for one, the brackets of one drag (the
// figures' change, the mouse capture), the drag's end on release or when
// the capture is lost, and the operation's end (a drag still running is
// closed, the form commits, the window and the manipulator go).
//
// A handler supplies what one drag step does: how the mouse's offset from
// the press becomes its transform (dragVector and dragAngles turn it into
// a movement or a rotation under the manipulator part pressed).

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class QxAxisManipulator;
class QxViewManagerServices;

// One step of a drag: where it began, the previous step's point, the
// mouse now and the manipulator part pressed (-1 for none).
struct QxDragStep {
    QxMousePoint press;
    QxMousePoint previous;
    QxMousePoint current;
    int handle = -1;
    int dx() const noexcept { return current.x - press.x; }
    int dy() const noexcept { return current.y - press.y; }
};

class QxManipulatorDragHandler : public QxInteractionHandler {
public:
    // What the running drag does; `move` for handlers with one kind;
    // `secondary` for a drag of the right button.
    enum class DragKind { none, move, rotate, secondary };

    ~QxManipulatorDragHandler() override;

    // A press while no drag runs: picks a point (pickingPoint) or starts
    // a drag (startDrag).
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    // A drag step under the drawing lock, then a redraw; without a drag,
    // the manipulator part under the mouse is highlighted.
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    // A change of the animation position ends the operation.
    void onAnimationFrameChanging() override;

    QxAxisManipulator& manipulator() { return *manipulator_; }
    bool dragging() const noexcept { return drag_ != DragKind::none; }
    DragKind dragKind() const noexcept { return drag_; }
    QxOptionWindow* window() const noexcept { return window_.get(); }

protected:
    explicit QxManipulatorDragHandler(QxViewManagerServices& views);

    // ---- What a handler supplies ----
    // The figures' change of one drag (called under the drawing lock).
    virtual void beginFiguresChange() = 0;
    virtual void endFiguresChange() = 0;
    // One step of the running drag (dragKind()), under the drawing lock.
    virtual void dragStep(const QxDragStep& step, QxInteractionView& view) = 0;
    // A left press that does not pick: by default a drag of kind `move`.
    virtual void startDrag(const QxMousePoint& point, QxInteractionView& view);
    // While true a click picks a world point (pointPicked) and the
    // manipulator is not highlighted.
    virtual bool pickingPoint() const { return false; }
    virtual void pointPicked(const Qx3DPoint& world) { (void)world; }
    // The form's end: values typed but not applied, the history entry.
    virtual void commitOperation() = 0;
    // A mouse move without a drag: by default the manipulator part under
    // the mouse is highlighted (nothing while a point is picked).
    virtual void hoverStep(const QxMousePoint& point, QxInteractionView& view);
    // After a drag of `kind` ended (released, capture lost or the
    // operation's end), outside the drawing lock.
    virtual void dragEnded(DragKind kind) { (void)kind; }

    // ---- What a handler calls ----
    // The form's option window opens where the views place it.
    template <class Form>
    void openWindow(Form& form) {
        placeWindow(form.windowPlace);
        window_ = openOptionWindow(form);
    }
    void placeWindow(QxOptionWindowPlace& place);
    // The manipulator stands at `origin` (user system) on the views.
    void showManipulator(const Qx3DPoint& origin);
    // The manipulator moves to `origin`; the views are drawn again.
    void moveManipulator(const Qx3DPoint& origin);
    // Starts a drag of `kind` at `point`: the figures' change opens, the
    // mouse is captured. `startRotation` (radians) is what a rotation
    // drag composes its angles after.
    void beginDrag(DragKind kind, const QxMousePoint& point, QxInteractionView& view,
                   const Qx3DPoint& startRotation = {0, 0, 0});
    // Ends a running drag (nothing without one): the figures' change
    // closes, the views are drawn, the capture is released.
    void endDrag(QxInteractionView& view);
    // A click: the world point under the mouse, when there is one, goes to
    // pointPicked.
    void pickPoint(const QxMousePoint& point, QxInteractionView& view);
    // The world movement for the step's offset from the press, at the
    // world point `anchor`, restricted by the part pressed when there is
    // one (the view's own restriction otherwise).
    static Qx3DPoint dragVector(const QxDragStep& step, QxInteractionView& view,
                                const Qx3DPoint& anchor);
    // The rotation (radians, user system) the drag so far makes about
    // `pivot`, composed after the drag's start rotation.
    Qx3DPoint dragAngles(const QxDragStep& step, QxInteractionView& view,
                         const Qx3DPoint& pivot);
    // The operation's end, called first by a handler's destructor: a drag
    // still running is closed, commitOperation runs, the window closes and
    // the manipulator leaves the views.
    void finishOperation();

    QxViewManagerServices& views_;
    std::unique_ptr<QxOptionWindow> window_;

private:
    std::unique_ptr<QxAxisManipulator> manipulator_;
    DragKind drag_ = DragKind::none;
    QxDragStep step_;
    Qx3DPoint startRotation_{0, 0, 0};
};

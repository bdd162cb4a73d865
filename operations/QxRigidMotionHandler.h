#pragma once
// The live rigid motions' handler over their form (QxRigidMotionForm): the
// form's hooks and option window, the manipulator at the form's centre,
// the figures' change, picking the centre, the help text, the cursors and
// the commit at the operation's end. Move and Rotate add their drags.

#include "document/QxViewManagerServices.h"
#include "operations/QxManipulatorDragHandler.h"

#include <string>
#include <vector>

template <class Form>
class QxRigidMotionHandler : public QxManipulatorDragHandler {
public:
    static constexpr int idleCursorId = 154;
    static constexpr int dragCursorId = 155;

    // The window's end commits the entry; the overlay goes.
    ~QxRigidMotionHandler() override { finishOperation(); }

    void setFigures(const std::vector<int>& indices) {
        form_.setFigures(indices);
        showManipulator(form_.centreInUcs());
    }

    void getHelpText(std::u16string& text) override { text = form_.helpText(); }
    int getCursor() override {
        if (form_.pickingCentre())
            return placementCursorId;
        return dragging() ? dragCursorId : idleCursorId;
    }

    Form& form() { return form_; }

protected:
    explicit QxRigidMotionHandler(QxViewManagerServices& views)
        : QxManipulatorDragHandler(views), form_(*views.document(), views) {
        form_.connectOperation([this] { moveManipulator(form_.centreInUcs()); }, window_);
        openWindow(form_);
    }

    void beginFiguresChange() override { form_.beginFiguresChange(); }
    void endFiguresChange() override { form_.endFiguresChange(); }
    bool pickingPoint() const override { return form_.pickingCentre(); }
    void pointPicked(const Qx3DPoint& world) override { form_.pickCentre(world); }
    void commitOperation() override {
        form_.disconnectLiveHooks();
        form_.commit();
        form_.valuesChanged = nullptr;
    }

    Form form_;
};

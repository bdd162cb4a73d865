#pragma once
// Places the 3D cursor by two clicks (mode 42): the ends of its Z axis. The
// first click starts a rubber band to the pointer, the second sets the
// cursor; a right click forgets the first point.

#include "interaction/Qx3DCursorTwoPointForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"

#include <memory>

class QxViewManagerServices;

class Qx3DCursorTwoPointHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 42;

    explicit Qx3DCursorTwoPointHandler(QxViewManagerServices& viewManager);
    ~Qx3DCursorTwoPointHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;
    bool isUndoAllowed() override { return true; }

    Qx3DCursorTwoPointForm& form() { return form_; }

private:
    void focus(int controlId);

    QxViewManagerServices& viewManager_;
    Qx3DCursorTwoPointForm form_;
    QxRubberBandHolder band_;
    std::unique_ptr<QxOptionWindow> window_;
};

#pragma once
// Places the 3D cursor by dragging (mode 43): in size mode a drag spans the
// base rectangle (Shift: a square), in rotate mode it turns the cursor about
// its Z axis, in height mode it sets the height; the right button returns
// the mode's part to the opening state.

#include "interaction/Qx3DCursorDragForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class QxViewManagerServices;

class Qx3DCursorDragHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 43;

    explicit Qx3DCursorDragHandler(QxViewManagerServices& viewManager);
    ~Qx3DCursorDragHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;
    bool isUndoAllowed() override { return true; }

    Qx3DCursorDragForm& form() { return form_; }
    bool dragging() const { return dragging_; }

private:
    void dragSize(QxMousePoint& point, QxInteractionView& view);
    void dragRotation(QxMousePoint& point, QxInteractionView& view);
    void dragHeight(QxMousePoint& point, QxInteractionView& view);
    void showFields();

    QxViewManagerServices& viewManager_;
    Qx3DCursorDragForm form_;
    bool dragging_ = false;
    Qx3DPoint pressPoint_{0, 0, 0};
    Qx3DPoint pressNormal_{0, 0, 1};
    bool pressHitNothing_ = false;
    double pressPixel_[2] = {0, 0};
    Qx3DPoint pressCentre_{0, 0, 0};
    double pressHeight_ = 0;
    double baseAngles_[3] = {0, 0, 0};
    std::unique_ptr<QxOptionWindow> window_;
};

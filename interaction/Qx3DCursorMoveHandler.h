#pragma once
// Mode 40: moving, turning and resizing the 3D cursor by hand. The settings
// window "三次元カーソルの設定" opens beside the view and the axis
// manipulator sits at the cursor's centre; a left drag moves, rotates or
// scales the cursor by the window's mode (restricted to the highlighted
// part), the right button resets the mode's values. Changes of the cursor
// are no undo steps; undo stays usable. Commands 32905 (show or hide the
// cursor) and 33105 (reset it) are disabled while the operation runs.

#include "interaction/Qx3DCursorSetupForm.h"
#include "interfaces/QxInteractionHandler.h"

#include <memory>

class QxAxisManipulator;
class QxInteractionView;
class QxOptionWindow;
class QxViewManagerServices;

class Qx3DCursorMoveHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 40;
    static constexpr int showCursorCommand = 32905;
    static constexpr int resetCursorCommand = 33105;

    Qx3DCursorMoveHandler(QxViewManagerServices& manager, QxInteractionView* mainView);
    ~Qx3DCursorMoveHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;
    bool isUndoAllowed() override { return true; }

    Qx3DCursorSetupForm& form() { return *setupForm; }
    const QxAxisManipulator& axisManipulator() const { return *manipulator; }

private:
    void setManipulatorAxes();

    bool dragging = false;
    QxMousePoint previous;
    QxMousePoint press;
    Qx3DPoint pressCentre;
    // Radians about X, Y, Z in user coordinates.
    double baseAngles[3] = {0.0, 0.0, 0.0};
    double pressSizes[3] = {0.0, 0.0, 0.0};
    QxViewManagerServices& manager;
    std::unique_ptr<QxAxisManipulator> manipulator;
    std::unique_ptr<Qx3DCursorSetupForm> setupForm;
    std::unique_ptr<QxOptionWindow> window;
};

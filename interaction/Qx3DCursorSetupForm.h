#pragma once
// The settings window "三次元カーソルの設定" of the 3D cursor operation,
// without its controls: the drag mode, the cube flag, the nine values (centre
// in user coordinates, direction in degrees about X, Y, Z in user
// coordinates, sizes), the state at opening and the Apply, reset, OK and
// Cancel rules. The window reads its edits into `fields` before it calls a
// rule and shows them again when the form asks (showFormValues).
//
// Mode, cube and collapsed are remembered for the rest of the program's run.

#include "interaction/Qx3DCursorState.h"

#include <functional>

class QxAxisManipulator;
class QxOptionWindow;
class QxUserCoordinates;
class QxViewManagerServices;

class Qx3DCursorSetupForm {
public:
    // Drag modes (radio buttons 1547, 1499, 1548).
    static constexpr int moveMode = 0;
    static constexpr int rotateMode = 1;
    static constexpr int scaleMode = 2;
    // First index of each group in the nine values.
    static constexpr int centreIndex = 0;
    static constexpr int angleIndex = 3;
    static constexpr int sizeIndex = 6;
    // Control ids of the nine edits in the order of the values.
    static constexpr int fieldIds[9] = {1234, 1235, 1236, 1075, 1077, 1076, 1237, 1239, 1241};

    // Records the cursor's opening state and fills the fields from it; with
    // cube on the cursor takes the shown (equal) sizes at once. The
    // manipulator (may be null) follows the centre.
    Qx3DCursorSetupForm(QxViewManagerServices& manager, QxAxisManipulator* manipulator);
    // Remembers mode, cube and collapsed.
    ~Qx3DCursorSetupForm();
    Qx3DCursorSetupForm(const Qx3DCursorSetupForm&) = delete;
    Qx3DCursorSetupForm& operator=(const Qx3DCursorSetupForm&) = delete;

    int mode = moveMode;
    bool cube = false;
    bool collapsed = true;
    // Cleared by Cancel: the operation's end restores the opening state.
    bool keepChanges = true;
    // The nine edits.
    float fields[9] = {};
    // The values last written to the edits.
    double shown[9] = {};
    // What Apply applied last and the values typed at the last Apply.
    double applied[9] = {};
    double reference[9] = {};
    // The cursor when the window opened.
    Qx3DCursorState opening;

    // The window over the form (null without one); told when values change.
    QxOptionWindow* window = nullptr;
    // Called after the mode radio changed the mode.
    std::function<void()> modeChanged;

    // The three setters. keepApplied (Apply's) leaves the applied and
    // reference values alone.
    void setCentre(const Qx3DPoint& world, bool keepApplied);
    void setAngles(const double degrees[3], bool keepApplied);
    // Values not above 0 become 0; with cube on Y and Z follow X.
    void setSizes(double x, double y, double z, bool keepApplied);

    // Mode radio.
    void chooseMode(int newMode);
    // Check box 1790: all sizes equal to the shown size X when turned on.
    void setCube(bool on);
    // "0" buttons 1716, 1718 and 1717: the opening centre, direction or
    // sizes, the other groups applied again as last read.
    void resetCentre();
    void resetAngles();
    void resetSizes();
    // "適用" 1078.
    void apply();
    // OK: the groups edited since they were shown are applied, then the
    // operation ends. Nothing of the form may be used after it.
    void pressOk();
    // Cancel: the operation ends and its end restores the opening state.
    void pressCancel();
    // Puts the opening state back into the cursor (centre, angles, sizes).
    void restoreOpening();

    // The opening state as the fields show it: centre in user coordinates,
    // angles in user degrees, sizes.
    void openingValues(double values[9]) const;

    // A new program run.
    static void resetRemembered();

    // The view manager the operation runs in (where the window opens).
    QxViewManagerServices& services() const { return manager; }

private:
    const QxUserCoordinates* coordinates() const;
    void showFields();
    void redraw();
    void restoreOpeningKeepingFields();

    QxViewManagerServices& manager;
    QxAxisManipulator* manipulator;
};

#pragma once
// The window "描画平面の基準点の移動" of the drawing-plane base point
// operation, without its controls: the mode (drag or direct click), the
// collapsed state, the base point in user coordinates and the buttons'
// rules. Mode and collapsed are remembered for the rest of the program's run.

#include "geometry/Qx3DPoint.h"

#include <functional>

class QxOptionWindow;
class QxViewManagerServices;

class QxDrawingPlaneBasePointForm {
public:
    static constexpr int moveMode = 0;   // radio 1547 "移動"
    static constexpr int directMode = 1; // radio 2102 "直接指定"
    // Control ids of the base point's edits.
    static constexpr int fieldIds[3] = {1020, 1022, 1024};

    explicit QxDrawingPlaneBasePointForm(QxViewManagerServices& manager);
    ~QxDrawingPlaneBasePointForm();
    QxDrawingPlaneBasePointForm(const QxDrawingPlaneBasePointForm&) = delete;
    QxDrawingPlaneBasePointForm& operator=(const QxDrawingPlaneBasePointForm&) = delete;

    int mode = moveMode;
    bool collapsed = true;
    // Set by OK, cleared by Cancel.
    bool keepChanges = true;
    // The base point as the edits show it (user coordinates).
    double fields[3] = {0.0, 0.0, 0.0};

    QxOptionWindow* window = nullptr;
    // The operation's answers to the buttons.
    std::function<void()> modeChanged;
    std::function<void(const Qx3DPoint& world)> moveBasePoint;
    std::function<Qx3DPoint()> openingOrigin;

    // The fields as a world point, and a world point shown in the fields.
    Qx3DPoint getBasePoint() const;
    void setBasePoint(const Qx3DPoint& world);

    // Mode radio: nothing when the mode is already set.
    void chooseMode(int newMode);
    // "適用" 1333.
    void apply();
    // "初期位置" 2104.
    void backToOpening();
    // OK and Cancel end the operation; nothing of the form may be used after.
    void pressOk();
    void pressCancel();

    static void resetRemembered();

    // The view manager the operation runs in (where the window opens).
    QxViewManagerServices& services() const { return manager; }

private:
    QxViewManagerServices& manager;
};

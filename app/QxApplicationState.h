#pragma once

#include <QColor>

// The application object's fields that the shared controls and the modeless
// dialogs rely on. The application object takes them over as they are; the
// settings reader and the environment sheet change the colours.
struct QxApplicationState {
    // While true, the modeless dialogs let the main window's keyboard
    // shortcuts run (see translateFrameAccelerators); numeric fields of the
    // main program turn it off while they have the focus.
    bool acceleratorEnabled = true;
    // Axis colours of the colour settings: the "Ｘ：", "Ｙ：", "Ｚ：" labels and
    // the axis colour buttons.
    QColor xAxisColor{200, 0, 0};
    QColor yAxisColor{0, 100, 0};
    QColor zAxisColor{0, 0, 180};
};

// The program's one state.
QxApplicationState& applicationState();

// Start-up step, before the main window is shown: assigns the six tool-tip
// texts of the numeric input edit.
void assignInputEditTipTexts();

// Start-up step: connects the shared controls' hooks to the application
// state (axis colours, accelerator flag).
void connectControlsHooks();

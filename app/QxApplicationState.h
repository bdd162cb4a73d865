#pragma once

// The application object's fields that the shared controls and the modeless
// dialogs rely on. The axis colours live in the application options
// (QxApplicationOptions::axisColorX/Y/Z), which the settings reader and the
// environment sheet change.
struct QxApplicationState {
    // While true, the modeless dialogs let the main window's keyboard
    // shortcuts run (see translateFrameAccelerators); numeric fields of the
    // main program turn it off while they have the focus.
    bool acceleratorEnabled = true;
};

// The program's one state.
QxApplicationState& applicationState();

// Start-up step, before the main window is shown: assigns the six tool-tip
// texts of the numeric input edit.
void assignInputEditTipTexts();

// Start-up step: connects the shared controls' hooks to the application
// options (axis colours) and state (accelerator flag).
void connectControlsHooks();

#pragma once

class QWidget;

// Makes the window the active window of the display and waits until it is,
// for tests whose steps depend on the keyboard focus (Xvfb has no window
// manager, so no window becomes active by itself). Returns whether the window
// became active.
//
// Activating a window takes the focus from every other program on the display,
// so only tests of an ...ExclusiveDisplayTest suite may call it
// (tests/support/exclusive_display.h); elsewhere the call fails the test.
bool activateWindowForTest(QWidget* window);

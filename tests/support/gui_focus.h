#pragma once

class QWidget;

// Makes the window the active window of the display and waits until it is,
// for tests whose steps depend on the keyboard focus (Xvfb has no window
// manager, so no window becomes active by itself).
//
// The test programs run in parallel on one X server, and activating a window
// takes the display's focus from every other program. So the first call in a
// test waits for a lock that one test at a time holds, from that call until
// the end of the test. Returns whether the window became active.
bool activateWindowForTest(QWidget* window);

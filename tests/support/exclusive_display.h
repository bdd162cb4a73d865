#pragma once
// The GUI test programs run in parallel on one X server. A test that depends on
// what else is on the display (it reads screen pixels, grabs the pointer or the
// keyboard, needs the focus or an active window, relies on the stacking order
// or the global pointer position, or uses the clipboard) belongs to a suite
// whose name ends in "ExclusiveDisplayTest" (e.g. ColorDialogExclusiveDisplayTest).
// CTest marks those tests ($KM_EXCLUSIVE_DISPLAY_TEST, cmake/KmProject.cmake),
// and each then runs on an X server of its own.

#include <string>
#include <string_view>
#include <sys/types.h>

// Whether a GoogleTest suite name ("Prefix/" and "/N" of parameterised and
// typed suites included) names such a suite.
bool isExclusiveDisplaySuite(std::string_view suite);

// Whether the running test belongs to such a suite.
bool runningInExclusiveDisplaySuite();

// An Xvfb server of the test process's own, started (when CTest marks the
// test) before the QApplication connects, and stopped with the object.
class ExclusiveDisplay {
public:
    ExclusiveDisplay() = default;
    ~ExclusiveDisplay();
    ExclusiveDisplay(const ExclusiveDisplay&) = delete;
    ExclusiveDisplay& operator=(const ExclusiveDisplay&) = delete;

    // When $KM_EXCLUSIVE_DISPLAY_TEST is set, starts the server and points
    // DISPLAY at it. Returns why it could not, or an empty text.
    std::string startWhenMarked();

private:
    pid_t server_ = -1;
};

// For the test main, once the QApplication runs: fails every test outside
// those suites that takes the clipboard or moves the pointer, the two pieces of
// display-wide state a test can change without meaning to.
void guardTheSharedDisplay();

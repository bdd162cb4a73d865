#include "tests/support/gui_focus.h"

#include "tests/support/exclusive_display.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

bool activateWindowForTest(QWidget* window) {
    if (!runningInExclusiveDisplaySuite()) {
        ADD_FAILURE() << "a test that activates a window depends on the display's focus: name its "
                         "suite ...ExclusiveDisplayTest";
    }
    window->show();
    window->raise();
    // A busy machine (sanitizers, software GL) can miss the first focus
    // change of a large window: ask again before giving up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window)) {
            return true;
        }
    }
    return false;
}

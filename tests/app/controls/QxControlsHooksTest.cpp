/*
 * Checks the fallback behaviour of the module-wide hooks and that an assigned hook takes over. The
 * hooks are one shared object, so the fixture resets it after each test.
 */
#include "app/controls/QxControlsHooks.h"

#include <gtest/gtest.h>

namespace {

// Restores the module-wide hooks after each test.
class ControlsHooksTest : public ::testing::Test {
protected:
    void TearDown() override { controlsHooks() = QxControlsHooks{}; }
};

TEST_F(ControlsHooksTest, AxisColoursDefaultUntilTheApplicationConnects) {
    const struct {
        int axis;
        QColor expected;
    } cases[] = {{0, QColor(200, 0, 0)}, {1, QColor(0, 100, 0)}, {2, QColor(0, 0, 180)}};
    for (const auto& c : cases) {
        EXPECT_EQ(controlsAxisColor(c.axis), c.expected) << "axis " << c.axis;
    }
    // The hook echoes the axis into the red component, so the result (2, 1, 2) proves both that it
    // was called and that it received axis 2.
    controlsHooks().axisColor = [](int axis) { return QColor(axis, 1, 2); };
    EXPECT_EQ(controlsAxisColor(2), QColor(2, 1, 2));
}

TEST_F(ControlsHooksTest, AcceleratorFlagIsIgnoredWithoutHookAndForwardedWithOne) {
    controlsSetAcceleratorEnabled(false); // no hook: must not crash
    bool flag = true;
    controlsHooks().setAcceleratorEnabled = [&flag](bool enabled) { flag = enabled; };
    controlsSetAcceleratorEnabled(false);
    EXPECT_FALSE(flag);
    controlsSetAcceleratorEnabled(true);
    EXPECT_TRUE(flag);
}

} // namespace

// The render window when the machine runs out: a controller thread that
// cannot start refuses the render with a message and leaves every control
// usable (it used to end the program), a render whose procedure runs out of
// memory ends as stopped and says so, and an image size whose buffers cannot be had keeps the old
// image and answers OutOfMemory.

#include "document/QxResourceShortage.h"
#include "render/window/QxRenderWnd.h"
#include "tests/render/render_window_fakes.h"
#include "tests/support/fault_injection.h"

#include "geometry/QxMemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <vector>

namespace {

using fault_injection::AllocationFault;
using fault_injection::ThreadStartFault;

class RenderWindowFaultsTest : public ::testing::Test {
protected:
    RenderWindowFaultsTest() : window(settings, nullptr, &views) {
        window.setUi(&ui);
        window.setRenderProcedure([this](QxRenderWnd&) { ++rendered; });
    }
    void pumpUntilJoined() {
        ui.pumpUntil([this] { return window.runningControllers() == 0; });
    }

    QxRenderSettings settings;
    FakeRenderWndUi ui;
    FakeRenderViewSource views;
    QxRenderWnd window;
    std::atomic<int> rendered{0};
};

TEST_F(RenderWindowFaultsTest, AControllerThatCannotStartRefusesTheRenderWithAMessage) {
    {
        ThreadStartFault fault(1);
        window.startRender();
        EXPECT_EQ(fault.refused(), 1u);
    }
    EXPECT_EQ(window.runningControllers(), 0);
    EXPECT_EQ(rendered.load(), 0);
    EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{threadShortageMessage});
    EXPECT_TRUE(ui.mainFrameEnabled);
    EXPECT_TRUE(ui.renderMenusEnabled);
    // Threads again: the next render runs.
    window.startRender();
    ui.pumpUntil([this] { return rendered.load() == 1; });
    pumpUntilJoined();
    EXPECT_EQ(ui.endPaneShown, 1);
}

TEST_F(RenderWindowFaultsTest, ASynchronousRenderWithoutAControllerAnswersFalseAndReturns) {
    bool result = true;
    {
        ThreadStartFault fault(1);
        result = window.renderSync();
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(rendered.load(), 0);
    EXPECT_TRUE(ui.toolBarEnabled);
    EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{threadShortageMessage});
    EXPECT_EQ(window.runningControllers(), 0);
}

TEST_F(RenderWindowFaultsTest, ARenderThatRunsOutOfMemorySaysSoAtItsEnd) {
    window.setRenderProcedure([](QxRenderWnd&) { throw std::bad_alloc(); });
    EXPECT_FALSE(window.renderSync());
    pumpUntilJoined();
    EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{outOfMemoryMessage});
    EXPECT_EQ(ui.endPaneShown, 0);
    EXPECT_TRUE(ui.mainFrameEnabled);
    EXPECT_TRUE(ui.renderMenusEnabled);
}

TEST_F(RenderWindowFaultsTest, AnImageSizeWhoseBuffersAreRefusedKeepsTheOldImage) {
    ASSERT_EQ(window.setImageSize(640, 480, false, false), QxImageSizeResult::Changed);
    {
        // The heap refuses, whatever memory the machine has free now (the
        // budget would refuse the 2.9 GB first when less is free).
        const QxMemoryBudget::ScopedAvailable plenty(std::uint64_t{1} << 40);
        AllocationFault fault({0, 100u << 20, 0});
        EXPECT_EQ(window.setImageSize(8000, 8000, false, false), QxImageSizeResult::OutOfMemory);
        EXPECT_GT(fault.refused(), 0u);
    }
    EXPECT_EQ(window.imageWidth(), 640);
    EXPECT_EQ(window.imageHeight(), 480);
    EXPECT_EQ(settings.imageWidth, 640);
}

TEST_F(RenderWindowFaultsTest, AnImageSizeBeyondTheMemoryBudgetIsRefusedBeforeItsBuffers) {
    ASSERT_EQ(window.setImageSize(640, 480, false, false), QxImageSizeResult::Changed);
    {
        // 2000 x 2000: two 12 MB pictures and their pixel records.
        const QxMemoryBudget::ScopedAvailable little(std::uint64_t{16} << 20);
        AllocationFault probe({UINT64_MAX, std::size_t{8} << 20, 0});
        EXPECT_EQ(window.setImageSize(2000, 2000, false, false), QxImageSizeResult::OutOfMemory);
        EXPECT_EQ(probe.refused(), 0u) << "refused from the estimate, not by the heap";
    }
    EXPECT_EQ(window.imageWidth(), 640);
    EXPECT_EQ(settings.imageWidth, 640);
    EXPECT_EQ(window.setImageSize(2000, 2000, false, false), QxImageSizeResult::Changed) << "with room it is made";
}

} // namespace

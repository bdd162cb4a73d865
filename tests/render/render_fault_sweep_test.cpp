// The triangle hierarchy build and a whole render under memory and thread
// faults swept across the run: the process goes on at every point; the build
// either finishes, the same hierarchy, or its std::bad_alloc reaches the
// caller; the render either finishes or ends as stopped with a message with
// text.

#include "document/QxResourceShortage.h"
#include "render/accel/QxTriangleBvh.h"
#include "render/window/QxRenderWnd.h"
#include "geometry/QxParallelTeam.h"
#include "tests/document/document_test_support.h"
#include "tests/render/render_run_support.h"
#include "tests/render/render_window_fakes.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

using fault_injection::AllocationFault;
using fault_injection::ThreadStartFault;

std::vector<QxTriangleBvh::Triangle> sweepSoup(int count) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> at(0.0f, 1.0f);
    std::vector<QxTriangleBvh::Triangle> out;
    for (int i = 0; i < count; ++i) {
        QxTriangleBvh::Triangle t{};
        const float x = at(random), y = at(random), z = at(random);
        const float corners[9] = {x, y, z, x + 0.01f, y, z, x, y + 0.01f, z + 0.005f};
        std::copy(corners, corners + 9, t.corners);
        t.payload = i;
        out.push_back(t);
    }
    return out;
}

TEST(HierarchyBuildFaultSweepTest, EveryPointBuildsWholeOrHandsItsBadAllocToTheCaller) {
    QxParallelTeam::ScopedLimit team(4);
    const std::vector<QxTriangleBvh::Triangle> triangles = sweepSoup(60000);
    std::unique_ptr<QxTriangleBvh> whole;
    const std::uint64_t allocations = fault_injection::allocationsOf(
        [&] { whole = std::make_unique<QxTriangleBvh>(triangles); });
    ASSERT_GT(whole->getNodeCount(), 1u);
    for (const std::uint64_t point : fault_injection::sweepPoints(allocations, 30)) {
        std::unique_ptr<QxTriangleBvh> built;
        bool refused = false;
        {
            AllocationFault fault({point, 0, 1});
            try {
                built = std::make_unique<QxTriangleBvh>(triangles);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
        if (!refused) {
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built->getNodeCount(), whole->getNodeCount()) << point;
        }
    }
    ThreadStartFault noThreads(1);
    EXPECT_EQ(QxTriangleBvh(triangles).getNodeCount(), whole->getNodeCount());
}

class RenderFaultSweepTest : public DocumentFixture {
protected:
    RenderFaultSweepTest() : views(2), window(settings, document.get(), &views) {
        runTestFillDocument(*document);
        settings.threadCount = 2;
        settings.antialiasing = false;
        window.setImageSize(runTestWidth, runTestHeight, false, false);
        views.mainCameraValue = runTestCamera();
        window.fixedRenderSeed = 7;
        window.setUi(&ui);
    }
    ~RenderFaultSweepTest() override { window.setUi(nullptr); }

    QxRenderSettings settings;
    FakeRenderViewSource views;
    FakeRenderWndUi ui;
    QxRenderWnd window;

    // As the program's event loop runs it: a shortage that leaves the render
    // is said at that boundary.
    bool renderAsCommand() {
        try {
            return window.renderSync();
        } catch (const std::bad_alloc&) {
            ui.errorMessages.push_back(outOfMemoryMessage);
        } catch (const std::system_error& error) {
            if (!isThreadShortage(error))
                throw;
            ui.errorMessages.push_back(threadShortageMessage);
        }
        return false;
    }
};

TEST_F(RenderFaultSweepTest, EveryPointRendersWholeOrStopsWithAMessage) {
    std::uint64_t allocations = 0;
    std::uint64_t threads = 0;
    {
        ThreadStartFault counting(UINT64_MAX);
        allocations = fault_injection::allocationsOf([&] { ASSERT_TRUE(window.renderSync()); });
        threads = counting.counted();
    }
    ASSERT_TRUE(ui.errorMessages.empty());
    const auto check = [&](bool rendered, const std::string& where) {
        ui.pumpUntil([this] { return window.runningControllers() == 0; });
        if (!rendered) {
            ASSERT_FALSE(ui.errorMessages.empty()) << where << ": stopped and nothing said";
            for (const std::u16string& text : ui.errorMessages)
                EXPECT_FALSE(text.empty()) << where;
        }
        EXPECT_TRUE(ui.mainFrameEnabled) << where;
        EXPECT_TRUE(ui.renderMenusEnabled) << where;
        EXPECT_TRUE(ui.toolBarEnabled) << where;
        ui.errorMessages.clear();
    };
    for (const std::uint64_t point : fault_injection::sweepPoints(allocations, 25)) {
        bool rendered = false;
        {
            AllocationFault fault({point, 0, 1});
            rendered = renderAsCommand();
        }
        check(rendered, "allocation " + std::to_string(point) + " of " + std::to_string(allocations));
    }
    for (std::uint64_t point = 1; point <= threads + 1; ++point) {
        bool rendered = false;
        {
            ThreadStartFault fault(point);
            rendered = renderAsCommand();
        }
        check(rendered, "thread start " + std::to_string(point));
    }
}

} // namespace

// The triangle hierarchy build and a whole render (of the test document, of
// a large mesh, of triangle figures alone) under memory and thread faults
// swept across the run: the process goes on at every point; the build
// either finishes, the same hierarchy, or its std::bad_alloc reaches the
// caller; the render either finishes or ends as stopped with a message with
// text. Renders whose buffers, scene, part instance scene or screen grid the
// memory budget cannot hold stop with the message before asking the heap for
// them.

#include "document/QxResourceShortage.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxMemoryBudget.h"
#include "geometry/QxParallelTeam.h"
#include "mesh/QxTriangleFigure.h"
#include "render/accel/QxTriangleBvh.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderInstance.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/window/QxRenderWnd.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/render/render_run_support.h"
#include "tests/render/render_window_fakes.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    for (const fault_injection::SweepFault& fault :
         fault_injection::sweepFaults(allocations, {0, 30, 12})) {
        std::unique_ptr<QxTriangleBvh> built;
        bool refused = false;
        {
            AllocationFault refusing(fault.plan());
            try {
                built = std::make_unique<QxTriangleBvh>(triangles);
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
        if (!refused) {
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built->getNodeCount(), whole->getNodeCount()) << fault.describe(allocations);
        }
        // The heap the build used serves the next one.
        EXPECT_EQ(QxTriangleBvh(triangles).getNodeCount(), whole->getNodeCount())
            << "after " << fault.describe(allocations);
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

    void sweep(fault_injection::SweepShape shape);

    static bool sameImage(const QxImageBuffer& a, const QxImageBuffer& b) {
        if (a.width() != b.width() || a.height() != b.height())
            return false;
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.pixels() + y * a.stride(), b.pixels() + y * b.stride(),
                            static_cast<std::size_t>(a.width()) * 3) != 0)
                return false;
        return true;
    }

    // As the program's event loop runs it: a shortage that leaves the render
    // is said at that boundary.
    bool renderAsCommand() {
        try {
            return window.renderSync();
        } catch (const std::bad_alloc&) {
            const fault_injection::Exempt shown;
            ui.errorMessages.push_back(outOfMemoryMessage);
        } catch (const std::system_error& error) {
            if (!isThreadShortage(error))
                throw;
            const fault_injection::Exempt shown;
            ui.errorMessages.push_back(threadShortageMessage);
        }
        return false;
    }
};

// Each faulted render is followed by one without faults, which must give the
// image of a render that never saw one: a heap or a cache that a refusal
// left broken shows there.
void RenderFaultSweepTest::sweep(fault_injection::SweepShape shape) {
    std::uint64_t allocations = 0;
    std::uint64_t threads = 0;
    {
        ThreadStartFault counting(UINT64_MAX);
        allocations = fault_injection::allocationsOf([&] { ASSERT_TRUE(window.renderSync()); });
        threads = counting.counted();
    }
    ASSERT_TRUE(ui.errorMessages.empty());
    const QxImageBuffer whole = window.colorImage();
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
        ASSERT_TRUE(window.renderSync()) << "the render after " << where;
        ui.pumpUntil([this] { return window.runningControllers() == 0; });
        EXPECT_TRUE(sameImage(window.colorImage(), whole)) << "the render after " << where;
        EXPECT_TRUE(ui.errorMessages.empty()) << "the render after " << where;
        ui.errorMessages.clear();
    };
    for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(allocations, shape)) {
        bool rendered = false;
        {
            AllocationFault refusing(fault.plan());
            rendered = renderAsCommand();
        }
        check(rendered, fault.describe(allocations));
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

TEST_F(RenderFaultSweepTest, EveryPointRendersWholeOrStopsWithAMessage) {
    sweep({3000, 40, 12});
}

// A mesh far past the parallel layer's thresholds: the hierarchy and the
// scene's passes run on the team, and their refusals are swept too.
TEST_F(RenderFaultSweepTest, ALargeMeshRendersWholeOrStopsWithAMessage) {
    constexpr int side = 80;
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(makeGrid(side, [](int i, int j) {
        return Qx3DPoint(-1.5 + 3.0 * i / (side - 1), -0.5 + 0.01 * ((i * j) % 5), -1.2 + 2.4 * j / (side - 1));
    }));
    mesh->setMaterial(document->getMaterialList().front());
    document->addFigure(mesh);
    sweep({0, 24, 10});
}

// A scene whose triangle hierarchy holds triangle figures only (the box
// mesh hidden): its build makes the candidates' lean records as well, and
// their refusals are swept too.
TEST_F(RenderFaultSweepTest, TriangleFiguresAloneRenderWholeOrStopWithAMessage) {
    for (QxModelFigure* figure : document->getFigureList())
        if (dynamic_cast<QxTriangleMeshFigure*>(figure) != nullptr)
            figure->setVisible(false);
    QxMaterial* grey = document->getMaterialList().front();
    for (int k = 0; k < 12; ++k) {
        const double x = -1.6 + 0.25 * k, z = -1.0 + 0.1 * (k % 4);
        document->addFigure(new QxTriangleFigure(
            Qx3DTriangle(Qx3DPoint(x, -0.4, z), Qx3DPoint(x + 0.4, -0.3, z),
                         Qx3DPoint(x + 0.1, 0.5, z + 0.8)),
            grey));
    }
    sweep({3000, 40, 12});
}

// The per-render buffers are sized against the memory budget before they
// are made: a render that cannot have them stops with the message and never
// asks the heap for them.
TEST_F(RenderFaultSweepTest, ARenderWhoseBuffersTheBudgetCannotHoldStopsBeforeMakingThem) {
    settings.antialiasing = true;
    // 1500 x 1200: a 5.4 MB corner picture and 72 MB of corner records.
    ASSERT_EQ(window.setImageSize(1500, 1200, false, false), QxImageSizeResult::Changed);
    {
        const QxMemoryBudget::ScopedAvailable little(std::uint64_t{2} << 20);
        AllocationFault probe({UINT64_MAX, std::size_t{4} << 20, 0});
        EXPECT_FALSE(renderAsCommand());
        EXPECT_EQ(probe.refused(), 0u) << "refused from the estimate, not by the heap";
    }
    EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{outOfMemoryMessage});
    // The window renders again once there is room.
    ui.errorMessages.clear();
    ASSERT_EQ(window.setImageSize(runTestWidth, runTestHeight, false, false), QxImageSizeResult::Changed);
    EXPECT_TRUE(renderAsCommand());
    EXPECT_TRUE(ui.errorMessages.empty());
}

// The scene is sized against the memory budget before anything of it is
// made: a render of a large mesh that the budget cannot hold stops with the
// message and never asks the heap for the primitives' lists (the owners'
// list of 124002 primitives takes 2 MiB) nor the hierarchy's triangles
// (5 MB); with room it renders.
TEST_F(RenderFaultSweepTest, ARenderWhoseSceneTheBudgetCannotHoldStopsBeforeBuildingIt) {
    constexpr int side = 250;
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(makeGrid(side, [](int i, int j) {
        return Qx3DPoint(-1.5 + 3.0 * i / (side - 1), -0.5 + 0.01 * ((i * j) % 5),
                         -1.2 + 2.4 * j / (side - 1));
    }));
    mesh->setMaterial(document->getMaterialList().front());
    document->addFigure(mesh);
    const QxExpectedPrimitives expected =
        expectDocumentPrimitives(document->getFigureList(), QxFigureBuildContext{});
    ASSERT_GE(expected.counts.triangles, std::uint64_t{2 * (side - 1) * (side - 1)});
    const std::uint64_t scene = QxRenderScene::buildPeakBytes(expected.counts, true);
    ASSERT_GT(scene, std::uint64_t{80} << 20);
    const std::uint64_t need = expected.buildBytes + scene;
    {
        const QxMemoryBudget::ScopedAvailable little(scene - 1);
        AllocationFault probe({UINT64_MAX, std::size_t{1} << 20, 0});
        EXPECT_FALSE(renderAsCommand());
        EXPECT_EQ(probe.refused(), 0u) << "refused from the estimate, not by the heap";
    }
    ui.pumpUntil([this] { return window.runningControllers() == 0; });
    EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{outOfMemoryMessage});
    ui.errorMessages.clear();
    {
        const QxMemoryBudget::ScopedAvailable room(need);
        EXPECT_TRUE(renderAsCommand());
    }
    ui.pumpUntil([this] { return window.runningControllers() == 0; });
    EXPECT_TRUE(ui.errorMessages.empty());
}

// A part definition's instance builds a scene of its own over its members'
// primitives, inside the primitive build, and is sized by those primitives
// as made before that scene is built. A smooth mesh that the render refines
// twice (16 micro-triangles to each of its 3042 triangles, where the figures'
// estimate counts the 3042), its definition placed in the document directly
// or through another definition, stops the render with the message before
// the heap is asked for the instance's hierarchy records (64 bytes a
// proxy); with room it renders.
TEST_F(RenderFaultSweepTest, ARenderWhosePartInstanceTheBudgetCannotHoldStopsBeforeBuildingIt) {
    settings.tMeshAutoDivisionCount = 2;
    constexpr int side = 40;
    auto* mesh = new QxTriangleMeshFigure();
    // Fine columns, and a last one three units wide: a pixel of up to 0.18
    // units (the render's is about 0.09) refines the whole surface as far as
    // the setting lets it.
    mesh->setShape(makeGrid(side, [](int i, int j) {
        const double x = i + 1 < side ? -1.5 + 1.0 * i / (side - 2) : 2.5;
        return Qx3DPoint(x, 0.4 + 0.01 * ((i * j) % 5), -1.2 + 2.4 * j / (side - 1));
    }));
    mesh->smoothShading = true;
    mesh->autoDivisionForRendering = true;
    mesh->setMaterial(document->getMaterialList().front());
    auto* inner = new QxPart();
    inner->setFigures({mesh}, true);
    auto* outer = new QxPart();
    outer->setFigures({new QxPartFigure(new QxPartReference(inner))}, true);
    document->getPartList().push_back(inner);
    document->getPartList().push_back(outer);
    auto* placedInner = new QxPartFigure(new QxPartReference(inner));
    auto* placedOuter = new QxPartFigure(new QxPartReference(outer));
    document->addFigure(placedInner);
    document->addFigure(placedOuter);

    QxFigureBuildContext context;
    context.settings.tMeshAutoDivisionCount = settings.tMeshAutoDivisionCount;
    // The members' primitives as the render makes them.
    std::size_t proxies = 0;
    {
        QxRenderSceneContext pixels;
        pixels.setPartFootprint(inner, 1e-3);
        QxFigureBuildContext made = context;
        made.scene = &pixels;
        QxFigureBuildResult build;
        buildDocumentPrimitives(build, {placedInner}, made);
        ASSERT_NE(build.findInstance(inner), nullptr);
        proxies = build.findInstance(inner)->getProxyCount();
    }
    ASSERT_GE(proxies, 16 * expectDocumentPrimitives({mesh}, context).counts.total());
    ASSERT_EQ(expectDocumentPrimitives({mesh}, context).counts.total(),
              std::uint64_t{2 * (side - 1) * (side - 1)});
    const std::uint64_t instance = QxRenderScene::buildPeakBytes({0, 0, proxies}, false);
    mesh->releaseCache();

    struct Case {
        const char* name;
        QxPartFigure* placed;
    };
    for (const Case& c : {Case{"placed", placedInner}, Case{"inside another part", placedOuter}}) {
        SCOPED_TRACE(c.name);
        placedInner->setVisible(c.placed == placedInner);
        placedOuter->setVisible(c.placed == placedOuter);
        // The render's own checks: the figures' estimate, and the document's
        // primitives as made (the metaball cells too).
        const QxExpectedPrimitives expected =
            expectDocumentPrimitives(document->getFigureList(), context);
        std::uint64_t checked =
            expected.buildBytes + QxRenderScene::buildPeakBytes(expected.counts, true);
        {
            QxFigureBuildResult made;
            buildDocumentPrimitives(made, document->getFigureList(), context);
            made.appendMetaCells(*document->getMetaSurface());
            checked = std::max(checked, QxRenderScene::buildPeakBytes(made.getSceneCounts(), true));
        }
        for (QxModelFigure* figure : document->getFigureList())
            figure->releaseCache();
        mesh->releaseCache();
        ASSERT_LT(checked, instance);
        {
            // The members' lists take up to 1 MiB (16 bytes a primitive),
            // the instance's hierarchy records 3 MB.
            const QxMemoryBudget::ScopedAvailable little(checked);
            AllocationFault probe({UINT64_MAX, std::size_t{2} << 20, 0});
            EXPECT_FALSE(renderAsCommand());
            EXPECT_EQ(probe.refused(), 0u) << "refused from the instance's size, not by the heap";
        }
        ui.pumpUntil([this] { return window.runningControllers() == 0; });
        EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{outOfMemoryMessage});
        ui.errorMessages.clear();
        {
            const QxMemoryBudget::ScopedAvailable room(instance);
            EXPECT_TRUE(renderAsCommand());
        }
        ui.pumpUntil([this] { return window.runningControllers() == 0; });
        EXPECT_TRUE(ui.errorMessages.empty());
        ui.errorMessages.clear();
    }
}

// What the figures cannot say beforehand (the metaball field's cells) is
// sized once it is made, before the scene is built: a field of fine cells
// that the budget cannot hold beside the rest stops the render before the
// heap is asked for the hierarchies' records (128 bytes a cell); with room
// it renders.
TEST_F(RenderFaultSweepTest, ARenderWhoseMetaballCellsTheBudgetCannotHoldStopsBeforeTheirScene) {
    ASSERT_TRUE(document->metaballs().setMetaSurfaceVoxelSize(0.015f));
    QxFigureBuildResult made;
    buildDocumentPrimitives(made, document->getFigureList(), QxFigureBuildContext{});
    ASSERT_NE(document->getMetaSurface(), nullptr);
    made.appendMetaCells(*document->getMetaSurface());
    ASSERT_GT(made.getSceneCounts().others, 5000u);
    const std::uint64_t scene = QxRenderScene::buildPeakBytes(made.getSceneCounts(), true);
    const QxExpectedPrimitives expected =
        expectDocumentPrimitives(document->getFigureList(), QxFigureBuildContext{});
    ASSERT_LT(expected.buildBytes + QxRenderScene::buildPeakBytes(expected.counts, true), scene);
    {
        const QxMemoryBudget::ScopedAvailable little(scene - 1);
        AllocationFault probe({UINT64_MAX, std::size_t{512} << 10, 0});
        EXPECT_FALSE(renderAsCommand());
        EXPECT_EQ(probe.refused(), 0u) << "refused from the estimate, not by the heap";
    }
    EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{outOfMemoryMessage});
    ui.errorMessages.clear();
    {
        const QxMemoryBudget::ScopedAvailable room(scene);
        EXPECT_TRUE(renderAsCommand());
    }
    EXPECT_TRUE(ui.errorMessages.empty());
}

// The screen grid's cells are counted before it is filled: triangles that
// each cover the whole image (6.4 million cells, 150 MB of them) in a scene
// of a few megabytes stop the render with the message before the heap is
// asked for the cells.
TEST_F(RenderFaultSweepTest, ARenderWhoseScreenGridTheBudgetCannotHoldStopsBeforeFillingIt) {
    QxMaterial* grey = document->getMaterialList().front();
    for (int k = 0; k < 4000; ++k) {
        const double y = 0.5 + 0.0001 * k;
        document->addFigure(
            new QxTriangleFigure(Qx3DTriangle(Qx3DPoint(-40.0, y, -40.0), Qx3DPoint(40.0, y, -40.0),
                                              Qx3DPoint(0.0, y, 40.0)),
                                 grey));
    }
    {
        const QxMemoryBudget::ScopedAvailable room(std::uint64_t{100} << 20);
        LargestAllocationProbe heap;
        EXPECT_FALSE(renderAsCommand());
        EXPECT_LT(heap.peakBytes(), std::int64_t{32} << 20) << "the cells were asked for";
    }
    ui.pumpUntil([this] { return window.runningControllers() == 0; });
    EXPECT_EQ(ui.errorMessages, std::vector<std::u16string>{outOfMemoryMessage});
}

} // namespace

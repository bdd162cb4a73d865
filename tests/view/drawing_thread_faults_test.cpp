// The editing view's drawing thread when the heap refuses: a frame that runs
// out is given up and the view draws on, a capture that runs out says so on
// the calling thread, and a save whose preview cannot be drawn still saves.
// Each sweep refuses every allocation point of a small run, once and from the
// point on.

#include "tests/view/view_manager_test_host.h"

#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxImageBuffer.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/support/fault_injection.h"
#include "tests/view/gl_engine_test_drawers.h"
#include "tests/view/gl_quad_drawer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using fault_injection::AllocationFault;

// A quad that asks for its draw list inside glBegin, with an attribute level
// pushed, as a big mesh's drawer asks for its arrays.
class ListQuadDrawer : public QxQuadDrawer {
public:
    using QxQuadDrawer::QxQuadDrawer;
    void drawPart(int& load, int part, bool wire, bool selected, bool second,
                  QxGLEngine& engine) override {
        glPushAttrib(GL_ENABLE_BIT);
        glBegin(GL_TRIANGLES);
        std::vector<double> list(256, 1.0);
        glEnd();
        glPopAttrib();
        QxQuadDrawer::drawPart(load, part, wire, selected, second, engine);
        (void)list;
    }
};

// Waits until the thread has ended `count` frames, drawn or given up.
bool waitForEndedFramesOf(const TestEngine& engine, long count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (engine.getFrameCount() + engine.getFailedFrameCount() >= count && engine.isIdle())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::vector<std::uint8_t> capturedPixels(const QxImageBuffer& image) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            image.getPixel(x, y, r, g, b);
            bytes.insert(bytes.end(), {r, g, b});
        }
    return bytes;
}

TEST(DrawingThreadFaults, AFrameOrCaptureThatRunsOutIsGivenUpAndTheViewDrawsOn) {
    TestEngine engine;
    ASSERT_TRUE(setUpViewEngine(engine, 64, 48)) << "no OpenGL context";
    engine.setClearColour(0.2f, 0.4f, 0.6f);
    ListQuadDrawer lower(1, {QxTestQuad{0.0, -5.0, 5.0, -5.0, 0.0, 0x0000FF},
                             QxTestQuad{0.0, -1.0, 1.0, 0.2, 0.6, 0x00FF00}});
    addFigures(engine, {&lower});
    QxImageBuffer reference;
    ASSERT_TRUE(engine.captureImage(reference));
    const std::vector<std::uint8_t> expected = capturedPixels(reference);

    // One round: a frame of the thread, then a capture.
    const auto round = [&](bool& captured, bool& refused) {
        const long ended = engine.getFrameCount() + engine.getFailedFrameCount();
        engine.requestRedraw();
        const bool frameEnded = waitForEndedFramesOf(engine, ended + 1);
        QxImageBuffer image;
        try {
            captured = engine.captureImage(image);
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        return frameEnded;
    };
    std::uint64_t total = 0;
    {
        AllocationFault counting({UINT64_MAX, 0, 0});
        bool captured = false, refused = false;
        ASSERT_TRUE(round(captured, refused));
        total = counting.counted();
        ASSERT_TRUE(captured);
    }
    ASSERT_GT(total, 2u);
    ASSERT_LT(total, 5000u) << "an exhaustive sweep stays small";

    long failedFrames = 0;
    for (const bool persistent : {false, true}) {
        for (std::uint64_t point = 1; point <= total; ++point) {
            bool captured = false, refused = false, frameEnded = false;
            std::uint64_t refusals = 0;
            {
                AllocationFault fault({point, 0, persistent ? 0u : 1u});
                frameEnded = round(captured, refused);
                refusals = fault.refused();
            }
            const std::string where = std::string(persistent ? "from " : "at ") +
                                      std::to_string(point) + " of " + std::to_string(total);
            ASSERT_TRUE(frameEnded) << where;
            if (refusals == 0)
                continue;
            EXPECT_FALSE(captured && refused) << where;
            failedFrames = engine.getFailedFrameCount();
            // Afterwards the view draws and captures as before.
            ASSERT_TRUE(engine.drawOneFrame()) << where;
            EXPECT_FALSE(engine.isFrameAborted()) << where;
            QxImageBuffer again;
            ASSERT_TRUE(engine.captureImage(again)) << where;
            ASSERT_EQ(capturedPixels(again), expected) << where;
        }
    }
    EXPECT_GT(failedFrames, 0) << "some refusal fell in a frame of the thread";
}

// A grid of 2n^2 triangles over the unit square at height z.
QxTriangleMeshShape* pressureGridMesh(int n, double z) {
    std::vector<Qx3DPoint> points;
    std::vector<Tri> faces;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(static_cast<double>(i) / n, static_cast<double>(j) / n,
                                z + 0.01 * ((i + j) % 3));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            faces.push_back({a, a + 1, a + n + 2});
            faces.push_back({a, a + n + 2, a + n + 1});
        }
    return makeMesh(points, faces);
}

std::string savedFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The preview a saved document holds, or null.
std::unique_ptr<QxImageBuffer> previewOf(const std::string& path) {
    std::unique_ptr<QxImageBuffer> image;
    std::unique_ptr<std::u16string> memo;
    QxWqzFileIO reader(true);
    EXPECT_TRUE(reader.readPreview(path, image, memo)) << path;
    return image;
}

class SavePreviewFaults : public ViewManagerFixture {};

TEST_F(SavePreviewFaults, ASaveWhosePreviewCannotBeDrawnSavesWithoutIt) {
    // Its pixels, 3 MB, below the size the large-block heap serves.
    createManager(1100, 900);
    manager->setViewLayout(1);
    settle();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(pressureGridMesh(317, 0.0)); // 201,078 triangles
    figure->setMaterial(document->getMaterialByColor(0x0000FF, true, false));
    document->addFigure(figure);
    manager->redraw(true);
    settle();
    document->savePreview = true;
    const std::string whole = root.file("whole.kme");
    document->writeWholeDocument(whole);
    const std::string pressed = root.file("pressed.kme");
    {
        AllocationFault fault({0, std::size_t{1} << 20, 0});
        document->writeWholeDocument(pressed);
        EXPECT_GT(fault.refused(), 0u) << "the preview's pixels were refused";
    }
    EXPECT_NE(previewOf(whole), nullptr);
    ASSERT_FALSE(savedFileBytes(pressed).empty()) << "the document is saved";
    EXPECT_EQ(previewOf(pressed), nullptr) << "without its preview";

    // The view draws on, and the next save has its preview again.
    const std::string after = root.file("after.kme");
    document->writeWholeDocument(after);
    EXPECT_NE(previewOf(after), nullptr);
}

} // namespace

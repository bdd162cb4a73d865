// An open whose file names another rendered-image size, with the real render
// window behind the views, swept with every allocation refused: an open that
// fails leaves the window's image, its records, its view and the settings at
// the window's own size, one that succeeds gives them all the file's (or,
// when the window could not have the buffers, all its own).

#include "render/window/QxRenderWnd.h"
#include "tests/document/open_fault_sweep.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The recording views with a render window that owns the image, as the
// program's view manager has it.
class RenderWindowViews : public FakeViewManager {
public:
    RenderWindowViews() : window(render, nullptr, nullptr) {}
    void setRenderImageSize(int width, int height) override {
        if (window.setImageSize(width, height, false, false) == QxImageSizeResult::Changed)
            ++sizesChanged;
    }
    void holdRenderImage() noexcept override { window.holdImage(); }
    void restoreRenderImage() noexcept override { window.restoreHeldImage(); }
    void releaseRenderImage() noexcept override { window.releaseHeldImage(); }

    QxRenderWnd window;
    int sizesChanged = 0;
};

struct ImageState {
    int windowWidth = 0;
    int windowHeight = 0;
    int displayWidth = 0;
    int displayHeight = 0;
    std::size_t records = 0;
    int layoutWidth = 0;
    int layoutHeight = 0;
    int settingsWidth = 0;
    int settingsHeight = 0;
    bool keepViewAspect = false;
    bool operator==(const ImageState&) const = default;
};

ImageState imageStateOf(RenderWindowViews& views) {
    QxRenderWnd& w = views.window;
    return {w.imageWidth(),
            w.imageHeight(),
            w.displayImage().width(),
            w.displayImage().height(),
            w.pixelInfos().size(),
            w.imageLayout().imageWidth(),
            w.imageLayout().imageHeight(),
            views.render.imageWidth,
            views.render.imageHeight,
            views.render.keepViewAspect};
}

std::string describe(const ImageState& s) {
    return "window " + std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight) +
           ", display " + std::to_string(s.displayWidth) + "x" + std::to_string(s.displayHeight) +
           ", records " + std::to_string(s.records) + ", view " + std::to_string(s.layoutWidth) +
           "x" + std::to_string(s.layoutHeight) + ", settings " + std::to_string(s.settingsWidth) +
           "x" + std::to_string(s.settingsHeight) + (s.keepViewAspect ? " keeping the aspect" : "");
}

class OpenRenderImageFaultTest : public ::testing::Test {
protected:
    OpenRenderImageFaultTest() {
        FakeViewManager sourceViews;
        CMy3DViewDoc source(root.file("source-autosave"));
        source.setViewManager(&sourceViews);
        fillSmallScene(source, sourceViews);
        path = root.file("scene.kme");
        QxWqzFileIO(true).writeDocument(path, &sourceViews, source);
    }

    // A new window at its own image size, 500 × 300 keeping the view's aspect.
    void freshWindow() {
        document.reset();
        views = std::make_unique<RenderWindowViews>();
        ASSERT_EQ(views->window.setImageSize(500, 300, true, false), QxImageSizeResult::Changed);
        prompts = std::make_unique<FakeDocumentPrompts>();
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setViewManager(views.get());
        document->setPrompts(prompts.get());
        views->clearCalls();
    }

    // The open as the main frame's command boundary runs it.
    void open() {
        said = shortageSaidByBoundary([this] { document->openDocument(path); });
    }

    WqzTestFolder root;
    std::string path;
    std::unique_ptr<RenderWindowViews> views;
    std::unique_ptr<FakeDocumentPrompts> prompts;
    std::unique_ptr<CMy3DViewDoc> document;
    const char16_t* said = nullptr;
};

TEST_F(OpenRenderImageFaultTest, AFailedOpenLeavesTheWindowsImageAndSettingsAtItsOwnSize) {
    freshWindow();
    const ImageState before = imageStateOf(*views);
    ASSERT_EQ(before, (ImageState{500, 300, 500, 300, 150000, 500, 300, 500, 300, true}));
    const std::uint64_t total = fault_injection::allocationsOf([&] { open(); });
    ASSERT_EQ(said, nullptr);
    ASSERT_EQ(document->pathName(), path);
    ASSERT_EQ(prompts->recentFiles, std::vector<std::string>{path});
    const ImageState whole = imageStateOf(*views);
    ASSERT_EQ(whole, (ImageState{320, 200, 320, 200, 64000, 320, 200, 320, 200, false}));

    // Failures after the window took the file's size, taken back.
    int rolledBackAfterResize = 0;
    for (const fault_injection::SweepFault& fault :
         fault_injection::sweepFaults(total, {.exhaustiveUpTo = 100000})) {
        freshWindow();
        {
            fault_injection::AllocationFault refusing(fault.plan());
            open();
        }
        const std::string where = fault.describe(total);
        const ImageState now = imageStateOf(*views);
        if (document->pathName() == path && !prompts->recentFiles.empty()) {
            // The window may have refused the file's size for want of
            // buffers: then the image and the settings keep its own.
            EXPECT_TRUE(now == whole || (now == before && views->sizesChanged == 0))
                << where << ": " << describe(now);
        } else {
            EXPECT_EQ(now, before) << where << ": " << describe(now);
            rolledBackAfterResize += views->sizesChanged > 0;
        }
        if (HasFailure())
            return;
    }
    EXPECT_GT(rolledBackAfterResize, 0);
}

} // namespace

namespace {

// The window's own hold, without an open: whatever sizes the held step gave
// the image, restoring gives back the one before it; releasing keeps the
// step's size. Neither allocates.
TEST(RenderImageHoldTest, RestoringGivesBackTheImageBeforeTheHoldAndAllocatesNothing) {
    RenderWindowViews views;
    ASSERT_EQ(views.window.setImageSize(500, 300, true, false), QxImageSizeResult::Changed);
    views.window.colorImage().setPixel(3, 4, 10, 20, 30);
    const ImageState before = imageStateOf(views);

    views.holdRenderImage();
    views.setRenderImageSize(320, 200);
    views.setRenderImageSize(64, 48);
    ASSERT_EQ(views.window.imageWidth(), 64);
    {
        fault_injection::AllocationFault refusing({1, 0, 0});
        views.restoreRenderImage();
        EXPECT_EQ(refusing.counted(), 0u);
    }
    EXPECT_EQ(imageStateOf(views), before) << describe(imageStateOf(views));
    // The pixels are the image's own, not a new black one.
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    views.window.colorImage().getPixel(3, 4, red, green, blue);
    EXPECT_EQ(red, 10);
    EXPECT_EQ(green, 20);
    EXPECT_EQ(blue, 30);

    // Restored once: the hold is over, a later size stays.
    views.setRenderImageSize(64, 48);
    views.restoreRenderImage();
    EXPECT_EQ(views.window.imageWidth(), 64);

    // Released: the step's size stays, and the next hold keeps anew.
    views.holdRenderImage();
    views.setRenderImageSize(80, 60);
    views.releaseRenderImage();
    views.restoreRenderImage();
    EXPECT_EQ(imageStateOf(views), (ImageState{80, 60, 80, 60, 4800, 80, 60, 80, 60, false}));
}

} // namespace

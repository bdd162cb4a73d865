/*
 * Builds document, view manager, main window and render window in dependency order, and wires the
 * window's host callbacks to plain members: a test sets inputs such as chosenPath and reads back
 * results such as errors. The render procedure shares the atomics hold, release, entered and
 * renders with the test. To keep a render in progress, set hold before starting it, then set
 * release and call waitForRenderEnd.
 */
#pragma once
// A render window over a real document and view manager, beside a stand-in
// main frame; the host functions record what the window asks of the
// application. A test's render procedure runs until the test releases it.

#include "app/render/QxRenderWndFrame.h"
#include "document/CMy3DViewDoc.h"
#include "render/window/QxRenderWnd.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class RenderFrameFixture : public ::testing::Test {
protected:
    RenderFrameFixture() {
        document = std::make_unique<CMy3DViewDoc>(folder.file("autosave"));
        manager = std::make_unique<Qx3DViewManager>(document.get());
        document->setViewManager(manager.get());
        mainFrame = std::make_unique<QMainWindow>();
        mainFrame->setWindowTitle(QStringLiteral("無題 - KalvenModeller"));
        mainFrame->resize(400, 300);

        // The callbacks capture this, which stays valid because the destructor body drops the
        // window while the members they use still exist.
        QxRenderWndHost host;
        host.setCommandsEnabled = [this](bool on) { commandsEnabled = on; };
        host.isAutoSaveTimerRunning = [this] { return autoSaveRunning; };
        host.stopAutoSaveTimer = [this] { autoSaveRunning = false; };
        host.startAutoSaveTimer = [this] { autoSaveRunning = true; };
        host.lastFolder = [this] { return lastFolder; };
        host.setLastFolder = [this](const std::string& f) { lastFolder = f; };
        host.chooseImagePath = [this](const QxRenderImagePathRequest& request) {
            requests.push_back(request);
            return chosenPath;
        };
        host.showError = [this](const std::u16string& text) { errors.push_back(text); };
        auto window = std::make_unique<QxRenderWndFrame>(*manager, document.get(),
                                                         mainFrame.get(), std::move(host));
        // Taken before the move below empties the unique_ptr; reading through frame also avoids
        // depending on argument evaluation order.
        frame = window.get();
        manager->setRenderWindow(&frame->core(), std::move(window), frame);
        frame->core().setRenderProcedure([this](QxRenderWnd& window) { procedure(window); });
    }
    ~RenderFrameFixture() override {
        // Lets a held procedure leave its loop before the window is torn down.
        release.store(true);
        // The window goes with the view manager, before the main frame.
        manager.reset();
        document->setViewManager(nullptr);
        mainFrame.reset();
    }

    QxRenderWnd& core() const { return frame->core(); }

    // Fills the render rectangle with the test's colour and alpha, after the
    // test has released it (or at once when not held); stops between steps
    // when asked, passing the pause gate.
    void procedure(QxRenderWnd& window) {
        entered.store(true);
        // Nothing here resets release, so once set, later renders in the same test do not wait
        // even with hold on.
        while (hold.load() && !release.load() && !window.isStopRequested()) {
            window.passPauseGate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A stopped render writes no pixels and is not counted in renders.
        if (window.isStopRequested())
            return;
        const QxRenderRect rect = window.renderRect;
        const int h = window.imageHeight();
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                // Image rows run opposite to pixelInfo rows: with height 300, y = 0 colours image
                // row 299.
                window.colorImage().setPixel(x, h - 1 - y, fill[0], fill[1], fill[2]);
                window.pixelInfo(x, y).alpha = fillAlpha;
                // Depth varies by column only: x = 0 gives 1, x = 9 gives 10.
                window.pixelInfo(x, y).depth = static_cast<float>(x + 1);
            }
        }
        ++renders;
    }

    void startRenderAndWaitUntilRunning() {
        frame->runCommand(QxRenderWndFrame::renderCommand);
        // A failed ASSERT returns from this helper only, so the calling test carries on. This
        // waits for the rendering flag, not for entered.
        ASSERT_TRUE(endToEnd::processEventsUntil([this] { return core().rendering.load(); }));
        QApplication::processEvents();
    }
    bool waitForRenderEnd() {
        return endToEnd::processEventsUntil([this] {
            return !core().rendering.load() && core().runningControllers() == 0;
        });
    }

    WqzTestFolder folder;
    std::unique_ptr<CMy3DViewDoc> document;
    std::unique_ptr<Qx3DViewManager> manager;
    std::unique_ptr<QMainWindow> mainFrame;
    // Not owned: dangles once the manager is reset.
    QxRenderWndFrame* frame = nullptr;

    bool commandsEnabled = true;
    bool autoSaveRunning = true;
    std::string lastFolder = "/start/";
    // While empty, choosing a path yields no value, though the request is still recorded.
    std::optional<std::string> chosenPath;
    std::vector<QxRenderImagePathRequest> requests;
    std::vector<std::u16string> errors;

    std::atomic<bool> hold{false};
    std::atomic<bool> release{false};
    std::atomic<bool> entered{false};
    std::atomic<int> renders{0};
    // Not atomic, unlike the flags above, so set the fill values before a render starts.
    std::uint8_t fill[3] = {200, 100, 50};
    float fillAlpha = 1.0f;
};

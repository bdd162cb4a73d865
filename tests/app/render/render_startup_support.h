#pragma once
// The running program's start-up in the test process with its settings and
// state folders in a temporary folder, and a scene document for renders: a
// triangle-mesh box, a ball metaball and a point light, with its rendered
// image size.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/render/QxRenderWndFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "render/window/QxRenderWnd.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// Writes the scene document with the given rendered-image size.
inline void writeRenderSceneDocument(const std::string& path, const std::string& autosaveFolder,
                                     int imageWidth, int imageHeight) {
    CMy3DViewDoc writer(autosaveFolder);
    FakeViewManager views;
    views.render.imageWidth = imageWidth;
    views.render.imageHeight = imageHeight;
    writer.setViewManager(&views);
    QxMaterial* material = writer.getMaterialList().front();
    writer.addFigure(endToEnd::makeCubeFigure(Qx3DPoint(-4, 0, 0), 3.0, material));
    auto* ball = new QxMetaBallFigure();
    ball->setShape(new QxMetaBallElement({Qx3DPoint(5, 0, 0), 4.0}, {255, 200, 100}, nullptr));
    writer.addFigure(ball);
    ball->addToMetaSurface(&writer);
    writer.addFigure(new QxLightFigure(Qx3DPoint(20, -20, 30), 0x00ffffffu, 1.0, kLightPoint));
    writer.writeWholeDocument(path);
    writer.setViewManager(nullptr);
}

class RenderStartupFixture : public ::testing::Test {
protected:
    RenderStartupFixture()
        : settingsFolders(folder), savedOptions(getApplicationOptions()) {}
    ~RenderStartupFixture() override {
        release = true;
        // Nothing of the test's own to save: closing asks no question.
        if (app.document != nullptr)
            app.document->setModified(false);
        if (app.mainFrame != nullptr)
            app.mainFrame->close();
        app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }

    bool start(const std::vector<std::string>& paths = {}) {
        if (!app.InitInstance(paths) || app.mainFrame == nullptr || app.viewManager == nullptr)
            return false;
        window = dynamic_cast<QxRenderWndFrame*>(app.viewManager->toolWindows().render);
        return window != nullptr;
    }
    QxRenderWnd& core() const { return window->core(); }
    CMainFrame& frame() const { return *app.mainFrame; }
    Qx3DViewManager& manager() const { return *app.viewManager; }

    // A render that waits for the test's release and fills the image grey.
    void holdRenders() {
        core().setRenderProcedure([this](QxRenderWnd& w) {
            while (!release.load() && !w.isStopRequested()) {
                w.passPauseGate();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            w.colorImage().fillRect(0, 0, w.imageWidth() - 1, w.imageHeight() - 1, 90, 90, 90);
            ++renders;
        });
    }
    bool waitForRenderEnd() {
        return endToEnd::processEventsUntil([this] {
            return !core().rendering.load() && core().runningControllers() == 0;
        });
    }

    WqzTestFolder folder;
    endToEnd::SettingsFolders settingsFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    QxRenderWndFrame* window = nullptr;
    std::atomic<bool> release{false};
    std::atomic<int> renders{0};
};

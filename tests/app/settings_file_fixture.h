#pragma once
// A real document and shown view manager with an application object over
// them, for tests that read and write the settings file.

#include "app/CMy3DViewApp.h"
#include "tests/view/view_manager_test_host.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <fstream>
#include <string>

class SettingsFileFixture : public ViewManagerFixture {
protected:
    void SetUp() override {
        createManager(800, 600);
        app.document = document.get();
        app.viewManager = manager.get();
    }

    Qx3DView& mainView() { return *manager->getMainView(); }
    QxGLViewEngine& mainEngine() { return *mainView().engine; }

    // Reads a settings file of the given text; the reader's result.
    bool readFile(const std::string& text) {
        const std::string path = root.file("in.xml");
        std::ofstream(path, std::ios::binary) << text;
        return app.readSettingsXml(path);
    }

    CMy3DViewApp app;
};

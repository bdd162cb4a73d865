#pragma once
// What the 3D painting start-up tests share: the real program in a
// temporary HOME and XDG folders with the paint tool settings forgotten,
// the paint windows by their dialog ids, and a texture's bytes.

#include "app/CMy3DViewApp.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintToolSettings.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace paintStartup {

// The visible top-level window of the dialog id, or null.
inline QWidget* window(const char* id) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QString::fromLatin1(id) && top->isVisible())
            return top;
    return nullptr;
}

inline std::vector<std::uint8_t> bytes(const QxTexture& texture) {
    const QxImageBuffer& image = texture.getImage();
    return {image.pixels(), image.pixels() + image.stride() * image.height()};
}

} // namespace paintStartup

class PaintStartupFixture : public ::testing::Test {
protected:
    PaintStartupFixture()
        : userFolders(folder, endToEnd::madeFolder(folder.file("home"))),
          savedOptions(getApplicationOptions()) {
        QxPaintToolSettings::forgetRemembered();
    }
    ~PaintStartupFixture() override {
        if (started)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
        QxPaintToolSettings::forgetRemembered();
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
};

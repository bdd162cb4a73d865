#pragma once
// Helpers of the tests that run the program's own start-up in the test
// process: environment variables set for one test, a native document with a
// triangle-mesh cube written at test time, event loops that end as soon as a
// condition holds, and pixels of a view's picture.

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "tests/document/fake_view_manager.h"
#include "view/Qx3DView.h"
#include "view/QxGLViewEngine.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace endToEnd {

// Sets an environment variable for the life of the object and puts the
// earlier value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (hadOld_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// Makes `folder` the process's current folder for the life of the object and
// goes back to the earlier one afterwards: what a test writes by a relative
// name lands there, not in the test program's working folder.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// XDG_CONFIG_HOME and XDG_STATE_HOME for the life of the object: the settings
// and state folders below `folder` (a WqzTestFolder).
class SettingsFolders {
public:
    template <class Folder>
    explicit SettingsFolders(const Folder& folder)
        : config_("XDG_CONFIG_HOME", folder.file("config")),
          state_("XDG_STATE_HOME", folder.file("state")) {}

private:
    ScopedEnvironment config_;
    ScopedEnvironment state_;
};

// The settings folders and HOME for the life of the object: home below
// `folder` too or at `home`.
class UserFolders {
public:
    template <class Folder>
    explicit UserFolders(const Folder& folder) : UserFolders(folder, folder.file("home")) {}
    template <class Folder>
    UserFolders(const Folder& folder, const std::string& home)
        : settings_(folder), home_("HOME", home) {}

private:
    SettingsFolders settings_;
    ScopedEnvironment home_;
};

// Makes the folder `path` (with its parents) and gives it back.
inline std::string madeFolder(const std::string& path) {
    std::filesystem::create_directories(path);
    return path;
}

// Copies the file `source` into `folder` (made first) under its own name.
inline void installFile(const std::string& source, const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(source, std::filesystem::path(folder) /
                                           std::filesystem::path(source).filename());
}

// The lines of the text file at `path`; none when it cannot be read.
inline std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The shown dialog whose object name is `id` (its resource id), or none.
inline QDialog* shownDialog(const QString& id) {
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->objectName() == id && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// What a test cube document carries besides the cube.
struct CubeDocumentExtras {
    std::u16string memo;
    // The main view's picture the writer turns into the thumbnail (rows
    // bottom-up, BGR); none: no thumbnail.
    std::optional<QxImageBuffer> capture;
};

// A triangle-mesh cube of edge 2 × half around `centre`, not yet in a
// document.
inline QxTriangleMeshFigure* makeCubeFigure(const Qx3DPoint& centre, double half,
                                            QxMaterial* material) {
    const double s = half;
    std::vector<Qx3DPoint> corners = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                                      {-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s}};
    for (Qx3DPoint& corner : corners)
        corner += centre;
    // Two triangles per face, counter-clockwise seen from outside.
    const std::vector<std::int32_t> c0 = {0, 0, 4, 4, 0, 0, 3, 3, 0, 0, 1, 1};
    const std::vector<std::int32_t> c1 = {2, 3, 5, 6, 1, 5, 7, 6, 4, 7, 2, 6};
    const std::vector<std::int32_t> c2 = {1, 2, 6, 7, 5, 4, 6, 2, 7, 3, 6, 5};
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, corners, c0, c1, c2);
    auto* cube = new QxTriangleMeshFigure();
    cube->setShape(shape);
    cube->setMaterial(material);
    return cube;
}

// Writes a document holding one triangle-mesh cube of edge 2 × half centred
// at the origin, through the document's own writer.
inline void writeCubeDocument(const std::string& path, const std::string& autosaveFolder,
                              double half = 5.0, const CubeDocumentExtras& extras = {}) {
    CMy3DViewDoc writer(autosaveFolder);
    FakeViewManager views;
    if (extras.capture) {
        views.capture = *extras.capture;
        writer.setViewManager(&views);
    }
    writer.savePreview = extras.capture.has_value();
    writer.memo = extras.memo;
    writer.addFigure(makeCubeFigure(Qx3DPoint(0, 0, 0), half, writer.getMaterialList().front()));
    writer.writeWholeDocument(path);
    writer.setViewManager(nullptr);
}

// Processes events until `done` holds; false after a generous while.
inline bool processEventsUntil(const std::function<bool()>& done, int limitMs = 30000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    bool black() const { return r == 0 && g == 0 && b == 0; }
    // Clearly lit: more than the dark grey of lines and grids.
    bool lit() const { return r + g + b > 150; }
};

inline Pixel pixelAt(const QxImageBuffer& image, int x, int y) {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    EXPECT_TRUE(image.getPixel(x, y, r, g, b)) << x << "," << y;
    return {r, g, b};
}

inline Pixel centreOf(const QxImageBuffer& image) {
    return pixelAt(image, image.width() / 2, image.height() / 2);
}

inline std::string describe(const Pixel& p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// Lets the view take its context and the scene's draw lists (the paint that
// handles the document's change flags), then reads its picture.
inline QxImageBuffer captureView(Qx3DView& view, const CMy3DViewDoc& document) {
    QApplication::processEvents();
    EXPECT_TRUE(processEventsUntil([&] {
        return view.engine != nullptr && view.engine->hasContext() && !document.isSceneChanged();
    }));
    QxImageBuffer image;
    if (view.engine != nullptr) {
        EXPECT_TRUE(view.engine->captureImage(image));
    }
    return image;
}

} // namespace endToEnd

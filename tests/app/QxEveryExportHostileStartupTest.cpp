// Every km_ function called with hostile arguments by a real extension in the
// started program (its menu command): null, released and forged handles,
// live handles of every kind in every handle position, integers at 2^31 - 1,
// 2^32 - 1, -1 and past the end, NaN and infinities, null outputs, and the
// same calls from a second thread. No call crashes, hangs, writes into the
// current folder or opens a window other than the refusal of a recording
// without a file name; every call that must be refused returns its failure
// result.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "api/public/km_api.h"
#include "document/CMy3DViewDoc.h"
#include "tests/app/program_startup_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ends the test program with the name of the call running when the
// extension has not finished after the bound: a hang fails, never blocks CI.
class HangWatchdog {
public:
    explicit HangWatchdog(std::string module) : module_(std::move(module)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!finished_.wait_for(lock, std::chrono::minutes(10), [this] { return done_; })) {
                std::fprintf(stderr, "the extension hangs in %s\n", currentCall().c_str());
                std::_Exit(3);
            }
        });
    }
    ~HangWatchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        thread_.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    std::string currentCall() const {
        void* handle = dlopen(module_.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr)
            return "(the extension is not loaded)";
        auto* current = static_cast<const char* volatile*>(dlsym(handle, "everyExportCurrentCall"));
        const std::string name = current != nullptr && *current != nullptr ? *current : "?";
        dlclose(handle);
        return name;
    }

    std::string module_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

class EveryExportHostileStartupTest : public ProgramStartupTest {
protected:
    EveryExportHostileStartupTest()
        : log_("KM_TEST_EXTENSION_LOG", folder.file("every-log.txt")),
          plugins_(folder.file("data") + "/KalvenModeller/Plugins/") {
        endToEnd::installFile(std::string(KM_TEST_EXTENSION_DIR) + "/everyexport.so", plugins_);
    }
    std::vector<std::string> logLines() const {
        return endToEnd::fileLines(folder.file("every-log.txt"));
    }
    QAction* everyExportCommand() {
        const QList<QAction*> tops = app.mainFrame->menuBar()->actions();
        for (QAction* top : tops)
            if (top->menu() != nullptr)
                for (QAction* item : top->menu()->actions())
                    if (item->menu() != nullptr && item->text() == QStringLiteral("検査"))
                        for (QAction* command : item->menu()->actions())
                            if (command->text() == QStringLiteral("全関数の敵対的な呼び出し"))
                                return command;
        return nullptr;
    }

    endToEnd::ScopedEnvironment log_;
    std::string plugins_;
};

TEST_F(EveryExportHostileStartupTest, EveryCallIsRefusedOrHarmlessAndNoneHangsOrOpensAWindow) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    QAction* command = everyExportCommand();
    ASSERT_NE(command, nullptr);

    // A window opened inside a call is closed and named.
    std::vector<std::string> windows;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&windows] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        std::string text = modal->windowTitle().toStdString();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text += ": " + box->text().toStdString();
        windows.push_back(text);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    closer.start(50);
    // Whatever a call writes by a relative name lands here.
    const std::string current = folder.file("current");
    ASSERT_TRUE(std::filesystem::create_directory(current));
    {
        const endToEnd::ScopedCurrentFolder inside(current);
        const HangWatchdog watchdog(plugins_ + "everyexport.so");
        command->trigger();
    }
    closer.stop();

    const std::vector<std::string> lines = logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "every done 1"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "every threadNotStarted 1"), lines.end());
    for (const std::string& line : lines) {
        if (line.rfind("every live ", 0) == 0)
            EXPECT_GE(std::stoi(line.substr(11)), 30) << "a live object of each kind";
        else if (line.rfind("every call ", 0) == 0)
            EXPECT_GT(std::stol(line.substr(11)), 50000) << "every export, every row";
        else if (line != "every done 1")
            ADD_FAILURE() << "not refused: " << line;
    }
    // The extension's zeroed buffer names the movie "" before it asks for a
    // recording run: the program refuses each with its message, the one
    // window a call may open, and writes no frame.
    const std::string refusal = ": " + QStringLiteral("出力ファイル名を指定してください。").toStdString();
    int refusals = 0;
    for (const std::string& window : windows) {
        if (window.size() > refusal.size() &&
            window.compare(window.size() - refusal.size(), refusal.size(), refusal) == 0)
            ++refusals;
        else
            ADD_FAILURE() << "a call opened a window: " << window;
    }
    EXPECT_GT(refusals, 0) << "the recording without a file name was refused";
    EXPECT_TRUE(std::filesystem::is_empty(current)) << "a call wrote into the current folder";

    // The program still works: the extension's objects went with their
    // handles or stay in the model, and a document can be made anew.
    EXPECT_NE(app.document, nullptr);
}

// The bounds each of these exports keeps, called by the started program's
// own thread: the value refused changes nothing, the bound itself is taken.
TEST_F(EveryExportHostileStartupTest, CountsSizesAndRealsOutsideTheirBoundsAreRefused) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    km_handle light = km_model_makeLight();
    ASSERT_TRUE(km_model_addFigure(light));
    km_light_setPower(light, 2.0);
    km_light_setPosition(light, 1, 2, 3);
    km_handle mesh = km_model_makeTriangleMesh();
    ASSERT_TRUE(km_model_addFigure(mesh));
    const double xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1}, zs[3] = {0, 0, 0};
    int32_t good[3] = {0, 1, 2}, outside[3] = {0, 1, 7};
    int32_t* goodTriangles[1] = {good};
    int32_t* outsideTriangles[1] = {outside};
    ASSERT_TRUE(km_triangleMesh_init(mesh, xs, ys, zs, 3, goodTriangles, 1));
    ASSERT_TRUE(km_triangleMesh_setDrawType(mesh, 1));

    struct Bound {
        const char* what;
        std::function<bool()> refused; // the hostile call changed nothing
    };
    const std::vector<Bound> bounds = {
        {"grid count 2^31 - 1", [] {
             km_drawingPlane_setDrawGridCount(0x7fffffff);
             return km_drawingPlane_getDrawGridCount() != 0x7fffffff;
         }},
        {"grid count -5", [] {
             km_drawingPlane_setDrawGridCount(-5);
             return km_drawingPlane_getDrawGridCount() > 0;
         }},
        {"grid count past the dialog's 10000", [] {
             km_drawingPlane_setDrawGridCount(10001);
             return km_drawingPlane_getDrawGridCount() <= 10000;
         }},
        {"light power NaN", [&] {
             km_light_setPower(light, nan);
             return km_light_getPower(light) == 2.0;
         }},
        {"light position infinite", [&] {
             km_light_setPosition(light, inf, 0, 0);
             double x = 0, y = 0, z = 0;
             km_light_getPosition(light, &x, &y, &z);
             return x == 1 && y == 2 && z == 3;
         }},
        {"mesh draw type -7", [&] { return !km_triangleMesh_setDrawType(mesh, -7); }},
        {"mesh draw type 2^31 - 1",
         [&] { return !km_triangleMesh_setDrawType(mesh, 0x7fffffff); }},
        {"animation image (2^32 - 1)²",
         [] { return !km_animationManager_setImageSize(0xffffffffu, 0xffffffffu); }},
        {"animation image 8001 wide", [] { return !km_animationManager_setImageSize(8001, 10); }},
        {"mesh init whose every triangle is dropped", [&] {
             return !km_triangleMesh_init(mesh, xs, ys, zs, 3, outsideTriangles, 1) &&
                    km_triangleMesh_getTriangleCount(mesh) == 1;
         }},
        {"mesh init with a NaN corner", [&] {
             const double bad[3] = {0, nan, 0};
             return !km_triangleMesh_init(mesh, bad, ys, zs, 3, goodTriangles, 1) &&
                    km_triangleMesh_getTriangleCount(mesh) == 1;
         }},
        {"cursor centre NaN", [&] {
             km_3DCursor_setCenter(1, 2, 3);
             km_3DCursor_setCenter(nan, 0, 0);
             double x = 0, y = 0, z = 0;
             km_3DCursor_getCenter(&x, &y, &z);
             return x == 1 && y == 2 && z == 3;
         }},
    };
    for (const Bound& bound : bounds)
        EXPECT_TRUE(bound.refused()) << bound.what;
    EXPECT_EQ(km_triangleMesh_getDrawType(mesh), 1);
    // The bounds themselves are taken.
    km_drawingPlane_setDrawGridCount(10000);
    EXPECT_EQ(km_drawingPlane_getDrawGridCount(), 10000);
    EXPECT_TRUE(km_animationManager_setImageSize(8000, 10));
    EXPECT_TRUE(km_triangleMesh_setDrawType(mesh, 3));

    // A missing file: refused at once, no window, the scene as it was.
    const std::size_t figures = app.document->getFigureList().size();
    std::vector<std::string> windows;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&windows] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            windows.push_back(dialog->windowTitle().toStdString());
            dialog->reject();
        }
    });
    closer.start(20);
    for (km_bool merge : {km_bool{0}, km_bool{1}})
        EXPECT_FALSE(km_model_readFile(u"/nonexistent/km-missing.kme", merge, 0, 0)) << int(merge);
    closer.stop();
    EXPECT_TRUE(windows.empty()) << windows.front();
    EXPECT_EQ(app.document->getFigureList().size(), figures);
    km_object_decrementRefCount(light);
    km_object_decrementRefCount(mesh);
}

} // namespace

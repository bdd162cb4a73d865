// The application object's options: the workspace prepared at start-up, the
// reset of every option, the auto-save switch and the reset, import and
// export commands of "設定 > すべての設定".
#include "app/CMy3DViewApp.h"
#include "app/QxSettingsCommands.h"
#include "app/controls/QxInputEdit.h"
#include "document/QxRenderSettings.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/support/file_size_cap.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxGLViewEngine.h"

#include <QStandardPaths>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reads in binary mode so that the caller can compare files byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ApplicationOptions : public ViewManagerFixture {
protected:
    // getApplicationOptions() hands out one object shared by all tests of the process, so it is
    // put back to its defaults before each test; otherwise a value such as pointSize 9 would carry
    // over into the next one.
    ApplicationOptions() { getApplicationOptions() = QxApplicationOptions{}; }
    // These two settings are held outside the fixture and would outlive it. The choosers set by
    // the tests capture local variables by reference, so one left installed would refer to objects
    // that are gone.
    ~ApplicationOptions() override {
        setSettingsPathChooser(nullptr);
        setDrawFigureUpdateAfterMoving(false);
    }

    // The application object over the fixture's document and shown views.
    void createApp(int layout = 1) {
        // The manager has to exist before the layout is set and its pointer handed on. The
        // application object gets plain pointers here; as a member of this derived class it is
        // destroyed before the document and the manager of the base fixture.
        createManager();
        manager->setViewLayout(layout);
        app.document = document.get();
        app.viewManager = manager.get();
        app.lastFolder = "/start/here/";
    }

    // Every option of the reset moved away from its default.
    void changeEveryOption() {
        // Needs createApp() first, because the document, the manager and its main view are used
        // below. The values are picked to differ from those in expectEveryOptionReset(), for
        // example pointSize 9 against 5, so an option the reset skips shows up there.
        QxApplicationOptions& o = getApplicationOptions();
        o.axisColorX = o.axisColorY = o.axisColorZ = packRgb(1, 2, 3);
        o.jointColor = o.controlPointAnimationColor = o.drawingPlaneColor = packRgb(4, 5, 6);
        o.pointRect = true;
        o.pointSize = 9;
        o.controlPointCube = o.controlPointThisSide = true;
        o.jointThisSide = false;
        o.arcDivAngle = 33;
        o.initialCursorSize[1] = 3.0;
        o.drawingAreaMaximal[2] = 99.0f;
        o.multiSample = true;
        o.autoSaveInterval = 2;
        o.autoSaveFileNumber = 9;
        o.commandHistoryInfinite = false;
        o.commandHistoryMaxNumber = 3;
        o.exchangeRightAndMiddleButton = o.reverseWheelZoom = true;
        setDrawFigureUpdateAfterMoving(true);
        // Passes the limit of 3 just set on to the document. The later check reads undoHistory()
        // as well as the options, so the document's own history must have left its defaults too.
        document->applyHistorySettings();
        document->savePreview = false;
        document->metaSurfacePhongShading = document->metaSurfaceSpecular = false;
        document->exchangeOptions.stl.outputBinary = false;
        document->exchangeOptions.obj.inputTopYtoZ = false;
        manager->showAxes = false;
        manager->setDraw3DCursor(false);
        manager->showMetaSurface = false;
        manager->eyeRotationMode = 2;
        manager->setDrawAllAtOnce(false);
        manager->setControlPointSize(3);
        // The selection colours are set once through the manager but checked on the engine of each
        // view, so the reset has to reach the engines as well.
        manager->setSelectionColor(packRgb(7, 7, 7));
        manager->setPartSelectionColor(packRgb(7, 7, 7));
        manager->renderSettings().fogStrength = 0.9;
        for (const auto& view : manager->views()) {
            view->moveStep = 1;
            view->moveStepInverted = true;
            view->rotationStep = 2;
            view->rotationStepInverted = true;
            // Turns on snapOn3DCursor, which the declined reset command is later expected to leave
            // on and a real reset to turn off.
            view->setPositionByCursor(true, 3);
            view->setGrid(1.0, 10);
        }
        // The settings from here on are changed and checked on the main view only, unlike the
        // steps, snapping and grid above, which are handled for each view.
        Qx3DView& main = *manager->getMainView();
        main.eyeFixed = true;
        main.showRenderFrame = true;
        main.moveRestriction = 3;
        main.rotationRestriction = 4;
        main.renderFrameColour = packRgb(0, 0, 9);
    }

    // The expected values are mostly written out as numbers instead of being read from a fresh
    // QxApplicationOptions, so changing a default in that type without the reset, or the other way
    // round, fails here. Some values that changeEveryOption() leaves alone, such as
    // maxCameraWindows, are checked too.
    void expectEveryOptionReset() {
        const QxApplicationOptions& o = getApplicationOptions();
        EXPECT_EQ(o.axisColorX, packRgb(200, 0, 0));
        EXPECT_EQ(o.axisColorY, packRgb(0, 100, 0));
        EXPECT_EQ(o.axisColorZ, packRgb(0, 0, 180));
        EXPECT_EQ(o.jointColor, packRgb(200, 200, 0));
        EXPECT_EQ(o.controlPointAnimationColor, packRgb(255, 0, 255));
        EXPECT_EQ(o.drawingPlaneColor, packRgb(30, 30, 30));
        EXPECT_FALSE(o.pointRect);
        EXPECT_EQ(o.pointSize, 5);
        EXPECT_FALSE(o.controlPointCube);
        EXPECT_FALSE(o.controlPointThisSide);
        EXPECT_TRUE(o.jointThisSide);
        EXPECT_EQ(o.arcDivAngle, 10);
        EXPECT_EQ(o.initialCursorSize[1], 20.0);
        EXPECT_EQ(o.drawingAreaMaximal[2], 20.0f);
        EXPECT_FALSE(o.multiSample);
        EXPECT_EQ(o.autoSaveInterval, 15);
        EXPECT_EQ(o.autoSaveFileNumber, 5);
        EXPECT_TRUE(o.commandHistoryInfinite);
        EXPECT_EQ(o.commandHistoryMaxNumber, 20);
        EXPECT_FALSE(o.exchangeRightAndMiddleButton);
        EXPECT_FALSE(o.reverseWheelZoom);
        EXPECT_FALSE(isDrawFigureUpdateAfterMoving());

        // The history is checked at both ends: in the options above and in the document here. The
        // length goes back to 20 even though the history is unlimited.
        EXPECT_TRUE(document->undoHistory().isUnlimited());
        EXPECT_EQ(document->undoHistory().maximumLength(), 20);
        EXPECT_TRUE(document->savePreview);
        EXPECT_TRUE(document->metaSurfacePhongShading);
        EXPECT_TRUE(document->metaSurfaceSpecular);
        EXPECT_FLOAT_EQ(document->metaballs().getVoxelSize(), 2.0f);
        EXPECT_TRUE(document->exchangeOptions.stl.outputBinary);
        EXPECT_TRUE(document->exchangeOptions.obj.inputTopYtoZ);

        EXPECT_TRUE(manager->showAxes);
        EXPECT_TRUE(manager->show3DCursor);
        EXPECT_TRUE(manager->showMetaSurface);
        EXPECT_EQ(manager->eyeRotationMode, 0);
        EXPECT_TRUE(manager->drawAllAtOnce);
        EXPECT_EQ(manager->maxCameraWindows, 5);
        EXPECT_DOUBLE_EQ(manager->renderSettings().fogStrength, QxRenderSettings{}.fogStrength);

        Qx3DView& main = *manager->getMainView();
        EXPECT_FALSE(main.eyeFixed);
        EXPECT_FALSE(main.showRenderFrame);
        EXPECT_EQ(main.moveRestriction, 16);
        EXPECT_EQ(main.specifiedDirection, Qx3DPoint(0, 0, 1));
        EXPECT_EQ(main.rotationRestriction, 15);
        EXPECT_EQ(main.specifiedRotationAxis, Qx3DPoint(0, 0, 1));
        EXPECT_EQ(main.renderFrameColour, packRgb(255, 0, 0));
        EXPECT_DOUBLE_EQ(main.editLightAngle1, 0.0);
        EXPECT_DOUBLE_EQ(main.editLightAngle2, -45.0);
        EXPECT_FALSE(main.engine->isHeadlight());
        for (const auto& view : manager->views()) {
            EXPECT_EQ(view->moveStep, 5.0);
            EXPECT_FALSE(view->moveStepInverted);
            EXPECT_EQ(view->rotationStep, 15.0);
            EXPECT_FALSE(view->rotationStepInverted);
            EXPECT_TRUE(view->snapOnFigures);
            EXPECT_TRUE(view->snapOnPlane);
            EXPECT_FALSE(view->snapOn3DCursor);
            EXPECT_EQ(view->figureSnapKind, 0);
            EXPECT_EQ(view->gridSnap, 0);
            EXPECT_EQ(view->cursorSnapMode, 1);
            EXPECT_DOUBLE_EQ(view->getGridSpacing(), 5.0);
            EXPECT_EQ(view->getGridLineCount(), 80);
            const QxGLViewEngine& engine = *view->engine;
            EXPECT_EQ(engine.getSelectionColor(), packRgb(0, 128, 255));
            EXPECT_EQ(engine.getPartSelectionColor(), packRgb(255, 0, 0));
            EXPECT_EQ(engine.getControlPointColor(), packRgb(255, 0, 0));
            EXPECT_EQ(engine.getSelectedControlPointColor(), packRgb(255, 255, 0));
            EXPECT_EQ(engine.getFigureFrameColor(), packRgb(255, 128, 0));
            EXPECT_FLOAT_EQ(engine.getControlPointSize(), 8.0f);
        }
    }

    CMy3DViewApp app;
};

TEST_F(ApplicationOptions, ResetSetsEveryOptionToItsDefault) {
    createApp();
    changeEveryOption();
    app.resetSettings();
    expectEveryOptionReset();
    // Any drawing lock taken during the reset must be released by the time it returns; a lock left
    // behind would show as a count above zero.
    EXPECT_EQ(manager->drawingLockCount(), 0);
}

// Several of these sit in the same objects as options that are reset: iges next to stl and obj,
// celestialLightPower next to fogStrength, doubleBuffer next to pointSize. The reset therefore has
// to work field by field; assigning a fresh object would wipe them.
TEST_F(ApplicationOptions, ResetLeavesTheOptionsItDoesNotOwnAlone) {
    createApp(4);
    QxApplicationOptions& o = getApplicationOptions();
    o.doubleBuffer = false;
    o.transparentWindow = true;
    o.rotateFiguresByRightDragWhileMoving = true;
    document->exchangeOptions.iges.outputUnit = 2;
    document->exchangeOptions.iges.inputTopYtoZ = true;
    manager->renderSettings().celestialLightPower = 0.25f;
    app.resetSettings();
    EXPECT_EQ(manager->getViewLayout(), 4);
    EXPECT_EQ(app.lastFolder, "/start/here/");
    EXPECT_FALSE(o.doubleBuffer);
    EXPECT_TRUE(o.transparentWindow);
    EXPECT_TRUE(o.rotateFiguresByRightDragWhileMoving);
    EXPECT_EQ(document->exchangeOptions.iges.outputUnit, 2);
    EXPECT_TRUE(document->exchangeOptions.iges.inputTopYtoZ);
    EXPECT_FLOAT_EQ(manager->renderSettings().celestialLightPower, 0.25f);
}

// Layout 1 shows the free 3D view (type 6) as main view, layout 2 the top view.
struct ProjectionCase {
    int layout;
    // The projection expected after the reset, not the one set before it.
    bool perspective;
};

TEST_F(ApplicationOptions, ResetEndsTheFree3DViewInParallelProjection) {
    createApp();
    for (const ProjectionCase c : {ProjectionCase{1, false}, ProjectionCase{2, true}}) {
        SCOPED_TRACE(c.layout);
        manager->setViewLayout(c.layout);
        // Fetched again on each pass, after the layout is set, because the layout decides which
        // view is the main one.
        Qx3DView& main = *manager->getMainView();
        main.setPerspectiveOn(50.0);
        if (main.viewType == 6)
            main.setPerspective(true, 50.0);
        app.resetSettings();
        EXPECT_EQ(main.camera().perspective, c.perspective);
        EXPECT_NEAR(main.camera().perspectiveAngle, 20.0 * 3.14159265358979 / 180.0, 1e-9);
    }
}

TEST_F(ApplicationOptions, ResetShowsTheDrawingPlaneOfTheMainViewOnly) {
    createApp(4);
    // Hiding the plane in the main view as well means that the reset has to switch it on there,
    // not merely leave it as it was.
    for (const auto& view : manager->views())
        view->setDrawingPlaneShown(false);
    manager->rebuildDrawLists();
    app.resetSettings();
    Qx3DView* main = manager->getMainView();
    for (const auto& view : manager->views())
        EXPECT_EQ(view->isDrawingPlaneShown(), view.get() == main);
    EXPECT_TRUE(document->isSceneChanged());
}

// The auto-save switch: without a main frame the count and the option show it.
struct AutoSaveCase {
    const char* name;
    bool before;
    // Passed to setAutoSaveEnabled() by the switch test. The reset test does not read it, since a
    // reset ends with auto-save on in either case.
    bool set;
    int countAfter;
};

// The count starts at 7 in each case. Going from on to on or off to off keeps 7; a real change in
// either direction sets it to 0.
TEST_F(ApplicationOptions, AutoSaveSwitchRestartsTheCountOnlyWhenItChanges) {
    createApp();
    const AutoSaveCase cases[] = {
        {"on stays on", true, true, 7},
        {"off stays off", false, false, 7},
        {"on to off", true, false, 0},
        {"off to on", false, true, 0},
    };
    for (const AutoSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the option, so the starting state is set up without running the
        // switch under test.
        getApplicationOptions().autoSaveEnabled = c.before;
        app.autoSaveMinuteCount = 7;
        app.setAutoSaveEnabled(c.set);
        EXPECT_EQ(getApplicationOptions().autoSaveEnabled, c.set);
        EXPECT_EQ(app.autoSaveMinuteCount, c.countAfter);
    }
}

// The reset behaves like switching auto-save on: if it was on already there is no change and the
// count stays 7, and if it was off the count starts again from 0.
TEST_F(ApplicationOptions, ResetTurnsAutoSaveOnAndLeavesARunningCountAlone) {
    createApp();
    const AutoSaveCase cases[] = {
        {"reset with auto-save on", true, true, 7},
        {"reset with auto-save off", false, true, 0},
    };
    for (const AutoSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        getApplicationOptions().autoSaveEnabled = c.before;
        app.autoSaveMinuteCount = 7;
        app.resetSettings();
        EXPECT_TRUE(getApplicationOptions().autoSaveEnabled);
        EXPECT_EQ(app.autoSaveMinuteCount, c.countAfter);
    }
}

TEST_F(ApplicationOptions, ResetCommandAsksAndDoesNothingWhenDeclined) {
    createApp();
    changeEveryOption();
    // The scripted reply to the next yes/no question; prompts also records the question texts,
    // which are checked below.
    prompts.yesNoAnswers = {false};
    app.onResetAllSettings();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], u"すべての設定を初期化します。よろしいですか？");
    // One or more values from each place that holds options are sampled: the application options,
    // the manager, the main view and the document. A reset that began before the answer was known
    // would disturb them.
    EXPECT_EQ(getApplicationOptions().pointSize, 9);
    EXPECT_EQ(manager->eyeRotationMode, 2);
    EXPECT_TRUE(manager->getMainView()->snapOn3DCursor);
    EXPECT_FALSE(document->savePreview);

    // The options are still in their changed state after the refusal, so the same command can now
    // be checked for a full reset without changing them again.
    prompts.yesNoAnswers = {true};
    app.onResetAllSettings();
    expectEveryOptionReset();
}

TEST_F(ApplicationOptions, ImportOfAMissingFileReportsAndChangesNothing) {
    createApp();
    changeEveryOption();
    std::vector<std::pair<bool, std::string>> asked;
    const std::string missing = root.file("nothing-here.xml");
    // The chooser receives whether a file is to be opened and the folder to start in, and returns
    // the chosen path. Recording the arguments shows that the import asks once, to open, starting
    // from lastFolder.
    setSettingsPathChooser([&](bool open, const std::string& folder) {
        asked.emplace_back(open, folder);
        return std::optional<std::string>(missing);
    });
    app.onImportSettings();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].first);
    EXPECT_EQ(asked[0].second, "/start/here/");
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], u"設定ファイルの読み込みに失敗しました。"
                                 u"ファイルが見つからないか、設定ファイルではありません。");
    EXPECT_EQ(getApplicationOptions().pointSize, 9);
    EXPECT_TRUE(getApplicationOptions().multiSample);
    EXPECT_EQ(manager->eyeRotationMode, 2);
    // The chosen path lies in another folder, yet lastFolder stays as it was after the failed
    // import.
    EXPECT_EQ(app.lastFolder, "/start/here/");
}

TEST_F(ApplicationOptions, CancelledDialogsChangeNothing) {
    createApp();
    changeEveryOption();
    // An empty optional means the dialog was cancelled. Neither command may then report an error
    // or touch an option, which is why the error list must stay empty.
    setSettingsPathChooser([](bool, const std::string&) { return std::optional<std::string>(); });
    app.onImportSettings();
    app.onExportSettings();
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(getApplicationOptions().pointSize, 9);
}

// The file is written with pointSize 7, the option is then set to 3, and the import brings back 7.
// multiSample is set to true only after the export and stays true, as the import keeps the current
// value.
TEST_F(ApplicationOptions, ExportThenImportKeepsMultiSampleAndLastFolder) {
    createApp();
    const std::string path = root.file("settings.xml");
    std::vector<bool> opens;
    setSettingsPathChooser([&](bool open, const std::string&) {
        opens.push_back(open);
        return std::optional<std::string>(path);
    });
    getApplicationOptions().pointSize = 7;
    app.onExportSettings();
    EXPECT_TRUE(prompts.errors.empty());
    ASSERT_TRUE(std::filesystem::exists(path));

    getApplicationOptions().pointSize = 3;
    getApplicationOptions().multiSample = true;
    app.onImportSettings();
    EXPECT_TRUE(prompts.errors.empty());
    // The export asks first, for a file to save (false), and then the import, for a file to open
    // (true).
    EXPECT_EQ(opens, (std::vector<bool>{false, true}));
    EXPECT_EQ(getApplicationOptions().pointSize, 7);
    EXPECT_TRUE(getApplicationOptions().multiSample);
    EXPECT_EQ(app.lastFolder, "/start/here/");
}

// In a folder without write permission no file can be created or renamed, but one already there
// could still be overwritten in place. Expecting an error and the old bytes therefore requires the
// export to write a new file first and replace the old one only when that has worked.
TEST_F(ApplicationOptions, FailedExportReportsAndLeavesTheOldFileWhole) {
    createApp();
    const std::filesystem::path folder = root.file("locked");
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "settings.xml").string();
    const std::string old = "<?xml version=\"1.0\"?><old/>";
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the export starts.
    std::ofstream(path, std::ios::binary) << old;
    setSettingsPathChooser(
        [&](bool, const std::string&) { return std::optional<std::string>(path); });
    {
        // The folder cannot be written; the superuser ignores that, so the
        // size of new files is capped as well.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        // For the superuser 16 bytes is too little for the settings, so writing fails part of the
        // way; for other users RLIM_INFINITY sets no limit and the folder permissions cause the
        // failure. The cap lasts until the end of this block.
        FileSizeCap cap(geteuid() == 0 ? 16 : RLIM_INFINITY);
        app.onExportSettings();
        // Restored before the assertions, since a failing ASSERT leaves the test at once and would
        // leave behind a folder whose content an ordinary user cannot delete.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], u"設定ファイルの書き出しに失敗しました。");
    EXPECT_EQ(readWhole(path), old);
}

// The manager is built by hand instead of through createApp(), because here prepareWorkspace()
// itself has to create the four views and link the document to the manager.
TEST_F(ApplicationOptions, PrepareWorkspaceCreatesTheViewsAndSetsTheStartValues) {
    manager = std::make_unique<Qx3DViewManager>(document.get());
    manager->resize(800, 600);
    manager->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
    app.document = document.get();
    app.viewManager = manager.get();
    // The tip is a static member and may already be filled by earlier code in the process;
    // clearing it makes sure that the text checked below comes from this call.
    QxInputEdit::tipInteger.clear();
    app.prepareWorkspace();
    settle();
    EXPECT_EQ(manager->views().size(), 4u);
    EXPECT_EQ(document->viewManager(), manager.get());
    EXPECT_EQ(manager->animationSettings().imageWidth, 320);
    EXPECT_EQ(manager->animationSettings().imageHeight, 240);
    EXPECT_EQ(QxInputEdit::tipInteger, u"整数");
    // The start folder is the desktop folder of the platform with a slash added, so that a file
    // name can be appended directly.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_FALSE(desktop.isEmpty());
    EXPECT_EQ(app.lastFolder, desktop.toStdString() + "/");
}

} // namespace

// ---- With the main window: the auto-save timer of the reset ----

namespace {

// Does not share the constructor of ApplicationOptions, so the tests below set autoSaveEnabled
// themselves before relying on it. Here app and frame are pointers that are used after
// createFrame().
class ApplicationOptionsWithFrame : public MainFrameFixture {};

TEST_F(ApplicationOptionsWithFrame, ResetStartsAStoppedTimerAndLeavesARunningOneAlone) {
    createFrame();
    // Auto-save off: the count is cleared and the timer started.
    getApplicationOptions().autoSaveEnabled = false;
    // The option and the timer are both put in the off state directly. The reset has to bring them
    // back together: the option on, the timer running and the count of 7 cleared to 0.
    frame->killAutoSaveTimer();
    app->autoSaveMinuteCount = 7;
    app->resetSettings();
    EXPECT_TRUE(getApplicationOptions().autoSaveEnabled);
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());
    EXPECT_EQ(app->autoSaveMinuteCount, 0);

    // Auto-save on: the running timer and its count go on.
    app->autoSaveMinuteCount = 6;
    app->resetSettings();
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());
    EXPECT_EQ(app->autoSaveMinuteCount, 6);
}

TEST_F(ApplicationOptionsWithFrame, SwitchingAutoSaveOffKillsTheTimer) {
    createFrame();
    // The option must be on before the switch is called: setAutoSaveEnabled() acts on a change, so
    // with the option already off the call would not have to stop the timer.
    getApplicationOptions().autoSaveEnabled = true;
    frame->startAutoSaveTimer();
    app->setAutoSaveEnabled(false);
    EXPECT_FALSE(frame->isAutoSaveTimerRunning());
    app->setAutoSaveEnabled(true);
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());
}

} // namespace

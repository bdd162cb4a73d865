// The environment settings exchange: values gathered from their owners and
// written back with the clamps of the sheet's OK.
#include "app/QxEnvSettings.h"
#include "app/CMy3DViewApp.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interfaces/QxInteractionHandler.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxGLViewEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the settings exchange without a main window, on a document, a view manager and an
// application object. A test usually collects a full set of values, changes a few fields, applies
// the set and then reads the owners directly: the application options, the manager, the views with
// their engines, and the document's undo history. Since apply takes the whole set, collecting
// first keeps the untouched fields at their current values.
class EnvSettings : public ViewManagerFixture {
protected:
    // The options are one object shared by the whole process, so each test starts from fresh
    // defaults rather than from what an earlier test stored.
    EnvSettings() { getApplicationOptions() = QxApplicationOptions{}; }
    // This switch has its own setter, apart from the options object reset in the constructor.
    // FlagsAreTrueExactlyForOne turns it on, so it is put back here.
    ~EnvSettings() override { setDrawFigureUpdateAfterMoving(false); }

    void SetUp() override {
        createManager();
        // Four views let the colour test prove that a value reaches more than the main view.
        manager->setViewLayout(4);
        // These are plain pointers into the fixture's objects, so they can be set only after
        // createManager() has made the manager.
        app.document = document.get();
        app.viewManager = manager.get();
        // Installed last, so texts sent during the set-up above are not counted by the tests that
        // compare the number of texts.
        manager->statusTextSink = [this](const std::u16string& text) {
            statusTexts.push_back(text);
        };
    }

    QxEnvSettingsValues collect() { return collectEnvSettings(app, *document, *manager); }
    void apply(const QxEnvSettingsValues& v) { applyEnvSettings(v, app, *document, *manager); }

    CMy3DViewApp app;
    std::vector<std::u16string> statusTexts;
};

// Gives the owners recognisable values and expects collect to find each one. Switches are bool in
// the options but 0 or 1 in the collected values.
TEST_F(EnvSettings, ValuesComeFromTheirOwners) {
    QxApplicationOptions& o = getApplicationOptions();
    o.pointSize = 7;
    o.arcDivAngle = 30;
    o.autoSaveEnabled = false;
    o.initialCursorSize[2] = 4.0;
    o.doubleBuffer = false;
    manager->setControlPointSize(6);
    manager->setSelectionColor(packRgb(1, 2, 3));
    // The rendering rectangle's colour is held by the view itself, not by its engine. Collect is
    // expected to report the main view's colour, while apply writes it to all views.
    manager->getMainView()->renderFrameColour = packRgb(4, 5, 6);
    manager->eyeRotationMode = 3;
    // The option says "infinite" and the sheet says "limit", so the sense is reversed: false here
    // must come out as limitUndoHistory 1.
    o.commandHistoryInfinite = false;
    o.commandHistoryMaxNumber = 12;
    document->applyHistorySettings();

    const QxEnvSettingsValues v = collect();
    EXPECT_EQ(v.pointSize, 7);
    EXPECT_EQ(v.arcDivAngle, 30);
    EXPECT_EQ(v.autoSaveEnabled, 0);
    EXPECT_FLOAT_EQ(v.initialCursorSize[2], 4.0f);
    EXPECT_EQ(v.doubleBuffer, 0);
    EXPECT_EQ(v.controlPointSize, 6);
    EXPECT_EQ(v.selectionColor, packRgb(1, 2, 3));
    EXPECT_EQ(v.renderingRectColor, packRgb(4, 5, 6));
    EXPECT_EQ(v.eyeRotationMode, 3);
    EXPECT_EQ(v.limitUndoHistory, 1);
    EXPECT_EQ(v.maxUndoRecords, 12);
    // Not set above, so the 1 comes from the default of a fresh options object.
    EXPECT_EQ(v.jointThisSide, 1);
}

// The stored angle stays within 1 to 180. The comparison is unsigned, so -5 counts as 4294967291,
// exceeds 180 and becomes 180, not 1; 0 is below the floor and becomes 1.
TEST_F(EnvSettings, ArcDivisionAngleIsClampedAsUnsigned) {
    const struct {
        int given;
        int stored;
    } cases[] = {{0, 1}, {500, 180}, {-5, 180}, {180, 180}, {179, 179}, {1, 1}, {45, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        QxEnvSettingsValues v = collect();
        v.arcDivAngle = c.given;
        apply(v);
        EXPECT_EQ(getApplicationOptions().arcDivAngle, c.stored);
    }
}

// Unlike the arc angle, these three numbers are clamped as signed values: -4 becomes 1, the same
// as 0. From 1 upwards the table expects them unchanged.
TEST_F(EnvSettings, IntervalFileNumberAndHistoryGetAFloorOfOne) {
    const struct {
        int given;
        int stored;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {30, 30}, {-4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        QxEnvSettingsValues v = collect();
        v.autoSaveInterval = c.given;
        v.autoSaveFileNumber = c.given;
        // The maximum is checked with the limit on, because only then does the document's history
        // report a bounded length.
        v.limitUndoHistory = 1;
        v.maxUndoRecords = c.given;
        apply(v);
        EXPECT_EQ(getApplicationOptions().autoSaveInterval, c.stored);
        EXPECT_EQ(getApplicationOptions().autoSaveFileNumber, c.stored);
        EXPECT_EQ(getApplicationOptions().commandHistoryMaxNumber, c.stored);
        EXPECT_EQ(document->undoHistory().maximumLength(), c.stored);
        EXPECT_FALSE(document->undoHistory().isUnlimited());
    }
    // Turning the limit off must reach both the option and the live history, even though the
    // collected set still carries the maximum of 1 left by the last row.
    QxEnvSettingsValues v = collect();
    v.limitUndoHistory = 0;
    apply(v);
    EXPECT_TRUE(getApplicationOptions().commandHistoryInfinite);
    EXPECT_TRUE(document->undoHistory().isUnlimited());
}

TEST_F(EnvSettings, AutoSaveSwitchOnOffOrUnchangedRestartsTheCount) {
    // Without a main frame the option and the minute count show the rule;
    // every OK restarts the count, a changed switch too.
    const struct {
        const char* name;
        bool before;
        int given;
        bool after;
    } cases[] = {
        {"switched on", false, 1, true},
        {"switched off", true, 0, false},
        {"unchanged on", true, 1, true},
        {"a value other than 1 is off", true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight to the option, so collect sees this old state and the row's `given` is
        // the only difference that apply meets.
        getApplicationOptions().autoSaveEnabled = c.before;
        // Any count other than 0 would do; it makes the restart visible.
        app.autoSaveMinuteCount = 9;
        QxEnvSettingsValues v = collect();
        v.autoSaveEnabled = c.given;
        apply(v);
        EXPECT_EQ(getApplicationOptions().autoSaveEnabled, c.after);
        EXPECT_EQ(app.autoSaveMinuteCount, 0);
    }
}

// The rule is "equal to 1", not "not zero": 2 and -1 would be true in an ordinary C++ conversion
// to bool, but must be stored as false here.
TEST_F(EnvSettings, FlagsAreTrueExactlyForOne) {
    QxEnvSettingsValues v = collect();
    v.pointRect = 2;
    v.controlPointCube = 1;
    v.controlPointThisSide = -1;
    v.jointThisSide = 0;
    v.doubleBuffer = 1;
    v.drawFigureUpdateAfterMoving = 1;
    v.multiSample = 1;
    v.reverseWheelZoom = 1;
    apply(v);
    const QxApplicationOptions& o = getApplicationOptions();
    EXPECT_FALSE(o.pointRect);
    EXPECT_TRUE(o.controlPointCube);
    EXPECT_FALSE(o.controlPointThisSide);
    EXPECT_FALSE(o.jointThisSide);
    EXPECT_TRUE(o.doubleBuffer);
    EXPECT_TRUE(isDrawFigureUpdateAfterMoving());
    EXPECT_TRUE(o.multiSample);
    EXPECT_TRUE(o.reverseWheelZoom);
}

// Each colour differs from the others, so two fields swapped on their way to the views would fail
// the test.
TEST_F(EnvSettings, ColoursAndSizesReachEveryEditingView) {
    QxEnvSettingsValues v = collect();
    v.controlPointColor = packRgb(10, 0, 0);
    v.selectedControlPointColor = packRgb(0, 10, 0);
    v.selectionColor = packRgb(0, 0, 10);
    v.partSelectionColor = packRgb(10, 0, 10);
    v.figureFrameColor = packRgb(10, 10, 0);
    v.renderingRectColor = packRgb(0, 10, 10);
    v.controlPointSize = 11;
    v.maxCameraWindows = 2;
    v.eyeRotationMode = 1;
    v.axisColorX = packRgb(1, 1, 1);
    v.drawingAreaMinimal[0] = -7.0f;
    v.initialCursorCenter[1] = 2.5f;
    apply(v);
    // Without this check the loop below would also pass with fewer views, or with none.
    ASSERT_EQ(manager->views().size(), 4u);
    for (const auto& view : manager->views()) {
        const QxGLViewEngine& engine = *view->engine;
        EXPECT_EQ(engine.getControlPointColor(), packRgb(10, 0, 0));
        EXPECT_EQ(engine.getSelectedControlPointColor(), packRgb(0, 10, 0));
        EXPECT_EQ(engine.getSelectionColor(), packRgb(0, 0, 10));
        EXPECT_EQ(engine.getPartSelectionColor(), packRgb(10, 0, 10));
        EXPECT_EQ(engine.getFigureFrameColor(), packRgb(10, 10, 0));
        EXPECT_FLOAT_EQ(engine.getControlPointSize(), 11.0f);
        EXPECT_EQ(view->renderFrameColour, packRgb(0, 10, 10));
    }
    EXPECT_EQ(manager->maxCameraWindows, 2);
    // A size below the floor is raised: -3 ends as 1 in the engine. The rest of `v` is unchanged,
    // so the checks after this second apply expect the same values as before.
    v.controlPointSize = -3;
    apply(v);
    EXPECT_FLOAT_EQ(manager->getMainView()->engine->getControlPointSize(), 1.0f);
    EXPECT_EQ(manager->eyeRotationMode, 1);
    EXPECT_EQ(getApplicationOptions().axisColorX, packRgb(1, 1, 1));
    EXPECT_EQ(getApplicationOptions().drawingAreaMinimal[0], -7.0f);
    // 2.5 is exact in both float and double, so a plain equality is enough here.
    EXPECT_EQ(getApplicationOptions().initialCursorCenter[1], 2.5);
}

// The help text is sent only when the exchange flag really changes. Applying 1, 1 and 0 gives one
// text, still one, then two.
TEST_F(EnvSettings, AChangedButtonExchangeShowsTheHelpTextAgain) {
    QxEnvSettingsValues v = collect();
    v.exchangeRightAndMiddleButton = 1;
    apply(v);
    EXPECT_TRUE(getApplicationOptions().exchangeRightAndMiddleButton);
    EXPECT_EQ(statusTexts.size(), 1u);
    // Unchanged: no new text.
    apply(v);
    EXPECT_EQ(statusTexts.size(), 1u);
    v.exchangeRightAndMiddleButton = 0;
    apply(v);
    EXPECT_FALSE(getApplicationOptions().exchangeRightAndMiddleButton);
    EXPECT_EQ(statusTexts.size(), 2u);
}

TEST_F(EnvSettings, CollectThenApplyChangesNothing) {
    QxApplicationOptions& o = getApplicationOptions();
    o.pointSize = 6;
    o.autoSaveInterval = 20;
    o.autoSaveFileNumber = 3;
    o.arcDivAngle = 15;
    // A copy is needed because `o` refers to the live options that apply writes; comparing `o`
    // with itself would prove nothing. The values chosen lie inside the clamps, for example 15
    // within 1 to 180, so a clean round trip must keep them.
    const QxApplicationOptions before = o;
    apply(collect());
    EXPECT_EQ(o.pointSize, before.pointSize);
    EXPECT_EQ(o.autoSaveInterval, before.autoSaveInterval);
    EXPECT_EQ(o.autoSaveFileNumber, before.autoSaveFileNumber);
    EXPECT_EQ(o.arcDivAngle, before.arcDivAngle);
    EXPECT_EQ(o.jointThisSide, before.jointThisSide);
    EXPECT_EQ(o.autoSaveEnabled, before.autoSaveEnabled);
    EXPECT_TRUE(statusTexts.empty());
}

} // namespace

// ---- With the main window: the auto-save timer and the status bar ----

namespace {

class RightClickOperation : public QxInteractionHandler {
public:
    void getHelpText(std::u16string& text) override { text = u"右クリック：メニュー"; }
};

// Offers the same collect and apply shorthands on a real main window, where the timer and the
// status bar can be observed.
class EnvSettingsWithFrame : public MainFrameFixture {
protected:
    void SetUp() override {
        createFrame();
        // The options outlive a test. If the flag were already true, applying 1 would be no change
        // and the help text would not be refreshed.
        getApplicationOptions().exchangeRightAndMiddleButton = false;
    }
    Qx3DViewManager& manager() { return frame->viewManager(); }
    QxEnvSettingsValues collect() { return collectEnvSettings(*app, *document, manager()); }
    void apply(const QxEnvSettingsValues& v) { applyEnvSettings(v, *app, *document, manager()); }
};

TEST_F(EnvSettingsWithFrame, AutoSaveSwitchStartsKillsOrKeepsTheTimer) {
    const struct {
        const char* name;
        bool before;
        int given;
        bool running;
    } cases[] = {
        {"switched on", false, 1, true},
        {"switched off", true, 0, false},
        {"unchanged on", true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        getApplicationOptions().autoSaveEnabled = c.before;
        // Setting the option directly does not touch the timer, so the timer is brought into line
        // by hand before each row.
        if (c.before)
            frame->startAutoSaveTimer();
        else
            frame->killAutoSaveTimer();
        app->autoSaveMinuteCount = 4;
        QxEnvSettingsValues v = collect();
        v.autoSaveEnabled = c.given;
        apply(v);
        EXPECT_EQ(frame->isAutoSaveTimerRunning(), c.running);
        EXPECT_EQ(app->autoSaveMinuteCount, 0);
    }
}

TEST_F(EnvSettingsWithFrame, ButtonExchangeDuringAnOperationChangesTheHelpTextAtOnce) {
    manager().installInteractionHandler(std::make_unique<RightClickOperation>(), 5);
    // Puts the operation's own text in the status bar first, so the later check compares against a
    // known start.
    frame->showIdleMessage();
    EXPECT_EQ(frame->statusMessage(), QStringLiteral("右クリック：メニュー"));
    QxEnvSettingsValues v = collect();
    v.exchangeRightAndMiddleButton = 1;
    apply(v);
    // The word for the right button has become the one for the middle button, with no further call
    // to showIdleMessage(): apply itself refreshes the bar.
    EXPECT_EQ(frame->statusMessage(), QStringLiteral("中クリック：メニュー"));
}

} // namespace

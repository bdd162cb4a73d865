// The environment settings sheet of command 33150 on the real main window:
// the pages' rules, and OK taking effect at once.

#include "app/QxEnvSheet.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/main_frame_fixture.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrame.h"
#include "view/QxGLViewEngine.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

namespace {

using dialogTest::child;

// Opens the sheet through its command on a real main window and works its widgets, found by their
// numeric names, as a user would. Messages go to a list through a replaced handler, so a refusal
// can be checked without a message box. After the sheet closes, the tests read the options, the
// timer, the undo history and the camera windows to see what OK or Cancel did.
class EnvSheetTest : public MainFrameFixture {
protected:
    EnvSheetTest() {
        previousHandler = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
        // The last page shown is remembered in a static member, so it would otherwise carry over
        // from one test to the next.
        QxEnvSheet::activePage = 0;
    }
    ~EnvSheetTest() override { setDialogMessageHandler(previousHandler); }

    // Opens the sheet through its command, runs `script` on it, then
    // presses OK (or Cancel).
    void runSheet(const std::function<void(QWidget*)>& script, bool ok = true) {
        bool ran = false;
        // The script is handed over before the command runs, because OnCommand returns only once
        // the sheet has closed. That also keeps the captured references valid while the script
        // uses them.
        dialogTest::whenShown([&](QWidget* sheet) {
            ran = true;
            script(sheet);
            // A script may press OK itself. If the sheet refused and stayed open, this click
            // closes it once the script has corrected the field; if it has already closed, nothing
            // is pressed.
            if (sheet->isVisible())
                child<QPushButton>(sheet, ok ? "1" : "2")->click();
        });
        frame->OnCommand(33150);
        // Without this, a command that opened no sheet would skip the checks in the script and
        // still pass.
        EXPECT_TRUE(ran);
    }

    static void type(QWidget* sheet, const char* id, const QString& text) {
        child<Qx3DViewInputEdit>(sheet, id)->setText(text);
    }
    static QTabWidget* tabs(QWidget* sheet) { return sheet->findChild<QTabWidget*>(); }

    QxDialogMessageHandler previousHandler;
    std::vector<QString> messages;
};

TEST_F(EnvSheetTest, SevenPagesInOrderAndTheLastPageShownAgain) {
    createFrame();
    runSheet(
        [](QWidget* sheet) {
            EXPECT_EQ(sheet->windowTitle(), QStringLiteral("編集画面の環境設定"));
            QTabWidget* pages = tabs(sheet);
            const QStringList captions{"保存", "編集履歴",   "表示",  "初期状態",
                                       "色",   "ウインドウ", "マウス"};
            // Stops the script here when the counts differ, so the loop does not index past the
            // captions.
            ASSERT_EQ(pages->count(), captions.size());
            for (int i = 0; i < pages->count(); ++i)
                EXPECT_EQ(pages->tabText(i), captions[i]);
            EXPECT_EQ(pages->currentIndex(), 0);
            // This run ends with Cancel, yet the next opening must show page 4: the page is
            // remembered whichever way the sheet closes.
            pages->setCurrentIndex(4);
        },
        false);
    runSheet([](QWidget* sheet) { EXPECT_EQ(tabs(sheet)->currentIndex(), 4); });
}

TEST_F(EnvSheetTest, AutoSaveSwitchStopsAndRestartsTheTimer) {
    createFrame();
    // Cleared first so that the next call is a real switch from off to on and starts the timer.
    getApplicationOptions().autoSaveEnabled = false;
    app->setAutoSaveEnabled(true);
    ASSERT_TRUE(frame->isAutoSaveTimerRunning());

    runSheet([](QWidget* sheet) {
        auto* on = child<QCheckBox>(sheet, "1655");
        EXPECT_TRUE(on->isChecked());
        on->click();
        // The fields that depend on the switch follow the click at once, before OK is pressed.
        EXPECT_FALSE(child<Qx3DViewInputEdit>(sheet, "1658")->isEnabled());
        EXPECT_FALSE(child<Qx3DViewInputEdit>(sheet, "1908")->isEnabled());
    });
    EXPECT_FALSE(frame->isAutoSaveTimerRunning());
    EXPECT_FALSE(getApplicationOptions().autoSaveEnabled);

    runSheet([](QWidget* sheet) {
        // The box opens unticked after the first run, so one click ticks it again.
        child<QCheckBox>(sheet, "1655")->click();
        EXPECT_TRUE(child<Qx3DViewInputEdit>(sheet, "1658")->isEnabled());
    });
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());
    EXPECT_TRUE(getApplicationOptions().autoSaveEnabled);
}

// With the switch untouched, OK leaves the timer running but still sets the minute count from 7
// back to 0, so the new interval of 30 is counted from the start.
TEST_F(EnvSheetTest, OnlyTheIntervalChangedKeepsTheTimerAndRestartsTheCount) {
    createFrame();
    getApplicationOptions().autoSaveEnabled = false;
    app->setAutoSaveEnabled(true);
    app->autoSaveMinuteCount = 7;
    runSheet([](QWidget* sheet) { type(sheet, "1658", QStringLiteral("30")); });
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());
    EXPECT_EQ(app->autoSaveMinuteCount, 0);
    EXPECT_EQ(getApplicationOptions().autoSaveInterval, 30);
}

TEST_F(EnvSheetTest, EditedValuesAreStoredWithTheirClamps) {
    createFrame();
    runSheet([](QWidget* sheet) {
        auto* limited = child<QRadioButton>(sheet, "1911");
        // The maximum can be edited only while the limited choice is selected.
        limited->click();
        EXPECT_TRUE(child<Qx3DViewInputEdit>(sheet, "1914")->isEnabled());
        // Both zeros are accepted by the sheet without a message and raised to 1 when stored,
        // unlike the control point size, which is refused when out of range.
        type(sheet, "1914", QStringLiteral("0"));
        type(sheet, "2108", QStringLiteral("0"));
    });
    EXPECT_FALSE(getApplicationOptions().commandHistoryInfinite);
    EXPECT_EQ(getApplicationOptions().commandHistoryMaxNumber, 1);
    EXPECT_EQ(document->undoHistory().maximumLength(), 1);
    EXPECT_EQ(getApplicationOptions().arcDivAngle, 1);

    runSheet([](QWidget* sheet) {
        child<QRadioButton>(sheet, "1910")->click();
        EXPECT_FALSE(child<Qx3DViewInputEdit>(sheet, "1914")->isEnabled());
    });
    EXPECT_TRUE(document->undoHistory().isUnlimited());
}

TEST_F(EnvSheetTest, CancelChangesNothing) {
    createFrame();
    const int angle = getApplicationOptions().arcDivAngle;
    // 45 is within the permitted 1 to 180, so OK would store it as typed; only Cancel keeps the
    // old angle.
    runSheet([](QWidget* sheet) { type(sheet, "2108", QStringLiteral("45")); }, false);
    EXPECT_EQ(getApplicationOptions().arcDivAngle, angle);
}

// A single step and a page step both move by one. The step starts from the number in the field,
// not from the slider's position: with 15 typed, a step down shows 14, where a slider held at its
// maximum of 10 would have given 9. Steps up stop at 10.
TEST_F(EnvSheetTest, PointSizeSliderStepsWithinOneToTen) {
    createFrame();
    const struct {
        const char* field;
        QAbstractSlider::SliderAction action;
        const char* shown;
    } cases[] = {
        {"10", QAbstractSlider::SliderSingleStepAdd, "10"},
        {"10", QAbstractSlider::SliderPageStepAdd, "10"},
        {"4", QAbstractSlider::SliderSingleStepAdd, "5"},
        {"1", QAbstractSlider::SliderSingleStepSub, "1"},
        {"15", QAbstractSlider::SliderPageStepSub, "14"},
    };
    runSheet([&cases](QWidget* sheet) {
        auto* slider = child<QSlider>(sheet, "2077");
        EXPECT_EQ(slider->minimum(), 1);
        EXPECT_EQ(slider->maximum(), 10);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field);
            type(sheet, "2076", QString::fromLatin1(c.field));
            slider->triggerAction(c.action);
            EXPECT_EQ(child<Qx3DViewInputEdit>(sheet, "2076")->text(),
                      QString::fromLatin1(c.shown));
            EXPECT_LE(slider->value(), 10);
        }
        // The last row leaves 14 in the field, so a value at the upper bound is typed again; one
        // more step up must keep it at 10, which OK then stores.
        type(sheet, "2076", QStringLiteral("10"));
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    });
    EXPECT_EQ(getApplicationOptions().pointSize, 10);
}

// The field is checked both on OK and on leaving its page. The value 16 is refused each time with
// the message for 1 to 15, while 15 itself is taken.
TEST_F(EnvSheetTest, ControlPointSizeOutOfRangeIsRefusedAndThePageStays) {
    createFrame();
    runSheet([this](QWidget* sheet) {
        tabs(sheet)->setCurrentIndex(2);
        type(sheet, "1661", QStringLiteral("16"));
        child<QPushButton>(sheet, "1")->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], rangeMessage(1, 15));
        EXPECT_TRUE(sheet->isVisible());
        // Changing the page with the bad value still in place gives a second message and returns
        // to page 2.
        tabs(sheet)->setCurrentIndex(3);
        EXPECT_EQ(messages.size(), 2u);
        EXPECT_EQ(tabs(sheet)->currentIndex(), 2);
        type(sheet, "1661", QStringLiteral("15"));
        tabs(sheet)->setCurrentIndex(3);
        EXPECT_EQ(tabs(sheet)->currentIndex(), 3);
    });
    // OK was pressed by runSheet while page 3 was showing, so a value from a page already left is
    // applied as well.
    EXPECT_EQ(frame->viewManager().getMainView()->engine->getControlPointSize(), 15.0f);
}

TEST_F(EnvSheetTest, DrawingAreaThatIsNotANumberIsRefused) {
    createFrame();
    runSheet([this](QWidget* sheet) {
        tabs(sheet)->setCurrentIndex(3);
        child<QLineEdit>(sheet, "1056")->setText(QStringLiteral("abc"));
        child<QPushButton>(sheet, "1")->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], numberMessage());
        EXPECT_TRUE(sheet->isVisible());
        // Replaces the refused text so that the OK pressed by runSheet can close the sheet; the
        // stored -7 shows that a negative bound is valid.
        child<QLineEdit>(sheet, "1056")->setText(QStringLiteral("-7"));
    });
    EXPECT_EQ(getApplicationOptions().drawingAreaMinimal[0], -7.0f);
}

TEST_F(EnvSheetTest, MultisamplingUnavailableDisablesTheChoice) {
    createFrame();
    const struct {
        bool available;
        const char16_t* note;
    } cases[] = {
        {true, u"KalvenModellerの再起動が必要です。また、\nマルチスレッド描画の表示がおかしくなるこ"
               u"とがあります。"},
        {false, u"このコンピューターでは、描画品質を上げることは出来ません。"},
    };
    for (const auto& c : cases) {
        // The sheet is opened anew for each row, since it reflects this flag as it stood at
        // opening.
        app->multiSampleAvailable = c.available;
        runSheet(
            [&c](QWidget* sheet) {
                EXPECT_EQ(child<QCheckBox>(sheet, "2229")->isEnabled(), c.available);
                EXPECT_EQ(child<QLabel>(sheet, "2230")->text(), QString::fromUtf16(c.note));
            },
            false);
    }
}

TEST_F(EnvSheetTest, LoweringTheCameraMaximumClosesTheSurplusWindows) {
    createFrame();
    Qx3DViewManager& manager = frame->viewManager();
    // A QPointer turns null when its object is destroyed, so the test can tell a freed window from
    // one merely taken off a list.
    std::vector<QPointer<QWidget>> panes;
    std::vector<QPointer<QxCameraFrame>> windows;
    for (int i = 0; i < 3; ++i) {
        auto* pane = new Qx3DViewFramePane(100 + i, QStringLiteral("camera"), frame.get());
        auto* window = new QxCameraFrame(&manager, pane);
        // A camera window is known in two places, the frame's list of panes and the manager's list
        // of windows. Both are filled here, and both must shrink together.
        frame->appendCameraPane(pane);
        manager.cameraWindows.push_back(window);
        panes.emplace_back(pane);
        windows.emplace_back(window);
    }
    runSheet([](QWidget* sheet) {
        auto* upDown = child<QSpinBox>(sheet, "1771");
        auto* field = child<Qx3DViewInputEdit>(sheet, "1195");
        // From 3 the steps give 2, then 1, and the third one stays at 1, the lowest maximum the
        // control allows.
        upDown->setValue(3);
        upDown->stepDown();
        EXPECT_EQ(field->text(), QStringLiteral("2"));
        upDown->stepDown();
        upDown->stepDown();
        EXPECT_EQ(field->text(), QStringLiteral("1"));
    });
    EXPECT_EQ(manager.maxCameraWindows, 1);
    ASSERT_EQ(manager.cameraWindows.size(), 1u);
    // The window kept is the first in the list; the surplus is taken from the end.
    EXPECT_EQ(manager.cameraWindows[0], windows[0].data());
    const std::vector<Qx3DViewFramePane*> kept = frame->getCameraPanes();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], panes[0].data());
    EXPECT_TRUE(windows[0] && panes[0]);
    // The other two must be gone as objects, window and pane alike, not just missing from the
    // lists.
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(!windows[i] && !panes[i]) << i;
}

TEST_F(EnvSheetTest, CameraPaneListCopiesAndClears) {
    createFrame();
    EXPECT_TRUE(frame->getCameraPanes().empty());
    // Clearing an empty list must be harmless.
    frame->clearCameraPanes();
    EXPECT_TRUE(frame->getCameraPanes().empty());

    auto* pane = new Qx3DViewFramePane(100, QStringLiteral("camera"), frame.get());
    frame->appendCameraPane(pane);
    std::vector<Qx3DViewFramePane*> copy = frame->getCameraPanes();
    // The caller gets its own vector, so emptying it leaves the frame's list with its one pane.
    copy.clear();
    EXPECT_EQ(frame->getCameraPanes().size(), 1u);
    QPointer<Qx3DViewFramePane> guard(pane);
    frame->clearCameraPanes();
    EXPECT_TRUE(frame->getCameraPanes().empty());
    EXPECT_TRUE(guard); // neither closed nor freed
}

} // namespace

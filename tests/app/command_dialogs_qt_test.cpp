// The document commands' shared windows as the program installs them: the
// name input, the colour dialog in 0x00BBGGRR, the progress window; while a
// progress window is up the main window holds back queued commands and the
// auto-save tick, and runs the held commands once it is gone.

#include "app/QxCommandDialogsQt.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/dialogs/QxCalcProgressDlg.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(CommandDialogsQt, NameInputGivesTheTypedNameEvenWhenEmpty) {
    QWidget owner;
    QxCommandDialogsQt dialogs(&owner);
    std::u16string name = u"グループ3";
    // The answer is scripted before the call because inputName returns only once its window has
    // been closed; set up afterwards, it would come too late.
    dialogTest::whenShown([](QWidget* shown) {
        EXPECT_EQ(shown->objectName(), QStringLiteral("242"));
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("新しいグループ名の入力"));
        EXPECT_EQ(dialogTest::child<QLineEdit>(shown, "1003")->text(),
                  QStringLiteral("グループ名を入力して下さい。"));
        auto* field = dialogTest::child<QLineEdit>(shown, "1294");
        EXPECT_EQ(field->text(), QStringLiteral("グループ3"));
        field->clear();
        dialogTest::child<QPushButton>(shown, "1")->click();
    });
    EXPECT_TRUE(dialogs.inputName(u"新しいグループ名の入力", u"グループ名を入力して下さい。", name));
    // OK with a cleared field still returns true and overwrites the proposal with an empty string,
    // so a caller has to check for an empty name itself.
    EXPECT_TRUE(name.empty());

    name = u"カメラ経路";
    dialogTest::whenShown([](QWidget* shown) {
        // Different text is typed before the cancel button "2" is clicked, so a field copied back
        // regardless of the button would show in `name`.
        dialogTest::child<QLineEdit>(shown, "1294")->setText(QStringLiteral("別名"));
        dialogTest::child<QPushButton>(shown, "2")->click();
    });
    EXPECT_FALSE(dialogs.inputName(u"名前の入力", u"カメラ経路の名前を入力して下さい。", name));
    EXPECT_EQ(name, u"カメラ経路") << "cancel keeps the proposal";
}

TEST(CommandDialogsQt, ColourDialogSpeaksBlueGreenRed) {
    QWidget owner;
    QxCommandDialogsQt dialogs(&owner);
    std::uint32_t colour = 0x00FF8000u; // blue 255, green 128, red 0
    dialogTest::whenShown([](QWidget* shown) {
        auto* dialog = qobject_cast<QxMFCColorDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        // Red sits in the low byte: 0x00FF8000 splits into red 0x00, green 0x80 = 128 and blue
        // 0xFF = 255, while QColor takes red first.
        EXPECT_EQ(dialog->currentColor(), QColor(0, 128, 255));
        dialog->setNewColor(QColor(255, 16, 1));
        dialog->accept();
    });
    EXPECT_TRUE(dialogs.chooseColor(colour));
    // The way back: red 255 stays 0xFF, green 16 becomes 0x10 << 8 and blue 1 becomes 0x01 << 16,
    // together 0x000110FF. Three different channel values make any swap visible.
    EXPECT_EQ(colour, 0x000110FFu);

    dialogTest::whenShown([](QWidget* shown) { qobject_cast<QDialog*>(shown)->reject(); });
    EXPECT_FALSE(dialogs.chooseColor(colour));
    EXPECT_EQ(colour, 0x000110FFu);
}

TEST(CommandDialogsQt, ProgressWindowShowsWithItsFirstValueAndGoesWithItsOwner) {
    QWidget owner;
    QxCommandDialogsQt dialogs(&owner);
    std::unique_ptr<QxCommandProgress> progress = dialogs.openProgress();
    // The window exists as a child of the owner as soon as progress is opened, but stays hidden
    // until it is fed.
    auto* window = owner.findChild<QxCalcProgressDlg*>(QStringLiteral("220"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    progress->setTaskText(u"陰線処理の計算中...");
    progress->setCounterText(u"1/4");
    progress->setProgress(0.25);
    EXPECT_TRUE(window->isVisible());
    // The fraction 0.25 is shown as 25 percent.
    EXPECT_EQ(window->progressValue(), 25);
    EXPECT_EQ(window->shownTaskText(), QStringLiteral("陰線処理の計算中..."));
    EXPECT_EQ(window->shownCounterText(), QStringLiteral("1/4"));
    progress.reset();
    // Destroying the progress object removes the window at once, with no turn of the event loop in
    // between.
    EXPECT_EQ(owner.findChild<QxCalcProgressDlg*>(), nullptr);
}

class CommandDialogsHoldBackTest : public MainFrameFixture {};

TEST_F(CommandDialogsHoldBackTest, QueuedCommandsWaitForTheProgressWindowToGo) {
    createFrame();
    constexpr int heldCommand = 39902;
    addCountingCommand(heldCommand, u"テスト");
    QxCommandDialogsQt dialogs(frame.get());
    std::unique_ptr<QxCommandProgress> progress = dialogs.openProgress();
    // Posted: the progress window processes no event, so it stays queued.
    frame->postCommand(heldCommand);
    progress->setProgress(0.5);
    EXPECT_TRUE(runs.empty());
    // The posted command still waits in the event queue; it has not reached the frame, so the held
    // list is empty too.
    EXPECT_TRUE(frame->heldCommands().empty());
    // Reaching the frame all the same (a nested event loop of other code):
    // held.
    EXPECT_TRUE(frame->OnCommand(heldCommand));
    // The true result above means the command was accepted, not that it ran.
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(frame->heldCommands(), std::vector<int>{heldCommand});

    progress.reset();
    EXPECT_TRUE(frame->heldCommands().empty());
    // Two runs are expected, one from the posted command and one from the held one: equal ids are
    // not merged.
    ASSERT_TRUE(endToEnd::processEventsUntil([this] { return runs.size() == 2; }));
    EXPECT_EQ(runs, (std::vector<int>{heldCommand, heldCommand}));
}

TEST_F(CommandDialogsHoldBackTest, TheAutoSaveTickIsNotCountedWhileAProgressWindowIsUp) {
    createFrame();
    QxApplicationOptions& options = getApplicationOptions();
    options.autoSaveEnabled = true;
    // The counts here reach 2 at most, well below this interval.
    options.autoSaveInterval = 15;
    app->autoSaveMinuteCount = 0;
    frame->onAutoSaveTick();
    // This first tick proves that counting works, so the unchanged 1 below is due to the progress
    // window.
    ASSERT_EQ(app->autoSaveMinuteCount, 1);
    {
        QxCommandDialogsQt dialogs(frame.get());
        // Declared after `dialogs`, so it is destroyed first at the end of the block, which ends
        // the hold-back before the next tick.
        std::unique_ptr<QxCommandProgress> progress = dialogs.openProgress();
        frame->onAutoSaveTick();
        EXPECT_EQ(app->autoSaveMinuteCount, 1);
    }
    frame->onAutoSaveTick();
    // The tick that fell in the block is dropped, not made up for later: the count is 2, not 3.
    EXPECT_EQ(app->autoSaveMinuteCount, 2);
}

} // namespace

/*
 * Checks how a key press in a dialog becomes a frame command. The dialog is hooked with
 * installFrameAccelerators, a press is looked up in the shared accelerator table, and a match is
 * posted, so that runCommand is called from the event loop after the key has reached its widget. A
 * flag in the application state switches this off, and focus in a numeric field clears that flag.
 * Table, hooks and flag are shared by the whole process, so the fixture fills them before each
 * test and resets them afterwards. The last test covers the tip texts and axis colours set up at
 * start.
 */
#include "app/QxApplicationState.h"
#include "app/QxFrameAccelerators.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/support/gui_focus.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int frameAcceleratorsUndoCommand = 57643;
constexpr int digitCommand = 32820;

// A modeless dialog that records the keys it receives.
class RecordingDialog : public QDialog {
public:
    std::vector<int> keys;

protected:
    // A button ignores keys such as 5, and Qt then passes them to the parent, so a key typed on
    // the button is recorded here.
    void keyPressEvent(QKeyEvent* event) override {
        keys.push_back(event->key());
        QDialog::keyPressEvent(event);
    }
};

class FrameAcceleratorsExclusiveDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        connectControlsHooks();
        applicationState().acceleratorEnabled = true;
        QxFrameAcceleratorTable& table = frameAcceleratorTable();
        table.clear();
        table.add(QKeySequence(Qt::CTRL | Qt::Key_Z), frameAcceleratorsUndoCommand);
        table.add(QKeySequence(Qt::Key_5), digitCommand);
        // The function holds this fixture's pointer, so it must be gone from the shared table
        // before the fixture is destroyed.
        table.runCommand = [this](int command) { commands_.push_back(command); };

        dialog_ = std::make_unique<RecordingDialog>();
        field_ = new Qx3DViewInputEdit(dialog_.get());
        field_->valueKind = QxInputEdit::Integer;
        field_->setGeometry(10, 10, 100, 24);
        button_ = new QPushButton(QStringLiteral("適用"), dialog_.get());
        button_->setGeometry(10, 50, 100, 24);
        installFrameAccelerators(dialog_.get());
        // Focus, and with it the accelerator flag, follows only in an active window, so the tests
        // cannot go on without it.
        ASSERT_TRUE(activateWindowForTest(dialog_.get()));
    }

    void TearDown() override {
        // The dialog goes first, taking its controls with it while the hooks and table are still
        // in place. The flag is set last because a test may end with it off, for example with
        // focus in the numeric field.
        dialog_.reset();
        frameAcceleratorTable().clear();
        frameAcceleratorTable().runCommand = nullptr;
        controlsHooks() = QxControlsHooks{};
        applicationState().acceleratorEnabled = true;
    }

    // Owns the field and the button as its Qt children, so both raw pointers dangle once it is
    // reset.
    std::unique_ptr<RecordingDialog> dialog_;
    Qx3DViewInputEdit* field_ = nullptr;
    QPushButton* button_ = nullptr;
    std::vector<int> commands_;
};

TEST_F(FrameAcceleratorsExclusiveDisplayTest, KeyInANumericFieldReachesTheFieldOnly) {
    field_->setFocus();
    ASSERT_TRUE(field_->hasFocus());
    // With the flag off, the 5 is typed as a digit although the table binds the same key to
    // digitCommand.
    EXPECT_FALSE(applicationState().acceleratorEnabled);
    QTest::keyClick(field_, Qt::Key_5);
    EXPECT_EQ(field_->text(), QStringLiteral("5"));
    EXPECT_TRUE(commands_.empty());
}

TEST_F(FrameAcceleratorsExclusiveDisplayTest,
       ShortcutOnAButtonRunsTheCommandAndTheDialogStillGetsTheKey) {
    // Passing through the field first turns the flag off, so the true checked below comes from the
    // field losing focus and not from SetUp.
    field_->setFocus();
    button_->setFocus();
    ASSERT_TRUE(button_->hasFocus());
    EXPECT_TRUE(applicationState().acceleratorEnabled);
    QTest::keyClick(button_, Qt::Key_5);
    // The command runs once the key has been delivered.
    EXPECT_TRUE(commands_.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(commands_, std::vector<int>{digitCommand});
    EXPECT_EQ(dialog_->keys, std::vector<int>{Qt::Key_5});
}

// Modifiers must match exactly, so an extra Shift on Ctrl+Z finds nothing. The keypad modifier is
// the exception: 5 on the keypad counts as plain 5.
TEST_F(FrameAcceleratorsExclusiveDisplayTest, OnlyKeysOfTheTableRunCommands) {
    button_->setFocus();
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> expected;
    } cases[] = {
        {"ctrl+z", Qt::Key_Z, Qt::ControlModifier, {frameAcceleratorsUndoCommand}},
        {"z alone", Qt::Key_Z, Qt::NoModifier, {}},
        {"ctrl+shift+z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {}},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, {digitCommand}},
        {"6", Qt::Key_6, Qt::NoModifier, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a command from the previous case would be counted in this one.
        commands_.clear();
        QTest::keyClick(button_, c.key, c.modifiers);
        QCoreApplication::processEvents();
        EXPECT_EQ(commands_, c.expected);
    }
}

TEST_F(FrameAcceleratorsExclusiveDisplayTest, FlagOffOrOtherWindowRunsNothing) {
    button_->setFocus();
    // Set after setFocus, because focus changes can write the flag themselves.
    applicationState().acceleratorEnabled = false;
    QTest::keyClick(button_, Qt::Key_5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(dialog_->keys, std::vector<int>{Qt::Key_5});

    // A dialog without the pre-translation is not affected.
    applicationState().acceleratorEnabled = true;
    QDialog other;
    auto* otherButton = new QPushButton(&other);
    ASSERT_TRUE(activateWindowForTest(&other));
    otherButton->setFocus();
    QTest::keyClick(otherButton, Qt::Key_5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(commands_.empty());
}

// The return value tells whether a command was posted. It is false for an unbound key, for a key
// release, and for a bound key when there is no runner.
TEST_F(FrameAcceleratorsExclusiveDisplayTest, DirectCallReportsWhetherACommandRan) {
    button_->setFocus(); // the numeric field had it, with the flag off
    QKeyEvent bound(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QKeyEvent unbound(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(translateFrameAccelerators(dialog_.get(), &bound));
    EXPECT_FALSE(translateFrameAccelerators(dialog_.get(), &unbound));
    EXPECT_FALSE(translateFrameAccelerators(dialog_.get(), &release));
    // Lets the command posted by the first call run before the runner is removed; otherwise it
    // would be dropped and commands_ would stay empty.
    QCoreApplication::processEvents();
    frameAcceleratorTable().runCommand = nullptr;
    EXPECT_FALSE(translateFrameAccelerators(dialog_.get(), &bound));
    EXPECT_EQ(commands_, std::vector<int>{frameAcceleratorsUndoCommand});
}

// A shortcut whose command deletes the dialog its key was typed in: the key
// reaches the dialog's button first, then the command runs (under ASan a
// delivery to the freed button fails the run).
class FrameAcceleratorDeletionExclusiveDisplayTest : public FrameAcceleratorsExclusiveDisplayTest {};

TEST_F(FrameAcceleratorDeletionExclusiveDisplayTest, CommandThatDeletesTheDialogRunsAfterTheKey) {
    button_->setFocus();
    ASSERT_TRUE(button_->hasFocus());
    bool ran = false;
    // Replaces the fixture's recorder, so the order is checked inside the command itself, while
    // the dialog still exists.
    frameAcceleratorTable().runCommand = [this, &ran](int command) {
        EXPECT_EQ(command, digitCommand);
        EXPECT_EQ(dialog_->keys, std::vector<int>{Qt::Key_5}) << "the key came first";
        dialog_.reset();
        ran = true;
    };
    QTest::keyClick(button_, Qt::Key_5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialog_ == nullptr);
}

// The runner is looked up again when the posted command gets its turn, so having had one at the
// key press is not enough.
TEST_F(FrameAcceleratorDeletionExclusiveDisplayTest, PostedCommandIsDroppedWhenTheRunnerIsGone) {
    button_->setFocus();
    QTest::keyClick(button_, Qt::Key_5);
    // The main window went away before the command's turn.
    frameAcceleratorTable().runCommand = nullptr;
    QCoreApplication::processEvents();
    EXPECT_TRUE(commands_.empty());
}

TEST(ApplicationStateTest, StartUpStepsAssignTipsAndConnectColours) {
    assignInputEditTipTexts();
    connectControlsHooks();
    // Changed after the hooks were connected, yet seen below: the Y colour is read from the
    // options at each call. X and Z are expected at fixed colours.
    getApplicationOptions().axisColorY = packRgb(1, 2, 3);
    EXPECT_EQ(controlsAxisColor(0), QColor(200, 0, 0));
    EXPECT_EQ(controlsAxisColor(1), QColor(1, 2, 3));
    EXPECT_EQ(controlsAxisColor(2), QColor(0, 0, 180));
    // The options are shared too, so the test colour is replaced before going on.
    getApplicationOptions().axisColorY = packRgb(0, 100, 0);

    QxInputEdit edit;
    edit.valueKind = QxInputEdit::Integer;
    edit.hasMinimum = edit.hasMaximum = true;
    edit.intMinimum = 1;
    edit.intMaximum = 5;
    // Kind and limits are set before the field is shown, and the tip names both limits, 1 and 5.
    edit.show();
    EXPECT_EQ(edit.toolTip(), QStringLiteral("整数:1以上 5以下の値"));
    // This test has no fixture to reset the hooks for it.
    controlsHooks() = QxControlsHooks{};
}

} // namespace

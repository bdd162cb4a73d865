// The round solids' add dialogs in the program: their installation puts a
// dialog behind each form and a run behind each command, and the commands in
// the real main window open them.

#include "app/QxAddDialogRunners.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddCylinderForm.h"
#include "commands/QxAddDiscForm.h"
#include "commands/QxAddFigureCommands.h"
#include "commands/QxAddFigureForm.h"
#include "commands/QxAddRoundedConeForm.h"
#include "commands/QxAddRoundedCylinderForm.h"
#include "commands/QxAddTruncatedConeForm.h"
#include "tests/app/main_frame_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks the registration of the five round-solid dialogs and then uses them through the main
// window's commands. The registrations and the forms' remembered settings outlive a single test,
// so the fixture forgets the settings before and after and takes the dialogs out at the end.
// runCommand queues a script for the modal dialog and then triggers the command, which returns
// once the script has closed the dialog.
class RoundAddDialogsTest : public MainFrameFixture {
protected:
    RoundAddDialogsTest() { QxAddFigureForm::forgetRememberedSettings(); }
    ~RoundAddDialogsTest() override {
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }

    // Triggers command `id` and runs `script` on the dialog it opens; returns
    // the dialog's caption.
    QString runCommand(int id, std::function<void(QWidget&)> script) {
        QString caption;
        // Queued before trigger(), which blocks in the dialog's own event loop; that loop fires
        // the timer while the dialog is the active modal widget. The caption can be captured by
        // reference because it is still alive then.
        QTimer::singleShot(0, frame.get(), [&caption, script] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            script(*dialog);
        });
        frame->action(id)->trigger();
        return caption;
    }
};

TEST_F(RoundAddDialogsTest, InstallingPutsADialogBehindEveryFormAndCommand) {
    // Gives a known starting point, so that the checks before installation do not depend on what
    // ran earlier.
    removeAddDialogs();
    const int commands[] = {32878, 33121, 33122, 32951, 32967};
    for (const int id : commands)
        EXPECT_FALSE(isAddCommandInstalled(id)) << id;
    installRoundAddDialogs();
    for (const int id : commands)
        EXPECT_TRUE(isAddCommandInstalled(id)) << id;
    // A command and its form are registered separately, so the lookup by form type is checked as
    // well as the command ids.
    EXPECT_NE(installedFormDialog<QxAddCylinderForm>(), nullptr);
    EXPECT_NE(installedFormDialog<QxAddRoundedCylinderForm>(), nullptr);
    EXPECT_NE(installedFormDialog<QxAddRoundedConeForm>(), nullptr);
    EXPECT_NE(installedFormDialog<QxAddTruncatedConeForm>(), nullptr);
    EXPECT_NE(installedFormDialog<QxAddDiscForm>(), nullptr);
    removeAddDialogs();
    for (const int id : commands)
        EXPECT_FALSE(isAddCommandInstalled(id)) << id;
    EXPECT_EQ(installedFormDialog<QxAddDiscForm>(), nullptr);
}

TEST_F(RoundAddDialogsTest, CommandsOpenTheirDialogsAndOkAddsOneStep) {
    createFrame();
    installRoundAddDialogs();
    // Brings the actions up to date with the newly installed commands before isEnabled() is asked.
    frame->updateCommandStates();
    const struct {
        int id;
        const char* caption;
    } commands[] = {{32878, "円柱の追加"},     {33121, "角丸円柱の追加"}, {33122, "角丸円錐の追加"},
                    {32951, "円錐台の追加"},   {32967, "円盤の追加"}};
    for (const auto& command : commands) {
        ASSERT_TRUE(frame->action(command.id)->isEnabled()) << command.id;
        // Button "2" closes the dialog without adding, which is why the figure list must still be
        // empty after all five commands.
        const QString caption = runCommand(command.id, [](QWidget& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("2"))->click();
        });
        EXPECT_EQ(caption, QString::fromUtf8(command.caption));
    }
    EXPECT_TRUE(document->getFigureList().empty());

    QString radius;
    // The radius is read before "1" is clicked, while the dialog is still open. With the
    // remembered settings forgotten it shows the default, 10.
    runCommand(32967, [&radius](QWidget& dialog) {
        radius = dialog.findChild<QLineEdit*>(QStringLiteral("1143"))->text();
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(radius, QStringLiteral("10"));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_TRUE(document->getFigureList()[0]->isSelected());
    // The history text is the step's number followed by the command's caption, so the first step
    // reads "1 円盤の追加". One undo must empty the document again.
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 円盤の追加");
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_TRUE(document->getFigureList().empty());
}

} // namespace

// The add commands' runner: the installed dialog runs on a new form; OK
// puts the default mouse operation back unless a persistent one runs.

#include "commands/QxAddBoxForm.h"
#include "commands/QxAddFigureCommands.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

namespace {

// Answers OK (accepting the form) or Cancel.
struct ScriptedBoxDialog : QxFormDialog<QxAddBoxForm> {
    bool answerOk = true;
    int runs = 0;
    bool run(QxAddBoxForm& form) override {
        ++runs;
        if (!answerOk) {
            form.cancel();
            return false;
        }
        return form.accept().empty() && form.isAccepted();
    }
};

struct AddFigureCommandTest : commands_test::AddFormFixture {
    ~AddFigureCommandTest() override {
        installFormDialog<QxAddBoxForm>(nullptr);
        installAddCommand(32877, {});
    }
    ScriptedBoxDialog dialog;
};

TEST_F(AddFigureCommandTest, OkResetsTheInteractionCancelLeavesIt) {
    EXPECT_FALSE(runAddCommand(32877, document, views));
    installAddCommand(32877, addDialogCommand<QxAddBoxForm>());
    EXPECT_TRUE(isAddCommandInstalled(32877));
    // Without a dialog the run does nothing.
    EXPECT_TRUE(runAddCommand(32877, document, views));
    EXPECT_EQ(views.count("resetInteractionUnlessPersistent"), 0);

    installFormDialog<QxAddBoxForm>(&dialog);
    dialog.answerOk = false;
    EXPECT_FALSE(runAddDialog<QxAddBoxForm>(document, views));
    EXPECT_EQ(views.count("resetInteractionUnlessPersistent"), 0);
    EXPECT_TRUE(document.getFigureList().empty());

    dialog.answerOk = true;
    EXPECT_TRUE(runAddCommand(32877, document, views));
    EXPECT_EQ(dialog.runs, 2);
    EXPECT_EQ(document.getFigureList().size(), 1u);
    EXPECT_EQ(views.count("resetInteractionUnlessPersistent"), 1);
    EXPECT_GT(views.indexOf("resetInteractionUnlessPersistent"), views.indexOf("redraw"));
}

} // namespace

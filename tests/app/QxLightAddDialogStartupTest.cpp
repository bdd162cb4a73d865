// The running program installs the add-light dialog and its command at
// start-up: "光源(&L)..." sits directly in "追加(&A)" with its handler and is
// enabled; exit takes the dialog out again.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddFigureCommands.h"
#include "commands/QxAddLightForm.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

// Checks that the add-light dialog and its command 32953 exist exactly while the program runs. The
// helper asks for both parts at once, and the test calls it before start-up, after it and after
// exit. In between, the command is followed from the registry through its menu placement to the
// actual menu item.
bool lightAddDialogInstalled() {
    return installedFormDialog<QxAddLightForm>() != nullptr && isAddCommandInstalled(32953);
}

TEST(LightAddDialogStartupTest, StartUpPutsTheLightCommandInTheAddMenuWithItsDialog) {
    WqzTestFolder folder;
    // Built from the folder and declared outside the inner block, so the folder and settings are
    // in place before the application starts and outlive it.
    const endToEnd::StartupSettings settings(folder);
    EXPECT_FALSE(lightAddDialogInstalled());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(lightAddDialogInstalled());
        ASSERT_NE(app.mainFrame, nullptr);
        const QxCommand* command = app.mainFrame->commands().find(32953);
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(command->handler);
        EXPECT_EQ(command->menuText, u"光源(&L)...");
        EXPECT_EQ(command->prompt, u"光源の追加");
        const QxMenuPlacement* placement = findMenuPlacement(32953);
        ASSERT_NE(placement, nullptr);
        EXPECT_EQ(placement->path, std::vector<std::u16string>{u"追加(&A)"});

        // The placement is only a table entry; this walks the real menu to find the item built
        // from it.
        QAction* item = menuWalk::itemAlong(*app.mainFrame, {"追加(&A)"}, 32953);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("光源(&L)..."));
        // Refreshes the items' states first, so that isEnabled reflects the command's current
        // rule.
        app.mainFrame->updateCommandStates();
        EXPECT_TRUE(item->isEnabled());

        app.ExitInstance();
        EXPECT_FALSE(lightAddDialogInstalled());
    }
}

} // namespace

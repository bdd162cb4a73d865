// The running program places the eight metaball add commands in
// "メタボール(&M)" › "追加(&A)" with their texts, order, separators and
// handlers, installs their dialogs at start-up and takes them out at exit.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/RegisterAddCommands.h"
#include "commands/QxAddFigureCommands.h"
#include "commands/QxAddMetaballForm.h"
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

#include <utility>
#include <vector>

namespace {

// Each metaball command with whether its dialog and its run are installed.
std::vector<std::pair<int, bool>> metaballAddDialogsInstalled() {
    // The flag is true only when the dialog maker and the run are both in place. With the dialog
    // installed but isAddCommandInstalled(33042) false, the pair is {33042, false}. A true flag
    // therefore vouches for both halves, while a false one says only that at least one of them is
    // absent.
    const auto both = [](int command, bool dialog) {
        return std::pair<int, bool>(command, dialog && isAddCommandInstalled(command));
    };
    // Each call asks again, so the same helper serves before start-up, after it and after exit.
    // The order here carries no meaning; the menu order is checked against its own table.
    return {
        both(33042, installedFormDialog<QxAddMetaBallForm>() != nullptr),
        both(33046, installedFormDialog<QxAddMetaEllipsoidForm>() != nullptr),
        both(33074, installedFormDialog<QxAddMetaTorusForm>() != nullptr),
        both(33073, installedFormDialog<QxAddMetaBoxForm>() != nullptr),
        both(33119, installedFormDialog<QxAddMetaCylinderForm>() != nullptr),
        both(33218, installedFormDialog<QxAddMetaPyramidForm>() != nullptr),
        both(33219, installedFormDialog<QxAddMetaConeForm>() != nullptr),
        both(33048, installedFormDialog<QxAddMetaLineForm>() != nullptr),
    };
}

TEST(MetaballAddDialogsStartupTest, TheMetaballMenuHoldsTheEightCommandsWithTheirDialogs) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    // The installed state is read without a program object, so it outlives any single test. A
    // dialog left behind by an earlier test in the same process would fail here.
    for (const auto& [command, installed] : metaballAddDialogsInstalled())
        EXPECT_FALSE(installed) << command << " installed before start-up";
    {
        // The inner block ends the program's life before the settings and the folder declared
        // above it go away.
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.mainFrame, nullptr);
        for (const auto& [command, installed] : metaballAddDialogsInstalled())
            EXPECT_TRUE(installed) << command << " missing after start-up";

        // The menu in its order: 0 stands for a separator.
        const std::pair<int, const char*> expected[] = {
            {33042, "メタボール(&B)..."},
            {33046, "楕球メタボール(&S)..."},
            {33074, "トーラスメタボール(&T)..."},
            {0, ""},
            {33073, "直方体メタボール(&U)..."},
            {33119, "円柱メタボール(&C)..."},
            {33218, "四角錐メタボール(&P)..."},
            {33219, "円錐メタボールの追加(&O)..."},
            {0, ""},
            {33048, "線分メタボール(&L)..."},
        };
        const QList<QAction*> items = menuWalk::itemsAlong(
            *app.mainFrame, {QStringLiteral("メタボール(&M)"), QStringLiteral("追加(&A)")});
        // The count must stop the test when it is wrong, because the loop below runs over the
        // menu's items and indexes the table with the same i. A longer menu would read past the
        // table's ten rows.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(expected)));
        // Brings the actions' enabled state up to date before the loop reads it.
        app.mainFrame->updateCommandStates();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto& [id, text] = expected[i];
            if (id == 0) {
                EXPECT_TRUE(items[i]->isSeparator()) << i;
                // A separator has no id, text or handler to compare, so the remaining checks are
                // skipped for it.
                continue;
            }
            EXPECT_EQ(items[i]->data().toInt(), id) << i;
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(text)) << id;
            EXPECT_TRUE(items[i]->isEnabled()) << id;
            // The menu item and the registry entry are looked up apart: an item can show the right
            // id and text and still have no handler behind it.
            const QxCommand* command = app.mainFrame->commands().find(id);
            ASSERT_NE(command, nullptr) << id;
            EXPECT_TRUE(command->handler) << id;
        }
        EXPECT_EQ(app.mainFrame->action(33042)->statusTip(), QStringLiteral("メタボールの追加"));
        // Eight ids against ten rows in the table: the two separators make the difference.
        EXPECT_EQ(metaballAddCommandIds().size(), 8u);

        // Called by hand rather than left to the end of the block, so that the removal can be
        // checked while the program object still exists.
        app.ExitInstance();
        for (const auto& [command, installed] : metaballAddDialogsInstalled())
            EXPECT_FALSE(installed) << command << " left installed after exit";
    }
}

} // namespace

// The running program installs the polyline and fractal-mountain add dialogs
// at start-up, each command in its "追加(&A)" submenu with its handler, and
// takes the dialogs out again at exit.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/QxAddFigureCommands.h"
#include "commands/QxAddFractalMountainForm.h"
#include "commands/QxAddPolylineForms.h"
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

// Each dialog and command, by command id.
std::vector<std::pair<int, bool>> polylineAddDialogsInstalled() {
    // Joins both halves of an installation: true needs the dialog and its command, while false
    // means that at least one of them is absent.
    const auto both = [](int command, bool dialog) {
        return std::pair<int, bool>(command, dialog && isAddCommandInstalled(command));
    };
    return {
        both(33118, installedFormDialog<QxAddStarForm>() != nullptr),
        both(32994, installedFormDialog<QxAddSpiralForm>() != nullptr),
        both(33072, installedFormDialog<QxAddRectangleForm>() != nullptr),
        both(32989, installedFormDialog<QxAddFractalMountainForm>() != nullptr),
    };
}

// The list is built anew before start-up, while the program runs and after exit, because each call
// reads the current state. The first check also catches installations left behind by another test
// in the same process.
TEST(PolylineAddDialogsStartupTest, StartUpInstallsEachDialogInItsMenuAndExitRemovesIt) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    for (const auto& [command, installed] : polylineAddDialogsInstalled())
        EXPECT_FALSE(installed) << command << " installed before start-up";
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.mainFrame, nullptr);
        for (const auto& [command, installed] : polylineAddDialogsInstalled())
            EXPECT_TRUE(installed) << command << " missing after start-up";
        const struct {
            int id;
            QString submenu;
        } places[] = {
            {33118, QStringLiteral("二次元(&2)")},
            {33072, QStringLiteral("二次元(&2)")},
            {32994, QStringLiteral("三次元(&3)")},
            {32989, QStringLiteral("三次元(&3)")},
        };
        // Brings the enabled state of the actions up to date before isEnabled is asked in the
        // loop.
        app.mainFrame->updateCommandStates();
        for (const auto& place : places) {
            // Compares the whole chain of titles, so a command in the right submenu but under
            // another top-level menu fails as well.
            EXPECT_EQ(menuWalk::titlesTo(*app.mainFrame, place.id),
                      (QStringList{QStringLiteral("追加(&A)"), place.submenu}))
                << place.id;
            const QxCommand* command = app.mainFrame->commands().find(place.id);
            ASSERT_NE(command, nullptr) << place.id;
            // A command can be listed in the menu without a handler, so the handler is checked
            // apart from its place.
            EXPECT_TRUE(command->handler) << place.id;
            ASSERT_NE(app.mainFrame->action(place.id), nullptr) << place.id;
            EXPECT_TRUE(app.mainFrame->action(place.id)->isEnabled()) << place.id;
        }
        app.ExitInstance();
        // Checked while the application object still exists, so the removal has to be the work of
        // ExitInstance and not of the destructor.
        for (const auto& [command, installed] : polylineAddDialogsInstalled())
            EXPECT_FALSE(installed) << command << " left installed after exit";
    }
}

} // namespace

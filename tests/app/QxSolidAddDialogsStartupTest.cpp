// The running program installs the solid add dialogs and their commands at
// start-up and takes them out again at exit.

#include "app/CMy3DViewApp.h"
#include "commands/QxAddFigureCommands.h"
#include "commands/solids/QxAddPipeForm.h"
#include "commands/solids/QxAddPlaneForm.h"
#include "commands/solids/QxAddPyramidForm.h"
#include "commands/solids/QxAddRegularPolyhedronForm.h"
#include "commands/solids/QxAddRoundedBoxForm.h"
#include "commands/solids/QxAddSphereForm.h"
#include "commands/solids/QxAddTorusForm.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Each solid's dialog and command, by command id.
std::vector<std::pair<int, bool>> solidAddDialogsInstalled() {
    // True needs both halves: a dialog whose command is missing reports false, just as a command
    // without its dialog does, so a failure doesn't say which of the two is absent.
    const auto both = [](int command, bool dialog) {
        return std::pair<int, bool>(command, dialog && isAddCommandInstalled(command));
    };
    // The answers are taken at the moment of the call and don't follow later changes, so the test
    // calls the function anew for each phase.
    return {
        both(32875, installedFormDialog<QxAddSphereForm>() != nullptr),
        both(32879, installedFormDialog<QxAddPyramidForm>() != nullptr),
        both(32881, installedFormDialog<QxAddTorusForm>() != nullptr),
        both(32952, installedFormDialog<QxAddPipeForm>() != nullptr),
        both(32972, installedFormDialog<QxAddRoundedBoxForm>() != nullptr),
        both(33004, installedFormDialog<QxAddPlaneForm>() != nullptr),
        both(33204, installedFormDialog<QxAddRegularPolyhedronForm>() != nullptr),
    };
}

TEST(SolidAddDialogsStartupTest, StartUpInstallsEverySolidDialogAndExitRemovesIt) {
    WqzTestFolder folder;
    // Declared after the folder it is built on, so it is destroyed first, while the folder object
    // still exists.
    const endToEnd::StartupSettings settings(folder);
    for (const auto& [command, installed] : solidAddDialogsInstalled())
        EXPECT_FALSE(installed) << command << " installed before start-up";
    {
        // The inner scope ends the program object before the settings and the folder go.
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        for (const auto& [command, installed] : solidAddDialogsInstalled())
            EXPECT_TRUE(installed) << command << " missing after start-up";
        app.ExitInstance();
        // Looked up while app still exists, so the removal has to be the work of ExitInstance, not
        // of the destructor.
        for (const auto& [command, installed] : solidAddDialogsInstalled())
            EXPECT_FALSE(installed) << command << " left installed after exit";
    }
}

} // namespace

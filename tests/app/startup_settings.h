#pragma once
// For a test that starts the program inside one test body: the settings and
// state folders under the test's temporary folder for the life of the
// object, and the application options put back when it ends (after the
// program the test started, declared later, is gone).
//
//   WqzTestFolder folder;
//   const endToEnd::StartupSettings settings(folder);
//   {
//       CMy3DViewApp app;
//       ASSERT_TRUE(app.InitInstance({}));
//   }
//
// And the common start-up check of a command family: its dialogs installed
// and its commands registered by the start-up, the dialogs gone at its end.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFormDialog.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace endToEnd {

class StartupSettings {
public:
    explicit StartupSettings(const WqzTestFolder& folder)
        : settingsFolders_(folder), savedOptions_(getApplicationOptions()) {}
    ~StartupSettings() { getApplicationOptions() = savedOptions_; }
    StartupSettings(const StartupSettings&) = delete;
    StartupSettings& operator=(const StartupSettings&) = delete;

private:
    SettingsFolders settingsFolders_;
    QxApplicationOptions savedOptions_;
};

template <class Form> void expectFormDialogInstalled(bool installed) {
    if (installed)
        EXPECT_NE(installedFormDialog<Form>(), nullptr) << typeid(Form).name();
    else
        EXPECT_EQ(installedFormDialog<Form>(), nullptr) << typeid(Form).name();
}

// Starts the program: the dialogs of every one of `Forms` are installed and
// every command of `commandIds` is registered; after the program's end the
// dialogs are gone.
template <class... Forms>
void expectStartUpInstallsTheDialogsAndRegistersTheCommands(const std::vector<int>& commandIds) {
    WqzTestFolder folder;
    const StartupSettings settings(folder);
    CMy3DViewApp app;
    ASSERT_TRUE(app.InitInstance({}));
    (expectFormDialogInstalled<Forms>(true), ...);
    ASSERT_NE(app.mainFrame, nullptr);
    for (const int id : commandIds)
        EXPECT_TRUE(app.mainFrame->commands().contains(id)) << id;
    app.ExitInstance();
    (expectFormDialogInstalled<Forms>(false), ...);
}

} // namespace endToEnd

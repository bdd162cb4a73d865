#pragma once
// A test that runs the program's own start-up in the test process: the home,
// settings, data and state folders under a temporary folder, the application options put back and
// the program ended (when the test started it) afterwards.
//
//   class MyStartupTest : public ProgramStartupTest {};
//   TEST_F(MyStartupTest, Something) {
//       ASSERT_TRUE(app.InitInstance({}));
//       started = true;
//   }

#include "app/CMy3DViewApp.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

class ProgramStartupTest : public ::testing::Test {
protected:
    ProgramStartupTest()
        : userFolders(folder), data("XDG_DATA_HOME", folder.file("data")),
          savedOptions(getApplicationOptions()) {}
    ~ProgramStartupTest() override {
        if (started)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    endToEnd::ScopedEnvironment data;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    // Set once InitInstance has run: the program is ended when the test ends.
    bool started = false;
};

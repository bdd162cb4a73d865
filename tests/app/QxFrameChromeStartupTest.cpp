// The program's own start-up gives the main window its look, its status bar
// with the notice pane and its panes their title bars.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/Qx3DViewStatusBar.h"
#include "app/Qx3DViewVisualManager.h"
#include "app/QxFloatingPaneTranslucency.h"
#include "app/QxFramePaneTitleBar.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Starts the whole application, then inspects the chrome its main window came up with: the
// application style, the window palette, the dock options, the status bar and one title bar per
// pane. The fixture builds the folders and copies the global options before the application object
// exists. Its destructor shuts the application down first and puts the options back afterwards.
class QxFrameChromeStartupTest : public ::testing::Test {
protected:
    QxFrameChromeStartupTest()
        : settingsFolders(folder), savedOptions(getApplicationOptions()) {}
    ~QxFrameChromeStartupTest() override {
        app.ExitInstance();
        // The options are one global object, so changes made during start-up would otherwise reach
        // the next test in this process.
        getApplicationOptions() = savedOptions;
        setCompositionAtStart(false);
    }

    // Declaration order matters: settingsFolders is built from folder, and app comes last so it is
    // destroyed first.
    WqzTestFolder folder;
    endToEnd::SettingsFolders settingsFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
};

TEST_F(QxFrameChromeStartupTest, StartUpInstallsTheFrameChrome) {
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.mainFrame;
    EXPECT_NE(qobject_cast<Qx3DViewVisualManager*>(QApplication::style()), nullptr);
    EXPECT_EQ(frame.palette().color(QPalette::Window), barFaceColor);
    EXPECT_TRUE(frame.dockOptions().testFlag(QMainWindow::AllowTabbedDocks));
    auto* bar = qobject_cast<Qx3DViewStatusBar*>(frame.statusBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->noticePane()->width(), Qx3DViewStatusBar::noticePaneWidth);
    for (int i = 0; i < CMainFrame::paneCount; ++i) {
        const Qx3DViewFramePaneFrameWnd* paneFrame = Qx3DViewFramePaneFrameWnd::of(frame.pane(i));
        ASSERT_NE(paneFrame, nullptr);
        EXPECT_EQ(frame.pane(i)->titleBarWidget(), paneFrame->titleBar());
    }
}

} // namespace

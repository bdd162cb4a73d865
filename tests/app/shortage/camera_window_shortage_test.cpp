// A camera window opened from the program's own command 33187 while no thread
// can be started for drawing: the shortage is said once, the program goes on,
// and the window draws once threads are free again.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/QxOutOfMemory.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/view_redraw_support.h"
#include "tests/support/fault_injection.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxDialogMessage.h"
#include "view/QxGLViewEngine.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CameraWindowShortageTest : public ProgramStartupTest {};

TEST_F(CameraWindowShortageTest, ACameraWindowOpenedWithNoThreadSaysSoAndDrawsOnceThreadsAreBack) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    std::vector<QString> dialogs;
    const QxDialogMessageHandler previous =
        setDialogMessageHandler([&](QWidget*, const QString& text) { dialogs.push_back(text); });
    QAction* show = app.mainFrame->action(33187);
    ASSERT_NE(show, nullptr);
    {
        fault_injection::ThreadStartFault refusing(1);
        show->trigger();
        // Paints while the shortage lasts try again and say nothing.
        viewRedraw::settle(*app.viewManager);
        EXPECT_GT(refusing.refused(), 0u);
    }
    ASSERT_EQ(app.viewManager->cameraWindows.size(), 1u);
    QxCameraFrameView& view = app.viewManager->cameraWindows[0]->view();
    EXPECT_FALSE(view.engine().hasContext());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front(), QString::fromStdU16String(threadShortageMessage));

    view.invalidateFrame();
    for (int round = 0; round < 20 && !view.engine().hasContext(); ++round)
        viewRedraw::settle(*app.viewManager);
    setDialogMessageHandler(previous);
    EXPECT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(view.engine().hasContext());
    EXPECT_FALSE(view.isEngineShortOfThreads());
    view.redrawNow();
    EXPECT_FALSE(view.engine().getPicture().isNull());
}

} // namespace

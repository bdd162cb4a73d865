// Camera windows through the program's own start-up: 33187 twice gives two
// floating camera panes showing the main camera; the second, turned in the
// rotate mode and drawn as wire frame, comes back so after a close and a new
// start (the profile and the settings file written and read).

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraFrame.h"
#include "view/QxCameraFrameView.h"
#include "view/QxGLViewEngine.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using endToEnd::ScopedEnvironment;

// A move is caused by no button, so it carries NoButton, while press and release name the left
// one. "held" is the set of buttons down after the event, hence NoButton for a release.
// sendEvent() delivers at once and does not take ownership, so the event can live on the stack.
void cameraEndToEndMouse(QWidget& view, QEvent::Type type, QPoint point, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(point), QPointF(view.mapToGlobal(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// Answers "no" to the question whether to save, and lets any unscripted prompt pass without
// failing the test. The document is given the address of the local "answers", so ExitInstance()
// has to run before this function returns.
void closeCameraEndToEndProgram(CMy3DViewApp& app) {
    FakeDocumentPrompts answers;
    answers.failOnUnscripted = false;
    answers.yesNoCancelAnswers.push_back(QxDocumentPrompts::Answer::no);
    app.document->setPrompts(&answers);
    EXPECT_TRUE(app.mainFrame->close());
    app.ExitInstance();
}

TEST(CameraWindowEndToEndExclusiveDisplayTest, TwoWindowsComeBackAfterARestart) {
    WqzTestFolder folder;
    // The settings folders are made outside both program blocks, so the second start reads what
    // the first one wrote. The options are global to the process and are therefore saved here and
    // put back at the end.
    endToEnd::SettingsFolders settingsFolders(folder);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    double turned[3] = {0, 0, 0};
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        Qx3DViewManager& manager = *app.viewManager;
        QAction* show = frame.action(33187);
        ASSERT_NE(show, nullptr);
        show->trigger();
        // The command opens a further window each time; it does not switch one window on and off.
        show->trigger();
        QApplication::processEvents();
        ASSERT_EQ(manager.cameraWindows.size(), 2u);
        ASSERT_EQ(frame.getCameraPanes().size(), 2u);
        const QxCamera& main = manager.getMainView()->camera();
        for (QxCameraFrame* window : manager.cameraWindows) {
            EXPECT_TRUE(window->isVisible());
            auto* pane = qobject_cast<QDockWidget*>(window->pane());
            ASSERT_NE(pane, nullptr);
            EXPECT_TRUE(pane->isFloating());
            EXPECT_EQ(pane->windowTitle(), QStringLiteral("ミニ3D"));
            EXPECT_DOUBLE_EQ(window->view().camera().viewAngle2, main.viewAngle2);
            EXPECT_DOUBLE_EQ(window->view().camera().viewAngle3, main.viewAngle3);
        }

        // The second one turned with the left button in the rotate mode.
        QxCameraFrame& second = *manager.cameraWindows[1];
        EXPECT_EQ(second.view().control().modeNumber(), 0);
        QWidget& view = second.view();
        // The drag is measured in parts of the view, so it works at any window size. In a 400 by
        // 300 view it runs from (100, 150) to (200, 100), which moves along both axes.
        const QPoint start(view.width() / 4, view.height() / 2);
        const QPoint end(view.width() / 2, view.height() / 3);
        cameraEndToEndMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
        cameraEndToEndMouse(view, QEvent::MouseMove, end, Qt::LeftButton);
        cameraEndToEndMouse(view, QEvent::MouseButtonRelease, end, Qt::NoButton);
        // The angles are copied out now, because the view is gone once the program has closed.
        turned[0] = second.view().control().angleA();
        turned[1] = second.view().control().angleB();
        turned[2] = second.view().control().angleC();
        // This angle equalled the main camera's before the drag, so a difference proves that the
        // drag turned the second window and left the main camera alone.
        EXPECT_NE(turned[2], main.viewAngle3);
        second.action(QxCameraFrame::wireFrame)->trigger();
        EXPECT_TRUE(second.view().engine().isSinglePass());
        closeCameraEndToEndProgram(app);
    }
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        Qx3DViewManager& manager = *app.viewManager;
        QApplication::processEvents();
        ASSERT_EQ(manager.cameraWindows.size(), 2u);
        QxCameraFrame& first = *manager.cameraWindows[0];
        QxCameraFrame& second = *manager.cameraWindows[1];
        // Pane numbers start at 1, while the list of windows is indexed from 0.
        EXPECT_EQ(first.paneNumber(), 1);
        EXPECT_EQ(second.paneNumber(), 2);
        // Only the second window was switched to wire frame, so the first one coming back without
        // it shows that the states are not mixed up.
        EXPECT_FALSE(first.view().engine().isSinglePass());
        EXPECT_TRUE(second.view().engine().isSinglePass());
        // The file keeps whole degrees.
        EXPECT_DOUBLE_EQ(second.view().camera().viewAngle1, std::trunc(turned[0]));
        // std::trunc cuts toward zero, so -30.7 comes back as -30 and not as -31.
        EXPECT_DOUBLE_EQ(second.view().camera().viewAngle2, std::trunc(turned[1]));
        EXPECT_DOUBLE_EQ(second.view().camera().viewAngle3, std::trunc(turned[2]));
        EXPECT_TRUE(second.isVisible());
        closeCameraEndToEndProgram(app);
    }
    getApplicationOptions() = savedOptions;
}

} // namespace

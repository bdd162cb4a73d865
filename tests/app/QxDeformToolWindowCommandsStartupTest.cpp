// The running program's deformation and tool-window commands: the twist
// chosen from "図形編集(&Z) > 特殊変形(&W)" starts and ends its operation,
// the thirteen deformations grey out when every figure is hidden, and the
// pane commands of "表示(&V) > 各種ウインドウ(&W)" and "操作(&O)" show and hide
// their panes and give them the focus.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxPointList.h"
#include "interaction/QxDeformDirectionForm.h"
#include "operations/QxDeformAxisForm.h"
#include "operations/QxDeformCommands.h"
#include "operations/QxDirectionDeformHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxRotateViewDynamicDlg.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts the whole application in folders of its own and lets the tests choose deformation and
// pane commands as a user would, from the menus. After a change to the figures or panes a test
// refreshes the command states before it reads whether an action is enabled or checked. Triggered
// commands get a few rounds of event processing before their effect is checked. Options and
// remembered form values are shared by the process, so they are set aside or reset at the start
// and restored at the end.
class DeformToolWindowStartup {
protected:
    // The options are copied in the initialiser list, before start-up can change them. The result
    // of InitInstance is only stored, because a fatal assertion cannot be used in a constructor;
    // each test asserts it first.
    DeformToolWindowStartup()
        : userFolders(folder),
          savedOptions(getApplicationOptions()) {
        QxDeformDirectionForm::resetRemembered();
        QxTwistForm::resetRemembered();
        started = app.InitInstance({});
    }
    // The application exits before the options are put back, so a change made during exit does not
    // remain for the next test.
    ~DeformToolWindowStartup() {
        app.ExitInstance();
        getApplicationOptions() = savedOptions;
        QxDeformDirectionForm::resetRemembered();
        QxTwistForm::resetRemembered();
    }
    CMainFrame& frame() { return *app.mainFrame; }
    Qx3DViewManager& views() { return frame().viewManager(); }
    // The statistics come first because the command states are worked out from them; the other way
    // round the actions would show the figures of the refresh before.
    void refreshStates() {
        app.document->updateFigureStatistics();
        frame().updateCommandStates();
    }
    // Selects the figure before it joins the document, so the next refresh counts it as selected.
    // The last point lies at z = 1, off the plane of the other three.
    QxPolylineFigure* addSelectedPolyline() {
        QxPointList list;
        list.setPoints({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 1}});
        auto* polyline = new QxPolylineFigure(list, app.document->getMaterialList()[0]);
        polyline->select(true);
        app.document->addFigure(polyline);
        return polyline;
    }
    // One pass may post further events, so three passes are made.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    WqzTestFolder folder;
    // Built from folder, so it has to be declared after it. The application is declared later
    // still and is therefore destroyed before the folders it uses.
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
};

// The start-up class is no gtest fixture by itself; each fixture adds the Test base, as TEST_F
// requires. Listed first, the start-up base is built before Test and destroyed after it.
class DeformCommandsStartupTest : public DeformToolWindowStartup, public ::testing::Test {};

TEST_F(DeformCommandsStartupTest, TwistFromItsMenuStartsAndEndsTheOperation) {
    ASSERT_TRUE(started);
    addSelectedPolyline();
    refreshStates();
    const std::vector<QString> special{QStringLiteral("図形編集(&Z)"), QStringLiteral("特殊変形(&W)")};
    QAction* twist = menuWalk::itemAlong(frame(), special, 33032);
    ASSERT_NE(twist, nullptr);
    ASSERT_TRUE(twist->isEnabled());
    EXPECT_EQ(twist->text(), QStringLiteral("ねじる(&T)..."));
    EXPECT_EQ(twist->statusTip(), QStringLiteral("選択されている図形をねじります。"));

    QString dialogTitle;
    // Queued before the trigger, since the modal dialog holds that call until it is accepted. If
    // no dialog is open when this runs, the title stays empty and the comparison below reports it.
    QTimer::singleShot(0, [&dialogTitle] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogTitle = dialog->windowTitle();
            dialog->accept();
        }
    });
    twist->trigger();
    settle();
    EXPECT_EQ(dialogTitle, QStringLiteral("ねじる"));
    EXPECT_EQ(views().currentInteractionMode(), 33);
    EXPECT_NE(dynamic_cast<QxTwistHandler*>(views().currentInteractionHandler()), nullptr);
    refreshStates();
    EXPECT_TRUE(twist->isChecked());

    // Chosen again: the default operation.
    twist->trigger();
    settle();
    // Nothing is queued to answer a dialog this time, so ending the operation has to work without
    // opening a modal one.
    EXPECT_EQ(views().currentInteractionMode(), 0);
    refreshStates();
    EXPECT_FALSE(twist->isChecked());
}

TEST_F(DeformCommandsStartupTest, AllThirteenSitInTheirMenusAndGreyWhenEveryFigureIsHidden) {
    ASSERT_TRUE(started);
    QxPolylineFigure* polyline = addSelectedPolyline();
    refreshStates();
    const std::vector<QString> special{QStringLiteral("図形編集(&Z)"), QStringLiteral("特殊変形(&W)")};
    const std::vector<QString> animation{QStringLiteral("アニメーション(&N)")};
    for (const QxDeformCommand& row : deformCommands()) {
        SCOPED_TRACE(row.id);
        // The animated flag of the row decides the menu: アニメーション for the animated commands, 特殊変形
        // for the others.
        QAction* item = menuWalk::itemAlong(frame(), row.animated ? animation : special, row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromStdU16String(row.menuText));
        EXPECT_TRUE(item->isEnabled());
    }
    // The polyline is the one figure this test adds, and hiding it is the only change between the
    // two loops, so the greying follows from visibility.
    polyline->setVisible(false);
    refreshStates();
    for (const QxDeformCommand& row : deformCommands())
        EXPECT_FALSE(frame().action(row.id)->isEnabled()) << row.id;
}

class ToolWindowCommandsStartupExclusiveDisplayTest : public DeformToolWindowStartup,
                                                      public ::testing::Test {
protected:
    // The pane's content holds the focus of the pane's window.
    bool paneHasFocusChild(int index) {
        Qx3DViewFramePane* pane = frame().pane(index);
        QWidget* content = pane->widget();
        // Asks the pane's own window for its focus widget, which also works while that window is
        // not the active one. An empty pane gives null and so counts as having no focus.
        QWidget* focused = content != nullptr ? content->window()->focusWidget() : nullptr;
        return focused != nullptr && (focused == content || content->isAncestorOf(focused));
    }
};

TEST_F(ToolWindowCommandsStartupExclusiveDisplayTest, GroupListPaneTogglesFromBothMenus) {
    ASSERT_TRUE(started);
    const std::vector<QString> windows{QStringLiteral("表示(&V)"), QStringLiteral("各種ウインドウ(&W)")};
    refreshStates();
    QAction* fromView = menuWalk::itemAlong(frame(), windows, 32965);
    QAction* fromOperation = menuWalk::itemAlong(frame(), {QStringLiteral("操作(&O)")}, 33171);
    ASSERT_NE(fromView, nullptr);
    ASSERT_NE(fromOperation, nullptr);
    // Both commands toggle, so the pane must start hidden; otherwise each expectation below would
    // be reversed.
    ASSERT_FALSE(views().isFramePaneVisible(3));

    fromView->trigger();
    settle();
    EXPECT_TRUE(views().isFramePaneVisible(3));
    EXPECT_TRUE(paneHasFocusChild(3));
    refreshStates();
    EXPECT_TRUE(fromView->isChecked());
    EXPECT_TRUE(fromOperation->isChecked());

    // The other command hides the same pane; the focus still goes to it.
    frame().pane(3)->widget()->clearFocus();
    // The content's focus is cleared beforehand, so that the check after this trigger looks at
    // what this command did and not the first one.
    fromOperation->trigger();
    settle();
    EXPECT_FALSE(views().isFramePaneVisible(3));
    EXPECT_TRUE(paneHasFocusChild(3));
    refreshStates();
    EXPECT_FALSE(fromView->isChecked());
    EXPECT_FALSE(fromOperation->isChecked());
}

TEST_F(ToolWindowCommandsStartupExclusiveDisplayTest, AngleWindowShowsTheMainViewsAngles) {
    ASSERT_TRUE(started);
    Qx3DView* main = views().getMainView();
    ASSERT_NE(main, nullptr);
    // The angles are set before the window is shown, so it has to take them from the view when it
    // opens: the first as X, the second as Y, the third as Z.
    main->viewAngle1 = 0;
    main->viewAngle2 = -45;
    main->viewAngle3 = -45;
    refreshStates();
    QAction* item = menuWalk::itemAlong(
        frame(), {QStringLiteral("表示(&V)"), QStringLiteral("各種ウインドウ(&W)")}, 32772);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    settle();
    ASSERT_TRUE(views().isFramePaneVisible(0));
    auto* window = dynamic_cast<QxRotateViewDynamicDlg*>(frame().pane(0)->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_DOUBLE_EQ(window->angleX(), 0);
    EXPECT_DOUBLE_EQ(window->angleY(), -45);
    EXPECT_DOUBLE_EQ(window->angleZ(), -45);
    // The render window, the material windows, the texture list and the
    // animation editor exist from start-up, so their commands are usable.
    refreshStates();
    // This test adds no figure, so these commands may not depend on one.
    for (const int id : {32868, 33575, 32997, 32998, 33664, 33223})
        EXPECT_TRUE(frame().action(id)->isEnabled()) << id;
}

} // namespace

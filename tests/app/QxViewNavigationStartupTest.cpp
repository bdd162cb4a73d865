// The program's own start-up registers the camera, placement, drawing-plane
// and 3D-cursor commands, puts them in their menus with their keys and
// enable rules, installs their dialogs (and takes them out again at exit);
// the commands run from their menu items.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxNavigationDialogs.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxDrawingPlaneGridForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "tests/support/gui_focus.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"
#include "view/QxNavigationCommands.h"
#include "view/QxRotationStepForm.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the program's whole start-up through InitInstance and checks what it left in the main
// frame, the menus and the dialog registry. The first test goes on to trigger commands from their
// menu items and ends with ExitInstance; the second sends real key presses. Command states are
// refreshed only on request here, so updateCommandStates has to run before an enabled or checked
// flag is read. The started flag is set after InitInstance and cleared after ExitInstance.
class ViewNavigationStartupTest : public ProgramStartupTest {
protected:
    // Refreshes the states first, since a change to the document does not reach the action by
    // itself here. An id without an action reads as disabled.
    bool navEnabled(int id) {
        app.mainFrame->updateCommandStates();
        QAction* item = app.mainFrame->action(id);
        return item != nullptr && item->isEnabled();
    }
};

TEST_F(ViewNavigationStartupTest, CommandsAreInTheirMenusWithKeysRulesAndDialogs) {
    // Checked before start-up too, so that the later true result can only come from InitInstance.
    EXPECT_FALSE(navigationDialogsInstalled());
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    EXPECT_TRUE(navigationDialogsInstalled());
    EXPECT_TRUE(isCommandFormInstalled<QxDrawingPlaneGridForm>());
    EXPECT_TRUE(isCommandFormInstalled<QxRotationStepForm>());

    // These two must still be registered and have an action; they are exempt only from the menu
    // check.
    const std::set<int> withoutMenu{32786, 32911};
    for (const int id : navigationCommandIds()) {
        EXPECT_TRUE(app.mainFrame->commands().contains(id)) << id;
        EXPECT_NE(app.mainFrame->action(id), nullptr) << id;
        if (withoutMenu.count(id) == 0) {
            EXPECT_NE(menuWalk::placedItem(*app.mainFrame, id), nullptr) << id;
        }
    }
    // Each path runs from the menu bar entry down to the submenu. Only ids with a menu placement
    // belong here, since the result is dereferenced directly.
    const std::map<int, std::vector<std::u16string>> paths{
        {32784, {u"操作(&O)", u"視点(&E)"}},
        {33555, {u"操作(&O)"}},
        {33105, {u"操作(&O)", u"三次元カーソル(&3)"}},
        {32803, {u"表示(&V)"}},
        {32926, {u"設定(&S)", u"マウスによる移動方向の指定(&M)"}},
        {32927, {u"設定(&S)", u"マウスによる移動方向の指定(&M)"}},
        {32919, {u"設定(&S)", u"マウスによる回転方向の指定(&R)"}},
        {32831, {u"設定(&S)", u"マウスによる三次元点の指定(&P)"}},
        {33548, {u"設定(&S)", u"描画平面(&D)"}},
    };
    for (const auto& [id, path] : paths)
        EXPECT_EQ(findMenuPlacement(id)->path, path) << id;
    EXPECT_EQ(app.mainFrame->action(32846)->shortcut(), QKeySequence(QStringLiteral("Y")));
    EXPECT_EQ(app.mainFrame->action(33090)->shortcut(), QKeySequence(QStringLiteral("F")));

    // An empty document: no camera path, nothing to fit a selection to, a
    // parallel main view; the grid dialog is installed.
    EXPECT_FALSE(navEnabled(33052));
    EXPECT_FALSE(navEnabled(32835));
    EXPECT_FALSE(navEnabled(33064));
    EXPECT_TRUE(navEnabled(33548));
    EXPECT_TRUE(navEnabled(32824));
    EXPECT_TRUE(navEnabled(33220));

    // Two stations of three points each; adding this figure is the only change between the
    // disabled checks above and the enabled ones below.
    auto* path = new QxCameraPathFigure(
        QxCameraPath({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}}));
    app.viewManager->lockDrawing();
    app.document->addFigure(path);
    app.viewManager->unlockDrawing();
    // As the views' next paint recounts.
    app.document->updateFigureStatistics();
    EXPECT_TRUE(navEnabled(33052));
    EXPECT_TRUE(navEnabled(32835));

    // From their menu items: the axis pick of "軸を中心に移動", the Y move.
    QAction* axisPick = menuWalk::placedItem(*app.mainFrame, 32926);
    ASSERT_NE(axisPick, nullptr);
    // The item is a toggle: the first trigger enters mode 51, the second returns to mode 0.
    axisPick->trigger();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 51);
    app.mainFrame->updateCommandStates();
    EXPECT_TRUE(axisPick->isChecked());
    axisPick->trigger();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);

    QAction* moveY = menuWalk::placedItem(*app.mainFrame, 32846);
    ASSERT_NE(moveY, nullptr);
    moveY->trigger();
    EXPECT_EQ(app.viewManager->getMainView()->moveRestriction, 6);
    app.mainFrame->updateCommandStates();
    EXPECT_TRUE(moveY->isChecked());

    // Exit is run inside the test so that the removal of the dialogs can be checked afterwards.
    app.ExitInstance();
    started = false;
    EXPECT_FALSE(navigationDialogsInstalled());
}

// Adds no members; it gives the test that needs the real keyboard focus a suite name of its own.
class ViewNavigationKeysExclusiveDisplayTest : public ViewNavigationStartupTest {};

TEST_F(ViewNavigationKeysExclusiveDisplayTest, AxisKeysMoveTheMainViewUnlessANumericEditHasTheFocus) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    // Qt delivers shortcuts only to the active window, so without this the key press could go
    // unnoticed.
    ASSERT_TRUE(activateWindowForTest(app.mainFrame));
    Qx3DView* main = app.viewManager->getMainView();
    ASSERT_NE(main, nullptr);
    // Any start value other than 6 would do; it makes the effect of the Y key visible.
    main->moveRestriction = 16;
    QTest::keyClick(app.mainFrame, Qt::Key_Y);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->moveRestriction, 6);

    auto* edit = new Qx3DViewInputEdit(app.mainFrame);
    edit->show();
    edit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Z);
    // Pending events are handled before the check, so a late reaction to Z would still be caught.
    // The value must remain the 6 left by Y.
    QCoreApplication::processEvents();
    EXPECT_EQ(main->moveRestriction, 6);
    delete edit;
}

} // namespace

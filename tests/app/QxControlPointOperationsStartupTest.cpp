// The running program registers the control-point move in "図形編集(&Z)",
// installs its option windows at start-up (and removes them at exit), and
// the menu item starts the operation with its dialog, the tool dialogs
// created hidden. The animated variant runs from the frame's command 33236
// with its own dialog, its file buttons enabled.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/dialogs/QxControlPointWindows.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxPointList.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Follows one three-point polyline through both forms of the control-point move in a started
// program. The plain form is triggered from the menu item, the animated one from the frame's
// action, and the second needs the polyline to be a member of a joint first. Command states are
// refreshed by hand before each check of an enabled or checked flag, and events are processed
// after each trigger or close before the interaction mode is read. The two lookup helpers return
// null when nothing matches, which the test asserts against before using the result.
QAction* controlPointStartupMenuItem(CMainFrame& frame, int id) {
    for (QAction* top : frame.menuBar()->actions()) {
        // The title is compared in full, including the "&Z" mnemonic, and a top-level entry
        // without a menu is passed over before its menu is used.
        if (top->text() != QStringLiteral("図形編集(&Z)") || top->menu() == nullptr)
            continue;
        // Only direct entries of this menu are searched, not its submenus. An entry without
        // numeric data gives 0 from toInt(), so it cannot match a nonzero id.
        for (QAction* item : top->menu()->actions())
            if (item->data().toInt() == id)
                return item;
    }
    return nullptr;
}

QDialog* controlPointStartupDialog(const QString& id) {
    // allWidgets() also lists hidden widgets. The test relies on this to find tool dialogs that
    // exist but are not shown.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->objectName() == id)
            return dialog;
    }
    return nullptr;
}

TEST(ControlPointOperationsStartupTest, TheMenuItemStartsTheOperationWithItsDialogs) {
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder);
    // The options are one program-wide object reached by reference. This copy is put back at the
    // end so that changes made during the run do not reach later tests.
    const QxApplicationOptions savedOptions = getApplicationOptions();
    // Checked before start-up so that the true result after InitInstance can be put down to that
    // call.
    EXPECT_FALSE(controlPointWindowsInstalled());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(controlPointWindowsInstalled());
        CMainFrame& frame = *app.mainFrame;

        QAction* item = controlPointStartupMenuItem(frame, 32844);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("制御点の移動(&P)..."));
        ASSERT_NE(frame.action(33236), nullptr);
        EXPECT_TRUE(frame.commands().find(33236)->handler);
        frame.updateCommandStates();
        // The document has no polyline yet, so the command has nothing to work on.
        EXPECT_FALSE(item->isEnabled());

        QxPointList list;
        // Three points here are what the handler must report as three control points once the
        // operation runs.
        list.setPoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        auto* polyline = new QxPolylineFigure(list, app.document->getMaterialList()[0]);
        polyline->select(true);
        app.document->addFigure(polyline);
        // The rule reads the counts of the last recount.
        frame.updateCommandStates();
        EXPECT_FALSE(item->isEnabled());
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        // Asserted rather than expected, because triggering a disabled QAction does nothing and
        // every later check would then fail for a misleading reason.
        ASSERT_TRUE(item->isEnabled());

        item->trigger();
        QApplication::processEvents();
        Qx3DViewManager& manager = frame.viewManager();
        EXPECT_EQ(manager.currentInteractionMode(), 26);
        // The mode number alone does not prove which handler runs. The cast gives null for any
        // other handler type, and the next line stops the test in that case.
        auto* handler = dynamic_cast<QxMoveControlPointsHandler*>(manager.currentInteractionHandler());
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->controlPoints().size(), 3u);
        frame.updateCommandStates();
        EXPECT_TRUE(item->isChecked());

        QDialog* dialog = controlPointStartupDialog(QStringLiteral("207"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("制御点の移動"));
        auto* scale = dialog->findChild<QPushButton*>(QStringLiteral("1762"));
        ASSERT_NE(scale, nullptr);
        EXPECT_FALSE(scale->isEnabled());
        // Each tool dialog has to be found and yet be invisible, which separates "created hidden"
        // from "not created at all".
        for (const char* id : {"409", "408", "426"}) {
            QDialog* tool = controlPointStartupDialog(QString::fromLatin1(id));
            ASSERT_NE(tool, nullptr) << id;
            EXPECT_FALSE(tool->isVisible()) << id;
        }

        // Closing the dialog ends the operation.
        dialog->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        // Closing must also lift the undo floor, not just return the mode to 0.
        EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());

        // The animated operation from the frame's command, on the polyline
        // once it belongs to a joint: dialog 675 with its file buttons.
        auto* joint = new QxGroupNode(u"joint", 1);
        joint->updateTransforms();
        app.document->getGroupList().push_back(joint);
        // The polyline stays in the document and becomes a member of the joint as well. The joint
        // is put into the document's group list first, and the command states are refreshed
        // afterwards so that the animated command sees the new membership.
        ASSERT_TRUE(joint->addMember(polyline, false));
        QAction* animated = frame.action(33236);
        ASSERT_NE(animated, nullptr);
        frame.updateCommandStates();
        ASSERT_TRUE(animated->isEnabled());
        animated->trigger();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 76);
        auto* animatedHandler =
            dynamic_cast<QxMoveControlPointsHandler*>(manager.currentInteractionHandler());
        ASSERT_NE(animatedHandler, nullptr);
        // Both operations use the same handler class, so the cast above cannot tell them apart;
        // mode 76 instead of 26 and this flag do.
        EXPECT_TRUE(animatedHandler->isAnimated());
        QDialog* animatedDialog = controlPointStartupDialog(QStringLiteral("675"));
        ASSERT_NE(animatedDialog, nullptr);
        EXPECT_TRUE(animatedDialog->isVisible());
        EXPECT_EQ(animatedDialog->windowTitle(), QStringLiteral("制御点の移動（アニメーション）"));
        for (const char* id : {"2173", "2174"}) {
            auto* button = animatedDialog->findChild<QPushButton*>(QString::fromLatin1(id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_TRUE(button->isEnabled()) << id;
        }
        for (const char* id : {"2131", "1920"}) {
            auto* button = animatedDialog->findChild<QPushButton*>(QString::fromLatin1(id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_FALSE(button->isEnabled()) << id << ": no point selected";
        }
        animatedDialog->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);

        // Called explicitly while the application object still exists, so the next line tests the
        // removal done by ExitInstance and not by the destructor.
        app.ExitInstance();
        EXPECT_FALSE(controlPointWindowsInstalled());
    }
    // Runs after the block above has destroyed the application, so nothing in its shutdown can
    // overwrite the restored values.
    getApplicationOptions() = savedOptions;
}

} // namespace

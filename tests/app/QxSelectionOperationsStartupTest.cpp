// The running program installs the figure and part selection operations
// with their dialogs and the real selection a command waits for: the two
// commands sit in "編集(&E)" › "図形の選択(&S)", follow their rules and
// toggle their operations; the wait shows dialog 653, whose Cancel ends it.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxSelectionDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "interaction/QxInteractionFactories.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"
#include "view/QxFigureSelectionHandler.h"
#include "view/QxPartSelectionHandler.h"
#include "view/QxSelectionBeforeCommandHandler.h"
#include "view/QxViewManagerSelectionServices.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Follows the selection operations through one run of the program, from installation to removal at
// exit. This check is false before start-up, true while the program runs and false again after
// ExitInstance. In between, the menu items are tested on an empty document and on one with a
// polyline, then switched on and off. Last, a command's wait for a selection is started and
// cancelled from its own dialog. The steps share one document and build on each other, so their
// order matters.
bool selectionStartupInstalled() {
    return selectionOperationsRegistered() && selectionDialogsInstalled() &&
           findInteractionFactory(QxFigureSelectionHandler::mode) != nullptr &&
           findInteractionFactory(QxPartSelectionHandler::mode) != nullptr;
}

// The visible top-level dialog named by its id.
QDialog* selectionStartupDialog(const char* id) {
    // Looks through visible dialogs only, so one that has been closed but still exists is not
    // reported.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            if (dialog->objectName() == QLatin1String(id) && dialog->isVisible())
                return dialog;
    return nullptr;
}

TEST(SelectionOperationsStartupTest, OperationsDialogsAndTheWaitAreInstalledAndReachable) {
    WqzTestFolder folder;
    // Declared outside the inner block, so the folder and the settings outlive the app object that
    // uses them.
    const endToEnd::StartupSettings settings(folder);
    EXPECT_FALSE(selectionStartupInstalled());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(selectionStartupInstalled());
        CMainFrame& frame = *app.mainFrame;
        Qx3DViewManager& views = *app.viewManager;

        QAction* figureItem = menuWalk::itemAlong(frame, {"編集(&E)", "図形の選択(&S)"}, 32789);
        QAction* partItem = menuWalk::itemAlong(frame, {"編集(&E)", "図形の選択(&S)"}, 33017);
        ASSERT_NE(figureItem, nullptr);
        ASSERT_NE(partItem, nullptr);
        EXPECT_EQ(figureItem->text(), QStringLiteral("指定の図形を選択(&S)..."));
        EXPECT_EQ(partItem->text(), QStringLiteral("部分選択(&P)..."));

        // Nothing to select in an empty document.
        app.document->updateFigureStatistics();
        // Comes after the statistics update, so that the rules behind the two commands judge the
        // document as it is now.
        frame.updateCommandStates();
        EXPECT_FALSE(frame.commands().state(32789).enabled);
        EXPECT_FALSE(frame.commands().state(33017).enabled);

        auto shape = std::make_unique<QxPointListShape>();
        // One segment is enough to enable both commands. The polyline is never selected, which the
        // wait further down relies on.
        shape->addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), nullptr);
        auto* polyline = new QxPolylineFigure();
        polyline->setShape(shape.release());
        app.document->addFigure(polyline);
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        EXPECT_TRUE(frame.commands().state(32789).enabled);
        EXPECT_TRUE(frame.commands().state(33017).enabled);

        // Each item starts its operation beside its tool window and, chosen
        // again, ends it.
        const struct {
            QAction* item;
            int mode;
            const char* dialog;
        } toggles[] = {{figureItem, 4, "245"}, {partItem, 44, "388"}};
        for (const auto& t : toggles) {
            t.item->trigger();
            EXPECT_EQ(views.currentInteractionMode(), t.mode);
            // The check mark is brought up to date here, so it has to run between the trigger and
            // isChecked().
            frame.updateCommandStates();
            EXPECT_TRUE(t.item->isChecked());
            QDialog* dialog = selectionStartupDialog(t.dialog);
            ASSERT_NE(dialog, nullptr) << t.dialog;
            // Qt::Tool is made of several bits and testFlag asks for all of them, so a plain
            // dialog does not pass.
            EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
            t.item->trigger();
            EXPECT_EQ(views.currentInteractionMode(), 0);
            // Handles the events left by the closing, so that the dialog is gone before the search
            // and before the next pass.
            QApplication::processEvents();
            EXPECT_EQ(selectionStartupDialog(t.dialog), nullptr);
        }

        // A command's selection step waits on the real operation; its
        // dialog's Cancel ends the wait with nothing to act on.
        bool sawWait = false;
        // requireSelectionBeforeCommand does not return until the wait ends, so the look at the
        // running handler and the click on Cancel are queued beforehand and run during the wait.
        QTimer::singleShot(0, &views, [&] {
            sawWait = dynamic_cast<QxSelectionBeforeCommandHandler*>(
                          views.currentInteractionHandler()) != nullptr;
            QDialog* dialog = selectionStartupDialog("653");
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("選択した図形を隠す"));
            auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("2"));
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        });
        QxCommandSelectionRequest request;
        // Asks for points alone. The document holds just an unselected polyline, so the request is
        // not met at once and the wait really begins.
        request.anyType = false;
        request.figureTypes = {kFigurePoint};
        std::vector<int> targets;
        ASSERT_TRUE(frame.commands().contains(32848));
        // After Cancel the call returns false, the target list stays empty and the waiting flag is
        // cleared again, so the command has nothing to run on.
        EXPECT_FALSE(views.requireSelectionBeforeCommand(targets, request, 32848));
        EXPECT_TRUE(sawWait);
        EXPECT_TRUE(targets.empty());
        EXPECT_FALSE(views.waitingForSelection);

        // Called while app still exists, so that the check after it sees the removal done by the
        // exit itself and not by the destructor.
        app.ExitInstance();
        EXPECT_FALSE(selectionStartupInstalled());
    }
}

} // namespace

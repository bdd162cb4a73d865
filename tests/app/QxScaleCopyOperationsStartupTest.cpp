// The running program has the scale operation and the copy along a path in
// "図形編集(&Z)", opens their windows from the menu, and opens the parts
// replacement window (512) from "パーツの置き換え(&S)..."; start-up installs
// them and exit takes them out.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxPartDialogForms.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxReplacePartUndoRecord.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxCopyAlongPathForm.h"
#include "operations/QxScaleFiguresForm.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The visible top-level dialog named by its id.
QDialog* scaleCopyDialog(const char* id) {
    // Top-level widgets include hidden ones, so the visibility test keeps a dialog that is closed
    // but not yet destroyed from being found.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            if (dialog->objectName() == QLatin1String(id) && dialog->isVisible())
                return dialog;
    return nullptr;
}

// True when all four pieces are in place: the makers of the two tool windows, the form for
// replacing a part and the maker of its undo record.
bool scaleCopyInstalled() {
    return static_cast<bool>(optionWindowMaker<QxScaleFiguresForm>()) &&
           static_cast<bool>(optionWindowMaker<QxCopyAlongPathForm>()) &&
           isCommandFormInstalled<QxReplaceBlockForm>() && isReplacePartUndoRecordMakerInstalled();
}

// Runs a whole program per test in its own settings folders. What the windows keep between uses
// and the application options are shared by the process, so they are reset or saved at the start
// and put back at the end. ExitInstance also runs here after a test that has already called it, so
// it has to bear a second call.
class ScaleCopyOperationsStartupTest : public ::testing::Test {
protected:
    ScaleCopyOperationsStartupTest()
        : settingsFolders(folder), savedOptions(getApplicationOptions()) {
        QxScaleFiguresForm::kept() = {};
        QxCopyAlongPathForm::kept() = {};
    }
    ~ScaleCopyOperationsStartupTest() override {
        // The program exits before the options and kept values are put back, so nothing it writes
        // on the way out reaches the next test.
        app.ExitInstance();
        getApplicationOptions() = savedOptions;
        QxScaleFiguresForm::kept() = {};
        QxCopyAlongPathForm::kept() = {};
    }

    // Refreshes the figure statistics first and the command states second, so that the action
    // reflects figures added or selected since the last call.
    bool enabled(int id) {
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();
        return app.mainFrame->action(id)->isEnabled();
    }
    // Makes an L-shaped line whose x runs from 0 to 10, with its middle at 5. The polyline takes
    // over the released shape and the document takes over the polyline, so the returned pointer is
    // borrowed.
    QxPolylineFigure* addSelectedPolyline() {
        auto shape = std::make_unique<QxPointListShape>();
        shape->setPoints({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
        auto* polyline = new QxPolylineFigure();
        polyline->setShape(shape.release());
        polyline->select(true);
        app.document->addFigure(polyline);
        return polyline;
    }

    // The order of these members matters: the settings folders are built from folder, and app,
    // declared last, is destroyed first, while its folders still exist.
    WqzTestFolder folder;
    endToEnd::SettingsFolders settingsFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
};

TEST_F(ScaleCopyOperationsStartupTest, StartUpInstallsTheWindowsAndTheRecordAndExitRemovesThem) {
    // Holds even after other tests in the same process because the fixture's destructor runs
    // ExitInstance each time.
    EXPECT_FALSE(scaleCopyInstalled());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(scaleCopyInstalled());
    app.ExitInstance();
    EXPECT_FALSE(scaleCopyInstalled());
}

TEST_F(ScaleCopyOperationsStartupTest, ScaleRunsFromItsMenuItemThroughItsWindow) {
    ASSERT_TRUE(app.InitInstance({}));
    QAction* item = menuWalk::itemAlong(*app.mainFrame, {"図形編集(&Z)"}, 32837);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("拡大/縮小..."));
    EXPECT_FALSE(enabled(32837)) << "no figure shown";
    QxPolylineFigure* polyline = addSelectedPolyline();
    ASSERT_TRUE(enabled(32837));

    item->trigger();
    // The scale window is not modal: trigger() returns with the operation running, so the test can
    // use the window directly without a timer.
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 16);
    QDialog* dialog = scaleCopyDialog("164");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("図形の拡大/縮小"));
    auto* factorX = dialog->findChild<Qx3DViewInputEdit*>(QStringLiteral("1020"));
    auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("1078"));
    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("2"));
    ASSERT_NE(factorX, nullptr);
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(close, nullptr);
    factorX->setText(QStringLiteral("2"));
    apply->click();
    const QxPointListVertex* first = polyline->getPointList()->getVertexRecord(0);
    // Scaling by 2 about the middle of the figure, x = 5, moves the first point from 0 to 5 + (0 -
    // 5) * 2 = -5.
    EXPECT_NEAR(first->x, -5.0, 1e-9);
    close->click();
    // Closing the window also ends the operation, and the applied scale stays as one undo step.
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    ASSERT_EQ(app.document->undoHistory().count(), 1);
    // Lets events queued by the closing be handled before the window is looked for again.
    QApplication::processEvents();
    EXPECT_EQ(scaleCopyDialog("164"), nullptr);
}

TEST_F(ScaleCopyOperationsStartupTest, CopyAlongAPathOpensItsWindowFromItsMenuItem) {
    ASSERT_TRUE(app.InitInstance({}));
    QAction* item = menuWalk::itemAlong(*app.mainFrame, {"図形編集(&Z)", "複製(&C)"}, 33137);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("経路に沿った複製(&P)..."));
    auto* point = new QxPointFigure(Qx3DPoint(0, 0, 0));
    // The selected point is what would be copied; the segment added after it is left unselected
    // and is there to serve as a path.
    point->select(true);
    app.document->addFigure(point);
    app.document->addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {10, 0, 0})));
    ASSERT_TRUE(enabled(33137));

    item->trigger();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 30);
    QDialog* dialog = scaleCopyDialog("370");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("経路に沿った複製"));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("2"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(ok->isEnabled()) << "no path picked yet";
    // Starting the operation clears the selection so that a path can be picked. Cancelling must
    // restore it and leave the two original figures without copies.
    EXPECT_FALSE(point->isSelected());
    cancel->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_TRUE(point->isSelected());
    EXPECT_EQ(app.document->getFigureList().size(), 2u);
}

TEST_F(ScaleCopyOperationsStartupTest, ReplacingAPartOpensWindow512AndGivesThePartTheCopies) {
    ASSERT_TRUE(app.InitInstance({}));
    auto part = std::make_unique<QxPart>();
    part->name = u"P";
    part->setFigures({new QxPointFigure(Qx3DPoint(0, 0, 0))}, false);
    // Keeps a plain pointer for the checks below, because release() leaves the unique_ptr empty
    // when the part goes into the document's list.
    QxPart* p = part.get();
    app.document->getPartList().push_back(part.release());
    // The two selected points at x = 4 and x = 6 are the replacement for the part's single point;
    // their middle is at 5.
    for (const double x : {4.0, 6.0}) {
        auto* figure = new QxPointFigure(Qx3DPoint(x, 0, 0));
        figure->select(true);
        app.document->addFigure(figure);
    }
    ASSERT_TRUE(enabled(33249));
    QAction* item = menuWalk::itemAlong(*app.mainFrame, {"編集(&E)", "パーツ(&T)"}, 33249);
    ASSERT_NE(item, nullptr);

    QString title;
    bool okWasDisabled = false;
    // The replacement window is modal, so its script is queued before the item is triggered and
    // runs inside the window's event loop.
    QTimer::singleShot(0, app.mainFrame, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("1926"));
        auto* centre = dialog->findChild<QPushButton*>(QStringLiteral("1542"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        if (list == nullptr || centre == nullptr || ok == nullptr) {
            // Closes the window before failing; otherwise its event loop would keep running and
            // trigger() would never return.
            dialog->reject();
            FAIL() << "controls of dialog 512 missing";
        }
        // Read before a row is chosen, since OK must stay disabled until there is a part to
        // replace.
        okWasDisabled = !ok->isEnabled();
        list->setCurrentRow(0);
        centre->click();
        ok->click();
    });
    item->trigger();
    EXPECT_EQ(title, QStringLiteral("既存パーツの置き換え"));
    EXPECT_TRUE(okWasDisabled);
    ASSERT_EQ(p->figures.size(), 2u);
    // The centre button puts the origin at the middle of the selection, so the copies lie at 4 - 5
    // = -1 and 6 - 5 = 1.
    EXPECT_NEAR(static_cast<QxPointFigure*>(p->figures[0])->getPoint().x, -1.0, 1e-6);
    EXPECT_NEAR(static_cast<QxPointFigure*>(p->figures[1])->getPoint().x, 1.0, 1e-6);
    ASSERT_EQ(app.document->undoHistory().count(), 1);
    ASSERT_TRUE(app.document->undoLastEdit());
    // Undo must give the same part object its single earlier figure back, so p is still valid
    // here.
    ASSERT_EQ(p->figures.size(), 1u);
}

} // namespace

// The running program puts "移動(&M)...", "回転(&R)...", "移動（2点で指定）(&2)..."
// and "回転（3点で指定）(3)..." into "図形編集(&Z)", starts each operation from
// its menu item with its Qt option window, and takes the windows away at
// exit. Typed into the move window, "適用" twice and "閉じる" move a selected
// segment by twice the typed value in one history entry; the right-drag
// choice reaches the settings file as "true".

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSettingsSections.h"
#include "app/controls/QxIconToggleButton.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMotionOperationDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveFiguresForm.h"
#include "operations/QxRotateByThreePointsForm.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The shown option window of the given class; null when none.
template <class Dialog> Dialog* motionStartupShownDialog() {
    // Visibility is part of the test because a closed window may still exist as a hidden widget.
    // This lets the same helper show that a window opened and, by returning null, that it closed.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(MotionOperationsStartupTest, MenuItemsStartTheOperationsWithTheirWindows) {
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder, endToEnd::madeFolder(folder.file("home")));
    const QxApplicationOptions savedOptions = getApplicationOptions();
    // Starts from off, so that the single click on the check box further down turns it on and the
    // saved "true" can only come from that click.
    getApplicationOptions().rotateFiguresByRightDragWhileMoving = false;
    EXPECT_FALSE(optionWindowMaker<QxMoveFiguresForm>());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        EXPECT_TRUE(optionWindowMaker<QxMoveFiguresForm>());

        // Each row holds the command id, its text and the interaction mode it starts. The loops
        // use the id and the text; the modes are checked one by one further down.
        const struct {
            int id;
            QString text;
            int mode;
        } expected[] = {{33733, "移動(&M)...", 11},
                        {33735, "回転(&R)...", 12},
                        {32964, "移動（2点で指定）(&2)...", 14},
                        {33186, "回転（3点で指定）(3)...", 15}};
        // Nothing is selected yet, so all four commands must be disabled. The statistics are
        // renewed before the command states, and the same order is repeated after the selection.
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        for (const auto& e : expected) {
            QAction* item = menuWalk::itemAlong(frame, {"図形編集(&Z)"}, e.id);
            ASSERT_NE(item, nullptr) << e.id;
            EXPECT_EQ(item->text(), e.text);
            EXPECT_FALSE(frame.commands().state(e.id).enabled) << e.id;
        }

        // Lies on the x axis from 0 to 2, so a move along X shows directly in both ends.
        auto* segment = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {2, 0, 0}));
        app.document->addFigure(segment);
        segment->select(true);
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        for (const auto& e : expected)
            EXPECT_TRUE(frame.commands().state(e.id).enabled) << e.id;

        // Move: the window opens; X = 10, "適用" twice, "閉じる".
        menuWalk::itemAlong(frame, {"図形編集(&Z)"}, 33733)->trigger();
        // Mode 11 belongs to the move, and 0 below means that no operation is running. The mode
        // and the window are checked separately because either could stay behind without the
        // other.
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 11);
        frame.updateCommandStates();
        EXPECT_TRUE(frame.commands().state(33733).checked);
        auto* move = motionStartupShownDialog<QxMoveFiguresDlg>();
        ASSERT_NE(move, nullptr);
        // The expand button shows its icon alone, no text over it.
        auto* expand = move->findChild<QxIconToggleButton*>();
        ASSERT_NE(expand, nullptr);
        EXPECT_TRUE(expand->text().isEmpty()) << expand->text().toStdString();
        EXPECT_FALSE(expand->icon().isNull());
        auto* moveX = move->findChild<QLineEdit*>(QStringLiteral("1071"));
        ASSERT_NE(moveX, nullptr);
        moveX->setText(QStringLiteral("10"));
        // setText emits textChanged but not textEdited, which Qt keeps for input by the user.
        // Emitting it by hand makes the window treat the 10 as typed.
        Q_EMIT moveX->textEdited(moveX->text());
        auto* apply = move->findChild<QPushButton*>(QStringLiteral("1078"));
        ASSERT_NE(apply, nullptr);
        // Each click moves the segment by the typed 10 from where it is now. The ends go from 0
        // and 2 to 10 and 12, then to 20 and 22, which is what the vertices show after the window
        // is closed.
        apply->click();
        apply->click();
        auto* rightDrag = move->findChild<QCheckBox*>(QStringLiteral("2341"));
        ASSERT_NE(rightDrag, nullptr);
        rightDrag->click();
        // The option changes at the click itself, while the window is still open, and does not
        // wait for it to close.
        EXPECT_TRUE(getApplicationOptions().rotateFiguresByRightDragWhileMoving);
        auto* close = move->findChild<QPushButton*>(QStringLiteral("2"));
        ASSERT_NE(close, nullptr);
        close->click();
        // Lets the events posted by the close run before the mode and the window are looked at.
        QApplication::processEvents();
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
        EXPECT_EQ(motionStartupShownDialog<QxMoveFiguresDlg>(), nullptr);
        std::vector<Qx3DPoint> ends;
        segment->getVertices(ends);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_NEAR(ends[0].x, 20.0, 1e-9);
        EXPECT_NEAR(ends[1].x, 22.0, 1e-9);
        const QxUndoHistory& history = app.document->undoHistory();
        // The position is used as an index just below, so a history without a current record must
        // stop the test here.
        ASSERT_GE(history.position(), 0);
        std::u16string name;
        history.record(history.position())->getName(name);
        EXPECT_EQ(name, u"図形の移動");

        // The other three open their windows; closing them ends them.
        menuWalk::itemAlong(frame, {"図形編集(&Z)"}, 33735)->trigger();
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 12);
        auto* rotate = motionStartupShownDialog<QxRotateFiguresDlg>();
        ASSERT_NE(rotate, nullptr);
        // Rejecting the window must also end the operation behind it, which the return to mode 0
        // shows.
        rotate->reject();
        QApplication::processEvents();
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);

        menuWalk::itemAlong(frame, {"図形編集(&Z)"}, 32964)->trigger();
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 14);
        auto* twoPoints = motionStartupShownDialog<QxMoveByTwoPointsDlg>();
        ASSERT_NE(twoPoints, nullptr);
        // Both points still at the origin: OK refuses and the window stays.
        QStringList messages;
        // Collects the message instead of letting a box open, which would block the test. The
        // lambda refers to the local list, so the handler must not stay installed beyond this
        // block.
        const QxDialogMessageHandler previous = setDialogMessageHandler(
            [&messages](QWidget*, const QString& text) { messages.push_back(text); });
        auto* ok = twoPoints->findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(ok, nullptr);
        ok->click();
        // Put back right after the click and before the checks, since a failing ASSERT returns at
        // once.
        setDialogMessageHandler(previous);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.front(), QStringLiteral("第1点と第2点には違う点を指定して下さい。"));
        // The refused OK must leave the operation running, so the mode is still 14 and the window
        // can be rejected next.
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 14);
        twoPoints->reject();
        QApplication::processEvents();
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);

        menuWalk::itemAlong(frame, {"図形編集(&Z)"}, 33186)->trigger();
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 15);
        auto* threePoints = motionStartupShownDialog<QxRotateByThreePointsDlg>();
        ASSERT_NE(threePoints, nullptr);
        // Its menu item again ends it.
        menuWalk::itemAlong(frame, {"図形編集(&Z)"}, 33186)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);

        // Saves on request, so the file can be read while the program is still running.
        ASSERT_TRUE(app.saveSettings());
        QFile file(QString::fromStdString(settingsFilePath()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Searches the raw bytes for the tag together with its value, so a file that holds the tag
        // with "false" does not pass.
        EXPECT_TRUE(text.contains("<RotateFiguresByRightDragWhileMoving>true<"));

        app.ExitInstance();
        // The makers are looked up without the program object, so they would outlast it if the
        // exit did not take them out.
        EXPECT_FALSE(optionWindowMaker<QxMoveFiguresForm>());
        EXPECT_FALSE(optionWindowMaker<QxRotateByThreePointsForm>());
    }
    // The options are shared by the whole process. They go back only after the program is gone, so
    // nothing it does on its way out can change them again.
    getApplicationOptions() = savedOptions;
}

} // namespace

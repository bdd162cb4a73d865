// Under the program's own start-up, the move window ("図形の移動") refuses
// what its fields cannot take: a number beyond the fields' range, an empty
// field and a lone "-" are named in the standard message when "適用" is
// pressed, the field keeps its text and the focus, and nothing moves.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxMotionOperationDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "tests/support/gui_focus.h"
#include "view/Qx3DViewManager.h"
#include "view/QxDialogMessage.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the first visible move window among the application's top-level widgets, or null when none
// is showing. A move window that exists but is hidden is passed over.
QxMoveFiguresDlg* shownMoveDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QxMoveFiguresDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(MoveDialogNumbersExclusiveDisplayTest, ApplyRefusesWhatTheFieldsCannotTake) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    std::vector<std::string> messages;
    // The handler writes into the local list by reference, so the list must outlive its
    // installation. The previous handler is kept and goes back in only after the program's block
    // below has closed.
    const QxDialogMessageHandler previous = setDialogMessageHandler(
        [&messages](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        // The segment runs from x = 0 to x = 2. Its first end, at x = 0, is what the test
        // measures, so a move by some amount in X shows up directly as that coordinate.
        auto* segment = new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {2, 0, 0}));
        app.document->addFigure(segment);
        segment->select(true);
        // The selection is counted first and the command states are derived after it. A disabled
        // QAction ignores trigger(), so stale states could keep the window from opening.
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        menuWalk::itemAlong(frame, {"図形編集(&Z)"}, 33733)->trigger();
        QxMoveFiguresDlg* dialog = shownMoveDialog();
        ASSERT_NE(dialog, nullptr);
        // A widget reports hasFocus() only while its window is active, and the focus check in the
        // loop depends on this.
        ASSERT_TRUE(activateWindowForTest(dialog));
        // The fields show once the window is expanded.
        auto* expand = dialog->findChild<QxIconToggleButton*>();
        ASSERT_NE(expand, nullptr);
        QTest::mouseClick(expand, Qt::LeftButton);
        QApplication::processEvents();
        auto* moveX = dialog->findChild<QLineEdit*>(QStringLiteral("1071"));
        auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("1078"));
        ASSERT_NE(moveX, nullptr);
        ASSERT_NE(apply, nullptr);
        // Reads the vertices afresh on each call, so every check sees the figure's present
        // position.
        const auto firstX = [segment] {
            std::vector<Qx3DPoint> ends;
            segment->getVertices(ends);
            return ends.at(0).x;
        };

        const std::string number = "数値を入力してください。";
        // Two kinds of refusal: 999999999999999 is a number, but about 1e15 and so past the 1e8
        // limit, and gets the message with the range. The other three are not numbers and get the
        // plain request for one.
        const struct {
            const char* typed;
            std::string message;
        } refused[] = {
            {"999999999999999", "-1e+08 から 1e+08 までの数値を入力してください。"},
            {"", number},
            {"-", number},
            {"1.2.3", number},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.typed);
            moveX->setFocus(Qt::TabFocusReason);
            // Backspace empties the field before typing. The row with the empty text types
            // nothing, so without this step the previous row's text would remain.
            moveX->selectAll();
            QTest::keyClick(moveX, Qt::Key_Backspace);
            QTest::keyClicks(moveX, QString::fromUtf8(c.typed));
            messages.clear();
            QTest::mouseClick(apply, Qt::LeftButton);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages.front(), c.message);
            EXPECT_EQ(moveX->text(), QString::fromUtf8(c.typed));
            EXPECT_TRUE(moveX->hasFocus());
            // The coordinate is still 0 after each row because no refused row may move the
            // segment, so the rows need no reset between them.
            EXPECT_DOUBLE_EQ(firstX(), 0.0);
        }

        // A value the field takes is applied.
        moveX->selectAll();
        // The field still holds the refused 1.2.3, all selected, so the 5 replaces it. The end
        // then goes from 0 to 5, which also shows that nothing from the refused rows was added.
        QTest::keyClicks(moveX, QStringLiteral("5"));
        messages.clear();
        QTest::mouseClick(apply, Qt::LeftButton);
        EXPECT_TRUE(messages.empty());
        EXPECT_NEAR(firstX(), 5.0, 1e-9);
        app.viewManager->resetToDefaultInteraction();
        app.ExitInstance();
    }
    setDialogMessageHandler(previous);
}

} // namespace

// Under the program's own start-up: points placed with the point operation
// are taken back by choosing an earlier entry of the history combo, and the
// key P runs the history bar's last command again.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "interaction/QxPlacingOperations.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/point_placing_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "tests/support/gui_focus.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Clicks points into the plan view, steps back through the history combo, then counts visible
// editing views to see whether a command ran. Each stage needs the one before it: the window is
// active before input is sent, and the point dialog is closed, with the interaction mode back at
// 0, before the combo is used. The figure count and the view count are compared with values read
// earlier in the test, so neither start-up figures nor the view layout matter.
class HistoryEndToEndExclusiveDisplayTest : public PointPlacingStartupTest {
protected:
    int shownViews() {
        int n = 0;
        for (Qx3DView* view : app.viewManager->getEditingViews())
            n += view->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(HistoryEndToEndExclusiveDisplayTest, TheComboTakesBackPointsAndKeyPRepeatsTheLastCommand) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMainFrame& frame = *app.mainFrame;
    ASSERT_TRUE(activateWindowForTest(&frame));
    settle();
    CMy3DViewDoc& doc = *app.document;
    const std::size_t before = doc.getFigureList().size();

    ASSERT_TRUE(startPlacingOperation(*app.viewManager, addPointMode));
    QWidget* dialog = shownDialog("157");
    ASSERT_NE(dialog, nullptr);
    Qx3DView* view = planView();
    ASSERT_NE(view, nullptr);
    const QSize size = view->size();
    // The clicks lie on the view's diagonal at a quarter, half and three quarters: a 400 by 200
    // view gets (100, 50), (200, 100) and (300, 150).
    for (int i = 1; i <= 3; ++i)
        QTest::mouseClick(view, Qt::LeftButton, {},
                          QPoint(size.width() * i / 4, size.height() * i / 4));
    settle();
    ASSERT_EQ(doc.getFigureList().size(), before + 3);
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    settle();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 0);

    QComboBox* combo = frame.findHistoryComboButton();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("2 点の追加"));
    ASSERT_TRUE(combo->isEnabled());
    combo->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the signal
    // is sent by hand.
    emit combo->activated(1);
    settle();
    EXPECT_EQ(doc.getFigureList().size(), before + 1) << "two points gone";
    EXPECT_EQ(combo->currentIndex(), 1);

    const int views = shownViews();
    frame.action(33240)->trigger();
    settle();
    const int toggled = shownViews();
    EXPECT_NE(toggled, views);
    ASSERT_FALSE(frame.historyCommands().empty());
    EXPECT_EQ(frame.historyCommands().front(), 33240);
    // A second run of the same toggle must bring back the first count, which tells a repeat from a
    // key press that did nothing.
    QTest::keyClick(&frame, Qt::Key_P);
    settle();
    EXPECT_EQ(shownViews(), views) << "P ran 33240 again";
}

} // namespace

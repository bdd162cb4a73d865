// Under the program's own start-up: Ctrl+Z and Ctrl+Y pressed in quick
// succession, each press delivered through the window system as a keyboard
// would, take back and redo one step per press, none lost while the views
// catch up with the previous one.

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

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class FastUndoRedoExclusiveDisplayTest : public PointPlacingStartupTest {
protected:
    // Places `count` points with the point operation, one undo step each.
    void placePoints(int count) {
        ASSERT_TRUE(startPlacingOperation(*app.viewManager, addPointMode));
        QWidget* dialog = shownDialog("157");
        ASSERT_NE(dialog, nullptr);
        Qx3DView* view = planView();
        ASSERT_NE(view, nullptr);
        const QSize size = view->size();
        for (int i = 0; i < count; ++i)
            QTest::mouseClick(view, Qt::LeftButton, {},
                              QPoint(size.width() * (1 + i % 8) / 10,
                                     size.height() * (1 + i / 8) / 10));
        settle();
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        settle();
    }
    // Presses the key `count` times, 5 ms apart, at the window's focus
    // widget through the window system's key path (shortcuts included),
    // with the event loop running between the presses.
    void pressQuickly(QWindow* window, Qt::Key key, int count) {
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(window, key, Qt::ControlModifier);
            QTest::qWait(5);
        }
        QTest::qWait(200);
        settle();
    }
};

TEST_F(FastUndoRedoExclusiveDisplayTest, EveryQuickPressTakesOneStep) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMainFrame& frame = *app.mainFrame;
    ASSERT_TRUE(activateWindowForTest(&frame));
    settle();
    CMy3DViewDoc& doc = *app.document;
    const std::size_t before = doc.getFigureList().size();
    constexpr int placed = 40;
    placePoints(placed);
    ASSERT_EQ(doc.getFigureList().size(), before + placed);
    ASSERT_EQ(doc.undoHistory().position(), placed - 1);
    ASSERT_TRUE(activateWindowForTest(&frame));
    QWindow* window = frame.windowHandle();
    ASSERT_NE(window, nullptr);

    pressQuickly(window, Qt::Key_Z, 30);
    EXPECT_EQ(doc.undoHistory().position(), placed - 31) << "one step back per Ctrl+Z";
    EXPECT_EQ(doc.getFigureList().size(), before + placed - 30);

    pressQuickly(window, Qt::Key_Y, 20);
    EXPECT_EQ(doc.undoHistory().position(), placed - 11) << "one step forward per Ctrl+Y";
    EXPECT_EQ(doc.getFigureList().size(), before + placed - 10);

    // Alternating keys end where they began.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(window, i % 2 == 0 ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        QTest::qWait(5);
    }
    QTest::qWait(200);
    settle();
    EXPECT_EQ(doc.undoHistory().position(), placed - 11);
}

} // namespace


// The progress and end panes of the render window: their controls, the
// places the controls keep as a pane changes width, and the buttons.

#include "app/render/QxRenderWndEndMessagePane.h"
#include "app/render/QxRenderWndProgressPane.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test builds one pane on its own, with no render window around it, and drives it through its
// setters, its buttons and its resize events. Controls are looked up by the numeric id in their
// object name and must be the same objects the accessors return. A press reaches the owner only
// through the callbacks pause, stop and closeRequested, so the tests plug in counting lambdas.
// Tests that send mouse clicks first wait until the pane is exposed; the one on the progress
// pane's layout works on a hidden pane.
TEST(RenderWndPanesTest, ProgressPaneHasItsControlsUnderTheirIds) {
    QxRenderWnd_RenderingProgressDlg pane;
    EXPECT_EQ(pane.findChild<QProgressBar*>(QStringLiteral("1014")), pane.progressBar());
    EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("1129")), pane.rowText());
    EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("1130")), pane.timeText());
    EXPECT_EQ(pane.findChild<QPushButton*>(QStringLiteral("1774")), pane.pauseButton());
    EXPECT_EQ(pane.findChild<QPushButton*>(QStringLiteral("1772")), pane.stopButton());
    EXPECT_EQ(pane.progressBar()->minimum(), 0);
    EXPECT_EQ(pane.progressBar()->maximum(), 100);
    EXPECT_EQ(pane.pauseButton()->text(), QStringLiteral("一時停止"));
    EXPECT_EQ(pane.stopButton()->text(), QStringLiteral("中止"));

    // All three displays get content first, so that the empty state after clear() can only come
    // from clear().
    pane.setProgress(37);
    pane.setRowText(u"2 / 200");
    pane.setTimeText(u"0:0:5");
    pane.clear();
    EXPECT_EQ(pane.progressBar()->value(), 0);
    EXPECT_TRUE(pane.rowText()->text().isEmpty());
    EXPECT_TRUE(pane.timeText()->text().isEmpty());
}

TEST(RenderWndPanesTest, ProgressBarStretchesAndTheButtonsKeepToTheRightEdge) {
    QxRenderWnd_RenderingProgressDlg pane;
    // The last step shrinks from 800 to 300: places must follow from the width at hand, not only
    // grow with it.
    for (const int width : {226, 500, 800, 300}) {
        // A hidden widget gets its resize event only when shown: hand it over.
        const QSize old = pane.size();
        pane.resize(width, pane.height());
        QResizeEvent resized(pane.size(), old);
        QApplication::sendEvent(&pane, &resized);
        const QRect bar = pane.progressBar()->geometry();
        const QRect stop = pane.stopButton()->geometry();
        const QRect pause = pane.pauseButton()->geometry();
        EXPECT_EQ(bar.width(), width) << width;
        // The edge is taken as x + width because QRect::right() gives one pixel less.
        EXPECT_EQ(stop.x() + stop.width(), bar.x() + bar.width()) << width;
        EXPECT_EQ(pause.x() + pause.width() + 5, stop.x()) << width;
        EXPECT_EQ(pause.y(), stop.y()) << width;
    }
}

TEST(RenderWndPanesTest, ProgressButtonsCallPauseAndStop) {
    QxRenderWnd_RenderingProgressDlg pane;
    int pauses = 0;
    int stops = 0;
    // Odd presses set 再開 and even ones 一時停止, so the second press has to bring the first caption
    // back. The pane does not change the caption by itself here; the handler does.
    pane.pause = [&] {
        ++pauses;
        pane.setPauseText(pauses % 2 == 1 ? u"再開" : u"一時停止");
    };
    pane.stop = [&] { ++stops; };
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QTest::mouseClick(pane.pauseButton(), Qt::LeftButton);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(pane.pauseButton()->text(), QStringLiteral("再開"));
    QTest::mouseClick(pane.stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    QTest::mouseClick(pane.pauseButton(), Qt::LeftButton);
    EXPECT_EQ(pane.pauseButton()->text(), QStringLiteral("一時停止"));
}

TEST(RenderWndPanesTest, EndPaneShowsItsMessageAndCloseAsksTheWindow) {
    QxRenderWnd_RenderingEndMessageDlg pane;
    EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("2123")), pane.messageText());
    EXPECT_EQ(pane.findChild<QPushButton*>(QStringLiteral("1320")), pane.closeButton());
    EXPECT_EQ(pane.closeButton()->text(), QStringLiteral("閉じる"));
    pane.setMessage(u"レンダリング終了：59秒");
    EXPECT_EQ(pane.message(), u"レンダリング終了：59秒");
    EXPECT_EQ(pane.messageText()->text(), QStringLiteral("レンダリング終了：59秒"));

    int closes = 0;
    // The handler only counts, so the press has to arrive as a request to the owner.
    pane.closeRequested = [&] { ++closes; };
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QTest::mouseClick(pane.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST(RenderWndPanesTest, EndPaneTextStretchesAndCloseKeepsItsDistanceToTheRight) {
    QxRenderWnd_RenderingEndMessageDlg pane;
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // The sizes are read after the pane is exposed, when its layout has been applied, and serve as
    // the base for the differences below.
    const int textWidth = pane.messageText()->width();
    // right() lies one pixel inside the true edge, here and in the later check alike, so the
    // offset cancels out.
    const int rightGap = pane.width() - pane.closeButton()->geometry().right();
    pane.resize(pane.width() + 120, pane.height());
    QApplication::processEvents();
    EXPECT_EQ(pane.messageText()->width(), textWidth + 120);
    EXPECT_EQ(pane.width() - pane.closeButton()->geometry().right(), rightGap);
}

} // namespace

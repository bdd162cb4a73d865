// The shared windows of the document commands: the progress window (220),
// modeless and painted from setProgress, and the message list (288).

#include "app/dialogs/QxCalcProgressDlg.h"
#include "app/dialogs/QxCommandBusy.h"
#include "app/dialogs/QxMessageListDlg.h"
#include "tests/app/dialog_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the progress window first: its initial state, the conversion of a fraction to a
// percentage, the transfer of its texts and the busy state it holds while it exists. A counting
// widget then shows that setProgress() paints the window without delivering events queued for
// others, which arrive once the window is gone. The last tests run the message list modally, with
// a callback that inspects the shown dialog and clicks its button so that exec() returns.
TEST(CalcProgressDialog, IsAHiddenModelessToolWindowWithEmptyTexts) {
    QWidget owner;
    QxCalcProgressDlg dialog(&owner);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("220"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("計算中..."));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_EQ(dialog.parentWidget(), &owner);
    auto* bar = dialogTest::child<QProgressBar>(dialog, 1014);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(dialogTest::child<QLineEdit>(dialog, 1003)->isReadOnly());
    EXPECT_TRUE(dialogTest::child<QLineEdit>(dialog, 1008)->isReadOnly());
    EXPECT_TRUE(dialog.shownTaskText().isEmpty());
    EXPECT_TRUE(dialog.shownCounterText().isEmpty());
}

TEST(CalcProgressDialog, ProgressIsTruncatedAndOutOfRangeShowsFull) {
    QxCalcProgressDlg dialog;
    dialog.show();
    struct Case {
        double fraction;
        int shown;
    };
    // The percentage is cut, not rounded: 0.999 gives 99. Fractions outside 0 to 1 show a full bar
    // on either side, so -0.2 gives 100 and not 0, while 0.0 itself is in range and shows 0.
    for (const Case c : {Case{0.999, 99}, Case{1.5, 100}, Case{-0.2, 100}, Case{0.5, 50},
                         Case{0.0, 0}}) {
        dialog.setProgress(c.fraction);
        EXPECT_EQ(dialog.progressValue(), c.shown) << c.fraction;
    }
}

TEST(CalcProgressDialog, TextsReachTheControlsWithTheNextProgress) {
    QxCalcProgressDlg dialog;
    dialog.taskText = QStringLiteral("三角形メッシュの作成中...");
    dialog.counterText = QStringLiteral("3/10");
    EXPECT_TRUE(dialog.shownTaskText().isEmpty()) << "set, not transferred";
    dialog.show();
    dialog.setProgress(0.3);
    EXPECT_EQ(dialog.shownTaskText(), QStringLiteral("三角形メッシュの作成中..."));
    EXPECT_EQ(dialog.shownCounterText(), QStringLiteral("3/10"));
    dialog.counterText = QStringLiteral("4/10");
    // Moves the texts into the controls without a new progress value, where the first transfer
    // above came along with setProgress().
    dialog.transferTexts();
    EXPECT_EQ(dialog.shownCounterText(), QStringLiteral("4/10"));
}

TEST(CalcProgressDialog, MarksTheProgramBusyWhileItLives) {
    int ended = 0;
    // The handler holds a reference to a local counter, so it is removed again at the end of the
    // test, before the counter goes out of scope.
    QxCommandBusy::setEndedHandler([&ended] { ++ended; });
    EXPECT_FALSE(QxCommandBusy::active());
    {
        auto outer = std::make_unique<QxCalcProgressDlg>();
        EXPECT_TRUE(QxCommandBusy::active());
        {
            // Busy marks nest. Destroying this inner window must neither clear the busy state nor
            // call the handler; that happens once, when the outer window goes, so the count stays
            // 0 here and reaches 1 after the outer block.
            QxCalcProgressDlg inner;
            EXPECT_TRUE(QxCommandBusy::active());
        }
        EXPECT_TRUE(QxCommandBusy::active());
        EXPECT_EQ(ended, 0);
    }
    EXPECT_FALSE(QxCommandBusy::active());
    EXPECT_EQ(ended, 1);
    QxCommandBusy::setEndedHandler(nullptr);
}

// Counts the events of one type that reach it.
class CalcProgressEventCounter : public QPushButton {
public:
    explicit CalcProgressEventCounter(QEvent::Type type) : type_(type) {
        // Large enough to contain the point (5, 5) that the mouse case presses.
        setFixedSize(40, 20);
    }
    int count = 0;

protected:
    // Sees an event at the moment it is delivered, not when it is posted, which is what the test
    // has to tell apart. The event is passed on after counting, so the button still behaves as
    // usual.
    bool event(QEvent* event) override {
        if (event->type() == type_)
            ++count;
        return QPushButton::event(event);
    }

private:
    QEvent::Type type_;
};

TEST(CalcProgressDialog, PaintsWhileNoEventOfAnyKindIsProcessed) {
    // Events that wait on the queue when the computation calls setProgress:
    // none may reach its receiver before the computation has ended, and
    // every one arrives, once, afterwards.
    struct Case {
        const char* name;
        QEvent::Type counted;
        std::function<void(CalcProgressEventCounter&)> post;
    };
    // Registered at run time, so the number doesn't clash with Qt's own event types and nothing
    // else raises the count.
    const QEvent::Type custom = static_cast<QEvent::Type>(QEvent::registerEventType());
    const Case cases[] = {
        {"posted event of another object", custom,
         [custom](CalcProgressEventCounter& w) {
             // The event queue takes ownership of a posted event and deletes it after delivery, so
             // it has to be created with new.
             QCoreApplication::postEvent(&w, new QEvent(custom));
         }},
        {"queued call", QEvent::MetaCall,
         [](CalcProgressEventCounter& w) {
             // A queued call travels to its receiver as a MetaCall event, which is why this case
             // counts that type.
             QMetaObject::invokeMethod(&w, [] {}, Qt::QueuedConnection);
         }},
        {"zero timer", QEvent::Timer, [](CalcProgressEventCounter& w) { w.startTimer(0); }},
        {"mouse click", QEvent::MouseButtonRelease,
         [](CalcProgressEventCounter& w) {
             const QPointF at(5, 5);
             QCoreApplication::postEvent(
                 &w, new QMouseEvent(QEvent::MouseButtonPress, at, w.mapToGlobal(at),
                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
             // The button being released is the left one, but the set of buttons still held is
             // empty by then, hence NoButton. Only this second half of the click is counted.
             QCoreApplication::postEvent(
                 &w, new QMouseEvent(QEvent::MouseButtonRelease, at, w.mapToGlobal(at),
                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
         }},
        {"key press", QEvent::KeyPress,
         [](CalcProgressEventCounter& w) {
             QCoreApplication::postEvent(
                 &w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
         }},
        {"repaint of another window", QEvent::Paint,
         [](CalcProgressEventCounter& w) { w.update(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalcProgressEventCounter receiver(c.counted);
        receiver.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&receiver));
        // Delivers what showing the receiver has queued, such as its first paint, before the count
        // is reset. Left in the queue, that paint could be counted in the repaint case as if
        // update() had caused it.
        QCoreApplication::processEvents();
        receiver.count = 0;
        {
            QxCalcProgressDlg dialog;
            dialog.taskText = QStringLiteral("陰線処理の計算中...");
            dialog.show();
            // Posted after the dialog is shown and before the first setProgress(), so the event is
            // already waiting during all three calls.
            c.post(receiver);
            // Read after show(), so that a paint done by showing the window doesn't count toward
            // the three expected from the loop.
            const int paintsBefore = dialog.paintCount();
            for (const double fraction : {0.2, 0.4, 0.6}) {
                dialog.setProgress(fraction);
                EXPECT_EQ(receiver.count, 0) << "during the computation at " << fraction;
            }
            // Painted by the calls themselves, although the window system's
            // expose of the new window is still waiting.
            EXPECT_GE(dialog.paintCount(), paintsBefore + 3);
            EXPECT_EQ(dialog.progressValue(), 60);
        }
        // The inner block has destroyed the dialog, so the computation counts as ended. qWaitFor()
        // runs the event loop until the event arrives or the wait times out. At least one arrival
        // is asked for, since the zero timer keeps firing.
        EXPECT_TRUE(QTest::qWaitFor([&receiver] { return receiver.count > 0; }))
            << "lost instead of delivered after the computation";
    }
}

TEST(MessageListDialog, ShowsTheTitleAndTheLinesAndCloses) {
    QxMessageListDlg dialog(QStringLiteral("ライトの一覧"));
    dialog.text = QStringLiteral("ライト1\r\nライト2\r\n");
    // Set up before exec(), which blocks; the click on button 1 at the end of the callback is what
    // lets it return Accepted.
    dialogTest::whenShown([](QWidget* shown) {
        EXPECT_EQ(shown->objectName(), QStringLiteral("288"));
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("ライトの一覧"));
        auto* text = dialogTest::child<QPlainTextEdit>(shown, "1003");
        EXPECT_TRUE(text->isReadOnly());
        // The carriage returns of the CR LF pairs are gone from the edit's plain text, while the
        // line break at the end stays.
        EXPECT_EQ(text->toPlainText(), QStringLiteral("ライト1\nライト2\n"));
        auto* close = dialogTest::child<QPushButton>(shown, "1");
        EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
        EXPECT_TRUE(close->isDefault());
        close->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// A notice longer than the box is wide (the 3DS export's) wraps: no
// horizontal scroll bar, and every line of it within the visible width.
TEST(MessageListDialog, ALongNoticeWrapsAndShowsWhole) {
    const QString notice = QStringLiteral(
        "三角形数が65535を超える三角形メッシュがありました。これらの三角形メッシュは出力されません。");
    QxMessageListDlg dialog(QStringLiteral("メッセージ"));
    dialog.text = notice;
    dialogTest::whenShown([&notice](QWidget* shown) {
        auto* text = dialogTest::child<QPlainTextEdit>(shown, "1003");
        EXPECT_EQ(text->toPlainText(), notice);
        EXPECT_FALSE(text->horizontalScrollBar()->isVisible());
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << "nothing lies past the right edge";
        EXPECT_FALSE(text->verticalScrollBar()->isVisible()) << "the wrapped lines all show";
        // The notice has no line break of its own and so forms a single block; more than one
        // layout line in that block can only come from wrapping.
        EXPECT_GT(text->document()->firstBlock().layout()->lineCount(), 1) << "the notice is wrapped";
        dialogTest::child<QPushButton>(shown, "1")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

} // namespace

// The version check on the real main window with an injected transfer: the
// start rule, the notice in the status bar, the alert, the read limit and
// the abort when the frame closes. Nothing here touches the network.

#include "app/QxVersionNotice.h"
#include "app/Qx3DViewStatusBar.h"
#include "app/dialogs/QxNewVersionAlertDlg.h"
#include "app/QxVersionReply.h"
#include "tests/app/main_frame_fixture.h"

#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the test sees of the transfers it handed out.
struct FetchLog {
    // Counts calls of the fetch function, so 0 proves that a refused start never got as far as
    // asking for a transfer.
    int requests = 0;
    QUrl url;
    // Set by abort() and not reset, so it covers every transfer the test has handed out so far.
    bool aborted = false;
    // Becomes null by itself when the request is destroyed, which lets a test see whether the
    // transfer still exists without owning it.
    QPointer<QxVersionRequest> current;
};

// A transfer that does nothing by itself: the test plays the server by emitting its received and
// finished signals.
class ScriptedRequest : public QxVersionRequest {
public:
    explicit ScriptedRequest(FetchLog& log) : log(log) {}
    void abort() override { log.aborted = true; }

    FetchLog& log;
};

class QxVersionNoticeTest : public MainFrameFixture {
protected:
    // Builds fresh settings on each call, so a test can change one value without touching the next
    // start. The marker and lock are real files in the test's own folder. The fetch function
    // captures the fixture and writes to its log, so it must not be called after the fixture is
    // gone.
    QxVersionCheck::Settings settings() {
        QxVersionCheck::Settings made;
        made.serverAddress = QStringLiteral("https://example.invalid");
        made.markerPath = QString::fromStdString(root.file("noVersionCheck.txt"));
        made.lockPath = QString::fromStdString(root.file("version-check.lock"));
        made.fetch = [this](const QUrl& url) -> std::unique_ptr<QxVersionRequest> {
            ++log.requests;
            log.url = url;
            auto request = std::make_unique<ScriptedRequest>(log);
            // Noted before the unique_ptr is returned, as ownership then passes to the caller.
            log.current = request.get();
            return request;
        };
        return made;
    }

    Qx3DViewStatusBar& statusBar() {
        auto* bar = qobject_cast<Qx3DViewStatusBar*>(frame->statusBar());
        EXPECT_NE(bar, nullptr);
        return *bar;
    }

    // Delivers the reply in pieces and then reports success. The request is looked up again before
    // each emit, because handling a piece may destroy it; the loop then ends and no finish is
    // sent. The last piece is simply shorter when the size is no multiple of the chunk.
    void answer(const QByteArray& reply, int chunk = 4096) {
        for (qsizetype at = 0; at < reply.size() && log.current != nullptr; at += chunk) {
            emit log.current->received(reply.mid(at, chunk));
        }
        if (log.current != nullptr) {
            emit log.current->finished(true);
        }
        settle();
    }

    FetchLog log;
};

TEST_F(QxVersionNoticeTest, NewerVersionShowsIconAndAlert) {
    createFrame();
    Qx3DViewStatusBar& bar = statusBar();
    ASSERT_NE(startVersionCheck(*frame, settings()), nullptr);
    EXPECT_EQ(log.requests, 1);
    // The check appends the path to the configured server address.
    EXPECT_EQ(log.url, QUrl(QStringLiteral("https://example.invalid/info/Version.aspx")));
    EXPECT_FALSE(bar.noticePending());
    EXPECT_EQ(bar.noticePane()->width(), Qx3DViewStatusBar::noticePaneWidth);

    // Pointing at the empty pane before a result opens nothing.
    QEnterEvent early(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers at once, so the result can be checked on the next line without running
    // the event loop.
    QCoreApplication::sendEvent(bar.noticePane(), &early);
    EXPECT_EQ(bar.noticeBalloon()->lastAlert(), nullptr);

    answer("<Version><BODY>3.0</BODY></Version>");
    EXPECT_TRUE(bar.noticePending());
    EXPECT_EQ(bar.newVersionText(), QStringLiteral("Version 3.0"));
    EXPECT_FALSE(bar.noticePane()->pixmap().isNull());
    EXPECT_EQ(bar.noticePane()->pixmap().size(), QSize(16, 16));

    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(bar.noticePane(), &enter);
    QxNewVersionAlertDlg* alert = bar.noticeBalloon()->lastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("お知らせ"));
    EXPECT_TRUE(alert->windowFlags().testFlag(Qt::FramelessWindowHint));
    // An opacity of 200 out of 255 is about 0.784; the tolerance leaves room for rounding by the
    // window system.
    EXPECT_NEAR(alert->windowOpacity(), 200.0 / 255.0, 0.01);
    auto* version = alert->findChild<QLabel*>(QStringLiteral("2281"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Version 3.0"));
    EXPECT_NE(alert->findChild<QLabel*>(QStringLiteral("2282")), nullptr);
    alert->close(); // as its timer does
    settle();
}

TEST_F(QxVersionNoticeTest, CurrentOrUnreadableRepliesShowNothing) {
    // In turn: the same major and minor number as the program, text that does not parse, and XML
    // whose version stands in an element other than BODY.
    const std::vector<QByteArray> replies = {
        "<Version><BODY>2.8.0.1</BODY></Version>",
        "not XML",
        "<Version><HEAD>3.0</HEAD></Version>",
    };
    createFrame();
    for (const QByteArray& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        // Each pass starts another check on the same frame, and a lock left from the previous pass
        // would refuse it.
        QFile::remove(QString::fromStdString(root.file("version-check.lock")));
        ASSERT_NE(startVersionCheck(*frame, settings()), nullptr);
        answer(reply);
        EXPECT_FALSE(statusBar().noticePending());
        EXPECT_TRUE(statusBar().noticePane()->pixmap().isNull());
        EXPECT_FALSE(log.aborted);
    }
}

TEST_F(QxVersionNoticeTest, FailedTransferShowsNothing) {
    createFrame();
    ASSERT_NE(startVersionCheck(*frame, settings()), nullptr);
    // The whole reply of a newer version arrives first, so the failed finish alone must keep the
    // notice away.
    emit log.current->received("<Version><BODY>3.0</BODY></Version>");
    emit log.current->finished(false);
    settle();
    EXPECT_FALSE(statusBar().noticePending());
}

TEST_F(QxVersionNoticeTest, StartRuleSendsNoRequest) {
    createFrame();
    {
        SCOPED_TRACE("no server configured");
        QxVersionCheck::Settings none = settings();
        none.serverAddress.clear();
        EXPECT_EQ(startVersionCheck(*frame, none), nullptr);
    }
    {
        SCOPED_TRACE("marker present");
        QFile marker(QString::fromStdString(root.file("noVersionCheck.txt")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        // The marker stays empty: its presence is enough to stop the check.
        marker.close();
        EXPECT_EQ(startVersionCheck(*frame, settings()), nullptr);
        // Removed so that the next case is refused by the lock and not by the marker.
        marker.remove();
    }
    {
        SCOPED_TRACE("another instance holds the lock");
        // Leaving this block destroys the QLockFile and releases the lock, which the successful
        // start further down depends on.
        QLockFile other(QString::fromStdString(root.file("version-check.lock")));
        ASSERT_TRUE(other.tryLock(0));
        EXPECT_EQ(startVersionCheck(*frame, settings()), nullptr);
    }
    EXPECT_EQ(log.requests, 0);
    // The first checking instance keeps its lock: a second start is refused.
    ASSERT_NE(startVersionCheck(*frame, settings()), nullptr);
    EXPECT_EQ(startVersionCheck(*frame, settings()), nullptr);
    EXPECT_EQ(log.requests, 1);
}

TEST_F(QxVersionNoticeTest, LongReplyIsCutAtTheReadLimit) {
    createFrame();
    QxVersionCheck* check = startVersionCheck(*frame, settings());
    ASSERT_NE(check, nullptr);
    QByteArray reply = "<Version><BODY>3.0</BODY><!--";
    // Pads the comment so that the reply is exactly 200000 bytes: 29 bytes of opening, 199958 of
    // padding and the 13 bytes appended next.
    reply.append(QByteArray(200000 - reply.size() - 13, 'x'));
    reply.append("--></Version>");
    ASSERT_EQ(reply.size(), 200000);
    // 25 pieces of 4095 bytes make exactly 102375, the read limit. With the default 4096 the
    // pieces would step over it, from 98304 to 102400.
    answer(reply, 4095);
    EXPECT_EQ(check->bytesRead(), 102375);
    EXPECT_TRUE(log.aborted);
    EXPECT_FALSE(check->isRunning());
    // Version 3.0 was already in the first piece, but a reply that was cut off is not evaluated.
    EXPECT_FALSE(statusBar().noticePending());
}

TEST_F(QxVersionNoticeTest, ClosingFrameAbortsRunningRequest) {
    createFrame();
    ASSERT_NE(startVersionCheck(*frame, settings()), nullptr);
    // Makes sure that a transfer is still running, as otherwise closing the frame would have
    // nothing to abort.
    ASSERT_NE(log.current, nullptr);
    frame.reset();
    // The frame has just been destroyed, so the application's pointers are cleared before later
    // code can follow them.
    app->mainFrame = nullptr;
    app->viewManager = nullptr;
    EXPECT_TRUE(log.aborted);
    // The transfer went with the check: no answer can reach the gone frame.
    QApplication::processEvents();
    EXPECT_EQ(log.current, nullptr);
}

} // namespace

/*
 * Clicks a colour swatch and checks what the dialog it opens does to the swatch's colour, its
 * signal and its painted pixels. The click blocks while the modal dialog is open, so a timer has
 * to be armed first to find the dialog and close it from inside its event loop.
 */
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxMFCColorDialog.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Waits for the colour dialog that a click opens, lets `finish` close it.
template <typename Finish> void whenDialogOpens(Finish finish) {
    // Call this before the click. The application owns the timer, and it keeps polling until a
    // dialog of the right type is the active modal widget.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, finish] {
        if (auto* dialog = qobject_cast<QxMFCColorDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            // The timer is still emitting timeout here, so it is deleted later rather than at
            // once.
            poll->deleteLater();
            finish(dialog);
        }
    });
    poll->start(10);
}

TEST(ColorFrameCtrlTest, OkTakesTheNewColourAndNotifiesOnceCancelChangesNothing) {
    const struct {
        bool accept;
        QColor expected;
        int notifications;
    } cases[] = {{false, QColor(200, 0, 0), 0}, {true, QColor(0, 255, 128), 1}};
    for (const auto& c : cases) {
        QWidget window;
        auto* swatch = new QxColorFrameCtrl(&window);
        swatch->setGeometry(10, 10, 40, 20);
        swatch->setColor(QColor(200, 0, 0));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The spy is attached after setColor, so it counts only what the click causes.
        QSignalSpy accepted(swatch, &QxColorFrameCtrl::colorAccepted);

        QColor openedWith;
        // Capturing by reference works because the click below returns only after this callback
        // has closed the dialog, while the locals still exist.
        whenDialogOpens([&](QxMFCColorDialog* dialog) {
            openedWith = dialog->currentColor();
            dialog->setNewColor(QColor(0, 255, 128));
            c.accept ? dialog->accept() : dialog->reject();
        });
        QTest::mouseClick(swatch, Qt::LeftButton); // returns when the dialog closes

        EXPECT_EQ(openedWith, QColor(200, 0, 0));
        EXPECT_EQ(swatch->color(), c.expected) << "accept " << c.accept;
        EXPECT_EQ(accepted.count(), c.notifications) << "accept " << c.accept;
        QTest::qWait(20);
        // The swatch is 40 by 20, so pixel (20, 10) is its centre.
        const QImage shown = swatch->grab().toImage();
        EXPECT_EQ(QColor(shown.pixel(20, 10)), c.expected) << "accept " << c.accept;
    }
}

TEST(ColorFrameCtrlTest, OtherButtonsOpenNothing) {
    QxColorFrameCtrl swatch;
    swatch.resize(30, 20);
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    QSignalSpy accepted(&swatch, &QxColorFrameCtrl::colorAccepted);
    QTest::mouseClick(&swatch, Qt::RightButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(accepted.count(), 0);
}

} // namespace

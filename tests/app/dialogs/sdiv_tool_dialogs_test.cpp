// The crease and cusp tools' modeless dialogs through the opener the program
// installs: texts and ids, the buttons and Escape calling the handler's
// actions, the placement at the views' corner, and closing from inside the
// dialog's own close button.

#include "app/dialogs/QxSetupSDivSurfToolDlg.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opens the two kinds of modeless dialog through one opener and counts the calls their buttons
// make. The test holds a handle that enables the buttons, and resetting it closes the window,
// while the dialog itself is found among the parent's children. Its buttons only call the actions
// they were given. The widget is deleted later than its handle, so the tests carry out the
// deferred deletions themselves before they check that it is gone.
struct Pressed {
    int set = 0;
    int clear = 0;
    int close = 0;
};

// The actions hold a reference to the counters, so these have to outlive the handle; the tests
// declare them first.
QxSDivToolDialogActions countingActions(Pressed& pressed) {
    QxSDivToolDialogActions actions;
    actions.set = [&pressed] { ++pressed.set; };
    actions.clear = [&pressed] { ++pressed.clear; };
    actions.close = [&pressed] { ++pressed.close; };
    return actions;
}

QPushButton* button(QWidget& dialog, int id) {
    QPushButton* found = dialog.findChild<QPushButton*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// No event loop runs in these tests, so deferred deletions would stay pending without this call.
// The null receiver covers all objects.
void deleteLaterNow() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class SDivToolDialogTest : public ::testing::Test {
protected:
    SDivToolDialogTest() {
        // Placed away from the screen's origin, so that a dialog opened at a default position
        // would not pass for one at the corner.
        anchor.setGeometry(140, 120, 300, 200);
        anchor.show();
    }
    // The one open dialog of the kind under the parent.
    QxSetupSDivSurfToolDlg* openDialog() {
        // The kind is not part of the search, so a dialog left from an earlier round would be
        // counted too.
        const auto dialogs = parent.findChildren<QxSetupSDivSurfToolDlg*>();
        EXPECT_EQ(dialogs.size(), 1);
        return dialogs.empty() ? nullptr : dialogs.front();
    }

    QWidget parent;
    QWidget anchor;
    // Read through a lambda, so a test can still change it after the opener has been made. The
    // members above come first because the opener is given their addresses.
    bool composited = false;
    QxSDivToolDialogOpener open =
        makeSDivToolDialogOpener(&parent, &anchor, [this] { return composited; });
};

TEST_F(SDivToolDialogTest, EachKindShowsItsTextsAndCallsItsActions) {
    struct Case {
        QxSDivToolKind kind;
        const char* objectName;
        const char* caption;
        int setId;
        const char* setText;
        int clearId;
        const char* clearText;
    };
    const Case cases[] = {
        {QxSDivToolKind::crease, "670", "折り目の設定", 1867, "折り目をつける", 2120, "折り目解除"},
        {QxSDivToolKind::cusp, "405", "尖点の設定", 1717, "尖らせる", 1718, "尖点解除"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Pressed pressed;
        std::unique_ptr<QxSDivToolDialog> handle = open(c.kind, countingActions(pressed));
        QxSetupSDivSurfToolDlg* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        EXPECT_EQ(dialog->objectName(), QString::fromUtf8(c.objectName));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        QPushButton* set = button(*dialog, c.setId);
        QPushButton* clear = button(*dialog, c.clearId);
        QPushButton* close = button(*dialog, 1);
        ASSERT_TRUE(set && clear && close);
        EXPECT_EQ(set->text(), QString::fromUtf8(c.setText));
        EXPECT_EQ(clear->text(), QString::fromUtf8(c.clearText));
        EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
        EXPECT_FALSE(set->isEnabled());
        EXPECT_FALSE(clear->isEnabled());

        // One button is enabled at a time, so the checks show that the two flags are not mixed up.
        handle->enableButtons(true, false);
        EXPECT_TRUE(set->isEnabled());
        EXPECT_FALSE(clear->isEnabled());
        QTest::mouseClick(set, Qt::LeftButton);
        EXPECT_EQ(pressed.set, 1);
        handle->enableButtons(false, true);
        QTest::mouseClick(clear, Qt::LeftButton);
        EXPECT_EQ(pressed.clear, 1);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_EQ(pressed.close, 1);
        // Escape calls the same close action as the button, so the count goes from 1 to 2 and the
        // window stays open.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(pressed.close, 2);
        EXPECT_TRUE(dialog->isVisible()) << "the handler closes it, not the button";

        // The handler's end closes the window; nothing is called afterwards.
        QPointer<QxSetupSDivSurfToolDlg> watched(dialog);
        // The window is hidden at once but the widget still exists, so the pointers to it and its
        // buttons can be used until the deferred deletion.
        handle.reset();
        EXPECT_FALSE(watched->isVisible());
        // Enables the buttons again so that the click below really fires; the count staying at 1
        // then shows that the action is no longer called.
        watched->setButtonsEnabled(true, true);
        QMetaObject::invokeMethod(set, &QPushButton::click);
        EXPECT_EQ(pressed.set, 1);
        deleteLaterNow();
        EXPECT_TRUE(watched.isNull());
    }
}

TEST_F(SDivToolDialogTest, ClosingFromItsOwnButtonEndsCleanly) {
    // "閉じる" ends the tool, whose handler then drops the dialog: inside the
    // dialog's own click.
    std::unique_ptr<QxSDivToolDialog> handle;
    QxSDivToolDialogActions actions;
    // Drops the handle while the button's click is still running. The dialog therefore has to
    // outlive its handle until the click has returned, which the deferred deletion provides.
    actions.close = [&handle] { handle.reset(); };
    handle = open(QxSDivToolKind::crease, std::move(actions));
    QPointer<QxSetupSDivSurfToolDlg> dialog(openDialog());
    ASSERT_FALSE(dialog.isNull());
    QTest::mouseClick(button(*dialog, 1), Qt::LeftButton);
    EXPECT_EQ(handle, nullptr);
    deleteLaterNow();
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(SDivToolDialogTest, OpensAtTheViewsCornerMovedWithComposition) {
    for (const bool withComposition : {false, true}) {
        // The opener is the same in both rounds, so the flag must be set before open is called.
        composited = withComposition;
        Pressed pressed;
        std::unique_ptr<QxSDivToolDialog> handle =
            open(QxSDivToolKind::cusp, countingActions(pressed));
        QxSetupSDivSurfToolDlg* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        const QPoint corner = anchor.mapToGlobal(QPoint(0, 0));
        // With composition the dialog lies 5 pixels right of and below the anchor's top left
        // corner, otherwise exactly on it.
        const QPoint offset = withComposition ? QPoint(5, 5) : QPoint(0, 0);
        EXPECT_EQ(dialog->pos(), corner + offset) << withComposition;
        // The dialog has to be gone before the next round, because openDialog expects exactly one.
        handle.reset();
        deleteLaterNow();
    }
}

} // namespace

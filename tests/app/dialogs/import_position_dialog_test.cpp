// The import placement dialog: the kept choices shown, the fitting radios
// enabled only at the 3D cursor, and the choices read back however the
// dialog closes.

#include "app/dialogs/QxImportPositionDlg.h"

#include "tests/app/dialog_test_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using dialogTest::child;
using dialogTest::whenShown;

// Opens the placement dialog with a kept pair of choices and reads its public where and how once
// exec returns. In where, 0 is the cursor radio 1260 and 1 is 1261, which keeps the file's
// position. In how, 0, 1 and 2 are the fitting radios 1263, 1265 and 1267, which are enabled while
// the cursor radio is chosen. Each script is queued before exec, as exec blocks until the dialog
// closes.
TEST(ImportPositionDialog, StartsFromTheFilesCoordinatesWithFittingDisabled) {
    QxImportPositionDlg dialog(1, 0);
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("読み込む場所を指定"));
        auto* keep = child<QRadioButton>(d, "1261");
        EXPECT_EQ(keep->text(), QStringLiteral("ファイルの位置を変更しない"));
        EXPECT_TRUE(keep->isChecked());
        EXPECT_EQ(child<QRadioButton>(d, "1260")->text(),
                  QStringLiteral("三次元カーソルの位置にあわせる"));
        // The kept fitting is checked although its radio is disabled, so it is already in place if
        // the user turns to the cursor.
        EXPECT_TRUE(child<QRadioButton>(d, "1263")->isChecked());
        const struct {
            const char* id;
            const char* text;
        } howRadios[] = {{"1263", "カーソルのサイズに合わせる"},
                         {"1265", "位置のみを合わせる"},
                         {"1267", "比率を変更しない"}};
        for (const auto& radio : howRadios) {
            auto* button = child<QRadioButton>(d, radio.id);
            EXPECT_EQ(button->text(), QString::fromUtf8(radio.text)) << radio.id;
            EXPECT_FALSE(button->isEnabled()) << radio.id;
        }
        // OK is the only button.
        const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.front()->objectName(), QStringLiteral("1"));
        EXPECT_EQ(buttons.front()->text(), QStringLiteral("OK"));
        buttons.front()->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.where, 1);
    EXPECT_EQ(dialog.how, 0);
}

TEST(ImportPositionDialog, CursorRadioEnablesTheFittingAndKeepDisablesItAgain) {
    QxImportPositionDlg dialog(1, 0);
    whenShown([](QWidget* d) {
        child<QRadioButton>(d, "1260")->click();
        for (const char* id : {"1263", "1265", "1267"})
            EXPECT_TRUE(child<QRadioButton>(d, id)->isEnabled()) << id;
        // The fitting is chosen, then disabled by the keep radio and enabled again. It is not
        // clicked a second time, so the final how of 2 shows that the choice outlives being
        // disabled.
        child<QRadioButton>(d, "1267")->click();
        child<QRadioButton>(d, "1261")->click();
        for (const char* id : {"1263", "1265", "1267"})
            EXPECT_FALSE(child<QRadioButton>(d, id)->isEnabled()) << id;
        child<QRadioButton>(d, "1260")->click();
        child<QPushButton>(d, "1")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.where, 0);
    EXPECT_EQ(dialog.how, 2);
}

TEST(ImportPositionDialog, ShowsKeptCursorChoicesEnabled) {
    // Starting at the cursor, the fitting radios must be enabled from the start, with no click on
    // 1260 to bring that about.
    QxImportPositionDlg dialog(0, 1);
    whenShown([](QWidget* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "1260")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "1265")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "1263")->isEnabled());
        child<QPushButton>(d, "1")->click();
    });
    dialog.exec();
    EXPECT_EQ(dialog.where, 0);
    EXPECT_EQ(dialog.how, 1);
}

// Escape and the window's close box end the dialog without OK; the choices
// are read back all the same.
TEST(ImportPositionDialog, EscapeAndCloseStillReadTheChoicesBack) {
    // Each way of ending is a function on the shown dialog, so both run through the same steps
    // below.
    const std::function<void(QWidget*)> closers[] = {
        [](QWidget* d) {
            // Sent straight to the dialog, so it does not depend on which widget has the focus.
            // sendEvent returns after delivery, so the event can live on the stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d, &press);
        },
        [](QWidget* d) { d->close(); },
    };
    for (const auto& closeIt : closers) {
        // Each way starts from a new dialog at 1 and 0. The script moves both choices, so the 0
        // and 1 read at the end cannot be the starting values.
        QxImportPositionDlg dialog(1, 0);
        whenShown([closeIt](QWidget* d) {
            child<QRadioButton>(d, "1260")->click();
            child<QRadioButton>(d, "1265")->click();
            closeIt(d);
        });
        dialog.exec();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.where, 0);
        EXPECT_EQ(dialog.how, 1);
    }
}

} // namespace

// The paste dialog (remembered choices, fitting disabled while the
// coordinates are kept) and the save-settings dialog.

#include "app/dialogs/QxPasteOptionDlg.h"
#include "app/dialogs/QxSaveOptionDlg.h"

#include "tests/app/dialog_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using dialogTest::child;
using dialogTest::whenShown;

// Runs the two dialogs modally and works their controls from a whenShown callback, set before exec
// or run because those block until a button ends the dialog. Results are read from the dialog
// objects afterwards. The paste dialog also keeps its last choices in static state, read by the
// next dialog's constructor, so its fixture resets them around each test. The save dialog gets its
// values from the caller before run and hands edits back on OK alone.
class PasteOptionDialog : public testing::Test {
protected:
    // The pair is placement and fitting; 0 and 0 select buttons 1260 and 1263.
    void SetUp() override { QxPasteOptionDlg::setRemembered(0, 0); }
    void TearDown() override { QxPasteOptionDlg::setRemembered(0, 0); }
};

// Choices are numbered from 0 in button order, so 1267, the third fitting button, comes back as 2.
// Placement is not touched and stays 0.
TEST_F(PasteOptionDialog, StartsAtCursorPlacementAndReturnsTheChoices) {
    QxPasteOptionDlg dialog;
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("図形の貼り付け"));
        auto* atCursor = child<QRadioButton>(d, "1260");
        EXPECT_EQ(atCursor->text(), QStringLiteral("三次元カーソルの位置にあわせる"));
        EXPECT_TRUE(atCursor->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "1263")->isChecked());
        EXPECT_EQ(child<QRadioButton>(d, "1261")->text(), QStringLiteral("図形の位置を変更しない"));
        EXPECT_EQ(child<QRadioButton>(d, "1265")->text(), QStringLiteral("位置のみを合わせる"));
        auto* proportional = child<QRadioButton>(d, "1267");
        EXPECT_EQ(proportional->text(), QStringLiteral("比率を変更しない"));
        EXPECT_TRUE(proportional->isEnabled());
        proportional->click();
        child<QPushButton>(d, "1")->click();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.placement, 0);
    EXPECT_EQ(dialog.fitting, 2);
    EXPECT_EQ(QxPasteOptionDlg::rememberedFitting(), 2);
}

// Cancel makes exec return Rejected, but the choices are still written to the dialog's fields and
// remembered.
TEST_F(PasteOptionDialog, KeepingCoordinatesDisablesFittingAndCancelStillRemembers) {
    {
        QxPasteOptionDlg dialog;
        whenShown([](QWidget* d) {
            // Fitting has to be picked before placement: once 1261 is chosen the fitting buttons
            // are disabled, and click does nothing on a disabled button.
            child<QRadioButton>(d, "1265")->click();
            child<QRadioButton>(d, "1261")->click();
            for (const char* id : {"1263", "1265", "1267"}) {
                EXPECT_FALSE(child<QRadioButton>(d, id)->isEnabled()) << id;
            }
            EXPECT_EQ(child<QPushButton>(d, "2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
            child<QPushButton>(d, "2")->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(dialog.placement, 1);
        EXPECT_EQ(dialog.fitting, 1);
    }
    // The next dialog opens on the remembered choices, fitting disabled.
    QxPasteOptionDlg again;
    // These hold before exec, so the remembered choices are loaded on construction.
    EXPECT_EQ(again.placement, 1);
    EXPECT_EQ(again.fitting, 1);
    whenShown([](QWidget* d) {
        EXPECT_TRUE(child<QRadioButton>(d, "1261")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "1265")->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "1263")->isEnabled());
        // Going back to the cursor placement enables fitting again without losing its selection,
        // so placement ends at 0 and fitting is still 1.
        child<QRadioButton>(d, "1260")->click();
        EXPECT_TRUE(child<QRadioButton>(d, "1263")->isEnabled());
        child<QPushButton>(d, "1")->click();
    });
    EXPECT_EQ(again.exec(), QDialog::Accepted);
    EXPECT_EQ(QxPasteOptionDlg::rememberedPlacement(), 0);
    EXPECT_EQ(QxPasteOptionDlg::rememberedFitting(), 1);
}

// The memo is stored with CR LF line ends but edited with plain LF. It is converted on the way in,
// and back again on OK, so a typed "\n" returns as "\r\n".
TEST(SaveOptionDialog, ShowsTheDocumentValuesAndReturnsTheEdits) {
    QxSaveOptionDlg dialog;
    dialog.savePreview = true;
    dialog.memo = u"一行目\r\n二行目";
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("保存の設定"));
        auto* preview = child<QCheckBox>(d, "2135");
        EXPECT_EQ(preview->text(), QStringLiteral("プレビュー画像を保存する"));
        EXPECT_TRUE(preview->isChecked());
        auto* memo = child<QPlainTextEdit>(d, "2137");
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("一行目\n二行目"));
        // The box started checked from savePreview, so one click must bring back false.
        preview->click();
        memo->setPlainText(QStringLiteral("新しいメモ\n2"));
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(dialog.run());
    EXPECT_FALSE(dialog.savePreview);
    EXPECT_EQ(dialog.memo, u"新しいメモ\r\n2");
}

// Both controls are changed before Cancel, so that either value leaking into the dialog object
// would be noticed.
TEST(SaveOptionDialog, CancelKeepsTheValues) {
    QxSaveOptionDlg dialog;
    dialog.savePreview = false;
    dialog.memo = u"memo";
    whenShown([](QWidget* d) {
        child<QCheckBox>(d, "2135")->click();
        child<QPlainTextEdit>(d, "2137")->setPlainText(QStringLiteral("changed"));
        child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(dialog.run());
    EXPECT_FALSE(dialog.savePreview);
    EXPECT_EQ(dialog.memo, u"memo");
}

} // namespace

// Dialog 273 ("べベル") on its form: the remembered values, the refusal of
// two zero amounts, the division count kept within 1..10000 and Cancel.

#include "app/dialogs/QxBevelDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "tests/app/dialog_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the bevel dialog both as a plain widget and through its runner, where callbacks type into
// the fields and click OK or Cancel. What was stored is read from a new form each time, because
// the form takes its opening values from remembered ones. Those outlive a test, so the fixture
// resets them on both sides.
class BevelDialogTest : public testing::Test {
protected:
    void SetUp() override { QxBevelForm::resetRemembered(); }
    void TearDown() override { QxBevelForm::resetRemembered(); }
};

// setText replaces the whole text in one step, so the field does not pass through half-typed
// numbers.
void bevelDlgType(QWidget* dialog, const char* id, const char* text) {
    dialogTest::child<Qx3DViewInputEdit>(dialog, id)->setText(QString::fromLatin1(text));
}

TEST_F(BevelDialogTest, ShowsTheRememberedValuesUnderItsIds) {
    QxBevelForm form;
    // The dialog is built but not shown; its controls exist and are filled once the constructor
    // returns.
    QxBevelDlg dialog(form);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("273"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("べベル"));
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1383"))->text(),
              QStringLiteral("1"));
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1384"))->text(),
              QStringLiteral("1"));
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1111"))->text(),
              QStringLiteral("1"));
    auto* section = dialog.findChild<QComboBox*>(QStringLiteral("1386"));
    ASSERT_NE(section, nullptr);
    const QStringList expected{QStringLiteral("直線"), QStringLiteral("円弧（凸）"),
                               QStringLiteral("円弧（凹）"), QStringLiteral("段")};
    // The count is asserted first because the loop indexes expected with the combo box's own
    // count.
    ASSERT_EQ(section->count(), expected.size());
    for (int i = 0; i < section->count(); ++i)
        EXPECT_EQ(section->itemText(i), expected[i]);
    EXPECT_EQ(section->currentIndex(), 0);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text : {"内側への移動量：", "上側への移動量：", "断面の形：", "分割数："})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("2"))->text(), QStringLiteral("ｷｬﾝｾﾙ"));
}

TEST_F(BevelDialogTest, OkStoresTheValuesWithTheCountInItsRange) {
    struct Case {
        const char* inward;
        const char* upward;
        const char* count;
        int section;
        float storedInward;
        int storedCount;
    };
    // One zero amount is accepted on either side, and a negative amount is kept as it is. The
    // count is moved into its range: 5 stays 5, 0 becomes 1 and 100000000 becomes 10000.
    const Case cases[] = {
        {"0", "1", "5", 2, 0.0f, 5},
        {"-0.5", "0", "0", 3, -0.5f, 1},
        {"2", "2", "100000000", 1, 2.0f, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        QxBevelForm form;
        QxBevelDialogRunner runner;
        // Capturing c by reference is enough, as run() shows and closes the dialog within the same
        // pass of the loop.
        dialogTest::whenShown([&c](QWidget* d) {
            bevelDlgType(d, "1383", c.inward);
            bevelDlgType(d, "1384", c.upward);
            bevelDlgType(d, "1111", c.count);
            dialogTest::child<QComboBox>(d, "1386")->setCurrentIndex(c.section);
            dialogTest::child<QPushButton>(d, "1")->click();
        });
        ASSERT_TRUE(runner.run(form));
        const QxBevelForm next;
        EXPECT_FLOAT_EQ(next.inwardAmount, c.storedInward);
        EXPECT_EQ(next.divisionCount, c.storedCount);
        EXPECT_EQ(next.sectionShape, c.section);
    }
}

TEST_F(BevelDialogTest, TwoZeroAmountsKeepTheDialogOpenAndCancelKeepsTheValues) {
    dialogTest::MessageCatcher catcher;
    QxBevelForm form;
    QxBevelDialogRunner runner;
    bool stillOpen = false;
    dialogTest::whenShown([&stillOpen](QWidget* d) {
        bevelDlgType(d, "1383", "0");
        // 0.00001 is not exactly zero but is refused like it, so the check allows a small
        // tolerance.
        bevelDlgType(d, "1384", "0.00001");
        bevelDlgType(d, "1111", "4");
        dialogTest::child<QPushButton>(d, "1")->click();
        // Visibility is noted between the refused OK and the Cancel, because the dialog is closed
        // by the time run() returns.
        stillOpen = d->isVisible();
        dialogTest::child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(form));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_EQ(catcher.messages[0],
              QStringLiteral("内側への移動量か上側への移動量のどちらかは0ではない値を指定して下さい。"));
    // The typed 0, 0.00001 and 4 must all be dropped, so the opening values of 1 are found again.
    const QxBevelForm next;
    EXPECT_FLOAT_EQ(next.inwardAmount, 1.0f);
    EXPECT_FLOAT_EQ(next.upwardAmount, 1.0f);
    EXPECT_EQ(next.divisionCount, 1);
}

} // namespace

// Dialog 471: the remembered distance is shown, a text that is not a number
// keeps the dialog open with the standard message, OK remembers the value
// and Cancel leaves the remembered one.

#include "app/dialogs/QxAlignVerticesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/message_log.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Runs the dialog through its runner twice and reads the result back from freshly built forms. The
// remembered distance outlives a form, so the fixture resets it before and after each test. The
// steps on the open dialog are handed to whenShown before run(), because run() returns only when
// the dialog has closed.
class AlignVerticesDialog : public testing::Test {
protected:
    void SetUp() override { QxAlignVerticesForm::resetRemembered(); }
    void TearDown() override { QxAlignVerticesForm::resetRemembered(); }
};

TEST_F(AlignVerticesDialog, ShowsTheRememberedDistanceAndRefusesAText) {
    MessageLog messages;
    QxAlignVerticesForm form;
    QxAlignVerticesDialogRunner runner;
    dialogTest::whenShown([&messages](QWidget* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("471"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("頂点の位置を合わせる"));
        auto* distance = dialogTest::child<Qx3DViewInputEdit>(d, "1843");
        EXPECT_EQ(distance->text(), QStringLiteral("0.01"));
        bool labelled = false;
        for (QLabel* label : d->findChildren<QLabel*>())
            labelled = labelled || label->text() == QStringLiteral("頂点を合わせる最大距離：");
        EXPECT_TRUE(labelled);
        // OK is clicked twice: "abc" must leave the dialog open with one message, then 0.25 closes
        // it. A failing ASSERT_EQ returns from this lambda only, and so skips the click that would
        // close the dialog.
        distance->setText(QStringLiteral("abc"));
        dialogTest::child<QPushButton>(d, "1")->click();
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], QStringLiteral("数値を入力してください。"));
        EXPECT_TRUE(d->isVisible());
        distance->setText(QStringLiteral("0.25"));
        dialogTest::child<QPushButton>(d, "1")->click();
    });
    EXPECT_TRUE(runner.run(form));
    EXPECT_FLOAT_EQ(form.distance, 0.25f);
    // A new form shows what was remembered; form.distance alone would not prove that.
    EXPECT_FLOAT_EQ(QxAlignVerticesForm().distance, 0.25f);

    // Cancel: the remembered distance stays.
    QxAlignVerticesForm again;
    dialogTest::whenShown([](QWidget* d) {
        EXPECT_EQ(dialogTest::child<Qx3DViewInputEdit>(d, "1843")->text(), QStringLiteral("0.25"));
        // Cancel needs a changed field to drop: with 0.25 left in place, the last check would pass
        // even if Cancel stored the text.
        dialogTest::child<Qx3DViewInputEdit>(d, "1843")->setText(QStringLiteral("3"));
        dialogTest::child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(again));
    EXPECT_FLOAT_EQ(QxAlignVerticesForm().distance, 0.25f);
}

} // namespace

// The movement-step dialog: a negative step is refused with its message,
// 0 or more is accepted with the check box.

#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMoveStepDlg.h"
#include "tests/app/dialog_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;

TEST(MoveStepDialogTest, NegativeStepIsRefusedZeroIsAccepted) {
    QStringList messages;
    // The handler is shared by the whole program, so the former one is kept to be put back at the
    // end.
    const QxDialogMessageHandler previous = setDialogMessageHandler(
        [&](QWidget*, const QString& text) { messages.push_back(text); });

    QxMoveStepForm form;
    form.step = 2.5f;
    form.alwaysLimit = false;
    QxMoveStepDlg dialog(form);
    dialog.show();
    QLineEdit* step = child<QLineEdit>(dialog, 1222);
    EXPECT_EQ(step->text(), QStringLiteral("2.5"));

    // With the old text selected, the typed keys replace 2.5 instead of being added to it.
    step->selectAll();
    QTest::keyClicks(step, QStringLiteral("-0.5"));
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("移動距離は、0以上の値を指定して下さい。"));
    EXPECT_TRUE(dialog.isVisible());
    // A refused OK must leave the form as it was.
    EXPECT_FLOAT_EQ(form.step, 2.5f);

    step->selectAll();
    QTest::keyClicks(step, QStringLiteral("0"));
    child<QCheckBox>(dialog, 2222)->click();
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    // Still the one message from the negative step, so 0 passed without a new one.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(form.step, 0.0f);
    EXPECT_TRUE(form.alwaysLimit);
    // The handler refers to the local message list and must not stay set once that is gone.
    setDialogMessageHandler(previous);
}

} // namespace

// Dialogs laid out from their forms' rows: the controls each row makes stand
// under the same ids, texts and tab order as the dialog declares them, and
// the values go both ways.

#include "app/dialogs/QxCurveInterpolationDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "tests/app/dialogs/option_window_test_support.h"

#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

using option_window_test::control;
using option_window_test::tabOrder;

std::vector<QString> labelTexts(QWidget& dialog) {
    std::vector<QString> texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        texts.push_back(label->text());
    return texts;
}

TEST(CurveInterpolationRows, ModeChoicesStandOverTheirFieldsAndTabKeepsTheChoicesTogether) {
    // OK remembers the values for the run: the test starts and ends from the first ones.
    QxCurveInterpolationForm::resetRemembered();
    QxCurveInterpolationForm form;
    form.mode = 1;
    form.count = 35;
    form.parameter = 0.25f;
    QxCurveInterpolationDlg dialog(form);
    dialog.show();
    EXPECT_EQ(tabOrder(&dialog), (std::vector<int>{1300, 1301, 1177, 1302, 1, 2}));
    EXPECT_EQ(control<QRadioButton>(&dialog, 1300)->text(), QStringLiteral("分割数を指定"));
    EXPECT_EQ(control<QRadioButton>(&dialog, 1301)->text(), QStringLiteral("パラメータで分割"));
    EXPECT_EQ(labelTexts(dialog), (std::vector<QString>{QStringLiteral("曲線の分割数："),
                                                        QStringLiteral("分割パラメータ：")}));
    auto* count = control<Qx3DViewInputEdit>(&dialog, 1177);
    auto* parameter = control<Qx3DViewInputEdit>(&dialog, 1302);
    EXPECT_EQ(count->valueKind, QxInputEdit::NonNegativeInteger);
    EXPECT_EQ(parameter->valueKind, QxInputEdit::NonNegativeReal);
    EXPECT_TRUE(control<QRadioButton>(&dialog, 1301)->isChecked());
    EXPECT_EQ(count->text(), QStringLiteral("35"));
    EXPECT_EQ(parameter->text(), QStringLiteral("0.25"));
    EXPECT_FALSE(count->isEnabled());
    EXPECT_TRUE(parameter->isEnabled());

    // Each choice above its own field, one row each.
    const QRect byCount = control<QRadioButton>(&dialog, 1300)->geometry();
    const QRect byParameter = control<QRadioButton>(&dialog, 1301)->geometry();
    EXPECT_LT(byCount.bottom(), count->geometry().top());
    EXPECT_LT(count->geometry().bottom(), byParameter.top());
    EXPECT_LT(byParameter.bottom(), parameter->geometry().top());

    control<QRadioButton>(&dialog, 1300)->click();
    EXPECT_EQ(form.mode, 0);
    EXPECT_TRUE(count->isEnabled());
    EXPECT_FALSE(parameter->isEnabled());
    count->setText(QStringLiteral("12"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.count, 12u);
    EXPECT_FLOAT_EQ(form.parameter, 0.25f);
    QxCurveInterpolationForm::resetRemembered();
}

} // namespace

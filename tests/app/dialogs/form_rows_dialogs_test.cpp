// Dialogs laid out from their forms' rows: the controls each row makes stand
// under the same ids, texts and tab order as the dialog declares them, and
// the values go both ways.

#include "app/dialogs/QxCurveInterpolationDlg.h"
#include "app/dialogs/QxExtendLineDlg.h"
#include "app/dialogs/QxNameInputDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "tests/app/dialogs/option_window_test_support.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using option_window_test::control;
using option_window_test::tabOrder;

// Checks three dialogs against the controls, texts, tab order and geometry that their rows should
// give. The tests build or open a dialog, look controls up by id and compare positions relative to
// each other, so that fonts and styles may change the pixel sizes. Curve interpolation and line
// extension keep static state between runs, which their tests reset at both ends. The label helper
// collects the texts of all QLabels under a dialog, which also reveals a label that should not be
// there.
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
    // Tab differs from the visual order here: both choices come before the two fields, although
    // each field stands directly under its choice.
    EXPECT_EQ(tabOrder(&dialog), (std::vector<int>{1300, 1301, 1177, 1302, 1, 2}));
    EXPECT_EQ(control<QRadioButton>(&dialog, 1300)->text(), QStringLiteral("分割数を指定"));
    EXPECT_EQ(control<QRadioButton>(&dialog, 1301)->text(), QStringLiteral("パラメータで分割"));
    EXPECT_EQ(labelTexts(dialog), (std::vector<QString>{QStringLiteral("曲線の分割数："),
                                                        QStringLiteral("分割パラメータ：")}));
    auto* count = control<Qx3DViewInputEdit>(&dialog, 1177);
    auto* parameter = control<Qx3DViewInputEdit>(&dialog, 1302);
    EXPECT_EQ(count->valueKind, QxInputEdit::NonNegativeInteger);
    EXPECT_EQ(parameter->valueKind, QxInputEdit::NonNegativeReal);
    // Mode 1 is the second choice, so 1301 is checked and just its field, 1302, can be edited.
    EXPECT_TRUE(control<QRadioButton>(&dialog, 1301)->isChecked());
    EXPECT_EQ(count->text(), QStringLiteral("35"));
    EXPECT_EQ(parameter->text(), QStringLiteral("0.25"));
    EXPECT_FALSE(count->isEnabled());
    EXPECT_TRUE(parameter->isEnabled());

    // Each choice above its own field, one row each.
    const QRect byCount = control<QRadioButton>(&dialog, 1300)->geometry();
    const QRect byParameter = control<QRadioButton>(&dialog, 1301)->geometry();
    // QRect::bottom() is the last row inside the rectangle (top + height - 1), so a strict
    // comparison also holds for controls that touch without a gap.
    EXPECT_LT(byCount.bottom(), count->geometry().top());
    EXPECT_LT(count->geometry().bottom(), byParameter.top());
    EXPECT_LT(byParameter.bottom(), parameter->geometry().top());

    control<QRadioButton>(&dialog, 1300)->click();
    // The mode reaches the form with the click, before OK.
    EXPECT_EQ(form.mode, 0);
    EXPECT_TRUE(count->isEnabled());
    EXPECT_FALSE(parameter->isEnabled());
    count->setText(QStringLiteral("12"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The typed 12 replaces the 35 on accept, and the disabled parameter keeps its 0.25.
    EXPECT_EQ(form.count, 12u);
    EXPECT_FLOAT_EQ(form.parameter, 0.25f);
    QxCurveInterpolationForm::resetRemembered();
}

// "適用" stands beside the value on its row and "閉じる" beside the second
// mode; Tab runs value, "適用", the modes, "閉じる".
TEST(ExtendLineRows, TheButtonsStandBesideTheValueAndTheSecondMode) {
    // The kept mode is static; a known value before opening keeps the test independent of what ran
    // earlier.
    QxExtendLineForm::keptMode() = QxExtendLineForm::dragMode;
    QxExtendLineForm form;
    form.valueEnabled = true;
    QWidget parent;
    std::unique_ptr<QxOptionWindow> window = openExtendLineDlg(form, &parent);
    // No name is needed, since this dialog is the single one under the parent.
    auto* dialog = parent.findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(tabOrder(dialog), (std::vector<int>{1168, 1333, 1485, 1814, 2}));
    // The layout fixes the dialog at its size hint, so the user cannot resize it.
    EXPECT_EQ(dialog->layout()->sizeConstraint(), QLayout::SetFixedSize);
    auto* label = control<QLabel>(dialog, 2092);
    auto* value = control<Qx3DViewInputEdit>(dialog, 1168);
    auto* apply = control<QPushButton>(dialog, 1333);
    auto* drag = control<QRadioButton>(dialog, 1485);
    auto* face = control<QRadioButton>(dialog, 1814);
    auto* close = control<QPushButton>(dialog, 2);
    ASSERT_TRUE(label && value && apply && drag && face && close);
    EXPECT_EQ(label->text(), QStringLiteral("距離："));
    EXPECT_EQ(apply->text(), QStringLiteral("適用"));
    EXPECT_EQ(drag->text(), QStringLiteral("ドラッグ"));
    EXPECT_EQ(face->text(), QStringLiteral("延長先の面を指定"));
    EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
    // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter could then press
    // one of these while it has the focus.
    EXPECT_FALSE(apply->autoDefault());
    EXPECT_FALSE(close->autoDefault());
    EXPECT_EQ(labelTexts(*dialog), (std::vector<QString>{QStringLiteral("距離：")}));

    // One row each: label, value and "適用"; "ドラッグ"; the face mode and "閉じる".
    const auto sameRow = [](QWidget* left, QWidget* right) {
        EXPECT_LT(left->geometry().right(), right->geometry().left());
        // The vertical ranges have to overlap; equal tops would be too strict, because a label, an
        // edit and a button may differ in height.
        EXPECT_LT(left->geometry().top(), right->geometry().bottom());
        EXPECT_LT(right->geometry().top(), left->geometry().bottom());
    };
    sameRow(label, value);
    sameRow(value, apply);
    sameRow(face, close);
    EXPECT_LT(value->geometry().bottom(), drag->geometry().top());
    EXPECT_LT(drag->geometry().bottom(), face->geometry().top());
    // Both modes start at the label's left edge, so they take the label's column and are not
    // indented to the value.
    EXPECT_EQ(drag->geometry().left(), label->geometry().left());
    EXPECT_EQ(face->geometry().left(), label->geometry().left());
    EXPECT_EQ(close->geometry().left(), apply->geometry().left());
    // The row of "ドラッグ" has no button, yet its radio still ends before the button column.
    EXPECT_LT(drag->geometry().right(), apply->geometry().left());
    // The window is closed before the kept mode is restored, so that nothing it does while closing
    // can change the value left for later tests.
    window.reset();
    QxExtendLineForm::keptMode() = QxExtendLineForm::dragMode;
}

// The prompt is a frameless read-only line over the name, both from the left
// edge; Tab runs prompt, name, OK, "ｷｬﾝｾﾙ".
TEST(NameInputRows, ThePromptIsAReadOnlyLineOverTheName) {
    QxNameInputDlg dialog(QStringLiteral("新しいパーツ名の入力"),
                          QStringLiteral("パーツ名を入力して下さい。"));
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("242"));
    // The read-only prompt still takes the focus, and comes first, so its text can be reached and
    // copied from the keyboard.
    EXPECT_EQ(tabOrder(&dialog), (std::vector<int>{1003, 1294, 1, 2}));
    auto* prompt = control<QLineEdit>(&dialog, 1003);
    auto* name = control<Qx3DViewInputEdit>(&dialog, 1294);
    ASSERT_TRUE(prompt && name);
    EXPECT_EQ(prompt->text(), QStringLiteral("パーツ名を入力して下さい。"));
    EXPECT_TRUE(prompt->isReadOnly());
    EXPECT_FALSE(prompt->hasFrame());
    EXPECT_EQ(name->valueKind, QxInputEdit::Text);
    // The prompt is a line edit, so the dialog holds no QLabel at all.
    EXPECT_TRUE(labelTexts(dialog).empty());
    EXPECT_LT(prompt->geometry().bottom(), name->geometry().top());
    EXPECT_EQ(prompt->geometry().left(), name->geometry().left());
    EXPECT_EQ(prompt->geometry().width(), name->geometry().width());
    // A lower bound and not an exact width, as the style may make the field wider.
    EXPECT_GE(name->width(), 180);
    EXPECT_EQ(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    // Both stand at the top, beside OK.
    auto* ok = control<QWidget>(&dialog, 1);
    EXPECT_EQ(prompt->geometry().top(), ok->geometry().top());
    // Left against top is intended: the prompt's top equals OK's top, so this says that the left
    // margin is as wide as the top margin.
    EXPECT_EQ(prompt->geometry().left(), ok->geometry().top());
    EXPECT_LT(ok->geometry().right(), dialog.width());
    EXPECT_LT(prompt->geometry().right(), ok->geometry().left());
}

} // namespace

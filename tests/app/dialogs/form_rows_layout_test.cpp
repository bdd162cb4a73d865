// The builder of a form's declared rows: what each kind of row makes, under
// which names, the range a numeric row's edit refuses with its message, the
// spin's report, radio groups, radio rows between edits, group boxes around
// a run of rows and a row's enabling.

#include "app/dialogs/QxFormRowsLayout.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Builds small sets of declared rows on a bare parent widget and checks what the layout builder
// makes of them. The tests hand the rows to QxFormRowsLayout, install its grid on the parent, and
// then reach a control in two ways: through the builder's typed lookups and through this search by
// object name. Both must give the same widget, as dialogs rely on ids being the names. Grid
// positions, focus order, exclusivity and enabling are then read from Qt itself. Numeric rows run
// through one parameterized test, the other kinds through tests of their own.
template <typename T> T* rowsChild(QWidget& parent, int id) {
    return parent.findChild<T*>(QString::number(id));
}

// One numeric row with a text it has to take, a text it has to refuse and the exact message for
// the refusal. The accepted texts of the limited rows lie on a limit, which shows that limits are
// inclusive.
struct NumericRowCase {
    // Becomes part of the test's name, so it may hold just letters and digits and must differ
    // between the cases.
    const char* name;
    QxFormRow row;
    QxInputEdit::ValueKind kind;
    const char16_t* accepted;
    const char16_t* refused;
    const char16_t* message;
};

class FormRowsLayoutTest : public testing::TestWithParam<NumericRowCase> {};

TEST_P(FormRowsLayoutTest, NumericRowMakesAnEditOfItsKindThatRefusesOutsideItsRange) {
    const NumericRowCase& c = GetParam();
    QWidget parent;
    const QxFormRowsLayout rows(&parent, {c.row});
    // Installing the layout also makes the parent widget the parent of the controls in it, which
    // the searches by name depend on.
    parent.setLayout(rows.layout());
    Qx3DViewInputEdit* edit = rows.field(c.row.id);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(rowsChild<Qx3DViewInputEdit>(parent, c.row.id), edit);
    EXPECT_EQ(edit->valueKind, c.kind);
    // A search without a name is enough: the row has no unit, so its label is the single QLabel.
    auto* label = parent.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdU16String(), c.row.label);
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);

    edit->setText(QString::fromStdU16String(c.accepted));
    QString message;
    // The message is printed with a failure, so a wrongly refused value tells its reason.
    EXPECT_TRUE(edit->checkValue(&message)) << message.toStdString();
    edit->setText(QString::fromStdU16String(c.refused));
    EXPECT_FALSE(edit->checkValue(&message));
    EXPECT_EQ(message.toStdU16String(), std::u16string(c.message));
}

// A limit left out comes from the row's kind. atMost(180) on a non-negative real refuses "-1" with
// the range 0 to 180, and atLeast(-3) on an integer refuses "-4" with an upper end of 1e+08.
// within(-5, 2.5) takes "-5" and refuses "2.75". The last case sets no limit: "1.5" fails because
// a count takes no fraction, so its message names no range.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FormRowsLayoutTest,
    testing::Values(
        NumericRowCase{"RealWithinLimits",
                       QxFormRow::edit(QxFormRowKind::Real, 1100, u"高さ：").within(-5.0, 2.5),
                       QxInputEdit::Real, u"-5", u"2.75",
                       u"-5 から 2.5 までの数値を入力してください。"},
        NumericRowCase{
            "NonNegativeRealAtMost",
            QxFormRow::edit(QxFormRowKind::NonNegativeReal, 1101, u"角度：").atMost(180.0),
            QxInputEdit::NonNegativeReal, u"180", u"-1",
            u"0 から 180 までの数値を入力してください。"},
        NumericRowCase{
            "IntegerAtLeast", QxFormRow::edit(QxFormRowKind::Integer, 1102, u"回数：").atLeast(-3),
            QxInputEdit::Integer, u"-3", u"-4", u"-3 から 1e+08 までの数値を入力してください。"},
        NumericRowCase{
            "CountWithinLimits",
            QxFormRow::edit(QxFormRowKind::NonNegativeInteger, 1103, u"分割数：").within(2, 30),
            QxInputEdit::NonNegativeInteger, u"30", u"1",
            u"2 から 30 までの数値を入力してください。"},
        NumericRowCase{"CountRefusesAFraction",
                       QxFormRow::edit(QxFormRowKind::NonNegativeInteger, 1104, u"分割数："),
                       QxInputEdit::NonNegativeInteger, u"7", u"1.5", u"数値を入力してください。"}),
    [](const testing::TestParamInfo<NumericRowCase>& info) { return info.param.name; });

TEST(FormRowsLayoutKindsTest, OtherKindsMakeTheirControlsUnderTheirIdsInDeclaredOrder) {
    QWidget parent;
    const QxFormRowsLayout rows(
        &parent,
        {QxFormRow::note(u"方向を指定して下さい。", 1500), QxFormRow::check(1501, u"横方向"),
         QxFormRow::combo(1502, u"断面の形：", {{0, u"直線"}, {0, u"円弧"}}),
         QxFormRow::radios(1503, u"種類：", {{1504, u"一"}, {1505, u"二"}}),
         QxFormRow::button(1506, u"適用"), QxFormRow::edit(QxFormRowKind::Text, 1507, u"方向：")});
    parent.setLayout(rows.layout());
    auto* note = rowsChild<QLabel>(parent, 1500);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("方向を指定して下さい。"));
    QCheckBox* check = rows.check(1501);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("横方向"));
    EXPECT_EQ(rowsChild<QCheckBox>(parent, 1501), check);
    QComboBox* combo = rows.combo(1502);
    ASSERT_NE(combo, nullptr);
    // Both items carry the number 0, and still both are kept in declared order.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("円弧"));
    auto* box = rowsChild<QGroupBox>(parent, 1503);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("種類："));
    // The group is looked up by its own id 1503, while its choices have 1504 and 1505.
    ASSERT_EQ(rows.radios(1503).size(), 2u);
    EXPECT_EQ(rows.radio(1505)->text(), QStringLiteral("二"));
    EXPECT_EQ(rows.radio(1505)->parentWidget(), box);
    QPushButton* button = rows.button(1506);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("適用"));
    // Kept off so that Enter in a field does not end up at a row's button.
    EXPECT_FALSE(button->autoDefault());
    Qx3DViewInputEdit* text = rows.field(1507);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->valueKind, QxInputEdit::Text);
    text->setText(QStringLiteral("abc"));
    // A text row takes letters, and checkValue() can be called without a place for the message.
    EXPECT_TRUE(text->checkValue(nullptr));
    // A lookup of another kind finds nothing.
    EXPECT_EQ(rows.field(1501), nullptr);
    EXPECT_EQ(rows.check(1506), nullptr);

    // One grid line a row, top to bottom as declared.
    QGridLayout* grid = rows.layout();
    std::vector<int> lines;
    for (QWidget* w : std::vector<QWidget*>{note, check, combo, box, button, text}) {
        int line = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // indexOf() gives -1 for a widget that is not directly in this grid, and getItemPosition()
        // would then leave the line at -1.
        const int index = grid->indexOf(w);
        ASSERT_GE(index, 0);
        grid->getItemPosition(index, &line, &column, &rowSpan, &columnSpan);
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(FormRowsLayoutKindsTest, RadioGroupWithoutIdIsNamedByItsFirstChoice) {
    QWidget parent;
    const QxFormRowsLayout rows(
        &parent, {QxFormRow::radios(0, u"", {{1626, u"甲"}, {1627, u"乙"}, {1633, u"丙"}})});
    parent.setLayout(rows.layout());
    // With no id of its own the group answers to 1626, its first choice; -1 means that nothing is
    // checked yet.
    EXPECT_EQ(rows.checkedChoice(1626), -1);
    // The second argument is an index from 0 and not an id, so 2 is the third choice, 1633.
    rows.checkChoice(1626, 2);
    EXPECT_TRUE(rows.radio(1633)->isChecked());
    EXPECT_EQ(rows.checkedChoice(1626), 2);
    // Three choices end at index 2. An index of 3 is ignored and the earlier choice stays checked.
    rows.checkChoice(1626, 3);
    EXPECT_EQ(rows.checkedChoice(1626), 2);
    // The id of a later choice does not name the group; the lookup gives an empty list.
    EXPECT_TRUE(rows.radios(1627).empty());
}

TEST(FormRowsLayoutKindsTest, SpinReportsItsIdAndChangeAndRowEnablingTakesLabelSpinAndUnit) {
    QWidget parent;
    // Collects the id and the change of each spin click, in the order of the clicks.
    std::vector<std::pair<int, int>> spins;
    const QxFormRowsLayout rows(
        &parent,
        {QxFormRow::edit(QxFormRowKind::NonNegativeReal, 1581, u"許容角度：", 1579)
             .withUnit(u"度", 1580)
             .withSpin(1578)
             .indented(16),
         QxFormRow::check(1577, u"計算")},
        [&spins](int spinId, int change) { spins.emplace_back(spinId, change); });
    parent.setLayout(rows.layout());
    parent.findChild<QToolButton*>("1578.up")->click();
    parent.findChild<QToolButton*>("1578.down")->click();
    // Up reports -1 and down 1, under the spin's id 1578 and not the edit's 1581. A handler that
    // adds the change unaltered would count downwards on up.
    EXPECT_EQ(spins, (std::vector<std::pair<int, int>>{{1578, -1}, {1578, 1}}));

    rows.showReal(1581, 22.5f);
    EXPECT_EQ(rows.field(1581)->text(), QStringLiteral("22.5"));
    EXPECT_FLOAT_EQ(rows.readReal(1581), 22.5f);
    // The count helpers work on this real-valued field as well: 7 is shown and read back as 7.
    rows.showCount(1581, 7);
    EXPECT_EQ(rows.readCount(1581), 7);

    // The row is named by its edit's id, and the call takes the edit, the label 1579, the unit
    // 1580 and the spin 1578 together. The check row below is not touched.
    rows.setRowEnabled(1581, false);
    EXPECT_FALSE(rows.field(1581)->isEnabled());
    EXPECT_FALSE(rowsChild<QLabel>(parent, 1579)->isEnabled());
    EXPECT_FALSE(rowsChild<QLabel>(parent, 1580)->isEnabled());
    EXPECT_FALSE(rowsChild<QWidget>(parent, 1578)->isEnabled());
    EXPECT_TRUE(rows.check(1577)->isEnabled());
    rows.setRowEnabled(1581, true);
    EXPECT_TRUE(rowsChild<QLabel>(parent, 1579)->isEnabled());
}

TEST(FormRowsLayoutKindsTest, RadioRowsBetweenEditsAreOneExclusiveSetInTabOrder) {
    QWidget parent;
    const QxFormRowsLayout rows(&parent,
                                {QxFormRow::radio(1300, u"一つ目"),
                                 QxFormRow::edit(QxFormRowKind::NonNegativeInteger, 1177, u"数："),
                                 QxFormRow::radio(1301, u"二つ目"),
                                 QxFormRow::edit(QxFormRowKind::NonNegativeReal, 1302, u"値：")});
    parent.setLayout(rows.layout());
    QRadioButton* first = rows.radio(1300);
    QRadioButton* second = rows.radio(1301);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(rowsChild<QRadioButton>(parent, 1301), second);
    EXPECT_EQ(second->text(), QStringLiteral("二つ目"));
    // No box is put around single radio rows; they sit directly on the dialog.
    EXPECT_EQ(second->parentWidget(), &parent);
    first->click();
    second->click();
    // The edit declared between the two radios does not split the set: checking the second one
    // clears the first.
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());

    // Each row on its own grid line, the radios across every column.
    QGridLayout* grid = rows.layout();
    std::vector<std::pair<int, int>> placed;
    for (QWidget* w : std::vector<QWidget*>{first, rows.field(1177), second, rows.field(1302)}) {
        int line = -1, column = -1, rowSpan = 0, columnSpan = 0;
        const int index = grid->indexOf(w);
        ASSERT_GE(index, 0);
        grid->getItemPosition(index, &line, &column, &rowSpan, &columnSpan);
        placed.emplace_back(line, columnSpan);
    }
    // Pairs of line and column span. A radio covers all four columns, while an edit fills one and
    // leaves the others to its label and what may follow it.
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{0, 4}, {1, 1}, {2, 4}, {3, 1}}));

    // The focus goes through the rows as declared.
    std::vector<QString> chain;
    // The focus chain is a ring, so the walk starts after the parent and stops on coming back to
    // it.
    for (QWidget* w = parent.nextInFocusChain(); w != &parent; w = w->nextInFocusChain()) {
        // Labels are in the chain too but take no Tab focus. The bit is tested rather than the
        // whole policy, because Qt::StrongFocus contains it along with others.
        if ((w->focusPolicy() & Qt::TabFocus) != 0)
            chain.push_back(w->objectName());
    }
    EXPECT_EQ(chain, (std::vector<QString>{"1300", "1177", "1301", "1302"}));
}

TEST(FormRowsLayoutKindsTest, GroupRowHoldsItsRowsInATitledBoxThatItsEnablingTakes) {
    QWidget parent;
    const QxFormRowsLayout rows(
        &parent, {QxFormRow::check(1640, u"法線方向"),
                  QxFormRow::group(
                      1650, u"移動距離",
                      {QxFormRow::edit(QxFormRowKind::Real, 1020, u"Ｘ：", 1670).inAxisColour(0),
                       QxFormRow::radio(1651, u"甲"), QxFormRow::radio(1652, u"乙")}),
                  QxFormRow::radio(1653, u"外"),
                  QxFormRow::edit(QxFormRowKind::NonNegativeInteger, 1146, u"分割数：")});
    parent.setLayout(rows.layout());
    QGroupBox* box = rows.group(1650);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(rowsChild<QGroupBox>(parent, 1650), box);
    EXPECT_EQ(box->title(), QStringLiteral("移動距離"));
    Qx3DViewInputEdit* x = rows.field(1020);
    ASSERT_NE(x, nullptr);
    // Rows declared inside the group become children of the box, which is what separates their
    // radios and lets the box disable them.
    EXPECT_EQ(x->parentWidget(), box);
    EXPECT_EQ(rowsChild<QLabel>(parent, 1670)->parentWidget(), box);
    EXPECT_EQ(rows.radio(1651)->parentWidget(), box);
    EXPECT_EQ(rows.radio(1653)->parentWidget(), &parent);

    // The box's radios are a set apart from the dialog's.
    rows.radio(1653)->click();
    rows.radio(1652)->click();
    // 1653 was clicked first, so it would have been cleared by 1652 if the two shared one set.
    EXPECT_TRUE(rows.radio(1653)->isChecked());
    EXPECT_TRUE(rows.radio(1652)->isChecked());

    // The box is one line of the dialog's grid; its rows are lines of its own.
    int line = -1, column = -1, rowSpan = 0, columnSpan = 0;
    rows.layout()->getItemPosition(rows.layout()->indexOf(box), &line, &column, &rowSpan,
                                   &columnSpan);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(columnSpan, 4);
    auto* held = qobject_cast<QGridLayout*>(box->layout());
    ASSERT_NE(held, nullptr);
    held->getItemPosition(held->indexOf(rows.radio(1652)), &line, &column, &rowSpan, &columnSpan);
    // Lines inside the box count from 0 again: the edit is 0, "甲" 1 and "乙" 2.
    EXPECT_EQ(line, 2);
    // The row declared after the group is back in the dialog's own grid.
    EXPECT_GE(rows.layout()->indexOf(rows.field(1146)), 0);

    rows.setRowEnabled(1650, false);
    // Qt counts a widget as disabled when its parent is, so switching off the box is enough for
    // everything in it.
    EXPECT_FALSE(x->isEnabled());
    EXPECT_FALSE(rows.radio(1651)->isEnabled());
    EXPECT_TRUE(rows.field(1146)->isEnabled());
}

TEST(FormRowsLayoutKindsTest, ButtonBesideARowStandsInTheSpinColumnAndFollowsItsControl) {
    QWidget parent;
    const QxFormRowsLayout rows(
        &parent, {QxFormRow::edit(QxFormRowKind::Real, 1168, u"距離：", 2092).beside(1333, u"適用"),
                  QxFormRow::radio(1485, u"一つ目"),
                  QxFormRow::radio(1814, u"二つ目").beside(2, u"閉じる")});
    parent.setLayout(rows.layout());
    QPushButton* apply = rows.button(1333);
    QPushButton* close = rows.button(2);
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(rowsChild<QPushButton>(parent, 1333), apply);
    EXPECT_EQ(apply->text(), QStringLiteral("適用"));
    EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
    // Enter stays with the dialog's own default button.
    EXPECT_FALSE(apply->autoDefault());
    EXPECT_FALSE(close->autoDefault());

    // Gives line, column and column span; the row span is read but left out of the comparison.
    const auto position = [&rows](QWidget* widget) {
        int line = -1, column = -1, rowSpan = 0, columnSpan = 0;
        rows.layout()->getItemPosition(rows.layout()->indexOf(widget), &line, &column, &rowSpan,
                                       &columnSpan);
        return std::vector<int>{line, column, columnSpan};
    };
    // The label has column 0, the edit column 1 and the button column 2.
    EXPECT_EQ(position(rows.field(1168)), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(position(apply), (std::vector<int>{0, 2, 1}));
    // The rows that span the columns leave the buttons' column, with a button or without.
    EXPECT_EQ(position(rows.radio(1485)), (std::vector<int>{1, 0, 2}));
    // With a button beside any row of this grid the radios span two columns, against four in a
    // grid without buttons.
    EXPECT_EQ(position(rows.radio(1814)), (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(position(close), (std::vector<int>{2, 2, 1}));

    // Tab: the control, then its button.
    EXPECT_EQ(rows.field(1168)->nextInFocusChain(), apply);
    EXPECT_EQ(rows.radio(1814)->nextInFocusChain(), close);

    // The row's enabling takes its button; the button alone is its own row.
    rows.setRowEnabled(1168, false);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(rowsChild<QLabel>(parent, 2092)->isEnabled());
    // Switched on again first; otherwise the edit would still be off from the step above and the
    // last check could not tell the button's own switch from the row's.
    rows.setRowEnabled(1168, true);
    rows.setRowEnabled(1333, false);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(rows.field(1168)->isEnabled());
}

TEST(FormRowsLayoutKindsTest, LineRowIsAFramelessReadOnlyEditAcrossTheColumns) {
    QWidget parent;
    const std::u16string prompt = u"名前を入力して下さい。";
    const QxFormRowsLayout rows(
        &parent, {QxFormRow::line(1003, prompt), QxFormRow::edit(QxFormRowKind::Text, 1294, u""),
                  QxFormRow::edit(QxFormRowKind::Integer, 1177, u"").withSpin(1178)});
    parent.setLayout(rows.layout());
    QLineEdit* line = rows.line(1003);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(rowsChild<QLineEdit>(parent, 1003), line);
    EXPECT_EQ(line->text(), QStringLiteral("名前を入力して下さい。"));
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_FALSE(line->hasFrame());
    // The line is a plain QLineEdit and not the input edit, which is why the lookup for fields
    // does not find it.
    EXPECT_EQ(qobject_cast<Qx3DViewInputEdit*>(line), nullptr);
    EXPECT_EQ(rows.field(1003), nullptr);
    // An edit row is no line, and an edit without a label has no label.
    EXPECT_EQ(rows.line(1294), nullptr);
    EXPECT_NE(rows.field(1294), nullptr);
    // Empty label texts make no QLabel, not even an empty one, and the line row adds none either.
    EXPECT_TRUE(parent.findChildren<QLabel*>().isEmpty());

    int gridLine = -1, column = -1, rowSpan = 0, columnSpan = 0;
    rows.layout()->getItemPosition(rows.layout()->indexOf(line), &gridLine, &column, &rowSpan,
                                   &columnSpan);
    EXPECT_EQ(gridLine, 0);
    EXPECT_EQ(column, 0);
    // Four columns is the full width of a grid that has no buttons beside its rows.
    EXPECT_EQ(columnSpan, 4);
    EXPECT_EQ(line->nextInFocusChain(), rows.field(1294));
    // The edit without a label takes the label's column too: the whole line
    // where nothing follows it, else up to its spin.
    rows.layout()->getItemPosition(rows.layout()->indexOf(rows.field(1294)), &gridLine, &column,
                                   &rowSpan, &columnSpan);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(columnSpan, 4);
    ASSERT_NE(rows.field(1177), nullptr);
    rows.layout()->getItemPosition(rows.layout()->indexOf(rows.field(1177)), &gridLine, &column,
                                   &rowSpan, &columnSpan);
    EXPECT_EQ(gridLine, 2);
    EXPECT_EQ(column, 0);
    // Columns 0 and 1, which leaves the next column free for the spin.
    EXPECT_EQ(columnSpan, 2);
}

} // namespace

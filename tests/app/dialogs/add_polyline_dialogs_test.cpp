// The star, spiral, rectangle and fractal-mountain dialogs over their forms:
// captions, field kinds and limits, the star's inner-radius button with its
// two refusals, the fractal mountain's plain floor edit and check box, and
// OK by Enter with counts below the edits' limits.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAddFractalMountainDlg.h"
#include "app/dialogs/QxAddPolylineDlgs.h"
#include "commands/QxAddFractalMountainForm.h"
#include "commands/QxAddPolylineForms.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;
using dialogTest::MessageCatcher;

// Common ground for the polyline and fractal-mountain dialogs. Document and view manager are
// linked both ways before any form is made, as every form takes both.
struct AddPolylineDialogsFixture : ::testing::Test {
    AddPolylineDialogsFixture() {
        // Default texts such as 3.81966 and 1080 are checked below. They hold only if no earlier
        // test has left its own values behind, hence the reset at both ends.
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.cursorVisible = false;
    }
    ~AddPolylineDialogsFixture() override { QxAddFigureForm::forgetRememberedSettings(); }

    // Members are destroyed in reverse order, so the document goes before the view manager it
    // points to.
    FakeViewManager views;
    CMy3DViewDoc document;
};

// id, kind, minimum (none when below zero).
struct PolylineEditLimit {
    int id;
    QxInputEdit::ValueKind kind;
    double minimum;
};

// Takes an initializer list so that the expected fields can be written straight into the call. A
// missing edit ends the helper, not the test.
void expectPolylineEditLimits(QWidget& dialog, std::initializer_list<PolylineEditLimit> limits) {
    for (const PolylineEditLimit& limit : limits) {
        auto* edit = child<Qx3DViewInputEdit>(dialog, limit.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, limit.kind) << limit.id;
        EXPECT_EQ(edit->hasMinimum, limit.minimum >= 0) << limit.id;
        EXPECT_FALSE(edit->hasMaximum) << limit.id;
        if (limit.minimum >= 0) {
            const bool real = limit.kind == QxInputEdit::Real || limit.kind == QxInputEdit::NonNegativeReal;
            // Runs only for entries with a limit. A text field is listed with -1, so its kind is
            // checked but no number is compared.
            EXPECT_EQ(real ? edit->realMinimum : edit->intMinimum, limit.minimum) << limit.id;
        }
    }
}

using AddPolylineDialogsTest = AddPolylineDialogsFixture;

// Opens the four dialogs untouched and checks what they show at first. Each form is declared
// before its dialog and so outlives it.
TEST_F(AddPolylineDialogsTest, CaptionsFieldKindsAndLimits) {
    using K = QxInputEdit::ValueKind;
    QxAddStarForm star(document, views);
    QxAddStarDlg starDlg(star, nullptr);
    EXPECT_EQ(starDlg.windowTitle(), QStringLiteral("星の追加"));
    expectPolylineEditLimits(starDlg, {{1140, K::Real, -1}, {1184, K::Real, -1}, {1147, K::NonNegativeReal, 0.000001},
                                       {1169, K::NonNegativeReal, 0.000001}, {1111, K::NonNegativeInteger, 3}});
    // For an outer radius of 10 this is the regular five-pointed star: 10 * (3 - √5) / 2 =
    // 3.81966, shown with six significant digits.
    EXPECT_EQ(child<QLineEdit>(starDlg, 1169)->text(), QStringLiteral("3.81966"));
    EXPECT_EQ(child<QPushButton>(starDlg, 1558)->text(), QStringLiteral("内径の\n再計算"));
    // Searched as a plain QWidget, so a control of any class under this id would fail the check.
    EXPECT_EQ(starDlg.findChild<QWidget*>(QStringLiteral("2173")), nullptr) << "no figure type";

    QxAddSpiralForm spiral(document, views);
    QxAddSpiralDlg spiralDlg(spiral, nullptr);
    EXPECT_EQ(spiralDlg.windowTitle(), QStringLiteral("螺旋の追加"));
    expectPolylineEditLimits(spiralDlg, {{1141, K::Real, -1}, {1183, K::Real, -1}, {1143, K::NonNegativeReal, 0.000001},
                                         {1121, K::NonNegativeReal, 0.000001}, {1348, K::NonNegativeReal, 0.000001},
                                         {1349, K::NonNegativeReal, 0.000001}});
    EXPECT_EQ(child<QLineEdit>(spiralDlg, 1348)->text(), QStringLiteral("1080"));

    QxAddRectangleForm rectangle(document, views);
    QxAddRectangleDlg rectangleDlg(rectangle, nullptr);
    EXPECT_EQ(rectangleDlg.windowTitle(), QStringLiteral("長方形の追加"));
    // Unlike the star's radii, these two size fields have no lower limit; the two counts start at
    // 1.
    expectPolylineEditLimits(rectangleDlg, {{1142, K::Real, -1}, {1181, K::Real, -1}, {1119, K::Real, -1},
                                            {1121, K::Real, -1}, {1443, K::NonNegativeInteger, 1},
                                            {1150, K::NonNegativeInteger, 1}});

    QxAddFractalMountainForm mountain(document, views);
    QxAddFractalMountainDlg mountainDlg(mountain, nullptr);
    EXPECT_EQ(mountainDlg.windowTitle(), QStringLiteral("フラクタル山の追加"));
    // The floor field 1340 is of kind Text, so the edit sets no numeric limit. The last test types
    // a negative number into it.
    expectPolylineEditLimits(mountainDlg, {{1140, K::Real, -1}, {1181, K::Real, -1}, {1158, K::Real, -1},
                                           {1162, K::Real, -1}, {1338, K::NonNegativeInteger, 1},
                                           {1339, K::NonNegativeInteger, 1}, {1340, K::Text, -1}});
    EXPECT_EQ(child<QLineEdit>(mountainDlg, 1340)->text(), QStringLiteral("8"));
    auto* mesh = child<QCheckBox>(mountainDlg, 1743);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->text(), QStringLiteral("三角形メッシュで作成"));
    // Off by default: an untouched dialog builds a height field, and the mesh has to be asked for.
    EXPECT_FALSE(mesh->isChecked());
    EXPECT_TRUE(child<QCheckBox>(mountainDlg, 1209)->isChecked());
}

// The button works on the typed texts and writes the inner radius back into its field. It never
// closes the dialog or adds a figure.
TEST_F(AddPolylineDialogsTest, StarButtonRecomputesOrRefuses) {
    MessageCatcher messages;
    QxAddStarForm form(document, views);
    QxAddStarDlg dialog(form, nullptr);
    dialog.show();
    auto* button = child<QPushButton>(dialog, 1558);
    // The first row breaks both rules and expects just the outer-radius message, so that check
    // comes before the count. The results fit outer * cos(2π/n) / cos(π/n): for 6 points 10 * 0.5
    // / 0.866025 = 5.7735. For 4 points the cosine is 0, and the field keeps its 1 without a
    // message.
    const struct {
        QString outer, points;
        QString message; // empty: none
        QString inner;   // shown afterwards
    } cases[] = {
        {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("外径は、0より大きな値を指定して下さい。"),
         QStringLiteral("1")},
        {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("分割数は、3以上の値を指定して下さい。"),
         QStringLiteral("1")},
        {QStringLiteral("10"), QStringLiteral("4"), QString(), QStringLiteral("1")},
        {QStringLiteral("10"), QStringLiteral("6"), QString(), QStringLiteral("5.7735")},
    };
    for (const auto& c : cases) {
        // The catcher collects across rows, so it is emptied for each one.
        messages.messages.clear();
        dialogTest::typeInto(dialog, 1147, c.outer);
        dialogTest::typeInto(dialog, 1111, c.points);
        // Put back to 1 in each row, so an unchanged field can be told from a computed one.
        dialogTest::typeInto(dialog, 1169, QStringLiteral("1"));
        QTest::mouseClick(button, Qt::LeftButton);
        if (c.message.isEmpty())
            EXPECT_TRUE(messages.messages.empty()) << c.points.toStdString();
        else
            EXPECT_EQ(messages.messages, std::vector<QString>{c.message}) << c.points.toStdString();
        EXPECT_EQ(child<QLineEdit>(dialog, 1169)->text(), c.inner) << c.points.toStdString();
        EXPECT_TRUE(dialog.isVisible());
    }
    // A field without a number stops the button with the number message.
    messages.messages.clear();
    // The inner radius still shows 5.7735 from the last row, so an unchanged text proves that
    // nothing was computed.
    child<QLineEdit>(dialog, 1147)->setText(QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(child<QLineEdit>(dialog, 1169)->text(), QStringLiteral("5.7735"));
    EXPECT_TRUE(document.getFigureList().empty());
}

TEST_F(AddPolylineDialogsTest, FractalMountainCheckBoxChoosesTheMesh) {
    QxAddFractalMountainForm form(document, views);
    // A fixed clock in place of the real one makes the build independent of the time of the run.
    // It is set before the dialog can confirm.
    form.clock = [] { return 99u; };
    QxAddFractalMountainDlg dialog(form, nullptr);
    dialog.show();
    auto* mesh = child<QCheckBox>(dialog, 1743);
    // A check box reacts on its indicator and label, not on the empty space after them. The click
    // therefore goes 4 pixels in from the left edge, at half height, rather than to the middle.
    QTest::mouseClick(mesh, Qt::LeftButton, {}, QPoint(4, mesh->height() / 2));
    // The form already knows the new state here, before OK is pressed.
    EXPECT_TRUE(form.checked(QxAddFractalMountainForm::triangleMesh));
    dialogTest::typeInto(dialog, 1338, QStringLiteral("3"));
    dialogTest::typeInto(dialog, 1339, QStringLiteral("2"));
    dialogTest::clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    EXPECT_EQ(document.getFigureList()[0]->getType(), kFigureTriangleMesh);
}

using AddPolylineDialogsExclusiveDisplayTest = AddPolylineDialogsFixture;

// The three blocks share one document and one message catcher, so the expected figure count runs
// 1, 1, 2. Changing a block shifts what the next ones see.
TEST_F(AddPolylineDialogsExclusiveDisplayTest, EnterTakesCountsBelowTheLimitsAsTyped) {
    MessageCatcher messages;
    {
        // A star count of 0 builds three points.
        QxAddStarForm form(document, views);
        QxAddStarDlg dialog(form, nullptr);
        dialog.show();
        dialogTest::typeInto(dialog, 1111, QStringLiteral("0"));
        QTest::keyClick(child<QLineEdit>(dialog, 1111), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(document.getFigureList().size(), 1u);
        const auto* star = dynamic_cast<const QxPolylineFigure*>(document.getFigureList()[0]);
        ASSERT_NE(star, nullptr);
        // The count is raised to 3, and each point of the star gives an outer and an inner vertex:
        // 3 * 2 = 6.
        EXPECT_EQ(star->getVertexCount(), 6);
    }
    {
        // A spiral step of 0 lies below the field's lower limit: OK refuses
        // it with the field's range, at the field, and adds nothing.
        QxAddSpiralForm form(document, views);
        QxAddSpiralDlg dialog(form, nullptr);
        dialog.show();
        dialogTest::typeInto(dialog, 1349, QStringLiteral("0"));
        QTest::keyClick(child<QLineEdit>(dialog, 1349), Qt::Key_Return);
        // A real field below its limit is refused, while the counts in the other two blocks are
        // raised. 0 lies under the limit 0.000001, which the message prints as 1e-06.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages.messages,
                  std::vector<QString>{QStringLiteral("1e-06 から 1e+08 までの数値を入力してください。")});
        // focusWidget() tells which child of the dialog holds its focus, so the check does not
        // depend on the dialog being the active window.
        EXPECT_EQ(dialog.focusWidget(), child<QLineEdit>(dialog, 1349));
        // Still the star alone, from the block before.
        EXPECT_EQ(document.getFigureList().size(), 1u);
        // The expected refusal is removed, so that the check at the end of the test speaks for the
        // mountain.
        messages.messages.clear();
    }
    {
        // A mountain count of 0 builds as 1; the floor's plain edit takes
        // any number as typed.
        QxAddFractalMountainForm form(document, views);
        QxAddFractalMountainDlg dialog(form, nullptr);
        dialog.show();
        // The floor is typed first and the count last, because Enter is then sent to the count's
        // edit.
        dialogTest::typeInto(dialog, 1340, QStringLiteral("-3.5"));
        dialogTest::typeInto(dialog, 1338, QStringLiteral("0"));
        QTest::keyClick(child<QLineEdit>(dialog, 1338), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(document.getFigureList().size(), 2u);
        // The star holds position 0, so the mountain is at 1.
        const auto* map = dynamic_cast<const QxHeightFieldFigure*>(document.getFigureList()[1]);
        ASSERT_NE(map, nullptr);
        // One division needs two columns of grid points, so 2 shows that the count 0 became 1.
        EXPECT_EQ(map->getHeightField()->columnCount, 2u);
        // The negative floor reaches the form unchanged; -3.5 is exact in binary, so equality is
        // enough.
        EXPECT_EQ(form.value(QxAddFractalMountainForm::baseHeight), -3.5);
    }
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace

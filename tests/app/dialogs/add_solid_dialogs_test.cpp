// The solid add dialogs on screen over their forms: field kinds and limits,
// the sphere's label switching, the pipe's radial count following the caps,
// and OK by Enter (the typed text as it stands) or by a click.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAddPipeDlg.h"
#include "app/dialogs/QxAddPlaneDlg.h"
#include "app/dialogs/QxAddPyramidDlg.h"
#include "app/dialogs/QxAddRegularPolyhedronDlg.h"
#include "app/dialogs/QxAddRoundedBoxDlg.h"
#include "app/dialogs/QxAddSphereDlg.h"
#include "app/dialogs/QxAddTorusDlg.h"
#include "commands/solids/QxAddPipeForm.h"
#include "commands/solids/QxAddPlaneForm.h"
#include "commands/solids/QxAddPyramidForm.h"
#include "commands/solids/QxAddRegularPolyhedronForm.h"
#include "commands/solids/QxAddRoundedBoxForm.h"
#include "commands/solids/QxAddSphereForm.h"
#include "commands/solids/QxAddTorusForm.h"
#include "document/CMy3DViewDoc.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;
using dialogTest::MessageCatcher;

// Ties a real document to a fake view manager for the solid forms. The document is declared last
// and is therefore destroyed first, before the view manager it refers to.
struct AddSolidDialogsFixture : ::testing::Test {
    AddSolidDialogsFixture()
    {
        // Remembered values belong to the class, not to a form. Without this reset the torus's
        // default 7.5 could be replaced by what another test confirmed.
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.cursorVisible = false;
    }
    ~AddSolidDialogsFixture() override { QxAddFigureForm::forgetRememberedSettings(); }

    FakeViewManager views;
    CMy3DViewDoc document;
};

// id, kind, minimum (none when below zero).
struct SolidEditLimit {
    int id;
    QxInputEdit::ValueKind kind;
    double minimum;
};

// Checks kind and lower limit. The upper limit is not compared here; it shows in the refusal text
// of OK, for instance 3 to 360 for a torus count.
void expectSolidEditLimits(QWidget& dialog, std::initializer_list<SolidEditLimit> limits)
{
    for (const SolidEditLimit& limit : limits) {
        auto* edit = child<Qx3DViewInputEdit>(dialog, limit.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, limit.kind) << limit.id;
        EXPECT_EQ(edit->hasMinimum, limit.minimum >= 0) << limit.id;
        if (limit.minimum >= 0) {
            // Chooses the member that holds the limit: 1e-05 for the pipe's radii is read from
            // realMinimum, 3 for its count 1111 from intMinimum.
            const bool real = limit.kind == QxInputEdit::Real || limit.kind == QxInputEdit::NonNegativeReal;
            EXPECT_EQ(real ? edit->realMinimum : edit->intMinimum, limit.minimum) << limit.id;
        }
    }
}

using AddSolidDialogsTest = AddSolidDialogsFixture;

// Opens seven dialogs with their defaults. An id can mean different limits in different dialogs:
// 1158 has none in the pyramid and the plane, but starts at 0.000001 in the rounded box.
TEST_F(AddSolidDialogsTest, FieldKindsAndLimits)
{
    using K = QxInputEdit::ValueKind;
    QxAddSphereForm sphere(document, views);
    QxAddSphereDlg sphereDlg(sphere, nullptr);
    EXPECT_EQ(sphereDlg.windowTitle(), QStringLiteral("球の追加"));
    expectSolidEditLimits(sphereDlg, {{1140, K::Real, -1}, {1181, K::Real, -1}, {1143, K::NonNegativeReal, 0.000001},
                                      {1146, K::NonNegativeInteger, 1}, {1152, K::NonNegativeInteger, 1}});
    QxAddTorusForm torus(document, views);
    QxAddTorusDlg torusDlg(torus, nullptr);
    // The two radii differ in kind though both have the same minimum, so a field of kind Real may
    // still carry a lower limit.
    expectSolidEditLimits(torusDlg, {{1169, K::Real, 0.000001}, {1147, K::NonNegativeReal, 0.000001},
                                     {1153, K::NonNegativeInteger, 3}, {1155, K::NonNegativeInteger, 3}});
    EXPECT_EQ(child<QLineEdit>(torusDlg, 1169)->text(), QStringLiteral("7.5"));
    QxAddPyramidForm pyramid(document, views);
    QxAddPyramidDlg pyramidDlg(pyramid, nullptr);
    EXPECT_EQ(pyramidDlg.windowTitle(), QStringLiteral("四角錘の追加"));
    expectSolidEditLimits(pyramidDlg, {{1158, K::Real, -1}, {1121, K::Real, -1}, {1582, K::NonNegativeInteger, 1},
                                       {2175, K::NonNegativeInteger, 1}});
    QxAddRoundedBoxForm box(document, views);
    QxAddRoundedBoxDlg boxDlg(box, nullptr);
    expectSolidEditLimits(boxDlg, {{1158, K::NonNegativeReal, 0.000001}, {1314, K::NonNegativeReal, 0.000001},
                                   {1186, K::NonNegativeInteger, 1}, {1315, K::NonNegativeInteger, 1}});
    QxAddPipeForm pipe(document, views);
    QxAddPipeDlg pipeDlg(pipe, nullptr);
    // The pipe's radii start at 1e-05, ten times the smallest value of the other solids. The exact
    // comparison keeps the two constants apart.
    expectSolidEditLimits(pipeDlg, {{1147, K::NonNegativeReal, 1e-05}, {1169, K::NonNegativeReal, 1e-05},
                                    {1121, K::Real, -1}, {1111, K::NonNegativeInteger, 3},
                                    {1582, K::NonNegativeInteger, 1}, {1583, K::NonNegativeInteger, 1}});
    QxAddPlaneForm plane(document, views);
    QxAddPlaneDlg planeDlg(plane, nullptr);
    expectSolidEditLimits(planeDlg, {{1158, K::Real, -1}, {1160, K::Real, -1}, {1189, K::NonNegativeInteger, 1},
                                     {1186, K::NonNegativeInteger, 1}});
    QxAddRegularPolyhedronForm polyhedron(document, views);
    QxAddRegularPolyhedronDlg polyhedronDlg(polyhedron, nullptr);
    expectSolidEditLimits(polyhedronDlg, {{1158, K::Real, -1}, {1181, K::Real, -1}});
    // The list has five kinds and opens on the fourth, index 3; the count is asserted first
    // because the text of index 4 is read below.
    auto* kinds = child<QComboBox>(polyhedronDlg, 1386);
    ASSERT_EQ(kinds->count(), 5);
    EXPECT_EQ(kinds->currentIndex(), 3);
    EXPECT_EQ(kinds->itemText(4), QStringLiteral("正20面体"));
}

TEST_F(AddSolidDialogsTest, SphereLabelSwitchesWithTheDivisionType)
{
    QxAddSphereForm form(document, views);
    QxAddSphereDlg dialog(form, nullptr);
    // The dialog must be shown, since isVisible() is false for every child of a hidden window.
    dialog.show();
    auto* type = child<QComboBox>(dialog, 1386);
    auto* vertical = child<QLabel>(dialog, 1806);
    EXPECT_EQ(vertical->text(), QStringLiteral("縦の分割数："));
    EXPECT_TRUE(child<QWidget>(dialog, 1152)->isVisible());
    // A value other than the default, to show at the end that hiding the field does not lose its
    // text.
    dialogTest::typeInto(dialog, 1152, QStringLiteral("7"));
    type->setCurrentIndex(1);
    // setCurrentIndex() changes the choice but does not emit activated, which a combo box sends
    // for a choice made by the user. The test emits it itself so that the dialog reacts.
    emit type->activated(1);
    EXPECT_EQ(vertical->text(), QStringLiteral("分割数："));
    // The second count and its label go together, while the first count stays and gets the shorter
    // label.
    EXPECT_FALSE(child<QWidget>(dialog, 1152)->isVisible());
    EXPECT_FALSE(child<QLabel>(dialog, 1807)->isVisible());
    EXPECT_TRUE(child<QWidget>(dialog, 1146)->isVisible());
    type->setCurrentIndex(0);
    emit type->activated(0);
    EXPECT_EQ(vertical->text(), QStringLiteral("縦の分割数："));
    EXPECT_TRUE(child<QWidget>(dialog, 1152)->isVisible());
    EXPECT_EQ(child<QLineEdit>(dialog, 1152)->text(), QStringLiteral("7"));
}

TEST_F(AddSolidDialogsTest, PipeRadialCountFollowsTheCaps)
{
    QxAddPipeForm form(document, views);
    QxAddPipeDlg dialog(form, nullptr);
    dialog.show();
    // Flips both caps. After that the radial count and its label are disabled, as they serve the
    // caps alone.
    for (const int id : {1166, 1167}) {
        auto* cap = child<QCheckBox>(dialog, id);
        // Aimed at the indicator near the left edge, because a check box ignores clicks in the
        // space beyond its label.
        QTest::mouseClick(cap, Qt::LeftButton, {}, QPoint(4, cap->height() / 2));
    }
    EXPECT_FALSE(child<QWidget>(dialog, 1583)->isEnabled());
    EXPECT_FALSE(child<QLabel>(dialog, 2174)->isEnabled());
    auto* top = child<QCheckBox>(dialog, 1166);
    // Flipping one cap back is enough: the count is needed as soon as either end is closed.
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(4, top->height() / 2));
    EXPECT_TRUE(child<QWidget>(dialog, 1583)->isEnabled());
    EXPECT_TRUE(child<QLabel>(dialog, 2174)->isEnabled());
}

using AddSolidDialogsExclusiveDisplayTest = AddSolidDialogsFixture;

// Three ways OK can treat a count typed out of range: refused for the size of the whole, refused
// for the field's range, or raised to the smallest count. The message list is never cleared, so
// its size runs 1, 2, 2.
TEST_F(AddSolidDialogsExclusiveDisplayTest, EnterPressesOkWithTheTypedText)
{
    MessageCatcher messages;
    {
        // A huge sphere is refused with the limit text; nothing is added.
        QxAddSphereForm form(document, views);
        QxAddSphereDlg dialog(form, nullptr);
        dialog.show();
        // Each count is typed without complaint. It is their product, 100000 * 100000 =
        // 10,000,000,000, that makes OK refuse.
        dialogTest::typeInto(dialog, 1146, QStringLiteral("100000"));
        dialogTest::typeInto(dialog, 1152, QStringLiteral("100000"));
        QTest::keyClick(child<QLineEdit>(dialog, 1152), Qt::Key_Return);
        // Stops the test if no message came, as the next line reads the first one.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0], QString::fromStdU16String(tooManyDivisionsMessage));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(document.getFigureList().empty());
    }
    {
        // A torus count below the edit's minimum reaches OK as typed.
        QxAddTorusForm form(document, views);
        QxAddTorusDlg dialog(form, nullptr);
        dialog.show();
        // One below the minimum of 3. The edit lets it be typed, and OK answers with the allowed
        // range.
        dialogTest::typeInto(dialog, 1153, QStringLiteral("2"));
        QTest::keyClick(child<QLineEdit>(dialog, 1153), Qt::Key_Return);
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[1], QStringLiteral("3 から 360 までの数値を入力してください。"));
        EXPECT_TRUE(dialog.isVisible());
    }
    {
        // A pipe's vertical count 0 builds as 1.
        QxAddPipeForm form(document, views);
        QxAddPipeDlg dialog(form, nullptr);
        dialog.show();
        dialogTest::typeInto(dialog, 1582, QStringLiteral("0"));
        QTest::keyClick(child<QLineEdit>(dialog, 1582), Qt::Key_Return);
        // Still the two earlier messages, so the pipe's 0 was accepted silently.
        EXPECT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The pipe is the one figure in the document, which also shows that the refused torus
        // added nothing.
        EXPECT_EQ(document.getFigureList().size(), 1u);
        // The raised count is written back to the form; it does not keep the typed 0.
        EXPECT_EQ(form.intValue(QxAddPipeForm::verticalCount), 1);
    }
}

// The same way through the dialog by mouse: typed count, click on OK, figure in the document.
TEST_F(AddSolidDialogsExclusiveDisplayTest, ClickOnOkAddsThePlane)
{
    QxAddPlaneForm form(document, views);
    QxAddPlaneDlg dialog(form, nullptr);
    dialog.show();
    // Keyboard focus in Qt belongs to the active window, so the dialog is made active before text
    // is typed into its edit.
    QApplication::setActiveWindow(&dialog);
    dialogTest::typeInto(dialog, 1189, QStringLiteral("2"));
    dialogTest::clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    // The form took over the typed 2, within the limits and therefore unchanged.
    EXPECT_EQ(form.intValue(QxAddPlaneForm::acrossCount), 2);
}

}  // namespace

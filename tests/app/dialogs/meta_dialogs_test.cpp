// The metaball dialogs on screen: the warp dialog's fields and OK checks,
// the approximation dialog's arrows, and the ball attribute dialog bound to
// its form.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxMetaApproximationDlg.h"
#include "app/dialogs/QxMetaBallPropertyDlg.h"
#include "app/dialogs/QxMetaWarpDlg.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/meta_figure_dialog_fixture.h"
#include "tests/figures/figure_test_support.h"
#include "tests/metaball/meta_test_constants.h"
#include "view/QxDialogMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using meta_test::ratio;
using dialogTest::child;
using dialogTest::clickOk;

// ---- warp dialog -------------------------------------------------------------

TEST(MetaWarpDialog, FieldsCarryTheValuesKindsAndLimits) {
    // Only move, bend and size are set; field 1373 shows the default 1 of a value left alone.
    QxMetaWarpDialogValues values;
    values.move = {1.5f, -2.0f, 0.0f};
    values.bend = {0.0f, 90.0f, 0.0f};
    values.size = {2.0f, 2.0f, 2.0f};
    QxMetaWarpDlg dialog(values);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("変形"));
    EXPECT_EQ(child<QLineEdit>(dialog, 1170)->text(), QStringLiteral("1.5"));
    EXPECT_EQ(child<QLineEdit>(dialog, 1171)->text(), QStringLiteral("-2"));
    EXPECT_EQ(child<QLineEdit>(dialog, 1180)->text(), QStringLiteral("90"));
    EXPECT_EQ(child<QLineEdit>(dialog, 1373)->text(), QStringLiteral("1"));

    // One expected field: its id, the kind of number it takes and its range. The minimum and
    // maximum are compared only when limited is true.
    struct Field {
        int id;
        QxInputEdit::ValueKind kind;
        bool limited;
        double minimum, maximum;
    };
    const Field fields[] = {
        {1374, QxInputEdit::Real, false, 0, 0},
        {1370, QxInputEdit::NonNegativeReal, true, 0.1, 5},
        {1184, QxInputEdit::Real, false, 0, 0},
        {1172, QxInputEdit::Real, false, 0, 0},
        {1194, QxInputEdit::Real, true, -1, 1},
        {1176, QxInputEdit::Real, false, 0, 0},
        {1187, QxInputEdit::Real, true, -360, 360},
        {1200, QxInputEdit::Real, true, -1, 1},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.id);
        auto* edit = child<Qx3DViewInputEdit>(dialog, f.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, f.kind);
        // A field has both bounds or neither, so one flag stands for the two checks.
        EXPECT_EQ(edit->hasMinimum, f.limited);
        EXPECT_EQ(edit->hasMaximum, f.limited);
        if (f.limited) {
            // Compared as floats, because a bound such as 0.1 may have passed through a float and
            // then differs from the double 0.1.
            EXPECT_FLOAT_EQ(float(edit->realMinimum), float(f.minimum));
            EXPECT_FLOAT_EQ(float(edit->realMaximum), float(f.maximum));
        }
    }
    bool noteFound = false;
    int coloured = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        noteFound |=
            label->text() == QStringLiteral("かっこの中の数字は、変形される順番を表しています。");
        if (label->text() == QStringLiteral("Y")) {
            // Axis 1 is Y, counting from X as 0.
            EXPECT_EQ(label->palette().color(QPalette::WindowText), controlsAxisColor(1));
            ++coloured;
        }
    }
    EXPECT_TRUE(noteFound);
    // The exact count catches a missing Y label, which the loop alone would pass over.
    EXPECT_EQ(coloured, 8);
}

TEST(MetaWarpDialog, OkStaysOpenOnSmallExpandOrSingularShear) {
    // Has to exist before OK is clicked, so that the refusals are collected instead of opening
    // message boxes.
    dialogTest::MessageLog log;
    QxMetaWarpDialogValues values;
    values.size = {2.0f, 2.0f, 2.0f};
    QxMetaWarpDlg dialog(values);
    dialog.show();

    // 0.05 is below the smallest expansion of 0.1, so OK reports it and the dialog stays open.
    child<QLineEdit>(dialog, 1371)->setText(QStringLiteral("0.05"));
    clickOk(dialog);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0], QStringLiteral("拡大は、0.1より大きな値を指定して下さい。"));
    EXPECT_TRUE(dialog.isVisible());
    // Rejected is also the result of a dialog that has not finished, so the visibility check is
    // the one that shows it is still open.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The expansion is put right first, so that the next refusal can only come from the shear.
    child<QLineEdit>(dialog, 1371)->setText(QStringLiteral("2"));
    child<QLineEdit>(dialog, 1374)->setText(QStringLiteral("0.5"));
    child<QLineEdit>(dialog, 1375)->setText(QStringLiteral("0.5"));
    // As the off-diagonal terms of a symmetric matrix with ones on the diagonal, these shears give
    // the determinant 1 + 2abc - a² - b² - c² = 1 - 0.25 - 0.75 = 0, which flattens the shape.
    child<QLineEdit>(dialog, 1376)->setText(QStringLiteral("-0.5"));
    clickOk(dialog);
    ASSERT_EQ(log.messages.size(), 2);
    EXPECT_TRUE(log.messages[1].contains(QStringLiteral("せん断")));
    EXPECT_TRUE(dialog.isVisible());

    // With all three at 0.5 the same sum is 1 + 0.25 - 0.75 = 0.5, so OK goes through and no third
    // message appears.
    child<QLineEdit>(dialog, 1376)->setText(QStringLiteral("0.5"));
    child<QLineEdit>(dialog, 1173)->setText(QStringLiteral("30"));
    clickOk(dialog);
    EXPECT_EQ(log.messages.size(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dialog.values().expand[1], 2.0f);
    EXPECT_FLOAT_EQ(dialog.values().shear[2], 0.5f);
    EXPECT_FLOAT_EQ(dialog.values().twist[0], 30.0f);
}

// ---- approximation dialog --------------------------------------------------

TEST(MetaApproximationDialog, ArrowsStepWholeUnitsAboveOne) {
    struct Case {
        const char* start;
        bool up;
        const char* shown;
    };
    // The arrows stop at 10, so 10 stays and 12.3 comes down to 10, not 11.3. At the low end 1
    // does not go down, and 0.5, below one, is not moved even upwards. In between, 3 becomes 4.
    const Case cases[] = {
        {"12.3", false, "10"}, {"10", true, "10"}, {"1", false, "1"},
        {"0.5", true, "0.5"},  {"3", true, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // A fresh dialog for each case, so no step carries over into the next.
        QxMetaApproximationDlg dialog;
        dialog.setValue(3.0f);
        dialog.show();
        // Replaces the 3 set above: the arrows work from the text in the box, not from the value
        // last set.
        dialog.edit()->setText(QString::fromLatin1(c.start));
        QTest::mouseClick(c.up ? dialog.upButton() : dialog.downButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.edit()->text(), QString::fromLatin1(c.shown));
    }
}

TEST(MetaApproximationDialog, OkReadsTheValueAboveTheMinimum) {
    QxMetaApproximationDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("メタボール形状の近似の度合い"));
    dialog.setValue(3.0f);
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog.edit()->objectName(), QStringLiteral("1398"));
    dialog.show();
    dialog.edit()->setText(QStringLiteral("0.000001"));
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A value under the minimum is raised to 0.00001 at OK without a message, and the dialog
    // closes.
    EXPECT_FLOAT_EQ(dialog.value(), 0.00001f);
}

// ---- ball attribute dialog -----------------------------------------------

class MetaBallDialogTest : public MetaFigureDialogTest<QxMetaBallFigure> {
protected:
    // The centre is placed at x = r, so balls of different radii also differ in x while y and z
    // stay common.
    QxMetaBallFigure* addBall(double r, double softness = 1.0) {
        return addFigure(new QxMetaBallElement({Qx3DPoint(r, 0, 0), r, 1.0, softness},
                                               {255, 255, 255}, nullptr));
    }
    // Returns a separate copy for each dialog. The dialog is bound to the form by reference, so
    // the caller has to keep the form alive as long as the dialog.
    QxMetaBallPropertyForm filledForm() {
        QxMetaBallPropertyForm form;
        form.fill(all(), QxUserCoordinates());
        return form;
    }
};

TEST_F(MetaBallDialogTest, ThreeRadiiShowAnEmptyRadiusUntilTyped) {
    addBall(1.0);
    addBall(2.0);
    addBall(3.0);
    QxMetaBallPropertyForm form = filledForm();
    QxMetaBallPropertyDlg dialog(form, document_, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("メタボールの属性"));
    auto* radius = child<QLineEdit>(dialog, 1143);
    EXPECT_TRUE(radius->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(dialog, 1140)->text().isEmpty()); // centres differ in x
    EXPECT_EQ(child<QLineEdit>(dialog, 1141)->text(), QStringLiteral("0"));
    // Several figures: no warp editing, no material list yet.
    EXPECT_FALSE(child<QPushButton>(dialog, 1665)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, 1036)->isEnabled());

    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Confirming the empty field leaves the varying mark set, so no single radius replaces the
    // three.
    EXPECT_TRUE(form.radiusVaries);

    QxMetaBallPropertyForm typedForm = filledForm();
    QxMetaBallPropertyDlg typed(typedForm, document_, nullptr);
    typed.show();
    // Typing a number clears the mark and gives one radius for the whole selection.
    QTest::keyClicks(child<QLineEdit>(typed, 1143), QStringLiteral("0.5"));
    clickOk(typed);
    EXPECT_EQ(typed.result(), QDialog::Accepted);
    EXPECT_FALSE(typedForm.radiusVaries);
    EXPECT_FLOAT_EQ(typedForm.radius, 0.5f);
}

TEST_F(MetaBallDialogTest, PageRightAtNinetyFiveReachesOne) {
    // Stored softness runs from 0.4 to 1 while the dialog shows 0 to 1: 0.4 + 0.6 * 0.95 = 0.97 is
    // shown as 0.95, bar position 95.
    addBall(1.0, 0.4 + 0.6 * 0.95);
    QxMetaBallPropertyForm form = filledForm();
    QxMetaBallPropertyDlg dialog(form, document_, nullptr);
    dialog.show();
    auto* bar = child<QScrollBar>(dialog, 1396);
    EXPECT_EQ(bar->value(), 95);
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.95"));
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The page step is cut off at the end of the bar, 100, and does not go past it.
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("1.00"));
    // Scrolling writes to the form straight away, without OK.
    EXPECT_FLOAT_EQ(form.softness, 1.0f);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 99);
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.99"));
}

TEST_F(MetaBallDialogTest, OkWithRadiusZeroShowsTheMessageAndStaysOpen) {
    dialogTest::MessageLog log;
    addBall(1.0);
    QxMetaBallPropertyForm form = filledForm();
    QxMetaBallPropertyDlg dialog(form, document_, nullptr);
    dialog.show();
    // The field shows the visible radius, so a stored radius of 1 reads as ratio.
    EXPECT_NEAR(child<QLineEdit>(dialog, 1143)->text().toDouble(), ratio, 1e-7);
    child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("0"));
    clickOk(dialog);
    ASSERT_EQ(log.messages.size(), 1);
    // A ball refuses a radius of 0 with a message, whereas the curve dialog raises it to the
    // smallest value.
    EXPECT_EQ(log.messages[0], QStringLiteral("半径は0より大きな値を入力してください。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(MetaBallDialogTest, PosedJointMemberDisablesTheCentre) {
    QxGroupNode joint(u"joint", 1);
    joint.isBone = true;
    addBall(1.0)->setGroup(&joint);
    QxMetaBallPropertyForm form = filledForm();
    QxMetaBallPropertyDlg dialog(form, document_, nullptr);
    for (int id : {1140, 1141, 1142})
        EXPECT_FALSE(child<QLineEdit>(dialog, id)->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, 1143)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(dialog, 1665)->isEnabled());
    // Detached here because the joint is a local, while the figure lives on in the fixture.
    figures_.front()->setGroup(nullptr);
}

TEST_F(MetaBallDialogTest, WarpButtonRunsTheEditorOnTheVisibleDiameter) {
    addBall(2.0);
    QxMetaBallPropertyForm form = filledForm();
    QxMetaBallPropertyDlg dialog(form, document_, nullptr);
    QxMetaWarpDialogValues shown;
    // Stands in for the warp editor: it notes the sizes handed in, sets a move and accepts.
    dialog.warpRun = [&](QxMetaWarpDialogValues& v) {
        shown = v;
        v.move = {1.0f, 0.0f, 0.0f};
        return true;
    };
    dialog.show();
    child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("1.5")); // read before the editor
    QTest::mouseClick(child<QPushButton>(dialog, 1665), Qt::LeftButton);
    // Twice the typed radius, 2 x 1.5 = 3, rather than the size of the stored radius 2.
    EXPECT_FLOAT_EQ(shown.size[0], 3.0f);
    ASSERT_NE(form.warp, nullptr);
    EXPECT_FLOAT_EQ(form.warp->move[0], 1.0f);
}

// Answers at once with index 1 and notes which entry was preselected. The start value -2 is no
// list index, so a check for 0 fails if the chooser was never asked.
class OneMaterialChooser : public QxMaterialChooser {
public:
    bool chooseMaterial(int preselectedIndex, int& chosenIndex) override {
        preselected = preselectedIndex;
        chosenIndex = 1;
        return true;
    }
    int preselected = -2;
};

TEST_F(MetaBallDialogTest, ColourAndMaterialButtonsUpdateTheForm) {
    QxMaterial red{u"red"};
    red.setDiffuse(0x0000ffu); // the same colour as the first material
    QxMaterial green{u"green"};
    green.setDiffuse(0x00ff00u);
    // The order matters: index 0 is the fixture's material, index 1 is what the chooser picks, and
    // index 2 repeats the colour of index 0.
    document_.materials = {&material_, &green, &red};
    addBall(1.0);
    QxMetaBallPropertyForm form = filledForm();
    OneMaterialChooser chooser;
    QxMetaBallPropertyDlg dialog(form, document_, &chooser);
    EXPECT_TRUE(child<QPushButton>(dialog, 1036)->isEnabled());
    QTest::mouseClick(child<QPushButton>(dialog, 1036), Qt::LeftButton);
    EXPECT_EQ(chooser.preselected, 0);
    EXPECT_EQ(form.material, &green);
    // Choosing a material also takes over its colour.
    EXPECT_EQ(form.colour, 0x00ff00u);

    // Replaces the colour picker and returns the colour that entries 0 and 2 share; the lookup has
    // to settle on entry 0.
    dialog.colourRun = [](std::uint32_t, std::uint32_t& chosen) {
        chosen = 0x0000ffu;
        return true;
    };
    QTest::mouseClick(child<QPushButton>(dialog, 1031), Qt::LeftButton);
    EXPECT_EQ(form.material, &material_); // the first material of that colour
    EXPECT_EQ(form.colour, 0x0000ffu);
}

} // namespace

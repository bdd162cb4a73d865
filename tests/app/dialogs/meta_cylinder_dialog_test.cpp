// The cylinder attribute dialog bound to its form: the corner limit at OK and
// the end-cap boxes, grey while they differ among the figures.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMetaCylinderPropertyDlg.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/meta_figure_dialog_fixture.h"
#include "tests/figures/figure_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dialogTest::child;

// Checks the cylinder dialog: how the corner radius is limited when OK is clicked, and how the two
// end-cap boxes behave for one or several cylinders. Tests add cylinders that differ only in their
// caps, fill a form from them and bind a dialog to it. The sizes are read from the form after OK,
// while a click on a cap box changes the form at once.
class MetaCylinderDialogTest : public MetaFigureDialogTest<QxMetaCylinderFigure> {
protected:
    void addCylinder(bool top, bool bottom) {
        addFigure(new QxMetaCylinderElement(
            QxMetaAxialShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, 4.0, 6.0, 1.0}, top, bottom,
            {255, 255, 255}, nullptr));
    }
    void fill(QxMetaCylinderPropertyForm& form) { form.fill(all(), QxUserCoordinates()); }
};

TEST_F(MetaCylinderDialogTest, ShownCornerFiveRadiusThreeHeightFourConfirmsCornerTwo) {
    addCylinder(true, false);
    QxMetaCylinderPropertyForm form;
    fill(form);
    QxMetaCylinderPropertyDlg dialog(form, document_, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円柱メタボールの属性"));
    EXPECT_TRUE(child<QCheckBox>(dialog, 1559)->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, 1560)->isChecked());
    // The corner is larger than the other sizes allow, and the field takes it; the limit is
    // applied at OK.
    child<QLineEdit>(dialog, 1445)->setText(QStringLiteral("5"));
    child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("3"));
    child<QLineEdit>(dialog, 1121)->setText(QStringLiteral("4"));
    // The bottom cap starts off, so one click turns it on.
    child<QCheckBox>(dialog, 1560)->click();
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The corner can be no larger than the radius 3 or half the height, 4 / 2 = 2. The smaller
    // bound wins, so 5 becomes 2.
    EXPECT_FLOAT_EQ(form.roundingRadius, 2.0f);
    EXPECT_FLOAT_EQ(form.visibleRadius, 3.0f);
    EXPECT_TRUE(form.capBottom);
}

TEST_F(MetaCylinderDialogTest, DifferingCapsShowGreyUntilClicked) {
    addCylinder(true, true);
    addCylinder(true, false);
    QxMetaCylinderPropertyForm form;
    fill(form);
    // Both cylinders have a top cap, but only the first has a bottom one, so only the bottom
    // varies.
    EXPECT_FALSE(form.capTopVaries);
    EXPECT_TRUE(form.capBottomVaries);
    QxMetaCylinderPropertyDlg dialog(form, document_, nullptr);
    dialog.show();
    auto* bottom = child<QCheckBox>(dialog, 1560);
    const QColor grey(128, 128, 128);
    // Grey text marks a box whose value differs among the figures; the top box, common to both,
    // keeps its normal colour.
    EXPECT_EQ(bottom->palette().color(QPalette::WindowText), grey);
    EXPECT_NE(child<QCheckBox>(dialog, 1559)->palette().color(QPalette::WindowText), grey);
    QTest::mouseClick(bottom, Qt::LeftButton);
    // The click settles one value for all the figures, so the varying mark goes from the form and
    // the grey from the box without waiting for OK.
    EXPECT_FALSE(form.capBottomVaries);
    EXPECT_EQ(form.capBottom, bottom->isChecked());
    EXPECT_NE(bottom->palette().color(QPalette::WindowText), grey);
}

} // namespace

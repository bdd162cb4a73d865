// The cone attribute dialog bound to its form: the shown sizes, the rounding
// radius limit at OK, several figures, a posed joint and the warp size.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMetaConePropertyDlg.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/meta_figure_dialog_fixture.h"
#include "tests/figures/figure_test_support.h"
#include "tests/metaball/meta_test_constants.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using meta_test::ratio;
using dialogTest::child;

// Checks the cone dialog against cones built in the fixture's figure list. A test adds cones, lets
// fill read them into a form, and binds a dialog to that form, which must outlive it. Edits and
// clicks on the dialog are then seen in the form: the rounding radius after OK, the warp as soon
// as its editor returns. The cones themselves are not changed by these tests.
class MetaConeDialogTest : public MetaFigureDialogTest<QxMetaConeFigure> {
protected:
    QxMetaConeFigure* addCone(double radius, double height, double corner) {
        return addFigure(new QxMetaConeElement(
            QxMetaAxialShape{
                {Qx3DPoint(radius, 0, 0), {0, 0, 0}, 1.0, 1.0}, radius, height, corner},
            {255, 255, 255}, nullptr));
    }
    void fill(QxMetaConePropertyForm& form) { form.fill(all(), QxUserCoordinates()); }
};

TEST_F(MetaConeDialogTest, ShowsVisibleSizesAndLimitsTheRoundingRadiusAtOk) {
    addCone(2.0, 10.0, 1.0);
    QxMetaConePropertyForm form;
    fill(form);
    QxMetaConePropertyDlg dialog(form, document_, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円錐メタボールの属性"));
    // Fields show visible sizes, not the stored ones. With radius 2, height 10 and rounding 1, the
    // rounding shows as ratio, the radius as (2 - 1) + ratio and the height as (10 - 2) + 2 *
    // ratio.
    EXPECT_NEAR(child<QLineEdit>(dialog, 1445)->text().toDouble(), ratio, 1e-7);
    EXPECT_NEAR(child<QLineEdit>(dialog, 1143)->text().toDouble(), 1.0 + ratio, 1e-6);
    EXPECT_NEAR(child<QLineEdit>(dialog, 1121)->text().toDouble(), 8.0 + 2.0 * ratio, 1e-6);
    EXPECT_TRUE(child<QPushButton>(dialog, 1665)->isEnabled());

    child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("1.25"));
    // A rounding radius above the radius is accepted in the field and cut down at OK, here from 3
    // to 1.25.
    child<QLineEdit>(dialog, 1445)->setText(QStringLiteral("3"));
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(form.roundingRadius, 1.25f);
}

TEST_F(MetaConeDialogTest, SeveralFiguresShowDifferingSizesEmptyAndNoWarpButton) {
    QxGroupNode joint(u"joint", 1);
    joint.isBone = true;
    // One cone in a posed joint is enough to disable the centre fields 1140 to 1142 for the whole
    // selection.
    addCone(2.0, 10.0, 1.0)->setGroup(&joint);
    addCone(3.0, 10.0, 1.0);
    QxMetaConePropertyForm form;
    fill(form);
    QxMetaConePropertyDlg dialog(form, document_, nullptr);
    dialog.show();
    // The radii 2 and 3 differ, so the radius is empty; both heights are 10, so the height is
    // shown.
    EXPECT_TRUE(child<QLineEdit>(dialog, 1143)->text().isEmpty());
    EXPECT_FALSE(child<QLineEdit>(dialog, 1121)->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>(dialog, 1665)->isEnabled());
    for (int id : {1140, 1141, 1142})
        EXPECT_FALSE(child<QLineEdit>(dialog, id)->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, 1181)->isEnabled());
    // The joint is a local and the figures outlive the test body, so the link is cut before the
    // joint goes away.
    figures_.front()->setGroup(nullptr);
}

TEST_F(MetaConeDialogTest, WarpButtonUsesTheShownSizes) {
    addCone(2.0, 10.0, 1.0);
    QxMetaConePropertyForm form;
    fill(form);
    QxMetaConePropertyDlg dialog(form, document_, nullptr);
    QxMetaWarpDialogValues shown;
    // Replaces the warp editor; returning true accepts the values it changed.
    dialog.warpRun = [&](QxMetaWarpDialogValues& v) {
        shown = v;
        v.move = {1.0f, 0.0f, 0.0f};
        return true;
    };
    dialog.show();
    child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("1.5")); // read before the editor
    child<QLineEdit>(dialog, 1121)->setText(QStringLiteral("6"));
    QTest::mouseClick(child<QPushButton>(dialog, 1665), Qt::LeftButton);
    // Width and depth are twice the typed radius, 2 x 1.5 = 3, and the third size is the typed
    // height. No OK is needed first.
    EXPECT_FLOAT_EQ(shown.size[0], 3.0f);
    EXPECT_FLOAT_EQ(shown.size[1], 3.0f);
    EXPECT_FLOAT_EQ(shown.size[2], 6.0f);
    ASSERT_NE(form.warp, nullptr);
    EXPECT_FLOAT_EQ(form.warp->move[0], 1.0f);
}

} // namespace

// The curve metaball attribute dialog (IDD 727) over its form, and the
// dialog of the command that makes curve metaballs (IDD 728).

#include "app/dialogs/QxMakeMetaCurveFromCurveDlg.h"
#include "app/dialogs/QxMetaCurvePropertyDlg.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/meta_figure_dialog_fixture.h"
#include "tests/figures/figure_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using dialogTest::child;
using dialogTest::typeInto;

// Shows the dialog on the form, lets the test act on it and clicks OK.
class ClickingCurveDialog : public QxMetaCurvePropertyDialog {
public:
    // The dialog is shown without an event loop of its own, so act can be called directly and no
    // timer is needed. If OK is refused, the result stays Rejected and the command sees a cancel.
    bool run(QxMetaCurvePropertyForm& form, QxDocumentServices& document) override {
        QxMetaCurvePropertyDlg dialog(form, document, nullptr);
        dialog.show();
        // With no act set, the dialog is simply confirmed as it was filled.
        if (act)
            act(dialog);
        QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    }
    std::function<void(QxMetaCurvePropertyDlg&)> act;
};

QxNurbsCurve line() {
    // A straight segment from the origin to x = 10. Two control points of degree 1 need 2 + 1 + 1
    // = 4 knots.
    return QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {10, 0, 0, 1}}, false);
}

// Keeps the curve figures and the document they live with. The tests pass raw() to the real
// command with a ClickingCurveDialog and then inspect the elements.
class MetaCurveDialogTest : public ::testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&document); }
    void TearDown() override {
        // The figures go first, while the active document is still set; the pointer is then
        // cleared because the document is a member that dies with the fixture.
        figures.clear();
        QxMaterial::setActiveDocument(nullptr);
    }

    QxMetaCurveFigure* add(double radius) {
        auto f = std::make_unique<QxMetaCurveFigure>();
        f->setShape(new QxMetaCurveElement({radius}, line(), {255, 255, 255}));
        figures.push_back(std::move(f));
        return figures.back().get();
    }
    // Borrowed pointers, valid only as long as figures still holds the objects.
    std::vector<QxMetaCurveFigure*> raw() const { return rawFigures(figures); }

    CoreTestDocument document;
    std::vector<std::unique_ptr<QxMetaCurveFigure>> figures;
};

TEST_F(MetaCurveDialogTest, VaryingRadiusShowsEmptyAndOkKeepsEach) {
    add(2.0);
    add(3.0);
    ClickingCurveDialog dialog;
    dialog.act = [](QxMetaCurvePropertyDlg& d) {
        // The radii 2 and 3 differ, so the field is empty and OK keeps each. The weight is common
        // and therefore shown, and typing 2 sets it for both.
        EXPECT_TRUE(child<QLineEdit>(d, 1143)->text().isEmpty());
        EXPECT_FALSE(child<QLineEdit>(d, 1394)->text().isEmpty());
        EXPECT_TRUE(child<QCheckBox>(d, 1465)->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, 1456)->isChecked());
        // Button 1665 opens the warp editor in the ball and cone dialogs; for curves it is hidden.
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("1665"))->isVisible(), false);
        typeInto(d, 1394, QStringLiteral("2"));
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaCurveAttributes(raw(), record, document, dialog));
    // One record for each figure.
    EXPECT_EQ(record.getRecordCount(), 2u);
    EXPECT_EQ(figures[0]->getElement()->getRadius(), 2.0);
    EXPECT_EQ(figures[1]->getElement()->getRadius(), 3.0);
    EXPECT_EQ(figures[0]->getElement()->getWeight(), 2.0);
    EXPECT_EQ(figures[1]->getElement()->getWeight(), 2.0);
    // Undo puts the weights back exactly.
    record.undo();
    // The weight was 1 before the edit, and the radius, which the edit left alone, stays 3 through
    // the undo.
    EXPECT_EQ(figures[1]->getElement()->getWeight(), 1.0);
    EXPECT_EQ(figures[1]->getElement()->getRadius(), 3.0);
}

TEST_F(MetaCurveDialogTest, ClearingBothDrawBoxesSwitchesTheOtherOn) {
    add(2.0);
    ClickingCurveDialog dialog;
    dialog.act = [](QxMetaCurvePropertyDlg& d) {
        QCheckBox* curve = child<QCheckBox>(d, 1465);
        QCheckBox* polygon = child<QCheckBox>(d, 1456);
        // Aimed at the left edge, where the check mark is: the middle of a box wider than its
        // label can lie outside the area that reacts.
        QTest::mouseClick(curve, Qt::LeftButton, {}, QPoint(4, curve->height() / 2));
        EXPECT_FALSE(curve->isChecked());
        // At least one of the two stays on. Clearing the curve turns the polygon on, and clearing
        // the polygon turns the curve back on, so the figure ends as it began.
        EXPECT_TRUE(polygon->isChecked());
        QTest::mouseClick(polygon, Qt::LeftButton, {}, QPoint(4, polygon->height() / 2));
        EXPECT_FALSE(polygon->isChecked());
        EXPECT_TRUE(curve->isChecked());
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaCurveAttributes(raw(), record, document, dialog));
    EXPECT_TRUE(figures[0]->isDrawCurve());
    EXPECT_FALSE(figures[0]->isDrawControlPolygon());
}

TEST_F(MetaCurveDialogTest, VisibleRadiusZeroBecomesTheSmallest) {
    add(2.0);
    ClickingCurveDialog dialog;
    dialog.act = [](QxMetaCurvePropertyDlg& d) { typeInto(d, 1143, QStringLiteral("0")); };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaCurveAttributes(raw(), record, document, dialog));
    // The visible 0 is raised to 0.001, and the stored radius is the visible one divided by the
    // factor, about 0.0022. The float constant matters: 0.001 as a double would miss by about
    // 1e-10, more than the tolerance.
    EXPECT_NEAR(figures[0]->getElement()->getRadius(), double(0.001f) / 0.454202018947407, 1e-12);
}

TEST(MakeMetaCurveFromCurveDlgTest, ScrollToTheRightEndAndOkRemembers) {
    // The starting radius of 10 checked below relies on nothing being remembered from another
    // test.
    QxMakeMetaCurveForm::resetRemembered();
    QxMakeMetaCurveForm form;
    form.setSoftness(0.2f);
    {
        QxMakeMetaCurveFromCurveDlg dialog(form);
        dialog.show();
        EXPECT_EQ(child<QLineEdit>(dialog, 1143)->text(), QStringLiteral("10"));
        // The softness is shown with two decimals, so 0.2 reads 0.20.
        EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.20"));
        QScrollBar* bar = child<QScrollBar>(dialog, 1396);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        // The position is set first and then reported with SliderMove, as when the thumb is
        // dragged; position 100 reads as 1.00.
        bar->setSliderPosition(100);
        bar->triggerAction(QAbstractSlider::SliderMove);
        EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("1.00"));
        typeInto(dialog, 1143, QStringLiteral("2.5"));
        QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // A newly made form starts from what the last OK stored: the typed radius and the scrolled
    // softness.
    const QxMakeMetaCurveForm next;
    EXPECT_EQ(next.radius, 2.5f);
    EXPECT_EQ(next.softness, 1.0f);
    // Leaves the defaults in place for whichever test runs next.
    QxMakeMetaCurveForm::resetRemembered();
}

} // namespace

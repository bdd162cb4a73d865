// The attribute dialogs of the box, pyramid, segment, torus and ellipsoid
// metaballs:
// their shared rows, empty edits for varying values, typed values reaching
// the form, the torus radius check and the disabled controls.

#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxMetaBoxPropertyDlg.h"
#include "app/dialogs/QxMetaEllipsoidPropertyDlg.h"
#include "app/dialogs/QxMetaLinePropertyDlg.h"
#include "app/dialogs/QxMetaTorusPropertyDlg.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/Qx3DSegment.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/dialogs/meta_figure_dialog_fixture.h"
#include "tests/figures/figure_test_support.h"
#include "view/QxDialogMessage.h"

#include <QLabel>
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
using dialogTest::clickOk;
using dialogTest::typeInto;

// Shows the Qt dialog of a form, lets the test act on it, clicks OK and
// answers whether it closed with OK: the figures' edit runs through it.
template <class Form, class Dlg> class ClickingDialog : public QxMetaKindDialog<Form> {
public:
    // The edit functions call this with the form already filled from the figures. An OK the dialog
    // refuses leaves the result at Rejected, so run answers false and the caller learns that the
    // form was not accepted.
    bool run(Form& form, QxDocumentServices& document) override {
        Dlg dialog(form, document, nullptr);
        // show() returns at once; exec() would wait in its own event loop for a user, and the
        // steps below would not run.
        dialog.show();
        // Calling an empty std::function throws, so a test that sets no act goes straight to OK.
        if (act)
            act(dialog);
        clickOk(dialog);
        return dialog.result() == QDialog::Accepted;
    }
    std::function<void(Dlg&)> act;
};

// Keeps the figures in one typed list per kind, in the order added, so a test can hand a whole
// list to a form and check a single figure by index afterwards. The add functions give them all
// the same material, so they differ only in what the test varies.
class MetaKindDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        QxMaterial::setActiveDocument(&document);
        material.setDiffuse(0x0000ffu);
        // The document's list holds a plain pointer to the fixture's material, so the material has
        // to live as long as the list is used.
        document.materials = {&material};
    }
    void TearDown() override {
        // The figures go first, while their material and the active document are still in place.
        // Left to the member destructors, they would go only after the active document was reset.
        boxes.clear();
        pyramids.clear();
        segments.clear();
        tori.clear();
        // The active document is shared by all materials and points to a fixture member, so it
        // must not stay set after the test.
        QxMaterial::setActiveDocument(nullptr);
    }

    // Only the x width and the centre are free. The other widths stay 6 and 8, so several boxes
    // vary in no other row.
    QxMetaBoxFigure* addBox(double wx, const Qx3DPoint& centre) {
        auto f = std::make_unique<QxMetaBoxFigure>();
        f->setShape(new QxMetaBoxElement(
            QxMetaBlockShape{{centre, {0.0, 0.0, 0.0}, 1.0, 1.0}, {wx, 6.0, 8.0}, 1.0},
            {255, 255, 255}, nullptr));
        f->setMaterial(&material);
        boxes.push_back(std::move(f));
        return boxes.back().get();
    }
    // The segment runs 10 units along x at the height y, so two different heights make the y of
    // both end points vary. rs and re are the stored influence radii, not the smaller visible ones
    // the dialog shows.
    QxMetaLineFigure* addSegment(double rs, double re, double y) {
        auto f = std::make_unique<QxMetaLineFigure>();
        f->setShape(new QxMetaLineElement({Qx3DPoint(0, y, 0), Qx3DPoint(10, y, 0), rs, re},
                                          {255, 255, 255}, nullptr));
        f->setMaterial(&material);
        segments.push_back(std::move(f));
        return segments.back().get();
    }
    // Both radii are measured from the torus centre to the edge of the influence: 3 and 1 mean a
    // ring of radius 2 with an influence of 1 around it.
    QxMetaTorusFigure* addTorus(double outer, double inner) {
        auto f = std::make_unique<QxMetaTorusFigure>();
        f->setShape(new QxMetaTorusElement(
            QxMetaTorusShape{{Qx3DPoint(0, 0, 0), {0.0, 0.0, 0.0}, 1.0, 1.0}, outer, inner},
            {255, 255, 255}, nullptr));
        f->setMaterial(&material);
        tori.push_back(std::move(f));
        return tori.back().get();
    }

    CoreTestDocument document;
    QxMaterial material{u"first"};
    std::vector<std::unique_ptr<QxMetaBoxFigure>> boxes;
    std::vector<std::unique_ptr<QxMetaPyramidFigure>> pyramids;
    std::vector<std::unique_ptr<QxMetaLineFigure>> segments;
    std::vector<std::unique_ptr<QxMetaTorusFigure>> tori;
    QxUserCoordinates world;
};

TEST_F(MetaKindDialogTest, BoxShowsSharedRowsAndEmptyEditsForVaryingValues) {
    addBox(4.0, Qx3DPoint(0, 0, 0));
    addBox(5.0, Qx3DPoint(0, 3, 0));
    QxMetaBoxPropertyForm form;
    // fill compares the figures and marks the values that differ. It has to run before the dialog
    // is built, as the dialog takes its texts from the form.
    form.fill(rawFigures(boxes), world);
    QxMetaBoxPropertyDlg dialog(form, document, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("直方体メタボールの属性"));
    EXPECT_TRUE(child<QLineEdit>(dialog, 1141)->text().isEmpty()); // centre y varies
    EXPECT_TRUE(child<QLineEdit>(dialog, 1158)->text().isEmpty()); // width x varies
    EXPECT_EQ(child<QLineEdit>(dialog, 1140)->text(), QStringLiteral("0"));
    // The edit shows a visible radius: the stored influence radius 1.0 reads as about 0.4542. The
    // tolerance allows for the rounding of the text.
    EXPECT_NEAR(child<QLineEdit>(dialog, 1445)->text().toDouble(), 0.454202018947407, 1e-7);
    EXPECT_EQ(child<QLineEdit>(dialog, 1394)->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("1.00"));
    // The bar counts softness in hundredths, so 1.0 stands at 100 and the edit beside it reads
    // 1.00.
    EXPECT_EQ(child<QScrollBar>(dialog, 1396)->value(), 100);
    // Several figures: no warp editing; no material list installed.
    EXPECT_FALSE(child<QPushButton>(dialog, 1665)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, 1036)->isEnabled());
    // Coordinate labels in the settings' label colours.
    const int labelIds[] = {1670, 1671, 1672, 1673, 1674, 1675, 1676, 1677, 1678};
    // The nine labels form three rows of x, y and z, so i % 3 is the axis: 1674 has index 4 and
    // takes the colour of axis 1, y.
    for (int i = 0; i < 9; ++i) {
        QLabel* label = child<QLabel>(dialog, labelIds[i]);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), controlsAxisColor(i % 3))
            << labelIds[i];
    }

    // Typing into the empty edit gives one width for both boxes: the form takes 3 and drops its
    // varying mark.
    typeInto(dialog, 1158, QStringLiteral("3"));
    typeInto(dialog, 1181, QStringLiteral("15"));
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(form.widthVaries[0]);
    EXPECT_FLOAT_EQ(form.width[0], 3.0f);
    EXPECT_FLOAT_EQ(form.angles[0], 15.0f);
    // The centre y edit stayed empty, so its mark must survive OK. Without it nothing would tell
    // that the heights 0 and 3 are to be left as they are.
    EXPECT_TRUE(form.centreVaries[1]);
}

TEST_F(MetaKindDialogTest, PyramidUsesItsCaptionAndHeightLabel) {
    pyramids.push_back(std::make_unique<QxMetaPyramidFigure>());
    pyramids.back()->setShape(new QxMetaPyramidElement(
        QxMetaBlockShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {4.0, 2.0, 6.0}, 0.5},
        {9, 9, 9}, nullptr));
    // The argument turns the box form into the pyramid's; the dialog class stays the same and
    // takes its caption and labels from the form.
    QxMetaBoxPropertyForm form(true);
    form.fill(rawFigures(pyramids), world);
    QxMetaBoxPropertyDlg dialog(form, document, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("四角錐メタボールの属性"));
    // In the box dialog this is the z label of the second row, which the height label replaces
    // here. findChild is called directly because nullptr is the expected answer.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("1675")), nullptr);
    bool hasHeight = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        hasHeight = hasHeight || label->text() == QStringLiteral("高さ：");
    EXPECT_TRUE(hasHeight);
    // A single figure allows warp editing, unlike the two boxes above.
    EXPECT_TRUE(child<QPushButton>(dialog, 1665)->isEnabled());
}

TEST_F(MetaKindDialogTest, SegmentVisibleEndRadiusTypedOverTwoFigures) {
    // The start radii 2 and 3 differ while both end radii are 1, so only the start radius edit
    // opens empty.
    addSegment(2.0, 1.0, 0.0);
    addSegment(3.0, 1.0, 5.0);
    ClickingDialog<QxMetaLinePropertyForm, QxMetaLinePropertyDlg> dialog;
    // Starts false, so the check after the edit also fails if act was never run.
    bool startEmpty = false;
    dialog.act = [&](QxMetaLinePropertyDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("線分メタボールの属性"));
        startEmpty = child<QLineEdit>(d, 1143)->text().isEmpty();
        EXPECT_NEAR(child<QLineEdit>(d, 1408)->text().toDouble(), 0.454202018947407, 1e-7);
        // 0.9084 / 0.454202 is about 2.0, the influence radius expected at the end of both
        // segments.
        typeInto(d, 1408, QStringLiteral("0.9084"));
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(editMetaLineAttributes(rawFigures(segments), record, document, dialog, world));
    EXPECT_TRUE(startEmpty);
    // The start radius changes although its edit was left empty, because its visible size is kept.
    // It was 2.0 - 1.0 + 0.4542 = 1.4542; with the new end radius the stored value becomes 1.4542
    // - 0.9084 + 2.0 = 2.5458.
    EXPECT_NEAR(segments[0]->getStartRadius(), 2.5458, 1e-4);
    EXPECT_NEAR(segments[0]->getEndRadius(), 2.0, 1e-4);
    EXPECT_NEAR(segments[1]->getEndRadius(), 2.0, 1e-4);
    // One record for each of the two figures, so both changes can be undone.
    EXPECT_EQ(record.getRecordCount(), 2u);
}

TEST_F(MetaKindDialogTest, SegmentPosedJointDisablesBothEndPoints) {
    QxGroupNode joint(u"joint", 1);
    joint.isBone = true;
    addSegment(1.0, 1.0, 0.0)->setGroup(&joint);
    QxMetaLinePropertyForm form;
    form.fill(rawFigures(segments), world);
    QxMetaLinePropertyDlg dialog(form, document, nullptr);
    // These are the coordinates of the two end points. The start radius, 1143, does not place the
    // segment and stays editable.
    for (int id : {1140, 1141, 1142, 1161, 1163, 1164})
        EXPECT_FALSE(child<QLineEdit>(dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(child<QLineEdit>(dialog, 1143)->isEnabled());
    // The joint is a local and is destroyed before TearDown clears the segments, so the figure
    // must let go of it here.
    segments.front()->setGroup(nullptr);
}

TEST_F(MetaKindDialogTest, TorusRefusesInnerAboveOuterAndAcceptsEqualRadii) {
    dialogTest::MessageLog log;
    addTorus(3.0, 1.0);
    QxMetaTorusPropertyForm form;
    form.fill(rawFigures(tori), world);
    QxMetaTorusPropertyDlg dialog(form, document, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("トーラスメタボールの属性"));
    // The ring radius is 2 and the influence of 1 shows as 0.4542, which gives 2.4542 outside and
    // 1.5458 inside.
    EXPECT_NEAR(child<QLineEdit>(dialog, 1452)->text().toDouble(), 2.454202018947407, 1e-6);
    EXPECT_NEAR(child<QLineEdit>(dialog, 1451)->text().toDouble(), 1.545797981052593, 1e-6);

    typeInto(dialog, 1451, QStringLiteral("2"));
    typeInto(dialog, 1452, QStringLiteral("1"));
    clickOk(dialog);
    ASSERT_EQ(log.messages.size(), 1);
    EXPECT_EQ(log.messages[0], QStringLiteral("外半径は、内半径より大きな値を指定してください。"));
    // Rejected is also the result of a dialog that was never closed, so it is the visibility that
    // shows the refused OK kept it open.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // The inner radius still holds the 2 typed before, so the two are now equal, which the check
    // lets pass.
    typeInto(dialog, 1452, QStringLiteral("2"));
    clickOk(dialog);
    EXPECT_EQ(log.messages.size(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(form.inner, 2.0f);
    EXPECT_FLOAT_EQ(form.outer, 2.0f);
}

TEST_F(MetaKindDialogTest, SoftnessBarOnVaryingSoftnessStartsFromTheFirstFigure) {
    addTorus(3.0, 1.0);
    addTorus(3.0, 1.0);
    // The first torus keeps the softness 1.0, so the two values vary and the edit opens empty.
    tori[1]->getElement()->setSoftness(0.4);
    QxMetaTorusPropertyForm form;
    form.fill(rawFigures(tori), world);
    QxMetaTorusPropertyDlg dialog(form, document, nullptr);
    dialog.show();
    EXPECT_TRUE(child<QLineEdit>(dialog, 1397)->text().isEmpty());
    // One step down is 0.01. From the first figure's 1.00 it gives 0.99; a start from the second
    // figure would give 0.39.
    child<QScrollBar>(dialog, 1396)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(child<QLineEdit>(dialog, 1397)->text(), QStringLiteral("0.99"));
    EXPECT_FALSE(form.softnessVaries);
}

TEST_F(MetaKindDialogTest, EllipsoidTypedVisibleRadiusBecomesTheInfluenceRadius) {
    // The fixture has no list for ellipsoids, so the test owns this one itself.
    std::vector<std::unique_ptr<QxMetaEllipsoidFigure>> ellipsoids;
    ellipsoids.push_back(std::make_unique<QxMetaEllipsoidFigure>());
    ellipsoids.back()->setShape(new QxMetaEllipsoidElement(
        QxMetaEllipsoidShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {2.0, 2.0, 2.0}, {2, 2, 2}},
        {9, 9, 9}, nullptr));
    ClickingDialog<QxMetaEllipsoidPropertyForm, QxMetaEllipsoidPropertyDlg> dialog;
    dialog.act = [](QxMetaEllipsoidPropertyDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("楕球メタボールの属性"));
        EXPECT_NEAR(child<QLineEdit>(d, 1144)->text().toDouble(), 0.908404, 1e-6);
        // The edit shows 0 for the stored exponent 2, and the 2 typed below is stored as 4: the
        // edits carry the exponent less 2.
        EXPECT_EQ(child<QLineEdit>(d, 1157)->text(), QStringLiteral("0"));
        EXPECT_TRUE(child<QPushButton>(d, 1665)->isEnabled());
        typeInto(d, 1144, QStringLiteral("1"));
        typeInto(d, 1159, QStringLiteral("2"));
    };
    QxCompoundUndoRecord record;
    ASSERT_TRUE(
        editMetaEllipsoidAttributes(rawFigures(ellipsoids), record, document, dialog, world));
    // 1 / 0.454202 is about 2.20166, within the tolerance.
    EXPECT_NEAR(ellipsoids[0]->getRadius(0), 2.2016, 1e-4);
    // Compared exactly: a radius nobody typed must not be converted to its visible size and back,
    // which could change its last digits.
    EXPECT_EQ(ellipsoids[0]->getRadius(1), 2.0);
    EXPECT_EQ(ellipsoids[0]->getElement()->getExponent(2), 4u);
    ellipsoids.clear();
}

} // namespace

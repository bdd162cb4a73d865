// The metaball add forms on a real document with its metaball field: the
// elements each member builds from its values, the clamps and the torus'
// check, the slider rule and the softness that reopens, the shown 3D cursor,
// the user coordinate system, and one undoable step that joins the field.

#include "commands/QxAddMetaballForm.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

namespace {

// Fills in each add form, accepts it and compares the element of the last figure in the document
// with sizes worked out here. Most expected sizes divide a radius or rounding by this constant and
// leave the flat part undivided: a box of size 20 with rounding 5 becomes 20 - 10 + 10 / 0.4542 =
// 32.0166. Several tests also build a second form of the same kind to see which values the
// accepted one left behind, so the order of accepts within a test matters.
constexpr double metaAddK = 0.454202018947407;

// Adds two readers to the shared form fixture: one goes from the last figure to its element, the
// other counts what the document's metaball field holds. Both read the document afresh on each
// call, so they can be used before and after an undo.
struct MetaballAddFormTest : commands_test::AddFormFixture {
    // The element of the last figure, which must be of Figure's kind.
    template <class Figure>
    auto* lastElement() {
        auto* figure = dynamic_cast<Figure*>(lastFigure());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one. A figure of the wrong kind, or none, therefore
        // records a failure and yields null, which callers check before they use the element.
        EXPECT_NE(figure, nullptr);
        return figure != nullptr ? figure->getElement() : nullptr;
    }
    int fieldElements() {
        // A document without a metaball field counts as 0 elements, so a test can ask for the
        // count before the first metaball has been added.
        const QxMetaSurface* field = document.getMetaSurface();
        return field != nullptr ? field->getElementIndex().getCount() : 0;
    }
};

TEST_F(MetaballAddFormTest, TheBallWithItsDefaultsBuildsTheDividedRadius) {
    QxAddMetaBallForm form(document, views);
    EXPECT_EQ(form.dialogId(), 275);
    EXPECT_EQ(form.caption(), u"メタボールの追加");
    EXPECT_FALSE(form.hasOutputType());
    EXPECT_EQ(form.softnessPosition(), 100);
    ASSERT_EQ(form.accept(), u"");
    const QxMetaBallElement* ball = lastElement<QxMetaBallFigure>();
    ASSERT_NE(ball, nullptr);
    // The literal pins the result independently of the constant above; the next check uses the
    // constant with a much tighter tolerance. Together they catch both a mistyped constant and a
    // small error in the form.
    EXPECT_NEAR(ball->getRadius(), 22.0166, 1e-4);
    EXPECT_NEAR(ball->getRadius(), 10.0 / metaAddK, 1e-12);
    EXPECT_DOUBLE_EQ(ball->getSoftness(), 1.0);
    EXPECT_DOUBLE_EQ(ball->getWeight(), 1.0);
    // The tolerance of 0 asks for the exact origin, so the default centre must pass through the
    // form without any rounding.
    EXPECT_TRUE(ball->getCentrePoint().equals(Qx3DPoint(0, 0, 0), 0.0));
    EXPECT_TRUE(lastFigure()->isSelected());
    EXPECT_EQ(lastFigure()->getMaterial(), document.getCurrentMaterial());
}

TEST_F(MetaballAddFormTest, TheCylinderWithItsDefaultsKeepsItsFlatPartsAndCaps) {
    QxAddMetaCylinderForm form(document, views);
    ASSERT_EQ(form.accept(), u"");
    const QxMetaCylinderElement* cylinder = lastElement<QxMetaCylinderFigure>();
    ASSERT_NE(cylinder, nullptr);
    // The three numbers follow from radius 20, height 10 and rounding 5: 20 - 5 + 5 / K = 26.0083,
    // 10 - 10 + 10 / K = 22.0166 and 5 / K = 11.0083. The radius gives up one rounding and the
    // height two, one at each cap.
    EXPECT_NEAR(cylinder->getRadius(), 26.0083, 1e-4);
    EXPECT_NEAR(cylinder->getHeight(), 22.0166, 1e-4);
    EXPECT_NEAR(cylinder->getCorner(), 11.0083, 1e-4);
    EXPECT_TRUE(cylinder->hasCapTop());
    EXPECT_TRUE(cylinder->hasCapBottom());

    QxAddMetaCylinderForm open(document, views);
    // A value of 0 switches the cap off. The bottom cap is checked as well, to show that the two
    // flags reach the element separately.
    open.setValue(QxAddMetaballForm::topCap, 0);
    ASSERT_EQ(open.accept(), u"");
    EXPECT_FALSE(lastElement<QxMetaCylinderFigure>()->hasCapTop());
    EXPECT_TRUE(lastElement<QxMetaCylinderFigure>()->hasCapBottom());
}

TEST_F(MetaballAddFormTest, TheSliderMovesByLinesPagesAndDragsWithinItsRange) {
    // One scroll event: the position before it, the action with its track value, and the position
    // expected after it.
    struct Case {
        int from;
        QxScrollAction action;
        int track;
        int position;
    };
    // A page moves by 10 and a line by 1, and each result is held to 0 to 100: a page left from 5
    // gives 0, not -5, and a drag to 130 gives 100. The track value counts only for a drag, so the
    // Other action with 10 leaves the bar at 50.
    const Case cases[] = {
        {100, QxScrollAction::PageRight, 0, 100}, {100, QxScrollAction::PageLeft, 0, 90},
        {90, QxScrollAction::LineLeft, 0, 89},    {5, QxScrollAction::PageLeft, 0, 0},
        {0, QxScrollAction::LineLeft, 0, 0},      {0, QxScrollAction::LineRight, 0, 1},
        {50, QxScrollAction::ThumbTrack, 29, 29}, {50, QxScrollAction::ThumbTrack, 130, 100},
        {50, QxScrollAction::Other, 10, 50},
    };
    for (const Case& c : cases) {
        QxAddMetaBallForm form(document, views);
        // A drag sets the starting position outright, so a case does not depend on where the new
        // form opens.
        form.scrollSoftness(QxScrollAction::ThumbTrack, c.from);
        form.scrollSoftness(c.action, c.track);
        EXPECT_EQ(form.softnessPosition(), c.position) << c.from;
        // The field holds a 32-bit value, so the expected product is narrowed the same way before
        // the exact comparison. Position 89, for example, must equal 0.89 as a float, which
        // differs from 0.89 as a double.
        EXPECT_EQ(form.value(QxAddMetaballForm::softness), static_cast<float>(c.position * 0.01)) << c.from;
    }
    // The element softness runs from 0.4 at the far left to 1 at the far right.
    const std::pair<int, double> ends[] = {{0, 0.4}, {100, 1.0}, {50, 0.7}};
    // The three positions fit 0.4 + 0.6 * position / 100, so 50 gives 0.7. The middle case shows
    // that the mapping is linear between the ends and that the slider value does not go to the
    // element unchanged.
    for (const auto& [position, expected] : ends) {
        QxAddMetaBallForm form(document, views);
        form.scrollSoftness(QxScrollAction::ThumbTrack, position);
        ASSERT_EQ(form.accept(), u"");
        EXPECT_NEAR(lastElement<QxMetaBallFigure>()->getSoftness(), expected, 1e-7) << position;
    }
}

TEST_F(MetaballAddFormTest, AKeptSoftnessReopensAtTheWholePartOfItsWidenedHundredfold) {
    // 29 is kept as the float nearest 0.29, about 0.28999999. Widened to double and multiplied by
    // 100 it is just under 29, and cutting off the fraction leaves 28. 0.25, 0.5, 0 and 1 are
    // exact in binary, so those positions come back unchanged.
    const std::pair<int, int> cases[] = {{29, 28}, {25, 25}, {50, 50}, {0, 0}, {100, 100}};
    for (const auto& [saved, reopened] : cases) {
        QxAddMetaTorusForm form(document, views);
        form.scrollSoftness(QxScrollAction::ThumbTrack, saved);
        ASSERT_EQ(form.accept(), u"");
        QxAddMetaTorusForm next(document, views);
        // The kept value itself is not changed by reopening: it is still 0.29 as a float while the
        // bar stands at 28. The two checks must therefore stay separate.
        EXPECT_EQ(next.value(QxAddMetaballForm::softness), static_cast<float>(saved * 0.01)) << saved;
        EXPECT_EQ(next.softnessPosition(), reopened) << saved;
    }
    // An arrow step from 28 moves from the bar's position, not from the value.
    QxAddMetaTorusForm reopened(document, views);
    // Saves 29 again, because the loop above ended with 100 as the last kept softness.
    reopened.scrollSoftness(QxScrollAction::ThumbTrack, 29);
    ASSERT_EQ(reopened.accept(), u"");
    QxAddMetaTorusForm stepped(document, views);
    ASSERT_EQ(stepped.softnessPosition(), 28);
    stepped.scrollSoftness(QxScrollAction::LineRight);
    // One line to the right of 28 is 29. Had the step started from the value 0.29 rounded to 29,
    // it would have ended at 30.
    EXPECT_EQ(stepped.softnessPosition(), 29);
}

TEST_F(MetaballAddFormTest, TheBoxRoundingIsHeldToHalfItsSmallestSizeBeforeItIsKept) {
    // The typed rounding, the rounding expected when the form is opened again, and the element's
    // width and corner.
    struct Case {
        double q;
        double keptQ;
        double width;
        double corner;
    };
    // With size 20 the limit is 10. A rounding of 5 passes as typed, while 15 is cut to 10, so no
    // flat part is left and the width is just 20 / K. Each width gives up two roundings, one on
    // each side.
    const Case cases[] = {{5, 5, 20 - 10 + 10 / metaAddK, 5 / metaAddK},
                          {15, 10, 20 - 20 + 20 / metaAddK, 10 / metaAddK}};
    for (const Case& c : cases) {
        QxAddMetaBoxForm form(document, views);
        form.setValue(QxAddMetaballForm::rounding, c.q);
        ASSERT_EQ(form.accept(), u"");
        const QxMetaBoxElement* box = lastElement<QxMetaBoxFigure>();
        ASSERT_NE(box, nullptr);
        for (const double width : {box->getWidthX(), box->getWidthY(), box->getWidthZ()})
            EXPECT_NEAR(width, c.width, 1e-9) << c.q;
        EXPECT_NEAR(box->getCorner(), c.corner, 1e-9) << c.q;
        // A fresh form shows what the accepted one kept. It must be the held value 10 and not the
        // typed 15, so the limit has to be applied before the values are stored.
        EXPECT_EQ(QxAddMetaBoxForm(document, views).value(QxAddMetaballForm::rounding), c.keptQ) << c.q;
    }
    // These two lines involve no form. They tie the expressions in the table to plain numbers, so
    // an error in the constant shows up here.
    EXPECT_NEAR(20 - 10 + 10 / metaAddK, 32.0166, 1e-4);
    EXPECT_NEAR(5 / metaAddK, 11.0083, 1e-4);
}

TEST_F(MetaballAddFormTest, ThePyramidAndConeTakeTheirHeightsAndClampedRoundings) {
    QxAddMetaPyramidForm pyramid(document, views);
    // Three different sizes make sure that each goes to its own dimension and that the rounding is
    // held by the smallest of them, here sizeZ.
    pyramid.setValue(QxAddMetaballForm::sizeX, 30);
    pyramid.setValue(QxAddMetaballForm::sizeY, 16);
    pyramid.setValue(QxAddMetaballForm::sizeZ, 12);
    pyramid.setValue(QxAddMetaballForm::rounding, 7);
    ASSERT_EQ(pyramid.accept(), u"");
    const QxMetaPyramidElement* p = lastElement<QxMetaPyramidFigure>();
    ASSERT_NE(p, nullptr);
    // q 7 is held to 6, half the height.
    EXPECT_NEAR(p->getBottomWidth(), 30 - 12 + 12 / metaAddK, 1e-9);
    EXPECT_NEAR(p->getBottomHeight(), 16 - 12 + 12 / metaAddK, 1e-9);
    // Half the height is taken up by the rounding on each side, so the flat part is 0 and the
    // height is 12 / K, about 26.42.
    EXPECT_NEAR(p->getHeight(), 12 - 12 + 12 / metaAddK, 1e-9);
    EXPECT_NEAR(p->getCorner(), 6 / metaAddK, 1e-9);

    QxAddMetaConeForm cone(document, views);
    // Radius 3 against half the height, 5: the radius is the tighter limit here.
    cone.setValue(QxAddMetaballForm::radius, 3);
    cone.setValue(QxAddMetaballForm::height, 10);
    ASSERT_EQ(cone.accept(), u"");
    const QxMetaConeElement* c = lastElement<QxMetaConeFigure>();
    ASSERT_NE(c, nullptr);
    // q 5 is held to the radius 3.
    EXPECT_NEAR(c->getRadius(), 3 - 3 + 3 / metaAddK, 1e-9);
    EXPECT_NEAR(c->getHeight(), 10 - 6 + 6 / metaAddK, 1e-9);
    EXPECT_NEAR(c->getCorner(), 3 / metaAddK, 1e-9);
    EXPECT_EQ(QxAddMetaConeForm(document, views).value(QxAddMetaballForm::rounding), 3.0);
}

TEST_F(MetaballAddFormTest, TheCylinderRoundingIsHeldToHalfItsHeight) {
    QxAddMetaCylinderForm form(document, views);
    form.setValue(QxAddMetaballForm::rounding, 8);
    ASSERT_EQ(form.accept(), u"");
    // Rounding 8 would fit within the default radius 20, so it is half the default height 10 that
    // holds it to 5.
    EXPECT_NEAR(lastElement<QxMetaCylinderFigure>()->getCorner(), 5 / metaAddK, 1e-9);
    EXPECT_EQ(QxAddMetaCylinderForm(document, views).value(QxAddMetaballForm::rounding), 5.0);
}

TEST_F(MetaballAddFormTest, TheTorusWidensOnlyItsTubeAndRefusesAnInnerAboveTheOuter) {
    // The radii as typed, and the two radii the element is expected to hold.
    struct Case {
        double outer, inner;
        double outerParameter, innerParameter;
    };
    // The middle of the tube, (outer + inner) / 2, stays where it is, and only half the tube's
    // width is divided. For 10 and 3 that is 6.5 and 3.5, so the inner radius becomes -1.2058; a
    // negative inner radius is a valid result. Equal radii are accepted and, with a tube of width
    // 0, come out unchanged. This case must stay last, because the refusal below relies on the 10
    // and 10 it leaves behind.
    const Case cases[] = {{10, 3, 6.5 + 3.5 / metaAddK, 6.5 - 3.5 / metaAddK}, {10, 10, 10, 10}};
    for (const Case& c : cases) {
        QxAddMetaTorusForm form(document, views);
        form.setValue(QxAddMetaballForm::outerRadius, c.outer);
        form.setValue(QxAddMetaballForm::innerRadius, c.inner);
        ASSERT_EQ(form.accept(), u"");
        const QxMetaTorusElement* torus = lastElement<QxMetaTorusFigure>();
        ASSERT_NE(torus, nullptr);
        EXPECT_NEAR(torus->getOuterRadius(), c.outerParameter, 1e-9) << c.inner;
        EXPECT_NEAR(torus->getInnerRadius(), c.innerParameter, 1e-9) << c.inner;
    }
    EXPECT_NEAR(6.5 + 3.5 / metaAddK, 14.2058, 1e-4);
    EXPECT_NEAR(6.5 - 3.5 / metaAddK, -1.2058, 1e-4);

    // Counted after the accepted cases, so that the refused form can be shown to add nothing.
    const std::size_t figures = document.getFigureList().size();
    QxAddMetaTorusForm refused(document, views);
    // Only the inner radius is set; the outer one is the 10 kept from the last accepted case, so
    // 11 is above it.
    refused.setValue(QxAddMetaballForm::innerRadius, 11);
    // The slider is moved as well, so the test can tell whether a refused form leaves any of its
    // values behind, not just the radius that caused the refusal.
    refused.scrollSoftness(QxScrollAction::ThumbTrack, 40);
    EXPECT_EQ(refused.accept(), u"外径は、内径より大きな値を入力してください。");
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(document.getFigureList().size(), figures);
    // Nothing of the refused OK is kept.
    QxAddMetaTorusForm reopened(document, views);
    EXPECT_EQ(reopened.value(QxAddMetaballForm::innerRadius), 10.0);
    EXPECT_EQ(reopened.softnessPosition(), 100);
}

TEST_F(MetaballAddFormTest, TheSegmentDividesOnlyItsSmallerRadius) {
    // The typed start and end radii, and those expected in the element.
    struct Case {
        double rs, re;
        double start, end;
    };
    // The smaller radius is divided and the difference is added undivided: 4 becomes 8.8066 and 10
    // becomes 8.8066 + 6 = 14.8066. The second case swaps the ends to show that the choice goes by
    // size and not by which end it is. With equal radii both are simply divided.
    const Case cases[] = {{10, 4, 4 / metaAddK + 6, 4 / metaAddK},
                          {4, 10, 4 / metaAddK, 4 / metaAddK + 6},
                          {10, 10, 10 / metaAddK, 10 / metaAddK}};
    for (const Case& c : cases) {
        QxAddMetaLineForm form(document, views);
        form.setValue(QxAddMetaballForm::radius, c.rs);
        form.setValue(QxAddMetaballForm::endRadius, c.re);
        ASSERT_EQ(form.accept(), u"");
        const QxMetaLineElement* line = lastElement<QxMetaLineFigure>();
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->getRadiusStart(), c.start, 1e-9) << c.rs << " " << c.re;
        EXPECT_NEAR(line->getRadiusEnd(), c.end, 1e-9) << c.rs << " " << c.re;
        EXPECT_TRUE(line->getStart().equals(Qx3DPoint(0, 0, 0), 0.0));
        EXPECT_TRUE(line->getEnd().equals(Qx3DPoint(10, 0, 0), 0.0));
    }
    EXPECT_NEAR(4 / metaAddK + 6, 14.8066, 1e-4);
    EXPECT_NEAR(4 / metaAddK, 8.8066, 1e-4);
}

TEST_F(MetaballAddFormTest, TheEllipsoidIndicesBecomeExponentsFromTwo) {
    QxAddMetaEllipsoidForm form(document, views);
    const QxAddField* index = form.findField(QxAddMetaballForm::roundnessX);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->kind, QxAddFieldKind::nonNegativeInteger);
    // The field kind already rules out negative input, so there is no separate lower limit to
    // check.
    EXPECT_FALSE(index->hasMinimum);
    EXPECT_TRUE(index->hasMaximum);
    EXPECT_EQ(index->maximum, 10.0);
    // The X index is left at its default 0, so the three exponents cover both ends of the range
    // and a value between: 0, 5 and 10 become 2, 7 and 12.
    form.setValue(QxAddMetaballForm::roundnessY, 5);
    form.setValue(QxAddMetaballForm::roundnessZ, 10);
    form.setValue(QxAddMetaballForm::radiusZ, 4);
    ASSERT_EQ(form.accept(), u"");
    const QxMetaEllipsoidElement* ellipsoid = lastElement<QxMetaEllipsoidFigure>();
    ASSERT_NE(ellipsoid, nullptr);
    EXPECT_EQ(ellipsoid->getExponent(0), 2u);
    EXPECT_EQ(ellipsoid->getExponent(1), 7u);
    EXPECT_EQ(ellipsoid->getExponent(2), 12u);
    EXPECT_NEAR(ellipsoid->getRadius(0), 10 / metaAddK, 1e-9);
    EXPECT_NEAR(ellipsoid->getRadius(2), 4 / metaAddK, 1e-9);
}

TEST_F(MetaballAddFormTest, EveryMemberHasItsFieldsKindsAndLimits) {
    // A field with its expected kind and lower limit.
    struct Case {
        int id;
        QxAddFieldKind kind;
        double minimum; // 0: none
    };
    const Case sizes[] = {{QxAddMetaballForm::radius, QxAddFieldKind::nonNegativeReal, 0.001},
                          {QxAddMetaballForm::intensity, QxAddFieldKind::real, 0},
                          {QxAddMetaballForm::centreX, QxAddFieldKind::real, 0},
                          {QxAddMetaballForm::softness, QxAddFieldKind::real, 0}};
    QxAddMetaBallForm ball(document, views);
    for (const Case& c : sizes) {
        const QxAddField* field = ball.findField(c.id);
        ASSERT_NE(field, nullptr) << c.id;
        EXPECT_EQ(field->kind, c.kind) << c.id;
        // A 0 in the table means the field has no lower limit at all, not a limit of 0.
        EXPECT_EQ(field->hasMinimum, c.minimum != 0) << c.id;
        if (c.minimum != 0) {
            EXPECT_EQ(field->minimum, c.minimum) << c.id;
        }
    }
    EXPECT_FALSE(ball.hasField(QxAddMetaballForm::angleX));
    // The ids are written as plain numbers here, so renumbering a field constant fails this test
    // even though the other tests, which use the names, would still pass.
    const struct {
        int dialogId;
        std::vector<int> ids;
    } members[] = {
        {280, {1144, 1149, 1154, 1181, 1183, 1184, 1156, 1157, 1159}},
        {281, {1161, 1163, 1164, 1143, 1408}},
        {297, {1158, 1160, 1162, 1181, 1183, 1184, 1445}},
        {299, {1452, 1451, 1181, 1183, 1184}},
        {354, {1143, 1121, 1559, 1560, 1181, 1183, 1184, 1445}},
        {467, {1158, 1160, 1162, 1181, 1183, 1184, 1445}},
        {469, {1143, 1121, 1181, 1183, 1184, 1445}},
    };
    // Runs parallel to the table above: entry i of both must describe the same member, so a new
    // member has to be added at the same place in each.
    const std::unique_ptr<QxAddFigureForm> forms[] = {
        std::make_unique<QxAddMetaEllipsoidForm>(document, views), std::make_unique<QxAddMetaLineForm>(document, views),
        std::make_unique<QxAddMetaBoxForm>(document, views),       std::make_unique<QxAddMetaTorusForm>(document, views),
        std::make_unique<QxAddMetaCylinderForm>(document, views),  std::make_unique<QxAddMetaPyramidForm>(document, views),
        std::make_unique<QxAddMetaConeForm>(document, views)};
    for (std::size_t i = 0; i < std::size(members); ++i) {
        EXPECT_EQ(forms[i]->dialogId(), members[i].dialogId);
        EXPECT_EQ(forms[i]->undoName(), forms[i]->caption());
        // Centre, intensity and softness, then the member's own.
        EXPECT_EQ(forms[i]->fields().size(), 5 + members[i].ids.size()) << members[i].dialogId;
        for (const int id : members[i].ids)
            EXPECT_TRUE(forms[i]->hasField(id)) << members[i].dialogId << " " << id;
    }
}

TEST_F(MetaballAddFormTest, TheShownCursorGivesEachMembersSizes) {
    // The cursor is set up before the forms are built, because their first values are read
    // straight after construction.
    views.cursorVisible = true;
    const double size[3] = {4, 6, 10};
    std::copy(size, size + 3, views.cursorSize);
    const double centre[3] = {1, 2, 3};
    std::copy(centre, centre + 3, views.cursorCentre);
    // The figure's own placement answers differ, so the forms must read the cursor itself.
    views.placementCentre[0] = 99;

    QxAddMetaBallForm ball(document, views);
    // Half of the cursor's x size 4, since the cursor gives full extents and the form takes a
    // radius.
    EXPECT_EQ(ball.value(QxAddMetaballForm::radius), 2.0);
    EXPECT_EQ(ball.value(QxAddMetaballForm::centreX), 1.0);
    EXPECT_EQ(ball.value(QxAddMetaballForm::centreZ), 3.0);

    QxAddMetaBoxForm box(document, views);
    EXPECT_EQ(box.value(QxAddMetaballForm::sizeX), 4.0);
    EXPECT_EQ(box.value(QxAddMetaballForm::sizeY), 6.0);
    EXPECT_EQ(box.value(QxAddMetaballForm::sizeZ), 10.0);
    EXPECT_EQ(box.value(QxAddMetaballForm::rounding), 1.0);

    QxAddMetaCylinderForm cylinder(document, views);
    EXPECT_EQ(cylinder.value(QxAddMetaballForm::radius), 2.0);
    EXPECT_EQ(cylinder.value(QxAddMetaballForm::height), 10.0);
    EXPECT_EQ(cylinder.value(QxAddMetaballForm::rounding), 1.0);

    QxAddMetaTorusForm torus(document, views);
    EXPECT_EQ(torus.value(QxAddMetaballForm::outerRadius), 2.0);
    // 0.6 has no exact binary form, so the expected value is narrowed to the field's 32 bits; an
    // exact comparison with the double would fail.
    EXPECT_EQ(torus.value(QxAddMetaballForm::innerRadius), static_cast<float>(0.6));

    QxAddMetaEllipsoidForm ellipsoid(document, views);
    // Each radius is half the cursor's extent on its own axis: 4, 6 and 10 give 2, 3 and 5.
    EXPECT_EQ(ellipsoid.value(QxAddMetaballForm::radiusX), 2.0);
    EXPECT_EQ(ellipsoid.value(QxAddMetaballForm::radiusY), 3.0);
    EXPECT_EQ(ellipsoid.value(QxAddMetaballForm::radiusZ), 5.0);

    QxAddMetaLineForm line(document, views);
    EXPECT_EQ(line.value(QxAddMetaballForm::radius), 2.0);
    EXPECT_EQ(line.value(QxAddMetaballForm::endRadius), 2.0);
    const Qx3DPoint start(line.value(QxAddMetaballForm::centreX), line.value(QxAddMetaballForm::centreY),
                          line.value(QxAddMetaballForm::centreZ));
    const Qx3DPoint end(line.value(QxAddMetaballForm::endX), line.value(QxAddMetaballForm::endY),
                        line.value(QxAddMetaballForm::endZ));
    // The segment runs along the cursor's z axis through its centre. Its half length is (10 - 4) /
    // 2 = 3, so z goes from 3 - 3 = 0 to 3 + 3 = 6. Leaving out the radius 2 at each end makes the
    // rounded ends reach -2 and 8, exactly the cursor's extent.
    EXPECT_TRUE(start.equals(Qx3DPoint(1, 2, 0), 1e-6));
    EXPECT_TRUE(end.equals(Qx3DPoint(1, 2, 6), 1e-6));
    // Intensity and softness never come from the cursor.
    EXPECT_EQ(line.value(QxAddMetaballForm::intensity), 1.0);
    EXPECT_EQ(line.softnessPosition(), 100);
}

TEST_F(MetaballAddFormTest, ATurnedCursorLaysTheSegmentAlongItsZAxis) {
    views.cursorVisible = true;
    const double size[3] = {2, 2, 8};
    std::copy(size, size + 3, views.cursorSize);
    // The cursor keeps its angles about z, x and y (radians): 90° about x.
    views.cursorAngles[0] = 0;
    views.cursorAngles[1] = 3.14159265358979323846 / 2;
    views.cursorAngles[2] = 0;
    QxAddMetaLineForm line(document, views);
    // z turned about x by 90° points along −y; the half length is (8 − 2) ⁄ 2.
    EXPECT_NEAR(line.value(QxAddMetaballForm::centreY), 3.0, 1e-6);
    EXPECT_NEAR(line.value(QxAddMetaballForm::endY), -3.0, 1e-6);
    for (const int id : {QxAddMetaballForm::centreX, QxAddMetaballForm::centreZ, QxAddMetaballForm::endX,
                         QxAddMetaballForm::endZ})
        EXPECT_EQ(line.value(id), 0.0) << id;

    QxAddMetaBoxForm box(document, views);
    // The cursor's angles are in radians and the form's fields in degrees, so the value must be
    // converted on the way.
    EXPECT_NEAR(box.value(QxAddMetaballForm::angleX), 90.0, 1e-5);
    EXPECT_EQ(box.value(QxAddMetaballForm::angleY), 0.0);
}

TEST_F(MetaballAddFormTest, ValuesInAUserSystemAreTakenToWorld) {
    Qx3DTMatrix shift;
    // A pure shift without rotation, so points must move by (10, 20, 30) while angles stay as
    // typed.
    makeTranslationMatrix(shift, 10, 20, 30);
    document.getUserCoordinateSystems().push_back(std::make_unique<QxUserCoordinateSystem>(u"S", shift));
    // The system must be in the list before it can be selected; everything typed into the forms
    // below is then relative to it.
    ASSERT_TRUE(document.selectUserCoordinateSystem(1, false));
    QxAddMetaLineForm line(document, views);
    line.setValue(QxAddMetaballForm::centreX, 1);
    ASSERT_EQ(line.accept(), u"");
    const QxMetaLineElement* segment = lastElement<QxMetaLineFigure>();
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->getStart().equals(Qx3DPoint(11, 20, 30), 1e-9));
    // The end was left at its default (10, 0, 0), so it too must be taken through the shift,
    // giving (20, 20, 30). Untouched values are no exception.
    EXPECT_TRUE(segment->getEnd().equals(Qx3DPoint(20, 20, 30), 1e-9));

    QxAddMetaBoxForm box(document, views);
    box.setValue(QxAddMetaballForm::angleZ, 30);
    ASSERT_EQ(box.accept(), u"");
    const QxMetaBoxElement* element = lastElement<QxMetaBoxFigure>();
    EXPECT_TRUE(element->getCentrePoint().equals(Qx3DPoint(10, 20, 30), 1e-9));
    EXPECT_NEAR(element->getAngleZ(), 30.0, 1e-9);
}

TEST_F(MetaballAddFormTest, TheIntensityGoesAsTypedAndAValueWithoutANumberIsRefused) {
    QxAddMetaConeForm form(document, views);
    // A negative intensity is valid and must reach the element as its weight, without a limit or a
    // change of sign.
    form.setValue(QxAddMetaballForm::intensity, -2);
    ASSERT_EQ(form.accept(), u"");
    EXPECT_EQ(lastElement<QxMetaConeFigure>()->getWeight(), -2.0);

    // A value without a finite number (such as "1e39" as a 32-bit value) is refused, nothing added.
    const std::size_t figures = document.getFigureList().size();
    QxAddMetaBallForm huge(document, views);
    huge.setValue(QxAddMetaballForm::intensity, std::numeric_limits<double>::infinity());
    EXPECT_EQ(huge.accept(), u"数値を入力してください。");
    EXPECT_EQ(document.getFigureList().size(), figures);
}

TEST_F(MetaballAddFormTest, OkIsOneStepThatJoinsTheFieldAndUndoTakesItOut) {
    EXPECT_EQ(fieldElements(), 0);
    QxAddMetaBallForm form(document, views);
    ASSERT_EQ(form.accept(), u"");
    ASSERT_EQ(document.getFigureList().size(), 1u);
    ASSERT_EQ(historySize(), 1u);
    // The index counts from 0 while the number shown in the entry's text counts from 1.
    EXPECT_EQ(historyEntry(0), u"1 メタボールの追加");
    EXPECT_EQ(fieldElements(), 1);
    // Kept across the undo to compare addresses after the redo.
    const QxMetaBallElement* element = lastElement<QxMetaBallFigure>();

    ASSERT_TRUE(document.undoLastEdit());
    EXPECT_TRUE(document.getFigureList().empty());
    // Undo must take the element out of the field as well as the figure out of the list; otherwise
    // the removed ball would still shape the surface.
    EXPECT_EQ(fieldElements(), 0);
    ASSERT_TRUE(document.redoNextEdit());
    ASSERT_EQ(document.getFigureList().size(), 1u);
    // Redo must bring back the very same element object and not a rebuilt copy, so the undo step
    // has to keep the figure alive while it is out of the document.
    EXPECT_EQ(lastElement<QxMetaBallFigure>(), element);
    EXPECT_EQ(fieldElements(), 1);

    QxAddMetaPyramidForm pyramid(document, views);
    ASSERT_EQ(pyramid.accept(), u"");
    // Undo followed by redo leaves the ball's entry in place, so the pyramid becomes the second
    // step and joins the same field.
    EXPECT_EQ(historyEntry(1), u"2 四角錐メタボールの追加");
    EXPECT_EQ(fieldElements(), 2);
}

} // namespace

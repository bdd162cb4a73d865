// The arc option form: click sequences, typed values, the buttons and the
// shape it builds.

#include "interaction/QxAddArcForm.h"

#include "document/CMy3DViewDoc.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "tests/interaction/interaction_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using interaction_test::expectPoint;

// Gives each test a fresh document and form, and counts arcChanged calls in previews.
class AddArcFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Remembered choices outlive a form, so they are cleared before the form is built;
        // otherwise an earlier test's choices would replace the defaults.
        QxAddArcForm::resetRemembered();
        form = std::make_unique<QxAddArcForm>(document);
        form->arcChanged = [this] { ++previews; };
    }
    void TearDown() override { QxAddArcForm::resetRemembered(); }

    // Makes a system shifted by (10, 0, 0) current.
    void useShiftedSystem() {
        Qx3DTMatrix m;
        makeTranslationMatrix(m, 10, 0, 0);
        document.getUserCoordinateSystems().push_back(
            std::make_unique<QxUserCoordinateSystem>(u"S", m));
        ASSERT_TRUE(document.selectUserCoordinateSystem(1, false));
    }

    // Declared before the form, so it is destroyed after the form that works on it.
    CMy3DViewDoc document;
    std::unique_ptr<QxAddArcForm> form;
    int previews = 0;
};

TEST_F(AddArcFormTest, ClickSequencesBuildTheArc) {
    struct Case {
        int mode;
        Qx3DPoint clicks[3];
        // Clicks are in world coordinates but the form's centre is in the current system: with the
        // shift of 10, a world centre of (1, 0, 0) reads (-9, 0, 0).
        Qx3DPoint centreUcs;
        float radius;
        Qx3DPoint normal;
        float endAngle;
    };
    // Mode 0 takes three points on the arc, mode 1 the centre, the start and an end direction. In
    // the last row the radius 2 comes from the second click; the third, 3 away, sets just the
    // angle. Clockwise clicks flip the normal to -z, so the sweep stays positive.
    const Case cases[] = {
        {0, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {-9, 0, 0}, 1, {0, 0, -1}, 180},
        {0, {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {-10, 0, 0}, 1, {0, 0, 1}, 270},
        {1, {{0, 0, 0}, {2, 0, 0}, {0, -3, 0}}, {-10, 0, 0}, 2, {0, 0, -1}, 90},
    };
    useShiftedSystem();
    for (const Case& c : cases) {
        form->setInputMode(c.mode);
        // A leftover value, to show that the clicks set the start angle back to 0.
        form->startAngle = 33;
        form->commitPending = false;
        previews = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(form->addPoint(c.clicks[i]));
            // Runs 1, 2, 0: the third click completes the arc and empties the list for the next
            // one.
            EXPECT_EQ(form->pointCount, (i + 1) % 3);
            EXPECT_EQ(form->commitPending, i == 2 || previews > 0);
        }
        EXPECT_EQ(previews, 1);
        expectPoint({form->centre[0], form->centre[1], form->centre[2]}, c.centreUcs);
        EXPECT_FLOAT_EQ(form->radius, c.radius);
        expectPoint(form->normal, c.normal);
        EXPECT_FLOAT_EQ(form->startAngle, 0);
        EXPECT_NEAR(form->endAngle, c.endAngle, 1e-4);
        // The arc figure starts at the first non-centre click.
        const auto shape = form->buildShape();
        const auto& arc = dynamic_cast<const QxArc&>(*shape);
        // The mode doubles as the index of the start click: 0 in mode 0, 1 in mode 1, where click
        // 0 is the centre.
        expectPoint(arc.getCentre() + arc.getStartVector(), c.clicks[c.mode]);
        EXPECT_NEAR(arc.getAngle() * 180 / M_PI, c.endAngle, 1e-4);
    }
}

TEST_F(AddArcFormTest, RefusedPointsRestartWithoutTouchingTheArc) {
    struct Case {
        int mode;
        std::vector<Qx3DPoint> clicks;
        int refusedAt;
    };
    // Refused are a repeated point and a third point in line with the first two, since neither
    // fixes a circle or a plane.
    const Case cases[] = {
        {0, {{1, 1, 1}, {1, 1, 1}}, 1},
        {0, {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}}, 2},
        {1, {{0, 0, 0}, {0, 0, 0}}, 1},
        {1, {{0, 0, 0}, {2, 0, 0}, {-3, 0, 0}}, 2},
    };
    for (const Case& c : cases) {
        form->setInputMode(c.mode);
        form->radius = 4;
        form->endAngle = 45;
        previews = 0;
        for (int i = 0; i < static_cast<int>(c.clicks.size()); ++i) {
            EXPECT_EQ(form->addPoint(c.clicks[i]), i != c.refusedAt);
        }
        EXPECT_EQ(form->pointCount, 0);
        EXPECT_EQ(previews, 0);
        EXPECT_FALSE(form->commitPending);
        EXPECT_FLOAT_EQ(form->endAngle, 45);
        expectPoint(form->normal, {0, 0, 1});
        // In mode 1 the radius is left unchecked, because two accepted clicks already give a
        // centre and a distance.
        if (c.mode == 0) {
            EXPECT_FLOAT_EQ(form->radius, 4);
        }
    }
}

// buildShape writes the limited end angle back to the form: 10 to 500 sweeps 490, so the end
// becomes 10 + 360 = 370. A division count of 1 is raised to 3 segments for the full turn and to 2
// for the 90 degree sweep, while 12 is used as it is.
TEST_F(AddArcFormTest, TypedSweepBeyondOneTurnAndPolylineDivisions) {
    form->setOutputKind(1);
    form->radius = 1;
    form->startAngle = 10;
    form->endAngle = 500;
    form->divisionCount = 1;
    auto shape = form->buildShape();
    EXPECT_FLOAT_EQ(form->endAngle, 370);
    EXPECT_EQ(dynamic_cast<QxPointList&>(*shape).getSegmentCount(), 3);
    form->endAngle = 100;
    shape = form->buildShape();
    EXPECT_EQ(dynamic_cast<QxPointList&>(*shape).getSegmentCount(), 2);
    form->divisionCount = 12;
    shape = form->buildShape();
    EXPECT_EQ(dynamic_cast<QxPointList&>(*shape).getSegmentCount(), 12);
}

TEST_F(AddArcFormTest, ButtonsChangeTheAngles) {
    form->startAngle = 20;
    form->endAngle = 50;
    form->makeCircle();
    EXPECT_FLOAT_EQ(form->startAngle, 0);
    EXPECT_FLOAT_EQ(form->endAngle, 360);
    // "補角" on a full circle: first empty, then the full circle the other way.
    form->takeSupplementaryAngle();
    EXPECT_FLOAT_EQ(form->endAngle, 0);
    form->takeSupplementaryAngle();
    EXPECT_FLOAT_EQ(form->endAngle, -360);
    // One preview for each of the three button calls; assigning the angles directly raises none.
    EXPECT_EQ(previews, 3);
    // "適用": the typed centre is the reference of the next clicks.
    useShiftedSystem();
    // Typed in the shifted system, so (1, 2, 0) must arrive in points[0] as world (11, 2, 0).
    form->centre[0] = 1;
    form->centre[1] = 2;
    form->apply();
    expectPoint(form->points[0], {11, 2, 0});
}

// Both buttons end the operation; commitPending alone tells the outcome, and cancel clears it even
// after accept has set it.
TEST_F(AddArcFormTest, OkAndCancelDecideTheCommit) {
    int ends = 0;
    form->endOperation = [&] { ++ends; };
    form->accept();
    EXPECT_TRUE(form->commitPending);
    form->cancel();
    EXPECT_FALSE(form->commitPending);
    EXPECT_EQ(ends, 2);
}

TEST_F(AddArcFormTest, ChoicesAreRememberedForTheNextRun) {
    EXPECT_TRUE(form->collapsed);
    EXPECT_EQ(form->inputMode, 0);
    EXPECT_EQ(form->outputKind, 0);
    EXPECT_EQ(form->divisionCount, 10);
    EXPECT_EQ(form->material, document.getMaterialList().front());
    form->collapsed = false;
    form->setInputMode(1);
    form->setOutputKind(1);
    form->divisionCount = 7;
    form->radius = 5;
    // The first form is gone before the next is built, so the choices must be kept outside the
    // instance. The radius and the pending commit belong to one run and start again at 0 and
    // false.
    form.reset();
    const QxAddArcForm next(document);
    EXPECT_FALSE(next.collapsed);
    EXPECT_EQ(next.inputMode, 1);
    EXPECT_EQ(next.outputKind, 1);
    EXPECT_EQ(next.divisionCount, 7);
    EXPECT_FLOAT_EQ(next.radius, 0);
    EXPECT_FALSE(next.commitPending);
}

} // namespace

// The forms of placing the 3D cursor by a click and by two points.

#include "interaction/Qx3DCursorClickForm.h"
#include "interaction/Qx3DCursorTwoPointForm.h"
#include "ucs_test_frames.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

// The parameter is a reference to an array of exactly three, so an array of another length does
// not compile.
void setValues(double (&target)[3], const std::array<double, 3>& v) {
    std::copy(v.begin(), v.end(), target);
}
// Copies into std::array because it compares by value, whereas two plain arrays would be compared
// by address.
std::array<double, 3> values(const double (&v)[3]) { return {v[0], v[1], v[2]}; }

// The view manager's cursor as the forms reach it.
struct CursorHolder {
    Qx3DCursorState state;
    int writes = 0;
    // Both functions hold a pointer to this holder, so it must outlive the form and stay where it
    // is.
    Qx3DCursorAccess access() {
        return {[this] { return state; },
                [this](const Qx3DCursorState& s) {
                    state = s;
                    ++writes;
                }};
    }
};

// Compares without a tolerance: Cancel has to bring back the saved values themselves, and undoing
// the moves by arithmetic could leave rounding differences.
void expectSameState(const Qx3DCursorState& a, const Qx3DCursorState& b) {
    EXPECT_EQ(a.centre.x, b.centre.x);
    EXPECT_EQ(a.centre.y, b.centre.y);
    EXPECT_EQ(a.centre.z, b.centre.z);
    EXPECT_TRUE(std::equal(a.angles, a.angles + 3, b.angles));
    EXPECT_TRUE(std::equal(a.sizes, a.sizes + 3, b.sizes));
}

struct ClickFormTest : ::testing::Test {
    void SetUp() override {
        // The kept choices are shared by all forms, so they are set here before a test builds one;
        // otherwise the choice left by an earlier test would be the starting one.
        Qx3DCursorClickForm::keptAlign() = false;
        Qx3DCursorClickForm::keptReference() = Qx3DCursorClickForm::Bottom;
        cursor.state.centre = {1, 2, 3};
        // With the cursor tilted, its height no longer runs along world Z, so code that moved it
        // along world Z would be caught.
        setValues(cursor.state.angles, {0.1, 0.2, 0.3});
        setValues(cursor.state.sizes, {4, 6, 20});
    }
    CursorHolder cursor;
};

TEST_F(ClickFormTest, BottomReferencePutsTheBottomFaceOnTheClickAndKeepsTheOrientation) {
    const Qx3DCursorState opening = cursor.state;
    Qx3DCursorClickForm form(nullptr, cursor.access());
    // Alignment is off, so the normal has no effect on the angles. The centre goes half the
    // height, 10, from the point along the cursor's own Z axis.
    form.placeAt({5, 5, 5}, {0, 0, 1});
    expectNear(cursorBottomCentre(cursor.state), {5, 5, 5});
    EXPECT_TRUE(std::equal(opening.angles, opening.angles + 3, cursor.state.angles));
    // The form's fields are single precision, so the exact state goes through the same conversion
    // before it is compared.
    EXPECT_EQ(form.centre, QxFormCoordinates::toFloats(cursor.state.centre));

    // Switching to the top face moves the cursor down by its height.
    const Qx3DPoint before = cursor.state.centre;
    form.chooseReference(Qx3DCursorClickForm::Top);
    // The clicked point stays fixed while the centre goes from 10 above it to 10 below it along
    // the tilted axis, 20 in all.
    expectNear(cursor.state.centre, before - cursorZAxis(opening) * 20);
    expectNear(cursorTopCentre(cursor.state), {5, 5, 5});
    form.chooseReference(Qx3DCursorClickForm::Centre);
    expectNear(cursor.state.centre, {5, 5, 5});
}

// Before any click, the point is where the part chosen at opening sits: a
// cursor 20 high centred at Z 0 opened with "中心" keeps its centre on Z 0
// when "中心" is chosen again, has its bottom there with "下面" (centre Z 10)
// and its top there with "上面" (centre Z −10).
TEST_F(ClickFormTest, ReferenceButtonsBeforeAnyClickKeepThePointOfTheOpeningReference) {
    struct Step {
        int reference;
        double centreZ;
    };
    struct Case {
        int opening;
        std::vector<Step> steps;
    };
    // Opened with Bottom, the point is the bottom at Z -10: Top hangs the cursor under it with the
    // centre at -20, and Centre puts the centre on it. Opened with Top, the point is at Z 10,
    // which gives 20 for Bottom and 10 for Centre.
    const Case cases[] = {
        {Qx3DCursorClickForm::Centre,
         {{Qx3DCursorClickForm::Centre, 0}, {Qx3DCursorClickForm::Bottom, 10},
          {Qx3DCursorClickForm::Top, -10}, {Qx3DCursorClickForm::Centre, 0}}},
        {Qx3DCursorClickForm::Bottom,
         {{Qx3DCursorClickForm::Bottom, 0}, {Qx3DCursorClickForm::Top, -20},
          {Qx3DCursorClickForm::Centre, -10}}},
        {Qx3DCursorClickForm::Top,
         {{Qx3DCursorClickForm::Top, 0}, {Qx3DCursorClickForm::Bottom, 20},
          {Qx3DCursorClickForm::Centre, 10}}},
    };
    for (const Case& c : cases) {
        cursor.state.centre = {0, 0, 0};
        setValues(cursor.state.angles, {0, 0, 0});
        setValues(cursor.state.sizes, {20, 20, 20});
        // Must be set before the form is built, because the form takes its opening reference from
        // it.
        Qx3DCursorClickForm::keptReference() = c.opening;
        Qx3DCursorClickForm form(nullptr, cursor.access());
        // The steps run on one form, each from the place the last one left, so a point that
        // drifted with the cursor would show in the later steps.
        for (const Step& step : c.steps) {
            form.chooseReference(step.reference);
            expectNear(cursor.state.centre, {0, 0, step.centreZ});
            EXPECT_FLOAT_EQ(form.centre[2], static_cast<float>(step.centreZ))
                << "opening " << c.opening << ", reference " << step.reference;
        }
    }
}

TEST_F(ClickFormTest, AlignedCursorTakesTheNormalAsItsZAxis) {
    Qx3DCursorClickForm form(nullptr, cursor.access());
    form.alignToNormal = true;
    // A downward face flips the cursor.
    form.placeAt({0, 0, 0}, {0, 0, -1});
    EXPECT_DOUBLE_EQ(cursor.state.angles[0], 0);
    // A half turn either way gives the same axis, but the comparison holds the form to the
    // negative sign.
    EXPECT_DOUBLE_EQ(cursor.state.angles[1], -std::numbers::pi);
    EXPECT_DOUBLE_EQ(cursor.state.angles[2], 0);
    // The flipped cursor hangs below the clicked point: its bottom is at the origin and its centre
    // at Z -10.
    expectNear(cursorBottomCentre(cursor.state), {0, 0, 0});

    const Qx3DPoint normals[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, Qx3DPoint(1, 1, 1).normalized()};
    for (const Qx3DPoint& n : normals) {
        form.placeAt({1, 1, 1}, n);
        expectNear(cursorZAxis(cursor.state), n);
        expectNear(cursorBottomCentre(cursor.state), {1, 1, 1});
    }
}

TEST_F(ClickFormTest, AlignedAnglesFollowTheUserSystem) {
    const QxUserCoordinateSystem turned = turnedSystem();
    // Captures the system by reference and returns its address, so turned has to live as long as
    // current is used.
    const QxCurrentSystem current = [&] { return &turned; };
    const Qx3DPoint normals[] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}};
    for (const Qx3DPoint& n : normals) {
        Qx3DCursorState state;
        const auto angles = Qx3DCursorClickForm::alignedAnglesFor(current, n);
        setValues(state.angles, angles);
        // The angles may differ from one user system to another, but the Z axis they produce must
        // be the given normal in each case.
        expectNear(cursorZAxis(state), n);
    }
}

TEST_F(ClickFormTest, OkTakesTheTypedCentreAndCancelRestoresTheOpeningState) {
    const Qx3DCursorState opening = cursor.state;
    {
        Qx3DCursorClickForm form(nullptr, cursor.access());
        form.alignToNormal = true;
        form.placeAt({5, 5, 5}, {1, 0, 0});
        // The alignment and the placement have both changed the cursor by now, so Cancel has
        // angles as well as a centre to restore.
        form.pressCancel();
        form.finish();
        expectSameState(cursor.state, opening);
    }
    {
        int ends = 0;
        Qx3DCursorClickForm form(nullptr, cursor.access());
        form.endOperation = [&] { ++ends; };
        // The typed centre goes straight into the field, with no click before it; it reaches the
        // cursor through pressOk and finish.
        form.centre = {7, 8, 9};
        form.pressOk();
        form.finish();
        // OK followed by finish must end the operation once, not once for each call.
        EXPECT_EQ(ends, 1);
        expectNear(cursor.state.centre, {7, 8, 9});
    }
    // The choices of one use are the next one's defaults.
    EXPECT_TRUE(Qx3DCursorClickForm(nullptr, cursor.access()).alignToNormal);
}

TEST(CursorTwoPointForm, TheAxisPointsUpWhicheverPointComesFirst) {
    const Qx3DPoint ends[2][2] = {{{0, 0, 0}, {0, 0, 10}}, {{0, 0, 10}, {0, 0, 0}}};
    for (const auto& [p1, p2] : ends) {
        CursorHolder cursor;
        // The angles start away from zero so that the check below shows they are replaced, not
        // merely left alone.
        setValues(cursor.state.angles, {0.5, 0.5, 0.5});
        setValues(cursor.state.sizes, {3, 4, 5});
        Qx3DCursorTwoPointForm form(nullptr, cursor.access());
        form.first = QxFormCoordinates::toFloats(p1);
        form.second = QxFormCoordinates::toFloats(p2);
        form.applyToCursor();
        // Both orders give the same cursor: the centre halfway at Z 5, no rotation, and the
        // distance 10 as the height. The other two sizes keep their values.
        expectNear(cursor.state.centre, {0, 0, 5});
        EXPECT_EQ(values(cursor.state.angles), (std::array<double, 3>{0, 0, 0}));
        EXPECT_EQ(values(cursor.state.sizes), (std::array<double, 3>{3, 4, 10}));
    }
}

TEST(CursorTwoPointForm, SlantedAxisRunsFromTheFirstToTheSecondPoint) {
    CursorHolder cursor;
    Qx3DCursorTwoPointForm form(nullptr, cursor.access());
    form.first = {1, 1, 1};
    form.second = {4, 5, 1};
    form.applyToCursor();
    // The difference (3,4,0) has length 5, so the axis is (0.6,0.8,0), the height 5 and the centre
    // the midpoint (2.5,3,1).
    expectNear(cursorZAxis(cursor.state), {0.6, 0.8, 0});
    expectNear(cursor.state.centre, {2.5, 3, 1});
    EXPECT_DOUBLE_EQ(cursor.state.sizes[2], 5);
}

TEST(CursorTwoPointForm, StartsOnTheFacesAndOnlyDifferentPointsEndIt) {
    CursorHolder cursor;
    cursor.state.centre = {0, 0, 10};
    const Qx3DCursorState opening = cursor.state;
    int ends = 0;
    Qx3DCursorTwoPointForm form(nullptr, cursor.access());
    form.endOperation = [&] { ++ends; };
    // The fields start from the cursor as it stands: 20 high and centred at Z 10, it has its
    // bottom at 0 and its top at 20.
    EXPECT_EQ(form.first, (QxFloat3{0, 0, 0}));
    EXPECT_EQ(form.second, (QxFloat3{0, 0, 20}));

    // Equal points give neither an axis nor a height, so OK answers with a message and the
    // operation goes on.
    form.second = form.first;
    EXPECT_EQ(form.pressOk(), u"第1点と第2点には違う点を指定して下さい。");
    EXPECT_EQ(ends, 0);
    form.second = {0, 0, 4};
    EXPECT_EQ(form.pressOk(), u"");
    EXPECT_EQ(ends, 1);
    form.finish();
    EXPECT_DOUBLE_EQ(cursor.state.sizes[2], 4);

    // Cancel puts back exactly what was there.
    form.pressCancel();
    form.finish();
    expectSameState(cursor.state, opening);
}

} // namespace

// The add dialog's and the detail dialogs' forms: remembered settings,
// default limits by kind, degrees shown for radians, validation and the
// swapping of reversed limits.

#include "operations/QxGroupJointForms.h"
#include "operations/QxGroupPropertyForm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected values built from this constant are compared with a tolerance; exact comparisons
// use the float 3.1415927f instead.
constexpr double jointFormsPi = 3.14159265358979;

// Confirmed settings outlive the form that stored them, so they are reset before and after each
// test. Otherwise the joint confirmed in one test would be the starting state of the forms in the
// next.
class GroupJointFormsTest : public ::testing::Test {
protected:
    GroupJointFormsTest() { QxAddGroupForm::resetRemembered(); }
    ~GroupJointFormsTest() override { QxAddGroupForm::resetRemembered(); }
};

TEST_F(GroupJointFormsTest, TheFirstAddDialogShowsAGroupWithMoveChosenAndEverythingOff) {
    const QxAddGroupForm form;
    EXPECT_EQ(form.settings.groupOrJoint, 0);
    EXPECT_EQ(form.settings.kindIndex, 0);
    EXPECT_FALSE(form.settings.rangeEnabled);
    EXPECT_FALSE(form.settings.bone);
    EXPECT_EQ(form.settings.originWeight, 0.0f);
    EXPECT_EQ(form.settings.tipWeight, 0.0f);
    EXPECT_TRUE(form.settings.orientAlongPath);
    EXPECT_FALSE(form.kindChoiceEnabled());
    // A move joint made without the detail dialog keeps 0 … 1.
    EXPECT_EQ(form.settings.lower[0], 0.0f);
    EXPECT_EQ(form.settings.upper[0], 1.0f);
}

TEST_F(GroupJointFormsTest, DefaultLimitsByKindAtConstructionOnChoiceAndBeforeTheDetailDialog) {
    // constructed0 is pair 0 after setDefaultJointLimits with true; chosen0 and chosen1 are pairs
    // 0 and 1 after chooseKind. Only kind 0 tells the two ways apart: 0 to 1 at construction, 0 to
    // 10 once chosen.
    struct Case {
        int kind;
        float constructed0[2];
        float chosen0[2];
        float chosen1[2];
    };
    const float p = 3.1415927f;
    const Case cases[] = {
        {0, {0, 1}, {0, 10}, {0, 0}},  {1, {-p, p}, {-p, p}, {0, 0}},
        {2, {1, 10}, {1, 10}, {0, 0}}, {3, {0, p}, {0, p}, {-p, p}},
        {4, {0, 1}, {0, 1}, {0, 0}},   {5, {-100000, 100000}, {-100000, 100000}, {-100000, 100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QxJointSettings constructed;
        setDefaultJointLimits(constructed, c.kind, true);
        EXPECT_EQ(constructed.lower[0], c.constructed0[0]);
        EXPECT_EQ(constructed.upper[0], c.constructed0[1]);
        QxAddGroupForm form;
        // No row of the table expects 7, so a limit that chooseKind left untouched would be
        // noticed, even in a pair the kind does not use.
        form.settings.lower.fill(7.0f);
        form.settings.upper.fill(7.0f);
        form.chooseKind(c.kind);
        EXPECT_EQ(form.settings.lower[0], c.chosen0[0]);
        EXPECT_EQ(form.settings.upper[0], c.chosen0[1]);
        EXPECT_EQ(form.settings.lower[1], c.chosen1[0]);
        EXPECT_EQ(form.settings.upper[1], c.chosen1[1]);
    }
    // The free move/rotate joint's rotations are ±π.
    QxJointSettings free;
    setDefaultJointLimits(free, 5, false);
    EXPECT_EQ(free.lower[4], -p);
    EXPECT_EQ(free.upper[5], p);
}

TEST_F(GroupJointFormsTest, RotateDetailShowsDegreesAndStoresEnteredRangeInRadiansSwapped) {
    QxAddGroupForm form;
    form.settings.groupOrJoint = 1;
    form.chooseKind(1);
    QxJointDetailForm detail = form.prepareDetail();
    EXPECT_EQ(detail.pairCount(), 1);
    EXPECT_FALSE(detail.rangeEnabled);
    // Shown exactly, and inside the range the dialog checks.
    EXPECT_EQ(detail.lower[0], -180.0);
    // The float nearest to pi lies slightly above it, and a plain conversion would give about
    // 180.000005, past the 180 that validate still accepts.
    EXPECT_EQ(detail.upper[0], 180.0);
    EXPECT_EQ(detail.validate(), u"");

    detail.rangeEnabled = true;
    // Reversed limits pass validate. finish orders them while they are still degrees, and
    // acceptDetail converts them: 90 and -30 become -30 and 90, stored as about -0.5236 and
    // 1.5708.
    detail.lower[0] = 90.0;
    detail.upper[0] = -30.0;
    ASSERT_TRUE(detail.validate().empty());
    detail.finish();
    form.acceptDetail(detail);
    EXPECT_TRUE(form.settings.rangeEnabled);
    EXPECT_NEAR(form.settings.lower[0], -30.0 * jointFormsPi / 180.0, 1e-6);
    EXPECT_NEAR(form.settings.upper[0], 90.0 * jointFormsPi / 180.0, 1e-6);
}

TEST_F(GroupJointFormsTest, MoveDetailWithTheRangeOffStartsFromZeroToTen) {
    QxAddGroupForm form;
    form.settings.groupOrJoint = 1;
    // The new form itself holds 0 to 1; prepareDetail gives the detail 0 to 10 instead while the
    // range is off.
    const QxJointDetailForm detail = form.prepareDetail();
    EXPECT_EQ(detail.lower[0], 0.0);
    EXPECT_EQ(detail.upper[0], 10.0);
}

TEST_F(GroupJointFormsTest, ValidationRangesOfEachDetailDialog) {
    struct Case {
        int kind;
        double lower0, upper0, lower1, upper1, weight;
        bool passes;
    };
    // Weights outside 0 to 1 fail for kinds 0, 2 and 3, while 5 passes for kinds 1 and 5. Kind 3
    // checks both pairs: 181 fails in pair 0 and -190 in pair 1, but the end values 180 and -180
    // pass.
    const Case cases[] = {
        {0, -500, 500, 0, 0, 1.0, true}, {0, 0, 1, 0, 0, 1.5, false},
        {1, -180, 180, 0, 0, 5.0, true}, {1, -181, 0, 0, 0, 0, false},
        {2, 0, 50, 0, 0, -0.1, false},   {3, 0, 180, -180, 180, 1, true},
        {3, 0, 181, 0, 0, 0, false},     {3, 0, 10, -190, 0, 0, false},
        {3, 0, 10, 0, 0, 2, false},      {5, -1e6, 1e6, -1e6, 1e6, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QxJointDetailForm detail;
        detail.kindIndex = c.kind;
        detail.lower[0] = c.lower0;
        detail.upper[0] = c.upper0;
        detail.lower[1] = c.lower1;
        detail.upper[1] = c.upper1;
        detail.originWeight = c.weight;
        EXPECT_EQ(detail.validate().empty(), c.passes);
    }
}

TEST_F(GroupJointFormsTest, FreeRotationSwapsEachPairAndFreeMoveRotateNeverSwaps) {
    QxJointDetailForm tilt;
    tilt.kindIndex = 3;
    // Each pair is ordered on its own: 120 and 30 are swapped, 10 and 20 stay.
    tilt.lower = {120, 10, 0, 0, 0, 0};
    tilt.upper = {30, 20, 0, 0, 0, 0};
    tilt.finish();
    EXPECT_EQ(tilt.lower[0], 30);
    EXPECT_EQ(tilt.upper[0], 120);
    EXPECT_EQ(tilt.lower[1], 10);

    QxJointDetailForm free;
    free.kindIndex = 5;
    // For kind 5 a reversed pair is kept as entered, so lower may be greater than upper after
    // finish.
    free.lower[0] = 5;
    free.upper[0] = -5;
    free.finish();
    EXPECT_EQ(free.lower[0], 5);
}

TEST_F(GroupJointFormsTest, LockedBoneStateRefusesTheClickWithItsMessage) {
    QxJointDetailForm detail;
    detail.kindIndex = 1;
    detail.bone = true;
    detail.boneLocked = true;
    detail.lockMessage = u"no";
    // A refused click returns the lock message and leaves bone unchanged; an empty string means
    // the click was taken.
    EXPECT_EQ(detail.clickBone(false), u"no");
    EXPECT_TRUE(detail.bone);
    EXPECT_FALSE(detail.weightsEnabled());
    detail.boneLocked = false;
    EXPECT_TRUE(detail.clickBone(false).empty());
    EXPECT_FALSE(detail.bone);
}

TEST_F(GroupJointFormsTest, ConfirmedSettingsAreRememberedAndMovePathTurnsBoneOff) {
    {
        // The form ends with this block, so the next one can get its values only from what confirm
        // remembered.
        QxAddGroupForm form;
        form.settings.groupOrJoint = 1;
        form.chooseKind(4);
        form.settings.bone = true;
        form.settings.originWeight = 0.25f;
        form.settings.orientAlongPath = false;
        form.confirm();
    }
    const QxAddGroupForm next;
    EXPECT_EQ(next.settings.groupOrJoint, 1);
    EXPECT_EQ(next.settings.kindIndex, 4);
    // bone was set after chooseKind(4) and is still off in the next form, whereas the weight is
    // kept.
    EXPECT_FALSE(next.settings.bone);
    EXPECT_EQ(next.settings.originWeight, 0.25f);
    EXPECT_FALSE(next.settings.orientAlongPath);
    EXPECT_EQ(next.settings.upper[0], 1.0f);
}

TEST_F(GroupJointFormsTest, PropertyDetailKeepsStoredRangesAndConvertsFreeRotationBothPairs) {
    QxGroupPropertyValues values;
    values.isJoint = true;
    // Kinds here count from 1, as 0 is a plain group: 4 is the free rotation that the forms call
    // kindIndex 3.
    values.kind = 4;
    // Unlike prepareDetail, makePropertyDetailForm keeps the stored limits while the range is off.
    // They go through degrees and back: 0.5 becomes about 28.65 and returns as 0.5.
    values.limitsEnabled = 0;
    values.lowerLimits = {0.5, -1.0};
    values.upperLimits = {1.5, 1.0};
    QxJointDetailForm detail = makePropertyDetailForm(values);
    EXPECT_NEAR(detail.lower[0], 0.5 * 180.0 / jointFormsPi, 1e-4);
    EXPECT_NEAR(detail.upper[1], 180.0 / jointFormsPi, 1e-4);
    acceptPropertyDetailForm(values, detail);
    EXPECT_NEAR(values.lowerLimits[0], 0.5, 1e-6);
    EXPECT_NEAR(values.upperLimits[0], 1.5, 1e-6);
    EXPECT_NEAR(values.lowerLimits[1], -1.0, 1e-6);
    EXPECT_NEAR(values.upperLimits[1], 1.0, 1e-6);
    EXPECT_EQ(groupKindText(values), u"自由回転関節");
    values.name.clear();
    EXPECT_EQ(checkGroupPropertyValues(values), u"グループ/関節の名前を入力して下さい。");
}

} // namespace

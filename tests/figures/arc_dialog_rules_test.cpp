/*
 * Tests the rules that keep an arc's normal, start direction and radius consistent when the user
 * leaves a dialog field. The start direction should be perpendicular to the normal and as long as
 * the radius, and which value gives way depends on the field being left. A test fills the fields,
 * asks whether the rule applies where mixed values matter, runs it and compares the results.
 */
#include "figures/basic/QxArcDialogRules.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Vec = std::array<float, 3>;

QxArcDialogFields makeFields(Vec start, Vec normal, float radius) {
    QxArcDialogFields f;
    for (int k = 0; k < 3; ++k) {
        f.startDirection[k] = start[k];
        f.normal[k] = normal[k];
    }
    f.radius = radius;
    return f;
}

void expectVec(const float actual[3], Vec expected, const char* what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-4) << what << " component " << k;
}

TEST(ArcDialogRulesTest, LeavingANormalProjectsTheStartAndTakesItsLength) {
    // The start has length sqrt(50) = 7.0711, which becomes the radius. Projected onto the plane
    // it is (3, 4, 0) with length 5, and scaling by 7.0711 / 5 gives (4.2426, 5.6569, 0).
    QxArcDialogFields f = makeFields({3, 4, 5}, {0, 0, 1}, 1.0f);
    f.radiusMixed = true;
    ASSERT_TRUE(arcNormalRuleApplies(f, 2));
    EXPECT_TRUE(applyArcNormalLeft(f));
    EXPECT_FALSE(f.radiusMixed);
    EXPECT_NEAR(f.radius, 7.0711, 1e-4);
    expectVec(f.startDirection, {4.2426f, 5.6569f, 0.0f}, "start");
    expectVec(f.normal, {0, 0, 1}, "normal");
}

TEST(ArcDialogRulesTest, AZeroNormalGetsZOne) {
    QxArcDialogFields f = makeFields({1, 0, 0}, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(applyArcNormalLeft(f));
    expectVec(f.normal, {0, 0, 1}, "normal");
    expectVec(f.startDirection, {1, 0, 0}, "start");
}

TEST(ArcDialogRulesTest, AStartParallelToTheNormalIsLeftAlone) {
    // Projecting this start onto the plane leaves a zero vector, so there is no direction to keep
    // and the rule reports no change.
    QxArcDialogFields f = makeFields({0, 0, 2}, {0, 0, 1}, 5.0f);
    EXPECT_FALSE(applyArcNormalLeft(f));
    expectVec(f.startDirection, {0, 0, 2}, "start");
}

TEST(ArcDialogRulesTest, LeavingTheRadiusRebuildsAZeroStart) {
    struct Case {
        Vec normal;
        Vec start;
    };
    // Both expected starts equal (0, 1, 0) x normal, scaled to the radius 2.
    const Case cases[] = {
        {{0, 0, 1}, {2, 0, 0}},
        {{1, 0, 0}, {0, 0, -2}},
    };
    for (const Case& c : cases) {
        QxArcDialogFields f = makeFields({0, 0, 0}, c.normal, 2.0f);
        ASSERT_TRUE(arcRadiusRuleApplies(f));
        EXPECT_TRUE(applyArcRadiusLeft(f));
        expectVec(f.startDirection, c.start, "start");
    }
}

TEST(ArcDialogRulesTest, TheRadiusRescalesTheStartAndHasAFloor) {
    // The start has length 5 and the radius is 10, so it is doubled to (6, 8, 0).
    QxArcDialogFields f = makeFields({3, 4, 0}, {0, 0, 1}, 10.0f);
    applyArcRadiusLeft(f);
    expectVec(f.startDirection, {6, 8, 0}, "start");
    f.radius = 0.0f;
    applyArcRadiusLeft(f);
    EXPECT_FLOAT_EQ(f.radius, 1e-8f);
}

TEST(ArcDialogRulesTest, LeavingAStartFieldSetsTheRadius) {
    QxArcDialogFields f = makeFields({3, 4, 0}, {0, 0, 1}, 1.0f);
    f.radiusMixed = true;
    ASSERT_TRUE(arcStartRuleApplies(f, 0));
    applyArcStartLeft(f);
    EXPECT_FALSE(f.radiusMixed);
    EXPECT_FLOAT_EQ(f.radius, 5.0f);
}

TEST(ArcDialogRulesTest, MixedFieldsStopTheRules) {
    QxArcDialogFields f = makeFields({1, 0, 0}, {0, 0, 1}, 1.0f);
    f.normalMixed[0] = true;
    // Arcs with different normals: leaving another normal field does nothing,
    // a start field still updates the radius.
    EXPECT_FALSE(arcNormalRuleApplies(f, 1));
    // The index names the field being left, and its own mixed flag does not block the rule; a
    // mixed flag on another normal field does.
    EXPECT_TRUE(arcNormalRuleApplies(f, 0));
    EXPECT_TRUE(arcStartRuleApplies(f, 0));
    f.startMixed[1] = true;
    EXPECT_FALSE(arcNormalRuleApplies(f, 0));
    EXPECT_FALSE(arcRadiusRuleApplies(f));
    EXPECT_FALSE(arcStartRuleApplies(f, 0));
    EXPECT_TRUE(arcStartRuleApplies(f, 1));
}

} // namespace

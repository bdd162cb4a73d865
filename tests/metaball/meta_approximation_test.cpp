/*
 * Steps values through spinMetaApproximation from a table in which the delta runs against the
 * result: -1 raises the value by one and 1 lowers it.
 */
#include "metaball/QxMetaApproximation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int up = -1;
constexpr int down = 1;

TEST(MetaApproximation, SpinStepsWholeUnitsWithinOneToTen) {
    struct Case {
        float value;
        int delta;
        float expected;
    };
    // A value below 1 comes back unchanged in either direction.
    const Case cases[] = {
        {12.3f, down, 10.0f}, // 11.3 clamped
        {10.0f, up, 10.0f},   {1.0f, down, 1.0f},       {0.5f, up, 0.5f},
        {0.5f, down, 0.5f},   {0.00001f, up, 0.00001f}, {1.0f, up, 2.0f},
        {3.0f, down, 2.0f},   {2.5f, up, 3.5f},         {-4.0f, up, -4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " delta " << c.delta);
        EXPECT_FLOAT_EQ(spinMetaApproximation(c.value, c.delta), c.expected);
    }
    // NaN compares unequal even to itself, so it can't be a table row.
    EXPECT_TRUE(std::isnan(spinMetaApproximation(NAN, up)));
}

} // namespace

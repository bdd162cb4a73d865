/*
 * Compares the sine and cosine tables, indexed by whole degrees, with exact float equality: the
 * sampled quadrant entries hold no rounding residue, the others their six-digit decimal value.
 */
#include "geometry/QxDegreeTables.h"

#include <gtest/gtest.h>

TEST(DegreeTables, QuadrantsAreExactAndValuesHaveSixDigits) {
    const auto& s = sinDegreeTable();
    const auto& c = cosDegreeTable();
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[90], 1.0f);
    EXPECT_EQ(s[180], 0.0f);
    EXPECT_EQ(s[270], -1.0f);
    EXPECT_EQ(c[90], 0.0f);
    EXPECT_EQ(c[270], 0.0f);
    EXPECT_EQ(s[30], 0.5f);
    // sin 60 = 0.866025403... rounds to 0.866025 (not 0.8660254).
    EXPECT_EQ(s[60], 0.866025f);
    EXPECT_EQ(c[1], 0.999848f);
    EXPECT_EQ(s[359], -0.0174524f);
}

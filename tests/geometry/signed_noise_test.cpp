// The signed gradient noise: its tables, zero on the lattice, the range and
// continuity of its values, and the wrap every 256 units.

#include "geometry/QxSignedNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// The listed positions pin single bytes in place; the count of distinct values and the sum then
// cover the bytes between them.
TEST(SignedNoiseTest, HashTableHoldsTheListedBytes) {
    const struct {
        int position;
        int value;
    } entries[] = {{0, 0},     {1, 144},   {15, 3},    {16, 23},   {52, 255}, {53, 255},
                   {100, 37},  {127, 121}, {128, 31},  {182, 0},   {191, 116}, {208, 178},
                   {223, 74},  {240, 47},  {254, 158}, {255, 176}};
    for (const auto& e : entries)
        EXPECT_EQ(signedNoiseHashTable[static_cast<std::size_t>(e.position)], e.value) << e.position;
    const std::set<int> distinct(signedNoiseHashTable.begin(), signedNoiseHashTable.end());
    EXPECT_EQ(distinct.size(), 163u) << "a fixed list with repeats, not a permutation";
    long sum = 0;
    for (const std::uint8_t b : signedNoiseHashTable)
        sum += b;
    EXPECT_EQ(sum, 32588) << "every byte as listed";
}

TEST(SignedNoiseTest, GradientsAreTheGivenRowsAndUnitVectorsSpreadOverTheSphere) {
    const float given[5][3] = {{-0.3335074f, 0.3746474f, 0.8651082f},
                               {-0.6829459f, 0.3765005f, 0.6259651f},
                               {0.9336639f, 0.3021094f, -0.1923582f},
                               {-0.8691556f, -0.4679168f, 0.1600696f},
                               {0.937149f, 0.3487687f, -0.01058992f}};
    // Table rows matching the five given vectors, the last row included. The values are compared
    // exactly, since both sides are float literals.
    const std::size_t rows[5] = {0, 1, 2, 3, 255};
    for (int r = 0; r < 5; ++r)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(signedNoiseGradients[rows[r]][static_cast<std::size_t>(a)], given[r][a]) << rows[r];
    // Unit length, and spread evenly: each octant holds about an eighth of
    // the vectors and their mean is near the centre.
    int octants[8] = {};
    double mean[3] = {};
    for (const auto& g : signedNoiseGradients) {
        EXPECT_NEAR(std::sqrt(double(g[0]) * g[0] + double(g[1]) * g[1] + double(g[2]) * g[2]), 1.0, 1e-6);
        // Packs the three signs into an index from 0 to 7: signs (-, +, -) give 1 + 4 = 5. A zero
        // component counts as positive.
        ++octants[(g[0] < 0 ? 1 : 0) + (g[1] < 0 ? 2 : 0) + (g[2] < 0 ? 4 : 0)];
        for (int a = 0; a < 3; ++a)
            mean[a] += g[static_cast<std::size_t>(a)] / 256.0;
    }
    // 256 vectors over 8 octants average 32, so the bounds allow a quarter more or less.
    for (const int count : octants) {
        EXPECT_GE(count, 24);
        EXPECT_LE(count, 40);
    }
    for (const double m : mean)
        EXPECT_LT(std::abs(m), 0.05);
}

// On a lattice point the offset to the lower corner is zero and the other corners have weight
// zero, so the result is exactly 0. Negative and large coordinates are included because their cell
// numbers must be wrapped into the table first.
TEST(SignedNoiseTest, IsZeroAtLatticePoints) {
    for (const float x : {0.0f, 1.0f, -1.0f, 17.0f, 255.0f, 256.0f, -300.0f, 1e6f})
        for (const float y : {0.0f, 3.0f, -8.0f})
            for (const float z : {0.0f, 2.0f, -129.0f})
                EXPECT_EQ(perlinNoise3(x, y, z), 0.0f) << x << ' ' << y << ' ' << z;
}

TEST(SignedNoiseTest, SamplesOfAGridStayWithinTheRangeAndVary) {
    // The extremes start at the wrong ends of the range, so the first sample replaces both.
    float lowest = 1.0f;
    float highest = -1.0f;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
            for (int k = 0; k < 5; ++k) {
                const float value = perlinNoise3(i * 0.173f - 3.1f, j * 0.291f + 0.4f, k * 0.37f + 0.05f);
                // ASSERT stops at the first bad sample instead of reporting up to 8000 of them.
                ASSERT_GE(value, -1.0f);
                ASSERT_LE(value, 1.0f);
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
    // Rules out a function that keeps to the range by being flat or nearly zero.
    EXPECT_LT(lowest, -0.2f);
    EXPECT_GT(highest, 0.2f);
}

TEST(SignedNoiseTest, OneCornerAloneGivesItsGradientsDotProduct) {
    // Near the corner (0, 0, 0) the blend weights are tiny, so the value is
    // almost the first corner's: G[P[P[P[0]]]] = G[0] · offset.
    const float d = 1e-3f;
    const auto& g = signedNoiseGradients[signedNoiseHashTable[signedNoiseHashTable[signedNoiseHashTable[0]]]];
    // The offset is d on all three axes, so the dot product reduces to the sum of the components
    // times d.
    const double expected = (double(g[0]) + g[1] + g[2]) * d;
    // At 1e-3 the blend weight is about 3e-6, so the other corners add only millionths; the
    // tolerance leaves room for them.
    EXPECT_NEAR(perlinNoise3(d, d, d), expected, 1e-5);
}

TEST(SignedNoiseTest, IsContinuousAcrossCellFacesAndWrapsEvery256Units) {
    for (const float x : {0.25f, 7.5f, -2.75f}) {
        const float y = 0.375f;
        const float z = 1.625f;
        // Samples 1e-4 on either side of the face y = 1, which belong to different cells. A wrong
        // corner on one side would show as a jump well above 1e-3.
        EXPECT_NEAR(perlinNoise3(x, 1.0f - 1e-4f, z), perlinNoise3(x, 1.0f + 1e-4f, z), 1e-3) << x;
        // Exact equality works because these coordinates are short binary fractions: adding 256
        // loses no bits, so the offset within the cell stays the same and only the cell number
        // wraps.
        EXPECT_EQ(perlinNoise3(x, y, z), perlinNoise3(x + 256.0f, y, z)) << x;
        EXPECT_EQ(perlinNoise3(x, y, z), perlinNoise3(x, y - 256.0f, z + 512.0f)) << x;
    }
}

// Tries the three axes in turn, since one non-finite coordinate must be enough to give zero. The
// floor of such a value has no int to convert to, so no cell could be found for it.
TEST(SignedNoiseTest, NonFiniteCoordinatesGiveZero) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(perlinNoise3(inf, 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(perlinNoise3(0.5f, std::nanf(""), 0.5f), 0.0f);
    EXPECT_EQ(perlinNoise3(0.5f, 0.5f, -inf), 0.0f);
}

// Steps 1 to 5 written out plainly, as a second reading of the rule.
float signedNoiseReference(float x, float y, float z) {
    // The mask also wraps negative numbers into the table: -1 & 255 is 255.
    const auto P = [](int n) { return int(signedNoiseHashTable[std::size_t(n & 255)]); };
    // floor rather than a plain cast, which would round towards zero: -0.3 belongs to cell -1 with
    // offset 0.7, not to cell 0 with a negative offset.
    const int ix = int(std::floor(double(x)));
    const int iy = int(std::floor(double(y)));
    const int iz = int(std::floor(double(z)));
    const float fx = float(double(x) - ix);
    const float fy = float(double(y) - iy);
    const float fz = float(double(z) - iz);
    // Rises from 0 at s = 0 to 1 at s = 1 with zero slope at both ends, which keeps the blend
    // smooth across cell faces.
    const auto fade = [](float s) { return (3.0f - 2.0f * s) * s * s; };
    // Hashes z first, then y, then x; another nesting picks other gradients. The offset is
    // measured from the corner itself, so the far corner in x uses fx - 1.
    const auto corner = [&](int a, int b, int c) {
        const auto& g = signedNoiseGradients[std::size_t(P(P(P(iz + c) + iy + b) + ix + a))];
        return float(double(g[0]) * (fx - a) + double(g[1]) * (fy - b) + double(g[2]) * (fz - c));
    };
    const float u = fade(fx), v = fade(fy), w = fade(fz);
    // Blends along x, then y, then z. The order and the rounding to float matter, because the
    // results are compared bit for bit.
    const float x00 = corner(0, 0, 0) + (corner(1, 0, 0) - corner(0, 0, 0)) * u;
    const float x10 = corner(0, 1, 0) + (corner(1, 1, 0) - corner(0, 1, 0)) * u;
    const float y0 = x00 + (x10 - x00) * v;
    const float x01 = corner(0, 0, 1) + (corner(1, 0, 1) - corner(0, 0, 1)) * u;
    const float x11 = corner(0, 1, 1) + (corner(1, 1, 1) - corner(0, 1, 1)) * u;
    const float y1 = x01 + (x11 - x01) * v;
    return std::clamp(y0 + (y1 - y0) * w, -1.0f, 1.0f);
}

TEST(SignedNoiseTest, FollowsTheStepsAtPointsOfEveryCell) {
    // Covers negative cells, cells past 255 and a point just below a lattice plane. Cell 1000, for
    // example, wraps to 232.
    const float points[][3] = {{0.25f, 0.5f, 0.75f},   {-0.3f, 1.7f, -2.2f},  {12.9f, -7.45f, 3.3f},
                               {255.5f, 256.25f, 0.1f}, {-129.6f, 40.4f, 77.7f}, {1000.3f, -0.01f, 5.5f}};
    for (const auto& p : points)
        EXPECT_EQ(perlinNoise3(p[0], p[1], p[2]), signedNoiseReference(p[0], p[1], p[2]))
            << p[0] << ' ' << p[1] << ' ' << p[2];
}

TEST(SignedNoiseTest, CellNoiseReadsTheGradientsAsOneFlatList) {
    // Entry h of the 768 floats laid end to end.
    const auto flat = [](int h) { return signedNoiseGradients[std::size_t(h / 3)][std::size_t(h % 3)]; };
    EXPECT_EQ(signedCellNoise(0, 0, 0), double(-0.3335074f)) << "P[P[P[0]]] is 0";
    const auto P = [](int n) { return int(signedNoiseHashTable[std::size_t(n & 255)]); };
    const int lattice[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, -3, 200}, {-1, -1, -1}, {300, 17, -256}};
    for (const auto& l : lattice) {
        // h is a byte used as a position among single floats, not as a row: h = 5 reads component
        // 2 of row 1, and the largest, 255, reads row 85.
        const int h = P(P(P(l[2]) + l[1]) + l[0]);
        EXPECT_EQ(signedCellNoise(l[0], l[1], l[2]), double(flat(h))) << l[0] << ' ' << l[1] << ' ' << l[2];
    }
    // A point inside a cell takes its lower corner.
    EXPECT_EQ(signedCellNoise(5.9, -2.1, 200.5), signedCellNoise(5, -3, 200));
    // NaN lies in no cell, so the result is a plain zero, as for the gradient noise.
    EXPECT_EQ(signedCellNoise(std::nan(""), 0, 0), 0.0);
    for (int i = -40; i < 40; ++i) {
        const double value = signedCellNoise(i, 3 * i, -7 * i);
        EXPECT_GE(value, -1.0);
        EXPECT_LE(value, 1.0);
    }
}

} // namespace

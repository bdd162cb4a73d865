#include "geometry/QxSobolSequence.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

std::array<float, 6> draw(QxSobolSequence& s) {
    std::array<float, 6> out{};
    s.next(out.data(), 6);
    return out;
}

} // namespace

TEST(SobolSequence, DirectionNumbersFollowTheRecurrence) {
    const QxSobolSequence s;
    // Initial rows shifted into the top bits.
    EXPECT_EQ(s.getDirection(1, 4), 1u << 29);
    EXPECT_EQ(s.getDirection(4, 6), 9u << 26);
    // Worked out by hand: dimension 6 (degree 4, bits 100):
    // v5 = v1 ^ (v1 >> 4) ^ v4 = 2^29 ^ 2^25 ^ (9 << 26) = 3 << 25.
    EXPECT_EQ(s.getDirection(5, 6), 3u << 25);
    // Dimension 2 (degree 2, bits 1): v5 = v3 ^ (v3 >> 2) ^ v4 = 13 << 25.
    EXPECT_EQ(s.getDirection(5, 2), 13u << 25);
    // Dimension 1 is the van der Corput sequence: v_j = 2^(30 - j) * odd, highest bits.
    EXPECT_EQ(s.getDirection(2, 1), 3u << 28);
    EXPECT_EQ(s.getDirection(31, 1), 0u);
    EXPECT_EQ(s.getDirection(1, 7), 0u);
}

TEST(SobolSequence, FirstPointsOfAFreshGenerator) {
    QxSobolSequence s;
    const std::vector<std::array<float, 6>> expected = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.75f},
        {0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.25f},
        {0.375f, 0.625f, 0.125f, 0.625f, 0.125f, 0.875f},
        {0.875f, 0.125f, 0.625f, 0.125f, 0.625f, 0.375f},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(draw(s), expected[i]) << "draw " << i + 1;
    }
    EXPECT_EQ(s.getDrawCount(), 5u);

    QxSobolSequence one;
    const float vanDerCorput[] = {0.5f, 0.25f, 0.75f, 0.375f, 0.875f, 0.125f, 0.625f, 0.3125f};
    for (float v : vanDerCorput) {
        float x = -1.0f;
        one.next(&x, 1);
        EXPECT_EQ(x, v);
    }
}

TEST(SobolSequence, EveryDimensionFillsEachCellOfABinaryGridOnce) {
    // Points 0 .. 2^k - 1 (the implicit zero point included) put exactly one
    // value into each of the 2^k equal cells of every dimension.
    constexpr int cells = 1 << 10;
    QxSobolSequence s;
    std::array<std::vector<int>, 6> hits;
    for (auto& h : hits) {
        h.assign(cells, 0);
        h[0] = 1;
    }
    for (int i = 1; i < cells; ++i) {
        const auto p = draw(s);
        for (int d = 0; d < 6; ++d) {
            ASSERT_GE(p[d], 0.0f);
            ASSERT_LT(p[d], 1.0f);
            ++hits[d][static_cast<int>(p[d] * cells)];
        }
    }
    for (int d = 0; d < 6; ++d) {
        for (int c = 0; c < cells; ++c) {
            ASSERT_EQ(hits[d][c], 1) << "dimension " << d + 1 << " cell " << c;
        }
    }
}

TEST(SobolSequence, ProcessGeneratorsDoNotDisturbEachOther) {
    const float first = nextSobolSample1();
    float a = 0, b = 0, c = 0;
    for (int i = 0; i < 3; ++i) {
        nextSobolSample2(a, b);
        nextSobolSample3(a, b, c);
    }
    const float second = nextSobolSample1();

    // In a fresh one-dimensional sequence, `second` directly follows `first`.
    QxSobolSequence reference;
    float x = -1.0f;
    int guard = 0;
    do {
        reference.next(&x, 1);
    } while (x != first && ++guard < 100000);
    ASSERT_EQ(x, first);
    reference.next(&x, 1);
    EXPECT_EQ(x, second);
}

TEST(SobolSequence, ThreeDimensionalPointsMatchTheFirstDimensionsOfTheFullPoint) {
    QxSobolSequence full;
    QxSobolSequence three;
    for (int i = 0; i < 64; ++i) {
        const auto p = draw(full);
        float q[3];
        three.next(q, 3);
        EXPECT_EQ(q[0], p[0]);
        EXPECT_EQ(q[1], p[1]);
        EXPECT_EQ(q[2], p[2]);
    }
}

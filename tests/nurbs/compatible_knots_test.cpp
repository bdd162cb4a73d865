/*
 * Knot vectors over different ranges are compared by relative place, and each one is told which
 * knots it lacks to match the others, in its own units. The pairwise form replaces the contents of
 * two output lists, while the form for many vectors appends one list per input. Bad input is
 * refused with the outputs untouched, and the two forms match knots with different tolerances.
 */
#include "nurbs/QxCompatibleKnots.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CompatibleKnotsKnots = std::vector<double>;

// The size assertion leaves only this helper, which keeps the indexing below in range while the
// calling test goes on to its next check.
void expectValues(const CompatibleKnotsKnots& actual, const CompatibleKnotsKnots& expected, const char* name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << name << " [" << i << "]";
    }
}

TEST(CompatibleKnots, TwoVectorsGetWhatTheyLack) {
    struct Case {
        const char* name;
        CompatibleKnotsKnots a;
        CompatibleKnotsKnots b;
        int p;
        CompatibleKnotsKnots missingA;
        CompatibleKnotsKnots missingB;
    } cases[] = {
        {"same relative places",
         {0, 0, 0, 0, 1, 2, 2, 2, 2},
         {0, 0, 0, 0, 2, 4, 4, 4, 4},
         3,
         {},
         {}},
        {"different interiors",
         {0, 0, 0, 0, 1, 2, 2, 2, 2},
         {0, 0, 0, 0, 1, 3, 4, 4, 4, 4},
         3,
         {0.5, 1.5},
         {2}},
        {"multiplicity two against one",
         {0, 0, 0, 1, 1, 2, 2, 2},
         {10, 10, 10, 15, 20, 20, 20},
         2,
         {},
         {15}},
        {"no interior knots on one side",
         {0, 0, 1, 1},
         {0, 0, 0.25, 0.5, 1, 1},
         1,
         {0.25, 0.5},
         {}},
        {"equal within the merge tolerance", {0, 0, 0.5 + 2e-11, 1, 1}, {0, 0, 1, 2, 2}, 1, {}, {}},
    };
    for (const Case& c : cases) {
        // The preset 99 must vanish, which shows that the lists are replaced and not extended.
        CompatibleKnotsKnots outA{99};
        CompatibleKnotsKnots outB{99};
        ASSERT_TRUE(unifyKnotVectors(outA, outB, c.a, c.b, c.p)) << c.name;
        expectValues(outA, c.missingA, c.name);
        expectValues(outB, c.missingB, c.name);
    }
}

TEST(CompatibleKnots, RefusesShortVectorsAndEmptyRanges) {
    const CompatibleKnotsKnots good = {0, 0, 0, 0, 1, 1, 1, 1};
    const CompatibleKnotsKnots shortVector = {0, 0, 0, 1, 1, 1, 1}; // fewer than 2p + 2
    // Long enough at eight knots, but it starts and ends at 2, and a range of length zero has no
    // relative places.
    const CompatibleKnotsKnots noRange = {2, 2, 2, 2, 2, 2, 2, 2};
    // Each bad vector is tried in both positions, as either argument may be the one at fault.
    for (const CompatibleKnotsKnots* bad : {&shortVector, &noRange}) {
        CompatibleKnotsKnots a{7};
        CompatibleKnotsKnots b{7};
        EXPECT_FALSE(unifyKnotVectors(a, b, good, *bad, 3));
        EXPECT_FALSE(unifyKnotVectors(a, b, *bad, good, 3));
        EXPECT_EQ(a, CompatibleKnotsKnots{7});
        EXPECT_EQ(b, CompatibleKnotsKnots{7});
        std::vector<CompatibleKnotsKnots> many;
        EXPECT_FALSE(unifyManyKnotVectors(many, std::vector<CompatibleKnotsKnots>{good, *bad}, 3));
        EXPECT_TRUE(many.empty());
    }
    CompatibleKnotsKnots a;
    CompatibleKnotsKnots b;
    // With p = -1 the length rule 2p + 2 would ask for no knots at all, so the degree itself has
    // to be refused.
    EXPECT_FALSE(unifyKnotVectors(a, b, good, good, -1));
}

TEST(CompatibleKnots, ManyVectorsAgreeWithThePairwiseForm) {
    const std::vector<CompatibleKnotsKnots> inputs = {
        {0, 0, 0, 0, 1, 2, 2, 2, 2},
        {0, 0, 0, 0, 1, 3, 4, 4, 4, 4},
        {5, 5, 5, 5, 6, 6, 7, 9, 9, 9, 9},
    };
    std::vector<CompatibleKnotsKnots> missing{{42}};
    ASSERT_TRUE(unifyManyKnotVectors(missing, inputs, 3));
    ASSERT_EQ(missing.size(), 4u); // appended after what the list held
    EXPECT_EQ(missing[0], CompatibleKnotsKnots{42});
    // Relative places: first {0.5}, second {0.25, 0.75}, third {0.25 twice,
    // 0.5}; the union keeps 0.25 twice.
    expectValues(missing[1], {0.5, 0.5, 1.5}, "first");
    // The places 0.25 and 0.5 on a range of 4 become 1 and 2; for the third vector, place 0.75 on
    // [5, 9] becomes 5 + 0.75 * 4 = 8.
    expectValues(missing[2], {1, 2}, "second");
    expectValues(missing[3], {8}, "third");

    // A lone vector lacks nothing, yet it still gets its own empty entry.
    std::vector<CompatibleKnotsKnots> single;
    ASSERT_TRUE(unifyManyKnotVectors(single, std::vector<CompatibleKnotsKnots>{inputs[1]}, 3));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0].empty());
}

// The pairwise form matches a candidate within 1e-10 in the vector's own
// units; the many-vector form within 1e-10 over the largest range, which is far
// finer when that range is long. A knot 5e-11 off its partner is "the same" for
// the first and a separate place for the second.
TEST(CompatibleKnots, PairwiseAndManyFormsMatchWithTheirOwnTolerances) {
    const CompatibleKnotsKnots shortRange = {0, 0, 0.5 + 5e-11, 1, 1};
    const CompatibleKnotsKnots longRange = {0, 0, 500, 1000, 1000};

    CompatibleKnotsKnots a;
    CompatibleKnotsKnots b;
    ASSERT_TRUE(unifyKnotVectors(a, b, shortRange, longRange, 1));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a[0], 0.5 + 5e-11, 1e-14); // 0.5 was taken as its own knot
    ASSERT_EQ(b.size(), 1u);
    // Scaled to the long range the gap is 1000 * 5e-11 = 5e-8, well above 1e-10, so 500 does not
    // count as a match.
    EXPECT_NEAR(b[0], 500 + 5e-8, 1e-9);

    // Over the largest range of 1000 the tolerance is 1e-10 / 1000 = 1e-13 in relative terms, and
    // the gap of 5e-11 is far wider.
    std::vector<CompatibleKnotsKnots> many;
    ASSERT_TRUE(unifyManyKnotVectors(many, std::vector<CompatibleKnotsKnots>{shortRange, longRange}, 1));
    ASSERT_EQ(many.size(), 2u);
    ASSERT_EQ(many[0].size(), 1u);
    EXPECT_EQ(many[0][0], 0.5); // here 0.5 is missing, and 0.5 + 5e-11 is its own
    ASSERT_EQ(many[1].size(), 1u);
    EXPECT_NEAR(many[1][0], 500 + 5e-8, 1e-9);
}

} // namespace

// The byte rule of sample colours, the material tally that makes a pixel's
// record from its covered samples, and the record made from four corners.

#include "figures/materials/QxMaterial.h"
#include "geometry/QxPointerSet.h"
#include "render/engine/QxPixelSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The cases pin each branch of the rule: 0.5 gives exactly 128, 0.999 gives 255.744 and is
// truncated to 255, and 1.0 gives 256, which only the cap brings back into a byte. NaN needs its
// own case because it fails every comparison, so a plain clamp may let it through.
TEST(PixelColorByte, ChannelTimes256CappedAndTruncatedWithNegativeAndNaNAsZero) {
    const struct {
        double channel;
        int byte;
    } cases[] = {{1.0, 255},   {0.999, 255}, {0.5, 128},  {-0.2, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0},     {0.0, 0},
                 {1.0 / 256.0, 1}, {7.5, 255}, {std::numeric_limits<double>::infinity(), 255}};
    for (const auto& c : cases)
        EXPECT_EQ(pixelColorByte(c.channel), c.byte) << c.channel;
}

// The second depth repeats the first, and the normal is stored exactly as given. A caller can
// therefore pass a normal of length 2 to see whether the tally normalises it.
QxPixelInfo sampleTestRecord(QxMaterial* material, float alpha, float depth, float coverage,
                             float nx, float ny, float nz) {
    QxPixelInfo info{};
    info.material = material;
    info.alpha = alpha;
    info.depth = depth;
    info.secondDepth = depth;
    info.coverage = coverage;
    info.normal[0] = nx;
    info.normal[1] = ny;
    info.normal[2] = nz;
    return info;
}

TEST(QxMaterialTally, TheHeaviestMaterialWinsWithItsNearestDepthAndUnitNormal) {
    QxMaterial red(u"赤"), blue(u"青");
    QxMaterialTally tally;
    // Red's two weights add up to 0.5 against blue's 0.25. Red's depth is the nearer of 5 and 4;
    // blue's 3 is nearer still but must not leak into red's record.
    tally.add(sampleTestRecord(&red, 1, 5.0f, 1, 0, 0, 2), 0.25f);
    tally.add(sampleTestRecord(&blue, 1, 3.0f, 1, 1, 0, 0), 0.25f);
    tally.add(sampleTestRecord(&red, 1, 4.0f, 1, 0, 0, 2), 0.25f);
    QxPixelInfo record = missPixelInfo();
    tally.writeDominant(record, nullptr);
    EXPECT_EQ(record.material, &red);
    EXPECT_FLOAT_EQ(record.coverage, 0.5f);
    EXPECT_FLOAT_EQ(record.depth, 4.0f);
    EXPECT_FLOAT_EQ(record.normal[2], 1.0f);
}

TEST(QxMaterialTally, TiesGoToTheFirstAndNoPositiveWeightLeavesTheBackground) {
    QxMaterial first, second;
    QxMaterialTally tally;
    // The second material is the nearer one, at depth 1 against 2, so depth plays no part in
    // breaking the tie: the order of the add calls does.
    tally.add(sampleTestRecord(&first, 1, 2, 1, 0, 1, 0), 0.25f);
    tally.add(sampleTestRecord(&second, 1, 1, 1, 0, 1, 0), 0.25f);
    QxPixelInfo record = missPixelInfo();
    tally.writeDominant(record, nullptr);
    EXPECT_EQ(record.material, &first);

    QxMaterialTally empty;
    // The record starts out filled, so the checks below show that an empty tally overwrites it
    // instead of leaving it alone.
    QxPixelInfo none = sampleTestRecord(&first, 1, 2, 1, 0, 1, 0);
    empty.writeDominant(none, nullptr);
    EXPECT_EQ(none.material, nullptr);
    EXPECT_EQ(none.coverage, 0.0f);
    EXPECT_EQ(none.depth, -1.0f);
    EXPECT_EQ(none.normal[1], 0.0f);
}

TEST(QxMaterialTally, AToonSetMaterialInFrontOfTheDominantOneGivesItsDepth) {
    QxMaterial dominant, flagged;
    QxPointerSet toon;
    toon.insert(&flagged);
    QxMaterialTally tally;
    tally.add(sampleTestRecord(&dominant, 1, 8, 1, 0, 0, 1), 0.75f);
    tally.add(sampleTestRecord(&flagged, 1, 2, 1, 0, 0, 1), 0.25f);
    QxPixelInfo record = missPixelInfo();
    tally.writeDominant(record, &toon);
    EXPECT_EQ(record.material, &dominant);
    EXPECT_FLOAT_EQ(record.depth, 2.0f);
    // Writing twice from one tally shows that writing does not use up its samples, and that
    // without a set the depth is the dominant material's own 8 again.
    tally.writeDominant(record, nullptr);
    EXPECT_FLOAT_EQ(record.depth, 8.0f);
}

TEST(CornerPixelInfo, MeanAlphaCoveredDepthAndTheDominantMaterial) {
    QxMaterial m;
    const QxPixelInfo covered = sampleTestRecord(&m, 1, 2, 1, 0, 0, 1);
    const QxPixelInfo coveredFar = sampleTestRecord(&m, 1, 4, 1, 0, 0, 1);
    const QxPixelInfo miss = missPixelInfo();
    // Two corners of alpha 1 and two misses give a mean alpha of 2 / 4. The second depth averages
    // the covered corners only, (2 + 4) / 2 = 3; the misses' -1 must stay out of it.
    const QxPixelInfo* const corners[4] = {&covered, &miss, &coveredFar, &miss};
    QxMaterialTally tally;
    const QxPixelInfo record = makeCornerPixelInfo(corners, tally);
    EXPECT_FLOAT_EQ(record.alpha, 0.5f);
    EXPECT_FLOAT_EQ(record.secondDepth, 3.0f);
    EXPECT_EQ(record.material, &m);
    EXPECT_FLOAT_EQ(record.coverage, 0.5f);
    EXPECT_FLOAT_EQ(record.depth, 2.0f);

    const QxPixelInfo* const background[4] = {&miss, &miss, &miss, &miss};
    // The tally still comes from the call above, so a null material here shows that each call
    // starts it afresh.
    const QxPixelInfo none = makeCornerPixelInfo(background, tally);
    EXPECT_EQ(none.material, nullptr);
    EXPECT_EQ(none.depth, -1.0f);
    EXPECT_EQ(none.secondDepth, -1.0f);
    EXPECT_EQ(none.alpha, 0.0f);
}

} // namespace

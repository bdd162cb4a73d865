// Which values of several subdivision surfaces the attribute dialog shows
// blank: those that differ between the figures.

#include "subdivision/QxSDivSurfaceAttributes.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

namespace {

// The two figures start out alike, so only the fields changed below can differ, and each flag that
// stays false guards against a value being reported by mistake.
TEST(SDivMixedFlagsTest, DifferingValuesAreMixedAndSharedOnesAreNot) {
    auto a = sdivfig::makeQuadFigure();
    auto b = sdivfig::makeQuadFigure();
    b->level = a->level + 1;
    b->mirror = !a->mirror;
    // An x of 0.00003 must still count as equal to the other figure's x, while y = 1.0 must not:
    // components are judged one by one, with a small tolerance.
    b->mirrorPoint = Qx3DPoint(0.00003, 1.0, 0.0);
    const QxSDivSurfaceAttributeValues values = makeSDivSurfaceAttributeValues({a.get(), b.get()});
    EXPECT_TRUE(values.mixed.level);
    EXPECT_TRUE(values.mixed.mirror);
    EXPECT_FALSE(values.mixed.mirrorPoint[0]);
    EXPECT_TRUE(values.mixed.mirrorPoint[1]);
    EXPECT_FALSE(values.mixed.mirrorPoint[2]);
    EXPECT_FALSE(values.mixed.smooth);
    EXPECT_FALSE(values.mixed.display);
    EXPECT_FALSE(values.mixed.connectRim);
    EXPECT_FALSE(values.mixed.material);

    // With a single figure there is nothing to differ from.
    const QxSDivSurfaceAttributeValues one = makeSDivSurfaceAttributeValues({a.get()});
    EXPECT_FALSE(one.mixed.level);
    EXPECT_FALSE(one.mixed.mirrorPoint[1]);
}

} // namespace

// The render window's scene box and the release of its background effects.

#include "figures/basic/QxPointFigure.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "render/window/QxRenderWnd.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class QxRenderWndSceneBoundsTest : public DocumentFixture {
protected:
    // The window is handed settings, so settings must stay declared before window to be
    // constructed first; document comes from the base class and exists by then.
    QxRenderWndSceneBoundsTest() : window(settings, document.get(), nullptr) {}

    QxModelFigure* addFigure(QxModelFigure* figure, bool visible) {
        figure->setVisible(visible);
        document->getFigureList().push_back(figure);
        return figure;
    }
    // Maxima come before minima here, as in getSceneBounds; swapping them would invert each box.
    void figureBox(const QxModelFigure* figure, double max[3], double min[3]) {
        figure->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    }

    QxRenderSettings settings;
    QxRenderWnd window;
    double max[3] = {};
    double min[3] = {};
};

TEST_F(QxRenderWndSceneBoundsTest, EmptyDocumentGivesTheInvertedBox) {
    // With no figure to count, the box keeps its start values, maxima far below minima, so that a
    // first figure can replace both sides.
    EXPECT_FALSE(window.getSceneBounds(max, min));
    EXPECT_EQ(max[0], -9999999999.0);
    EXPECT_EQ(min[2], 9999999999.0);
}

TEST_F(QxRenderWndSceneBoundsTest, HiddenFiguresCountOnlyWhenTheyAreMetaballs) {
    addFigure(new QxPointFigure({1, 2, 3}), false);
    EXPECT_FALSE(window.getSceneBounds(max, min));

    auto* element = new QxMetaBallElement({{5, 6, 7}, 2.0}, {255, 255, 255}, nullptr);
    auto* metaBall = new QxMetaBallFigure();
    metaBall->setShape(element);
    QxModelFigure* ball = addFigure(metaBall, false);
    double ballMax[3], ballMin[3];
    figureBox(ball, ballMax, ballMin);
    // The hidden point is still in the list, yet the box must equal the metaball's own.
    EXPECT_TRUE(window.getSceneBounds(max, min));
    EXPECT_GT(ballMax[0], 5.0);
    EXPECT_LT(ballMin[0], 5.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(max[k], ballMax[k]);
        EXPECT_DOUBLE_EQ(min[k], ballMin[k]);
    }
}

TEST_F(QxRenderWndSceneBoundsTest, VisibleFiguresGrowTheBox) {
    QxModelFigure* a = addFigure(new QxPointFigure({1, 2, 3}), true);
    QxModelFigure* b = addFigure(new QxPointFigure({-4, 5, 0}), true);
    double aMax[3], aMin[3], bMax[3], bMin[3];
    figureBox(a, aMax, aMin);
    figureBox(b, bMax, bMin);
    ASSERT_TRUE(window.getSceneBounds(max, min));
    // The points take turns at the extremes: the first leads in x and z, the second in y, so
    // neither figure's box alone can pass.
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(max[k], std::max(aMax[k], bMax[k]));
        EXPECT_DOUBLE_EQ(min[k], std::min(aMin[k], bMin[k]));
    }
}

TEST_F(QxRenderWndSceneBoundsTest, UndefinedBoxIsEmpty) {
    // Comparisons with NaN are false, so this visible figure must still leave the scene reported
    // as empty.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    addFigure(new QxPointFigure({nan, nan, nan}), true);
    EXPECT_FALSE(window.getSceneBounds(max, min));
}

TEST_F(QxRenderWndSceneBoundsTest, ClearingBackgroundEffectsEmptiesTheList) {
    // One entry carries a parameter block and the other none, so the release has to cope with
    // both. The test checks its own settings object, which the window must therefore refer to and
    // not copy.
    settings.backgroundPlugins.resize(2);
    settings.backgroundPlugins[0].setParameterBlock("abcd", 4);
    window.clearBackgroundEffects();
    EXPECT_TRUE(settings.backgroundPlugins.empty());
}

} // namespace

// Parts placed inside parts: a reference's box and the part drawer stay
// bounded however far the nesting multiplies the figures.
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartExtent.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartFigureDrawer.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

std::vector<Qx3DPoint> nestingCubeCorners() {
    std::vector<Qx3DPoint> pts;
    for (int i = 0; i < 8; ++i)
        pts.emplace_back(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    return pts;
}

// levels[0] holds a unit cube; levels[k] holds two part figures of
// levels[k - 1], the second moved along x by the width of levels[k - 1], so
// levels[k] spans [0, 2^k] x [0, 1] x [0, 1] and expands to 2^k cubes.
struct PartTree {
    std::vector<std::unique_ptr<QxPart>> levels;
    explicit PartTree(int depth, double angle = 0.0) {
        levels.push_back(std::make_unique<QxPart>());
        levels[0]->setFigures({new CoreTestFigure(nestingCubeCorners())}, false);
        for (int k = 1; k <= depth; ++k) {
            QxPart* below = levels.back().get();
            auto* left = new QxPartReference(below);
            auto* right = new QxPartReference(below);
            right->setPlacement(std::ldexp(1.0, k - 1), 0, 0, 0, 0, angle, 1, 1, 1);
            auto part = std::make_unique<QxPart>();
            part->setFigures({new QxPartFigure(left), new QxPartFigure(right)}, false);
            levels.push_back(std::move(part));
        }
    }
    QxPart& top() { return *levels.back(); }
};

void referenceBox(const QxPartReference& r, double b[6]) {
    r.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
}

TEST(PartNestingTest, FortyLevelBinaryTreeGivesItsBoxWithoutExpanding) {
    PartTree tree(40);
    QxPartReference reference(&tree.top());
    double b[6];
    referenceBox(reference, b);
    const double expected[6] = {std::ldexp(1.0, 40), 1, 1, 0, 0, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(b[k], expected[k]) << "box value " << k;

    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 5, -2, 3);
    double t[6];
    reference.getTransformedBoundingBox(t[0], t[1], t[2], t[3], t[4], t[5], shift);
    const double shifted[6] = {std::ldexp(1.0, 40) + 5, -1, 4, 5, -2, 3};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(t[k], shifted[k]) << "box value " << k;
}

TEST(PartNestingTest, ExpandedCountSaturatesAndIgnoresCycles) {
    PartTree tree(70);
    EXPECT_EQ(expandedFigureCount(*tree.levels[0]), 1u);
    EXPECT_EQ(expandedFigureCount(*tree.levels[2]), 2u + 2u * (2u + 2u * 1u));
    EXPECT_EQ(expandedFigureCount(tree.top()), UINT64_MAX);

    QxPart self;
    self.setFigures({new CoreTestFigure(nestingCubeCorners())}, false);
    self.figures.push_back(new QxPartFigure(new QxPartReference(&self)));
    EXPECT_EQ(expandedFigureCount(self), 2u);
}

// A small nesting keeps the box grown over every placed figure: a part
// rotated by 45 degrees about z inside another part gives the box of the
// rotated cube, not the box of its rotated box.
TEST(PartNestingTest, SmallNestingKeepsTheBoxOfEveryPlacedFigure) {
    const double quarter = std::numbers::pi / 4;
    PartTree tree(3, quarter);
    QxPartReference reference(&tree.top());
    double b[6];
    referenceBox(reference, b);

    // The same box built figure by figure: each of the 8 cubes placed by the
    // product of the placements on its way down.
    double expected[6] = {-1e300, -1e300, -1e300, 1e300, 1e300, 1e300};
    for (int path = 0; path < 8; ++path) {
        Qx3DTMatrix m;
        setIdentityMatrix(m);
        for (int k = 3; k >= 1; --k) {
            if ((path >> (k - 1)) & 1) {
                QxPartReference placed(nullptr);
                placed.setPlacement(std::ldexp(1.0, k - 1), 0, 0, 0, 0, quarter, 1, 1, 1);
                m = m * placed.getPlacementMatrix();
            }
        }
        for (const Qx3DPoint& p : nestingCubeCorners()) {
            const double h[4] = {p.x, p.y, p.z, 1};
            const std::array<double, 4> r = transformHomogeneousPoint(m, h);
            for (int a = 0; a < 3; ++a) {
                expected[a] = std::max(expected[a], r[a]);
                expected[a + 3] = std::min(expected[a + 3], r[a]);
            }
        }
    }
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(b[k], expected[k], 1e-9) << "box value " << k;
}

TEST(PartNestingTest, DrawerShowsOnlyTheBoxOfAnOverlargeExpansion) {
    PartTree deep(40);
    QxPartFigure deepFigure(new QxPartReference(&deep.top()));
    QxPartFigureDrawer deepDrawer(0, &deepFigure);
    EXPECT_EQ(deepDrawer.getPartCount(), 1);

    PartTree shallow(4);
    QxPartFigure shallowFigure(new QxPartReference(&shallow.top()));
    QxPartFigureDrawer shallowDrawer(0, &shallowFigure);
    EXPECT_EQ(shallowDrawer.getPartCount(), 2);
}

} // namespace

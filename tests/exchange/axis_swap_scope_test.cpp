/*
 * Checks a scope object that turns the coordinates of point figures from (x, y, z) to (y, z, x)
 * while it lives and turns them back when it ends. The cases cover a list of figures and a single
 * one, an exception inside the scope, a scope switched off by its flag, and an early restore.
 * Coordinates are compared exactly, since the turn only reorders them.
 */
#include "exchange/common/QxAxisSwapScope.h"

#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxMaterial.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct AxisSwapPoints {
    // Declared before the figures, which are given its address, so it is destroyed after them.
    QxMaterial material{u"m"};
    QxPointFigure first{Qx3DPoint(1.0, 2.0, 3.0), &material};
    QxPointFigure second{Qx3DPoint(-4.0, 5.0, -6.0), &material};

    void expectAt(const QxPointFigure& figure, double x, double y, double z) const {
        EXPECT_EQ(figure.getPoint().x, x);
        EXPECT_EQ(figure.getPoint().y, y);
        EXPECT_EQ(figure.getPoint().z, z);
    }
};

TEST(AxisSwapScopeTest, TurnsZUpToYUpAndBack) {
    AxisSwapPoints points;
    {
        QxAxisSwapScope scope({&points.first, &points.second}, true);
        points.expectAt(points.first, 2.0, 3.0, 1.0);
        points.expectAt(points.second, 5.0, -6.0, -4.0);
    }
    points.expectAt(points.first, 1.0, 2.0, 3.0);
    points.expectAt(points.second, -4.0, 5.0, -6.0);
}

TEST(AxisSwapScopeTest, TurnsBackWhenTheWriterThrows) {
    AxisSwapPoints points;
    EXPECT_THROW(
        {
            QxAxisSwapScope scope(points.first, true);
            points.expectAt(points.first, 2.0, 3.0, 1.0);
            throw std::runtime_error("write failed");
        },
        std::runtime_error);
    points.expectAt(points.first, 1.0, 2.0, 3.0);
}

TEST(AxisSwapScopeTest, InactiveOrRestoredEarlyTurnsOnce) {
    AxisSwapPoints points;
    {
        QxAxisSwapScope scope(points.first, false);
        points.expectAt(points.first, 1.0, 2.0, 3.0);
    }
    points.expectAt(points.first, 1.0, 2.0, 3.0);
    {
        QxAxisSwapScope scope(points.first, true);
        scope.restore();
        points.expectAt(points.first, 1.0, 2.0, 3.0);
        // Neither this second restore nor the destructor may turn the point again.
        scope.restore();
    }
    points.expectAt(points.first, 1.0, 2.0, 3.0);
}

} // namespace

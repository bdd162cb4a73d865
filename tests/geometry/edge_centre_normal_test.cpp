// The centre and turning normal of a chain of edge points.

#include "geometry/QxEdgeCentreAndNormal.h"

#include <gtest/gtest.h>

#include <vector>

TEST(EdgeCentreAndNormalTest, EmptyChainIsRefused) {
    Qx3DPoint centre{7, 7, 7};
    Qx3DPoint normal{7, 7, 7};
    EXPECT_FALSE(edgeCentreAndNormal({}, centre, normal));
    EXPECT_EQ(centre.x, 7.0);
    EXPECT_EQ(normal.z, 7.0);
}

TEST(EdgeCentreAndNormalTest, CentreAndNormalOfChains) {
    struct Case {
        const char* name;
        std::vector<Qx3DPoint> points;
        Qx3DPoint centre;
        Qx3DPoint normal;
    };
    const Case cases[] = {
        // Counter-clockwise seen from +Z: the normal points up.
        {"square ccw", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, {0, 0, 0}, {0, 0, 1}},
        // The same points the other way round: down.
        {"square cw", {{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, 0}, {0, 0, -1}},
        // A straight chain and a single point: zero, not normalised.
        {"straight", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {1, 0, 0}, {0, 0, 0}},
        {"single", {{3, 4, 5}}, {3, 4, 5}, {0, 0, 0}},
        // Lifted off the origin: the centre moves, the normal does not.
        {"lifted", {{2, 1, 5}, {1, 2, 5}, {0, 1, 5}}, {1, 4.0 / 3.0, 5}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qx3DPoint centre;
        Qx3DPoint normal;
        ASSERT_TRUE(edgeCentreAndNormal(c.points, centre, normal));
        EXPECT_NEAR(centre.x, c.centre.x, 1e-12);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-12);
        EXPECT_NEAR(centre.z, c.centre.z, 1e-12);
        EXPECT_NEAR(normal.x, c.normal.x, 1e-12);
        EXPECT_NEAR(normal.y, c.normal.y, 1e-12);
        EXPECT_NEAR(normal.z, c.normal.z, 1e-12);
    }
}

TEST(EdgeCentreAndNormalTest, LastPointIsNotPairedWithTheFirst) {
    // A chain too small to be normalised shows the raw sum: two pairs give
    // 2/3 e-14, closing the chain would have added another 1/3 e-14.
    const std::vector<Qx3DPoint> tiny{{0, 0, 0}, {1e-7, 0, 0}, {1e-7, 1e-7, 0}};
    Qx3DPoint centre;
    Qx3DPoint normal;
    ASSERT_TRUE(edgeCentreAndNormal(tiny, centre, normal));
    EXPECT_NEAR(normal.z, 2.0e-14 / 3.0, 1e-24);
    EXPECT_LT(normal.length(), 1e-12);
}

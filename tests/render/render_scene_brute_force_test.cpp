/*
 * Checks the ray queries of QxRenderScene against a plain loop that intersects every primitive.
 * The test scenes are triangles held by one struct that also owns their material and surface
 * sample, and the scene gets raw pointers to the primitives, so that struct has to outlive it. For
 * each scene computeBounds comes first, then build, then the queries. Primary rays go through a
 * scene built with its screen grid, secondary rays through one built without the request for it.
 * Random input comes from generators with fixed seeds, so a failing ray can be met again.
 */
#include "render_scene_support.h"

#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "mesh/QxTriangleFigure.h"
#include "render/primitives/QxTriangleRayPrimitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Triangle figures of one material and their ray primitives.
struct BruteForceTriangles {
    // The material gets its render sample here, before add can create a primitive that uses the
    // material.
    BruteForceTriangles() {
        sample = makeSurfaceSample(material);
        material.setRenderSample(&sample);
    }
    // Members are destroyed in reverse order, so sample goes before material. Clearing the pointer
    // first keeps the material from holding the address of a dead sample.
    ~BruteForceTriangles() { material.setRenderSample(nullptr); }
    // A copied material would still point to the sample of the source object, and the figures hold
    // the address of one particular material, so copying is ruled out.
    BruteForceTriangles(const BruteForceTriangles&) = delete;
    BruteForceTriangles& operator=(const BruteForceTriangles&) = delete;

    void add(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        // Figures and primitives are held through unique_ptr so that their addresses stay the same
        // while the vectors grow. Equal indexes belong together: primitives[i] is made from
        // figures[i].
        figures.push_back(std::make_unique<QxTriangleFigure>(Qx3DTriangle(a, b, c), &material));
        primitives.push_back(std::make_unique<QxTriangleRayPrimitive>(*figures.back()));
    }

    QxMaterial material;
    QxSurfaceSample sample;
    std::vector<std::unique_ptr<QxTriangleFigure>> figures;
    std::vector<std::unique_ptr<QxTriangleRayPrimitive>> primitives;
};

// 2000 small triangles of random size and orientation inside [-1, 1]^3.
void bruteForceCubeSoup(BruteForceTriangles& out, std::mt19937& random) {
    std::uniform_real_distribution<double> position(-1.0, 1.0);
    std::uniform_real_distribution<double> offset(-0.15, 0.15);
    for (int i = 0; i < 2000; ++i) {
        const Qx3DPoint centre(position(random), position(random), position(random));
        Qx3DPoint v[3];
        for (Qx3DPoint& p : v) {
            // The offset is added to the centre on each axis, so a vertex can lie up to 0.15
            // outside the cube of centres, at most at 1.15.
            p = centre + Qx3DPoint(offset(random), offset(random), offset(random));
        }
        out.add(v[0], v[1], v[2]);
    }
}

// A 40 x 25 grid of quads, two triangles each, sheared in x and rippled in z.
void bruteForceShearedGrid(BruteForceTriangles& out) {
    // With i up to 40 and j up to 25, x runs from -1.5 to 1.5 and y from -1 to 1. The shear adds
    // 0.04 to x for each row, so the quads do not line up with the axes.
    auto vertex = [](int i, int j) {
        const double x = i * 0.05 + j * 0.04, y = j * 0.08;
        return Qx3DPoint(x - 1.5, y - 1.0, 0.2 * std::sin(3.0 * x) * std::cos(2.0 * y));
    };
    for (int j = 0; j < 25; ++j) {
        for (int i = 0; i < 40; ++i) {
            // Both triangles of a quad use the diagonal from (i, j) to (i + 1, j + 1) and compute
            // shared vertices with the same arguments, so neighbours meet without gaps.
            out.add(vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1));
            out.add(vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1));
        }
    }
}

QxCamera bruteForceCamera(bool perspective) {
    QxCamera camera;
    camera.setViewportSize(64, 48);
    camera.setViewRangeBySphere({0, 0, 0}, 1.1, true);
    if (perspective) {
        // The direction is the negated eye position, so the camera looks straight at the origin,
        // the centre of the sphere the view range was fitted to.
        EXPECT_TRUE(camera.setEyePointAndDirection({1.5, -1.2, 2.6}, {-1.5, 1.2, -2.6}, {0, 0, 1}));
    } else {
        camera.viewAngle1 = 35.0;
        camera.viewAngle2 = 60.0;
    }
    camera.setViewportSize(64, 48);
    return camera;
}

// Nearest intersect over every primitive: distance along the unit direction.
double bruteForceNearest(const BruteForceTriangles& triangles, const Qx3DPoint& origin,
                         const Qx3DPoint& direction) {
    // The same large number stands for a miss here and in bruteForceDistance, so two misses
    // compare as equal. The tolerance then grows to about 1e4, still far below the difference of
    // about 1e10 between a miss and a hit.
    double best = 9999999999.0;
    for (const auto& triangle : triangles.primitives) {
        // Each triangle gets its own sample and hit, so nothing that one intersect writes can
        // influence the next. The value t is a length only because callers pass a unit direction.
        QxSurfaceSample sample;
        QxRayHit hit(sample);
        if (triangle->intersect({origin, direction}, hit) && hit.t < best) {
            best = hit.t;
        }
    }
    return best;
}

// Measured between the points and not taken from t, because the scene may scale the direction it
// hands to the primitives, which changes the unit of t.
double bruteForceDistance(const RenderSceneTestHit& hit) {
    return hit.primitive == nullptr ? 9999999999.0 : (hit.point - hit.origin).length();
}

void bruteForceCheck(const BruteForceTriangles& triangles, std::mt19937& random) {
    std::vector<QxRayPrimitive*> list;
    for (const auto& t : triangles.primitives) {
        list.push_back(t.get());
    }
    for (const bool perspective : {true, false}) {
        SCOPED_TRACE(perspective ? "perspective" : "parallel");
        const QxCamera camera = bruteForceCamera(perspective);
        QxRenderScene scene;
        scene.computeBounds(list);
        scene.build(makeRenderCameraValues(camera), true);
        ASSERT_NE(scene.getScreenGrid(), nullptr);
        std::uniform_real_distribution<double> px(0.0, 64.0), py(0.0, 48.0);
        int hits = 0;
        for (int ray = 0; ray < 500; ++ray) {
            const double x = px(random), y = py(random);
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            const RenderSceneTestHit primary = renderSceneTestPrimary(scene, x, y);
            // The primary ray is sent a second time through the general nearest-hit search, so
            // both ways into the scene have to agree with the loop over all triangles.
            const RenderSceneTestHit nearest =
                renderSceneTestNearest(scene, primary.origin, primary.direction);
            const double expected = bruteForceNearest(triangles, primary.origin, primary.direction);
            const double tolerance = 1e-6 * (1.0 + expected);
            EXPECT_NEAR(bruteForceDistance(primary), expected, tolerance);
            EXPECT_NEAR(bruteForceDistance(nearest), expected, tolerance);
            hits += primary.primitive != nullptr ? 1 : 0;
        }
        // Enough of the rays meet the scene for the check to mean something.
        EXPECT_GT(hits, 150);
    }
    // Secondary rays from random points of the box in random directions.
    QxRenderScene scene;
    scene.computeBounds(list);
    scene.build(makeRenderCameraValues(bruteForceCamera(true)), false);
    std::uniform_real_distribution<double> inside(-1.2, 1.2), axis(-1.0, 1.0);
    for (int ray = 0; ray < 600; ++ray) {
        const Qx3DPoint origin(inside(random), inside(random), inside(random));
        Qx3DPoint direction(axis(random), axis(random), axis(random));
        // Every tenth ray, 60 of the 600, has no y component at all. Random numbers would hardly
        // ever give an exact zero, the case in which a box walk must not depend on dividing by
        // that component.
        if (ray % 10 == 0) {
            direction.y = 0.0; // some rays parallel to an axis
        }
        direction.normalize();
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        const RenderSceneTestHit nearest = renderSceneTestNearest(scene, origin, direction);
        const double expected = bruteForceNearest(triangles, origin, direction);
        // The primitives' smallest hit distance (5e-5) counts in units of the
        // direction they are given, which is the segment to the box exit here.
        if (expected < 1e-3) {
            // If the segment to the box exit is 3 long, a hit at distance 1e-4 has t of about
            // 3.3e-5 in the scene and falls under 5e-5, while the loop with its unit direction
            // accepts it. Such near hits are left out of the comparison.
            continue;
        }
        EXPECT_NEAR(bruteForceDistance(nearest), expected, 1e-6 * (1.0 + expected));
    }
}

TEST(QxRenderSceneBruteForce, CubeSoupQueriesMatchEveryIntersect) {
    std::mt19937 random(4807);
    BruteForceTriangles triangles;
    bruteForceCubeSoup(triangles, random);
    bruteForceCheck(triangles, random);
}

TEST(QxRenderSceneBruteForce, ShearedGridQueriesMatchEveryIntersect) {
    std::mt19937 random(1315);
    BruteForceTriangles triangles;
    bruteForceShearedGrid(triangles);
    ASSERT_EQ(triangles.primitives.size(), 2000u);
    bruteForceCheck(triangles, random);
}

TEST(QxRenderSceneBruteForce, TrianglePassingBehindTheEyeIsClippedNotLost) {
    // The eye of the perspective camera is at (1.5, -1.2, 2.6); one vertex of
    // the floor-like triangle lies behind it, so its footprint comes from the
    // part in front of the image plane.
    BruteForceTriangles triangles;
    // Seen from the eye along the view direction, the vertex (3, -8, -0.3) gives 1.5 * -1.5 + -6.8
    // * 1.2 + -2.9 * -2.6 = -2.87, which is behind. The other two vertices give positive values.
    triangles.add({-6, 6, -0.3}, {6, 6, -0.3}, {3, -8, -0.3});
    triangles.add({-1, -1, -0.2}, {1, -1, -0.2}, {0, 1, -0.2});
    std::vector<QxRayPrimitive*> list;
    for (const auto& t : triangles.primitives) {
        list.push_back(t.get());
    }
    QxRenderScene scene;
    scene.computeBounds(list);
    scene.build(makeRenderCameraValues(bruteForceCamera(true)), true);
    ASSERT_NE(scene.getScreenGrid(), nullptr);
    std::mt19937 random(77);
    std::uniform_real_distribution<double> px(0.0, 64.0), py(0.0, 48.0);
    int hits = 0;
    for (int ray = 0; ray < 300; ++ray) {
        const RenderSceneTestHit primary = renderSceneTestPrimary(scene, px(random), py(random));
        const double expected = bruteForceNearest(triangles, primary.origin, primary.direction);
        EXPECT_NEAR(bruteForceDistance(primary), expected, 1e-6 * (1.0 + expected));
        // Only hits on the large triangle count. The small one lies 0.1 above it and could
        // otherwise hide that the clipped triangle was lost.
        hits += primary.primitive == triangles.primitives[0].get() ? 1 : 0;
    }
    EXPECT_GT(hits, 20);
}

// Of triangles hit at the same distance (copies of one triangle) the nearest-hit
// search keeps the one of highest scene index, wherever the triangles are
// filed; the shadow boxes still hold every triangle.
TEST(QxRenderSceneBruteForce, CopiesOfATriangleKeepTheLastAtEqualDistance) {
    BruteForceTriangles triangles;
    for (int copy = 0; copy < 3; ++copy) {
        triangles.add({-1, -1, 0}, {1, -1, 0}, {0, 1, 0});
    }
    // This lone triangle has index 3 and separates the two groups of copies: indexes 0 to 2 lie at
    // z = 0, and 4 and 5 at z = -0.5.
    triangles.add({-1, -1, 1}, {1, -1, 1}, {0, -0.5, 1});
    for (int copy = 0; copy < 2; ++copy) {
        triangles.add({-1, -1, -0.5}, {1, -1, -0.5}, {0, 1, -0.5});
    }
    std::vector<QxRayPrimitive*> list;
    for (const auto& t : triangles.primitives) {
        list.push_back(t.get());
    }
    QxRenderScene scene;
    scene.computeBounds(list);
    scene.build(makeRenderCameraValues(bruteForceCamera(true)), false);
    EXPECT_EQ(scene.getBoxedPrimitiveCount(), list.size());
    struct Case {
        Qx3DPoint origin, direction;
        std::size_t expected;
    };
    // The expected value is an index into primitives, the last copy of the group met first. From z
    // = 3 downwards the ray misses the triangle at z = 1, whose y ends at -0.5, and reaches copies
    // 0 to 2, so 2 wins. From below it meets 4 and 5 first, so 5 wins.
    const Case cases[] = {
        {{0.1, 0.2, 3}, {0, 0, -1}, 2},
        {{0.1, 0.2, -3}, {0, 0, 1}, 5},
        {{-0.3, 0.1, 0.5}, {0.1, 0.05, -1}, 2},
        {{0.2, -0.1, -0.2}, {-0.05, 0.1, -1}, 5},
    };
    for (const Case& c : cases) {
        const RenderSceneTestHit hit = renderSceneTestNearest(scene, c.origin, c.direction);
        EXPECT_EQ(hit.primitive, triangles.primitives[c.expected].get()) << c.expected;
    }
}

} // namespace

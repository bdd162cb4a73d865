/*
 * Rays with known answers are cast at QxTubeRayPrimitive pieces, and distance, normals and bounds
 * are compared with hand-worked values, with QxCylinderRayPrimitive, or with a second tube built
 * from the same arguments. Most tests get their tubes from a TubeScene, which supplies one figure
 * and its material. A tube runs along its own segment and is cut at both ends by planes whose
 * normals point away from the piece. An end flagged free is closed by a cap, while a joint end
 * stays open.
 */
#include "figures/basic/QxLineSegmentFigure.h"
#include "render/primitives/QxCylinderRayPrimitive.h"
#include "render/primitives/QxTubeRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

void expectTubePoint(const Qx3DPoint& actual, const Qx3DPoint& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A figure to hang tubes on (its shape is not read by the tubes).
struct TubeScene {
    TubeScene() : figure(Qx3DSegment({0, 0, 0}, {0, 0, 10}), &look.material) {
        figure.setRadius(1.0f);
    }
    // The constructor takes the start normal first and the end normal after the flags, so this
    // helper puts both normals next to the segment. The tube refers to this scene's figure, so the
    // scene has to outlive it.
    QxTubeRayPrimitive tube(const Qx3DPoint& s, const Qx3DPoint& e, const Qx3DPoint& ns,
                            const Qx3DPoint& ne, bool startFree, bool endFree,
                            std::uint8_t style = kTubeBlendNone) {
        return QxTubeRayPrimitive(ns, figure, Qx3DSegment(s, e), 1.0f, startFree, endFree, ne,
                                  style);
    }
    // Members are built in this order: the material has to exist before the figure is given its
    // address, and it is destroyed after the figure.
    RenderTestMaterial look;
    QxLineSegmentFigure figure;
};

// Tube and cylinder describe the same solid, radius 1 from z = 0 to z = 10. The rays meet the
// wall, both caps, the inside and, at z = 12, nothing. The ray at x = 1 runs exactly along the
// wall, where only agreement between the two is asked for, not a particular answer.
TEST(QxTubeRayPrimitive, FreeEndsMakeACappedCylinder) {
    TubeScene scene;
    const QxTubeRayPrimitive tube =
        scene.tube({0, 0, 0}, {0, 0, 10}, {0, 0, -1}, {0, 0, 1}, true, true);
    const QxCylinderRayPrimitive cylinder(scene.figure, 1.0f);
    const struct {
        Qx3DPoint origin, direction;
    } rays[] = {{{5, 0.6, 5}, {-1, 0, 0}}, {{0.5, 0, 20}, {0, 0, -1}}, {{0, 0, 5}, {1, 0, 0}},
                {{-5, 0, 5}, {1, 0, 0}},   {{-5, 0, 12}, {1, 0, 0}},   {{1, 0, 20}, {0, 0, -1}},
                {{3, 2, -4}, {-0.3, -0.2, 1}}, {{0.2, 0.1, -3}, {0, 0, 1}}};
    for (const auto& ray : rays) {
        SCOPED_TRACE(ray.origin.x);
        const RenderViewHit a = castViewRay(tube, ray.origin, ray.direction);
        const RenderViewHit b = castViewRay(cylinder, ray.origin, ray.direction);
        ASSERT_EQ(a.hit, b.hit);
        if (a.hit) {
            EXPECT_NEAR(a.t, b.t, 1e-9);
            expectTubePoint(a.geometricNormal, b.geometricNormal);
            expectTubePoint(a.shadingNormal, b.shadingNormal);
        }
    }
}

TEST(QxTubeRayPrimitive, CornerCrossingGoesToTheTubeOnItsSide) {
    TubeScene scene;
    // The tubes meet at (10, 0, 0) in a right angle, so the cut plane is x + y = 10. Both tubes
    // get the same plane with opposite normals, which leaves neither a gap nor an overlap.
    const double k = 1.0 / std::sqrt(2.0);
    const QxTubeRayPrimitive first =
        scene.tube({0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {k, k, 0}, true, false);
    const QxTubeRayPrimitive second =
        scene.tube({10, 0, 0}, {10, 10, 0}, {-k, -k, 0}, {0, 1, 0}, false, true);
    // Straight down onto the joint region, on either side of the cut plane.
    const RenderViewHit onFirst = castViewRay(first, {9.7, -0.3, 5}, {0, 0, -1});
    ASSERT_TRUE(onFirst.hit);
    EXPECT_NEAR(onFirst.t, 5 - std::sqrt(0.91), 1e-9);
    EXPECT_FALSE(castViewRay(second, {9.7, -0.3, 5}, {0, 0, -1}).hit);
    const RenderViewHit onSecond = castViewRay(second, {10.3, 0.3, 5}, {0, 0, -1});
    ASSERT_TRUE(onSecond.hit);
    EXPECT_NEAR(onSecond.t, 5 - std::sqrt(0.91), 1e-9);
    EXPECT_FALSE(castViewRay(first, {10.3, 0.3, 5}, {0, 0, -1}).hit);
    // Along the first tube's axis nothing beyond its cut plane answers.
    const RenderViewHit inside = castViewRay(first, {5, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(inside.hit);
}

TEST(QxTubeRayPrimitive, NearAxisRayPassesAJointWithoutCap) {
    TubeScene scene;
    const QxTubeRayPrimitive joined =
        scene.tube({0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {1, 0, 0}, false, false);
    // The ray runs parallel to the axis at distance 0.1 and so never crosses the wall. Only a cap
    // could stop it, and neither end is free.
    EXPECT_FALSE(castViewRay(joined, {-5, 0, 0.1}, {1, 0, 0}).hit);
    const QxTubeRayPrimitive capped =
        scene.tube({0, 0, 0}, {10, 0, 0}, {-1, 0, 0}, {1, 0, 0}, true, false);
    const RenderViewHit cap = castViewRay(capped, {-5, 0, 0.1}, {1, 0, 0});
    ASSERT_TRUE(cap.hit);
    EXPECT_NEAR(cap.t, 5.0, 1e-12);
    expectTubePoint(cap.geometricNormal, {-1, 0, 0});
}

TEST(QxTubeRayPrimitive, BlendedNormalOnTheStartPlaneAndHalfway) {
    TubeScene scene;
    const double k = 1.0 / std::sqrt(2.0);
    const QxTubeRayPrimitive slanted =
        scene.tube({0, 0, 0}, {10, 0, 0}, {-k, -k, 0}, {1, 0, 0}, false, false, kTubeBlendBoth);
    // The point is on the wall, since 0.8^2 + 0.6^2 = 1, and on the start plane x + y = 0. Its
    // blended normal has to be the direction from the start point to it, which lies in the cut
    // plane, and not the radial (0, 0.8, 0.6).
    const Qx3DPoint onStartPlane(-0.8, 0.8, 0.6);
    expectTubePoint(slanted.blendedNormal(onStartPlane, {0, 0.8, 0.6}),
                    onStartPlane.normalized());

    const QxTubeRayPrimitive parallel =
        scene.tube({0, 0, 0}, {10, 0, 0}, {-k, -k, 0}, {k, k, 0}, false, false, kTubeBlendBoth);
    expectTubePoint(parallel.blendedNormal({5, 0, 1}, {0, 0, 1}), {0, 0, 1});
    // Style 0 keeps the radial normal.
    const QxTubeRayPrimitive plain =
        scene.tube({0, 0, 0}, {10, 0, 0}, {-k, -k, 0}, {1, 0, 0}, false, false);
    expectTubePoint(plain.blendedNormal(onStartPlane, {0, 0.8, 0.6}), {0, 0.8, 0.6});
    // A view hit on a blended wall reports the radial normal as the geometric one.
    const RenderViewHit hit = castViewRay(slanted, {3, 0, 5}, {0, 0, -1});
    ASSERT_TRUE(hit.hit);
    // The wall is hit at (3, 0, 1), where the radial normal is +z. Blending may tilt only the
    // shading normal; the geometric one has to stay radial.
    expectTubePoint(hit.geometricNormal, {0, 0, 1});
    EXPECT_GT(std::fabs(hit.shadingNormal.x - hit.geometricNormal.x), 1e-3);
}

TEST(QxTubeRayPrimitive, BoxCoversTheSlantedCut) {
    TubeScene scene;
    const double k = 1.0 / std::sqrt(2.0);
    const QxTubeRayPrimitive tube =
        scene.tube({0, 0, 0}, {10, 0, 0}, {-k, -k, 0}, {1, 0, 0}, false, true);
    double box[6];
    tube.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // A = S - u r sqrt(1 - c^2) / c with c = 1/sqrt(2): one radius further out.
    const double expected[6] = {11, 1, 1, -2, -1, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(box[i], expected[i], 1e-6) << i;
    }
}

TEST(QxTubeRayPrimitive, CopiesItsSegmentAndHoleMovesToTheFarWall) {
    TubeScene scene;
    Qx3DSegment segment({0, 0, 0}, {0, 0, 10});
    QxTubeRayPrimitive tube({0, 0, -1}, scene.figure, segment, 1.0f, true, true, {0, 0, 1},
                            kTubeBlendNone);
    // Shortening the caller's segment to z = 1 must not reach the tube: the ray at z = 5 would
    // miss a tube that still referred to it.
    segment.getEnd() = Qx3DPoint(0, 0, 1);
    EXPECT_TRUE(castViewRay(tube, {-5, 0, 5}, {1, 0, 0}).hit);
    EXPECT_FALSE(tube.transform(Qx3DTMatrix()));

    // The binding is added after the tube was built and still counts, because an unsettled tube
    // reads the material through its figure. The near wall at x = 0.8 (t = 4.2) is now a hole, so
    // the far wall at x = -0.8 answers. Its normal stays outward, pointing away from the ray's
    // origin.
    addRenderHoleBinding(scene.look, 1);
    const RenderViewHit far = castViewRay(tube, {5, 0.6, 5}, {-1, 0, 0});
    ASSERT_TRUE(far.hit);
    EXPECT_NEAR(far.t, 5.8, 1e-6);
    expectTubePoint(far.geometricNormal, {-0.8, 0.6, 0}, 1e-6);
    // With two holes left, both wall crossings are passed, and a ray at z = 5 meets no cap.
    renderHolesLeft() = 2;
    EXPECT_FALSE(castViewRay(tube, {5, 0.6, 5}, {-1, 0, 0}).hit);
}

// A settled piece (the scene build's copy of the figure's material) gives
// every view and shadow hit of the piece that reads its figure, to the bit,
// on slanted joints, blended walls and free caps; its capsule names the
// piece's second line as its first read, and the piece starts a line.
TEST(QxTubeRayPrimitive, SettledPieceHitsAsTheFigureDoes) {
    TubeScene scene;
    const double k = 1.0 / std::sqrt(2.0);
    const QxTubeRayPrimitive read = scene.tube({0.5, -0.25, 1}, {10, 0.75, 0.5}, {-k, -k, 0},
                                               {k, 0, k}, true, false, kTubeBlendEnd);
    QxTubeRayPrimitive settled = scene.tube({0.5, -0.25, 1}, {10, 0.75, 0.5}, {-k, -k, 0},
                                            {k, 0, k}, true, false, kTubeBlendEnd);
    settled.settle();
    std::uint32_t state = 12345u;
    // The unsigned state wraps modulo 2^32, so each run gets the same sequence. The upper 24 bits,
    // divided by 2^24, give a value in [0, 1); the first draw is about 0.0204.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    };
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Qx3DPoint origin(-2 + 14 * next(), -3 + 6 * next(), -3 + 6 * next());
        const Qx3DPoint target(next() * 11, -1.2 + 2.4 * next(), -0.2 + 2.4 * next());
        const Qx3DPoint direction = target - origin;
        const RenderViewHit a =
            expectSameViewHit(read, settled, origin, direction, &scene.look.material, i);
        if (!a.hit)
            continue;
        ++hits;
        // The direction ends at the target, so doubling it carries the shadow segment on behind
        // the target.
        const RenderShadowHit c = castShadowRay(read, origin, direction * 2.0);
        const RenderShadowHit d = castShadowRay(settled, origin, direction * 2.0);
        ASSERT_EQ(c.hit, d.hit) << i;
        EXPECT_EQ(c.t, d.t) << i;
        EXPECT_EQ(c.geometricNormal, d.geometricNormal) << i;
        EXPECT_EQ(c.transmission[0], d.transmission[0]) << i;
    }
    // Without this floor the loop would also pass if nearly all rays missed and hardly anything
    // was compared.
    EXPECT_GT(hits, 100);
    const QxRayShape a = read.getRayShape();
    const QxRayShape b = settled.getRayShape();
    EXPECT_EQ(a.points[0], b.points[0]);
    EXPECT_EQ(a.points[1], b.points[1]);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.firstRead, &scene.figure);
    // The piece has to start on a multiple of 64 bytes; otherwise the address 64 bytes further on
    // would not be the start of a line either.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&settled) % 64, 0u);
    EXPECT_EQ(b.firstRead, reinterpret_cast<const char*>(&settled) + 64);
}

} // namespace

// The box hierarchy's segment lanes (capsules of round tubes and capped
// cylinders): no primitive whose capsule the ray meets within its bound is
// dropped, whatever the segment (of no length, along the ray, far from the
// origin) and however closely the ray grazes it or starts by it; the tube and cylinder primitives' own hits lie
// in the capsules they state, so the hierarchy hands out every primitive
// they hit.

#include "figures/basic/QxLineSegmentFigure.h"
#include "render/accel/QxPrimitiveBoxHierarchy.h"
#include "tests/render/box_hierarchy_walks.h"
#include "render/accel/QxTriangleBvh.h"
#include "render/primitives/QxCylinderRayPrimitive.h"
#include "render/primitives/QxTubeRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// The smallest distance between the segments p0-p1 and q0-q1, in double.
double segmentDistance(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& q0,
                       const Qx3DPoint& q1) {
    const Qx3DPoint d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = Qx3DPoint::dot(d1, d1), e = Qx3DPoint::dot(d2, d2);
    const double f = Qx3DPoint::dot(d2, r);
    double s = 0.0, t = 0.0;
    if (a <= 1e-300 && e <= 1e-300) {
        return r.length();
    }
    if (a <= 1e-300) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = Qx3DPoint::dot(d1, r);
        if (e <= 1e-300) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = Qx3DPoint::dot(d1, d2), denominator = a * e - b * b;
            s = denominator > 0.0 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length();
}

struct Capsule {
    Qx3DPoint a, b;
    double radius;
};

QxPrimitiveBoxHierarchy::Item capsuleItem(const Capsule& c, std::int32_t index) {
    QxPrimitiveBoxHierarchy::Item item{};
    item.index = index;
    const double low[3] = {std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y), std::min(c.a.z, c.b.z)};
    const double high[3] = {std::max(c.a.x, c.b.x), std::max(c.a.y, c.b.y),
                            std::max(c.a.z, c.b.z)};
    for (int k = 0; k < 3; ++k) {
        item.box[k] = high[k] + c.radius;
        item.box[k + 3] = low[k] - c.radius;
    }
    return item;
}

QxRayShape capsuleShape(const Capsule& c) {
    QxRayShape shape;
    shape.kind = QxRayShape::Kind::segment;
    shape.points[0] = c.a;
    shape.points[1] = c.b;
    shape.radius = c.radius;
    return shape;
}

struct LaneRay {
    Qx3DPoint origin, direction;
};

Qx3DPoint randomUnit(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (;;) {
        const Qx3DPoint d(unit(random), unit(random), unit(random));
        const double length = d.length();
        if (length > 1e-2 && length <= 1.0)
            return d * (1.0 / length);
    }
}

// A side direction square to d.
Qx3DPoint across(const Qx3DPoint& d, std::mt19937& random) {
    Qx3DPoint side = Qx3DPoint::cross(d, randomUnit(random));
    while (side.length() < 1e-3)
        side = Qx3DPoint::cross(d, randomUnit(random));
    return side.normalized();
}

// Capsules of every build: ordinary, of no length, very long and thin, far
// from the origin and tiny there.
std::vector<Capsule> capsuleSoup(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> at(-5.0, 5.0), size(0.0, 1.0), radius(0.001, 0.3);
    std::vector<Capsule> capsules;
    for (int i = 0; i < count; ++i) {
        const Qx3DPoint c(at(random), at(random), at(random));
        Capsule capsule{c, c + randomUnit(random) * size(random), radius(random)};
        if (i % 11 == 0)
            capsule.b = capsule.a;
        if (i % 13 == 0)
            capsule.b = capsule.a + randomUnit(random) * 8.0, capsule.radius = 0.002;
        if (i % 17 == 0) {
            capsule.a = capsule.a * 2000.0;
            capsule.b = capsule.a + randomUnit(random) * 0.01;
            capsule.radius = 1e-3;
        }
        capsules.push_back(capsule);
    }
    return capsules;
}

// Rays grazing capsules just inside their reach: across the segment at a
// random share, nearly along it, and past an end.
std::vector<LaneRay> grazingRays(std::mt19937& random, const std::vector<Capsule>& capsules) {
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::vector<LaneRay> rays;
    for (std::size_t i = 0; i < capsules.size(); i += 3) {
        const Capsule& c = capsules[i];
        const Qx3DPoint axis = c.b - c.a;
        const double length = axis.length();
        const int style = static_cast<int>(i / 3 % 3);
        Qx3DPoint d = randomUnit(random);
        if (style == 1 && length > 0.0) // nearly along the segment
            d = (axis * (1.0 / length) + randomUnit(random) * 1e-4).normalized();
        const Qx3DPoint point = style == 2 ? c.b : c.a + axis * share(random);
        const Qx3DPoint side = across(d, random);
        // The nearest approach of the line to the point, 1 - 1e-7 of the
        // radius away.
        const Qx3DPoint target = point + side * (c.radius * (1.0 - 1e-7));
        rays.push_back({target - d * (0.5 + share(random)), d * (0.5 + 2.0 * share(random))});
    }
    return rays;
}

std::vector<LaneRay> randomRays(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> at(-7.0, 7.0);
    std::vector<LaneRay> rays;
    for (int i = 0; i < count; ++i) {
        const Qx3DPoint origin(at(random), at(random), at(random));
        const Qx3DPoint target(at(random) * 0.5, at(random) * 0.5, at(random) * 0.5);
        rays.push_back({origin, (target - origin) * 0.2});
    }
    return rays;
}

} // namespace

TEST(QxSegmentLanes, KeepEveryCapsuleTheRayMeets) {
    std::mt19937 random(29u);
    const std::vector<Capsule> capsules = capsuleSoup(random, 2000);
    std::vector<QxPrimitiveBoxHierarchy::Item> items;
    std::vector<QxRayShape> shapes;
    for (std::size_t i = 0; i < capsules.size(); ++i) {
        items.push_back(capsuleItem(capsules[i], static_cast<std::int32_t>(3 * i)));
        shapes.push_back(capsuleShape(capsules[i]));
    }
    const QxPrimitiveBoxHierarchy shaped(items, 5e-5, shapes);
    const QxPrimitiveBoxHierarchy boxesOnly(items, 5e-5);
    std::vector<LaneRay> rays = randomRays(random, 300);
    const std::vector<LaneRay> grazing = grazingRays(random, capsules);
    rays.insert(rays.end(), grazing.begin(), grazing.end());
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        std::size_t handedShaped = 0, handedPlain = 0;
        int met = 0;
        for (std::size_t r = 0; r < rays.size(); ++r) {
            const LaneRay& ray = rays[r];
            // Bounds ending short of many capsules the line passes.
            const double bound = r % 3 == 0 ? 0.6 : 4.0;
            const BoxHierarchyHandouts handed =
                walkEveryWay(shaped, ray.origin, ray.direction, bound);
            boxesOnly.walk(ray.origin, ray.direction, bound,
                           [&](std::int32_t) { ++handedPlain; });
            handedShaped += handed.walked.size();
            const Qx3DPoint far = ray.origin + ray.direction * bound;
            for (std::size_t i = 0; i < capsules.size(); ++i) {
                const Capsule& c = capsules[i];
                if (segmentDistance(ray.origin, far, c.a, c.b) > c.radius)
                    continue;
                ++met;
                const std::int32_t index = static_cast<std::int32_t>(3 * i);
                expectHandedByEvery(handed, index);
            }
        }
        EXPECT_GT(met, 600);
        // The capsules drop a good part of what the boxes alone hand out.
        EXPECT_LT(10 * handedShaped, 7 * handedPlain);
    }
    QxTriangleBvh::useAvx2(saved);
}

namespace {

// Round primitives hung on line segment figures of their own.
struct FiguredRounds {
    RenderTestMaterial look;
    std::vector<std::unique_ptr<QxLineSegmentFigure>> figures;
    std::vector<std::unique_ptr<QxRayPrimitive>> primitives;

    // A new figure: a segment from a point drawn in at, of a length drawn in
    // size, and a radius drawn in radius.
    QxLineSegmentFigure& randomFigure(std::mt19937& random,
                                      std::uniform_real_distribution<double>& at,
                                      std::uniform_real_distribution<double>& size,
                                      std::uniform_real_distribution<double>& radius) {
        const Qx3DPoint s(at(random), at(random), at(random));
        const Qx3DPoint e = s + randomUnit(random) * size(random);
        const float r = static_cast<float>(radius(random));
        figures.push_back(std::make_unique<QxLineSegmentFigure>(Qx3DSegment(s, e), &look.material));
        figures.back()->setRadius(r);
        return *figures.back();
    }
};

// Tubes with square and slanted cuts, free and joined ends, and capped
// cylinders.
struct RoundScene : FiguredRounds {
    explicit RoundScene(std::mt19937& random, int count) {
        std::uniform_real_distribution<double> at(-3.0, 3.0), size(0.05, 1.5), radius(0.01, 0.4),
            tilt(0.0, 1.0);
        for (int i = 0; i < count; ++i) {
            const QxLineSegmentFigure& figure = randomFigure(random, at, size, radius);
            const Qx3DPoint s = figure.getSegment().getStart(), e = figure.getSegment().getEnd();
            const float r = figure.getRadius();
            if (i % 4 == 0) {
                primitives.push_back(
                    std::make_unique<QxCylinderRayPrimitive>(*figures.back(), r * r));
                continue;
            }
            const Qx3DPoint u = (e - s).normalized();
            const bool startFree = i % 4 == 1, endFree = i % 4 == 2;
            // A joined end's cut leans away from square by up to 60 degrees.
            const auto cut = [&](const Qx3DPoint& outward) {
                return (outward + across(outward, random) * (1.7 * tilt(random))).normalized();
            };
            const Qx3DPoint ns = startFree ? -u : cut(-u);
            const Qx3DPoint ne = endFree ? u : cut(u);
            primitives.push_back(std::make_unique<QxTubeRayPrimitive>(
                ns, *figures.back(), Qx3DSegment(s, e), r, startFree, endFree, ne,
                std::uint8_t{kTubeBlendNone}));
        }
    }
};

} // namespace

namespace {

// The primitives' boxes and stated shapes (every one a capsule) as a
// hierarchy's items.
struct ShapedItems {
    std::vector<QxPrimitiveBoxHierarchy::Item> items;
    std::vector<QxRayShape> shapes;
    std::vector<Capsule> capsules;

    explicit ShapedItems(const std::vector<std::unique_ptr<QxRayPrimitive>>& primitives) {
        for (std::size_t i = 0; i < primitives.size(); ++i) {
            const QxRayPrimitive& primitive = *primitives[i];
            QxPrimitiveBoxHierarchy::Item item{};
            item.index = static_cast<std::int32_t>(i);
            double* b = item.box;
            primitive.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
            items.push_back(item);
            const QxRayShape shape = primitive.getRayShape();
            EXPECT_EQ(shape.kind, QxRayShape::Kind::segment) << i;
            shapes.push_back(shape);
            capsules.push_back({shape.points[0], shape.points[1], shape.radius});
        }
    }
};

// Every view hit of every primitive is handed out by the nearest walk, every
// shadow crossing by the occlusion search; returns the view hits.
int expectEveryHitHanded(const std::vector<std::unique_ptr<QxRayPrimitive>>& primitives,
                         const QxPrimitiveBoxHierarchy& shaped, const std::vector<LaneRay>& rays) {
    int hits = 0;
    for (const LaneRay& ray : rays) {
        std::map<std::int32_t, int> walked, searched;
        shaped.walk(ray.origin, ray.direction, 1e30, [&](std::int32_t index) { ++walked[index]; });
        const Qx3DPoint segment = ray.direction * 6.0;
        shaped.search(ray.origin, segment, 1.0, [&](std::int32_t index) {
            ++searched[index];
            return false;
        });
        for (std::size_t i = 0; i < primitives.size(); ++i) {
            const std::int32_t index = static_cast<std::int32_t>(i);
            const QxRayPrimitive& primitive = *primitives[i];
            if (castViewRay(primitive, ray.origin, ray.direction).hit) {
                ++hits;
                EXPECT_EQ(walked.count(index), 1u) << i;
            }
            for (double from = 0.0;;) {
                const RenderShadowHit shadow = castShadowRay(primitive, ray.origin, segment, from);
                // (A primitive may report a crossing beyond the segment.)
                if (!shadow.hit || shadow.t > 1.0)
                    break;
                EXPECT_EQ(searched.count(index), 1u) << i << " " << shadow.t;
                from = shadow.t + 5e-5;
            }
        }
    }
    return hits;
}

} // namespace

TEST(QxSegmentLanes, TubesAndCylindersHitOnlyInTheirCapsules) {
    std::mt19937 random(31u);
    RoundScene scene(random, 160);
    const ShapedItems shaped(scene.primitives);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::vector<Capsule>& capsules = shaped.capsules;
    const QxPrimitiveBoxHierarchy hierarchy(shaped.items, 5e-5, shaped.shapes);
    std::vector<LaneRay> rays = randomRays(random, 400);
    const std::vector<LaneRay> grazing = grazingRays(random, capsules);
    // Rays through the true segments' ends at the radius, where slanted cuts
    // and caps meet the wall.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 400; ++i) {
        const auto& figure = *scene.figures[static_cast<std::size_t>(i) % scene.figures.size()];
        const Qx3DSegment& segment = figure.getSegment();
        const Qx3DPoint d = randomUnit(random);
        const Qx3DPoint end = i % 2 == 0 ? segment.getStart() : segment.getEnd();
        const Qx3DPoint target = end + across(d, random) * (figure.getRadius() * unit(random));
        rays.push_back({target - d * 2.0, d});
    }
    rays.insert(rays.end(), grazing.begin(), grazing.end());
    EXPECT_GT(expectEveryHitHanded(scene.primitives, hierarchy, rays), 400);
}

namespace {

// Tubes joined at both ends by cuts leaning nearly along the segment, as at
// a polyline's corner that almost turns back on itself: the cut's normal
// makes cosine c with the segment (from 1.5e-6 to 0.3), so the tube's wall
// reaches up to r sqrt(1 - c^2) / c past the joint in a thin blade on one
// side. Each tube keeps its cuts' side directions for aiming at the blades.
struct SharpJointScene : FiguredRounds {
    struct Cut {
        Qx3DPoint joint, outward, side;
        double cosine, radius;
    };
    std::vector<Cut> cuts;

    explicit SharpJointScene(std::mt19937& random) {
        const double cosines[] = {1.5e-6, 3e-6, 2e-5, 1e-4, 8.6e-4, 3e-3, 1e-2, 0.3};
        std::uniform_real_distribution<double> at(-2.0, 2.0), size(0.05, 1.0), radius(0.005, 0.1);
        for (int i = 0; i < 48; ++i) {
            const QxLineSegmentFigure& figure = randomFigure(random, at, size, radius);
            const Qx3DPoint s = figure.getSegment().getStart(), e = figure.getSegment().getEnd();
            const float r = figure.getRadius();
            const auto tube = std::make_unique<QxTubeRayPrimitive>(
                Qx3DPoint(), *figures.back(), Qx3DSegment(s, e), r, false, false, Qx3DPoint(),
                std::uint8_t{kTubeBlendNone});
            // The stored (single precision) segment.
            const Qx3DPoint a = tube->getStart(), b = tube->getEnd();
            const Qx3DPoint u = (b - a).normalized();
            const auto cut = [&](const Qx3DPoint& joint, const Qx3DPoint& outward, double c) {
                const Qx3DPoint side = across(outward, random);
                cuts.push_back({joint, outward, side, c, r});
                return (outward * c + side * std::sqrt(1.0 - c * c)).normalized();
            };
            const double c1 = cosines[static_cast<std::size_t>(i) % std::size(cosines)];
            const double c2 = cosines[static_cast<std::size_t>(i / 3) % std::size(cosines)];
            const Qx3DPoint ns = cut(a, -u, c1);
            const Qx3DPoint ne = cut(b, u, c2);
            primitives.push_back(std::make_unique<QxTubeRayPrimitive>(
                ns, *figures.back(), Qx3DSegment(s, e), r, false, false, ne,
                std::uint8_t{kTubeBlendNone}));
        }
    }
};

} // namespace

TEST(QxSegmentLanes, SharplyTurnedJointsHitOnlyInTheirCapsules) {
    std::mt19937 random(37u);
    SharpJointScene scene(random);
    // Every such tube states its capsule, however long its blades.
    const ShapedItems shaped(scene.primitives);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QxPrimitiveBoxHierarchy hierarchy(shaped.items, 5e-5, shaped.shapes);
    std::vector<LaneRay> rays = randomRays(random, 300);
    const std::vector<LaneRay> grazing = grazingRays(random, shaped.capsules);
    rays.insert(rays.end(), grazing.begin(), grazing.end());
    // Rays through points inside the blades, at a share x of their reach
    // past the joint, as far towards the blade's edge as the cut allows and
    // beyond: a quarter of them nearly along the segment, and rays through
    // the joint's rim.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1600; ++i) {
        const SharpJointScene::Cut& cut = scene.cuts[static_cast<std::size_t>(i) % scene.cuts.size()];
        const double sine = std::sqrt(1.0 - cut.cosine * cut.cosine);
        const double reach = cut.radius * sine / cut.cosine;
        const double x = i % 8 == 0 ? 1.0 - 1e-9 * unit(random) : std::pow(unit(random), 3.0);
        // Inside the cut where the side offset exceeds x r (the blade's
        // width there), grazing its wall at the radius.
        const double offset = cut.radius * (x + (1.0 - x) * (i % 5 == 0 ? 1.0 - 1e-9 : unit(random)));
        const Qx3DPoint point =
            cut.joint + cut.outward * (reach * x) - cut.side * offset;
        Qx3DPoint d = randomUnit(random);
        if (i % 4 == 1)
            d = (cut.outward + randomUnit(random) * 1e-3).normalized();
        if (i % 7 == 3)
            d = (cut.side + randomUnit(random) * 1e-6).normalized();
        rays.push_back({point - d * (0.5 + unit(random)), d * (0.5 + 2.0 * unit(random))});
    }
    EXPECT_GT(expectEveryHitHanded(scene.primitives, hierarchy, rays), 800);
}

// The render scene's hierarchy of primitive boxes: every box a ray meets is
// handed out once (none missed, with either box test of the walk), the
// ordered walk goes by box entry and then by descending index, boxes that
// float cannot hold go to every walk, an occlusion walk ends at its first
// yes, and the nearest walk keeps the nearest hit (the higher index on a
// tie) however late it hands it out.

#include "render/accel/QxTriangleBvh.h"
#include "render/accel/QxPrimitiveBoxHierarchy.h"
#include "tests/render/box_hierarchy_walks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

// The parameter at which the ray enters the box within [0, bound], or -1.
double boxEntry(const double box[6], const Qx3DPoint& o, const Qx3DPoint& d, double bound) {
    const double origin[3] = {o.x, o.y, o.z}, direction[3] = {d.x, d.y, d.z};
    double near = 0.0, far = bound;
    for (int k = 0; k < 3; ++k) {
        if (direction[k] == 0.0) {
            if (origin[k] < box[k + 3] || origin[k] > box[k])
                return -1.0;
            continue;
        }
        double t0 = (box[k + 3] - origin[k]) / direction[k];
        double t1 = (box[k] - origin[k]) / direction[k];
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    return near <= far ? near : -1.0;
}

std::vector<QxPrimitiveBoxHierarchy::Item> boxSoup(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> at(-5.0, 5.0), size(0.0, 0.6);
    std::vector<QxPrimitiveBoxHierarchy::Item> items;
    for (int i = 0; i < count; ++i) {
        QxPrimitiveBoxHierarchy::Item item{};
        for (int k = 0; k < 3; ++k) {
            item.box[k + 3] = at(random);
            item.box[k] = item.box[k + 3] + (i % 7 == 0 ? 0.0 : size(random));
        }
        item.index = 3 * i + 1;
        items.push_back(item);
    }
    return items;
}

struct BoxRay {
    Qx3DPoint origin, direction;
};

std::vector<BoxRay> boxRays(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> at(-7.0, 7.0), unit(-1.0, 1.0);
    std::vector<BoxRay> rays;
    for (int i = 0; i < count; ++i) {
        Qx3DPoint d(unit(random), unit(random), unit(random));
        // Some along an axis or a plane.
        if (i % 5 == 0)
            d.y = 0.0;
        if (i % 11 == 0)
            d.x = d.z = 0.0;
        if (d.length() == 0.0)
            d = Qx3DPoint(0, 0, 1);
        rays.push_back({Qx3DPoint(at(random), at(random), at(random)), d * 4.0});
    }
    return rays;
}

TEST(QxPrimitiveBoxHierarchy, EveryBoxARayMeetsIsHandedOutOnce) {
    std::mt19937 random(7u);
    const auto items = boxSoup(random, 3000);
    const QxPrimitiveBoxHierarchy boxes(items, 5e-5);
    ASSERT_EQ(boxes.getCount(), items.size());
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        int met = 0;
        for (const BoxRay& ray : boxRays(random, 400)) {
            const double bound = 1.0;
            std::map<std::int32_t, int> handed;
            boxes.walk(ray.origin, ray.direction, bound,
                       [&](std::int32_t index) { ++handed[index]; });
            std::vector<std::pair<double, std::int32_t>> ordered;
            std::vector<QxTriangleBvh::OrderedHit> pending;
            EXPECT_TRUE(boxes.walkInOrder(ray.origin, ray.direction, bound, pending,
                                          [&](std::int32_t index) {
                                              ordered.push_back({0.0, index});
                                              return true;
                                          }));
            for (const auto& [index, times] : handed)
                EXPECT_EQ(times, 1) << index;
            EXPECT_EQ(ordered.size(), handed.size());
            for (const auto& item : items) {
                // Met well inside the box grown by the margin: never missed.
                double shrunk[6];
                for (int k = 0; k < 3; ++k) {
                    shrunk[k] = item.box[k] + 4e-5;
                    shrunk[k + 3] = item.box[k + 3] - 4e-5;
                }
                const double entry = boxEntry(shrunk, ray.origin, ray.direction, bound);
                if (entry >= 0.0) {
                    ++met;
                    EXPECT_EQ(handed.count(item.index), 1u) << item.index;
                }
                // Far from the grown box: never handed out.
                double wide[6];
                for (int k = 0; k < 3; ++k) {
                    wide[k] = item.box[k] + 1e-3;
                    wide[k + 3] = item.box[k + 3] - 1e-3;
                }
                if (boxEntry(wide, ray.origin, ray.direction, bound) < 0.0) {
                    EXPECT_EQ(handed.count(item.index), 0u) << item.index;
                }
            }
        }
        EXPECT_GT(met, 150);
    }
    QxTriangleBvh::useAvx2(saved);
}

TEST(QxPrimitiveBoxHierarchy, OrderedWalkGoesByBoxEntryThenDescendingIndex) {
    std::mt19937 random(9u);
    auto items = boxSoup(random, 1500);
    // Two more copies of some boxes: equal entries.
    for (std::size_t i = 0; i < 1500; i += 10) {
        for (int copy = 1; copy <= 2; ++copy) {
            QxPrimitiveBoxHierarchy::Item twin = items[i];
            twin.index = 10000 + 10 * static_cast<std::int32_t>(i) + copy;
            items.push_back(twin);
        }
    }
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.index < b.index; });
    std::map<std::int32_t, const QxPrimitiveBoxHierarchy::Item*> byIndex;
    for (const auto& item : items)
        byIndex[item.index] = &item;
    const QxPrimitiveBoxHierarchy boxes(items, 0.0);
    int ties = 0;
    for (const BoxRay& ray : boxRays(random, 300)) {
        std::vector<std::pair<double, std::int32_t>> ordered;
        std::vector<QxTriangleBvh::OrderedHit> pending;
        boxes.walkInOrder(ray.origin, ray.direction, 1.0, pending, [&](std::int32_t index) {
            double box[6];
            std::copy(byIndex.at(index)->box, byIndex.at(index)->box + 6, box);
            // The hierarchy's boxes are the float ones, rounded outward.
            for (int k = 0; k < 3; ++k) {
                float high = static_cast<float>(box[k]), low = static_cast<float>(box[k + 3]);
                if (high < box[k])
                    high = std::nextafter(high, 1e30f);
                if (low > box[k + 3])
                    low = std::nextafter(low, -1e30f);
                box[k] = high;
                box[k + 3] = low;
            }
            ordered.push_back({boxEntry(box, ray.origin, ray.direction, 1.0), index});
            return true;
        });
        for (std::size_t i = 1; i < ordered.size(); ++i) {
            const auto& a = ordered[i - 1];
            const auto& b = ordered[i];
            const bool sameBox = std::equal(byIndex.at(a.second)->box, byIndex.at(a.second)->box + 6,
                                            byIndex.at(b.second)->box);
            if (sameBox) {
                ++ties;
                EXPECT_GT(a.second, b.second);
            } else {
                EXPECT_LE(a.first, b.first + 1e-6);
            }
        }
    }
    EXPECT_GT(ties, 20);
}

// Rays that only touch boxes (along a shared face, through an edge or a
// corner, starting or ending on a face) meet them: the walks' box tests
// keep every box a ray meets at all, not only those it meets inside.
TEST(QxPrimitiveBoxHierarchy, BoxesARayOnlyTouchesAreHandedOut) {
    // A lattice of unit cubes side by side, exact in float, without margin.
    std::vector<QxPrimitiveBoxHierarchy::Item> items;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 5; ++z)
                items.push_back({{x + 1.0, y + 1.0, z + 1.0, double(x), double(y), double(z)},
                                 static_cast<std::int32_t>(items.size())});
    const QxPrimitiveBoxHierarchy boxes(items, 0.0);
    const std::vector<BoxRay> rays = {
        {{-1, 2, 3}, {8, 0, 0}},     // along the edge of four cubes
        {{2, -1, 2.5}, {0, 8, 0}},   // along a shared face
        {{0, 0, 0}, {1, 1, 1}},      // through the cubes' corners
        {{-1, -1, 3}, {7, 7, 0}},    // through edges, diagonally
        {{5, 2.5, 2.5}, {1, 0, 0}},  // starting on the lattice's last face
        {{-2, 2.5, 2.5}, {2, 0, 0}}, // ending on its first face
        {{5, 5, 5}, {-1, -1, -1}},   // starting on its far corner
        {{2.5, 6, 0}, {0, -1, 0}},   // along its bottom face, ending on it
        {{-3, 1, 5}, {3, 0, 0}},     // its top edge, ending at its corner
    };
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        for (const BoxRay& ray : rays) {
            const double bound = 1.0;
            std::vector<std::int32_t> walked, ordered, searched;
            boxes.walk(ray.origin, ray.direction, bound,
                       [&](std::int32_t index) { walked.push_back(index); });
            std::vector<QxTriangleBvh::OrderedHit> pending;
            boxes.walkInOrder(ray.origin, ray.direction, bound, pending, [&](std::int32_t index) {
                ordered.push_back(index);
                return true;
            });
            boxes.search(ray.origin, ray.direction, bound, [&](std::int32_t index) {
                searched.push_back(index);
                return false;
            });
            int met = 0;
            for (const auto& item : items) {
                if (boxEntry(item.box, ray.origin, ray.direction, bound) < 0.0)
                    continue;
                ++met;
                const auto has = [&](const std::vector<std::int32_t>& list) {
                    return std::count(list.begin(), list.end(), item.index) == 1;
                };
                EXPECT_TRUE(has(walked)) << item.index << " avx2 " << avx2;
                EXPECT_TRUE(has(ordered)) << item.index << " avx2 " << avx2;
                EXPECT_TRUE(has(searched)) << item.index << " avx2 " << avx2;
            }
            EXPECT_GT(met, 0);
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

// The least float not below v, as std::nextafter steps it.
float floatAboveByNextafter(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

TEST(QxPrimitiveBoxHierarchy, FloatAboveIsTheLeastFloatNotBelow) {
    const double tiny = std::numeric_limits<float>::denorm_min();
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             1.0 / 3.0,
                             -1.0 / 3.0,
                             1.0 + 1e-12,
                             -1.0 - 1e-12,
                             tiny * 0.25,
                             -tiny * 0.25,
                             tiny * 1.5,
                             -tiny * 1.5,
                             std::numeric_limits<float>::min() * (1.0 - 1e-9),
                             1e30 * (1.0 + 1e-5),
                             std::sqrt(2.0) * (1.0 + 1e-5),
                             3.4e38,
                             -3.5e38,
                             1e39,
                             -1e39,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double v : values) {
        const float above = QxPrimitiveBoxHierarchy::floatAbove(v);
        EXPECT_EQ(above, floatAboveByNextafter(v)) << v;
        EXPECT_GE(static_cast<double>(above), v) << v;
        EXPECT_EQ(std::signbit(above), std::signbit(floatAboveByNextafter(v))) << v;
    }
    EXPECT_TRUE(std::isnan(
        QxPrimitiveBoxHierarchy::floatAbove(std::numeric_limits<double>::quiet_NaN())));
    // Random values of every size and sign.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> fraction(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-160, 130);
    for (int k = 0; k < 20000; ++k) {
        const double v = std::ldexp(fraction(random), exponent(random));
        ASSERT_EQ(QxPrimitiveBoxHierarchy::floatAbove(v), floatAboveByNextafter(v)) << v;
    }
}

TEST(QxPrimitiveBoxHierarchy, UnboundedBoxesGoToEveryWalkFirst) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<QxPrimitiveBoxHierarchy::Item> items = {
        {{1, 1, 1, 0, 0, 0}, 0},
        {{inf, inf, inf, -inf, -inf, -inf}, 1},
        {{1e39, 1, 1, 0, 0, 0}, 2},
        {{3, 1, 1, 2, 0, 0}, 3}};
    const QxPrimitiveBoxHierarchy boxes(items, 5e-5);
    EXPECT_EQ(boxes.getCount(), 4u);
    // Along +x through boxes 0 and 3.
    const Qx3DPoint origin(-1, 0.5, 0.5), direction(10, 0, 0);
    std::vector<std::int32_t> walked, ordered, searched;
    boxes.walk(origin, direction, 1.0, [&](std::int32_t i) { walked.push_back(i); });
    std::vector<QxTriangleBvh::OrderedHit> pending;
    boxes.walkInOrder(origin, direction, 1.0, pending, [&](std::int32_t i) {
        ordered.push_back(i);
        return true;
    });
    EXPECT_EQ(ordered, (std::vector<std::int32_t>{1, 2, 0, 3}));
    ASSERT_EQ(walked.size(), 4u);
    EXPECT_EQ(walked[0], 1);
    EXPECT_EQ(walked[1], 2);
    // Off every finite box, only the unbounded ones.
    walked.clear();
    boxes.walk({-1, 5, 5}, direction, 1.0, [&](std::int32_t i) { walked.push_back(i); });
    EXPECT_EQ(walked, (std::vector<std::int32_t>{1, 2}));
    // The occlusion walk ends at its first yes.
    EXPECT_TRUE(boxes.search(origin, direction, 1.0, [&](std::int32_t i) {
        searched.push_back(i);
        return i == 0;
    }));
    EXPECT_EQ(searched.back(), 0);
    searched.clear();
    EXPECT_FALSE(boxes.search(origin, direction, 1.0, [&](std::int32_t i) {
        searched.push_back(i);
        return false;
    }));
    EXPECT_EQ(searched.size(), 4u);
}

} // namespace

namespace {

// An item with the shape its primitive states.
struct ShapedItem {
    QxPrimitiveBoxHierarchy::Item item;
    QxRayShape shape;
};

// The hierarchy of shaped items (boxes grown by 5e-5), and the items by
// scene index.
QxPrimitiveBoxHierarchy shapedHierarchy(const std::vector<ShapedItem>& items) {
    std::vector<QxPrimitiveBoxHierarchy::Item> boxes;
    std::vector<QxRayShape> shapes;
    for (const auto& shaped : items) {
        boxes.push_back(shaped.item);
        shapes.push_back(shaped.shape);
    }
    return QxPrimitiveBoxHierarchy(boxes, 5e-5, shapes);
}

std::map<std::int32_t, const ShapedItem*> itemsByIndex(const std::vector<ShapedItem>& items) {
    std::map<std::int32_t, const ShapedItem*> byIndex;
    for (const auto& shaped : items)
        byIndex[shaped.item.index] = &shaped;
    return byIndex;
}

// Items with shapes: triangles (a few slivers), spheres (some small and far
// from the origin) and boxes without a shape, in ascending index.
std::vector<ShapedItem> shapeSoup(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> at(-5.0, 5.0), size(0.01, 0.5), unit(-1.0, 1.0);
    std::vector<ShapedItem> items;
    for (int i = 0; i < count; ++i) {
        ShapedItem shaped{};
        QxPrimitiveBoxHierarchy::Item& item = shaped.item;
        QxRayShape& shape = shaped.shape;
        item.index = 2 * i;
        const Qx3DPoint c(at(random), at(random), at(random));
        if (i % 3 == 0) {
            shape.kind = QxRayShape::Kind::sphere;
            const bool far = i % 33 == 0;
            shape.points[0] = far ? c * 2000.0 : c;
            shape.radius = far ? 1e-3 : size(random);
        } else if (i % 3 == 1) {
            shape.kind = QxRayShape::Kind::triangle;
            const double s = size(random);
            for (auto& p : shape.points)
                p = c + Qx3DPoint(unit(random), unit(random), unit(random)) * s;
            if (i % 40 == 1) // a sliver
                shape.points[2] = (shape.points[0] + shape.points[1]) * 0.5;
        }
        // The box: the shape's, or any.
        double high[3], low[3];
        const auto put = [&](const Qx3DPoint& lo, const Qx3DPoint& hi) {
            low[0] = lo.x, low[1] = lo.y, low[2] = lo.z;
            high[0] = hi.x, high[1] = hi.y, high[2] = hi.z;
        };
        if (shape.kind == QxRayShape::Kind::sphere) {
            const Qx3DPoint r(shape.radius, shape.radius, shape.radius);
            put(shape.points[0] - r, shape.points[0] + r);
        } else if (shape.kind == QxRayShape::Kind::triangle) {
            const auto& p = shape.points;
            put({std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
                 std::min({p[0].z, p[1].z, p[2].z})},
                {std::max({p[0].x, p[1].x, p[2].x}), std::max({p[0].y, p[1].y, p[2].y}),
                 std::max({p[0].z, p[1].z, p[2].z})});
        } else {
            const double s = size(random);
            put(c, c + Qx3DPoint(s, s, s));
        }
        for (int k = 0; k < 3; ++k) {
            item.box[k] = high[k] + 1e-4;
            item.box[k + 3] = low[k] - 1e-4;
        }
        items.push_back(shaped);
    }
    return items;
}

// Whether the ray meets the item's shape (a triangle grown by 5e-5 of its
// weights, the sphere itself) at some t in [0, bound]; an item without a
// shape is met where its box is.
bool meetsShape(const ShapedItem& shaped, const Qx3DPoint& o, const Qx3DPoint& d,
                double bound) {
    const QxRayShape& s = shaped.shape;
    if (s.kind == QxRayShape::Kind::sphere) {
        const Qx3DPoint oc = s.points[0] - o;
        const double dd = Qx3DPoint::dot(d, d);
        const double tc = Qx3DPoint::dot(oc, d) / dd;
        const Qx3DPoint closest = o + d * tc - s.points[0];
        const double d2 = Qx3DPoint::dot(closest, closest), r2 = s.radius * s.radius;
        if (d2 > r2)
            return false;
        const double h = std::sqrt((r2 - d2) / dd);
        return tc + h >= 0.0 && tc - h <= bound;
    }
    if (s.kind == QxRayShape::Kind::triangle) {
        const Qx3DPoint e1 = s.points[1] - s.points[0], e2 = s.points[2] - s.points[0];
        const Qx3DPoint p = Qx3DPoint::cross(d, e2);
        const double det = Qx3DPoint::dot(e1, p);
        if (det == 0.0)
            return false;
        const Qx3DPoint q = o - s.points[0];
        const double u = Qx3DPoint::dot(q, p) / det;
        const Qx3DPoint r = Qx3DPoint::cross(q, e1);
        const double v = Qx3DPoint::dot(d, r) / det;
        const double t = Qx3DPoint::dot(e2, r) / det;
        return u >= -5e-5 && v >= -5e-5 && 1.0 - u - v >= -5e-5 && t >= 0.0 && t <= bound;
    }
    return boxEntry(shaped.item.box, o, d, bound) >= 0.0;
}

// Rays grazing shapes: through a triangle's edge just outside its corners'
// weights, or passing a sphere just inside its radius.
std::vector<BoxRay> grazingRays(std::mt19937& random, const std::vector<ShapedItem>& items) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<BoxRay> rays;
    for (std::size_t i = 0; i < items.size(); i += 7) {
        const QxRayShape& s = items[i].shape;
        Qx3DPoint d(unit(random), unit(random), unit(random));
        if (d.length() < 1e-3)
            d = Qx3DPoint(0, 0, 1);
        Qx3DPoint target;
        if (s.kind == QxRayShape::Kind::sphere) {
            // Perpendicular to d at 1 - 1e-7 of the radius from the centre.
            Qx3DPoint side = Qx3DPoint::cross(d, Qx3DPoint(0.3, -0.5, 0.8));
            side.normalize();
            target = s.points[0] + side * (s.radius * (1.0 - 1e-7));
        } else if (s.kind == QxRayShape::Kind::triangle) {
            target = s.points[0] * -4e-5 + s.points[1] * 0.5 + s.points[2] * (0.5 + 4e-5);
        } else {
            continue;
        }
        // From a point a little way back along the line.
        rays.push_back({target - d * 0.7, d});
    }
    return rays;
}

// count random rays, then the grazing rays of the items.
std::vector<BoxRay> raysAndGrazingRays(std::mt19937& random, int count,
                                       const std::vector<ShapedItem>& items) {
    auto rays = boxRays(random, count);
    const auto grazing = grazingRays(random, items);
    rays.insert(rays.end(), grazing.begin(), grazing.end());
    return rays;
}

} // namespace

TEST(QxPrimitiveBoxHierarchy, ShapesDropOnlyPrimitivesTheRayMisses) {
    std::mt19937 random(13u);
    const auto items = shapeSoup(random, 3000);
    std::vector<QxPrimitiveBoxHierarchy::Item> boxes;
    std::vector<QxRayShape> shapes;
    for (const auto& [item, shape] : items) {
        boxes.push_back(item);
        shapes.push_back(shape);
    }
    const QxPrimitiveBoxHierarchy shaped(boxes, 5e-5, shapes);
    const QxPrimitiveBoxHierarchy boxesOnly(boxes, 5e-5);
    const auto rays = raysAndGrazingRays(random, 400, items);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        std::size_t handedShaped = 0, handedPlain = 0;
        int met = 0;
        for (const BoxRay& ray : rays) {
            const double bound = 1.0;
            const BoxHierarchyHandouts handed =
                walkEveryWay(shaped, ray.origin, ray.direction, bound);
            boxesOnly.walk(ray.origin, ray.direction, bound,
                           [&](std::int32_t) { ++handedPlain; });
            handedShaped += handed.walked.size();
            for (const auto& shapedItem : items) {
                if (!meetsShape(shapedItem, ray.origin, ray.direction, bound))
                    continue;
                ++met;
                const std::int32_t index = shapedItem.item.index;
                expectHandedByEvery(handed, index);
            }
        }
        EXPECT_GT(met, 300);
        // The shapes drop a good part of what the boxes alone hand out.
        EXPECT_LT(10 * handedShaped, 8 * handedPlain);
    }
    QxTriangleBvh::useAvx2(saved);
}

// A hierarchy of one box skips the node and leaf tests: every walk hands the
// box out exactly when the same box among others (walked through its nodes
// and leaves) is handed out, for random rays, rays grazing its faces, edges
// and corners to the last bits, rays along its planes, from inside it, with
// bounds ending at its faces, and rays out of the walks' float range.
TEST(QxPrimitiveBoxHierarchy, OneBoxIsHandedOutAsAmongOtherBoxes) {
    std::mt19937 random(29u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.0, 1.0);
    const std::vector<std::array<double, 6>> shapes = {
        {1.0, 2.0, 3.0, -1.0, 0.5, 2.0},        // a plain box
        {0.3, 0.3, 0.3, 0.3, 0.3, 0.3},         // a point
        {4.0, 1.0, 0.25, -4.0, -1.0, 0.25},     // flat
        {1e-3, 2e-3, 1e-3, -1e-3, 1e-3, 0.0},   // tiny
        {2e5, 1e5, 3e5, 1e5, -1e5, 2e5},        // large and far
    };
    const bool saved = QxTriangleBvh::usesAvx2();
    int handedOut = 0, refused = 0;
    for (const auto& shape : shapes) {
        QxPrimitiveBoxHierarchy::Item item{};
        std::copy(shape.begin(), shape.end(), item.box);
        item.index = 5;
        // Far from every ray below: the walks decide on item alone.
        QxPrimitiveBoxHierarchy::Item aside{{9e6, 9e6, 9e6, 8e6, 8e6, 8e6}, 9};
        for (const double margin : {0.0, 5e-5}) {
            const QxPrimitiveBoxHierarchy one({item}, margin);
            const QxPrimitiveBoxHierarchy two({item, aside}, margin);
            ASSERT_EQ(one.getCount(), 1u);
            // The box as filed: grown, then rounded outward to float.
            double high[3], low[3], centre[3], size = 0.0;
            for (int k = 0; k < 3; ++k) {
                high[k] = one.getBvh().getCorner(0, 1, k);
                low[k] = one.getBvh().getCorner(0, 0, k);
                centre[k] = 0.5 * (high[k] + low[k]);
                size = std::max({size, high[k] - low[k], std::fabs(centre[k])});
            }
            ASSERT_TRUE(low[0] <= shape[3] && shape[0] <= high[0]);
            std::vector<std::pair<BoxRay, double>> rays;
            const auto toward = [&](const Qx3DPoint& target, double bound) {
                Qx3DPoint d(unit(random), unit(random), unit(random));
                if (d.length() == 0.0)
                    d = Qx3DPoint(0, 0, 1);
                d = d * (size + 1.0);
                rays.push_back({{target - d, d}, bound});
            };
            for (int i = 0; i < 300; ++i) {
                // A corner, an edge or a face point, nudged by a few ulps.
                double p[3];
                for (int k = 0; k < 3; ++k) {
                    const int pick = static_cast<int>(share(random) * 3.0) - (i % 3 == k ? 0 : 1);
                    p[k] = pick < 0 ? low[k] : pick > 0 ? high[k] : low[k] + share(random) * (high[k] - low[k]);
                    const int ulps = static_cast<int>(unit(random) * 4.0);
                    for (int u = 0; u < std::abs(ulps); ++u)
                        p[k] = std::nextafter(p[k], ulps > 0 ? 1e300 : -1e300);
                }
                const Qx3DPoint target(p[0], p[1], p[2]);
                toward(target, 1.0);
                // Ending right at the point, or just before it.
                toward(target, 1.0 - 1e-16 * (i % 4));
                toward(target, 1.0 - 1e-9);
                // Along a face plane, from its point.
                Qx3DPoint along(unit(random), unit(random), unit(random));
                (i % 2 == 0 ? along.x : along.z) = 0.0;
                rays.push_back({{target - along * (size + 1.0), along * (size + 1.0)}, 2.0});
                // From inside the box.
                const Qx3DPoint inside(low[0] + share(random) * (high[0] - low[0]),
                                       low[1] + share(random) * (high[1] - low[1]),
                                       low[2] + share(random) * (high[2] - low[2]));
                rays.push_back({{inside, Qx3DPoint(unit(random), unit(random), unit(random))}, 0.5});
                // Anywhere.
                toward(Qx3DPoint(centre[0] + unit(random) * 2.0 * size,
                                 centre[1] + unit(random) * 2.0 * size,
                                 centre[2] + unit(random) * 2.0 * size),
                       share(random) * 2.0);
            }
            // Out of the walks' range: an origin beyond 1e37, an infinite
            // or undefined direction.
            rays.push_back({{{2e37, centre[1], centre[2]}, {-4e37, 0, 0}}, 1.0});
            rays.push_back({{{centre[0] - 1.0, centre[1], centre[2]},
                             {std::numeric_limits<double>::infinity(), 0, 0}}, 1.0});
            rays.push_back({{{centre[0] - 1.0, centre[1], centre[2]},
                             {std::numeric_limits<double>::quiet_NaN(), 0, 0}}, 1.0});
            for (const bool avx2 : {false, true}) {
                QxTriangleBvh::useAvx2(avx2);
                for (const auto& [ray, bound] : rays) {
                    const BoxHierarchyHandouts alone = walkEveryWay(one, ray.origin, ray.direction, bound);
                    const BoxHierarchyHandouts among = walkEveryWay(two, ray.origin, ray.direction, bound);
                    const auto handed = [](const std::map<std::int32_t, int>& walked) {
                        return walked.count(5) == 1;
                    };
                    const bool expected = handed(among.walked);
                    EXPECT_EQ(handed(alone.walked), expected);
                    EXPECT_EQ(handed(alone.searched), handed(among.searched));
                    EXPECT_EQ(handed(alone.ordered), handed(among.ordered));
                    EXPECT_EQ(alone.walked.size(), alone.walked.count(5));
                    (expected ? handedOut : refused) += 1;
                }
            }
        }
    }
    QxTriangleBvh::useAvx2(saved);
    // Both answers are asked for often.
    EXPECT_GT(handedOut, 3000);
    EXPECT_GT(refused, 3000);
}

// The nearest walk hands each primitive's own object out with its index,
// from the packets' lanes and from the boxes kept aside, whether or not
// the shapes state first reads; items without an object get null, and so
// does every item when no shapes are given.
TEST(QxPrimitiveBoxHierarchy, NearestWalkHandsOutEachItemsOwnObject) {
    std::mt19937 random(29u);
    auto items = shapeSoup(random, 2000);
    const double inf = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        ShapedItem aside{};
        aside.item = {{inf, inf, inf, -inf, -inf, -inf}, items.back().item.index + 1 + k};
        items.push_back(aside);
    }
    const std::int32_t last = items.back().item.index;
    std::vector<char> objects(static_cast<std::size_t>(last) + 1);
    std::vector<char> reads(static_cast<std::size_t>(last) + 1);
    const auto objectOf = [&](std::int32_t index) -> const void* {
        return index % 5 == 2 ? nullptr : &objects[static_cast<std::size_t>(index)];
    };
    std::vector<QxPrimitiveBoxHierarchy::Item> boxes;
    std::vector<QxRayShape> shapes, shapesWithoutReads;
    for (auto& [item, shape] : items) {
        item.object = objectOf(item.index);
        shapesWithoutReads.push_back(shape);
        if (item.index % 3 != 0)
            shape.firstRead = &reads[static_cast<std::size_t>(item.index)];
        boxes.push_back(item);
        shapes.push_back(shape);
    }
    const QxPrimitiveBoxHierarchy shaped(boxes, 5e-5, shapes);
    const QxPrimitiveBoxHierarchy withoutReads(boxes, 5e-5, shapesWithoutReads);
    const QxPrimitiveBoxHierarchy boxesOnly(boxes, 5e-5);
    const auto none = [](std::int32_t) -> const void* { return nullptr; };
    const auto rays = raysAndGrazingRays(random, 300, items);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        for (const QxPrimitiveBoxHierarchy* hierarchy : {&shaped, &withoutReads, &boxesOnly}) {
            const bool objects = hierarchy != &boxesOnly;
            std::size_t handed = 0, withObject = 0;
            for (const BoxRay& ray : rays) {
                std::vector<std::int32_t> plain, paired;
                hierarchy->walk(ray.origin, ray.direction, 1.0,
                                [&](std::int32_t index) { plain.push_back(index); });
                hierarchy->walk(ray.origin, ray.direction, 1.0,
                                [&](std::int32_t index, const void* object) {
                                    paired.push_back(index);
                                    EXPECT_EQ(object, objects ? objectOf(index) : none(index))
                                        << index;
                                    withObject += object != nullptr ? 1 : 0;
                                });
                // The same primitives in the same order either way.
                EXPECT_EQ(paired, plain);
                handed += paired.size();
            }
            if (objects) {
                EXPECT_GT(withObject, 1000u);
            }
            EXPECT_GT(handed, withObject);
        }
    }
    QxTriangleBvh::useAvx2(saved);
    // A hierarchy of one box (walked by its box test alone) hands out its
    // object too.
    std::size_t single = 0;
    for (std::size_t k = 0; k < 40; ++k) {
        if (boxes[k].object == nullptr || shapes[k].firstRead == nullptr)
            continue;
        const QxPrimitiveBoxHierarchy one({boxes[k]}, 5e-5, {shapes[k]});
        for (const BoxRay& ray : rays) {
            one.walk(ray.origin, ray.direction, 1.0, [&](std::int32_t index, const void* object) {
                EXPECT_EQ(index, boxes[k].index);
                EXPECT_EQ(object, boxes[k].object);
                ++single;
            });
        }
    }
    EXPECT_GT(single, 0u);
}

namespace {

// The item of a triangle or sphere shape, its box the shape's grown by 1e-4.
ShapedItem itemOfShape(const QxRayShape& shape, std::int32_t index, const void* object) {
    ShapedItem shaped{};
    shaped.shape = shape;
    shaped.item.index = index;
    shaped.item.object = object;
    Qx3DPoint low = shape.points[0], high = shape.points[0];
    if (shape.kind == QxRayShape::Kind::sphere) {
        const Qx3DPoint r(shape.radius, shape.radius, shape.radius);
        low = low - r;
        high = high + r;
    } else {
        for (const Qx3DPoint& p : shape.points) {
            low = Qx3DPoint(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Qx3DPoint(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
    }
    const double lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
    for (int k = 0; k < 3; ++k) {
        shaped.item.box[k] = highs[k] + 1e-4;
        shaped.item.box[k + 3] = lows[k] - 1e-4;
    }
    return shaped;
}

// Triangles in x < 0 (some flat in z, some slivers, some twice: the same
// box and shape under two indices); with mixed, spheres and boxes without
// a shape in x > 0, a few triangles among them, so that packets of
// triangles only and packets of mixed kinds both occur.
std::vector<ShapedItem> triangleClusters(std::mt19937& random, int count, bool mixed,
                                         const std::vector<char>& objects) {
    std::uniform_real_distribution<double> at(-5.0, 5.0), size(0.01, 0.5), unit(-1.0, 1.0);
    std::vector<ShapedItem> items;
    std::int32_t index = 0;
    for (int i = 0; i < count; ++i) {
        const Qx3DPoint c(mixed ? -std::fabs(at(random)) : at(random), at(random), at(random));
        const double s = size(random);
        QxRayShape shape{};
        const bool right = mixed && i % 2 == 1;
        if (right && i % 7 != 1) {
            const Qx3DPoint cr(-c.x, c.y, c.z);
            if (i % 3 == 0) {
                shape.kind = QxRayShape::Kind::sphere;
                shape.points[0] = cr;
                shape.radius = s;
                items.push_back(itemOfShape(shape, index, &objects[static_cast<std::size_t>(index)]));
            } else {
                ShapedItem box{};
                box.item = {{cr.x + s, cr.y + s, cr.z + s, cr.x, cr.y, cr.z}, index,
                            &objects[static_cast<std::size_t>(index)]};
                items.push_back(box);
            }
            ++index;
            continue;
        }
        shape.kind = QxRayShape::Kind::triangle;
        const Qx3DPoint base = right ? Qx3DPoint(-c.x, c.y, c.z) : c;
        for (auto& p : shape.points) {
            p = base + Qx3DPoint(unit(random), unit(random), unit(random)) * s;
            if (i % 5 == 0) // flat in z: its box a face
                p.z = base.z;
        }
        if (i % 40 == 2) // a sliver
            shape.points[2] = (shape.points[0] + shape.points[1]) * 0.5;
        const int copies = i % 9 == 4 ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            items.push_back(itemOfShape(shape, index, &objects[static_cast<std::size_t>(index)]));
            ++index;
        }
    }
    return items;
}

// Rays for triangles: random ones, rays grazing the triangles' edges, rays
// through their corners exactly, and rays along the faces of the flat
// triangles' boxes.
std::vector<BoxRay> triangleRays(std::mt19937& random, const std::vector<ShapedItem>& items) {
    auto rays = raysAndGrazingRays(random, 300, items);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (std::size_t i = 0; i < items.size(); i += 11) {
        const QxRayShape& s = items[i].shape;
        if (s.kind != QxRayShape::Kind::triangle)
            continue;
        const Qx3DPoint d(unit(random), unit(random), 1.0 + unit(random));
        rays.push_back({s.points[i % 3] - d * 0.5, d});
        // Along the low z face of the box (in the plane of a flat triangle).
        const double* box = items[i].item.box;
        rays.push_back({Qx3DPoint(box[3] - 0.5, box[4] - 0.25, box[5]),
                        Qx3DPoint(2.0 + box[0] - box[3], 1.0 + box[1] - box[4], 0.0)});
    }
    return rays;
}

} // namespace

// Packets whose lanes all state triangles are handed out by the triangle
// filter alone: every triangle a ray meets (grown by 5e-5 of its weights,
// within the bound) still goes to every walk exactly once with its own
// object, in hierarchies of triangles only and of triangles mixed with
// spheres and unshaped boxes; the ordered walk still goes by box entry, then
// by descending index.
TEST(QxPrimitiveBoxHierarchy, TrianglePacketsHandOutEveryTriangleTheRayMeets) {
    std::mt19937 random(31u);
    std::vector<char> objects(8000);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool mixed : {false, true}) {
        const auto items = triangleClusters(random, 2400, mixed, objects);
        const auto byIndex = itemsByIndex(items);
        const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
        const auto rays = triangleRays(random, items);
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            int met = 0, ties = 0;
            for (const BoxRay& ray : rays) {
                for (const double bound : {1.0, 0.7}) {
                    const BoxHierarchyHandouts handed =
                        walkEveryWay(hierarchy, ray.origin, ray.direction, bound);
                    for (const auto& shaped : items) {
                        if (!meetsShape(shaped, ray.origin, ray.direction, bound))
                            continue;
                        ++met;
                        expectHandedByEvery(handed, shaped.item.index);
                    }
                    hierarchy.walk(ray.origin, ray.direction, bound,
                                   [&](std::int32_t index, const void* object) {
                                       EXPECT_EQ(object, byIndex.at(index)->item.object) << index;
                                   });
                    // The ordered walk: by the float box's entry, then by
                    // descending index among equal boxes.
                    std::vector<std::pair<double, std::int32_t>> ordered;
                    std::vector<QxTriangleBvh::OrderedHit> pending;
                    hierarchy.walkInOrder(
                        ray.origin, ray.direction, bound, pending, [&](std::int32_t index) {
                            double box[6];
                            const double* given = byIndex.at(index)->item.box;
                            for (int k = 0; k < 3; ++k) {
                                box[k] = std::nextafter(static_cast<float>(given[k] + 5e-5), 1e30f);
                                box[k + 3] =
                                    std::nextafter(static_cast<float>(given[k + 3] - 5e-5), -1e30f);
                            }
                            ordered.push_back({boxEntry(box, ray.origin, ray.direction, bound), index});
                            return true;
                        });
                    for (std::size_t i = 1; i < ordered.size(); ++i) {
                        const double* a = byIndex.at(ordered[i - 1].second)->item.box;
                        const double* b = byIndex.at(ordered[i].second)->item.box;
                        if (std::equal(a, a + 6, b)) {
                            ++ties;
                            EXPECT_GT(ordered[i - 1].second, ordered[i].second);
                        } else {
                            EXPECT_LE(ordered[i - 1].first, ordered[i].first + 1e-6);
                        }
                    }
                }
            }
            EXPECT_GT(met, 400) << mixed;
            EXPECT_GT(ties, 5) << mixed;
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

namespace {

// The squared distance of p from the segment a b.
double segmentDistanceSquared(const Qx3DPoint& p, const Qx3DPoint& a, const Qx3DPoint& b) {
    const Qx3DPoint ab = b - a;
    const double length = Qx3DPoint::dot(ab, ab);
    const double s = length > 0.0 ? std::clamp(Qx3DPoint::dot(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const Qx3DPoint off = p - (a + ab * s);
    return Qx3DPoint::dot(off, off);
}

// The ray's parameter in [0, bound] nearest the segment a b (of the two
// segments' closest points), by the clamped solution of the two lines.
double nearestParameter(const Qx3DPoint& o, const Qx3DPoint& d, double bound, const Qx3DPoint& a,
                        const Qx3DPoint& b) {
    const Qx3DPoint e = b - a, w = o - a;
    const double dd = Qx3DPoint::dot(d, d), ee = Qx3DPoint::dot(e, e), de = Qx3DPoint::dot(d, e);
    const double dw = Qx3DPoint::dot(d, w), ew = Qx3DPoint::dot(e, w);
    const double det = dd * ee - de * de;
    double t = det > 1e-300 ? (de * ew - ee * dw) / det : -dw / dd;
    t = std::clamp(t, 0.0, bound);
    // The segment's point nearest the ray's point, then the ray's point
    // nearest that, twice over (each step only comes nearer).
    for (int step = 0; step < 2; ++step) {
        const double s = ee > 0.0 ? std::clamp(Qx3DPoint::dot(o + d * t - a, e) / ee, 0.0, 1.0) : 0.0;
        t = std::clamp(Qx3DPoint::dot(a + e * s - o, d) / dd, 0.0, bound);
    }
    return t;
}

// The exact test the walks are checked against: the first parameter in
// [0, bound] at which the ray is within the sphere or the capsule (0 for a
// ray starting inside), or in the box of an item without a shape; -1 when
// there is none.
double firstHit(const ShapedItem& shaped, const Qx3DPoint& o, const Qx3DPoint& d, double bound) {
    const QxRayShape& s = shaped.shape;
    if (s.kind == QxRayShape::Kind::sphere) {
        const double dd = Qx3DPoint::dot(d, d);
        const double tc = Qx3DPoint::dot(s.points[0] - o, d) / dd;
        const Qx3DPoint closest = o + d * tc - s.points[0];
        const double d2 = Qx3DPoint::dot(closest, closest), r2 = s.radius * s.radius;
        if (d2 > r2)
            return -1.0;
        const double h = std::sqrt((r2 - d2) / dd);
        if (tc + h < 0.0 || tc - h > bound)
            return -1.0;
        return std::max(tc - h, 0.0);
    }
    if (s.kind == QxRayShape::Kind::segment) {
        const double r2 = s.radius * s.radius;
        const auto inside = [&](double t) {
            return segmentDistanceSquared(o + d * t, s.points[0], s.points[1]) <= r2;
        };
        // The distance along the ray is convex: from 0 it falls to its least.
        double high = nearestParameter(o, d, bound, s.points[0], s.points[1]);
        if (!inside(high))
            return -1.0;
        if (inside(0.0))
            return 0.0;
        double low = 0.0;
        for (int k = 0; k < 200 && low < high; ++k) {
            const double mid = 0.5 * (low + high);
            if (mid <= low || mid >= high)
                break;
            (inside(mid) ? high : low) = mid;
        }
        return high;
    }
    return boxEntry(shaped.item.box, o, d, bound);
}

// The item of a segment's capsule, its box the capsule's grown by 1e-4.
ShapedItem itemOfSegment(const Qx3DPoint& a, const Qx3DPoint& b, double radius, std::int32_t index,
                         const void* object) {
    ShapedItem shaped{};
    shaped.shape.kind = QxRayShape::Kind::segment;
    shaped.shape.points[0] = a;
    shaped.shape.points[1] = b;
    shaped.shape.radius = radius;
    shaped.item.index = index;
    shaped.item.object = object;
    const double lows[3] = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const double highs[3] = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    for (int k = 0; k < 3; ++k) {
        shaped.item.box[k] = highs[k] + radius + 1e-4;
        shaped.item.box[k + 3] = lows[k] - radius - 1e-4;
    }
    return shaped;
}

// Spheres in x < -1 (a few small ones far out), segments (some of no
// length, some along an axis) in x > 1, and between them spheres, segments
// and boxes without a shape mixed, so that packets of spheres only, of
// segments only and of mixed kinds all occur.
std::vector<ShapedItem> roundClusters(std::mt19937& random, int count,
                                      const std::vector<char>& objects) {
    std::uniform_real_distribution<double> at(-1.0, 1.0), size(0.01, 0.4), unit(-1.0, 1.0);
    std::vector<ShapedItem> items;
    for (std::int32_t index = 0; index < count; ++index) {
        const void* object = &objects[static_cast<std::size_t>(index)];
        const int region = index % 3;
        const Qx3DPoint c(region == 0 ? -3.0 + 2.0 * at(random) : region == 1 ? 3.0 + 2.0 * at(random)
                                                                               : at(random),
                          3.0 * at(random), 3.0 * at(random));
        const double s = size(random);
        const bool sphere = region == 0 || (region == 2 && index % 9 == 2);
        const bool segment = region == 1 || (region == 2 && index % 9 == 5);
        if (sphere) {
            QxRayShape shape{};
            shape.kind = QxRayShape::Kind::sphere;
            const bool far = index % 97 == 0;
            shape.points[0] = far ? c * 300.0 : c;
            shape.radius = far ? 1e-3 : s;
            items.push_back(itemOfShape(shape, index, object));
        } else if (segment) {
            Qx3DPoint along(unit(random), unit(random), unit(random));
            if (index % 7 == 1)
                along = Qx3DPoint(0.0, 0.0, 1.0);
            if (index % 31 == 4)
                along = Qx3DPoint(0.0, 0.0, 0.0);
            items.push_back(itemOfSegment(c, c + along * (3.0 * s), 0.3 * s, index, object));
        } else {
            ShapedItem box{};
            box.item = {{c.x + s, c.y + s, c.z + s, c.x, c.y, c.z}, index, object};
            items.push_back(box);
        }
    }
    return items;
}

// A ray and its bound.
struct BoundRay {
    Qx3DPoint origin, direction;
    double bound;
};

// A nearest hit: its t and index (-1 for none), the higher index on a tie.
struct NearestShape {
    double t = std::numeric_limits<double>::infinity();
    std::int32_t index = -1;
    void keep(double at, std::int32_t i) {
        if (at < t || (at == t && i > index)) {
            t = at;
            index = i;
        }
    }
};

// The nearest walk with a visitor that lowers the bound to each better hit,
// as the scene's does; `handed` is told of every primitive handed out.
template <class Handed>
NearestShape walkNearest(const QxPrimitiveBoxHierarchy& hierarchy,
                         const std::map<std::int32_t, const ShapedItem*>& byIndex,
                         const BoundRay& ray, Handed&& handed) {
    double bound = ray.bound;
    NearestShape nearest;
    hierarchy.walk(ray.origin, ray.direction, bound, [&](std::int32_t index, const void* object) {
        const ShapedItem& shaped = *byIndex.at(index);
        EXPECT_EQ(object, shaped.item.object) << index;
        handed(index);
        const double t = firstHit(shaped, ray.origin, ray.direction, ray.bound);
        if (t < 0.0 || t > bound)
            return;
        nearest.keep(t, index);
        bound = nearest.t;
    });
    return nearest;
}

// Random rays (some along an axis, some with a zero component), rays from
// inside spheres and capsules, rays grazing them to 1e-7 of the radius (some
// along an axis), and rays whose bound ends just past their entry or in the
// middle of the shape.
std::vector<BoundRay> roundRays(std::mt19937& random, const std::vector<ShapedItem>& items) {
    std::vector<BoundRay> rays;
    for (const BoxRay& ray : boxRays(random, 300))
        for (const double bound : {1.0, 0.3})
            rays.push_back({ray.origin, ray.direction, bound});
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const Qx3DPoint axes[3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    for (std::size_t i = 0; i < items.size(); i += 5) {
        const QxRayShape& s = items[i].shape;
        if (s.kind != QxRayShape::Kind::sphere && s.kind != QxRayShape::Kind::segment)
            continue;
        Qx3DPoint d(unit(random), unit(random), unit(random));
        if (i % 4 == 1)
            d = axes[i % 3] * (0.5 + unit(random) * unit(random));
        if (i % 4 == 2)
            d.y = 0.0;
        if (d.length() < 1e-3)
            d = Qx3DPoint(0, 0, 1);
        // The shape's centre: the sphere's, or the segment's middle.
        const Qx3DPoint centre = (s.points[0] + (s.kind == QxRayShape::Kind::segment
                                                     ? s.points[1]
                                                     : s.points[0])) * 0.5;
        // Square to d (and to a segment's direction, so that the ray passes
        // the segment's middle at the distance given).
        Qx3DPoint side = Qx3DPoint::cross(
            d, s.kind == QxRayShape::Kind::segment && (s.points[1] - s.points[0]).length() > 0.0
                   ? s.points[1] - s.points[0]
                   : Qx3DPoint(0.3, -0.5, 0.8));
        if (side.length() < 1e-9)
            side = Qx3DPoint::cross(d, Qx3DPoint(0.8, 0.3, -0.5));
        side.normalize();
        const double r = s.radius;
        // Grazing, from a little way back.
        const Qx3DPoint graze = centre + side * (r * (1.0 - 1e-7));
        rays.push_back({graze - d * 0.7, d, 1.0});
        // Grazing, leaving from just inside.
        rays.push_back({graze + d * (0.01 * r), d, 1.0});
        // From the centre, and from inside near the far side, going away.
        rays.push_back({centre, d, 1.0});
        rays.push_back({centre + side * (0.9 * r) - d * (0.5 * r / d.length()), d * -1.0, 0.5});
        // Through the middle, the bound ending just past the entry, in the
        // middle, or just before the entry.
        const Qx3DPoint start = centre - d * (3.0 * r / d.length() + 0.2);
        const double entry = firstHit(items[i], start, d, 1e30);
        if (entry > 0.0) {
            rays.push_back({start, d, entry * (1.0 + 1e-9)});
            rays.push_back({start, d, entry + 0.5 * r / d.length()});
            rays.push_back({start, d, entry * (1.0 - 1e-6)});
        }
        // A short ray from inside that ends inside.
        rays.push_back({centre + side * (0.5 * r), d, 0.1 * r / d.length()});
    }
    return rays;
}

} // namespace

// Packets whose lanes all state spheres, or all segments, are handed out by
// their lane filters alone: every sphere and capsule a ray meets within the
// bound (from inside, grazing, along an axis, with a bound ending in the
// shape) still goes to every walk exactly once, and the nearest walk, its
// bound lowered to the best hit so far, finds the same nearest hit (the
// higher index on a tie) with the same object as a loop over all items.
TEST(QxPrimitiveBoxHierarchy, RoundPacketsHandOutEveryShapeTheRayMeets) {
    std::mt19937 random(41u);
    std::vector<char> objects(2400);
    const auto items = roundClusters(random, 2400, objects);
    const auto byIndex = itemsByIndex(items);
    const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
    const auto rays = roundRays(random, items);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        // By kind: boxes without a shape, spheres, segments.
        int met[4] = {0, 0, 0, 0}, nearest = 0;
        for (const BoundRay& ray : rays) {
            const BoxHierarchyHandouts handed =
                walkEveryWay(hierarchy, ray.origin, ray.direction, ray.bound);
            NearestShape best;
            for (const auto& shaped : items) {
                const double t = firstHit(shaped, ray.origin, ray.direction, ray.bound);
                if (t < 0.0)
                    continue;
                ++met[static_cast<int>(shaped.shape.kind)];
                expectHandedByEvery(handed, shaped.item.index);
                best.keep(t, shaped.item.index);
            }
            const NearestShape walked = walkNearest(hierarchy, byIndex, ray, [](std::int32_t) {});
            EXPECT_EQ(walked.index, best.index);
            if (best.index >= 0) {
                ++nearest;
                EXPECT_EQ(walked.t, best.t);
            }
        }
        const std::pair<QxRayShape::Kind, int> least[] = {
            {QxRayShape::Kind::none, 150},
            {QxRayShape::Kind::sphere, 1500},
            {QxRayShape::Kind::segment, 1000}};
        for (const auto& [kind, count] : least)
            EXPECT_GT(met[static_cast<int>(kind)], count) << avx2 << static_cast<int>(kind);
        EXPECT_GT(nearest, 2000) << avx2;
    }
    QxTriangleBvh::useAvx2(saved);
}

// A hierarchy of spheres only, or of segments only, is walked on its lane
// filters alone: every shape a ray meets within the bound still goes to
// every walk exactly once, and the nearest walk finds the nearest hit with
// its object, also for the same rays with directions scaled to 1e-22 and
// 1e20 (their bounds scaled back), whose squares leave float's range (the
// sphere lanes are then all kept).
TEST(QxPrimitiveBoxHierarchy, HierarchiesOfOneRoundKindHandOutEveryShapeTheRayMeets) {
    std::mt19937 random(43u);
    std::vector<char> objects(2400);
    const auto clusters = roundClusters(random, 2400, objects);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const QxRayShape::Kind kind : {QxRayShape::Kind::sphere, QxRayShape::Kind::segment}) {
        std::vector<ShapedItem> items;
        std::copy_if(clusters.begin(), clusters.end(), std::back_inserter(items),
                     [kind](const ShapedItem& shaped) { return shaped.shape.kind == kind; });
        const auto byIndex = itemsByIndex(items);
        const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
        std::vector<BoundRay> rays;
        for (const BoundRay& ray : roundRays(random, items))
            for (const double scale : {1.0, 1e-22, 1e20})
                rays.push_back({ray.origin, ray.direction * scale, ray.bound / scale});
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            int met = 0, nearest = 0;
            for (const BoundRay& ray : rays) {
                const BoxHierarchyHandouts handed =
                    walkEveryWay(hierarchy, ray.origin, ray.direction, ray.bound);
                NearestShape best;
                for (const auto& shaped : items) {
                    const double t = firstHit(shaped, ray.origin, ray.direction, ray.bound);
                    if (t < 0.0)
                        continue;
                    ++met;
                    expectHandedByEvery(handed, shaped.item.index);
                    best.keep(t, shaped.item.index);
                }
                const NearestShape walked =
                    walkNearest(hierarchy, byIndex, ray, [](std::int32_t) {});
                EXPECT_EQ(walked.index, best.index);
                if (best.index >= 0) {
                    ++nearest;
                    EXPECT_EQ(walked.t, best.t);
                }
            }
            EXPECT_GT(met, 3000) << avx2 << static_cast<int>(kind);
            EXPECT_GT(nearest, 1500) << avx2 << static_cast<int>(kind);
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

// Shapes strung along a ray's line all pass the line test: the range
// check alone drops those behind the origin or beyond the bound, in every
// packet, whether some of its lanes stay or none.
TEST(QxPrimitiveBoxHierarchy, RoundPacketsDropShapesOnTheLineOutOfRange) {
    std::vector<char> objects(16);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool segments : {false, true}) {
        // Centres at x = k + 0.5 for k in [-8, 8), reaching 0.2 either way.
        std::vector<ShapedItem> items;
        for (int k = -8; k < 8; ++k) {
            const auto index = static_cast<std::int32_t>(items.size());
            const Qx3DPoint centre(k + 0.5, 0.0, 0.0);
            const void* object = &objects[static_cast<std::size_t>(index)];
            if (segments) {
                const Qx3DPoint half(0.1, 0.0, 0.0);
                items.push_back(itemOfSegment(centre - half, centre + half, 0.1, index, object));
            } else {
                QxRayShape sphere;
                sphere.kind = QxRayShape::Kind::sphere;
                sphere.points[0] = centre;
                sphere.radius = 0.2;
                items.push_back(itemOfShape(sphere, index, object));
            }
        }
        const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            // Along +x from 0 to 3: the shapes at 0.5, 1.5 and 2.5 (indices
            // 8, 9, 10); backwards from 0 to 2, those at -0.5 and -1.5.
            const struct {
                Qx3DPoint direction;
                double bound;
                std::vector<std::int32_t> met;
            } cases[] = {{{1.0, 0.0, 0.0}, 3.0, {8, 9, 10}},
                         {{-2.0, 0.0, 0.0}, 1.0, {6, 7}},
                         {{1.0, 0.0, 0.0}, 0.35, {8}}};
            for (const auto& c : cases) {
                std::vector<std::int32_t> handed;
                hierarchy.walk(Qx3DPoint(0.0, 0.0, 0.0), c.direction, c.bound,
                               [&](std::int32_t index) { handed.push_back(index); });
                std::sort(handed.begin(), handed.end());
                EXPECT_EQ(handed, c.met) << segments << avx2 << c.bound;
                std::vector<std::int32_t> searched;
                hierarchy.search(Qx3DPoint(0.0, 0.0, 0.0), c.direction, c.bound,
                                 [&](std::int32_t index) {
                                     searched.push_back(index);
                                     return false;
                                 });
                std::sort(searched.begin(), searched.end());
                EXPECT_EQ(searched, c.met) << segments << avx2 << c.bound;
            }
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

// Segments in one packet strung along a ray's line all pass its filter at
// the first bound: once a hit lowers the bound, the nearest walk hands out
// none of the packet's other lanes whose capsules lie wholly beyond it (a
// later packet would be filtered by the lowered bound the same way), and
// still every lane the lowered bound leaves in reach.
TEST(QxPrimitiveBoxHierarchy, SegmentLanesBeyondALoweredBoundAreNotHandedOut) {
    std::vector<char> objects(4);
    std::vector<ShapedItem> items;
    for (int k = 0; k < 4; ++k) {
        const Qx3DPoint centre(1.0 + k, 0.0, 0.0);
        const Qx3DPoint half(0.1, 0.0, 0.0);
        items.push_back(itemOfSegment(centre - half, centre + half, 0.1, k,
                                      &objects[static_cast<std::size_t>(k)]));
    }
    const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool avx2 : {false, true}) {
        QxTriangleBvh::useAvx2(avx2);
        // Lowered at the first lane below every capsule, or to within
        // reach of those at x = 1 and 2 only.
        for (const double lowered : {0.05, 2.5}) {
            double bound = 10.0;
            std::vector<std::int32_t> handed;
            hierarchy.walk(Qx3DPoint(0.0, 0.0, 0.0), Qx3DPoint(1.0, 0.0, 0.0), bound,
                           [&](std::int32_t index, const void*) {
                               if (handed.empty())
                                   bound = lowered;
                               handed.push_back(index);
                           });
            ASSERT_FALSE(handed.empty()) << avx2;
            // A capsule's near end along the ray: its centre less 0.2.
            for (std::size_t k = 1; k < handed.size(); ++k)
                EXPECT_LE(1.0 + handed[k] - 0.2, lowered) << avx2 << " " << lowered;
            if (lowered < 0.8) {
                EXPECT_EQ(handed.size(), 1u) << avx2;
            }
        }
        // Unlowered, every lane goes out.
        double bound = 10.0;
        int handed = 0;
        hierarchy.walk(Qx3DPoint(0.0, 0.0, 0.0), Qx3DPoint(1.0, 0.0, 0.0), bound,
                       [&](std::int32_t, const void*) { ++handed; });
        EXPECT_EQ(handed, 4) << avx2;
    }
    QxTriangleBvh::useAvx2(saved);
}

namespace {

// Spheres (or short segments' capsules) on the points of a 6 x 6 x 6
// lattice of unit spacing, every fifth point also holding a twin of its
// shape at a higher index (added after all the others, as items go in
// ascending index).
std::vector<ShapedItem> latticeOfShapes(bool segments, const std::vector<char>& objects) {
    std::vector<Qx3DPoint> points;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            for (int z = 0; z < 6; ++z)
                points.emplace_back(x, y, z);
    std::vector<ShapedItem> items;
    const auto add = [&](const Qx3DPoint& p) {
        const auto index = static_cast<std::int32_t>(items.size());
        const void* object = &objects[static_cast<std::size_t>(index)];
        if (segments) {
            const Qx3DPoint half(0.1, 0.05, -0.03);
            items.push_back(itemOfSegment(p - half, p + half, 0.15, index, object));
        } else {
            QxRayShape shape{};
            shape.kind = QxRayShape::Kind::sphere;
            shape.points[0] = p;
            shape.radius = 0.3;
            items.push_back(itemOfShape(shape, index, object));
        }
    };
    for (const Qx3DPoint& p : points)
        add(p);
    for (std::size_t k = 0; k < points.size(); k += 5)
        add(points[k]);
    return items;
}

// Rays along the lattice's rows (both ways, square and a little tilted),
// whose nearest shape hides the rest of the row, and rays from beside each
// point ending at it, whose nearest shape is often the only one met.
std::vector<BoundRay> latticeRays() {
    std::vector<BoundRay> rays;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            for (const double tilt : {0.0, 0.013}) {
                const double u = a, v = b;
                rays.push_back({{-2.0, u, v}, {1.0, tilt, -tilt}, 20.0});
                rays.push_back({{7.0, u, v}, {-1.0, -tilt, tilt}, 20.0});
                rays.push_back({{u, -2.0, v}, {tilt, 1.0, tilt}, 20.0});
                rays.push_back({{u, v, 7.0}, {-tilt, tilt, -1.0}, 20.0});
            }
    Qx3DPoint side(0.55, 0.41, -0.37);
    side.normalize();
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            for (int z = 0; z < 6; ++z)
                rays.push_back({Qx3DPoint(x, y, z) + side * 0.6, side * -1.0, 0.6});
    return rays;
}

} // namespace

// The nearest walk, its bound lowered to each better hit, must find what a
// loop over all items finds, however late the walk hands a primitive out:
// the nearest one hiding the rest of its row (the walk prunes what lies
// behind it), the nearest being the last one handed out, and of twins hit
// at the same t the higher index, whichever of the two comes first.
TEST(QxPrimitiveBoxHierarchy, NearestWalkKeepsTheNearestWhereverItComes) {
    const bool saved = QxTriangleBvh::usesAvx2();
    std::vector<char> objects(400);
    for (const bool segments : {false, true}) {
        const auto items = latticeOfShapes(segments, objects);
        const auto byIndex = itemsByIndex(items);
        const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            // Rays whose nearest is a twin, was handed out last, or hid
            // shapes the walk then did not hand out.
            int twins = 0, last = 0, hidden = 0;
            for (const BoundRay& ray : latticeRays()) {
                NearestShape best;
                int met = 0;
                for (const auto& shaped : items) {
                    const double t = firstHit(shaped, ray.origin, ray.direction, ray.bound);
                    if (t < 0.0)
                        continue;
                    ++met;
                    best.keep(t, shaped.item.index);
                }
                std::int32_t lastIndex = -1;
                int handed = 0;
                const NearestShape walked =
                    walkNearest(hierarchy, byIndex, ray, [&](std::int32_t index) {
                        ++handed;
                        lastIndex = index;
                    });
                ASSERT_EQ(walked.index, best.index)
                    << segments << avx2 << " ray from " << ray.origin.x << " " << ray.origin.y
                    << " " << ray.origin.z;
                if (best.index < 0)
                    continue;
                EXPECT_EQ(walked.t, best.t);
                twins += best.index >= 216 ? 1 : 0;
                last += lastIndex == best.index ? 1 : 0;
                hidden += handed < met ? 1 : 0;
            }
            EXPECT_GT(twins, 40) << segments << avx2;
            EXPECT_GT(last, 100) << segments << avx2;
            EXPECT_GT(hidden, 100) << segments << avx2;
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

namespace {

// The parameter at which the ray meets the triangle grown by 5e-5 of its
// weights within [0, bound] (meetsShape's test), else -1.
double triangleHit(const QxRayShape& s, const Qx3DPoint& o, const Qx3DPoint& d, double bound) {
    const Qx3DPoint e1 = s.points[1] - s.points[0], e2 = s.points[2] - s.points[0];
    const Qx3DPoint p = Qx3DPoint::cross(d, e2);
    const double det = Qx3DPoint::dot(e1, p);
    if (det == 0.0)
        return -1.0;
    const Qx3DPoint q = o - s.points[0];
    const double u = Qx3DPoint::dot(q, p) / det;
    const Qx3DPoint r = Qx3DPoint::cross(q, e1);
    const double v = Qx3DPoint::dot(d, r) / det;
    const double t = Qx3DPoint::dot(e2, r) / det;
    const bool in = u >= -5e-5 && v >= -5e-5 && 1.0 - u - v >= -5e-5 && t >= 0.0 && t <= bound;
    return in ? t : -1.0;
}

} // namespace

// The nearest walk and the shadow search of a hierarchy of triangles only,
// the nearest walk's bound lowered to each better hit: the AVX2 walks
// (which filter two leaves of one packet at once, the second by the bound
// the first's hits leave) hand out the same triangles in the same order as
// the SSE2 walks, and find the nearest a loop over all triangles finds.
TEST(QxPrimitiveBoxHierarchy, TrianglePairsGoOutAsSingleLeavesDo) {
    std::mt19937 random(47u);
    std::vector<char> objects(8000);
    const bool saved = QxTriangleBvh::usesAvx2();
    const auto items = triangleClusters(random, 2400, false, objects);
    const auto byIndex = itemsByIndex(items);
    const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
    const auto rays = triangleRays(random, items);
    int hits = 0, lowered = 0;
    for (const BoxRay& ray : rays) {
        NearestShape best;
        for (const auto& shaped : items) {
            const double t = triangleHit(shaped.shape, ray.origin, ray.direction, 1.0);
            if (t >= 0.0)
                best.keep(t, shaped.item.index);
        }
        std::vector<std::int32_t> handed[2], searched[2];
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            double bound = 1.0;
            NearestShape nearest;
            hierarchy.walk(ray.origin, ray.direction, bound, [&](std::int32_t index) {
                handed[avx2].push_back(index);
                const double t =
                    triangleHit(byIndex.at(index)->shape, ray.origin, ray.direction, bound);
                if (t < 0.0)
                    return;
                nearest.keep(t, index);
                bound = nearest.t;
            });
            ASSERT_EQ(nearest.index, best.index) << avx2;
            if (best.index >= 0) {
                EXPECT_EQ(nearest.t, best.t);
            }
            EXPECT_FALSE(hierarchy.search(ray.origin, ray.direction, 1.0, [&](std::int32_t index) {
                searched[avx2].push_back(index);
                return false;
            }));
        }
        EXPECT_EQ(handed[0], handed[1]);
        EXPECT_EQ(searched[0], searched[1]);
        hits += best.index >= 0 ? 1 : 0;
        lowered += handed[1].size() > 1 && best.index >= 0 ? 1 : 0;
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(lowered, 50);
    QxTriangleBvh::useAvx2(saved);
}

// The occlusion search hands each primitive's own object out with its
// index, as the nearest walk does: the same primitives in the same order as
// a test of the index alone, in hierarchies of triangles only (walked on
// their triangle packets), of mixed kinds, and of boxes kept aside.
TEST(QxPrimitiveBoxHierarchy, SearchHandsOutEachItemsOwnObject) {
    std::mt19937 random(37u);
    std::vector<char> objects(8000);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool mixed : {false, true}) {
        auto items = triangleClusters(random, 2400, mixed, objects);
        const auto rays = triangleRays(random, items);
        const double inf = std::numeric_limits<double>::infinity();
        ShapedItem aside{};
        aside.item = {{inf, inf, inf, -inf, -inf, -inf}, items.back().item.index + 1,
                      &objects[static_cast<std::size_t>(items.back().item.index + 1)]};
        items.push_back(aside);
        const auto byIndex = itemsByIndex(items);
        const QxPrimitiveBoxHierarchy hierarchy = shapedHierarchy(items);
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            std::size_t handed = 0;
            for (const BoxRay& ray : rays) {
                std::vector<std::int32_t> plain, paired;
                EXPECT_FALSE(hierarchy.search(ray.origin, ray.direction, 1.0, [&](std::int32_t index) {
                    plain.push_back(index);
                    return false;
                }));
                EXPECT_FALSE(hierarchy.search(
                    ray.origin, ray.direction, 1.0, [&](std::int32_t index, const void* object) {
                        paired.push_back(index);
                        EXPECT_EQ(object, byIndex.at(index)->item.object) << index;
                        return false;
                    }));
                EXPECT_EQ(paired, plain);
                handed += paired.size();
                // Ended by the first primitive the test takes, with its object.
                if (!plain.empty()) {
                    const std::int32_t first = plain.front();
                    EXPECT_TRUE(hierarchy.search(ray.origin, ray.direction, 1.0,
                                                 [&](std::int32_t index, const void* object) {
                                                     EXPECT_EQ(index, first);
                                                     EXPECT_EQ(object,
                                                               byIndex.at(index)->item.object);
                                                     return true;
                                                 }));
                }
            }
            EXPECT_GT(handed, rays.size());
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

// A hierarchy never walked in order, of triangles only, is built over the
// triangles' own boxes (its items' boxes are grown far beyond them): its
// nearest walk and occlusion search still hand out every triangle a ray
// meets (grown by 5e-5 of its weights, within the bound) once with its own
// object, and the nearest walk keeps the nearest hit; with other kinds
// among the triangles it is built as any other.
TEST(QxPrimitiveBoxHierarchy, TrianglesFiledByTheirOwnBoxesHandOutEveryTriangleTheRayMeets) {
    std::mt19937 random(53u);
    std::vector<char> objects(8000);
    const bool saved = QxTriangleBvh::usesAvx2();
    for (const bool mixed : {false, true}) {
        auto items = triangleClusters(random, 2400, mixed, objects);
        // Boxes grown well beyond the triangles, as the scene grows them.
        for (auto& shaped : items) {
            for (int k = 0; k < 3; ++k) {
                shaped.item.box[k] += 2e-3;
                shaped.item.box[k + 3] -= 2e-3;
            }
        }
        const auto byIndex = itemsByIndex(items);
        std::vector<QxPrimitiveBoxHierarchy::Item> boxes;
        std::vector<QxRayShape> shapes;
        for (const auto& shaped : items) {
            boxes.push_back(shaped.item);
            shapes.push_back(shaped.shape);
        }
        const QxPrimitiveBoxHierarchy hierarchy(boxes, 5e-5, shapes, false);
        const auto rays = triangleRays(random, items);
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            int met = 0, hits = 0;
            for (const BoxRay& ray : rays) {
                for (const double bound : {1.0, 0.7}) {
                    std::map<std::int32_t, int> walked, searched;
                    hierarchy.walk(ray.origin, ray.direction, bound,
                                   [&](std::int32_t index, const void* object) {
                                       ++walked[index];
                                       EXPECT_EQ(object, byIndex.at(index)->item.object) << index;
                                   });
                    EXPECT_FALSE(hierarchy.search(ray.origin, ray.direction, bound,
                                                  [&](std::int32_t index, const void* object) {
                                                      ++searched[index];
                                                      EXPECT_EQ(object,
                                                                byIndex.at(index)->item.object);
                                                      return false;
                                                  }));
                    for (const auto* handed : {&walked, &searched})
                        for (const auto& [index, times] : *handed)
                            EXPECT_EQ(times, 1) << index;
                    NearestShape best;
                    for (const auto& shaped : items) {
                        if (!meetsShape(shaped, ray.origin, ray.direction, bound))
                            continue;
                        ++met;
                        EXPECT_EQ(walked.count(shaped.item.index), 1u) << shaped.item.index;
                        EXPECT_EQ(searched.count(shaped.item.index), 1u) << shaped.item.index;
                        if (shaped.shape.kind != QxRayShape::Kind::triangle)
                            continue;
                        const double t =
                            triangleHit(shaped.shape, ray.origin, ray.direction, bound);
                        if (t >= 0.0)
                            best.keep(t, shaped.item.index);
                    }
                    double lowered = bound;
                    NearestShape nearest;
                    hierarchy.walk(ray.origin, ray.direction, lowered, [&](std::int32_t index) {
                        const ShapedItem& shaped = *byIndex.at(index);
                        if (shaped.shape.kind != QxRayShape::Kind::triangle)
                            return;
                        const double t =
                            triangleHit(shaped.shape, ray.origin, ray.direction, lowered);
                        if (t < 0.0)
                            return;
                        nearest.keep(t, index);
                        lowered = nearest.t;
                    });
                    ASSERT_EQ(nearest.index, best.index) << avx2;
                    if (best.index >= 0) {
                        EXPECT_EQ(nearest.t, best.t);
                        ++hits;
                    }
                }
            }
            EXPECT_GT(met, 400) << mixed;
            EXPECT_GT(hits, 200) << mixed;
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

namespace {

// Flat triangles in a few planes z = c, their corners on a grid of
// sixteenths (so that a ray along z from a grid point meets every triangle
// of one plane at the same t exactly, whichever leaves hold them), many
// overlapping, with tilted ones among them whose boxes span the planes (so
// that a leaf entered earlier often holds a hit beyond a later leaf's).
std::vector<ShapedItem> layeredTriangles(std::mt19937& random, int count,
                                         const std::vector<char>& objects) {
    std::uniform_int_distribution<int> grid(-64, 64), reach(2, 24), level(0, 5);
    std::vector<ShapedItem> items;
    for (std::int32_t index = 0; index < count; ++index) {
        const double x = grid(random) / 16.0, y = grid(random) / 16.0;
        const double a = reach(random) / 16.0, b = reach(random) / 16.0;
        const double z = level(random) * 0.5;
        QxRayShape shape{};
        shape.kind = QxRayShape::Kind::triangle;
        shape.points[0] = Qx3DPoint(x - a, y - b, z);
        shape.points[1] = Qx3DPoint(x + a, y - b, z);
        shape.points[2] = Qx3DPoint(x, y + b, z);
        if (index % 4 == 3) {
            shape.points[0].z = z - 1.0;
            shape.points[2].z = z + 1.5;
        }
        items.push_back(itemOfShape(shape, index, &objects[static_cast<std::size_t>(index)]));
    }
    return items;
}

} // namespace

// The nearest walk of a hierarchy of triangles only, its visitor lowering
// the bound to each better hit, finds what a loop over every triangle
// finds: a hit in one leaf beaten by a nearer one in a leaf opened later,
// and of triangles hit at the same t in different leaves the one of higher
// index, whenever the walk asks each triangle's test (the triangles kept
// last in a walk must be asked too), with either bound and on either walk.
TEST(QxPrimitiveBoxHierarchy, NearestTriangleWalkKeepsTheNearestAndTheHigherIndexOnTies) {
    std::mt19937 random(59u);
    std::vector<char> objects(3000);
    const bool saved = QxTriangleBvh::usesAvx2();
    const auto items = layeredTriangles(random, 3000, objects);
    const auto byIndex = itemsByIndex(items);
    std::vector<BoxRay> rays;
    std::uniform_int_distribution<int> grid(-64, 64);
    for (int i = 0; i < 600; ++i) {
        const Qx3DPoint at(grid(random) / 16.0, grid(random) / 16.0, -1.25);
        rays.push_back({at, Qx3DPoint(0.0, 0.0, 4.0)});
        rays.push_back({at + Qx3DPoint(0.0, 0.0, 5.0), Qx3DPoint(0.0, 0.0, -4.0)});
    }
    for (const bool walkedInOrder : {true, false}) {
        std::vector<QxPrimitiveBoxHierarchy::Item> boxes;
        std::vector<QxRayShape> shapes;
        for (const auto& shaped : items) {
            boxes.push_back(shaped.item);
            shapes.push_back(shaped.shape);
        }
        const QxPrimitiveBoxHierarchy hierarchy(boxes, 5e-5, shapes, walkedInOrder);
        std::map<std::int32_t, std::size_t> packetOf;
        const QxTriangleBvh& bvh = hierarchy.getBvh();
        for (std::size_t i = 0; i < bvh.getSlotCount(); ++i)
            if (bvh.holds(i))
                packetOf[~bvh.getPayload(i)] = i / 4;
        ASSERT_EQ(packetOf.size(), items.size());
        for (const bool avx2 : {false, true}) {
            QxTriangleBvh::useAvx2(avx2);
            // Rays whose nearest ties with a triangle of another packet, and
            // whose nearest went out after another triangle's hit.
            int ties = 0, beaten = 0;
            for (const BoxRay& ray : rays)
                for (const double start : {1.0, 0.6}) {
                    NearestShape best;
                    for (const auto& shaped : items) {
                        const double t = triangleHit(shaped.shape, ray.origin, ray.direction, start);
                        if (t >= 0.0)
                            best.keep(t, shaped.item.index);
                    }
                    // Another triangle hit at the same t, in another packet.
                    bool tie = false;
                    for (const auto& shaped : items)
                        tie |= shaped.item.index != best.index &&
                               triangleHit(shaped.shape, ray.origin, ray.direction, start) ==
                                   best.t &&
                               packetOf.at(shaped.item.index) != packetOf.at(best.index);
                    double bound = start;
                    NearestShape nearest;
                    bool hitBefore = false, bestAfterHit = false;
                    hierarchy.walk(ray.origin, ray.direction, bound,
                                   [&](std::int32_t index, const void* object) {
                                       const ShapedItem& shaped = *byIndex.at(index);
                                       EXPECT_EQ(object, shaped.item.object);
                                       const double t = triangleHit(shaped.shape, ray.origin,
                                                                    ray.direction, bound);
                                       if (t < 0.0)
                                           return;
                                       bestAfterHit |= hitBefore && index == best.index;
                                       hitBefore = true;
                                       nearest.keep(t, index);
                                       bound = nearest.t;
                                   });
                    ASSERT_EQ(nearest.index, best.index)
                        << walkedInOrder << avx2 << " ray from " << ray.origin.x << " "
                        << ray.origin.y << " " << ray.origin.z << " bound " << start;
                    if (best.index < 0)
                        continue;
                    EXPECT_EQ(nearest.t, best.t);
                    ties += tie ? 1 : 0;
                    beaten += bestAfterHit ? 1 : 0;
                }
            EXPECT_GT(ties, 300) << walkedInOrder << avx2;
            EXPECT_GT(beaten, 1000) << walkedInOrder << avx2;
        }
    }
    QxTriangleBvh::useAvx2(saved);
}

// The triangle hierarchy on inputs whose wide nodes and leaves are partly
// filled (1 to 9, 17, 64, 65 and 300 triangles; clustered, in a strip and
// stacked on one another): every triangle sits in exactly one leaf inside
// that leaf's box, and with either box test the nearest hit (t, then the
// lower payload), the occlusion verdict and the crossings in order are
// those of asking every triangle.

#include "geometry/QxRayTriangle.h"
#include "render/accel/QxTriangleBvh.h"
#include "tests/render/micro_triangle_bvh_test_hit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The stack matters for ties: coincident triangles are crossed at the same t, so the payload has
// to decide between them.
enum class FillLayout { cluster, strip, stack };

struct FillCase {
    // At least 1: the strip divides by it, and the ray test takes a remainder by the number of
    // triangles.
    int count;
    FillLayout layout;
};

// Gives names such as strip17. Test names must be unique and made of letters and digits, so the
// layout and the count are joined without a separator.
std::string fillName(const ::testing::TestParamInfo<FillCase>& info) {
    const char* layout = info.param.layout == FillLayout::cluster ? "cluster"
                         : info.param.layout == FillLayout::strip ? "strip"
                                                                  : "stack";
    return std::string(layout) + std::to_string(info.param.count);
}

std::vector<QxTriangleBvh::Triangle> fillTriangles(const FillCase& c) {
    // The seed depends on the count alone, so both tests get identical triangles for the same
    // case.
    std::mt19937 random(static_cast<unsigned>(c.count) * 7u + 3u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<QxTriangleBvh::Triangle> out;
    for (int i = 0; i < c.count; ++i) {
        Qx3DPoint p[3];
        if (c.layout == FillLayout::cluster) {
            const Qx3DPoint at(unit(random), unit(random), unit(random));
            for (auto& q : p)
                q = at + Qx3DPoint(unit(random), unit(random), unit(random)) * 0.3;
        } else if (c.layout == FillLayout::strip) {
            // Neighbours share edges along x.
            const double x = -1.0 + 2.0 * i / c.count, step = 2.0 / c.count;
            p[0] = Qx3DPoint(x, -0.5, 0.1 * (i % 3));
            p[1] = Qx3DPoint(x + step, i % 2 == 0 ? 0.5 : -0.5, 0.0);
            // For i = 2, 8, 14 and so on this corner equals p[1], giving a triangle of zero area
            // that must still sit in a leaf.
            p[2] = Qx3DPoint(x + step, 0.5, 0.1 * ((i + 1) % 3));
        } else {
            // Groups of three coincident triangles, groups a step apart in z.
            const double z = 0.1 * (i / 3);
            // i / 3 is an integer division: triangles 0 to 2 lie at z = 0, 3 to 5 at 0.1.
            p[0] = Qx3DPoint(-1.0, -1.0, z);
            p[1] = Qx3DPoint(1.0, -0.8, z + 0.05);
            p[2] = Qx3DPoint(-0.2, 1.0, z);
        }
        QxTriangleBvh::Triangle t{};
        for (int k = 0; k < 3; ++k) {
            t.corners[3 * k] = static_cast<float>(p[k].x);
            t.corners[3 * k + 1] = static_cast<float>(p[k].y);
            t.corners[3 * k + 2] = static_cast<float>(p[k].z);
        }
        // The payload is the input index, which lets the tests trace a triangle back after the
        // hierarchy has reordered it.
        t.payload = i;
        out.push_back(t);
    }
    return out;
}

class TriangleBvhFill : public ::testing::TestWithParam<FillCase> {};

// Walks the nodes from the root with an explicit stack, counting how often each node and each
// payload turns up.
TEST_P(TriangleBvhFill, EveryTriangleSitsInOneLeafInsideItsBox) {
    const std::vector<QxTriangleBvh::Triangle> triangles = fillTriangles(GetParam());
    const QxTriangleBvh bvh(triangles);
    const auto& nodes = bvh.getNodes();
    ASSERT_FALSE(nodes.empty());
    std::vector<int> seen(triangles.size(), 0);
    std::vector<int> reached(nodes.size(), 0);
    std::vector<std::uint32_t> open{0u};
    // The root is no slot's child, so its one visit is entered by hand.
    reached[0] = 1;
    while (!open.empty()) {
        const QxTriangleBvh::Node& node = nodes[open.back()];
        open.pop_back();
        for (int slot = 0; slot < QxTriangleBvh::width; ++slot) {
            // An unused slot is marked by an inverted x range: its lower plane lies above its
            // upper one.
            const bool used = node.planes[0][slot] <= node.planes[3][slot];
            if (!used) {
                EXPECT_EQ(node.count[slot], 0);
                continue;
            }
            // In a used slot a count of 0 means an inner node and child is a node index. Otherwise
            // child is the first triangle of a leaf: child 8 with count 3 covers 8, 9 and 10.
            if (node.count[slot] == 0) {
                // Fatal, because the index is used on the next line.
                ASSERT_LT(node.child[slot], nodes.size());
                ++reached[node.child[slot]];
                open.push_back(node.child[slot]);
                continue;
            }
            // A leaf's run starts a packet.
            EXPECT_EQ(node.child[slot] % 4, 0u);
            for (std::uint32_t i = node.child[slot]; i < node.child[slot] + node.count[slot];
                 ++i) {
                const QxTriangleBvh::Triangle t = bvh.getTriangle(i);
                ASSERT_GE(t.payload, 0);
                ASSERT_LT(static_cast<std::size_t>(t.payload), triangles.size());
                ++seen[static_cast<std::size_t>(t.payload)];
                for (int k = 0; k < 3; ++k)
                    for (int j = 0; j < 3; ++j) {
                        // No tolerance: the box has to enclose the stored corners themselves, and
                        // these must equal the input in value and corner order.
                        EXPECT_LE(node.planes[j][slot], t.corners[3 * k + j]);
                        EXPECT_GE(node.planes[j + 3][slot], t.corners[3 * k + j]);
                        EXPECT_EQ(t.corners[3 * k + j],
                                  triangles[static_cast<std::size_t>(t.payload)]
                                      .corners[3 * k + j]);
                    }
            }
        }
    }
    // 0 would mean a lost triangle, 2 one stored in two places.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 1) << "triangle " << i;
    // Every node is some slot's child, and only one's.
    for (std::size_t i = 0; i < reached.size(); ++i)
        EXPECT_EQ(reached[i], 1) << "node " << i;
}

TEST_P(TriangleBvhFill, WalksFindWhatAskingEveryTriangleFinds) {
    const std::vector<QxTriangleBvh::Triangle> triangles = fillTriangles(GetParam());
    const QxTriangleBvh bvh(triangles);
    // The box test is chosen by a static switch, so it is saved here and put back at the end. The
    // loop uses only EXPECT, since an ASSERT would return before the switch is restored.
    const bool saved = QxTriangleBvh::usesAvx2();
    std::mt19937 random(29u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int hits = 0;
    for (int r = 0; r < 400; ++r) {
        const Qx3DPoint origin(2.0 * unit(random), 2.0 * unit(random), 2.0 * unit(random));
        // Aimed at a triangle's inside, or anywhere.
        const auto& target = triangles[static_cast<std::size_t>(r) % triangles.size()].corners;
        // w0 lies between 0.2 and 0.5 and the other two share the rest equally: a draw of 0.5
        // gives 0.35, 0.325 and 0.325. All are positive and add up to 1, so the aim is inside the
        // triangle.
        const double w0 = 0.2 + 0.6 * std::fabs(unit(random)) / 2.0, w1 = (1.0 - w0) / 2.0;
        const Qx3DPoint aim(w0 * target[0] + w1 * target[3] + w1 * target[6],
                            w0 * target[1] + w1 * target[4] + w1 * target[7],
                            w0 * target[2] + w1 * target[5] + w1 * target[8]);
        // Not normalized, so an aimed ray meets its target at about t = 1.
        const Qx3DPoint direction =
            r % 3 == 0 ? Qx3DPoint(unit(random), unit(random), unit(random)) : aim - origin;
        // Odd rays get a bound between -0.5 and 1.5, which falls on either side of the aimed
        // crossing at 1. A negative bound must give no hit at all.
        const double bound = r % 2 == 0 ? 1e30 : 0.5 + unit(random);
        // Asking every triangle.
        double nearest = 1e30;
        std::int32_t nearestPayload = -1;
        std::vector<QxTriangleBvh::OrderedHit> all;
        bool blocked = false;
        for (const auto& t : triangles) {
            double at = 0.0;
            // Written as negated comparisons so that a NaN is rejected too.
            if (!bvhTestHit(t, origin, direction, at) || !(at >= 0.0) || !(at <= bound))
                continue;
            all.emplace_back(at, t.payload);
            blocked = true;
            if (at < nearest || (at == nearest && t.payload < nearestPayload)) {
                nearest = at;
                nearestPayload = t.payload;
            }
        }
        // The sorted list is what walkInOrder has to reproduce, ties included.
        std::sort(all.begin(), all.end());
        hits += nearestPayload >= 0 ? 1 : 0;
        for (const bool avx2 : {false, true}) {
            if (avx2 && !QxTriangleBvh::avx2Supported())
                continue;
            QxTriangleBvh::useAvx2(avx2);
            // The callback lowers this same variable, so later triangles are held to the nearest
            // hit so far.
            double best = bound;
            std::int32_t bestPayload = -1;
            std::vector<int> visits(triangles.size(), 0);
            bvh.walk(origin, direction, best, [&](std::size_t i) {
                const QxTriangleBvh::Triangle t = bvh.getTriangle(i);
                ++visits[static_cast<std::size_t>(t.payload)];
                double at = 0.0;
                // A hit equal to best is let through, because the payload may still decide the
                // tie.
                if (!bvhTestHit(t, origin, direction, at) || !(at >= 0.0) || !(at <= best))
                    return;
                // Leaves can offer triangles in any payload order, hence the tie rule. The test
                // for a negative bestPayload accepts a first hit lying exactly on the bound, where
                // at < best is false.
                if (at < best || bestPayload < 0 || t.payload < bestPayload) {
                    best = at;
                    bestPayload = t.payload;
                }
            });
            EXPECT_EQ(bestPayload, nearestPayload) << "ray " << r << " avx2 " << avx2;
            if (bestPayload >= 0) {
                // Exact equality holds because both sides run the same hit test on the same
                // corners. Without a hit the values differ by design: best stays at the bound and
                // nearest at 1e30.
                EXPECT_EQ(best, nearest) << "ray " << r << " avx2 " << avx2;
            }
            // No triangle may be offered twice during one walk.
            EXPECT_LE(*std::max_element(visits.begin(), visits.end()), 1) << "ray " << r;
            // Checked against the fixed bound, as any crossing within it is enough for occlusion.
            const bool found = bvh.search(origin, direction, bound, [&](std::size_t i) {
                double at = 0.0;
                return bvhTestHit(bvh.getTriangle(i), origin, direction, at) && at >= 0.0 &&
                       at <= bound;
            });
            EXPECT_EQ(found, blocked) << "ray " << r << " avx2 " << avx2;
            std::vector<QxTriangleBvh::OrderedHit> pending, taken;
            EXPECT_TRUE(bvh.walkInOrder(
                origin, direction, bound, pending,
                [&](std::size_t i, double& at) {
                    // The hit test writes the crossing into at, which the walk then uses for
                    // ordering.
                    return bvhTestHit(bvh.getTriangle(i), origin, direction, at) && at >= 0.0 &&
                           at <= bound;
                },
                [&](double at, std::int32_t payload) {
                    taken.emplace_back(at, payload);
                    // Returning true each time asks for the next crossing, so the walk runs to its
                    // end.
                    return true;
                }));
            // One comparison covers missing, repeated and misplaced crossings.
            EXPECT_EQ(taken, all) << "ray " << r << " avx2 " << avx2;
        }
    }
    QxTriangleBvh::useAvx2(saved);
    // Guards against a run that agrees only because the rays miss: more than 50 of the 400 must
    // hit.
    EXPECT_GT(hits, 50);
}

// Three layouts times thirteen counts give 39 cases, each run by both tests.
std::vector<FillCase> fillCases() {
    std::vector<FillCase> out;
    for (const FillLayout layout : {FillLayout::cluster, FillLayout::strip, FillLayout::stack})
        for (const int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 64, 65, 300})
            out.push_back({count, layout});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Inputs, TriangleBvhFill, ::testing::ValuesIn(fillCases()),
                         fillName);

} // namespace

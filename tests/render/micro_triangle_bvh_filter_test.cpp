// The triangle hierarchy's packet filter against the exact line: it may drop
// a lane only when the ray's line passes outside the triangle grown by 1e-4
// of its barycentric range, or meets its plane behind the origin or beyond
// the bound. Rays aimed just inside that grown border (one or two weights
// at -0.99e-4), on edges and corners, grazing the plane and from near and
// far origins must keep their lane on the four-lane filter and on the
// eight-lane AVX2 pair; of the lanes aimed well outside, the filter must
// still drop its share.

#include "render/accel/QxTriangleBvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using Exact = long double;

struct ExactPoint {
    Exact x, y, z;
};

ExactPoint operator-(const ExactPoint& a, const ExactPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

ExactPoint cross(const ExactPoint& a, const ExactPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Exact dot(const ExactPoint& a, const ExactPoint& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The line origin + t direction against the triangle's plane, in long
// double from the stored float corners: the weights of its crossing and t.
// False when the line runs along the plane.
bool exactCrossing(const QxTriangleBvh::Triangle& t, const Qx3DPoint& origin,
                   const Qx3DPoint& direction, Exact weights[3], Exact& at) {
    ExactPoint c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = {t.corners[3 * k], t.corners[3 * k + 1], t.corners[3 * k + 2]};
    const ExactPoint o{origin.x, origin.y, origin.z};
    const ExactPoint d{direction.x, direction.y, direction.z};
    Exact u[3];
    for (int k = 0; k < 3; ++k) {
        // The volume of the direction with the opposite edge, seen from the
        // origin: corner k's weight times det.
        const ExactPoint from = c[(k + 1) % 3] - o;
        const ExactPoint edge = c[(k + 2) % 3] - c[(k + 1) % 3];
        u[k] = dot(cross(d, from), edge);
    }
    const Exact det = u[0] + u[1] + u[2];
    if (det == 0)
        return false;
    for (int k = 0; k < 3; ++k)
        weights[k] = u[k] / det;
    at = dot(c[0] - o, cross(c[1] - o, c[2] - o)) / det;
    return true;
}

struct FilterCase {
    const char* name;
    double centre;   // the triangles' centre on every axis
    double triangle; // a triangle's extent
    // The least share of lanes well outside that the filter drops (far
    // from the origin, float rounding is wider than the small triangles).
    double drops;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

QxTriangleBvh::Triangle filterTriangle(std::mt19937& random, const Qx3DPoint& at, double size) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    QxTriangleBvh::Triangle t;
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint p = at + Qx3DPoint(unit(random), unit(random), unit(random)) * size;
        t.corners[3 * k] = static_cast<float>(p.x);
        t.corners[3 * k + 1] = static_cast<float>(p.y);
        t.corners[3 * k + 2] = static_cast<float>(p.z);
    }
    t.payload = 0;
    return t;
}

class TriangleBvhFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TriangleBvhFilter, KeepsEveryLaneWhoseLineMeetsTheGrownTriangle) {
    const FilterCase& c = GetParam();
    const bool avx2 = QxTriangleBvh::avx2Supported();
    std::mt19937 random(41u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int checked = 0, outside = 0, dropped = 0;
    for (int r = 0; r < 20000; ++r) {
        const Qx3DPoint centre(c.centre, c.centre, c.centre);
        std::array<QxTriangleBvh::Triangle, 4> lanes;
        for (auto& t : lanes)
            t = filterTriangle(random, centre, c.triangle);
        const int aimed = r % 4;
        const QxTriangleBvh::Triangle& target = lanes[static_cast<std::size_t>(aimed)];
        // The aim's weights: one or two on the grown border (just inside),
        // one on an edge, or, for one ray in five, well outside.
        const int kind = r % 5;
        double w[3] = {std::fabs(unit(random)) + 0.01, std::fabs(unit(random)) + 0.01, 0.0};
        const int k0 = (r / 5) % 3, k1 = (k0 + 1) % 3, k2 = (k0 + 2) % 3;
        const double border = kind == 0 ? -0.99e-4 : kind == 1 ? 0.0 : kind == 4 ? -0.01 : -0.99e-4;
        const double rest = 1.0 - border - (kind == 2 ? border : 0.0);
        const double share = w[0] / (w[0] + w[1]);
        w[k0] = border;
        if (kind == 2) {
            w[k1] = border;
            w[k2] = rest;
        } else {
            w[k1] = rest * share;
            w[k2] = rest * (1.0 - share);
        }
        Exact aim[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                aim[j] += static_cast<Exact>(w[k]) * target.corners[3 * k + j];
        const Qx3DPoint point(static_cast<double>(aim[0]), static_cast<double>(aim[1]),
                              static_cast<double>(aim[2]));
        const double reach = (r % 3 == 0 ? 2.0 : r % 3 == 1 ? 20.0 : 2000.0) * c.triangle;
        Qx3DPoint origin = point + Qx3DPoint(unit(random), unit(random), unit(random)) * reach;
        if (r % 7 == 3) {
            // Grazing: nearly in the plane.
            const Qx3DPoint a(target.corners[0], target.corners[1], target.corners[2]);
            const Qx3DPoint b(target.corners[3], target.corners[4], target.corners[5]);
            const Qx3DPoint e(target.corners[6], target.corners[7], target.corners[8]);
            const Qx3DPoint normal = Qx3DPoint::cross(b - a, e - a);
            if (normal.length() > 0.0) {
                const Qx3DPoint n = normal.normalized();
                Qx3DPoint inPlane = origin - point;
                inPlane = inPlane - n * Qx3DPoint::dot(inPlane, n);
                origin = point + inPlane + n * (inPlane.length() * 1e-4 * unit(random));
            }
        }
        const double length = r % 2 == 0 ? 1.0 : (r / 2) % 2 == 0 ? 1e-3 : 1e3;
        const Qx3DPoint direction = (point - origin) * length;
        QxTriangleBvh::Packet packet{};
        for (int l = 0; l < 4; ++l)
            QxTriangleBvh::fillPacketLane(packet, l, lanes[static_cast<std::size_t>(l)]);
        QxTriangleBvh::Ray ray = QxTriangleBvh::prepare(origin, direction);
        QxTriangleBvh::prepareFilter(ray, direction);
        Exact weights[3], at = 0;
        if (!ray.filter || !exactCrossing(target, origin, direction, weights, at))
            continue;
        const Exact lowest = std::min({weights[0], weights[1], weights[2]});
        // A bound just past the crossing, and none.
        const float just = std::nextafter(static_cast<float>(at * 1.000001L), 3e38f);
        const float bounds[2] = {just, 3e38f};
        const int bit = 1 << aimed;
        const bool unfiltered = (packet.unfiltered & static_cast<std::uint32_t>(bit)) != 0;
        for (const float bound : bounds) {
            const int kept = QxTriangleBvh::candidates(packet, ray, bound);
            const int line = QxTriangleBvh::candidates<false>(packet, ray, bound);
            int pair = kept, second = kept;
            if (avx2) {
                QxTriangleBvh::SecondPacket next;
                pair = QxTriangleBvh::candidatesAvx2(packet, packet, ray, bound, next);
                second = next.candidates(bound);
            }
            if (lowest >= -1e-4L && at >= 0 && at <= static_cast<Exact>(bound)) {
                ++checked;
                ASSERT_NE(kept & bit, 0) << "ray " << r << " weight " << static_cast<double>(lowest);
                ASSERT_NE(line & bit, 0) << "ray " << r;
                ASSERT_NE(pair & bit, 0) << "ray " << r;
                ASSERT_NE(second & bit, 0) << "ray " << r;
            } else if (kind == 4 && !unfiltered) {
                ++outside;
                dropped += (line & bit) == 0 ? 1 : 0;
            }
        }
    }
    // Most border rays met the grown triangle, and the filter still drops
    // lanes well outside it.
    EXPECT_GT(checked, 20000);
    EXPECT_GE(dropped, c.drops * outside);
}

// The outside test as the opening comment of QxTriangleBvh.h states it, one
// float operation at a time: the corners sheared as (c - s c_z) - o', the
// lane dropped when its smallest area is below -m and its largest above m.
int statedOutsideTest(const QxTriangleBvh::Packet& packet, const QxTriangleBvh::Ray& ray) {
    const auto first = [](const __m128& v) { return _mm_cvtss_f32(v); };
    const float s[2] = {first(ray.shear[0]), first(ray.shear[1])};
    const float o[2] = {first(ray.sheared[0]), first(ray.sheared[1])};
    const int axis[3] = {static_cast<int>(ray.axis[0] / 16), static_cast<int>(ray.axis[1] / 16),
                         static_cast<int>(ray.axis[2] / 16)};
    const float eps = 5.9604645e-8f;
    int dropped = 0;
    for (int l = 0; l < 4; ++l) {
        float x[3], y[3];
        float a = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float cz = packet.corners[k][axis[2]][l];
            const float px = s[0] * cz, py = s[1] * cz;
            const float qx = packet.corners[k][axis[0]][l] - px;
            const float qy = packet.corners[k][axis[1]][l] - py;
            x[k] = qx - o[0];
            y[k] = qy - o[1];
            a = std::max({a, std::fabs(x[k]), std::fabs(y[k])});
        }
        const auto area = [&](int i, int j) {
            const float p = x[i] * y[j];
            const float q = y[i] * x[j];
            return p - q;
        };
        const float u = area(2, 1), v = area(0, 2), w = area(1, 0);
        const float pair = std::fabs(u) + std::fabs(v);
        const float sum = pair + std::fabs(w);
        const float reach = packet.magnitude + first(ray.reach);
        const float delta = (32.0f * eps) * reach;
        const float grown = a + delta;
        const float linear = (4.0f * delta) * grown;
        const float square = a * a;
        const float quadratic = (6.0f * eps) * square;
        const float error = (linear + quadratic) + 1e-37f;
        const float relative = 1.001e-4f * sum;
        const float absolute = 2.001f * error;
        const float margin = relative + absolute;
        const float lowest = std::min({u, v, w}), highest = std::max({u, v, w});
        if (lowest < -margin && highest > margin)
            dropped |= 1 << l;
    }
    const int lanes = static_cast<int>(packet.lanes);
    return (lanes & ~dropped) | (lanes & static_cast<int>(packet.unfiltered));
}

// The filter against that statement on packets of every scale, rays aimed
// at the lanes' borders from inside to well outside 1e-4 of the weights:
// the same lanes bit for bit, on the four-lane filter and the AVX2 pairs.
TEST(TriangleBvhFilterBits, OutsideTestKeepsTheStatedLanesBitForBit) {
    const bool avx2 = QxTriangleBvh::avx2Supported();
    std::mt19937 random(43u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Centres and sizes: near the origin, far from it, huge, tiny; borders
    // from well inside to well outside 1e-4 of the weights.
    const double centres[] = {0.0, 1000.0, -5e4, 0.5, 3e6};
    const double sizes[] = {0.1, 0.002, 1e4, 0.005, 20.0};
    const double borders[] = {-0.5e-4, -0.9e-4, -1.0e-4, -1.1e-4, -1.5e-4, -3e-4, -1e-3};
    int compared = 0, close = 0, dropped = 0;
    for (int r = 0; r < 40000; ++r) {
        const int scene = r % 5;
        const Qx3DPoint centre(centres[scene], centres[scene] * 0.5, -centres[scene]);
        QxTriangleBvh::Packet packet{};
        std::array<QxTriangleBvh::Triangle, 4> lanes;
        for (int l = 0; l < 4; ++l) {
            lanes[static_cast<std::size_t>(l)] = filterTriangle(random, centre, sizes[scene]);
            QxTriangleBvh::fillPacketLane(packet, l, lanes[static_cast<std::size_t>(l)]);
        }
        // Aimed at a point of one lane's border (weights border, 1 - border
        // split at random), or at random near the packet.
        const QxTriangleBvh::Triangle& target = lanes[static_cast<std::size_t>(r % 4)];
        const double border = borders[(r / 5) % 7];
        const double share = 0.5 + 0.45 * unit(random);
        double weight[3] = {border, (1.0 - border) * share, (1.0 - border) * (1.0 - share)};
        std::swap(weight[0], weight[(r / 35) % 3]);
        Qx3DPoint aim;
        for (int k = 0; k < 3; ++k)
            aim = aim + Qx3DPoint(target.corners[3 * k], target.corners[3 * k + 1],
                                  target.corners[3 * k + 2]) *
                            weight[k];
        if (r % 9 == 4)
            aim = centre + Qx3DPoint(unit(random), unit(random), unit(random)) * sizes[scene];
        const double reach = (r % 3 == 0 ? 3.0 : r % 3 == 1 ? 50.0 : 5000.0) * sizes[scene];
        Qx3DPoint origin = aim + Qx3DPoint(unit(random), unit(random), unit(random)) * reach;
        if (r % 11 == 7)
            origin = Qx3DPoint(0.0, 0.0, 0.0);
        const Qx3DPoint direction = aim - origin;
        QxTriangleBvh::Ray ray = QxTriangleBvh::prepare(origin, direction);
        QxTriangleBvh::prepareFilter(ray, direction);
        if (!ray.filter)
            continue;
        const int stated = statedOutsideTest(packet, ray);
        ASSERT_EQ(QxTriangleBvh::candidates<false>(packet, ray, 3e38f), stated) << "ray " << r;
        // The range only drops more.
        ASSERT_EQ(QxTriangleBvh::candidates<true>(packet, ray, 3e38f) & ~stated, 0) << "ray " << r;
        if (avx2) {
            QxTriangleBvh::SecondPacket second;
            const int pair = QxTriangleBvh::candidatesAvx2(packet, packet, ray, 3e38f, second);
            ASSERT_EQ(pair, QxTriangleBvh::candidates<true>(packet, ray, 3e38f)) << "ray " << r;
            ASSERT_EQ(second.candidates(3e38f), pair) << "ray " << r;
            // The outside test on two packets at once: each half its own
            // packet's lanes (the second one's lanes reversed, or the aimed
            // lane alone with a magnitude of its own).
            QxTriangleBvh::Packet reversed{}, single{};
            for (int l = 0; l < 4; ++l)
                QxTriangleBvh::fillPacketLane(reversed, l, lanes[static_cast<std::size_t>(3 - l)]);
            QxTriangleBvh::fillPacketLane(single, 0, target);
            int next = -1;
            ASSERT_EQ(QxTriangleBvh::candidatesOutsideAvx2(packet, reversed, ray, next), stated)
                << "ray " << r;
            ASSERT_EQ(next, statedOutsideTest(reversed, ray)) << "ray " << r;
            ASSERT_EQ(QxTriangleBvh::candidatesOutsideAvx2(single, packet, ray, next),
                      statedOutsideTest(single, ray))
                << "ray " << r;
            ASSERT_EQ(next, stated) << "ray " << r;
        }
        ++compared;
        dropped += std::popcount(packet.lanes & ~static_cast<unsigned>(stated));
        // Aims whose lane the rounding bound decided: past 1e-4 of the
        // weights yet kept, or (the aim itself rounded) just at it.
        QxTriangleBvh::Packet alone{};
        QxTriangleBvh::fillPacketLane(alone, 0, target);
        const bool kept = (statedOutsideTest(alone, ray) & 1) != 0;
        close += kept == (border >= -1e-4) ? 0 : 1;
    }
    EXPECT_GT(compared, 35000);
    EXPECT_GT(dropped, 20000);
    EXPECT_GT(close, 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, TriangleBvhFilter,
    ::testing::Values(FilterCase{"UnitNearOrigin", 0.0, 0.1, 0.5},
                      FilterCase{"SmallFarFromOrigin", 1000.0, 0.002, 0.0},
                      FilterCase{"Huge", -5e4, 1e4, 0.5},
                      FilterCase{"TinyNearOrigin", 0.5, 0.005, 0.35}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

} // namespace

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

#include <array>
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

INSTANTIATE_TEST_SUITE_P(
    Triangles, TriangleBvhFilter,
    ::testing::Values(FilterCase{"UnitNearOrigin", 0.0, 0.1, 0.5},
                      FilterCase{"SmallFarFromOrigin", 1000.0, 0.002, 0.0},
                      FilterCase{"Huge", -5e4, 1e4, 0.5},
                      FilterCase{"TinyNearOrigin", 0.5, 0.005, 0.35}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

} // namespace

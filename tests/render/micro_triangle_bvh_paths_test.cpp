// The triangle hierarchy's box test runs on AVX2 where the processor has it
// and as two SSE2 halves elsewhere. Both must walk alike: on a tessellated
// sphere and a random soup, every walk (nearest hit, occlusion, crossings
// in order) hands out the same triangles in the same order with either, so
// that their hits (t, triangle, verdict) agree bit for bit; the rays both
// set up are the same, each coordinate taken from its own field; and the
// AVX2 filter of a packet pair keeps what the four-lane filter keeps of each
// packet.

#include "geometry/QxRayTriangle.h"
#include "render/accel/QxTriangleBvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

// Restores the walks' choice of box test when a test ends.
class BoxTestChoice {
public:
    BoxTestChoice()
        : saved(QxTriangleBvh::usesAvx2()), savedAvx512(QxTriangleBvh::usesAvx512()) {}
    ~BoxTestChoice() {
        QxTriangleBvh::useAvx2(saved);
        QxTriangleBvh::useAvx512(savedAvx512);
    }
    BoxTestChoice(const BoxTestChoice&) = delete;
    BoxTestChoice& operator=(const BoxTestChoice&) = delete;

private:
    bool saved, savedAvx512;
};

QxTriangleBvh::Triangle pathsTriangle(const Qx3DPoint& a, const Qx3DPoint& b,
                                           const Qx3DPoint& c, std::size_t index) {
    QxTriangleBvh::Triangle t;
    const Qx3DPoint* p[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        t.corners[3 * k] = static_cast<float>(p[k]->x);
        t.corners[3 * k + 1] = static_cast<float>(p[k]->y);
        t.corners[3 * k + 2] = static_cast<float>(p[k]->z);
    }
    t.payload = static_cast<std::int32_t>(index);
    return t;
}

std::vector<QxTriangleBvh::Triangle> pathsSphere() {
    std::vector<QxTriangleBvh::Triangle> out;
    const int rings = 80, segments = 120;
    const auto at = [&](int i, int j) {
        const double theta = std::numbers::pi * i / rings;
        const double phi = 2.0 * std::numbers::pi * j / segments;
        return Qx3DPoint(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         std::cos(theta));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            out.push_back(pathsTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), out.size()));
            out.push_back(pathsTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), out.size()));
        }
    return out;
}

std::vector<QxTriangleBvh::Triangle> pathsSoup() {
    std::mt19937 random(5u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<QxTriangleBvh::Triangle> out;
    for (int i = 0; i < 20000; ++i) {
        const Qx3DPoint c(unit(random), unit(random), unit(random));
        const auto corner = [&] {
            return c + Qx3DPoint(unit(random), unit(random), unit(random)) * 0.08;
        };
        const Qx3DPoint a = corner(), b = corner(), d = corner();
        out.push_back(pathsTriangle(a, b, d, out.size()));
    }
    return out;
}

bool pathsHit(const QxTriangleBvh& bvh, std::size_t i, const Qx3DPoint& origin,
              const Qx3DPoint& direction, double& t) {
    Qx3DPoint c[3];
    bvh.getCorners(i, c);
    double u = 0.0, v = 0.0;
    return intersectRayTriangle(c[0], c[1], c[2], direction, origin, t, u, v) && u >= -1e-6 &&
           v >= -1e-6 && u + v <= 1.0 + 1e-6;
}

// Everything the three walks hand out for one ray, and what they found:
// doubles as their bits. hits counts rays with a nearest hit.
std::vector<std::uint64_t> pathsTrace(const QxTriangleBvh& bvh, const Qx3DPoint& origin,
                                      const Qx3DPoint& direction, int& hits) {
    std::vector<std::uint64_t> out;
    double best = 1e30;
    std::int32_t bestPayload = -1;
    bvh.walk(origin, direction, best, [&](std::size_t i) {
        out.push_back(i);
        double t = 0.0;
        if (!pathsHit(bvh, i, origin, direction, t) || t < 1e-6)
            return;
        const std::int32_t payload = bvh.getPayload(i);
        if (t < best || (t == best && payload < bestPayload)) {
            best = t;
            bestPayload = payload;
        }
    });
    hits += bestPayload >= 0 ? 1 : 0;
    out.push_back(std::bit_cast<std::uint64_t>(best));
    out.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(bestPayload)));
    // A segment to a point beyond: occlusion within it.
    const Qx3DPoint segment = direction * 2.0;
    const double one = 1.0;
    const bool blocked = bvh.search(origin, segment, one, [&](std::size_t i) {
        out.push_back(i);
        double t = 0.0;
        return pathsHit(bvh, i, origin, segment, t) && t > 1e-6 && t <= 1.0;
    });
    out.push_back(blocked ? 1u : 0u);
    // Crossings in order, the walk ended after the third.
    std::vector<QxTriangleBvh::OrderedHit> pending;
    int taken = 0;
    const bool whole = bvh.walkInOrder(
        origin, segment, 1.0, pending,
        [&](std::size_t i, double& t) { return pathsHit(bvh, i, origin, segment, t); },
        [&](double t, std::int32_t payload) {
            out.push_back(std::bit_cast<std::uint64_t>(t));
            out.push_back(static_cast<std::uint64_t>(payload));
            return ++taken < 3;
        });
    out.push_back(whole ? 1u : 0u);
    return out;
}

// The bits of every number of a prepared ray, filter included (added by
// prepareFilterAvx2 with avx2Filter).
std::vector<std::uint32_t> pathsRayBits(QxTriangleBvh::Ray ray, const Qx3DPoint& direction,
                                        bool avx2Filter = false) {
    if (avx2Filter)
        QxTriangleBvh::prepareFilterAvx2(ray, direction);
    else
        QxTriangleBvh::prepareFilter(ray, direction);
    std::vector<std::uint32_t> out;
    const auto add = [&](const __m128& v) {
        alignas(16) std::uint32_t lanes[4];
        _mm_store_ps(reinterpret_cast<float*>(lanes), v);
        out.insert(out.end(), lanes, lanes + 4);
    };
    const auto addRow = [&](const float (&row)[8]) {
        for (const float lane : row)
            out.push_back(std::bit_cast<std::uint32_t>(lane));
    };
    for (int k = 0; k < 3; ++k) {
        addRow(ray.nearOrigin[k]);
        addRow(ray.farOrigin[k]);
        addRow(ray.inverse[k]);
        add(ray.origin[k]);
        add(ray.shear[k]);
        const std::uint64_t reciprocal = std::bit_cast<std::uint64_t>(ray.reciprocal[k]);
        out.insert(out.end(), {ray.nearPlane[k], ray.farPlane[k], ray.axis[k],
                               static_cast<std::uint32_t>(reciprocal),
                               static_cast<std::uint32_t>(reciprocal >> 32)});
    }
    add(ray.reach);
    add(ray.sheared[0]);
    add(ray.sheared[1]);
    add(ray.rounded);
    out.insert(out.end(), {ray.valid ? 1u : 0u, ray.filter ? 1u : 0u});
    return out;
}

TEST(TriangleBvhRays, Avx2AndSse2PrepareTheSameRayBitForBit) {
    if (!QxTriangleBvh::avx2Supported())
        GTEST_SKIP() << "this processor has no AVX2";
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double most = std::numeric_limits<double>::max();
    // Coordinates that round to float either way, exactly, to zero, to the
    // float range's ends and beyond, and that are not numbers.
    const std::vector<double> origins = {0.0,    -0.0,    0.1,   -0.3,  1.0 + 0x1p-30, -5e-46,
                                         1e-40,  3e38,    -1e37, 1e38,  2.5,           inf,
                                         nan,    -7.25e3};
    // Components along an axis, tiny, huge and not numbers.
    const std::vector<double> directions = {0.0,  -0.0, 1.0,    -1.0, 0.6,  -0.8, 1e-300,
                                            -4e-320, 1e-31, 1e31, most, -most, inf, nan};
    std::mt19937 random(29u);
    std::uniform_int_distribution<std::size_t> pickOrigin(0, origins.size() - 1);
    std::uniform_int_distribution<std::size_t> pickDirection(0, directions.size() - 1);
    for (int r = 0; r < 20000; ++r) {
        const Qx3DPoint origin(origins[pickOrigin(random)], origins[pickOrigin(random)],
                               origins[pickOrigin(random)]);
        const Qx3DPoint direction(directions[pickDirection(random)],
                                  directions[pickDirection(random)],
                                  directions[pickDirection(random)]);
        ASSERT_EQ(pathsRayBits(QxTriangleBvh::prepare(origin, direction), direction),
                  pathsRayBits(QxTriangleBvh::prepareAvx2(origin, direction), direction))
            << "ray " << r;
        // The filters of a valid ray (an invalid one is never walked: of
        // two not-a-number operands, which one's bits a product keeps is
        // the compiler's choice of operand order).
        const QxTriangleBvh::Ray prepared = QxTriangleBvh::prepare(origin, direction);
        if (prepared.valid) {
            ASSERT_EQ(pathsRayBits(prepared, direction), pathsRayBits(prepared, direction, true))
                << "ray " << r;
        }
    }
}

// The filter's numbers of ordinary rays, each largest axis in turn and both
// signs: the AVX2 filter's bits are the SSE2 filter's.
TEST(TriangleBvhRays, Avx2AndSse2FiltersTheSameRayBitForBit) {
    if (!QxTriangleBvh::avx2Supported())
        GTEST_SKIP() << "this processor has no AVX2";
    std::mt19937 random(31u);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_real_distribution<double> component(-1.0, 1.0);
    for (int r = 0; r < 3000; ++r) {
        const Qx3DPoint origin(coordinate(random), coordinate(random), coordinate(random));
        double d[3] = {component(random), component(random), component(random)};
        // Along x, y or z mostly, ties between the two largest now and then.
        d[r % 3] = (r % 2 == 0 ? 3.0 : -3.0) + component(random);
        if (r % 7 == 0)
            d[(r + 1) % 3] = -d[r % 3];
        const Qx3DPoint direction(d[0], d[1], d[2]);
        const QxTriangleBvh::Ray ray = QxTriangleBvh::prepareAvx2(origin, direction);
        ASSERT_TRUE(ray.valid);
        const std::vector<std::uint32_t> sse2 = pathsRayBits(ray, direction);
        ASSERT_EQ(sse2, pathsRayBits(ray, direction, true)) << "ray " << r;
    }
}

// Each coordinate of the origin and the direction lands in its own axis:
// the rounded origin, the direction's reciprocal and the plane rows its
// sign picks, on points written field by field just before, as a shadow
// segment's direction is.
TEST(TriangleBvhRays, Avx2PrepareTakesEachCoordinateFromItsOwnField) {
    if (!QxTriangleBvh::avx2Supported())
        GTEST_SKIP() << "this processor has no AVX2";
    const double origins[][3] = {{0.25, -1.5, 3.0}, {-7.0, 0.5, -0.125}, {2.0, 2.5, -3.5}};
    const double directions[][3] = {{0.5, -2.0, 4.0}, {-8.0, 0.25, 1.0}, {3.0, -0.75, -1.5}};
    for (const auto& o : origins)
        for (const auto& d : directions) {
            Qx3DPoint origin, direction;
            origin.x = o[0];
            origin.y = o[1];
            origin.z = o[2];
            direction.x = d[0];
            direction.y = d[1];
            direction.z = d[2];
            const QxTriangleBvh::Ray ray = QxTriangleBvh::prepareAvx2(origin, direction);
            ASSERT_TRUE(ray.valid);
            alignas(16) float rounded[4];
            _mm_store_ps(rounded, ray.rounded);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(rounded[k], static_cast<float>(o[k])) << "axis " << k;
                EXPECT_EQ(ray.reciprocal[k], 1.0 / d[k]) << "axis " << k;
                EXPECT_EQ(ray.inverse[k][7], static_cast<float>(1.0 / d[k]))
                    << "axis " << k;
                // Low planes from byte 0, high ones from 96, a row of 32 bytes an axis.
                EXPECT_EQ(ray.nearPlane[k], 32u * static_cast<std::uint32_t>(k) +
                                                (d[k] > 0.0 ? 0u : 96u))
                    << "axis " << k;
            }
        }
}

// A packet of four triangles around the point aim, each lane's corners
// spread by size (some lanes pass, some miss the ray).
QxTriangleBvh::Packet pathsPacket(std::mt19937& random, const Qx3DPoint& aim, double size,
                                       std::uint32_t lanes) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    QxTriangleBvh::Packet packet{};
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < 3; ++k) {
            const Qx3DPoint c =
                aim + Qx3DPoint(unit(random), unit(random), unit(random)) * size;
            const double xyz[3] = {c.x, c.y, c.z};
            for (int j = 0; j < 3; ++j) {
                packet.corners[k][j][l] = static_cast<float>(xyz[j]);
                packet.magnitude =
                    std::max(packet.magnitude, std::fabs(packet.corners[k][j][l]));
            }
        }
    packet.lanes = lanes;
    return packet;
}

TEST(TriangleBvhRays, PacketPairsOnAvx2KeepTheLanesOfEachPacketAlone) {
    if (!QxTriangleBvh::avx2Supported())
        GTEST_SKIP() << "this processor has no AVX2";
    std::mt19937 random(29u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Bounds as multiples of the distance to the triangles: all behind, at,
    // just beyond and far beyond them.
    const double bounds[] = {0.25, 0.999, 1.0, 1.001, 1.5, 1e30};
    const std::uint32_t lanes[] = {15u, 1u, 7u, 0u};
    int kept = 0, dropped = 0;
    for (int r = 0; r < 2000; ++r) {
        const Qx3DPoint origin(3.0 * unit(random), 3.0 * unit(random), 3.0 * unit(random));
        const Qx3DPoint aim(0.5 * unit(random), 0.5 * unit(random), 0.5 * unit(random));
        const Qx3DPoint direction = r % 5 == 0 ? Qx3DPoint(0.0, 0.0, -1.0) : aim - origin;
        const double size = r % 3 == 0 ? 0.01 : 0.3;
        QxTriangleBvh::Packet first = pathsPacket(random, aim, size, lanes[r % 4]);
        QxTriangleBvh::Packet next = pathsPacket(random, aim, size, lanes[(r / 4) % 4]);
        first.unfiltered = r % 7 == 0 ? 2u : 0u;
        next.unfiltered = r % 11 == 0 ? 4u : 0u;
        QxTriangleBvh::Ray ray = QxTriangleBvh::prepare(origin, direction);
        QxTriangleBvh::prepareFilter(ray, direction);
        for (const double a : bounds)
            for (const double b : bounds) {
                QxTriangleBvh::SecondPacket second;
                const int pair = QxTriangleBvh::candidatesAvx2(
                    first, next, ray, static_cast<float>(a), second);
                ASSERT_EQ(pair, QxTriangleBvh::candidates(first, ray, static_cast<float>(a)))
                    << "ray " << r;
                const int alone = QxTriangleBvh::candidates(next, ray, static_cast<float>(b));
                ASSERT_EQ(second.candidates(static_cast<float>(b)), alone) << "ray " << r;
                kept += std::popcount(static_cast<unsigned>(alone));
                dropped += std::popcount(next.lanes & ~static_cast<unsigned>(alone));
            }
    }
    // Both kinds of lane came up.
    EXPECT_GT(kept, 1000);
    EXPECT_GT(dropped, 1000);
}

struct PathsCase {
    const char* name;
    std::vector<QxTriangleBvh::Triangle> (*make)();
};

class TriangleBvhPaths : public ::testing::TestWithParam<PathsCase> {};

// Ray r of a paths comparison: from inside and outside the scene; every
// third axis-parallel.
void pathsRay(std::mt19937& random, int r, Qx3DPoint& origin, Qx3DPoint& direction) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double reach = r % 2 == 0 ? 1.0 : 3.0;
    origin = Qx3DPoint(reach * unit(random), reach * unit(random), reach * unit(random));
    direction = Qx3DPoint(unit(random), unit(random), unit(random));
    if (r % 3 == 0)
        direction =
            Qx3DPoint(r % 9 == 0 ? 1.0 : 0.0, r % 9 == 3 ? -1.0 : 0.0, r % 9 == 6 ? 1.0 : 0.0);
}

TEST_P(TriangleBvhPaths, Avx2AndSse2WalksHandOutTheSameHits) {
    if (!QxTriangleBvh::avx2Supported())
        GTEST_SKIP() << "this processor has no AVX2";
    const BoxTestChoice restore;
    const QxTriangleBvh bvh(GetParam().make());
    std::mt19937 random(17u);
    int hits = 0;
    for (int r = 0; r < 3000; ++r) {
        Qx3DPoint origin, direction;
        pathsRay(random, r, origin, direction);
        QxTriangleBvh::useAvx2(false);
        const std::vector<std::uint64_t> sse2 = pathsTrace(bvh, origin, direction, hits);
        QxTriangleBvh::useAvx2(true);
        // The AVX2 walk itself, not the AVX-512 one.
        QxTriangleBvh::useAvx512(false);
        ASSERT_TRUE(QxTriangleBvh::usesAvx2());
        ASSERT_FALSE(QxTriangleBvh::usesAvx512());
        int unused = 0;
        const std::vector<std::uint64_t> avx2 = pathsTrace(bvh, origin, direction, unused);
        ASSERT_EQ(sse2, avx2) << "ray " << r;
    }
    // The rays did meet the scene.
    EXPECT_GT(hits, 1000);
}

// The AVX-512 walks hand out what the AVX2 ones do, in the same order, and
// end at the same hits.
TEST_P(TriangleBvhPaths, Avx512AndAvx2WalksHandOutTheSameHits) {
    if (!QxTriangleBvh::avx512Supported())
        GTEST_SKIP() << "this processor has no AVX-512: the AVX-512 walks are not run";
    const BoxTestChoice restore;
    const QxTriangleBvh bvh(GetParam().make());
    std::mt19937 random(19u);
    int hits = 0;
    for (int r = 0; r < 3000; ++r) {
        Qx3DPoint origin, direction;
        pathsRay(random, r, origin, direction);
        QxTriangleBvh::useAvx2(true);
        QxTriangleBvh::useAvx512(false);
        const std::vector<std::uint64_t> avx2 = pathsTrace(bvh, origin, direction, hits);
        QxTriangleBvh::useAvx512(true);
        ASSERT_TRUE(QxTriangleBvh::usesAvx512());
        int unused = 0;
        const std::vector<std::uint64_t> avx512 = pathsTrace(bvh, origin, direction, unused);
        ASSERT_EQ(avx2, avx512) << "ray " << r;
    }
    EXPECT_GT(hits, 1000);
}

// A nearest-hit visitor that is told of the leaf runs whose packets start
// loading, and checks that each triangle handed out lies in one told before.
struct TouchingVisit {
    const QxTriangleBvh& bvh;
    const Qx3DPoint& origin;
    const Qx3DPoint& direction;
    double& best;
    std::vector<std::uint64_t>& out;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> touched;
    int untold = 0;

    void touchLeaf(std::uint32_t first, std::uint32_t count) {
        touched.emplace_back(first, count);
    }
    void operator()(std::size_t i) {
        bool told = false;
        for (const auto& [first, count] : touched)
            told = told || (i >= first && i < first + count);
        untold += told ? 0 : 1;
        out.push_back(i);
        double t = 0.0;
        if (pathsHit(bvh, i, origin, direction, t) && t >= 1e-6 && t < best)
            best = t;
    }
};

TEST_P(TriangleBvhPaths, LeavesAreToldBeforeTheirTrianglesAndTheWalkStaysTheSame) {
    const BoxTestChoice restore;
    const QxTriangleBvh bvh(GetParam().make());
    std::mt19937 random(23u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int handedOut = 0;
    for (const bool avx2 : {false, true}) {
        if (avx2 && !QxTriangleBvh::avx2Supported())
            continue;
        QxTriangleBvh::useAvx2(avx2);
        for (int r = 0; r < 1000; ++r) {
            // Aimed at a point of the scene's cube.
            const Qx3DPoint origin(3.0 * unit(random), 3.0 * unit(random), 3.0 * unit(random));
            const Qx3DPoint direction =
                Qx3DPoint(0.7 * unit(random), 0.7 * unit(random), 0.7 * unit(random)) - origin;
            std::vector<std::uint64_t> plain;
            double best = 1e30;
            bvh.walk(origin, direction, best, [&](std::size_t i) {
                plain.push_back(i);
                double t = 0.0;
                if (pathsHit(bvh, i, origin, direction, t) && t >= 1e-6 && t < best)
                    best = t;
            });
            std::vector<std::uint64_t> touching;
            double touchingBest = 1e30;
            TouchingVisit visit{bvh, origin, direction, touchingBest, touching, {}, 0};
            bvh.walk(origin, direction, touchingBest, visit);
            ASSERT_EQ(plain, touching) << "ray " << r;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(best),
                      std::bit_cast<std::uint64_t>(touchingBest));
            ASSERT_EQ(visit.untold, 0) << "ray " << r;
            handedOut += static_cast<int>(touching.size());
        }
    }
    EXPECT_GT(handedOut, 1000);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TriangleBvhPaths,
                         ::testing::Values(PathsCase{"sphere", pathsSphere},
                                           PathsCase{"soup", pathsSoup}),
                         [](const ::testing::TestParamInfo<PathsCase>& info) {
                             return info.param.name;
                         });

} // namespace

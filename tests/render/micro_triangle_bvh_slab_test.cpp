// The triangle hierarchy's node test: each slab parameter is one fused
// multiply-subtract, p * inverse - product, on AVX2 and worked out in double
// with SSE2. Both must round it as std::fma does, to the bit (near ties
// whose exact value a double cannot hold included), and neither may drop a
// box that a ray touches: at a corner, along an edge or a face, from far
// away, along an axis, with huge and tiny direction scales. The lean AVX2
// set-up must give the full one's numbers.

#include "render/accel/QxTriangleBvh.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using Node = QxTriangleBvh::Node;
using Ray = QxTriangleBvh::Ray;

// A ray whose x slab works with inverse and the products near and far
// (each plane read as its row says: near planes the low ones), y and z
// with inverse 1 and products 0.
Ray slabRay(float inverse, float near, float far) {
    Ray ray = QxTriangleBvh::prepare(Qx3DPoint(0.0, 0.0, 0.0), Qx3DPoint(1.0, 1.0, 1.0));
    ray.inverses = _mm_setr_ps(inverse, 1.0f, 1.0f, 1.0f);
    ray.nearProduct = _mm_setr_ps(near, 0.0f, 0.0f, 0.0f);
    ray.farProduct = _mm_setr_ps(far, 0.0f, 0.0f, 0.0f);
    return ray;
}

// Slots whose x planes are low[s] and high[s], y and z from -1 to 10: each
// slot's near parameter is its x one (or 0), its far one at most 10.
Node slabNode(const float low[8], const float high[8]) {
    Node node{};
    for (int s = 0; s < 8; ++s) {
        node.planes[0][s] = low[s];
        node.planes[3][s] = high[s];
        for (int k : {1, 2}) {
            node.planes[k][s] = -1.0f;
            node.planes[k + 3][s] = 10.0f;
        }
    }
    return node;
}

// What meet must give for node, from std::fma: the mask and the entries.
int expectedSlabs(const Node& node, float inverse, float near, float far, float bound,
                  float entry[8]) {
    const QxTriangleBvh::ConstantRows& rows = QxTriangleBvh::constantRows;
    int mask = 0;
    for (int s = 0; s < 8; ++s) {
        const float a = std::fma(node.planes[0][s], inverse, -near);
        const float b = std::fma(node.planes[3][s], inverse, -far);
        // As the test's max and min take them: a NaN operand gives the
        // second operand.
        const auto max = [](float x, float y) { return x > y ? x : y; };
        const auto min = [](float x, float y) { return x < y ? x : y; };
        const float n = max(max(max(0.0f, a), node.planes[1][s]), node.planes[2][s]);
        const float f = min(min(min(bound, b), node.planes[4][s]), node.planes[5][s]);
        mask |= (n <= f * rows.farGrowth[0] ? 1 : 0) << s;
        entry[s] = n * rows.entryShrink[0];
    }
    return mask;
}

void expectSlabs(const Node& node, const Ray& ray, float inverse, float near, float far,
                 float bound, int& cases) {
    float expected[8], sse2[8];
    const int mask = expectedSlabs(node, inverse, near, far, bound, expected);
    EXPECT_EQ(QxTriangleBvh::meet(node, ray, bound, sse2), mask);
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(sse2[s]), std::bit_cast<std::uint32_t>(expected[s]))
            << "slot " << s << ": " << sse2[s] << " against " << expected[s];
    if (QxTriangleBvh::avx2Supported()) {
        float avx2[8];
        EXPECT_EQ(QxTriangleBvh::meetAvx2(node, ray, bound, avx2), mask);
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(avx2[s]),
                      std::bit_cast<std::uint32_t>(expected[s]))
                << "slot " << s;
    }
    ++cases;
}

TEST(TriangleBvhSlabs, BothTestsRoundEachSlabAsOneFusedMultiplySubtract) {
    int cases = 0;
    // p * i = 1 + 2^-24 and 1 + 3 * 2^-24 (2^24 + 1 = 97 * 172961, 2^24 + 3
    // = 1549 * 10831), halfway between two floats; 2^-60 off that the exact
    // difference lies just to one side, which rounding to double first
    // loses (it leaves the tie, and ties go to even).
    const float pairs[][2] = {{97.0f / 128.0f, 172961.0f / 131072.0f},
                              {1549.0f / 2048.0f, 10831.0f / 8192.0f}};
    for (const auto& pair : pairs)
        for (const float product : {0x1p-60f, -0x1p-60f, 0x1p-80f, -0x1p-80f})
            for (const float sign : {1.0f, -1.0f}) {
                const float p = sign * pair[0], inverse = pair[1];
                const float low[8] = {p, -p, p, -p, p, p, -p, 0.5f};
                const float high[8] = {p, -p, 2.0f * p, 2.0f, 3.0f, p, 1.0f, 0.5f};
                expectSlabs(slabNode(low, high), slabRay(inverse, sign * product, product), inverse,
                            sign * product, product, 20.0f, cases);
            }
    // Random planes, inverses and products over wide exponent ranges (most
    // differences need more than a double's digits), and infinite planes
    // as an empty slot has.
    std::mt19937 random(47u);
    std::uniform_int_distribution<std::uint32_t> mantissa(0u, (1u << 23) - 1u);
    std::uniform_int_distribution<int> exponent(-40, 40), coin(0, 1), slot(0, 9);
    const auto number = [&](int spread) {
        const float m = std::bit_cast<float>(0x3f800000u | mantissa(random));
        return (coin(random) != 0 ? m : -m) * std::ldexp(1.0f, exponent(random) % spread);
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (int r = 0; r < 4000; ++r) {
        const float inverse = number(r % 3 == 0 ? 41 : 8);
        const float near = number(41), far = number(41);
        float low[8], high[8];
        for (int s = 0; s < 8; ++s) {
            const int kind = slot(random);
            low[s] = kind == 0 ? inf : number(r % 2 == 0 ? 41 : 10);
            high[s] = kind == 0 ? -inf : kind == 1 ? low[s] : number(r % 2 == 0 ? 41 : 10);
        }
        expectSlabs(slabNode(low, high), slabRay(inverse, near, far), inverse, near, far,
                    r % 4 == 0 ? 3.0e38f : 50.0f, cases);
    }
    EXPECT_EQ(cases, 4016);
}

// A box of float corners and a point on its surface.
struct Touch {
    float low[3], high[3];
    double point[3];
};

// A random box around the origin's neighbourhood, scaled by size, and a
// point of its surface: a corner, a point of an edge or of a face.
Touch randomTouch(std::mt19937& random, double size) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0), part(0.0, 1.0);
    std::uniform_int_distribution<int> pick(0, 7), kindOf(0, 2), axisOf(0, 2);
    Touch t;
    for (int k = 0; k < 3; ++k) {
        const float a = static_cast<float>(size * unit(random));
        const float b = static_cast<float>(a + size * part(random) + size * 1e-3);
        t.low[k] = a;
        t.high[k] = b;
    }
    const int corner = pick(random), kind = kindOf(random), free = axisOf(random);
    for (int k = 0; k < 3; ++k) {
        t.point[k] = (corner >> k & 1) != 0 ? t.high[k] : t.low[k];
        // An edge frees one coordinate, a face two (floats, so that the
        // ray's direction to the point is exact).
        const bool freed = (kind == 1 && k == free) || (kind == 2 && k != free);
        if (freed)
            t.point[k] = static_cast<float>(t.low[k] + (t.high[k] - t.low[k]) * part(random));
    }
    return t;
}

TEST(TriangleBvhSlabs, NoTestDropsABoxTheRayTouches) {
    std::mt19937 random(53u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> axisOf(0, 2), emptyOf(0, 3);
    const double sizes[] = {1.0, 1e-3, 300.0};
    // Distances of the origin (times the box's size) and direction scales
    // (powers of two, so that the touching parameter stays exact; inverses
    // within the float range, below the 1e30 a zero component gets).
    const double distances[] = {0.5, 3.0, 1e4};
    const int scales[] = {0, -60, 40, -40, 100};
    int touched = 0;
    for (int r = 0; r < 6000; ++r) {
        const double size = sizes[r % 3];
        const Touch t = randomTouch(random, size);
        // From an origin at that distance: along one axis every fifth ray.
        double d[3];
        const double reach = distances[(r / 3) % 3] * size;
        const int along = axisOf(random);
        for (int k = 0; k < 3; ++k)
            d[k] = r % 5 == 0 ? (k == along ? (unit(random) < 0.0 ? -reach : reach) : 0.0)
                              : reach * unit(random);
        // origin + 1 * (point - origin) is the point, exactly: the origin's
        // coordinates are floats near the point's, their differences exact.
        double o[3];
        for (int k = 0; k < 3; ++k) {
            o[k] = static_cast<float>(t.point[k] - d[k]);
            d[k] = t.point[k] - o[k];
        }
        const int scale = scales[(r / 9) % 5];
        const double factor = std::ldexp(1.0, scale);
        const Qx3DPoint origin(o[0], o[1], o[2]);
        const Qx3DPoint direction(d[0] * factor, d[1] * factor, d[2] * factor);
        // The point lies at 1 / factor; a bound just there, or far beyond.
        const double at = std::ldexp(1.0, -scale);
        const float bound = r % 2 == 0 ? static_cast<float>(at) : 3.0e38f;
        // The box in one slot, others random or empty.
        Node node{};
        const int slot = r % 8;
        for (int s = 0; s < 8; ++s)
            for (int k = 0; k < 3; ++k) {
                const bool empty = s != slot && emptyOf(random) == 0;
                const float other = static_cast<float>(size * unit(random));
                node.planes[k][s] = s == slot ? t.low[k]
                                    : empty   ? std::numeric_limits<float>::infinity()
                                              : other;
                node.planes[k + 3][s] = s == slot ? t.high[k]
                                        : empty   ? -std::numeric_limits<float>::infinity()
                                                  : other + static_cast<float>(size);
            }
        const Ray ray = QxTriangleBvh::prepare(origin, direction);
        ASSERT_TRUE(ray.valid);
        float entry[8];
        const int sse2 = QxTriangleBvh::meet(node, ray, bound, entry);
        ASSERT_NE(sse2 >> slot & 1, 0) << "ray " << r << " lost its box on SSE2";
        ASSERT_LE(entry[slot], at) << "ray " << r;
        if (QxTriangleBvh::avx2Supported()) {
            float avx2[8];
            Ray lean;
            QxTriangleBvh::prepareNodesAvx2(lean, origin, direction);
            ASSERT_EQ(QxTriangleBvh::meetAvx2(node, lean, bound, avx2), sse2) << "ray " << r;
            float rows[8];
            ASSERT_EQ(QxTriangleBvh::meetRows(node, lean, bound, rows), sse2) << "ray " << r;
            for (int s = 0; s < 8; ++s) {
                if ((sse2 >> s & 1) != 0) {
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(avx2[s]),
                              std::bit_cast<std::uint32_t>(entry[s]))
                        << "ray " << r;
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(rows[s]),
                              std::bit_cast<std::uint32_t>(entry[s]))
                        << "ray " << r;
                }
            }
        }
        ++touched;
    }
    EXPECT_EQ(touched, 6000);
}

// The bits of the numbers the lean set-up fills.
std::vector<std::uint32_t> leanBits(const Ray& ray) {
    std::vector<std::uint32_t> out;
    const auto add = [&](const __m128& v) {
        alignas(16) std::uint32_t lanes[4];
        _mm_store_ps(reinterpret_cast<float*>(lanes), v);
        out.insert(out.end(), lanes, lanes + 4);
    };
    add(ray.inverses);
    add(ray.nearProduct);
    add(ray.farProduct);
    add(ray.rounded);
    for (int k = 0; k < 3; ++k) {
        const std::uint64_t reciprocal = std::bit_cast<std::uint64_t>(ray.reciprocal[k]);
        out.insert(out.end(),
                   {ray.nearPlane[k], ray.farPlane[k], static_cast<std::uint32_t>(reciprocal),
                    static_cast<std::uint32_t>(reciprocal >> 32)});
    }
    out.push_back(ray.valid ? 1u : 0u);
    return out;
}

// The rows an AVX2 set-up fills for the walks' node test: lane k of the
// inverse and of the products in every lane of row k.
void expectNodeRows(const Ray& ray, int r) {
    alignas(16) float lanes[3][4];
    _mm_store_ps(lanes[0], ray.inverses);
    _mm_store_ps(lanes[1], ray.nearProduct);
    _mm_store_ps(lanes[2], ray.farProduct);
    const float(*const rows[3])[8] = {ray.inverse, ray.nearProducts, ray.farProducts};
    for (int n = 0; n < 3; ++n)
        for (int k = 0; k < 3; ++k)
            for (int s = 0; s < 8; ++s)
                ASSERT_EQ(std::bit_cast<std::uint32_t>(rows[n][k][s]),
                          std::bit_cast<std::uint32_t>(lanes[n][k]))
                    << "ray " << r << " rows " << n << " axis " << k << " lane " << s;
}

TEST(TriangleBvhSlabs, EverySetUpGivesTheSameNodeNumbers) {
    if (!QxTriangleBvh::avx2Supported())
        GTEST_SKIP() << "this processor has no AVX2 with FMA";
    const double most = std::numeric_limits<double>::max();
    // Coordinates of every size, zero and huge components among them.
    const std::vector<double> origins = {0.0,   -0.0, 0.1,   -0.3, 1.0 + 0x1p-30, -5e-46,
                                         1e-40, 3e38, -1e37, 2.5,  -7.25e3,       1e20};
    const std::vector<double> directions = {0.0,     -0.0,  1.0,  -1.0, 0.6,   -0.8, 1e-300,
                                            -4e-320, 1e-31, 1e31, most, -most, 1e-20};
    std::mt19937 random(59u);
    std::uniform_int_distribution<std::size_t> pickOrigin(0, origins.size() - 1);
    std::uniform_int_distribution<std::size_t> pickDirection(0, directions.size() - 1);
    for (int r = 0; r < 20000; ++r) {
        const Qx3DPoint origin(origins[pickOrigin(random)], origins[pickOrigin(random)],
                               origins[pickOrigin(random)]);
        const Qx3DPoint direction(directions[pickDirection(random)],
                                  directions[pickDirection(random)],
                                  directions[pickDirection(random)]);
        const Ray sse2 = QxTriangleBvh::prepare(origin, direction);
        const Ray avx2 = QxTriangleBvh::prepareAvx2(origin, direction);
        Ray lean;
        QxTriangleBvh::prepareNodesAvx2(lean, origin, direction);
        ASSERT_EQ(leanBits(sse2), leanBits(avx2)) << "ray " << r;
        ASSERT_EQ(leanBits(avx2), leanBits(lean)) << "ray " << r;
        expectNodeRows(avx2, r);
        expectNodeRows(lean, r);
        // The products bracket the exact one (checked in long double, within
        // 2^-64 of it, where the products lie two float steps away).
        alignas(16) float inverse[4], near[4], far[4];
        _mm_store_ps(inverse, sse2.inverses);
        _mm_store_ps(near, sse2.nearProduct);
        _mm_store_ps(far, sse2.farProduct);
        const double o[3] = {origin.x, origin.y, origin.z};
        for (int k = 0; k < 3; ++k) {
            const long double exact =
                static_cast<long double>(o[k]) * static_cast<long double>(inverse[k]);
            ASSERT_GE(static_cast<long double>(near[k]), exact) << "ray " << r << " axis " << k;
            ASSERT_LE(static_cast<long double>(far[k]), exact) << "ray " << r << " axis " << k;
        }
    }
}

} // namespace

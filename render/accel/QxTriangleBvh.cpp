#include "render/accel/QxTriangleBvh.h"

#include "geometry/QxCpuFeatures.h"
#include "render/accel/QxTriangleBvhFloatLanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// AVX2 and FMA both (the AVX2 node test's fused multiply-subtract).
bool hasAvx2AndFma() {
    static const bool has = [] {
        __builtin_cpu_init();
        return qx_cpu::hasAvx2() && __builtin_cpu_supports("fma") != 0;
    }();
    return has;
}

// AVX-512 F, VL, BW and DQ besides, and the bit instructions the AVX-512
// walks are compiled for.
bool hasAvx512() {
    static const bool has = [] {
        __builtin_cpu_init();
        return hasAvx2AndFma() && __builtin_cpu_supports("avx512f") != 0 &&
               __builtin_cpu_supports("avx512vl") != 0 &&
               __builtin_cpu_supports("avx512bw") != 0 &&
               __builtin_cpu_supports("avx512dq") != 0 && __builtin_cpu_supports("bmi") != 0 &&
               __builtin_cpu_supports("bmi2") != 0 && __builtin_cpu_supports("popcnt") != 0;
    }();
    return has;
}

} // namespace

std::atomic<bool> QxTriangleBvh::avx2Walks{hasAvx2AndFma()};
std::atomic<bool> QxTriangleBvh::avx512Walks{hasAvx512()};

namespace {

constexpr QxTriangleBvh::ConstantRows makeConstantRows() {
    constexpr float eps = 5.9604645e-8f; // 2^-24
    QxTriangleBvh::ConstantRows rows{};
    const auto fill = [](float (&row)[8], float value) {
        for (float& lane : row)
            lane = value;
    };
    fill(rows.farGrowth, 1.0f + 4e-6f);
    fill(rows.entryShrink, 1.0f - 2e-6f);
    fill(rows.delta, 32.0f * eps);
    fill(rows.four, 4.0f);
    fill(rows.sixEps, 6.0f * eps);
    fill(rows.least, 1e-37f);
    fill(rows.relative, 1.001e-4f);
    fill(rows.errorWeight, 2.001f);
    fill(rows.three, 3.0f);
    fill(rows.twoEps, 2.0f * eps);
    fill(rows.threeEps, 3.0f * eps);
    fill(rows.fourEps, 4.0f * eps);
    for (int s = 0; s < 8; ++s)
        for (int j = 0; j < 8; ++j)
            rows.earlier[s][j] = j < s ? -1 : 0;
    for (int m = 0; m < 256; ++m) {
        int n = 0;
        for (int j = 0; j < 8; ++j)
            rows.compressed[m][j] = 0;
        for (int j = 0; j < 8; ++j)
            if ((m >> j & 1) != 0)
                rows.compressed[m][n++] = static_cast<std::uint8_t>(j);
    }
    return rows;
}

} // namespace

const QxTriangleBvh::ConstantRows QxTriangleBvh::constantRows = makeConstantRows();

bool QxTriangleBvh::avx2Supported() {
    return hasAvx2AndFma();
}

bool QxTriangleBvh::avx512Supported() {
    return hasAvx512();
}

namespace {

using qx_micro_bvh::floatBelow4;
using qx_micro_bvh::select;

// What prepare and prepareAvx2 work out side by side (x, y, z in lanes 0
// to 2): the origin rounded to nearest and to either side per the
// direction's sign, the float inverse direction and its sign mask, and the
// double reciprocal of the direction.
struct MicroBvhRayAxes {
    __m128 rounded, positive, inverse, nearOrigin, farOrigin;
    alignas(32) double reciprocal[4];
    bool valid;
};

// The rest of the box test's ray from the axes but its eight-lane rows (the
// same for either).
[[gnu::always_inline]] inline void microBvhFinishRay(QxTriangleBvh::Ray& ray,
                                                     const MicroBvhRayAxes& a) {
    ray.valid = a.valid;
    ray.rounded = a.rounded;
    for (int k = 0; k < 3; ++k)
        ray.reciprocal[k] = a.reciprocal[k];
}

// Lane k of v in every lane of row, with SSE2.
template <int k>
inline void microBvhFillRow(float row[8], __m128 v) {
    const __m128 all = _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k));
    _mm_store_ps(row, all);
    _mm_store_ps(row + 4, all);
}

template <int k>
inline void microBvhFillRows(QxTriangleBvh::Ray& ray, const MicroBvhRayAxes& a) {
    microBvhFillRow<k>(ray.inverse[k], a.inverse);
    microBvhFillRow<k>(ray.nearOrigin[k], a.nearOrigin);
    microBvhFillRow<k>(ray.farOrigin[k], a.farOrigin);
}

// The node test's numbers from the float inverse and the products of origin
// and inverse in double, each rounded to float from within the float range
// (f): f + b and f - b, b = |f| 2^-22 + the least normal float. b is two
// float steps of f at least, and each sum rounds by half a step at most, so
// f + b lies above the double product by more than a step of f (which lies
// within half a step of it), and so above the exact product (within 2^-53
// of the double one); f - b below it. Never subnormal but where f is.
inline void microBvhProducts(QxTriangleBvh::Ray& ray, __m128 inverse, __m128 f) {
    const __m128 b =
        _mm_add_ps(_mm_mul_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), f), _mm_set1_ps(0x1p-22f)),
                   _mm_set1_ps(std::numeric_limits<float>::min()));
    ray.inverses = inverse;
    ray.nearProduct = _mm_add_ps(f, b);
    ray.farProduct = _mm_sub_ps(f, b);
}

// Products clamped to the float range (a NaN to its low end).
inline __m128d microBvhClamp(__m128d q) {
    const double most = std::numeric_limits<float>::max();
    return _mm_min_pd(_mm_max_pd(q, _mm_set1_pd(-most)), _mm_set1_pd(most));
}

// The plane rows of each axis: rows of width floats, low planes from 0,
// high planes from 96.
inline void microBvhPlanes(QxTriangleBvh::Ray& ray, __m128 positive) {
    const int positiveBits = _mm_movemask_ps(positive);
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t flip = (positiveBits >> k & 1) != 0 ? 0u : 96u;
        ray.nearPlane[k] = static_cast<std::uint32_t>(32 * k) + flip;
        ray.farPlane[k] = static_cast<std::uint32_t>(32 * k) + (96u - flip);
    }
}

} // namespace

QxTriangleBvh::Ray QxTriangleBvh::prepare(const Qx3DPoint& origin,
                                                    const Qx3DPoint& direction) {
    // The three axes side by side (x and y in one double register, z in
    // another), every number worked out first and the ray's validity decided
    // at the end: the signs and rounding directions are anyone's guess, and
    // branches on them were a tenth of a coherent ray's time.
    MicroBvhRayAxes a;
    const __m128d oxy = _mm_setr_pd(origin.x, origin.y), oz = _mm_setr_pd(origin.z, 0.0);
    const __m128d dxy = _mm_setr_pd(direction.x, direction.y), dz = _mm_setr_pd(direction.z, 1.0);
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d originLimit = _mm_set1_pd(1e37);
    const __m128d directionLimit = _mm_set1_pd(std::numeric_limits<double>::max());
    const __m128d finite = _mm_and_pd(
        _mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(sign, oxy), originLimit),
                   _mm_cmple_pd(_mm_andnot_pd(sign, oz), originLimit)),
        _mm_and_pd(_mm_cmple_pd(_mm_andnot_pd(sign, dxy), directionLimit),
                   _mm_cmple_pd(_mm_andnot_pd(sign, dz), directionLimit)));
    a.valid = _mm_movemask_pd(finite) == 3;
    // Double masks of x, y and z as float lanes 0 to 2.
    const auto lanes = [](__m128d xy, __m128d z) {
        return _mm_shuffle_ps(_mm_castpd_ps(xy), _mm_castpd_ps(z), _MM_SHUFFLE(0, 0, 2, 0));
    };
    // The origin rounded both ways: the near plane is measured from the side
    // that makes its parameter smaller, the far plane from the other.
    const __m128 rounded = _mm_movelh_ps(_mm_cvtpd_ps(oxy), _mm_cvtpd_ps(oz));
    const __m128d backXy = _mm_cvtps_pd(rounded);
    const __m128d backZ = _mm_cvtps_pd(_mm_movehl_ps(rounded, rounded));
    const __m128 negate = _mm_set1_ps(-0.0f);
    const __m128 below =
        select(lanes(_mm_cmpgt_pd(backXy, oxy), _mm_cmpgt_pd(backZ, oz)), floatBelow4(rounded),
               rounded);
    const __m128 above =
        select(lanes(_mm_cmplt_pd(backXy, oxy), _mm_cmplt_pd(backZ, oz)),
               _mm_xor_ps(negate, floatBelow4(_mm_xor_ps(negate, rounded))), rounded);
    // A direction along a plane (or nearly so) steps with a huge finite
    // factor, so that no product is 0 * inf; it sorts as positive. The
    // clamp keeps a NaN, as std::min and std::max do.
    const __m128d reciprocalXy = _mm_div_pd(_mm_set1_pd(1.0), dxy);
    const __m128d reciprocalZ = _mm_div_pd(_mm_set1_pd(1.0), dz);
    const __m128d huge = _mm_set1_pd(1e30);
    const auto clamp = [&](__m128d reciprocal, __m128d d) {
        const __m128d inside = _mm_min_pd(huge, _mm_max_pd(_mm_xor_pd(sign, huge), reciprocal));
        const __m128d zero = _mm_cmpeq_pd(d, _mm_setzero_pd());
        return _mm_or_pd(_mm_and_pd(zero, huge), _mm_andnot_pd(zero, inside));
    };
    const __m128d inverseXy = clamp(reciprocalXy, dxy), inverseZ = clamp(reciprocalZ, dz);
    const __m128d zeroes = _mm_setzero_pd();
    a.positive = lanes(_mm_cmpge_pd(inverseXy, zeroes), _mm_cmpge_pd(inverseZ, zeroes));
    a.inverse = _mm_movelh_ps(_mm_cvtpd_ps(inverseXy), _mm_cvtpd_ps(inverseZ));
    a.nearOrigin = select(a.positive, above, below);
    a.farOrigin = select(a.positive, below, above);
    a.rounded = rounded;
    _mm_store_pd(a.reciprocal, reciprocalXy);
    _mm_store_pd(a.reciprocal + 2, reciprocalZ);
    Ray ray;
    microBvhFinishRay(ray, a);
    microBvhFillRows<0>(ray, a);
    microBvhFillRows<1>(ray, a);
    microBvhFillRows<2>(ray, a);
    microBvhPlanes(ray, a.positive);
    const __m128d productXy = microBvhClamp(_mm_mul_pd(oxy, _mm_cvtps_pd(a.inverse)));
    const __m128d productZ =
        microBvhClamp(_mm_mul_pd(oz, _mm_cvtps_pd(_mm_movehl_ps(a.inverse, a.inverse))));
    microBvhProducts(ray, a.inverse,
                     _mm_movelh_ps(_mm_cvtpd_ps(productXy), _mm_cvtpd_ps(productZ)));
    return ray;
}

namespace {

// (p.x, p.y, p.z, w's low lane), each coordinate loaded on its own: callers
// often store a ray's points field by field just before (a shadow
// segment's direction, say), and a load spanning two of those stores is
// not forwarded from them but waits until both have retired. y's address
// is hidden from the compiler, which would else join the loads of x and y.
[[gnu::target("avx2")]] inline __m256d microBvhLoadPoint(const Qx3DPoint& p, __m128d w) {
    const double* y = &p.y;
    asm("" : "+r"(y));
    const __m128d xy = _mm_loadh_pd(_mm_load_sd(&p.x), y);
    const __m128d zw = _mm_unpacklo_pd(_mm_load_sd(&p.z), w);
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(xy), zw, 1);
}

// Lanes 0 to 2 of v to three words (two stores: a masked store is slow on
// some processors).
[[gnu::target("avx2")]] inline void microBvhStoreThree(std::uint32_t* to, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), v);
    to[2] = static_cast<std::uint32_t>(_mm_extract_epi32(v, 2));
}

// Lane k of v in every lane of row, with AVX2 (the same bits as
// microBvhFillRow).
[[gnu::target("avx2")]] inline void microBvhFillRowAvx2(float row[8], __m128 v, int k) {
    _mm256_store_ps(row, _mm256_permutevar8x32_ps(_mm256_castps128_ps256(v), _mm256_set1_epi32(k)));
}

// Double masks of x, y and z as float lanes 0 to 2.
[[gnu::target("avx2")]] inline __m128 microBvhLanes(__m256d m) {
    return _mm256_castps256_ps128(
        _mm256_permutevar8x32_ps(_mm256_castpd_ps(m), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

} // namespace

namespace {

// What prepareAvx2 and prepareNodesAvx2 share: every number of the ray but
// the origin rounded to either side and the eight-lane rows; the origin and
// the direction loaded, the inverse direction and its signs, for the rest.
struct MicroBvhCoreAvx2 {
    __m256d o;
    __m128 inverse, positive;
};

[[gnu::target("avx2"), gnu::always_inline]] inline MicroBvhCoreAvx2
microBvhCoreAvx2(QxTriangleBvh::Ray& ray, const Qx3DPoint& origin, const Qx3DPoint& direction) {
    MicroBvhCoreAvx2 c;
    c.o = microBvhLoadPoint(origin, _mm_setzero_pd());
    const __m256d d = microBvhLoadPoint(direction, _mm_set_sd(1.0));
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d finite = _mm256_and_pd(
        _mm256_cmp_pd(_mm256_andnot_pd(sign, c.o), _mm256_set1_pd(1e37), _CMP_LE_OS),
        _mm256_cmp_pd(_mm256_andnot_pd(sign, d), _mm256_set1_pd(std::numeric_limits<double>::max()),
                      _CMP_LE_OS));
    ray.valid = _mm256_movemask_pd(finite) == 15;
    ray.rounded = _mm256_cvtpd_ps(c.o);
    const __m256d reciprocal = _mm256_div_pd(_mm256_set1_pd(1.0), d);
    const __m256d huge = _mm256_set1_pd(1e30);
    const __m256d inside =
        _mm256_min_pd(huge, _mm256_max_pd(_mm256_xor_pd(sign, huge), reciprocal));
    const __m256d zero = _mm256_cmp_pd(d, _mm256_setzero_pd(), _CMP_EQ_OQ);
    const __m256d inverse = _mm256_or_pd(_mm256_and_pd(zero, huge), _mm256_andnot_pd(zero, inside));
    c.positive = microBvhLanes(_mm256_cmp_pd(inverse, _mm256_setzero_pd(), _CMP_GE_OS));
    c.inverse = _mm256_cvtpd_ps(inverse);
    alignas(32) double reciprocals[4];
    _mm256_store_pd(reciprocals, reciprocal);
    for (int k = 0; k < 3; ++k)
        ray.reciprocal[k] = reciprocals[k];
    // microBvhPlanes's rows, the three axes at once.
    const __m128i row = _mm_setr_epi32(0, 32, 64, 0);
    const __m128i flip = _mm_andnot_si128(_mm_castps_si128(c.positive), _mm_set1_epi32(96));
    microBvhStoreThree(ray.nearPlane, _mm_add_epi32(row, flip));
    microBvhStoreThree(ray.farPlane, _mm_add_epi32(row, _mm_sub_epi32(_mm_set1_epi32(96), flip)));
    const __m256d product = _mm256_min_pd(
        _mm256_max_pd(_mm256_mul_pd(c.o, _mm256_cvtps_pd(c.inverse)),
                      _mm256_set1_pd(-static_cast<double>(std::numeric_limits<float>::max()))),
        _mm256_set1_pd(std::numeric_limits<float>::max()));
    microBvhProducts(ray, c.inverse, _mm256_cvtpd_ps(product));
    return c;
}

} // namespace

// prepare's operations on the three axes in one register (the same per
// lane, so the same ray bit for bit).
[[gnu::target("avx2")]] QxTriangleBvh::Ray QxTriangleBvh::prepareAvx2(const Qx3DPoint& origin,
                                                                      const Qx3DPoint& direction) {
    Ray ray;
    prepareNodesAvx2(ray, origin, direction, true);
    return ray;
}

[[gnu::target("avx2")]] void QxTriangleBvh::prepareNodesAvx2(Ray& ray, const Qx3DPoint& origin,
                                                             const Qx3DPoint& direction,
                                                             bool rows) {
    const MicroBvhCoreAvx2 c = microBvhCoreAvx2(ray, origin, direction);
    // The walks' node test reads its products as memory operands.
    for (int k = 0; k < 3; ++k) {
        microBvhFillRowAvx2(ray.inverse[k], c.inverse, k);
        microBvhFillRowAvx2(ray.nearProducts[k], ray.nearProduct, k);
        microBvhFillRowAvx2(ray.farProducts[k], ray.farProduct, k);
    }
    if (!rows)
        return;
    const __m128 rounded = ray.rounded;
    const __m256d back = _mm256_cvtps_pd(rounded);
    const __m128 negate = _mm_set1_ps(-0.0f);
    const __m128 below =
        select(microBvhLanes(_mm256_cmp_pd(back, c.o, _CMP_GT_OS)), floatBelow4(rounded), rounded);
    const __m128 above =
        select(microBvhLanes(_mm256_cmp_pd(back, c.o, _CMP_LT_OS)),
               _mm_xor_ps(negate, floatBelow4(_mm_xor_ps(negate, rounded))), rounded);
    const __m128 nearOrigin = select(c.positive, above, below);
    const __m128 farOrigin = select(c.positive, below, above);
    for (int k = 0; k < 3; ++k) {
        microBvhFillRowAvx2(ray.nearOrigin[k], nearOrigin, k);
        microBvhFillRowAvx2(ray.farOrigin[k], farOrigin, k);
    }
}

void QxTriangleBvh::prepareFilter(Ray& ray, const Qx3DPoint& direction) {
    // The origin's largest magnitude (lane 3 is 0).
    const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), ray.rounded);
    const __m128 wider = _mm_max_ps(size, _mm_shuffle_ps(size, size, _MM_SHUFFLE(2, 3, 0, 1)));
    const float reach = _mm_cvtss_f32(
        _mm_max_ps(wider, _mm_shuffle_ps(wider, wider, _MM_SHUFFLE(1, 0, 3, 2))));
    // The filter's frame: the ray along its largest axis.
    const double d[3] = {direction.x, direction.y, direction.z};
    int kz = std::fabs(d[1]) > std::fabs(d[0]) ? 1 : 0;
    kz = std::fabs(d[2]) > std::fabs(d[kz]) ? 2 : kz;
    const double largest = std::fabs(d[kz]);
    ray.filter = ray.valid && largest >= 1e-18 && largest <= 1e18 && reach <= 1e18f;
    alignas(16) float nearest[4];
    _mm_store_ps(nearest, ray.rounded);
    static constexpr int axes[3][3] = {{1, 2, 0}, {2, 0, 1}, {0, 1, 2}};
    const int* const axis = axes[kz];
    const double along = ray.reciprocal[kz];
    for (int j = 0; j < 3; ++j) {
        ray.axis[j] = static_cast<std::uint32_t>(16 * axis[j]);
        ray.origin[j] = _mm_set1_ps(nearest[axis[j]]);
    }
    const float shear[2] = {static_cast<float>(d[axis[0]] * along),
                            static_cast<float>(d[axis[1]] * along)};
    ray.shear[0] = _mm_set1_ps(shear[0]);
    ray.shear[1] = _mm_set1_ps(shear[1]);
    ray.shear[2] = _mm_set1_ps(static_cast<float>(along));
    // The products of floats are exact in double: the one rounding that
    // matters is the last, to float.
    for (int j = 0; j < 2; ++j)
        ray.sheared[j] = _mm_set1_ps(static_cast<float>(
            static_cast<double>(nearest[axis[j]]) -
            static_cast<double>(shear[j]) * static_cast<double>(nearest[axis[2]])));
    ray.reach = _mm_set1_ps(reach * (1.0f + 2.4e-7f));
}

// prepareFilter's numbers with the axes permuted in registers: the origin's
// coordinates (float lanes) and the direction's (double lanes, the last
// axis's taken as 1 so that its product with the reciprocal is the
// reciprocal itself) in the filter's order, and the products and
// differences of both across coordinates at once: the same operations per
// lane, so the same bits (no fused multiply-add on this target).
[[gnu::target("avx2")]] void QxTriangleBvh::prepareFilterAvx2(Ray& ray,
                                                              const Qx3DPoint& direction) {
    const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), ray.rounded);
    const __m128 wider = _mm_max_ps(size, _mm_shuffle_ps(size, size, _MM_SHUFFLE(2, 3, 0, 1)));
    const float reach = _mm_cvtss_f32(
        _mm_max_ps(wider, _mm_shuffle_ps(wider, wider, _MM_SHUFFLE(1, 0, 3, 2))));
    // prepareFilter's choice of axis, without indexing a stored copy and
    // without branches (the axis is anyone's guess on secondary rays):
    // std::max(a, b) is b > a ? b : a, as prepareFilter compares.
    const double ax = std::fabs(direction.x), ay = std::fabs(direction.y),
                 az = std::fabs(direction.z);
    const double larger = std::max(ax, ay);
    const int alongY = static_cast<int>(ay > ax), alongZ = static_cast<int>(az > larger);
    const int kz = alongY + alongZ * (2 - alongY);
    const double largest = std::max(larger, az);
    ray.filter = ray.valid && largest >= 1e-18 && largest <= 1e18 && reach <= 1e18f;
    // Per kz: the float lanes of the axes (across, across, along), and the
    // double lanes as pairs of float lanes, lane 3 (the 1) for the along.
    alignas(16) static constexpr std::int32_t floatLanes[3][4] = {
        {1, 2, 0, 3}, {2, 0, 1, 3}, {0, 1, 2, 3}};
    alignas(32) static constexpr std::int32_t doubleLanes[3][8] = {
        {2, 3, 4, 5, 6, 7, 6, 7}, {4, 5, 0, 1, 6, 7, 6, 7}, {0, 1, 2, 3, 6, 7, 6, 7}};
    alignas(16) static constexpr std::uint32_t offsets[3][4] = {
        {16, 32, 0, 0}, {32, 0, 16, 0}, {0, 16, 32, 0}};
    microBvhStoreThree(ray.axis, _mm_load_si128(reinterpret_cast<const __m128i*>(offsets[kz])));
    const __m128 nearest = _mm_permutevar_ps(
        ray.rounded, _mm_load_si128(reinterpret_cast<const __m128i*>(floatLanes[kz])));
    ray.origin[0] = _mm_permute_ps(nearest, _MM_SHUFFLE(0, 0, 0, 0));
    ray.origin[1] = _mm_permute_ps(nearest, _MM_SHUFFLE(1, 1, 1, 1));
    ray.origin[2] = _mm_permute_ps(nearest, _MM_SHUFFLE(2, 2, 2, 2));
    const __m256d dxyz1 = microBvhLoadPoint(direction, _mm_set_sd(1.0));
    const __m256d across = _mm256_castps_pd(_mm256_permutevar8x32_ps(
        _mm256_castpd_ps(dxyz1),
        _mm256_load_si256(reinterpret_cast<const __m256i*>(doubleLanes[kz]))));
    // (shear 0, shear 1, along, along) in float.
    const __m128 shear = _mm256_cvtpd_ps(_mm256_mul_pd(across, _mm256_set1_pd(ray.reciprocal[kz])));
    ray.shear[0] = _mm_permute_ps(shear, _MM_SHUFFLE(0, 0, 0, 0));
    ray.shear[1] = _mm_permute_ps(shear, _MM_SHUFFLE(1, 1, 1, 1));
    ray.shear[2] = _mm_permute_ps(shear, _MM_SHUFFLE(2, 2, 2, 2));
    // The products of floats are exact in double: the one rounding that
    // matters is the last, to float.
    const __m256d n = _mm256_cvtps_pd(nearest);
    const __m256d alongN = _mm256_permute4x64_pd(n, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 sheared =
        _mm256_cvtpd_ps(_mm256_sub_pd(n, _mm256_mul_pd(_mm256_cvtps_pd(shear), alongN)));
    ray.sheared[0] = _mm_permute_ps(sheared, _MM_SHUFFLE(0, 0, 0, 0));
    ray.sheared[1] = _mm_permute_ps(sheared, _MM_SHUFFLE(1, 1, 1, 1));
    ray.reach = _mm_set1_ps(reach * (1.0f + 2.4e-7f));
}

void QxTriangleBvh::getBox(double box[6]) const {
    if (nodes.empty()) {
        std::fill(box, box + 6, 0.0);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (int slot = 0; slot < width; ++slot) {
            if (nodes[0].planes[k][slot] <= nodes[0].planes[k + 3][slot]) {
                low = std::min(low, static_cast<double>(nodes[0].planes[k][slot]));
                high = std::max(high, static_cast<double>(nodes[0].planes[k + 3][slot]));
            }
        }
        box[k] = high;
        box[k + 3] = low;
    }
}

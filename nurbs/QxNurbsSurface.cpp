#include "nurbs/QxNurbsSurface.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxBSplineBasisLanes.h"
#include "geometry/QxCpuFeatures.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxKnotVector.h"
#include "nurbs/QxBoxAccumulator.h"
#include "nurbs/QxCoordinateSum.h"
#include "nurbs/QxKnotRules.h"
#include "nurbs/QxScratchBuffer.h"
#include "nurbs/QxSeamShift.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KM_SURFACE_NORMALS_AVX 1
#endif

namespace {

void wrapOne(double& t, const std::vector<double>& knots, int degree, bool closed) {
    if (degree <= 0 || knots.size() < static_cast<std::size_t>(2 * degree + 2) ||
        !std::isfinite(t)) {
        return;
    }
    const double a = knots[degree];
    const double b = knots[knots.size() - degree - 1];
    if (closed && b > a) {
        if (t < a) {
            t = b - std::fmod(a - t, b - a);
        } else if (t > b) {
            t = a + std::fmod(t - a, b - a);
        }
    } else {
        t = std::clamp(t, std::min(a, b), std::max(a, b));
    }
}

// findKnotSpan of `count` parameters in turn. Where the knots are ordered and
// few enough that checking them costs less than the searches it saves, each
// parameter starts from the span of the one before it (findKnotSpanNear).
class SpanFinder {
public:
    SpanFinder(const std::vector<double>& knots, int degree, int count)
        : knots_(knots), degree_(degree),
          near_(count > 1 && knots.size() <= 16 * static_cast<std::size_t>(count) &&
                isOrderedKnotVector(knots, degree)) {}

    int operator()(double t) {
        last_ = near_ ? findKnotSpanNear(knots_, t, degree_, last_)
                      : findKnotSpan(knots_, t, degree_);
        return last_;
    }

private:
    const std::vector<double>& knots_;
    int degree_;
    bool near_;
    int last_ = -1;
};

#if defined(KM_SURFACE_NORMALS_AVX)
// Each parameter wrapped or clamped to the knots' range into wrapped[i], and
// its knot span into spans[i].
void wrapAndFindSpans(const std::vector<double>& knots, int degree, bool closed,
                      const double* parameters, int count, double* wrapped, int* spans) {
    SpanFinder findSpan(knots, degree, count);
    for (int i = 0; i < count; ++i) {
        double t = parameters[i];
        wrapOne(t, knots, degree, closed);
        wrapped[i] = t;
        spans[i] = findSpan(t);
    }
}
#endif

// For each parameter (wrapped or clamped to the knots' range): its knot span
// in spans[i] and, in its row of `size` values, what `fill(row, t, span)`
// writes (zeros where the parameter has no span).
template <class Fill>
void findParameterBases(const std::vector<double>& knots, int degree, bool closed,
                        const double* parameters, int count, int* spans, double* bases,
                        std::size_t size, Fill&& fill) {
    SpanFinder findSpan(knots, degree, count);
    for (int i = 0; i < count; ++i) {
        double t = parameters[i];
        wrapOne(t, knots, degree, closed);
        const int s = findSpan(t);
        spans[i] = s;
        double* row = bases + size * static_cast<std::size_t>(i);
        if (s < 0) {
            std::fill_n(row, size, 0.0);
        } else {
            fill(row, t, s);
        }
    }
}

void addScaled(Qx4DPoint& sum, double s, const Qx4DPoint& p) {
    sum.x += s * p.x;
    sum.y += s * p.y;
    sum.z += s * p.z;
    sum.w += s * p.w;
}

#if defined(KM_SURFACE_NORMALS_AVX)
bool hasFourLanes() {
    return qx_cpu::hasAvx();
}

// The point of a homogeneous sum, as getPositions3DAlongU/V store it.
Qx3DPoint cartesianOrZero(double x, double y, double z, double w) {
    return std::fabs(w) < geometricTolerance ? Qx3DPoint() : Qx3DPoint(x / w, y / w, z / w);
}

// positionFromBases at four u parameters of one span (basis rows at
// basesU[i * widthU], i = 0 ... 3) on the v basis nv, one a lane: rows[l] is
// control row l of the span, columns its columns. Each lane adds the scalar
// sums' products in their order, so the sums are the same to the bit; lane i
// of sums[c] is coordinate c (x, y, z, w).
__attribute__((target("avx"))) void positionsOfFourAlongU(const Qx4DPoint* const* rows,
                                                          const std::size_t* columns,
                                                          std::size_t widthU, std::size_t widthV,
                                                          const double* nv, const double* basesU,
                                                          double (&sums)[4][4]) {
    __m256d sum[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(),
                      _mm256_setzero_pd()};
    for (std::size_t l = 0; l < widthV; ++l) {
        __m256d row[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(),
                          _mm256_setzero_pd()};
        for (std::size_t k = 0; k < widthU; ++k) {
            const __m256d b = _mm256_set_pd(basesU[3 * widthU + k], basesU[2 * widthU + k],
                                            basesU[widthU + k], basesU[k]);
            const Qx4DPoint& p = rows[l][columns[k]];
            row[0] = _mm256_add_pd(row[0], _mm256_mul_pd(b, _mm256_set1_pd(p.x)));
            row[1] = _mm256_add_pd(row[1], _mm256_mul_pd(b, _mm256_set1_pd(p.y)));
            row[2] = _mm256_add_pd(row[2], _mm256_mul_pd(b, _mm256_set1_pd(p.z)));
            row[3] = _mm256_add_pd(row[3], _mm256_mul_pd(b, _mm256_set1_pd(p.w)));
        }
        const __m256d scale = _mm256_set1_pd(nv[l]);
        for (std::size_t c = 0; c < 4; ++c) {
            sum[c] = _mm256_add_pd(sum[c], _mm256_mul_pd(scale, row[c]));
        }
    }
    for (std::size_t c = 0; c < 4; ++c) {
        _mm256_storeu_pd(sums[c], sum[c]);
    }
}

// Degrees whose first-derivative bases are found in lanes.
constexpr int kLaneBasisDegreeLimit = 15;

// basisFunctionDerivatives with order 1 at the `run` (1 ... 4) parameters t of
// span s (valid, degree 1 <= p <= kLaneBasisDegreeLimit), one a lane (spare
// lanes repeat the last parameter), in its operations' order: parameter i's
// row of `size` values (the p + 1 values, then the p + 1 first derivatives)
// at rows[i * size].
__attribute__((target("avx"))) void firstDerivativeBasesOfFour(const double* t, std::size_t run,
                                                               int s, int p, const double* U,
                                                               std::size_t size, double* rows) {
    constexpr int side = kLaneBasisDegreeLimit + 1;
    double four[4];
    for (std::size_t i = 0; i < 4; ++i) {
        four[i] = t[std::min(i, run - 1)];
    }
    const __m256d ts = _mm256_loadu_pd(four);
    // ndu[j][r]: knot differences below the diagonal, basis values above.
    __m256d ndu[side][side];
    __m256d left[side];
    __m256d right[side];
    ndu[0][0] = _mm256_set1_pd(1.0);
    for (int j = 1; j <= p; ++j) {
        left[j] = _mm256_sub_pd(ts, _mm256_set1_pd(U[s + 1 - j]));
        right[j] = _mm256_sub_pd(_mm256_set1_pd(U[s + j]), ts);
        __m256d saved = _mm256_setzero_pd();
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = _mm256_add_pd(right[r + 1], left[j - r]);
            const __m256d temp = bsplineGuardedQuotient(ndu[r][j - 1], ndu[j][r]);
            ndu[r][j] = _mm256_add_pd(saved, _mm256_mul_pd(right[r + 1], temp));
            saved = _mm256_mul_pd(left[j - r], temp);
        }
        ndu[j][j] = saved;
    }
    // The first derivatives: coefficients 1 / ndu[p][r - 1] and
    // -1 / ndu[p][r], then the factor p.
    const auto width = static_cast<std::size_t>(p) + 1;
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d minusOne = _mm256_set1_pd(-1.0);
    const __m256d factor = _mm256_set1_pd(static_cast<double>(p));
    alignas(32) double values[side][4];
    alignas(32) double slopes[side][4];
    for (int r = 0; r <= p; ++r) {
        __m256d value = _mm256_setzero_pd();
        if (r >= 1) {
            value = _mm256_mul_pd(bsplineGuardedQuotient(one, ndu[p][r - 1]), ndu[r - 1][p - 1]);
        }
        if (r <= p - 1) {
            value = _mm256_add_pd(value,
                                  _mm256_mul_pd(bsplineGuardedQuotient(minusOne, ndu[p][r]), ndu[r][p - 1]));
        }
        _mm256_store_pd(values[r], ndu[r][p]);
        _mm256_store_pd(slopes[r], _mm256_mul_pd(value, factor));
    }
    for (std::size_t i = 0; i < run; ++i) {
        double* row = rows + i * size;
        for (std::size_t j = 0; j < width; ++j) {
            row[j] = values[j][i];
            row[width + j] = slopes[j][i];
        }
        for (std::size_t j = 2 * width; j < size; ++j) {
            row[j] = 0.0;
        }
    }
}

// basisFunctions at the `run` (1 ... 4) parameters t of span s (valid,
// degree p <= kLaneBasisDegreeLimit), one a lane (spare lanes repeat the last
// parameter): parameter i's p + 1 values at rows[i * (p + 1)].
__attribute__((target("avx"))) void positionBasesOfFour(const double* t, std::size_t run, int s,
                                                        int p, const double* U, double* rows) {
    double four[4];
    for (std::size_t i = 0; i < 4; ++i) {
        four[i] = t[std::min(i, run - 1)];
    }
    __m256d n[kLaneBasisDegreeLimit + 1];
    bsplineBasisOfFour<kLaneBasisDegreeLimit>(_mm256_loadu_pd(four), s, p, U, n);
    const auto width = static_cast<std::size_t>(p) + 1;
    alignas(32) double values[kLaneBasisDegreeLimit + 1][4];
    for (std::size_t j = 0; j < width; ++j) {
        _mm256_store_pd(values[j], n[j]);
    }
    for (std::size_t i = 0; i < run; ++i) {
        for (std::size_t j = 0; j < width; ++j) {
            rows[i * width + j] = values[j][i];
        }
    }
}

// The sums along v of four v parameters of one span (basis rows at
// basesV[i * widthV], i = 0 ... 3) over the span's control rows' sums along
// u (rows[l]), one a lane, in the scalar order.
__attribute__((target("avx"))) void positionsOfFourAlongV(const Qx4DPoint* const* rows,
                                                          std::size_t widthV,
                                                          const double* basesV,
                                                          double (&sums)[4][4]) {
    __m256d sum[4] = {_mm256_setzero_pd(), _mm256_setzero_pd(), _mm256_setzero_pd(),
                      _mm256_setzero_pd()};
    for (std::size_t l = 0; l < widthV; ++l) {
        const __m256d b = _mm256_set_pd(basesV[3 * widthV + l], basesV[2 * widthV + l],
                                        basesV[widthV + l], basesV[l]);
        const Qx4DPoint& row = *rows[l];
        sum[0] = _mm256_add_pd(sum[0], _mm256_mul_pd(b, _mm256_set1_pd(row.x)));
        sum[1] = _mm256_add_pd(sum[1], _mm256_mul_pd(b, _mm256_set1_pd(row.y)));
        sum[2] = _mm256_add_pd(sum[2], _mm256_mul_pd(b, _mm256_set1_pd(row.z)));
        sum[3] = _mm256_add_pd(sum[3], _mm256_mul_pd(b, _mm256_set1_pd(row.w)));
    }
    for (std::size_t c = 0; c < 4; ++c) {
        _mm256_storeu_pd(sums[c], sum[c]);
    }
}
#endif

} // namespace

QxNurbsSurface::QxNurbsSurface(std::vector<double> knotsU, std::vector<double> knotsV,
                               int countU, int countV, std::vector<Qx4DPoint> grid, int degreeU,
                               int degreeV, bool closedU, bool closedV, bool stretch,
                               double minimumSpan)
    : degreeU_(degreeU), degreeV_(degreeV), knotsU_(std::move(knotsU)),
      knotsV_(std::move(knotsV)), countU_(countU), countV_(countV), grid_(std::move(grid)),
      closedU_(closedU), closedV_(closedV) {
    if (!accepts()) {
        empty();
        updateBoundingBox();
        return;
    }
    if (stretch) {
        enforceMinimumKnotSpan(knotsU_, minimumSpan);
        enforceMinimumKnotSpan(knotsV_, minimumSpan);
    }
    updateBoundingBox();
    normalizeClosedSeams();
}

QxNurbsSurface::QxNurbsSurface(const QxNurbsSurface& other)
    : Qx3DFigure(other), degreeU_(other.degreeU_), degreeV_(other.degreeV_),
      knotsU_(other.knotsU_), knotsV_(other.knotsV_), countU_(other.countU_),
      countV_(other.countV_), grid_(other.grid_), closedU_(other.closedU_),
      closedV_(other.closedV_) {
    updateBoundingBox();
}

QxNurbsSurface& QxNurbsSurface::operator=(const QxNurbsSurface& other) {
    if (this != &other) {
        degreeU_ = other.degreeU_;
        degreeV_ = other.degreeV_;
        knotsU_ = other.knotsU_;
        knotsV_ = other.knotsV_;
        countU_ = other.countU_;
        countV_ = other.countV_;
        grid_ = other.grid_;
        closedU_ = other.closedU_;
        closedV_ = other.closedV_;
        updateBoundingBox();
    }
    return *this;
}

bool QxNurbsSurface::accepts() const {
    if (degreeU_ <= 0 || degreeV_ <= 0 || countU_ <= 0 || countV_ <= 0) {
        return false;
    }
    const std::size_t nu = static_cast<std::size_t>(countU_);
    const std::size_t nv = static_cast<std::size_t>(countV_);
    return grid_.size() == nu * nv && knotCountFits(knotsU_.size(), nu, degreeU_, closedU_) &&
           knotCountFits(knotsV_.size(), nv, degreeV_, closedV_);
}

void QxNurbsSurface::empty() {
    degreeU_ = 0;
    degreeV_ = 0;
    knotsU_.clear();
    knotsV_.clear();
    grid_.clear();
}

bool QxNurbsSurface::init(std::vector<double> knotsU, std::vector<double> knotsV, int countU,
                          int countV, std::vector<Qx4DPoint> grid, int degreeU, int degreeV,
                          bool closedU, bool closedV, bool stretch, double minimumSpan,
                          bool normalizeSeams) {
    degreeU_ = degreeU;
    degreeV_ = degreeV;
    knotsU_ = std::move(knotsU);
    knotsV_ = std::move(knotsV);
    countU_ = countU;
    countV_ = countV;
    grid_ = std::move(grid);
    closedU_ = closedU;
    closedV_ = closedV;
    if (!accepts()) {
        empty();
        return false;
    }
    if (stretch) {
        enforceMinimumKnotSpan(knotsU_, minimumSpan);
        enforceMinimumKnotSpan(knotsV_, minimumSpan);
    }
    updateBoundingBox();
    if (normalizeSeams) {
        normalizeClosedSeams();
    }
    return true;
}

void QxNurbsSurface::normalizeClosedSeams() {
    for (int direction : {1, 2}) {
        const int d = getDegree(direction);
        const std::vector<double>& k = getKnotVector(direction);
        if (isClosed(direction) && d > 1 && k.size() > static_cast<std::size_t>(d) &&
            std::fabs(k[d] - k[1]) < geometricTolerance) {
            for (int i = 0; i < d - 1; ++i) {
                shiftClosedSurfaceSeam(direction, 1, *this);
            }
        }
    }
}

bool QxNurbsSurface::isEvaluable() const noexcept {
    return degreeU_ > 0 && degreeV_ > 0 && !grid_.empty() &&
           knotsU_.size() >= static_cast<std::size_t>(2 * degreeU_ + 2) &&
           knotsV_.size() >= static_cast<std::size_t>(2 * degreeV_ + 2);
}

bool QxNurbsSurface::transform(const Qx3DTMatrix& m) {
    for (Qx4DPoint& p : grid_) {
        const Qx3DPoint c = cartesianPoint(p).transformed(m);
        p.x = c.x * p.w;
        p.y = c.y * p.w;
        p.z = c.z * p.w;
    }
    return true;
}

void QxNurbsSurface::updateBoundingBox() {
    resetBox(box_);
    for (const Qx4DPoint& p : grid_) {
        growBox(box_, cartesianPoint(p));
    }
}

void QxNurbsSurface::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                    double& minY, double& minZ) const {
    if (grid_.empty()) {
        maxX = maxY = maxZ = minX = minY = minZ = 0.0;
        return;
    }
    copyBox(box_, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxNurbsSurface::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                               double& minX, double& minY, double& minZ,
                                               const Qx3DTMatrix& m) const {
    double box[6];
    resetBox(box);
    for (const Qx4DPoint& p : grid_) {
        growBox(box, cartesianPoint(p).transformed(m));
    }
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxNurbsSurface::getParameterRange(double& start, double& end, int direction) const {
    const std::vector<double>& k = getKnotVector(direction);
    const int d = getDegree(direction);
    if (k.empty() || k.size() < static_cast<std::size_t>(d) + 1) {
        return false;
    }
    start = k[d];
    end = k[k.size() - d - 1];
    return true;
}

void QxNurbsSurface::wrapParameters(double& u, double& v) const {
    wrapOne(u, knotsU_, degreeU_, closedU_);
    wrapOne(v, knotsV_, degreeV_, closedV_);
}

Qx4DPoint QxNurbsSurface::positionFromBases(int su, const double* nu, int sv,
                                             const double* nv) const {
    Qx4DPoint sum;
    const std::size_t cu = static_cast<std::size_t>(countU_);
    const std::size_t cv = static_cast<std::size_t>(countV_);
    // The span's columns, found once (each wrapped index is a division).
    QxScratchBuffer<std::size_t, 32> columns(static_cast<std::size_t>(degreeU_) + 1);
    for (int k = 0; k <= degreeU_; ++k) {
        columns[static_cast<std::size_t>(k)] = wrappedIndex(su, degreeU_, k, cu);
    }
    for (int l = 0; l <= degreeV_; ++l) {
        const Qx4DPoint* row0 = grid_.data() + cu * wrappedIndex(sv, degreeV_, l, cv);
        Qx4DPoint row;
        for (int k = 0; k <= degreeU_; ++k) {
            addScaled(row, nu[k], row0[columns[static_cast<std::size_t>(k)]]);
        }
        addScaled(sum, nv[l], row);
    }
    return sum;
}

bool QxNurbsSurface::getPosition(double u, double v, Qx4DPoint& out) const {
    if (!isEvaluable()) {
        return false;
    }
    wrapParameters(u, v);
    const int su = findKnotSpan(knotsU_, u, degreeU_);
    const int sv = findKnotSpan(knotsV_, v, degreeV_);
    if (su < 0 || sv < 0) {
        return false;
    }
    QxBasisScratch nu(static_cast<std::size_t>(degreeU_) + 1);
    QxBasisScratch nv(static_cast<std::size_t>(degreeV_) + 1);
    basisFunctions(nu.data(), u, su, knotsU_, degreeU_);
    basisFunctions(nv.data(), v, sv, knotsV_, degreeV_);
    const Qx4DPoint sum = positionFromBases(su, nu.data(), sv, nv.data());
    out.x = sum.x;
    out.y = sum.y;
    out.z = sum.z;
    out.w = sum.w;
    return true;
}

bool QxNurbsSurface::getPosition3D(double u, double v, Qx3DPoint& out) const {
    Qx4DPoint h;
    if (!getPosition(u, v, h) || std::fabs(h.w) < geometricTolerance) {
        return false;
    }
    out = h.to3DPoint();
    return true;
}

bool QxNurbsSurface::getPositionBases(int direction, const double* parameters, int count,
                                      int* spans, double* bases) const {
    if (!isEvaluable()) {
        return false;
    }
    const bool alongU = direction == 1;
    const std::vector<double>& knots = alongU ? knotsU_ : knotsV_;
    const int degree = alongU ? degreeU_ : degreeV_;
    const bool closed = alongU ? closedU_ : closedV_;
    const std::size_t size = static_cast<std::size_t>(degree) + 1;
#if defined(KM_SURFACE_NORMALS_AVX)
    // Runs of two to four parameters in one span side by side, where the
    // processor has 256-bit lanes.
    if (degree <= kLaneBasisDegreeLimit && count >= 2 && hasFourLanes()) {
        const auto total = static_cast<std::size_t>(count);
        QxScratchBuffer<double, 64> wrapped(total);
        wrapAndFindSpans(knots, degree, closed, parameters, count, wrapped.data(), spans);
        for (std::size_t i = 0; i < total;) {
            const int s = spans[i];
            std::size_t run = 1;
            while (run < 4 && i + run < total && spans[i + run] == s) {
                ++run;
            }
            // basisFunctions' valid spans only.
            if (run > 1 && s >= degree &&
                static_cast<std::size_t>(s) + static_cast<std::size_t>(degree) < knots.size()) {
                positionBasesOfFour(wrapped.data() + i, run, s, degree, knots.data(),
                                    bases + size * i);
                i += run;
                continue;
            }
            double* row = bases + size * i;
            if (s < 0) {
                std::fill_n(row, size, 0.0);
            } else {
                basisFunctions(row, wrapped[i], s, knots, degree);
            }
            ++i;
        }
        return true;
    }
#endif
    findParameterBases(knots, degree, closed, parameters, count, spans, bases, size,
                       [&](double* row, double t, int s) { basisFunctions(row, t, s, knots, degree); });
    return true;
}

bool QxNurbsSurface::getPosition3D(int spanU, const double* nu, int spanV, const double* nv,
                                   Qx3DPoint& out) const {
    if (!isEvaluable() || spanU < 0 || spanV < 0) {
        return false;
    }
    const Qx4DPoint h = positionFromBases(spanU, nu, spanV, nv);
    if (std::fabs(h.w) < geometricTolerance) {
        return false;
    }
    out = h.to3DPoint();
    return true;
}

void QxNurbsSurface::getPositions3DAlongV(int spanU, const double* nu, int count,
                                          const int* spansV, const double* basesV,
                                          Qx3DPoint* out) const {
    const auto samples = static_cast<std::size_t>(std::max(count, 0));
    if (!isEvaluable() || spanU < 0) {
        std::fill_n(out, samples, Qx3DPoint());
        return;
    }
    const std::size_t cu = static_cast<std::size_t>(countU_);
    const std::size_t cv = static_cast<std::size_t>(countV_);
    QxScratchBuffer<std::size_t, 32> columns(static_cast<std::size_t>(degreeU_) + 1);
    for (int k = 0; k <= degreeU_; ++k) {
        columns[static_cast<std::size_t>(k)] = wrappedIndex(spanU, degreeU_, k, cu);
    }
    // positionFromBases' sum along u of each control row, which depends on
    // the row alone: found when first asked for.
    QxScratchBuffer<Qx4DPoint, 64> rows(cv);
    QxScratchBuffer<unsigned char, 64> found(cv);
    std::fill_n(found.data(), cv, static_cast<unsigned char>(0));
    const std::size_t width = static_cast<std::size_t>(degreeV_) + 1;
    const auto rowOf = [&](std::size_t r) -> const Qx4DPoint& {
        if (found[r] == 0) {
            const Qx4DPoint* row0 = grid_.data() + cu * r;
            Qx4DPoint row;
            for (int k = 0; k <= degreeU_; ++k) {
                addScaled(row, nu[k], row0[columns[static_cast<std::size_t>(k)]]);
            }
            rows[r] = row;
            found[r] = 1;
        }
        return rows[r];
    };
#if defined(KM_SURFACE_NORMALS_AVX)
    // Four v's of one span at a time where the processor has 256-bit lanes.
    const bool lanes = hasFourLanes() && width <= 32;
    const Qx4DPoint* spanRows[32];
#endif
    for (std::size_t m = 0; m < samples; ++m) {
        const int sv = spansV[m];
        if (sv < 0) {
            out[m] = Qx3DPoint();
            continue;
        }
        const double* nv = basesV + m * width;
#if defined(KM_SURFACE_NORMALS_AVX)
        if (lanes && m + 4 <= samples && spansV[m + 1] == sv && spansV[m + 2] == sv &&
            spansV[m + 3] == sv) {
            for (int l = 0; l <= degreeV_; ++l) {
                spanRows[l] = &rowOf(wrappedIndex(sv, degreeV_, l, cv));
            }
            double sums[4][4];
            positionsOfFourAlongV(spanRows, width, nv, sums);
            for (std::size_t i = 0; i < 4; ++i) {
                out[m + i] = cartesianOrZero(sums[0][i], sums[1][i], sums[2][i], sums[3][i]);
            }
            m += 3;
            continue;
        }
#endif
        Qx4DPoint sum;
        for (int l = 0; l <= degreeV_; ++l) {
            addScaled(sum, nv[l], rowOf(wrappedIndex(sv, degreeV_, l, cv)));
        }
        out[m] = std::fabs(sum.w) < geometricTolerance ? Qx3DPoint() : sum.to3DPoint();
    }
}

void QxNurbsSurface::getPositions3DAlongU(int spanV, const double* nv, int count,
                                          const int* spansU, const double* basesU,
                                          Qx3DPoint* out) const {
    const auto samples = static_cast<std::size_t>(std::max(count, 0));
    if (!isEvaluable() || spanV < 0) {
        std::fill_n(out, samples, Qx3DPoint());
        return;
    }
    const std::size_t cu = static_cast<std::size_t>(countU_);
    const std::size_t cv = static_cast<std::size_t>(countV_);
    const std::size_t widthU = static_cast<std::size_t>(degreeU_) + 1;
    const std::size_t widthV = static_cast<std::size_t>(degreeV_) + 1;
    QxScratchBuffer<const Qx4DPoint*, 32> rows(widthV);
    for (std::size_t l = 0; l < widthV; ++l) {
        rows[l] = grid_.data() + cu * wrappedIndex(spanV, degreeV_, static_cast<int>(l), cv);
    }
    // positionFromBases' sums in its order; a run of u's in one span shares
    // the span's columns.
    QxScratchBuffer<std::size_t, 32> columns(widthU);
    int columnsSpan = -1;
#if defined(KM_SURFACE_NORMALS_AVX)
    // Four u's of one span at a time where the processor has 256-bit lanes.
    const bool lanes = hasFourLanes();
#endif
    for (std::size_t m = 0; m < samples; ++m) {
        const int su = spansU[m];
        if (su < 0) {
            out[m] = Qx3DPoint();
            continue;
        }
        if (su != columnsSpan) {
            for (std::size_t k = 0; k < widthU; ++k) {
                columns[k] = wrappedIndex(su, degreeU_, static_cast<int>(k), cu);
            }
            columnsSpan = su;
        }
        const double* nu = basesU + m * widthU;
#if defined(KM_SURFACE_NORMALS_AVX)
        if (lanes && m + 4 <= samples && spansU[m + 1] == su && spansU[m + 2] == su &&
            spansU[m + 3] == su) {
            double sums[4][4];
            positionsOfFourAlongU(rows.data(), columns.data(), widthU, widthV, nv, nu, sums);
            for (std::size_t i = 0; i < 4; ++i) {
                out[m + i] = cartesianOrZero(sums[0][i], sums[1][i], sums[2][i], sums[3][i]);
            }
            m += 3;
            continue;
        }
#endif
        Qx4DPoint sum;
        for (std::size_t l = 0; l < widthV; ++l) {
            const Qx4DPoint* row0 = rows[l];
            Qx4DPoint row;
            for (std::size_t k = 0; k < widthU; ++k) {
                addScaled(row, nu[k], row0[columns[k]]);
            }
            addScaled(sum, nv[l], row);
        }
        out[m] = std::fabs(sum.w) < geometricTolerance ? Qx3DPoint() : sum.to3DPoint();
    }
}

bool QxNurbsSurface::getHomogeneousDerivatives(Qx4DPoint* out, int order, double u,
                                               double v) const {
    if (!isEvaluable() || order < 0) {
        return false;
    }
    const int su = findKnotSpan(knotsU_, u, degreeU_);
    const int sv = findKnotSpan(knotsV_, v, degreeV_);
    if (su < 0 || sv < 0) {
        return false;
    }
    const int du = std::min(order, degreeU_);
    const int dv = std::min(order, degreeV_);
    const std::size_t widthU = static_cast<std::size_t>(degreeU_) + 1;
    const std::size_t widthV = static_cast<std::size_t>(degreeV_) + 1;
    QxBasisDerivativeScratch nu(widthU * (du + 1));
    QxBasisDerivativeScratch nv(widthV * (dv + 1));
    basisFunctionDerivatives(nu.data(), u, su, du, knotsU_, degreeU_);
    basisFunctionDerivatives(nv.data(), v, sv, dv, knotsV_, degreeV_);
    combineDerivatives(out, order, su, sv, du, dv, nu.data(), nv.data());
    return true;
}

namespace {

// The control points of one span, found once: each wrapped index is a
// division. The sums run two coordinates to a register (a point is a
// polymorphic object, and SSE2 multiplies and adds each lane exactly as the
// scalar operations would), term by term in the same order.
class SpanControlPoints {
public:
    SpanControlPoints(const std::vector<Qx4DPoint>& grid, int countU, int countV, int degreeU,
                      int degreeV, int su, int sv)
        : widthU_(static_cast<std::size_t>(degreeU) + 1),
          widthV_(static_cast<std::size_t>(degreeV) + 1), columns_(widthU_),
          points_(widthU_ * widthV_) {
        const std::size_t cu = static_cast<std::size_t>(countU);
        const std::size_t cv = static_cast<std::size_t>(countV);
        for (std::size_t r = 0; r < widthU_; ++r) {
            columns_[r] = wrappedIndex(su, degreeU, static_cast<int>(r), cu);
        }
        for (std::size_t s = 0; s < widthV_; ++s) {
            const Qx4DPoint* row = grid.data() + cu * wrappedIndex(sv, degreeV, static_cast<int>(s), cv);
            for (std::size_t r = 0; r < widthU_; ++r) {
                points_[s * widthU_ + r] = row + columns_[r];
            }
        }
    }
    SpanControlPoints(const SpanControlPoints&) = delete;
    SpanControlPoints& operator=(const SpanControlPoints&) = delete;

    std::size_t widthV() const { return widthV_; }
    std::size_t widthU() const { return widthU_; }
    // The control point of row s, column r of the span.
    const Qx4DPoint& point(std::size_t s, std::size_t r) { return *points_[s * widthU_ + r]; }
    // Four doubles per control row s and u basis row k <= du, at
    // rows[4 * (k * widthV + s)]: the row's points weighted by the u basis.
    // They depend on u alone, so a line of v parameters shares them.
    std::size_t rowSumCount(int du) const { return 4 * widthV_ * (static_cast<std::size_t>(du) + 1); }
    void sumRows(const double* nu, int du, double* rows) {
        for (int k = 0; k <= du; ++k) {
            const double* basisU = nu + static_cast<std::size_t>(k) * widthU_;
            for (std::size_t s = 0; s < widthV_; ++s) {
                const Qx4DPoint* const* row = points_.data() + s * widthU_;
                QxCoordinateSum sum;
                for (std::size_t r = 0; r < widthU_; ++r) {
                    sum.add(basisU[r], row[r]->x, row[r]->y, row[r]->z, row[r]->w);
                }
                double* t = rows + 4 * (static_cast<std::size_t>(k) * widthV_ + s);
                sum.store(t[0], t[1], t[2], t[3]);
            }
        }
    }
    // out[l * (order + 1) + k] for k <= du, l <= min(order - k, dv): the row
    // sums weighted by the v basis; the other entries are zero.
    void combineRows(const double* rows, int order, int du, int dv, const double* nv,
                     Qx4DPoint* out) const {
        const int side = order + 1;
        for (int i = 0; i < side * side; ++i) {
            out[i] = Qx4DPoint();
        }
        for (int k = 0; k <= du; ++k) {
            const double* kRows = rows + 4 * static_cast<std::size_t>(k) * widthV_;
            const int lastL = std::min(order - k, dv);
            for (int l = 0; l <= lastL; ++l) {
                const double* basisV = nv + static_cast<std::size_t>(l) * widthV_;
                QxCoordinateSum sum;
                for (std::size_t s = 0; s < widthV_; ++s) {
                    const double* t = kRows + 4 * s;
                    sum.add(basisV[s], t[0], t[1], t[2], t[3]);
                }
                Qx4DPoint& o = out[l * side + k];
                sum.store(o.x, o.y, o.z, o.w);
            }
        }
    }

private:
    std::size_t widthU_;
    std::size_t widthV_;
    QxScratchBuffer<std::size_t, 32> columns_;
    QxScratchBuffer<const Qx4DPoint*, 64> points_;
};

} // namespace

void QxNurbsSurface::combineDerivatives(Qx4DPoint* out, int order, int su, int sv, int du,
                                        int dv, const double* nu, const double* nv) const {
    SpanControlPoints span(grid_, countU_, countV_, degreeU_, degreeV_, su, sv);
    // Left uninitialised: every sum is stored before it is read.
    QxScratchBuffer<double, 128> rows(span.rowSumCount(du));
    span.sumRows(nu, du, rows.data());
    span.combineRows(rows.data(), order, du, dv, nv, out);
}

bool QxNurbsSurface::getDerivatives3D(Qx3DPoint* out, double u, double v, int order) const {
    // The rational rule needs every C(order, i) exactly.
    if (!isEvaluable() || !binomialRowFits(order)) {
        return false;
    }
    wrapParameters(u, v);
    const int side = order + 1;
    QxScratchBuffer<Qx4DPoint, 16> h(static_cast<std::size_t>(side) * side);
    if (!getHomogeneousDerivatives(h.data(), order, u, v)) {
        return false;
    }
    auto at = [side](int k, int l) { return l * side + k; };
    const double w00 = h[0].w;
    const double f = std::fabs(w00) > 1e-9 ? 1.0 / w00 : 1.0;
    for (int i = 0; i < side * side; ++i) {
        out[i] = Qx3DPoint();
    }
    for (int l = 0; l <= order; ++l) {
        for (int k = 0; k <= order - l; ++k) {
            const Qx4DPoint& a = h[at(k, l)];
            Qx3DPoint v3(a.x, a.y, a.z);
            for (int i = 1; i <= k; ++i) {
                v3 -= static_cast<double>(binomialCoefficient(k, i)) * h[at(i, 0)].w *
                      out[at(k - i, l)];
            }
            for (int j = 1; j <= l; ++j) {
                v3 -= static_cast<double>(binomialCoefficient(l, j)) * h[at(0, j)].w *
                      out[at(k, l - j)];
            }
            for (int j = 1; j <= l; ++j) {
                Qx3DPoint inner;
                for (int i = 1; i <= k; ++i) {
                    inner += static_cast<double>(binomialCoefficient(k, i)) * h[at(i, j)].w *
                             out[at(k - i, l - j)];
                }
                v3 -= static_cast<double>(binomialCoefficient(l, j)) * inner;
            }
            out[at(k, l)] = v3 * f;
        }
    }
    return true;
}

bool QxNurbsSurface::getFirstDerivatives(double u, double v, Qx4DPoint& du,
                                         Qx4DPoint& dv) const {
    if (!isEvaluable()) {
        return false;
    }
    wrapParameters(u, v);
    Qx4DPoint h[4];
    if (!getHomogeneousDerivatives(h, 1, u, v)) {
        return false;
    }
    du = h[1];
    dv = h[2];
    return true;
}

bool QxNurbsSurface::getFirstDerivatives3D(double u, double v, Qx3DPoint& du,
                                           Qx3DPoint& dv) const {
    Qx3DPoint d[4];
    if (!getDerivatives3D(d, u, v, 1)) {
        return false;
    }
    du = d[1];
    dv = d[2];
    return true;
}

namespace {

// The point and unit normal from the homogeneous position and first
// derivatives (h[1] along u, h[2] along v).
void positionAndNormalOf(const Qx4DPoint* h, Qx3DPoint& point, Qx3DPoint& normal) {
    const double f = 1.0 / h[0].w;
    const Qx3DPoint s(h[0].x * f, h[0].y * f, h[0].z * f);
    const Qx3DPoint su = (Qx3DPoint(h[1].x, h[1].y, h[1].z) - h[1].w * s) * f;
    const Qx3DPoint sv = (Qx3DPoint(h[2].x, h[2].y, h[2].z) - h[2].w * s) * f;
    point = s;
    normal = Qx3DPoint::cross(su, sv).normalized();
}

// positionAndNormalOf's point alone.
Qx3DPoint positionOf(const Qx4DPoint& h) {
    const double f = 1.0 / h.w;
    return {h.x * f, h.y * f, h.z * f};
}

// Where finished samples go: sample i to points[i] and normals[i].
struct PointSink {
    static constexpr bool kPlanes = false;
    static constexpr bool kNormals = true;
    Qx3DPoint* points;
    Qx3DPoint* normals;

    PointSink at(std::size_t n) const { return {points + n, normals + n}; }
    void put(std::size_t i, const Qx3DPoint& p, const Qx3DPoint& n) const {
        points[i] = p;
        normals[i] = n;
    }
};

// Sample i to entry i of each plane.
struct PlaneSink {
    static constexpr bool kPlanes = true;
    static constexpr bool kNormals = true;
    QxSamplePlanes planes;

    PlaneSink at(std::size_t n) const {
        return {{planes.x + n, planes.y + n, planes.z + n, planes.nx + n, planes.ny + n,
                 planes.nz + n}};
    }
    void put(std::size_t i, const Qx3DPoint& p, const Qx3DPoint& n) const {
        planes.x[i] = p.x;
        planes.y[i] = p.y;
        planes.z[i] = p.z;
        planes.nx[i] = n.x;
        planes.ny[i] = n.y;
        planes.nz[i] = n.z;
    }
};

// Positions alone: sample i to points[i], no normal found.
struct PositionSink {
    static constexpr bool kPlanes = false;
    static constexpr bool kNormals = false;
    Qx3DPoint* points;

    PositionSink at(std::size_t n) const { return {points + n}; }
    void put(std::size_t i, const Qx3DPoint& p) const { points[i] = p; }
};

#if defined(KM_SURFACE_NORMALS_AVX)
// The homogeneous position and first derivatives of four samples, one a
// lane: h[d][c] is coordinate c (x, y, z, w) of the position (d = 0) and of
// the derivatives along u (d = 1) and v (d = 2).
struct FourSampleSums {
    __m256d h[3][4];
};

// Groups of four samples finished together: their divisions and square
// roots overlap instead of waiting on each other.
constexpr std::size_t kGroupsAtOnce = 4;

// positionAndNormalOf in each lane of up to kGroupsAtOnce groups, in the
// scalar operations' order; lane i of group g goes to sample (4 * g + i) *
// stride of out.
template <class Sink>
__attribute__((target("avx"))) void finishSampleGroups(const FourSampleSums* groups,
                                                       std::size_t count, std::size_t stride,
                                                       const Sink& out) {
    const __m256d one = _mm256_set1_pd(1.0);
    __m256d f[kGroupsAtOnce];
    for (std::size_t g = 0; g < count; ++g) {
        f[g] = _mm256_div_pd(one, groups[g].h[0][3]);
    }
    // Positions, then the unnormalised normals, per group.
    alignas(32) double lanes[kGroupsAtOnce][6][4];
    __m256d length[kGroupsAtOnce];
    for (std::size_t g = 0; g < count; ++g) {
        const __m256d(&h)[3][4] = groups[g].h;
        __m256d sp[3];
        __m256d su[3];
        __m256d sv[3];
        for (std::size_t c = 0; c < 3; ++c) {
            sp[c] = _mm256_mul_pd(h[0][c], f[g]);
        }
        // (h[d].xyz - h[d].w * s) * f along u (d = 1) and v (d = 2).
        for (std::size_t c = 0; c < 3; ++c) {
            su[c] = _mm256_mul_pd(_mm256_sub_pd(h[1][c], _mm256_mul_pd(sp[c], h[1][3])), f[g]);
            sv[c] = _mm256_mul_pd(_mm256_sub_pd(h[2][c], _mm256_mul_pd(sp[c], h[2][3])), f[g]);
        }
        const __m256d nx = _mm256_sub_pd(_mm256_mul_pd(su[1], sv[2]), _mm256_mul_pd(su[2], sv[1]));
        const __m256d ny = _mm256_sub_pd(_mm256_mul_pd(su[2], sv[0]), _mm256_mul_pd(su[0], sv[2]));
        const __m256d nz = _mm256_sub_pd(_mm256_mul_pd(su[0], sv[1]), _mm256_mul_pd(su[1], sv[0]));
        length[g] = _mm256_sqrt_pd(_mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(nx, nx), _mm256_mul_pd(ny, ny)), _mm256_mul_pd(nz, nz)));
        _mm256_store_pd(lanes[g][0], sp[0]);
        _mm256_store_pd(lanes[g][1], sp[1]);
        _mm256_store_pd(lanes[g][2], sp[2]);
        _mm256_store_pd(lanes[g][3], nx);
        _mm256_store_pd(lanes[g][4], ny);
        _mm256_store_pd(lanes[g][5], nz);
    }
    // normalized(): a length below 1e-12 gives the zero vector, others (NaN
    // included) are multiplied by the length's inverse.
    for (std::size_t g = 0; g < count; ++g) {
        const __m256d scales = _mm256_cmp_pd(length[g], _mm256_set1_pd(1e-12), _CMP_NLT_UQ);
        const __m256d inverse = _mm256_div_pd(one, length[g]);
        for (std::size_t c = 3; c < 6; ++c) {
            _mm256_store_pd(lanes[g][c],
                            _mm256_and_pd(_mm256_mul_pd(_mm256_load_pd(lanes[g][c]), inverse), scales));
        }
    }
    if constexpr (Sink::kPlanes) {
        if (stride == 1) {
            double* const planes[6] = {out.planes.x,  out.planes.y,  out.planes.z,
                                       out.planes.nx, out.planes.ny, out.planes.nz};
            for (std::size_t g = 0; g < count; ++g) {
                for (std::size_t c = 0; c < 6; ++c) {
                    _mm256_storeu_pd(planes[c] + 4 * g, _mm256_load_pd(lanes[g][c]));
                }
            }
            return;
        }
    }
    for (std::size_t g = 0; g < count; ++g) {
        for (std::size_t i = 0; i < 4; ++i) {
            out.put((4 * g + i) * stride, Qx3DPoint(lanes[g][0][i], lanes[g][1][i], lanes[g][2][i]),
                    Qx3DPoint(lanes[g][3][i], lanes[g][4][i], lanes[g][5][i]));
        }
    }
}

// finishSampleGroups' positions alone (positionOf in each lane).
__attribute__((target("avx"))) void finishPositionGroups(const FourSampleSums* groups,
                                                         std::size_t count, std::size_t stride,
                                                         const PositionSink& out) {
    const __m256d one = _mm256_set1_pd(1.0);
    __m256d f[kGroupsAtOnce];
    for (std::size_t g = 0; g < count; ++g) {
        f[g] = _mm256_div_pd(one, groups[g].h[0][3]);
    }
    alignas(32) double points[3][4];
    for (std::size_t g = 0; g < count; ++g) {
        for (std::size_t c = 0; c < 3; ++c) {
            _mm256_store_pd(points[c], _mm256_mul_pd(groups[g].h[0][c], f[g]));
        }
        for (std::size_t i = 0; i < 4; ++i) {
            out.put((4 * g + i) * stride, Qx3DPoint(points[0][i], points[1][i], points[2][i]));
        }
    }
}

// The groups finished into out, with normals where it takes them.
template <class Sink>
__attribute__((target("avx"))) void finishGroups(const FourSampleSums* groups, std::size_t count,
                                                 std::size_t stride, const Sink& out) {
    if constexpr (Sink::kNormals) {
        finishSampleGroups(groups, count, stride, out);
    } else {
        finishPositionGroups(groups, count, stride, out);
    }
}

// combineRows' sums with order 1 for four samples of a line, one a lane, each
// lane taking the scalar operations in their order and rounding as they do
// (only AVX is enabled here, so nothing is fused). quadRows holds the four
// samples' row sums (SpanControlPoints::sumRows) side by side: the value of
// row sum entry e of sample i at quadRows[4 * e + i].
// Without normals only the positions' sums (h[0]) are made.
template <bool kNormals>
__attribute__((target("avx"), always_inline)) inline void sumSamplesOfFour(
    const double* quadRows, std::size_t widthV, int du, int dv, const double* basisV,
    FourSampleSums& out) {
    // Zero when the degree has no derivative. Each sum takes its terms in
    // order of s; two coordinates' six sums run side by side.
    const bool alongU = du >= 1;
    const bool alongV = dv >= 1;
    // Without a derivative its sums read the position's terms and are
    // cleared after.
    const double* slopeRows = alongU ? quadRows + 16 * widthV : quadRows;
    const double* basisAlongV = alongV ? basisV + widthV : basisV;
    for (std::size_t c = 0; c < 4; c += 2) {
        __m256d sums[3][2] = {}; // value-initialised: all lanes zero
        for (std::size_t s = 0; s < widthV; ++s) {
            const double* position = quadRows + 16 * s + 4 * c;
            const double* slope = slopeRows + 16 * s + 4 * c;
            const __m256d b = _mm256_set1_pd(basisV[s]);
            const __m256d bv = _mm256_set1_pd(basisAlongV[s]);
            for (std::size_t i = 0; i < 2; ++i) {
                const __m256d t = _mm256_loadu_pd(position + 4 * i);
                sums[0][i] = _mm256_add_pd(sums[0][i], _mm256_mul_pd(b, t));
                if constexpr (kNormals) {
                    sums[1][i] = _mm256_add_pd(sums[1][i], _mm256_mul_pd(b, _mm256_loadu_pd(slope + 4 * i)));
                    sums[2][i] = _mm256_add_pd(sums[2][i], _mm256_mul_pd(bv, t));
                }
            }
        }
        for (std::size_t d = 0; d < 3; ++d) {
            const bool made = (d != 1 || alongU) && (d != 2 || alongV);
            out.h[d][c] = made ? sums[d][0] : _mm256_setzero_pd();
            out.h[d][c + 1] = made ? sums[d][1] : _mm256_setzero_pd();
        }
    }
}

// The samples of one line (one v parameter, basis row basisV) at `count`
// u parameters, a multiple of four, whose row sums sit side by side four at a
// time, perU values per parameter, in quadRows: then positionAndNormalOf of
// each, the same to the bit, sample k to sample k of out.
template <class Sink>
__attribute__((target("avx"))) void lineSamplesOfFour(const double* quadRows, std::size_t perU,
                                                      std::size_t count, std::size_t widthV,
                                                      int du, int dv, const double* basisV,
                                                      const Sink& out) {
    FourSampleSums groups[kGroupsAtOnce];
    for (std::size_t first = 0; first < count; first += 4 * kGroupsAtOnce) {
        const std::size_t n = std::min(kGroupsAtOnce, (count - first) / 4);
        for (std::size_t g = 0; g < n; ++g) {
            sumSamplesOfFour<Sink::kNormals>(quadRows + perU * (first + 4 * g), widthV, du, dv,
                                             basisV, groups[g]);
        }
        finishGroups(groups, n, 1, out.at(first));
    }
}

// The v basis rows of `count` parameters (a multiple of four) side by side
// for columnSamplesOfFour: for each four, the values of term s of their rows
// at out[4 s ...] and of their derivative rows (the values again without
// one) at out[4 (widthV + s) ...], then the next four.
void laneBasesOfFour(const double* const* bases, std::size_t count, std::size_t widthV,
                     bool alongV, double* out) {
    const std::size_t alongVAt = alongV ? widthV : 0;
    for (std::size_t first = 0; first < count; first += 4) {
        double* to = out + 8 * widthV * (first / 4);
        for (std::size_t s = 0; s < widthV; ++s) {
            for (std::size_t i = 0; i < 4; ++i) {
                to[4 * s + i] = bases[first + i][s];
                to[4 * (widthV + s) + i] = bases[first + i][alongVAt + s];
            }
        }
    }
}

// The same for `count` v parameters (a multiple of four) at one u: rows holds
// the u parameter's row sums (SpanControlPoints::sumRows), laneBases the v
// parameters' basis rows laid out by laneBasesOfFour; sample j goes to
// sample j * stride of out.
template <class Sink>
__attribute__((target("avx"))) void columnSamplesOfFour(const double* rows, std::size_t widthV,
                                                        int du, int dv, const double* laneBases,
                                                        std::size_t count, std::size_t stride,
                                                        const Sink& out) {
    const bool alongU = du >= 1;
    const bool alongV = dv >= 1;
    const double* slopeRows = alongU ? rows + 4 * widthV : rows;
    FourSampleSums groups[kGroupsAtOnce];
    for (std::size_t first = 0; first < count; first += 4 * kGroupsAtOnce) {
        const std::size_t n = std::min(kGroupsAtOnce, (count - first) / 4);
        for (std::size_t g = 0; g < n; ++g) {
            const double* four = laneBases + 8 * widthV * (first / 4 + g);
            for (std::size_t c = 0; c < 4; c += 2) {
                __m256d sums[3][2] = {};
                for (std::size_t s = 0; s < widthV; ++s) {
                    const double* position = rows + 4 * s + c;
                    const double* slope = slopeRows + 4 * s + c;
                    const __m256d b = _mm256_loadu_pd(four + 4 * s);
                    const __m256d bv = _mm256_loadu_pd(four + 4 * (widthV + s));
                    for (std::size_t i = 0; i < 2; ++i) {
                        const __m256d t = _mm256_set1_pd(position[i]);
                        sums[0][i] = _mm256_add_pd(sums[0][i], _mm256_mul_pd(b, t));
                        if constexpr (Sink::kNormals) {
                            sums[1][i] = _mm256_add_pd(sums[1][i], _mm256_mul_pd(b, _mm256_set1_pd(slope[i])));
                            sums[2][i] = _mm256_add_pd(sums[2][i], _mm256_mul_pd(bv, t));
                        }
                    }
                }
                for (std::size_t d = 0; d < 3; ++d) {
                    const bool made = (d != 1 || alongU) && (d != 2 || alongV);
                    groups[g].h[d][c] = made ? sums[d][0] : _mm256_setzero_pd();
                    groups[g].h[d][c + 1] = made ? sums[d][1] : _mm256_setzero_pd();
                }
            }
        }
        finishGroups(groups, n, stride, out.at(first * stride));
    }
}

// SpanControlPoints::sumRows of four u parameters at once, one a lane, into
// the side-by-side layout of lineSamplesOfFour: each lane adds the same
// products in the same order from zero, so the sums are the same to the bit.
__attribute__((target("avx"))) void sumRowsOfFour(SpanControlPoints& span,
                                                  const double* const* bases, int du,
                                                  double* quadRows) {
    const std::size_t widthU = span.widthU();
    const std::size_t widthV = span.widthV();
    for (std::size_t k = 0; k <= static_cast<std::size_t>(du); ++k) {
        const std::size_t at = k * widthU;
        // Two control rows side by side (the last one alone when widthV is
        // odd): eight sums at once, each over r in order.
        for (std::size_t s = 0; s < widthV; s += 2) {
            const bool pair = s + 1 < widthV;
            const std::size_t second = pair ? s + 1 : s;
            __m256d sum[2][4];
            for (auto& row : sum) {
                for (__m256d& c : row) {
                    c = _mm256_setzero_pd();
                }
            }
            for (std::size_t r = 0; r < widthU; ++r) {
                const __m256d b = _mm256_set_pd(bases[3][at + r], bases[2][at + r],
                                                bases[1][at + r], bases[0][at + r]);
                const Qx4DPoint& p = span.point(s, r);
                const Qx4DPoint& q = span.point(second, r);
                sum[0][0] = _mm256_add_pd(sum[0][0], _mm256_mul_pd(b, _mm256_set1_pd(p.x)));
                sum[0][1] = _mm256_add_pd(sum[0][1], _mm256_mul_pd(b, _mm256_set1_pd(p.y)));
                sum[0][2] = _mm256_add_pd(sum[0][2], _mm256_mul_pd(b, _mm256_set1_pd(p.z)));
                sum[0][3] = _mm256_add_pd(sum[0][3], _mm256_mul_pd(b, _mm256_set1_pd(p.w)));
                sum[1][0] = _mm256_add_pd(sum[1][0], _mm256_mul_pd(b, _mm256_set1_pd(q.x)));
                sum[1][1] = _mm256_add_pd(sum[1][1], _mm256_mul_pd(b, _mm256_set1_pd(q.y)));
                sum[1][2] = _mm256_add_pd(sum[1][2], _mm256_mul_pd(b, _mm256_set1_pd(q.z)));
                sum[1][3] = _mm256_add_pd(sum[1][3], _mm256_mul_pd(b, _mm256_set1_pd(q.w)));
            }
            double* to = quadRows + 16 * (k * widthV + s);
            for (std::size_t c = 0; c < 4; ++c) {
                _mm256_storeu_pd(to + 4 * c, sum[0][c]);
            }
            if (pair) {
                for (std::size_t c = 0; c < 4; ++c) {
                    _mm256_storeu_pd(to + 16 + 4 * c, sum[1][c]);
                }
            }
        }
    }
}

#endif

} // namespace

bool QxNurbsSurface::getPositionAndNormal(double u, double v, Qx3DPoint& point,
                                          Qx3DPoint& normal) const {
    if (!isEvaluable()) {
        return false;
    }
    wrapParameters(u, v);
    Qx4DPoint h[4];
    if (!getHomogeneousDerivatives(h, 1, u, v)) {
        return false;
    }
    positionAndNormalOf(h, point, normal);
    return true;
}

std::size_t QxNurbsSurface::spanBasisSize(int direction) const noexcept {
    const int degree = direction == 1 ? degreeU_ : degreeV_;
    return static_cast<std::size_t>(std::max(degree, 0) + 1) *
           static_cast<std::size_t>(std::min(1, std::max(degree, 0)) + 1);
}

bool QxNurbsSurface::getSpanBases(int direction, const double* parameters, int count, int* spans,
                                  double* bases) const {
    if (!isEvaluable()) {
        return false;
    }
    const bool alongU = direction == 1;
    const std::vector<double>& knots = alongU ? knotsU_ : knotsV_;
    const int degree = alongU ? degreeU_ : degreeV_;
    const bool closed = alongU ? closedU_ : closedV_;
    const int order = std::min(1, degree);
    const std::size_t size = spanBasisSize(direction);
#if defined(KM_SURFACE_NORMALS_AVX)
    // Runs of two to four parameters in one span side by side, where the
    // processor has 256-bit lanes.
    if (order == 1 && degree <= kLaneBasisDegreeLimit && count >= 4 && hasFourLanes()) {
        const auto total = static_cast<std::size_t>(count);
        QxScratchBuffer<double, 64> wrapped(total);
        wrapAndFindSpans(knots, degree, closed, parameters, count, wrapped.data(), spans);
        for (std::size_t i = 0; i < total;) {
            const int s = spans[i];
            double* row = bases + size * i;
            std::size_t run = 1;
            while (run < 4 && i + run < total && spans[i + run] == s) {
                ++run;
            }
            // basisFunctionDerivatives' valid spans only.
            if (run > 1 && s >= degree &&
                static_cast<std::size_t>(s) + static_cast<std::size_t>(degree) < knots.size()) {
                firstDerivativeBasesOfFour(wrapped.data() + i, run, s, degree, knots.data(), size,
                                           row);
                i += run;
                continue;
            }
            if (s < 0) {
                std::fill_n(row, size, 0.0);
            } else {
                basisFunctionDerivatives(row, wrapped[i], s, order, knots, degree);
            }
            ++i;
        }
        return true;
    }
#endif
    findParameterBases(knots, degree, closed, parameters, count, spans, bases, size,
                       [&](double* row, double t, int s) {
                           basisFunctionDerivatives(row, t, s, order, knots, degree);
                       });
    return true;
}

namespace {

// QxNurbsSurface::getSpanPositionsAndNormals into out: sample j * countU + k.
template <class Sink>
void spanSamples(SpanControlPoints& span, int degreeU, int degreeV, const double* const* basesU,
                 int countU, const double* const* basesV, int countV, const Sink& out) {
    // Positions alone need no derivative sums.
    const int du = Sink::kNormals ? std::min(1, degreeU) : 0;
    const int dv = Sink::kNormals ? std::min(1, degreeV) : 0;
    // The u sums of each parameter once, shared by every v parameter: the
    // very values each sample's own combineDerivatives would compute.
    const std::size_t perU = span.rowSumCount(du);
    int quadSamples = 0;
#if defined(KM_SURFACE_NORMALS_AVX)
    // The leading samples of each line four at a time where the processor
    // has 256-bit lanes, their row sums side by side.
    if (hasFourLanes()) {
        quadSamples = countU / 4 * 4;
    }
    QxScratchBuffer<double, 2048> quadRows(perU * static_cast<std::size_t>(quadSamples));
    for (int q = 0; q < quadSamples; q += 4) {
        sumRowsOfFour(span, basesU + q, du, quadRows.data() + perU * static_cast<std::size_t>(q));
    }
#endif
    // The other samples' row sums, sample k's at rowsOf(k).
    QxScratchBuffer<double, 2048> rows(perU * static_cast<std::size_t>(countU - quadSamples));
    const auto rowsOf = [&](int k) {
        return rows.data() + perU * static_cast<std::size_t>(k - quadSamples);
    };
    for (int k = quadSamples; k < countU; ++k) {
        span.sumRows(basesU[k], du, rowsOf(k));
    }
    // The other samples four lines at a time, one v parameter a lane.
    int quadLines = 0;
#if defined(KM_SURFACE_NORMALS_AVX)
    if (hasFourLanes()) {
        quadLines = countV / 4 * 4;
    }
    const auto stride = static_cast<std::size_t>(countU);
    if (quadLines > 0 && quadSamples < countU) {
        // The v bases side by side once, shared by every column.
        QxScratchBuffer<double, 256> laneBases(2 * span.widthV() *
                                               static_cast<std::size_t>(quadLines));
        laneBasesOfFour(basesV, static_cast<std::size_t>(quadLines), span.widthV(), dv >= 1,
                        laneBases.data());
        for (int k = quadSamples; k < countU; ++k) {
            columnSamplesOfFour(rowsOf(k), span.widthV(), du, dv, laneBases.data(),
                                static_cast<std::size_t>(quadLines), stride,
                                out.at(static_cast<std::size_t>(k)));
        }
    }
    if (quadSamples > 0) {
        for (int j = 0; j < countV; ++j) {
            const std::size_t line = static_cast<std::size_t>(j) * stride;
            lineSamplesOfFour(quadRows.data(), perU, static_cast<std::size_t>(quadSamples),
                              span.widthV(), du, dv, basesV[j], out.at(line));
        }
    }
    // Two or three lines left: a column's samples on them in one four, the
    // spare lanes repeating the last line.
    const int leftLines = countV - quadLines;
    if (hasFourLanes() && leftLines >= 2 && quadSamples < countU) {
        const double* fourBases[4];
        for (int i = 0; i < 4; ++i) {
            fourBases[i] = basesV[quadLines + std::min(i, leftLines - 1)];
        }
        QxScratchBuffer<double, 64> laneBases(8 * span.widthV());
        laneBasesOfFour(fourBases, 4, span.widthV(), dv >= 1, laneBases.data());
        for (int k = quadSamples; k < countU; ++k) {
            Qx3DPoint points[4];
            Qx3DPoint normals[4];
            const auto corner = static_cast<std::size_t>(quadLines) * stride +
                                static_cast<std::size_t>(k);
            if constexpr (Sink::kNormals) {
                columnSamplesOfFour(rowsOf(k), span.widthV(), du, dv, laneBases.data(), 4, 1,
                                    PointSink{points, normals});
            } else {
                columnSamplesOfFour(rowsOf(k), span.widthV(), du, dv, laneBases.data(), 4, 1,
                                    PositionSink{points});
            }
            for (int i = 0; i < leftLines; ++i) {
                const std::size_t at = corner + static_cast<std::size_t>(i) * stride;
                if constexpr (Sink::kNormals) {
                    out.put(at, points[i], normals[i]);
                } else {
                    out.put(at, points[i]);
                }
            }
        }
        return;
    }
#endif
    if (quadSamples == countU || quadLines == countV) {
        return;
    }
    Qx4DPoint h[4];
    for (int j = quadLines; j < countV; ++j) {
        const std::size_t line = static_cast<std::size_t>(j) * countU;
        for (int k = quadSamples; k < countU; ++k) {
            span.combineRows(rowsOf(k), 1, du, dv, basesV[j], h);
            if constexpr (Sink::kNormals) {
                Qx3DPoint point;
                Qx3DPoint normal;
                positionAndNormalOf(h, point, normal);
                out.put(line + static_cast<std::size_t>(k), point, normal);
            } else {
                out.put(line + static_cast<std::size_t>(k), positionOf(h[0]));
            }
        }
    }
}

} // namespace

void QxNurbsSurface::getSpanPositionsAndNormals(int spanU, const double* const* basesU, int countU,
                                                int spanV, const double* const* basesV,
                                                int countV, Qx3DPoint* points,
                                                Qx3DPoint* normals) const {
    SpanControlPoints span(grid_, countU_, countV_, degreeU_, degreeV_, spanU, spanV);
    spanSamples(span, degreeU_, degreeV_, basesU, countU, basesV, countV,
                PointSink{points, normals});
}

void QxNurbsSurface::getSpanPositionsAndNormals(int spanU, const double* const* basesU, int countU,
                                                int spanV, const double* const* basesV,
                                                int countV, const QxSamplePlanes& out) const {
    SpanControlPoints span(grid_, countU_, countV_, degreeU_, degreeV_, spanU, spanV);
    spanSamples(span, degreeU_, degreeV_, basesU, countU, basesV, countV, PlaneSink{out});
}

void QxNurbsSurface::getSpanPositions(int spanU, const double* const* basesU, int countU,
                                      int spanV, const double* const* basesV, int countV,
                                      Qx3DPoint* points) const {
    SpanControlPoints span(grid_, countU_, countV_, degreeU_, degreeV_, spanU, spanV);
    spanSamples(span, degreeU_, degreeV_, basesU, countU, basesV, countV, PositionSink{points});
}

bool QxNurbsSurface::getSpanPositionsAndNormals(const double* us, int countU, const double* vs,
                                                int countV, Qx3DPoint* points,
                                                Qx3DPoint* normals) const {
    constexpr int maxSamples = 64;
    if (!isEvaluable() || countU < 1 || countV < 1 || countU > maxSamples ||
        countV > maxSamples) {
        return false;
    }
    const std::size_t rowU = spanBasisSize(1);
    const std::size_t rowV = spanBasisSize(2);
    QxScratchBuffer<double, 256> basisU(rowU * countU);
    QxScratchBuffer<double, 256> basisV(rowV * countV);
    QxScratchBuffer<int, maxSamples> spansU(static_cast<std::size_t>(countU));
    QxScratchBuffer<int, maxSamples> spansV(static_cast<std::size_t>(countV));
    getSpanBases(1, us, countU, spansU.data(), basisU.data());
    getSpanBases(2, vs, countV, spansV.data(), basisV.data());
    // Every parameter of a direction in its first one's span.
    QxScratchBuffer<const double*, maxSamples> rowsU(static_cast<std::size_t>(countU));
    QxScratchBuffer<const double*, maxSamples> rowsV(static_cast<std::size_t>(countV));
    for (int k = 0; k < countU; ++k) {
        if (spansU[k] < 0 || spansU[k] != spansU[0]) {
            return false;
        }
        rowsU[k] = basisU.data() + rowU * k;
    }
    for (int j = 0; j < countV; ++j) {
        if (spansV[j] < 0 || spansV[j] != spansV[0]) {
            return false;
        }
        rowsV[j] = basisV.data() + rowV * j;
    }
    getSpanPositionsAndNormals(spansU[0], rowsU.data(), countU, spansV[0], rowsV.data(), countV,
                               points, normals);
    return true;
}

bool QxNurbsSurface::getKnot(int direction, unsigned index, double& out) const {
    const std::vector<double>& k = getKnotVector(direction);
    if (index >= k.size()) {
        return false;
    }
    out = k[index];
    return true;
}

bool QxNurbsSurface::setKnot(int direction, unsigned index, double value) {
    std::vector<double>& k = direction == 1 ? knotsU_ : knotsV_;
    if (index >= k.size()) {
        return false;
    }
    k[index] = value;
    return true;
}

bool QxNurbsSurface::getControlPoint(unsigned i, unsigned j, Qx4DPoint& out) const {
    const std::size_t index = static_cast<std::size_t>(i) + static_cast<std::size_t>(countU_) * j;
    if (i >= static_cast<unsigned>(countU_) || j >= static_cast<unsigned>(countV_) ||
        index >= grid_.size()) {
        return false;
    }
    out = grid_[index];
    return true;
}

bool QxNurbsSurface::setControlPoint(unsigned i, unsigned j, const Qx4DPoint& point) {
    const std::size_t index = static_cast<std::size_t>(i) + static_cast<std::size_t>(countU_) * j;
    if (i >= static_cast<unsigned>(countU_) || j >= static_cast<unsigned>(countV_) ||
        index >= grid_.size()) {
        return false;
    }
    grid_[index] = point;
    return true;
}

bool QxNurbsSurface::getControlPoint3D(unsigned i, unsigned j, Qx3DPoint& out) const {
    Qx4DPoint p;
    if (!getControlPoint(i, j, p) || std::fabs(p.w) < geometricTolerance) {
        return false;
    }
    out = p.to3DPoint();
    return true;
}

bool QxNurbsSurface::setControlPoint3D(unsigned i, unsigned j, const Qx3DPoint& point) {
    Qx4DPoint p;
    if (!getControlPoint(i, j, p)) {
        return false;
    }
    return setControlPoint(i, j, Qx4DPoint(point.x * p.w, point.y * p.w, point.z * p.w, p.w));
}

bool QxNurbsSurface::setControlPoints(const std::vector<Qx4DPoint>& grid) {
    if (grid.size() != grid_.size()) {
        return false;
    }
    grid_ = grid;
    return true;
}

int QxNurbsSurface::getKnotMultiplicity(double t, int direction) const {
    if (!isEvaluable()) {
        return 0;
    }
    return knotMultiplicity(getKnotVector(direction), getDegree(direction), t);
}

void QxNurbsSurface::reverseDirection(int direction) {
    if (isEmpty()) {
        return;
    }
    std::vector<double>& knots = direction == 1 ? knotsU_ : knotsV_;
    const int d = getDegree(direction);
    const bool closed = isClosed(direction);
    const int c = getControlPointCount(direction);
    const int m = static_cast<int>(knots.size());

    std::vector<double> intervals;
    if (!closed) {
        for (int i = 1; i < m; ++i) {
            intervals.push_back(knots[m - i] - knots[m - i - 1]);
        }
    } else {
        std::vector<double> l;
        for (int i = m - 2; i >= 2 * d; --i) {
            l.push_back(knots[i] - knots[i - 1]);
        }
        if (static_cast<int>(l.size()) < d) {
            return; // too few knots to rebuild a periodic vector
        }
        intervals.assign(l.end() - d, l.end());
        intervals.insert(intervals.end(), l.begin(), l.end());
        intervals.insert(intervals.end(), l.begin(), l.begin() + d);
    }
    std::vector<double> reversed(static_cast<std::size_t>(m));
    reversed[0] = 0.0;
    for (int i = 1; i < m; ++i) {
        reversed[i] = reversed[i - 1] + intervals[i - 1];
    }
    knots = std::move(reversed);

    const std::size_t cu = static_cast<std::size_t>(countU_);
    const int lines = direction == 1 ? countV_ : countU_;
    std::vector<Qx4DPoint> line(static_cast<std::size_t>(c));
    for (int a = 0; a < lines; ++a) {
        auto index = [&](int k) {
            return direction == 1 ? static_cast<std::size_t>(k) + cu * a
                                  : static_cast<std::size_t>(a) + cu * k;
        };
        for (int k = 0; k < c; ++k) {
            const int old = closed ? (((2 * d - 2 - k) % c) + c) % c : c - 1 - k;
            line[k] = grid_[index(old)];
        }
        for (int k = 0; k < c; ++k) {
            grid_[index(k)] = line[k];
        }
    }
}

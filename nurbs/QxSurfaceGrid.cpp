#include "nurbs/QxSurfaceGrid.h"
#include "geometry/QxParallelWork.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxParallelFor.h"
#include "nurbs/QxInterleavedFloats.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxSamplePlanes.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <span>
#include <vector>

namespace {

// Parameter offset of the normals on a block border.
constexpr double borderInset = 0.00025;

bool isNearZero(const Qx3DPoint& n) {
    return std::fabs(n.x) < 1e-7 && std::fabs(n.y) < 1e-7 && std::fabs(n.z) < 1e-7;
}

// Whether isNearZero holds for any of the planes' normals first ... first +
// count - 1.
bool anyNearZero(const QxSamplePlanes& planes, std::size_t first, std::size_t count) {
    const double* x = planes.nx + first;
    const double* y = planes.ny + first;
    const double* z = planes.nz + first;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    const __m128d limit = _mm_set1_pd(1e-7);
    const auto small = [&](const double* p) {
        return _mm_cmplt_pd(_mm_and_pd(_mm_loadu_pd(p), magnitude), limit);
    };
    __m128d any = _mm_setzero_pd();
    for (; i + 2 <= count; i += 2) {
        any = _mm_or_pd(any, _mm_and_pd(_mm_and_pd(small(x + i), small(y + i)), small(z + i)));
    }
    if (_mm_movemask_pd(any) != 0) {
        return true;
    }
#endif
    for (; i < count; ++i) {
        if (isNearZero(Qx3DPoint(x[i], y[i], z[i]))) {
            return true;
        }
    }
    return false;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

void store(std::span<float> out, std::size_t sample, const Qx3DPoint& p) {
    out[3 * sample] = static_cast<float>(p.x);
    out[3 * sample + 1] = static_cast<float>(p.y);
    out[3 * sample + 2] = static_cast<float>(p.z);
}

Qx3DPoint positionOf(const QxSamplePlanes& planes, std::size_t i) {
    return {planes.x[i], planes.y[i], planes.z[i]};
}

Qx3DPoint normalOf(const QxSamplePlanes& planes, std::size_t i) {
    return {planes.nx[i], planes.ny[i], planes.nz[i]};
}

// Planes of `side` x `side` samples, kept in one buffer.
class SamplePlaneBuffer {
public:
    explicit SamplePlaneBuffer(std::size_t side) : values_(6 * side * side) {
        const std::size_t n = side * side;
        double* at = values_.data();
        planes_ = {at, at + n, at + 2 * n, at + 3 * n, at + 4 * n, at + 5 * n};
    }
    SamplePlaneBuffer(const SamplePlaneBuffer&) = delete;
    SamplePlaneBuffer& operator=(const SamplePlaneBuffer&) = delete;

    const QxSamplePlanes& planes() const { return planes_; }

private:
    std::vector<double> values_;
    QxSamplePlanes planes_;
};

// The parameters of one direction that a span's samples take, each with its
// knot span and basis row (getSpanBases), found once for every span of the
// other direction: the d samples after the span's start (index k - 1 for
// sample k), then the start, the start moved inside and the end moved
// inside (the border normals' parameters). Each is computed with the very
// expression the samples' own evaluations use.
class SpanParameters {
public:
    static constexpr int kStart = 0;
    static constexpr int kStartInside = 1;
    static constexpr int kEndInside = 2;

    SpanParameters(const QxNurbsSurface& surface, int direction, int d)
        : d_(d), size_(surface.spanBasisSize(direction)),
          values_(static_cast<std::size_t>(d) + 3), spans_(values_.size()),
          bases_(values_.size() * size_) {}

    // False when the surface cannot be evaluated.
    bool evaluate(const QxNurbsSurface& surface, int direction, double a, double b) {
        const int d = d_;
        for (int k = 1; k <= d; ++k) {
            values_[static_cast<std::size_t>(k - 1)] = a + k * (b - a) / d;
        }
        const double start = a + 0 * (b - a) / d;
        values_[index(kStart)] = start;
        values_[index(kStartInside)] = start + borderInset;
        values_[index(kEndInside)] = values_[static_cast<std::size_t>(d - 1)] - borderInset;
        return surface.getSpanBases(direction, values_.data(), static_cast<int>(values_.size()),
                                    spans_.data(), bases_.data());
    }

    // Sample k's parameter (1 <= k <= d), or one of the ends above.
    std::size_t sample(int k) const { return static_cast<std::size_t>(k - 1); }
    std::size_t index(int end) const { return static_cast<std::size_t>(d_ + end); }

    // The rows of parameters `at` into rows; their common span, or -1 when
    // they do not share one.
    int gather(std::span<const std::size_t> at, const double** rows) const {
        const int span = spans_[at[0]];
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (spans_[at[i]] < 0 || spans_[at[i]] != span) {
                return -1;
            }
            rows[i] = bases_.data() + size_ * at[i];
        }
        return span;
    }

private:
    int d_;
    std::size_t size_;
    std::vector<double> values_;
    std::vector<int> spans_;
    std::vector<double> bases_;
};

// Lines of samples of one span evaluated at once from their parameters' rows
// (bit-identical to one evaluation per sample).
class SpanLines {
public:
    explicit SpanLines(int d)
        : d_(d), all_(static_cast<std::size_t>(d)), insideLine_(static_cast<std::size_t>(d) + 1),
          withInsets_(static_cast<std::size_t>(d) + 2), rowsU_(withInsets_.size()),
          rowsV_(withInsets_.size()) {}

    // The samples (j, k) with 1 <= j, k <= d and the inset border normals'
    // samples at once, on d + 2 parameters a direction (samples 1 ... d, the
    // start moved inside, the end moved inside): parameters j' and k' into
    // points and normals at j' * (d + 2) + k', so sample (j, k) of the block
    // at (j - 1) * (d + 2) + k - 1 of the planes. False when a direction's
    // parameters leave one span.
    bool grid(const QxNurbsSurface& surface, const SpanParameters& u, const SpanParameters& v,
              const QxSamplePlanes& out) {
        const int spanU = u.gather(withInsets(u), rowsU_.data());
        const int spanV = v.gather(withInsets(v), rowsV_.data());
        if (spanU < 0 || spanV < 0) {
            return false;
        }
        surface.getSpanPositionsAndNormals(spanU, rowsU_.data(), d_ + 2, spanV, rowsV_.data(),
                                           d_ + 2, out);
        return true;
    }

    // The samples (j, k) with 1 <= j, k <= d into the planes at (j - 1) * d +
    // k - 1; false when a direction's parameters leave one span.
    bool block(const QxNurbsSurface& surface, const SpanParameters& u, const SpanParameters& v,
               const QxSamplePlanes& out) {
        fillAll(u);
        const int spanU = u.gather(all_, rowsU_.data());
        const int spanV = v.gather(all_, rowsV_.data());
        if (spanU < 0 || spanV < 0) {
            return false;
        }
        surface.getSpanPositionsAndNormals(spanU, rowsU_.data(), d_, spanV, rowsV_.data(), d_,
                                           out);
        return true;
    }

    // A line: the u parameters `atU` and v parameters `atV`; false when either
    // leaves one span.
    bool line(const QxNurbsSurface& surface, const SpanParameters& u,
              std::span<const std::size_t> atU, const SpanParameters& v,
              std::span<const std::size_t> atV, Qx3DPoint* points, Qx3DPoint* normals) {
        const int spanU = u.gather(atU, rowsU_.data());
        const int spanV = v.gather(atV, rowsV_.data());
        if (spanU < 0 || spanV < 0) {
            return false;
        }
        surface.getSpanPositionsAndNormals(spanU, rowsU_.data(), static_cast<int>(atU.size()),
                                           spanV, rowsV_.data(), static_cast<int>(atV.size()),
                                           points, normals);
        return true;
    }

    // The same line's positions alone.
    bool linePositions(const QxNurbsSurface& surface, const SpanParameters& u,
                       std::span<const std::size_t> atU, const SpanParameters& v,
                       std::span<const std::size_t> atV, Qx3DPoint* points) {
        const int spanU = u.gather(atU, rowsU_.data());
        const int spanV = v.gather(atV, rowsV_.data());
        if (spanU < 0 || spanV < 0) {
            return false;
        }
        surface.getSpanPositions(spanU, rowsU_.data(), static_cast<int>(atU.size()), spanV,
                                 rowsV_.data(), static_cast<int>(atV.size()), points);
        return true;
    }

    // Parameters of samples 1 ... d; of the inset border line (the start
    // inside, samples 1 ... d - 1, the end inside).
    std::span<const std::size_t> all(const SpanParameters& p) {
        fillAll(p);
        return all_;
    }
    std::span<const std::size_t> insideLine(const SpanParameters& p) {
        insideLine_[0] = p.index(SpanParameters::kStartInside);
        for (int k = 1; k < d_; ++k) {
            insideLine_[static_cast<std::size_t>(k)] = p.sample(k);
        }
        insideLine_[static_cast<std::size_t>(d_)] = p.index(SpanParameters::kEndInside);
        return insideLine_;
    }

private:
    void fillAll(const SpanParameters& p) {
        for (int k = 1; k <= d_; ++k) {
            all_[static_cast<std::size_t>(k - 1)] = p.sample(k);
        }
    }
    std::span<const std::size_t> withInsets(const SpanParameters& p) {
        for (int k = 1; k <= d_; ++k) {
            withInsets_[static_cast<std::size_t>(k - 1)] = p.sample(k);
        }
        withInsets_[static_cast<std::size_t>(d_)] = p.index(SpanParameters::kStartInside);
        withInsets_[static_cast<std::size_t>(d_) + 1] = p.index(SpanParameters::kEndInside);
        return withInsets_;
    }

    int d_;
    std::vector<std::size_t> all_;
    std::vector<std::size_t> insideLine_;
    std::vector<std::size_t> withInsets_;
    std::vector<const double*> rowsU_;
    std::vector<const double*> rowsV_;
};

// A span's samples off its inner block: the positions on its first row and
// column and the normals of its border, taken a little inside.
class SpanBorders {
public:
    explicit SpanBorders(int d)
        : d_(d), points_(static_cast<std::size_t>(d) + 1),
          rowStart_(points_.size()), columnStart_(points_.size()),
          insetRows_(2 * points_.size()), insetColumns_(2 * points_.size()) {}

    // False when a line leaves one span (a very short span): the caller then
    // evaluates the samples one by one.
    bool evaluate(const QxNurbsSurface& surface, const SpanParameters& u,
                  const SpanParameters& v, SpanLines& lines) {
        return evaluateStarts(surface, u, v, lines) && evaluateInsets(surface, u, v, lines);
    }

    // The first row (v at its start) and column (u at its start), the corner
    // on its own (its parameters' spans may differ from the lines').
    bool evaluateStarts(const QxNurbsSurface& surface, const SpanParameters& u,
                        const SpanParameters& v, SpanLines& lines) {
        // Both directions' parameters have the same layout.
        const std::size_t start = u.index(SpanParameters::kStart);
        return lines.linePositions(surface, u, lines.all(u), v, {&start, 1},
                                   rowStart_.data() + 1) &&
               lines.linePositions(surface, u, {&start, 1}, v, lines.all(v),
                                   columnStart_.data() + 1) &&
               lines.linePositions(surface, u, {&start, 1}, v, {&start, 1}, rowStart_.data());
    }

    // The position of sample (j, k) with j == 0 or k == 0.
    const Qx3DPoint& firstLinePoint(int j, int k) const {
        return j == 0 ? rowStart_[static_cast<std::size_t>(k)]
                      : columnStart_[static_cast<std::size_t>(j)];
    }
    // The inset normal of border sample (j, k).
    const Qx3DPoint& insetNormal(int j, int k) const {
        if (j == 0 || j == d_) {
            return insetRows_[static_cast<std::size_t>((j == 0 ? 0 : d_ + 1) + k)];
        }
        return insetColumns_[static_cast<std::size_t>((k == 0 ? 0 : d_ + 1) + j - 1)];
    }

private:
    bool evaluateInsets(const QxNurbsSurface& surface, const SpanParameters& u,
                        const SpanParameters& v, SpanLines& lines) {
        const int d = d_;
        const std::size_t startInside = u.index(SpanParameters::kStartInside);
        const std::size_t endInside = u.index(SpanParameters::kEndInside);
        // Border rows j = 0 and d across every u, inset at the ends.
        for (int side = 0; side < 2; ++side) {
            const std::size_t& atV = side == 0 ? startInside : endInside;
            if (!lines.line(surface, u, lines.insideLine(u), v, {&atV, 1}, points_.data(),
                            insetRows_.data() + side * (d + 1))) {
                return false;
            }
        }
        // Border columns k = 0 and d across the inner rows.
        if (d > 1) {
            for (int side = 0; side < 2; ++side) {
                const std::size_t& atU = side == 0 ? startInside : endInside;
                if (!lines.line(surface, u, {&atU, 1}, v, lines.all(v).first(d - 1),
                                points_.data(), insetColumns_.data() + side * (d + 1))) {
                    return false;
                }
            }
        }
        return true;
    }

    int d_;
    std::vector<Qx3DPoint> points_;
    std::vector<Qx3DPoint> rowStart_;
    std::vector<Qx3DPoint> columnStart_;
    std::vector<Qx3DPoint> insetRows_;
    std::vector<Qx3DPoint> insetColumns_;
};

// The inner normals of grid row j (samples 1 ... d - 1) from `planes` at
// `row` to samples line + 1 ... line + d - 1: stored four at a time, unless
// one is near zero, when each such normal is evaluated again on its own.
void storeInnerNormals(const QxNurbsSurface& surface, const QxSamplePlanes& planes,
                       std::size_t row, int j, int d, double uA, double uB, double vA, double vB,
                       std::size_t line, std::span<float> normals) {
    const auto inner = static_cast<std::size_t>(d - 1);
    if (!anyNearZero(planes, row, inner)) {
        storeInterleavedFloats(normals.data() + 3 * (line + 1), planes.nx + row, planes.ny + row,
                               planes.nz + row, inner);
        return;
    }
    for (int k = 1; k < d; ++k) {
        const Qx3DPoint normal = normalOf(planes, row + static_cast<std::size_t>(k - 1));
        // An inner zero normal is evaluated again at the same place and
        // so stays zero.
        if (isNearZero(normal)) {
            const double v = vA + j * (vB - vA) / d;
            const double u = uA + k * (uB - uA) / d;
            Qx3DPoint ignored;
            Qx3DPoint again = normal;
            surface.getPositionAndNormal(u, v, ignored, again);
            store(normals, line + static_cast<std::size_t>(k), again);
        } else {
            store(normals, line + static_cast<std::size_t>(k), normal);
        }
    }
}

// The loop below for a span whose block and borders were evaluated: sample
// (j, k) at first + j * rowLength + k, its position and normal taken as the
// general loop takes them, each parameter computed only where a sample is
// evaluated on its own.
void storeEvaluatedSpan(const QxNurbsSurface& surface, const QxSamplePlanes& block,
                        std::size_t blockStride, const SpanBorders& borders, int d, double uA,
                        double uB, double vA, double vB, std::size_t first, std::size_t rowLength,
                        std::span<float> positions, std::span<float> normals) {
    // Row 0: the first line's positions, the inset normals.
    for (int k = 0; k <= d; ++k) {
        store(positions, first + static_cast<std::size_t>(k), borders.firstLinePoint(0, k));
        store(normals, first + static_cast<std::size_t>(k), borders.insetNormal(0, k));
    }
    for (int j = 1; j <= d; ++j) {
        const std::size_t line = first + static_cast<std::size_t>(j) * rowLength;
        const std::size_t row = static_cast<std::size_t>(j - 1) * blockStride;
        store(positions, line, borders.firstLinePoint(j, 0));
        store(normals, line, borders.insetNormal(j, 0));
        storeInterleavedFloats(positions.data() + 3 * (line + 1), block.x + row, block.y + row,
                               block.z + row, static_cast<std::size_t>(d));
        if (j == d) {
            for (int k = 1; k <= d; ++k) {
                store(normals, line + static_cast<std::size_t>(k), borders.insetNormal(j, k));
            }
            continue;
        }
        storeInnerNormals(surface, block, row, j, d, uA, uB, vA, vB, line, normals);
        store(normals, line + static_cast<std::size_t>(d), borders.insetNormal(j, d));
    }
}

// The normals of a border row j = 0 or d from the grid row of SpanLines::grid
// at `at` (v moved inside): u moved inside the start, samples 1 ... d - 1, u
// moved inside the end, to samples line ... line + d.
void storeInsetRow(std::span<float> normals, std::size_t line, const QxSamplePlanes& grid,
                   std::size_t at, int d) {
    const auto n = static_cast<std::size_t>(d);
    store(normals, line, normalOf(grid, at + n));
    storeInterleavedFloats(normals.data() + 3 * (line + 1), grid.nx + at, grid.ny + at,
                           grid.nz + at, n - 1);
    store(normals, line + n, normalOf(grid, at + n + 1));
}

// storeEvaluatedSpan for a grid of SpanLines::grid, its border normals
// taken straight from the grid's inset rows and columns.
void storeGridSpan(const QxNurbsSurface& surface, const QxSamplePlanes& grid,
                   const SpanBorders& borders, int d, double uA, double uB, double vA, double vB,
                   std::size_t first, std::size_t rowLength, std::span<float> positions,
                   std::span<float> normals) {
    const auto n = static_cast<std::size_t>(d);
    const std::size_t side = n + 2;
    for (int k = 0; k <= d; ++k) {
        store(positions, first + static_cast<std::size_t>(k), borders.firstLinePoint(0, k));
    }
    storeInsetRow(normals, first, grid, n * side, d);
    for (int j = 1; j <= d; ++j) {
        const std::size_t line = first + static_cast<std::size_t>(j) * rowLength;
        const std::size_t row = static_cast<std::size_t>(j - 1) * side;
        store(positions, line, borders.firstLinePoint(j, 0));
        storeInterleavedFloats(positions.data() + 3 * (line + 1), grid.x + row, grid.y + row,
                               grid.z + row, n);
        if (j == d) {
            storeInsetRow(normals, line, grid, (n + 1) * side, d);
            continue;
        }
        store(normals, line, normalOf(grid, row + n));
        storeInnerNormals(surface, grid, row, j, d, uA, uB, vA, vB, line, normals);
        store(normals, line + n, normalOf(grid, row + n + 1));
    }
}

} // namespace

bool sampleSurfaceSpanGrid(int rowLength, int spansV, int spansU, int degreeV, int degreeU,
                           const QxNurbsSurface& surface, int divisions, std::span<float> positions,
                           std::span<float> normals) {
    const int d = divisions;
    if (d < 1 || surface.isEmpty() || rowLength < 0 || spansV < 0 || spansU < 0 || degreeV < 0 ||
        degreeU < 0) {
        return false;
    }
    const std::vector<double>& knotsU = surface.getKnotVector(1);
    const std::vector<double>& knotsV = surface.getKnotVector(2);
    const std::size_t side = static_cast<std::size_t>(d) + 1;
    const std::size_t rows = static_cast<std::size_t>(spansV) * side;
    const std::size_t needed = rows * static_cast<std::size_t>(rowLength) * 3;
    if (static_cast<std::size_t>(degreeU) + spansU + 1 > knotsU.size() ||
        static_cast<std::size_t>(degreeV) + spansV + 1 > knotsV.size() ||
        static_cast<std::size_t>(rowLength) < static_cast<std::size_t>(spansU) * side ||
        positions.size() < needed || normals.size() < needed) {
        return false;
    }

    // A parameter on an interior knot belongs to the span that ends there, so
    // the samples after a span's first column and row lie in the span and are
    // evaluated together; the first column and row one by one. Each
    // parameter's basis is found once: along u for the whole surface, along
    // v for a span row.
    constexpr int blockLimit = 64;
    const bool blocks = d <= blockLimit;
    // The u parameters of every span, shared by all span rows; none when the
    // surface cannot be evaluated.
    std::vector<SpanParameters> spanU;
    if (blocks) {
        spanU.reserve(static_cast<std::size_t>(spansU));
        for (int su = 0; su < spansU; ++su) {
            spanU.emplace_back(surface, 1, d);
            const double uA = knotsU[degreeU + su];
            const double uB = knotsU[degreeU + su + 1];
            if (uB - uA >= geometricTolerance && !spanU.back().evaluate(surface, 1, uA, uB)) {
                spanU.clear();
                break;
            }
        }
    }
    const bool evaluable = !spanU.empty();
    // With the same knots (bit for bit), degree and closure in both
    // directions, a v span's parameters and bases are its u twin's.
    const bool sameDirections = evaluable && sameBits(knotsU, knotsV) &&
                                surface.getDegree(1) == surface.getDegree(2) &&
                                surface.isClosed(1) == surface.isClosed(2);
    const bool worthTeam =
        spansV > 1 && static_cast<long>(rows * rowLength) >= QxParallelWork::kGridSamples;
    QxParallelFor::ranges(spansV, worthTeam, [&](int firstV, int endV) {
        // Room for a grid of SpanLines::grid, or a block alone.
        const std::size_t blockSide = evaluable ? static_cast<std::size_t>(d) + 2 : 0;
        const SamplePlaneBuffer blockBuffer(blockSide);
        const QxSamplePlanes& block = blockBuffer.planes();
        SpanParameters spanV(surface, 2, evaluable ? d : 0);
        SpanLines lines(evaluable ? d : 0);
        SpanBorders borders(evaluable ? d : 0);
        for (int sv = firstV; sv < endV; ++sv) {
            const double vA = knotsV[degreeV + sv];
            const double vB = knotsV[degreeV + sv + 1];
            if (vB - vA < geometricTolerance) {
                continue;
            }
            const SpanParameters* alongV = nullptr;
            if (sameDirections && sv < spansU && knotsU[degreeU + sv] == vA &&
                knotsU[degreeU + sv + 1] == vB) {
                alongV = &spanU[static_cast<std::size_t>(sv)];
            } else if (evaluable && spanV.evaluate(surface, 2, vA, vB)) {
                alongV = &spanV;
            }
            for (int su = 0; su < spansU; ++su) {
                const double uA = knotsU[degreeU + su];
                const double uB = knotsU[degreeU + su + 1];
                if (uB - uA < geometricTolerance) {
                    continue;
                }
                const SpanParameters* alongU =
                    alongV ? &spanU[static_cast<std::size_t>(su)] : nullptr;
                // The block with the inset border samples in one grid; where a
                // short span leaves the insets outside, the block and the
                // border lines each on their own.
                bool inBlock = false;
                bool onBorders = false;
                bool inGrid = false;
                std::size_t blockStride = static_cast<std::size_t>(d);
                if (alongU && lines.grid(surface, *alongU, *alongV, block)) {
                    inBlock = true;
                    inGrid = true;
                    blockStride = static_cast<std::size_t>(d) + 2;
                    onBorders = borders.evaluateStarts(surface, *alongU, *alongV, lines);
                } else if (alongU) {
                    inBlock = lines.block(surface, *alongU, *alongV, block);
                    onBorders = inBlock && borders.evaluate(surface, *alongU, *alongV, lines);
                }
                const std::size_t first =
                    static_cast<std::size_t>(sv) * side * static_cast<std::size_t>(rowLength) +
                    static_cast<std::size_t>(su) * side;
                if (onBorders && inGrid) {
                    storeGridSpan(surface, block, borders, d, uA, uB, vA, vB, first,
                                  static_cast<std::size_t>(rowLength), positions, normals);
                    continue;
                }
                if (onBorders) {
                    storeEvaluatedSpan(surface, block, blockStride, borders, d, uA, uB, vA, vB,
                                       first, static_cast<std::size_t>(rowLength), positions,
                                       normals);
                    continue;
                }
                for (int j = 0; j <= d; ++j) {
                    const double v = vA + j * (vB - vA) / d;
                    const double vInside =
                        j == 0 ? v + borderInset : (j == d ? v - borderInset : v);
                    for (int k = 0; k <= d; ++k) {
                        const double u = uA + k * (uB - uA) / d;
                        Qx3DPoint position;
                        Qx3DPoint normal;
                        if (inBlock && j > 0 && k > 0) {
                            const std::size_t at =
                                static_cast<std::size_t>(j - 1) * blockStride + k - 1;
                            position = positionOf(block, at);
                            normal = normalOf(block, at);
                        } else if (onBorders && (j > 0 || k > 0)) {
                            position = borders.firstLinePoint(j, k);
                        } else {
                            surface.getPositionAndNormal(u, v, position, normal);
                        }
                        const bool border = k == 0 || k == d || j == 0 || j == d;
                        // An inner zero normal is evaluated again at the same
                        // place and so stays zero.
                        if (border && onBorders) {
                            normal = borders.insetNormal(j, k);
                        } else if (border || isNearZero(normal)) {
                            const double uInside =
                                k == 0 ? u + borderInset : (k == d ? u - borderInset : u);
                            Qx3DPoint ignored;
                            surface.getPositionAndNormal(uInside, vInside, ignored, normal);
                        }
                        const std::size_t sample =
                            (static_cast<std::size_t>(sv) * side + j) * rowLength +
                            static_cast<std::size_t>(su) * side + k;
                        store(positions, sample, position);
                        store(normals, sample, normal);
                    }
                }
            }
        }
    });
    return true;
}

// The surface figure's derived data: the triangle tessellation, the wireframe
// polylines and the triangle access of renderer, painting and exporters.

#include "figures/curves/QxNurbsSurfaceFigure.h"

#include "geometry/QxGeometryConstants.h"
#include "nurbs/QxCurveSampling.h"
#include "nurbs/QxSurfaceGrid.h"
#include "nurbs/QxTrimmedNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <limits>
#include <list>
#include <new>
#include <numbers>
#include <span>
#include <utility>

namespace {

// A zero precision would divide by zero; the setters never store one.
int precisionOf(int drawPrecision) {
    return drawPrecision > 0 ? drawPrecision : 1;
}

// Counts the intervals between knot[degree] and knot[size - degree - 1], including those of zero
// length from repeated inner knots. Ten knots at degree 3 give 10 - 6 - 1 = 3 spans. A knot vector
// too short for its degree gives 0, so callers see an empty grid rather than a negative size.
int spanCount(const QxNurbsSurface& s, int direction) {
    const int n =
        static_cast<int>(s.getKnotVector(direction).size()) - 2 * s.getDegree(direction) - 1;
    return n > 0 ? n : 0;
}

// Reads past either end give 0.0 instead of touching memory outside the vector, so a triangle or
// span index beyond the surface can still be looked up.
double knotOrZero(const std::vector<double>& knots, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < knots.size()
               ? knots[static_cast<std::size_t>(index)]
               : 0.0;
}

// A parameter the surface cannot evaluate yields a default point, so callers always get one point
// per parameter and their counts stay aligned.
Qx3DPoint positionAt(const QxNurbsSurface& s, double u, double v) {
    Qx3DPoint p;
    if (!s.getPosition3D(u, v, p))
        p = Qx3DPoint();
    return p;
}

// Floats of each array of an untrimmed grid: (d + 1)^2 samples a span.
std::size_t untrimmedGridValues(const QxNurbsSurface& s, int d) {
    // Multiplied as size_t so that a large grid is measured before anyone narrows it to int. At
    // precision 12, 3 by 2 spans give (3 * 13) * (2 * 13) * 3 = 3042 floats.
    const std::size_t side = static_cast<std::size_t>(d) + 1;
    return static_cast<std::size_t>(spanCount(s, 1)) * side *
           static_cast<std::size_t>(spanCount(s, 2)) * side * 3;
}

// Returns null instead of throwing when the heap refuses, so every caller has to test the result
// before use.
std::unique_ptr<float[]> allocateZeroed(std::size_t count) {
    return std::unique_ptr<float[]>(new (std::nothrow) float[count]());
}

// Left unfilled, for arrays the caller writes in full.
std::unique_ptr<float[]> allocateUnfilled(std::size_t count) {
    return std::unique_ptr<float[]>(new (std::nothrow) float[count]);
}

// The grid position of triangle t of an untrimmed tessellation: the quad's
// lower-left row and column and the patch.
struct GridTriangle {
    int row = 0;
    int column = 0;
    int patchU = 0;
    int patchV = 0;
    int rowInPatch = 0;
    int columnInPatch = 0;
    bool even = true;
};

// Triangles are numbered two to a quad, quads along u first and then up in v across the whole
// surface. Each span owns precision + 1 grid points per direction, so a border between spans is
// stored twice and the grid position moves one extra step per span. With precision 2 and 3 spans
// in u, triangle 17 is quad 8: quad row 1, quad column 2, hence patch 1 in u, grid row 1, grid
// column 3, odd half.
GridTriangle locate(int t, int precision, int spansU) {
    GridTriangle g;
    const int q = t / 2;
    const int quadsPerRow = precision * spansU;
    // Without spans in u there are no quads in a row; the guard keeps the division and the
    // remainder defined.
    const int qr = quadsPerRow > 0 ? q / quadsPerRow : 0;
    const int qc = quadsPerRow > 0 ? q % quadsPerRow : 0;
    g.rowInPatch = qr % precision;
    g.columnInPatch = qc % precision;
    g.row = g.rowInPatch + (precision + 1) * (qr / precision);
    g.column = g.columnInPatch + (precision + 1) * (qc / precision);
    g.patchU = qc / precision;
    g.patchV = qr / precision;
    g.even = t % 2 == 0;
    return g;
}

// The index counts points, not floats: point 5 starts at float 15.
Qx3DPoint readPoint(const float* a, std::size_t index) {
    return {a[3 * index], a[3 * index + 1], a[3 * index + 2]};
}

// Normalised parameter of grid step k of span [knot[degree + span], next knot].
float gridParameter(const std::vector<double>& knots, int degree, int span, int k, int precision) {
    // Interpolates inside the span after normalising both its ends over the usable knot range. For
    // knots 0 0 0 1 4 4 4 at degree 2, span 1 runs from 0.25 to 1, so step 1 of precision 2 gives
    // 0.625.
    const double start = knotOrZero(knots, degree);
    const double end = knotOrZero(knots, static_cast<int>(knots.size()) - degree - 1);
    const double width = end - start;
    if (width == 0.0)
        return 0.0f;
    const double s0 = (knotOrZero(knots, degree + span) - start) / width;
    const double s1 = (knotOrZero(knots, degree + span + 1) - start) / width;
    const double f = static_cast<double>(k) / precision;
    return static_cast<float>(s0 * (1.0 - f) + s1 * f);
}

// The cartesian parameters of a parameter-curve point, the homogeneous ones
// when its weight vanishes.
bool parameterPoint(const QxBSplineCurve& c, double t, double& u, double& v) {
    // On false u and v keep their old values, so callers must not use them.
    Qx2DVector p;
    if (c.getPosition2D(t, p)) {
        u = p.x;
        v = p.y;
        return true;
    }
    Qx3DVector h;
    if (!c.getPosition(t, h))
        return false;
    u = h.x;
    v = h.y;
    return true;
}

// The polyline of a parameter-space trim curve on the surface, subdivided
// until neighbouring chords turn by less than theta.
void sampleParameterCurve(const QxNurbsSurface& s, const QxBSplineCurve& c, double theta,
                          std::vector<Qx3DPoint>& out) {
    double t0 = 0.0;
    double t1 = 0.0;
    if (!c.getParameterRange(t0, t1))
        return;
    // The first pass cuts the curve into as many equal parameter steps as the highest degree
    // involved, so that a bend or an S shape is less likely to be missed by looking at one
    // midpoint only.
    const int n = std::max({s.getDegree(1), s.getDegree(2), c.getDegree(), 1});
    struct Sample {
        double t;
        Qx3DPoint p;
    };
    const auto evaluate = [&](double t) {
        double u = 0.0;
        double v = 0.0;
        Sample sample{t, Qx3DPoint()};
        if (parameterPoint(c, t, u, v))
            sample.p = positionAt(s, u, v);
        return sample;
    };
    // The queue holds iterators into the samples while new ones are inserted between them. A list
    // keeps those iterators valid; a vector would not.
    std::list<Sample> samples;
    std::deque<std::pair<std::list<Sample>::iterator, std::list<Sample>::iterator>> queue;
    for (int m = 0; m <= n; ++m) {
        samples.push_back(evaluate(t0 + m * (t1 - t0) / n));
        if (m > 0)
            queue.emplace_back(std::prev(samples.end(), 2), std::prev(samples.end()));
    }
    const double cosTheta = std::cos(theta);
    // A zero-length vector has no direction and counts as straight, which ends the splitting there
    // instead of dividing by zero.
    const auto cosine = [](const Qx3DPoint& a, const Qx3DPoint& b) {
        const double l = a.length() * b.length();
        return l > 0.0 ? Qx3DPoint::dot(a, b) / l : 1.0;
    };
    // Each split at least halves the parameter step; the cap only guards
    // against curves that never straighten (cusps, NaN).
    std::size_t budget = 1u << 20;
    while (!queue.empty() && budget-- > 0) {
        auto [a, b] = queue.front();
        queue.pop_front();
        const Qx3DPoint chord = b->p - a->p;
        // Segments whose ends nearly coincide are left alone; their chord direction would be too
        // unreliable to compare angles with.
        if (chord.length() < 0.0001)
            continue;
        const Sample mid = evaluate((a->t + b->t) * 0.5);
        const Qx3DPoint toMidA = mid.p - a->p;
        const Qx3DPoint toMidB = mid.p - b->p;
        // The midpoint enters the list at most once, although either half may ask for it. The
        // iterator stays at end() until the first insertion.
        std::list<Sample>::iterator inserted = samples.end();
        // The cosine falls as the angle grows, so a value below cosTheta means the curve leaves
        // the chord at a by more than theta. Only the half that bends this much is queued again.
        if (toMidA.length() >= 0.0001 && cosine(toMidA, chord) < cosTheta) {
            inserted = samples.insert(std::next(a), mid);
            queue.emplace_back(a, inserted);
        }
        if (toMidB.length() >= 1e-6 && cosine(toMidB, a->p - b->p) < cosTheta) {
            if (inserted == samples.end())
                inserted = samples.insert(std::next(a), mid);
            queue.emplace_back(inserted, b);
        }
    }
    // The list is in parameter order whatever the order of the splits. Points are appended,
    // because the caller gathers several curves in one vector.
    for (const Sample& sample : samples)
        out.push_back(sample.p);
}

} // namespace

// ---- rebuilds -------------------------------------------------------------------

void QxNurbsSurfaceFigure::update() {
    // Work left by setShapeForFirstDraw is settled before anything is rebuilt. If the flag stayed
    // set, the next reader would build the cache again over the new one.
    makeDrawDataIfLeft();
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || s->getControlPointCount(1) <= 0 || s->getControlPointCount(2) <= 0)
        return;
    // The flags and the triangles wait until the change is over, while the wireframe below follows
    // every step of it.
    if (!inChange) {
        markOnSurfaceControlPoints();
        if (showSurface)
            tessellate();
    }
    buildDrawData();
}

void QxNurbsSurfaceFigure::tessellate() {
    tessellate(QxMeshArray(), QxMeshArray(), 0);
}

void QxNurbsSurfaceFigure::tessellate(QxMeshArray vertices, QxMeshArray normals,
                                      std::size_t count) {
    // Left data is made here with heap arrays. The cache then already has the right size, so the
    // offered arrays are dropped in that case. This call can throw std::bad_alloc when the left
    // data cannot be made.
    makeDrawDataIfLeft();
    if (getSurface() == nullptr)
        return;
    // The number of triangles of a trimmed surface is known only after the kernel has run, so the
    // offered arrays have no use there and are freed on return.
    if (isTrimmed())
        tessellateTrimmed();
    else
        tessellateUntrimmed(std::move(vertices), std::move(normals), count);
}

// This must not call makeDrawDataIfLeft: makeLeftDrawData uses it while holding drawDataMutex with
// the flag still set, and std::mutex cannot be locked twice by one thread.
std::size_t QxNurbsSurfaceFigure::untrimmedMeshValues() const {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || isTrimmed())
        return 0;
    const std::size_t values = untrimmedGridValues(*s, precisionOf(drawPrecision));
    return values <= static_cast<std::size_t>(std::numeric_limits<int>::max()) ? values : 0;
}

void QxNurbsSurfaceFigure::tessellateUntrimmed(QxMeshArray offeredVertices,
                                               QxMeshArray offeredNormals,
                                               std::size_t offeredCount) {
    // Fills the grid span by span, reusing the arrays when their size still fits. Like
    // buildKnotLines, it runs under drawDataMutex from makeLeftDrawData, so nothing in it may call
    // makeDrawDataIfLeft. The caller guarantees a surface.
    const QxNurbsSurface& s = *getSurface();
    const int d = precisionOf(drawPrecision);
    const int spansU = spanCount(s, 1);
    const int spansV = spanCount(s, 2);
    const std::size_t side = static_cast<std::size_t>(d) + 1;
    const std::size_t values = untrimmedGridValues(s, d);
    // A size the cache cannot count is treated as an allocation failure.
    const bool fits = values <= static_cast<std::size_t>(std::numeric_limits<int>::max());
    // New arrays are filled below: every sample of a span, or zeros.
    bool fresh = false;
    // The size alone decides about reuse: 2 by 3 and 3 by 2 spans need equally large arrays, and
    // only gridRowLength, set below, tells them apart. The count means floats here but corners in
    // a trimmed cache, so a trimmed cache has to be dropped before this comparison.
    if (!fits || static_cast<int>(values) != meshValueCount || !meshVertices || !meshNormals) {
        meshVertices.reset();
        meshNormals.reset();
        meshValueCount = 0;
        fresh = true;
        if (fits && values > 0) {
            // Offered arrays are taken only as a pair and only at the exact size, since
            // meshValueCount afterwards stands for the length of both.
            if (offeredCount == values && offeredVertices && offeredNormals) {
                meshVertices = std::move(offeredVertices);
                meshNormals = std::move(offeredNormals);
            } else {
                meshVertices = allocateUnfilled(values);
                meshNormals = allocateUnfilled(values);
            }
            // Either both arrays exist with a non-zero count or neither does. Readers rely on that
            // pairing when they check an index against the count only.
            if (meshVertices && meshNormals) {
                meshValueCount = static_cast<int>(values);
            } else {
                meshVertices.reset();
                meshNormals.reset();
            }
        }
    }
    // Counted in points, not floats: 3 spans at precision 12 give rows of 39. It is set even when
    // the allocation failed, so the count, not the row length, tells whether there is a grid.
    gridRowLength = static_cast<int>(side) * spansU;
    if (meshValueCount == 0)
        return;

    // Blocks of short spans are not evaluated: clear what an earlier shape
    // left there, so no reader sees stale points.
    const std::vector<double>& knotsU = s.getKnotVector(1);
    const std::vector<double>& knotsV = s.getKnotVector(2);
    const int pu = s.getDegree(1);
    const int pv = s.getDegree(2);
    for (int sv = 0; sv < spansV; ++sv) {
        // The same tolerance as in isTriangleNonDegenerate, so the blocks zeroed here are those
        // whose triangles that test rejects.
        const bool shortV = knotsV[pv + sv + 1] - knotsV[pv + sv] < geometricTolerance;
        for (int su = 0; su < spansU; ++su) {
            if (!shortV && knotsU[pu + su + 1] - knotsU[pu + su] >= geometricTolerance)
                continue;
            for (std::size_t j = 0; j < side; ++j) {
                // First float of row j in the block of span (su, sv). With side 13 and rows of 39
                // points, block su = 2, sv = 1, j = 0 starts at 3 * (13 * 39 + 26) = 1599.
                const std::size_t first =
                    3 * ((static_cast<std::size_t>(sv) * side + j) * gridRowLength +
                         static_cast<std::size_t>(su) * side);
                std::fill_n(meshVertices.get() + first, 3 * side, 0.0f);
                std::fill_n(meshNormals.get() + first, 3 * side, 0.0f);
            }
        }
    }
    const auto count = static_cast<std::size_t>(meshValueCount);
    // The sampler takes the v count and degree before the u ones, matching the grid's row-major
    // order. New arrays hold indeterminate values until it has written them, so a failure on new
    // arrays has to end in zeros.
    if (!sampleSurfaceSpanGrid(gridRowLength, spansV, spansU, pv, pu, s, d,
                               std::span<float>(meshVertices.get(), count),
                               std::span<float>(meshNormals.get(), count)) &&
        fresh) {
        std::fill_n(meshVertices.get(), count, 0.0f);
        std::fill_n(meshNormals.get(), count, 0.0f);
    }
}

// Hands the trim curves to the kernel, keeps the triangles with usable indices and stores them
// unshared, three corners each. The old cache is replaced only after the kernel has finished, and
// the result is either complete or empty.
void QxNurbsSurfaceFigure::tessellateTrimmed() {
    const QxNurbsSurface& s = *getSurface();
    const int d = precisionOf(drawPrecision);
    std::vector<Qx3DPoint> positions;
    std::vector<Qx3DPoint> normals;
    std::vector<Qx2DVector> parameters;
    std::vector<std::int32_t> corners[3];
    try {
        QxTrimmedNurbsSurface trimmed(s);
        for (std::size_t i = 0; i < trimCurves.size(); ++i) {
            const QxNurbsCurve* curve = trimCurves[i].get();
            const QxBSplineCurve* parameterCurve =
                i < trimParameterCurves.size() ? trimParameterCurves[i].get() : nullptr;
            // The pair is passed together when both forms exist, otherwise whichever one is there.
            // An entry with neither adds nothing to the trimmed surface.
            if (curve && parameterCurve)
                trimmed.addCurvePair(*parameterCurve, *curve);
            else if (parameterCurve)
                trimmed.addParameterCurve(*parameterCurve);
            else if (curve)
                trimmed.addSpaceCurve(*curve);
        }
        runTrimmedTessellation(trimmed, positions, normals, parameters, corners[0], corners[1],
                               corners[2], static_cast<std::uint32_t>(d),
                               static_cast<std::uint32_t>(2 * d));
    } catch (...) {
        // Whatever a failed tessellation left is not trusted: no triangles.
        for (auto& c : corners)
            c.clear();
    }

    // Only triangles whose corners all name a vertex are kept.
    std::vector<std::size_t> kept;
    // The three lists are parallel, one entry per triangle. If their lengths differ, no index can
    // be matched to a triangle and all of them are dropped.
    if (corners[0].size() == corners[1].size() && corners[0].size() == corners[2].size()) {
        // A corner index is used in positions, normals and parameters alike, so the shortest of
        // the three sets the limit.
        const std::size_t vertices =
            std::min({positions.size(), normals.size(), parameters.size()});
        for (std::size_t t = 0; t < corners[0].size(); ++t) {
            bool valid = true;
            for (const auto& c : corners)
                valid = valid && c[t] >= 0 && static_cast<std::size_t>(c[t]) < vertices;
            if (valid)
                kept.push_back(t);
        }
    }

    // The cache is emptied before the early returns, so a surface trimmed away completely shows no
    // triangles instead of the previous ones.
    meshVertices.reset();
    meshNormals.reset();
    meshTexCoords.reset();
    meshValueCount = 0;
    gridRowLength = 0;
    const std::size_t n = kept.size();
    // meshValueCount is an int that counts corners, so three per triangle have to fit in it.
    if (n == 0 || 3 * n > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return;
    meshVertices = allocateZeroed(9 * n);
    meshNormals = allocateZeroed(9 * n);
    meshTexCoords = allocateZeroed(6 * n);
    if (!meshVertices || !meshNormals || !meshTexCoords) {
        meshVertices.reset();
        meshNormals.reset();
        meshTexCoords.reset();
        return;
    }
    // Set only once all three arrays exist, because getTriangleCount relies on this number alone.
    // 100 triangles give 300 corners, 900 floats in each of the position and normal arrays and 600
    // texture floats.
    meshValueCount = static_cast<int>(3 * n);
    double u0 = 0.0, u1 = 1.0, v0 = 0.0, v1 = 1.0;
    s.getParameterRange(u0, u1, 1);
    s.getParameterRange(v0, v1, 2);
    // A range of zero width would divide by zero below; dividing by 1 maps its single value to 0.
    const double du = u1 - u0 != 0.0 ? u1 - u0 : 1.0;
    const double dv = v1 - v0 != 0.0 ? v1 - v0 : 1.0;
    for (std::size_t t = 0; t < n; ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            // kept[t] leads from the packed triangle number back to the kernel's. Vertices shared
            // by several triangles are copied for each corner, so a reader needs no index list.
            const auto vertex = static_cast<std::size_t>(corners[k][kept[t]]);
            float* position = meshVertices.get() + 9 * t + 3 * k;
            float* normal = meshNormals.get() + 9 * t + 3 * k;
            position[0] = static_cast<float>(positions[vertex].x);
            position[1] = static_cast<float>(positions[vertex].y);
            position[2] = static_cast<float>(positions[vertex].z);
            normal[0] = static_cast<float>(normals[vertex].x);
            normal[1] = static_cast<float>(normals[vertex].y);
            normal[2] = static_cast<float>(normals[vertex].z);
            // Stored normalised over the surface's range, as the untrimmed accessors return them:
            // a u of 3 in the range 2 to 6 becomes 0.25.
            meshTexCoords[6 * t + 2 * k] = static_cast<float>((parameters[vertex].x - u0) / du);
            meshTexCoords[6 * t + 2 * k + 1] = static_cast<float>((parameters[vertex].y - v0) / dv);
        }
    }
}

bool QxNurbsSurfaceFigure::runTrimmedTessellation(
    const QxTrimmedNurbsSurface& trimmed, std::vector<Qx3DPoint>& positions,
    std::vector<Qx3DPoint>& normals, std::vector<Qx2DVector>& parameters,
    std::vector<std::int32_t>& corners0, std::vector<std::int32_t>& corners1,
    std::vector<std::int32_t>& corners2, std::uint32_t count1, std::uint32_t count2) const {
    return tessellateTrimmedNurbsSurface(trimmed, positions, normals, parameters, corners0,
                                         corners1, corners2, count1, count2);
}

void QxNurbsSurfaceFigure::buildDrawData() {
    // Callers outside the deferred build come through here. makeLeftDrawData calls buildKnotLines
    // directly, because this line would try to take the mutex it already holds.
    makeDrawDataIfLeft();
    if (getSurface() == nullptr)
        return;
    if (isTrimmed())
        buildTrimLines();
    else
        buildKnotLines();
}

void QxNurbsSurfaceFigure::buildKnotLines() {
    const QxNurbsSurface& s = *getSurface();
    trimLinePoints.clear();
    trimLineStarts.clear();
    constantVLines.clear();
    constantULines.clear();
    const int d = precisionOf(drawPrecision);
    // One polyline per knot line of `direction`, running along the other one.
    // Every line runs through the same parameters, so each parameter's basis
    // is found once (getPositionBases) and each point summed from them, as
    // getPosition3D would (positionAt).
    std::vector<double> fixedValues, runValues, fixedBases, runBases;
    std::vector<int> fixedSpans, runSpans;
    // With the same knots (bit for bit), degree and closure in u and v, the
    // second direction's parameters are the first's: so are their bases.
    const std::vector<double>& knotsU = s.getKnotVector(1);
    const std::vector<double>& knotsV = s.getKnotVector(2);
    // The comparison is bitwise, so 0.0 and -0.0 count as different; that only costs a second
    // evaluation. The empty test keeps null pointers away from memcmp.
    const bool sameDirections =
        knotsU.size() == knotsV.size() &&
        (knotsU.empty() ||
         std::memcmp(knotsU.data(), knotsV.data(), knotsU.size() * sizeof(double)) == 0) &&
        s.getDegree(1) == s.getDegree(2) && s.isClosed(1) == s.isClosed(2);
    // Set by the first build that finds its bases. If that build returns early, it stays false and
    // the second one computes its own.
    bool basesFound = false;
    const auto build = [&](int direction, std::vector<std::vector<Qx3DPoint>>& lines) {
        const int along = direction == 1 ? 2 : 1;
        const std::vector<double>& knots = s.getKnotVector(direction);
        const std::vector<double>& runKnots = s.getKnotVector(along);
        const int p = s.getDegree(direction);
        const int q = s.getDegree(along);
        // One line more than there are spans, as both ends of the range get a line: ten knots at
        // degree 3 give 4 lines for 3 spans.
        const int lineCount = static_cast<int>(knots.size()) - 2 * p;
        const int runLines = static_cast<int>(runKnots.size()) - 2 * q;
        // A direction too short for its degree leaves the list empty, as it was cleared above.
        if (lineCount <= 0 || runLines <= 0)
            return;
        fixedValues.assign(knots.begin() + p, knots.begin() + p + lineCount);
        runValues.clear();
        runValues.reserve(static_cast<std::size_t>((runLines - 1) * d + 1));
        // Each span adds its start and d - 1 inner steps but not its end, which the next span
        // supplies. Unlike in the triangle grid, inner knots therefore appear once: 3 spans at
        // precision 12 make 3 * 12 + 1 = 37 points.
        for (int span = 0; span + 1 < runLines; ++span) {
            const double a = runKnots[static_cast<std::size_t>(q + span)];
            const double b = runKnots[static_cast<std::size_t>(q + span + 1)];
            for (int m = 0; m < d; ++m)
                runValues.push_back(a + m * (b - a) / d);
        }
        // The last value is the knot itself, so the line ends exactly on the border without
        // rounding from the interpolation.
        runValues.push_back(runKnots[runKnots.size() - static_cast<std::size_t>(q) - 1]);
        // At any parameter at most degree + 1 basis functions are non-zero, so each value occupies
        // that many entries in the basis arrays.
        const std::size_t fixedWidth = static_cast<std::size_t>(p) + 1;
        const std::size_t runWidth = static_cast<std::size_t>(q) + 1;
        fixedSpans.resize(fixedValues.size());
        fixedBases.resize(fixedValues.size() * fixedWidth);
        runSpans.resize(runValues.size());
        runBases.resize(runValues.size() * runWidth);
        // When the second direction reuses the bases, its value counts and widths equal the
        // first's, so the resizes above have left the contents untouched.
        const bool evaluable =
            (sameDirections && basesFound) ||
            (s.getPositionBases(direction, fixedValues.data(), lineCount, fixedSpans.data(),
                                fixedBases.data()) &&
             s.getPositionBases(along, runValues.data(), static_cast<int>(runValues.size()),
                                runSpans.data(), runBases.data()));
        basesFound = evaluable;
        lines.resize(static_cast<std::size_t>(lineCount));
        for (std::size_t i = 0; i < fixedValues.size(); ++i) {
            std::vector<Qx3DPoint>& line = lines[i];
            const double* fixedBasis = fixedBases.data() + i * fixedWidth;
            // A line of constant u shares each control row's sum along u; one
            // of constant v its control rows.
            line.resize(runValues.size());
            // The lines keep their number and length even when the bases cannot be found, so
            // index-based access to the lists still works.
            if (!evaluable) {
                std::fill(line.begin(), line.end(), Qx3DPoint());
            } else if (direction == 1) {
                s.getPositions3DAlongV(fixedSpans[i], fixedBasis, static_cast<int>(runValues.size()),
                                       runSpans.data(), runBases.data(), line.data());
            } else {
                s.getPositions3DAlongU(fixedSpans[i], fixedBasis, static_cast<int>(runValues.size()),
                                       runSpans.data(), runBases.data(), line.data());
            }
        }
    };
    // The argument names the direction whose knots are held fixed: 2 takes the v knots, so those
    // lines run along u.
    build(2, constantVLines);
    build(1, constantULines);
}

void QxNurbsSurfaceFigure::buildTrimLines() {
    const QxNurbsSurface& s = *getSurface();
    constantVLines.clear();
    constantULines.clear();
    trimLinePoints.clear();
    trimLineStarts.clear();
    // The permitted turn shrinks as precision grows: a little under 90 degrees at precision 1 and
    // about 7.5 degrees at 12.
    const double theta = std::numbers::pi / (2.0 * precisionOf(drawPrecision)) - 1e-5;
    std::vector<Qx3DPoint> points;
    for (std::size_t k = 0; k < trimCurves.size(); ++k) {
        // A start is recorded even for an entry that adds no points, so k stays the curve's index.
        // Curves with 5, 0 and 7 points give starts 0, 5, 5 and, with the closing entry, 12.
        trimLineStarts.push_back(static_cast<int>(points.size()));
        // The model-space curve is drawn when there is one; the parameter curve is mapped through
        // the surface only in its absence.
        if (const QxNurbsCurve* c = trimCurves[k].get()) {
            std::vector<Qx3DPoint> polyline;
            std::vector<double> parameters;
            sampleNurbsCurveByAngle(*c, polyline, parameters, theta);
            points.insert(points.end(), polyline.begin(), polyline.end());
        } else if (k < trimParameterCurves.size() && trimParameterCurves[k]) {
            sampleParameterCurve(s, *trimParameterCurves[k], theta, points);
        }
    }
    trimLineStarts.push_back(static_cast<int>(points.size()));
    trimLinePoints.reserve(3 * points.size());
    for (const Qx3DPoint& p : points) {
        trimLinePoints.push_back(static_cast<float>(p.x));
        trimLinePoints.push_back(static_cast<float>(p.y));
        trimLinePoints.push_back(static_cast<float>(p.z));
    }
}

// ---- triangle access ------------------------------------------------------------

int QxNurbsSurfaceFigure::getTriangleCount() const {
    // A trimmed count comes from the cache, while an untrimmed one follows from knots and
    // precision alone. An untrimmed surface can therefore report triangles that getTriangle still
    // refuses.
    if (isTrimmed())
        return meshValueCount / 3;
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return 0;
    const long long d = precisionOf(drawPrecision);
    // Computed in 64 bits so that an excessive count is noticed rather than wrapped; it is then
    // reported as 0. At precision 12, 3 by 2 spans give 2 * 144 * 6 = 1728. Triangles in
    // zero-length spans are included.
    const long long count = 2 * d * d * spanCount(*s, 1) * spanCount(*s, 2);
    return count <= std::numeric_limits<int>::max() ? static_cast<int>(count) : 0;
}

bool QxNurbsSurfaceFigure::getTriangle(int triangle, Qx3DPoint corners[3],
                                       Qx3DPoint normals[3]) const {
    makeDrawDataIfLeft();
    if (triangle < 0 || !meshVertices || !meshNormals)
        return false;
    const auto count = static_cast<std::size_t>(meshValueCount);
    if (isTrimmed()) {
        const auto t = static_cast<std::size_t>(triangle);
        // The count is in corners here, so three times it is the number of floats; triangle t
        // occupies floats 9t to 9t + 8.
        if (9 * t + 9 > 3 * count)
            return false;
        for (std::size_t k = 0; k < 3; ++k) {
            corners[k] = readPoint(meshVertices.get(), 3 * t + k);
            normals[k] = readPoint(meshNormals.get(), 3 * t + k);
        }
        return true;
    }
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || triangle >= getTriangleCount())
        return false;
    const int d = precisionOf(drawPrecision);
    const GridTriangle g = locate(triangle, d, spanCount(*s, 1));
    const auto at = [&](int r, int c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(gridRowLength) +
               static_cast<std::size_t>(c);
    };
    std::size_t index[3];
    // Both halves share the diagonal from (row, column + 1) to (row + 1, column) and turn the same
    // way round, so the winding is consistent across the quad. getTriangleCornerParameters repeats
    // this order, and the two must change together.
    if (g.even) {
        index[0] = at(g.row, g.column);
        index[1] = at(g.row, g.column + 1);
        index[2] = at(g.row + 1, g.column);
    } else {
        index[0] = at(g.row, g.column + 1);
        index[1] = at(g.row + 1, g.column + 1);
        index[2] = at(g.row + 1, g.column);
    }
    // The cache may predate a precision or knot change that was not followed
    // by a tessellation.
    for (std::size_t i : index)
        if (3 * i + 3 > count)
            return false;
    // The outputs are written only after every index has passed, which keeps them untouched on
    // false.
    for (std::size_t k = 0; k < 3; ++k) {
        corners[k] = readPoint(meshVertices.get(), index[k]);
        normals[k] = readPoint(meshNormals.get(), index[k]);
    }
    return true;
}

// Judges the knot spans of the patch and not the corner positions: a triangle that collapses at a
// pole of the surface still counts as non-degenerate. Trimmed triangles all pass.
bool QxNurbsSurfaceFigure::isTriangleNonDegenerate(int triangle) const {
    makeDrawDataIfLeft();
    if (isTrimmed())
        return true;
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || triangle < 0)
        return false;
    const int d = precisionOf(drawPrecision);
    const GridTriangle g = locate(triangle, d, spanCount(*s, 1));
    const std::vector<double>& ku = s->getKnotVector(1);
    const std::vector<double>& kv = s->getKnotVector(2);
    const int pu = s->getDegree(1);
    const int pv = s->getDegree(2);
    return std::fabs(knotOrZero(ku, pu + g.patchU + 1) - knotOrZero(ku, pu + g.patchU)) >=
               geometricTolerance &&
           std::fabs(knotOrZero(kv, pv + g.patchV + 1) - knotOrZero(kv, pv + g.patchV)) >=
               geometricTolerance;
}

void QxNurbsSurfaceFigure::getTriangleTexCoords(int triangle, float u[2], float v[2],
                                                bool& even) const {
    makeDrawDataIfLeft();
    // The zeros remain when there is no surface or the index is negative.
    u[0] = u[1] = v[0] = v[1] = 0.0f;
    even = triangle % 2 == 0;
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || triangle < 0)
        return;
    const int d = precisionOf(drawPrecision);
    const GridTriangle g = locate(triangle, d, spanCount(*s, 1));
    const std::vector<double>& ku = s->getKnotVector(1);
    const std::vector<double>& kv = s->getKnotVector(2);
    // The step is counted within the patch, so column + 1 reaches at most d, the span's own right
    // end, and never runs into the next span.
    u[0] = gridParameter(ku, s->getDegree(1), g.patchU, g.columnInPatch, d);
    u[1] = gridParameter(ku, s->getDegree(1), g.patchU, g.columnInPatch + 1, d);
    v[0] = gridParameter(kv, s->getDegree(2), g.patchV, g.rowInPatch, d);
    v[1] = gridParameter(kv, s->getDegree(2), g.patchV, g.rowInPatch + 1, d);
}

void QxNurbsSurfaceFigure::getTessellatedTriangleTexCoords(int triangle, float u[3],
                                                           float v[3]) const {
    makeDrawDataIfLeft();
    const auto t = static_cast<std::size_t>(triangle);
    // Each corner has two floats, so the limit is twice the corner count. An absent triangle, or
    // an untrimmed surface, yields zeros rather than a failure.
    const bool present = triangle >= 0 && meshTexCoords && isTrimmed() &&
                         6 * t + 6 <= 2 * static_cast<std::size_t>(meshValueCount);
    for (std::size_t k = 0; k < 3; ++k) {
        u[k] = present ? meshTexCoords[6 * t + 2 * k] : 0.0f;
        v[k] = present ? meshTexCoords[6 * t + 2 * k + 1] : 0.0f;
    }
}

bool QxNurbsSurfaceFigure::getPartGridPoints(int patchU, int patchV, float* positions,
                                             float* normals) const {
    makeDrawDataIfLeft();
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || isTrimmed() || !meshVertices || !meshNormals || patchU < 0 || patchV < 0 ||
        patchU >= spanCount(*s, 1) || patchV >= spanCount(*s, 2))
        return false;
    const std::size_t side = static_cast<std::size_t>(precisionOf(drawPrecision)) + 1;
    // The patch's last point has the highest index of all its points, so testing that one against
    // the cache covers the whole block.
    const std::size_t lastRow = static_cast<std::size_t>(patchV) * side + side - 1;
    const std::size_t lastColumn = static_cast<std::size_t>(patchU) * side + side - 1;
    if (3 * (lastRow * static_cast<std::size_t>(gridRowLength) + lastColumn) + 3 >
        static_cast<std::size_t>(meshValueCount))
        return false;
    for (std::size_t j = 0; j < side; ++j) {
        // Rows lie gridRowLength points apart in the cache but are packed in the output, so each
        // is copied on its own. Both outputs need 3 * side * side floats, 507 at precision 12.
        const std::size_t first = 3 * ((static_cast<std::size_t>(patchV) * side + j) *
                                           static_cast<std::size_t>(gridRowLength) +
                                       static_cast<std::size_t>(patchU) * side);
        std::copy_n(meshVertices.get() + first, 3 * side, positions + 3 * side * j);
        std::copy_n(meshNormals.get() + first, 3 * side, normals + 3 * side * j);
    }
    return true;
}

// Untrimmed triangles of one knot patch share a key; each trimmed triangle is its own key.
int QxNurbsSurfaceFigure::getTrianglePatchKey(int triangle) const {
    makeDrawDataIfLeft();
    if (isTrimmed())
        return triangle;
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return 0;
    const GridTriangle g = locate(triangle, precisionOf(drawPrecision), spanCount(*s, 1));
    const int nu = s->getControlPointCount(1);
    // The stride comes from the control points rather than the spans, so keys may have gaps. An
    // open surface with 6 control points at degree 3 has 3 spans but a stride of 5: patch 1 in u,
    // 2 in v gives 11.
    return g.patchV * (s->isClosed(1) ? nu : nu - 1) + g.patchU;
}

void QxNurbsSurfaceFigure::getTriangleCornerParameters(int triangle, float s[3],
                                                       float t[3]) const {
    makeDrawDataIfLeft();
    if (isTrimmed()) {
        getTessellatedTriangleTexCoords(triangle, s, t);
        return;
    }
    float u[2];
    float v[2];
    bool even = true;
    getTriangleTexCoords(triangle, u, v, even);
    // Even: (u0, v0), (u1, v0), (u0, v1); odd: (u1, v0), (u1, v1), (u0, v1).
    s[0] = even ? u[0] : u[1];
    t[0] = v[0];
    s[1] = u[1];
    t[1] = even ? v[0] : v[1];
    s[2] = u[0];
    t[2] = v[1];
}

bool QxNurbsSurfaceFigure::getTriangleTextureCoords(int triangle, int kind, QxTexture*& texture,
                                                    double u[3], double v[3]) const {
    makeDrawDataIfLeft();
    if (kind < 0 || kind >= kTextureKindCount)
        return false;
    const QxTextureBinding* binding = textures[static_cast<std::size_t>(kind)].get();
    // A binding without a texture counts as none, and the test comes before any output is written.
    if (binding == nullptr || binding->texture == nullptr)
        return false;
    float s[3];
    float t[3];
    getTriangleCornerParameters(triangle, s, t);
    for (int k = 0; k < 3; ++k) {
        // The result is not wrapped into [0, 1]: offset 0.25 and repeat 2 turn the parameter 0.5
        // into 1.25.
        u[k] = static_cast<double>(binding->offsetU) + static_cast<double>(binding->repeatU) * s[k];
        v[k] = static_cast<double>(binding->offsetV) + static_cast<double>(binding->repeatV) * t[k];
    }
    texture = binding->texture;
    return true;
}

// ---- QxModelFigure overrides that keep the cache consistent ------------------------

void QxNurbsSurfaceFigure::setShape(Qx3DFigure* newShape) {
    // Has to precede the exchange of the shape, since what was left belongs to the shape still in
    // place.
    makeDrawDataIfLeft();
    std::unique_ptr<Qx3DFigure> owned(newShape);
    // The figure owns whatever it is given: a shape that is not a NURBS surface is deleted here
    // and the figure ends up without one.
    if (owned && dynamic_cast<QxNurbsSurface*>(owned.get()) == nullptr)
        owned.reset();
    shape = std::move(owned);
    // The order matters from here on. Orienting the trim curves needs the new surface, selected
    // indices refer to the old knots, and the crease parts must be current before update derives
    // the on-surface flags from them.
    orientTrimCurves();
    partSelection.clear();
    updateCreaseParts();
    update();
}

void QxNurbsSurfaceFigure::setShapeForFirstDraw(QxNurbsSurface* newShape) {
    // Ownership is taken first, so the new surface is freed if making the old one's left data
    // throws.
    std::unique_ptr<QxNurbsSurface> owned(newShape);
    makeDrawDataIfLeft();
    // Only an untrimmed, shown surface outside a change can be left, because makeLeftDrawData
    // builds the knot lines and the grid and nothing else.
    if (inChange || !showSurface || isTrimmed() || owned == nullptr ||
        owned->getControlPointCount(1) <= 0 || owned->getControlPointCount(2) <= 0) {
        setShape(owned.release());
        return;
    }
    shape = std::move(owned);
    partSelection.clear();
    updateCreaseParts();
    // update() without the cache: the flags now, the rest on first use.
    markOnSurfaceControlPoints();
    // Stored last with release order: a thread that sees the flag also sees the new shape and its
    // flags.
    drawDataLeft.store(true, std::memory_order_release);
}

void QxNurbsSurfaceFigure::makeLeftDrawData(QxMeshArray vertices, QxMeshArray normals,
                                            std::size_t count) const {
    const std::lock_guard<std::mutex> hold(drawDataMutex);
    // The test is repeated under the lock, because another thread may have finished the work while
    // this one waited. Relaxed order is enough here, as the mutex already orders the two; arrays
    // brought by the late thread are simply freed.
    if (!drawDataLeft.load(std::memory_order_relaxed))
        return;
    // The figure is never const itself: only its readers are.
    auto& self = const_cast<QxNurbsSurfaceFigure&>(*this);
    // The private builders are called directly, since update, tessellate and buildDrawData would
    // come back to the mutex held here.
    self.buildKnotLines();
    self.tessellateUntrimmed(std::move(vertices), std::move(normals), count);
    // Arrays the heap refused leave no triangles: the surface keeps waiting
    // and the reader is told, so that the next one with memory makes them.
    if (meshValueCount == 0 && untrimmedMeshValues() > 0)
        throw std::bad_alloc();
    // Cleared only when the cache is complete: a reader that skips the lock because it sees false
    // also sees the finished arrays. An exception above leaves the flag set.
    drawDataLeft.store(false, std::memory_order_release);
}

// Compares the model curve's start with the surface points at both ends of the parameter curve,
// and reverses the model curve when the far end is nearer. A start at (0, 0, 0) with ends mapped
// to (5, 0, 0) and (0, 0, 0) compares 0 with 25 and is reversed.
void QxNurbsSurfaceFigure::orientTrimCurves() {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    for (std::size_t i = 0; i < trimCurves.size() && i < trimParameterCurves.size(); ++i) {
        QxNurbsCurve* curve = trimCurves[i].get();
        const QxBSplineCurve* parameterCurve = trimParameterCurves[i].get();
        if (curve == nullptr || parameterCurve == nullptr)
            continue;
        double t0 = 0.0, t1 = 0.0, c0 = 0.0, c1 = 0.0;
        double u = 0.0, v = 0.0;
        Qx3DPoint start;
        // A pair that cannot be evaluated at its ends keeps its direction, as there is nothing to
        // compare.
        if (!parameterCurve->getParameterRange(t0, t1) || !curve->getParameterRange(c0, c1) ||
            !curve->getPosition3D(c0, start) || !parameterPoint(*parameterCurve, t0, u, v))
            continue;
        const Qx3DPoint s0 = positionAt(*s, u, v);
        if (!parameterPoint(*parameterCurve, t1, u, v))
            continue;
        const Qx3DPoint s1 = positionAt(*s, u, v);
        // The strict comparison leaves closed curves alone, whose two ends map to the same point.
        if ((s1 - start).squaredLength() < (s0 - start).squaredLength())
            curve->reverse();
    }
}

void QxNurbsSurfaceFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    // u runs fastest, so point (i, j) follows the vertices already in the list at offset i + j *
    // nu. A control point without a cartesian position is stored as a default point, which keeps
    // that numbering intact.
    for (int j = 0; j < s->getControlPointCount(2); ++j) {
        for (int i = 0; i < s->getControlPointCount(1); ++i) {
            Qx3DPoint p;
            if (!s->getControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j), p))
                p = Qx3DPoint();
            vertices.push_back(p);
        }
    }
}

void QxNurbsSurfaceFigure::reverse() {
    makeDrawDataIfLeft();
    QxNurbsSurface* s = getSurface();
    // A trimmed surface is left as it is: its parameter curves are written in the present u
    // direction and are not converted here.
    if (s == nullptr || isTrimmed())
        return;
    // Reversing u mirrors its knot lines, so old flat indices would name other parts. The
    // selection is dropped and the creases are marked anew before update uses them.
    partSelection.clear();
    // Turning round one direction only is what flips the side the normals point to; reversing both
    // would cancel out.
    s->reverseDirection(1);
    updateCreaseParts();
    update();
}

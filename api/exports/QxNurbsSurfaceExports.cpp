// The NURBS surface family: whole surfaces from grids, single knots and
// control points, evaluation, part selection and the drawing attributes. Directions cross the interface as 0 (u) and 1 (v).

#include "api/exports/QxNurbsMetaExportSupport.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace kmApiExport;

namespace {

// Checks what callers pass in, finds the surface figure behind a handle and then reads or changes
// its surface. This lookup also gives null for a figure without a surface, so the exports use
// getSurface() without a further test. Whole-surface input is checked, copied and built apart
// before surfaceExportsAdopt puts it in place, refreshes the derived data and marks the document.
// Single knot and control point edits do neither of the last two; km_nurbsSurface_update does both
// and is to be called after them. Changes to the figure are made under a QxDrawingLock.
QxNurbsSurfaceFigure* nurbsSurfaceExportsFigure(const QxApiContext& context, km_handle value,
                                      QxFigureHandle** found = nullptr) {
    auto* figure = figureOfType<QxNurbsSurfaceFigure>(context, value, kFigureNurbsSurface, found);
    return figure != nullptr && figure->getSurface() != nullptr ? figure : nullptr;
}

// The kernel's direction code: 1 is u, 2 is v.
int surfaceExportsDirection(std::uint32_t direction) { return direction == 0 ? 1 : 2; }

// Derived data after the surface's data changed: fresh part selection,
// creases, tessellation and drawing data.
void surfaceExportsRefresh(QxNurbsSurfaceFigure& figure) {
    figure.updatePartSelection();
    figure.updateCreaseParts();
    figure.update();
}

// Checks one direction's degree and count and gives its knot count (0 when
// refused): at least degree + 1 points open, degree closed; the counts must
// fit the kernel's int.
std::uint64_t surfaceExportsKnotCount(std::uint32_t degree, std::uint32_t count, bool closed,
                                      bool bezierKnots) {
    // Widened to 64 bits so that the sums below cannot wrap; two counts near the int limit would
    // overflow 32 bits.
    const std::uint64_t d = degree;
    const std::uint64_t n = count;
    // Degrees below 3 are refused. With degree 3 an open direction needs 4 points, a closed one 3.
    if (d < 3 || d > nurbsMetaCountLimit || n > nurbsMetaCountLimit || (closed ? n < d : n < d + 1))
        return 0;
    // Degree 3 with 6 points takes 10 knots open and 13 closed.
    std::uint64_t knots = closed ? n + 2 * d + 1 : n + d + 1;
    // A closed Bezier direction takes the shorter count, 10 for degree 3 with 6 points, which is
    // just what surfaceExportsBezierKnots produces.
    if (bezierKnots && closed)
        knots = n + d + 1;
    // The points and degree may each fit an int while the knot count made from them does not, so
    // the sum is tested too.
    return knots <= nurbsMetaCountLimit ? knots : 0;
}

// The integer knots of joined Bezier pieces (see the curve family); empty
// when the count does not fit whole pieces.
std::vector<double> surfaceExportsBezierKnots(std::uint32_t degree, std::uint32_t count,
                                              bool closed) {
    std::vector<double> knots;
    const std::uint64_t d = degree;
    const std::uint64_t n = count;
    // For a count of 0 the open case wraps round to a huge number, but the n == 0 test on the next
    // line refuses it before it is used.
    const std::uint64_t spanned = closed ? n : n - 1;
    if (d == 0 || n == 0 || spanned == 0 || spanned % d != 0)
        return knots;
    // The number of Bezier pieces. Neighbouring pieces share an end point, so degree 3 with 7 open
    // points gives 6 / 3 = 2 pieces, while 8 points leave a remainder and are refused.
    const std::uint64_t m = spanned / d;
    if (closed) {
        // Each value from 0 to m comes degree times, then m + 1 once. Degree 3 with 6 points gives
        // 0 0 0 1 1 1 2 2 2 3, ten knots.
        for (std::uint64_t value = 0; value <= m; ++value)
            knots.insert(knots.end(), d, static_cast<double>(value));
        knots.push_back(static_cast<double>(m + 1));
    } else {
        // The end values come degree + 1 times, the inner ones degree times. Degree 3 with 7
        // points gives 0 0 0 0 1 1 1 2 2 2 2, eleven knots, which is n + d + 1.
        knots.insert(knots.end(), d + 1, 0.0);
        for (std::uint64_t value = 1; value < m; ++value)
            knots.insert(knots.end(), d, static_cast<double>(value));
        knots.insert(knots.end(), d + 1, static_cast<double>(m));
    }
    return knots;
}

// Tests the countV row pointers as well as the table itself. The length of a row cannot be tested,
// so the caller must supply countU values in each.
bool surfaceExportsRowsPresent(const double* const* rows, std::uint32_t countV) {
    if (rows == nullptr)
        return false;
    for (std::uint32_t v = 0; v < countV; ++v)
        if (rows[v] == nullptr)
            return false;
    return true;
}

// Reads the grid (u fastest); weights from `w`, or 1 without it. False for
// a weight that is not above 0 or a value that is not finite.
bool surfaceExportsReadGrid(std::vector<Qx4DPoint>& grid, const double* const* x,
                            const double* const* y, const double* const* z,
                            const double* const* w, std::uint32_t countU, std::uint32_t countV) {
    // Both callers have already held countU * countV to the int limit, so the product fits and the
    // allocation is bounded.
    grid.resize(static_cast<std::size_t>(countU) * countV);
    // k runs along with the loops and equals v * countU + u: with countU 4, the point u = 1, v = 2
    // lands at index 9.
    std::size_t k = 0;
    for (std::uint32_t v = 0; v < countV; ++v) {
        for (std::uint32_t u = 0; u < countU; ++u, ++k) {
            const double weight = w != nullptr ? w[v][u] : 1.0;
            // Written as !(weight > 0) so that NaN, for which every comparison is false, is
            // refused together with 0 and negative weights. The grid may be partly filled on
            // false; callers drop it.
            if (!(weight > 0) || !std::isfinite(weight) ||
                !nurbsMetaFinite(x[v][u], y[v][u], z[v][u]))
                return false;
            grid[k] = Qx4DPoint(x[v][u], y[v][u], z[v][u], weight);
        }
    }
    return true;
}

// Builds the new surface in a local object first, so input that init refuses leaves the figure's
// old surface as it was. Knots and grid are taken by value and moved on, which spares a second
// copy of large arrays.
bool surfaceExportsAdopt(QxApiContext& context, QxFigureHandle* handle,
                         QxNurbsSurfaceFigure& figure, std::vector<double> knotsU,
                         std::vector<double> knotsV, std::uint32_t countU, std::uint32_t countV,
                         std::vector<Qx4DPoint> grid, std::uint32_t degreeU, std::uint32_t degreeV,
                         bool closedU, bool closedV) {
    QxNurbsSurface built;
    if (!built.init(std::move(knotsU), std::move(knotsV), static_cast<int>(countU),
                    static_cast<int>(countV), std::move(grid), static_cast<int>(degreeU),
                    static_cast<int>(degreeV), closedU, closedV, false, 0.0, true))
        return false;
    {
        // Covers both the replacement and the refresh, so the new surface and the old derived data
        // are not left side by side once the lock ends. The assignment goes into the existing
        // surface object, and the figure keeps the same pointer.
        const QxDrawingLock drawing(context.viewManager());
        *figure.getSurface() = std::move(built);
        surfaceExportsRefresh(figure);
    }
    // Reached only after a successful build, so a refused call does not mark the document.
    nurbsMetaMarkChanged(context, handle);
    return true;
}

// Used by the second-derivative exports before they evaluate. Both ends are widened by 1e-9 to let
// rounding through: for a range of 0 to 2, 2.0000000005 passes and 2.00000001 does not. False as
// well when either range cannot be read.
bool surfaceExportsInRange(const QxNurbsSurface& surface, double u, double v) {
    double startU = 0, endU = 0, startV = 0, endV = 0;
    return surface.getParameterRange(startU, endU, 1) && surface.getParameterRange(startV, endV, 2) &&
           u >= startU - 1e-9 && u <= endU + 1e-9 && v >= startV - 1e-9 && v <= endV + 1e-9;
}

// Writes without testing the pointers; callers run surfaceExportsAllSet first.
void surfaceExportsWrite(const Qx4DPoint& p, double* x, double* y, double* z, double* w) {
    *x = p.x;
    *y = p.y;
    *z = p.z;
    *w = p.w;
}

// The form for 3D points, which carry no weight; the same rule about tested pointers holds.
void surfaceExportsWrite(const Qx3DPoint& p, double* x, double* y, double* z) {
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

// Folds over any number of pointers, so one call covers all twelve outputs of the second
// derivatives and nothing is written when a single one is null.
template <class... Out> bool surfaceExportsAllSet(Out*... out) {
    return ((out != nullptr) && ...);
}

} // namespace

// Replaces the whole surface from the caller's knots and weighted points. Each check comes before
// the first change, so a return of 0 from one of them leaves the old surface in place.
KM_API km_bool km_nurbsSurface_init(km_handle surface, uint32_t degreeU, uint32_t degreeV,
                                    const double* const* x, const double* const* y,
                                    const double* const* z, const double* const* w,
                                    uint32_t countU, uint32_t countV, const double* knotsU,
                                    const double* knotsV, km_bool closedU,
                                    km_bool closedV) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // The knot arrays come without lengths. These counts say how many values are read from
        // them, so the caller must supply exactly this layout: 8 knots for an open direction of
        // degree 3 with 4 points.
        const std::uint64_t knotCountU = surfaceExportsKnotCount(degreeU, countU, closedU != 0, false);
        const std::uint64_t knotCountV = surfaceExportsKnotCount(degreeV, countV, closedV != 0, false);
        // Multiplied in 64 bits, because 65536 by 65536 would wrap to 0 in 32 bits and pass.
        if (knotCountU == 0 || knotCountV == 0 ||
            static_cast<std::uint64_t>(countU) * countV > nurbsMetaCountLimit)
            return 0;
        QxFigureHandle* handle = nullptr;
        QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface, &handle);
        if (figure == nullptr || knotsU == nullptr || knotsV == nullptr)
            return 0;
        // Weights are required here, unlike in km_nurbsSurface_initBezier, which has no weight
        // argument and uses 1.
        if (!surfaceExportsRowsPresent(x, countV) || !surfaceExportsRowsPresent(y, countV) ||
            !surfaceExportsRowsPresent(z, countV) || !surfaceExportsRowsPresent(w, countV))
            return 0;
        // Copied before they are checked, so the values tested are the values used.
        std::vector<double> u(knotsU, knotsU + knotCountU);
        std::vector<double> v(knotsV, knotsV + knotCountV);
        // Knots must be finite and must not fall. Repeats are allowed: 0 0 0 0 1 1 1 1 passes, 0 1
        // 0.5 is refused.
        for (const std::vector<double>* knots : {&u, &v})
            for (std::size_t i = 0; i < knots->size(); ++i)
                if (!std::isfinite((*knots)[i]) || (i > 0 && (*knots)[i] < (*knots)[i - 1]))
                    return 0;
        std::vector<Qx4DPoint> grid;
        if (!surfaceExportsReadGrid(grid, x, y, z, w, countU, countV))
            return 0;
        return surfaceExportsAdopt(context, handle, *figure, std::move(u), std::move(v), countU,
                                   countV, std::move(grid), degreeU, degreeV, closedU != 0,
                                   closedV != 0)
                   ? 1
                   : 0;
    });
}

// Works like km_nurbsSurface_init, but makes the knots itself and gives every point weight 1, so
// the caller passes only points, degrees and counts.
KM_API km_bool km_nurbsSurface_initBezier(km_handle surface, uint32_t degreeU, uint32_t degreeV,
                                          const double* const* x, const double* const* y,
                                          const double* const* z, uint32_t countU,
                                          uint32_t countV, km_bool closedU,
                                          km_bool closedV) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Only tests for refusal and drops the counts, since the knot vectors below bring their
        // own size. It also has to come first: it bounds degree and count before the knots are
        // allocated.
        if (surfaceExportsKnotCount(degreeU, countU, closedU != 0, true) == 0 ||
            surfaceExportsKnotCount(degreeV, countV, closedV != 0, true) == 0 ||
            static_cast<std::uint64_t>(countU) * countV > nurbsMetaCountLimit)
            return 0;
        QxFigureHandle* handle = nullptr;
        QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface, &handle);
        if (figure == nullptr)
            return 0;
        std::vector<double> u = surfaceExportsBezierKnots(degreeU, countU, closedU != 0);
        std::vector<double> v = surfaceExportsBezierKnots(degreeV, countV, closedV != 0);
        // Empty means the points do not make whole pieces. An open direction of degree 3 with 8
        // points passes the count check above and is refused here.
        if (u.empty() || v.empty())
            return 0;
        if (!surfaceExportsRowsPresent(x, countV) || !surfaceExportsRowsPresent(y, countV) ||
            !surfaceExportsRowsPresent(z, countV))
            return 0;
        std::vector<Qx4DPoint> grid;
        // The null weight table is what makes the reader use weight 1.
        if (!surfaceExportsReadGrid(grid, x, y, z, nullptr, countU, countV))
            return 0;
        return surfaceExportsAdopt(context, handle, *figure, std::move(u), std::move(v), countU,
                                   countV, std::move(grid), degreeU, degreeV, closedU != 0,
                                   closedV != 0)
                   ? 1
                   : 0;
    });
}

// Takes 0 as u and any other number as v, where the other direction exports refuse values above 1.
// A dead handle reads as not closed.
KM_API km_bool km_nurbsSurface_isClosed(km_handle surface, int32_t direction) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        return figure != nullptr && figure->getSurface()->isClosed(direction == 0 ? 1 : 2) ? 1 : 0;
    });
}

// Rebuilds part selection, creases and drawing data from the present surface, then marks the
// document for a registered handle. Call it once after a run of km_nurbsSurface_setKnot or
// km_nurbsSurface_setControlPoint calls, which leave both steps out.
KM_API void km_nurbsSurface_update(km_handle surface) noexcept {
    runVoid([&](QxApiContext& context) {
        QxFigureHandle* handle = nullptr;
        QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface, &handle);
        if (figure == nullptr)
            return;
        {
            // The inner block ends the lock before the changed flag is set.
            const QxDrawingLock drawing(context.viewManager());
            surfaceExportsRefresh(*figure);
        }
        nurbsMetaMarkChanged(context, handle);
    });
}

// A result of 0 means a dead handle or a direction above 1.
KM_API int32_t km_nurbsSurface_getDegree(km_handle surface, uint32_t direction) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1)
            return 0;
        return figure->getSurface()->getDegree(surfaceExportsDirection(direction));
    });
}

// Gives the bound for the u or v index of the control point exports; 0 also stands for a refused
// call.
KM_API int32_t km_nurbsSurface_getControlPointCount(km_handle surface, uint32_t direction) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1)
            return 0;
        return figure->getSurface()->getControlPointCount(surfaceExportsDirection(direction));
    });
}

// The four outputs are written together at the end, so a refused call leaves the caller's values
// as they were.
KM_API km_bool km_nurbsSurface_getControlPoint(km_handle surface, uint32_t u, uint32_t v,
                                               double* x, double* y, double* z,
                                               double* w) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || !surfaceExportsAllSet(x, y, z, w))
            return 0;
        const QxNurbsSurface& shape = *figure->getSurface();
        // The unsigned indices are compared with the point counts before the surface is asked; the
        // last valid index is the count less one.
        if (u >= static_cast<std::uint32_t>(shape.getControlPointCount(1)) ||
            v >= static_cast<std::uint32_t>(shape.getControlPointCount(2)))
            return 0;
        Qx4DPoint point;
        if (!shape.getControlPoint(u, v, point))
            return 0;
        surfaceExportsWrite(point, x, y, z, w);
        return 1;
    });
}

// Changes one point and its weight in place. The weight must be above 0, as for whole grids.
KM_API km_bool km_nurbsSurface_setControlPoint(km_handle surface, uint32_t u, uint32_t v,
                                               double x, double y, double z, double w) noexcept {
    if (!allFinite(x, y, z, w))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || !(w > 0) || !std::isfinite(w) || !nurbsMetaFinite(x, y, z))
            return 0;
        QxNurbsSurface& shape = *figure->getSurface();
        if (u >= static_cast<std::uint32_t>(shape.getControlPointCount(1)) ||
            v >= static_cast<std::uint32_t>(shape.getControlPointCount(2)))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // Neither surfaceExportsRefresh nor the changed flag is run here, so many points can be
        // set at the cost of one refresh through km_nurbsSurface_update.
        return shape.setControlPoint(u, v, Qx4DPoint(x, y, z, w)) ? 1 : 0;
    });
}

// The count is that of the stored vector, which for a closed direction is longer than points +
// degree + 1 when it was set through km_nurbsSurface_init.
KM_API int32_t km_nurbsSurface_getKnotCount(km_handle surface, uint32_t direction) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1)
            return 0;
        return static_cast<int32_t>(
            figure->getSurface()->getKnotVector(surfaceExportsDirection(direction)).size());
    });
}

// Index runs from 0 to km_nurbsSurface_getKnotCount less 1; value is left alone on a refused call.
KM_API km_bool km_nurbsSurface_getKnot(km_handle surface, uint32_t direction, uint32_t index,
                                       double* value) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1 || value == nullptr)
            return 0;
        const std::vector<double>& knots =
            figure->getSurface()->getKnotVector(surfaceExportsDirection(direction));
        if (index >= knots.size())
            return 0;
        *value = knots[index];
        return 1;
    });
}

// Changes one knot and keeps the vector in rising order. As with control points, the refresh and
// the changed flag are left to km_nurbsSurface_update.
KM_API km_bool km_nurbsSurface_setKnot(km_handle surface, uint32_t direction, uint32_t index,
                                       double value) noexcept {
    if (!allFinite(value))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1 || !std::isfinite(value))
            return 0;
        const int kernelDirection = surfaceExportsDirection(direction);
        const std::vector<double>& knots = figure->getSurface()->getKnotVector(kernelDirection);
        // The new value may equal a neighbour but not pass it: in 0 0 0 0 1 2 2 2 2, index 4 takes
        // anything from 0 to 2. The first and last knots have one neighbour and so one bound. To
        // shift several knots upwards, start at the highest one, or the next knot blocks the move.
        // The size test comes first and keeps index + 1 from wrapping.
        if (index >= knots.size() || (index > 0 && value < knots[index - 1]) ||
            (index + 1 < knots.size() && value > knots[index + 1]))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        return figure->getSurface()->setKnot(kernelDirection, index, value) ? 1 : 0;
    });
}

// The count bounds the index that km_nurbsSurface_selectPart takes for the same direction.
KM_API int32_t km_nurbsSurface_getPartCount(km_handle surface, uint32_t direction) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1)
            return 0;
        return figure->getPartCount(surfaceExportsDirection(direction));
    });
}

KM_API km_bool km_nurbsSurface_isPartSelected(km_handle surface, uint32_t direction,
                                              uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        // The limit makes the cast to int below keep its value.
        if (figure == nullptr || direction > 1 || index > nurbsMetaCountLimit)
            return 0;
        return figure->isPartSelected(static_cast<int>(index), surfaceExportsDirection(direction))
                   ? 1
                   : 0;
    });
}

// Selects or clears one part, counted within its own direction. Trimmed surfaces are refused.
KM_API km_bool km_nurbsSurface_selectPart(km_handle surface, uint32_t direction, uint32_t index,
                                          km_bool select) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1 || figure->isTrimmed())
            return 0;
        // Both counts are needed even for one direction, as the u count is also the offset of the
        // v parts.
        const std::uint64_t partsU = static_cast<std::uint64_t>(figure->getPartCount(1));
        const std::uint64_t partsV = static_cast<std::uint64_t>(figure->getPartCount(2));
        if (index >= (direction == 0 ? partsU : partsV))
            return 0;
        // selectPart numbers the parts in one row, u parts first and v parts after them. With 3 u
        // parts, index 2 in v becomes 5. km_nurbsSurface_isPartSelected instead passes index and
        // direction apart.
        const std::uint64_t flat = direction == 0 ? index : partsU + index;
        const QxDrawingLock drawing(context.viewManager());
        return figure->selectPart(static_cast<int>(flat), select != 0) ? 1 : 0;
    });
}

// The lambda brings in this family's lookup, so a figure without a surface reads as 0 like a dead
// handle.
KM_API int32_t km_nurbsSurface_getDrawPrecision(km_handle surface) noexcept {
    return nurbsMetaGetDrawPrecision(surface, [](const QxApiContext& context, km_handle value) {
        return nurbsSurfaceExportsFigure(context, value);
    });
}

// Goes through the same lookup as the getter; the shared template takes the drawing lock and does
// not mark the document.
KM_API km_bool km_nurbsSurface_setDrawPrecision(km_handle surface, int32_t precision) noexcept {
    return nurbsMetaSetDrawPrecision(surface, precision,
                                     [](const QxApiContext& context, km_handle value) {
                                         return nurbsSurfaceExportsFigure(context, value);
                                     });
}

// Packs the three display switches into one number, one less than their bit sum. A dead handle
// gives 0, the same as a figure that shows its surface alone.
KM_API int32_t km_nurbsSurface_getDrawType(km_handle surface) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr)
            return 0;
        // Surface alone is 1 - 1 = 0, surface and wireframe 1 + 4 - 1 = 4, all three 6. With all
        // switches off the result is -1.
        return (figure->showSurface ? 1 : 0) + (figure->showControlPolygon ? 2 : 0) +
               (figure->showWireframe ? 4 : 0) - 1;
    });
}

// The reverse of km_nurbsSurface_getDrawType. The -1 for nothing shown cannot be set: as an
// unsigned number it is far above 6 and is refused.
KM_API km_bool km_nurbsSurface_setDrawType(km_handle surface, uint32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || type > 6)
            return 0;
        // Adding 1 gives the bit sum back: type 3 becomes 4, wireframe alone, and type 5 becomes
        // 6, control polygon and wireframe. For types 0 to 6 at least one bit is set.
        const std::uint32_t bits = type + 1;
        const QxDrawingLock drawing(context.viewManager());
        figure->showSurface = (bits & 1) != 0;
        figure->showControlPolygon = (bits & 2) != 0;
        figure->showWireframe = (bits & 4) != 0;
        return 1;
    });
}

// Gives the interval that u or v may take, the same one the second-derivative exports check
// against.
KM_API km_bool km_nurbsSurface_getParameterRange(km_handle surface, uint32_t direction,
                                                 double* start, double* end) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || direction > 1 || start == nullptr || end == nullptr)
            return 0;
        // Read into locals first, so that start and end are either both written or both left
        // alone.
        double first = 0, last = 0;
        if (!figure->getSurface()->getParameterRange(first, last, surfaceExportsDirection(direction)))
            return 0;
        *start = first;
        *end = last;
        return 1;
    });
}

// Gives the point with its fourth value w; km_nurbsSurface_getPosition3D is the form without it.
// No range check is made here, and a false from the surface is passed on as 0.
KM_API km_bool km_nurbsSurface_getPosition(km_handle surface, double u, double v, double* x,
                                           double* y, double* z, double* w) noexcept {
    if (!allFinite(u, v))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || !surfaceExportsAllSet(x, y, z, w))
            return 0;
        Qx4DPoint point;
        if (!figure->getSurface()->getPosition(u, v, point))
            return 0;
        surfaceExportsWrite(point, x, y, z, w);
        return 1;
    });
}

// Asks the surface for a 3D point directly and does no division by w of its own.
KM_API km_bool km_nurbsSurface_getPosition3D(km_handle surface, double u, double v, double* x,
                                             double* y, double* z) noexcept {
    if (!allFinite(u, v))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || !surfaceExportsAllSet(x, y, z))
            return 0;
        Qx3DPoint point;
        if (!figure->getSurface()->getPosition3D(u, v, point))
            return 0;
        surfaceExportsWrite(point, x, y, z);
        return 1;
    });
}

// Gives the first derivatives along u and v in one evaluation, with their w parts.
KM_API km_bool km_nurbsSurface_getDerivative(km_handle surface, double u, double v, double* uX,
                                             double* uY, double* uZ, double* uW, double* vX,
                                             double* vY, double* vZ, double* vW) noexcept {
    if (!allFinite(u, v))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || !surfaceExportsAllSet(uX, uY, uZ, uW, vX, vY, vZ, vW))
            return 0;
        // Both results are held locally and written only after the evaluation succeeded, so the
        // eight outputs change together.
        Qx4DPoint alongU, alongV;
        if (!figure->getSurface()->getFirstDerivatives(u, v, alongU, alongV))
            return 0;
        surfaceExportsWrite(alongU, uX, uY, uZ, uW);
        surfaceExportsWrite(alongV, vX, vY, vZ, vW);
        return 1;
    });
}

// The 3D form of km_nurbsSurface_getDerivative, with six outputs and no w.
KM_API km_bool km_nurbsSurface_getDerivative3D(km_handle surface, double u, double v, double* uX,
                                               double* uY, double* uZ, double* vX, double* vY,
                                               double* vZ) noexcept {
    if (!allFinite(u, v))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || !surfaceExportsAllSet(uX, uY, uZ, vX, vY, vZ))
            return 0;
        Qx3DPoint alongU, alongV;
        if (!figure->getSurface()->getFirstDerivatives3D(u, v, alongU, alongV))
            return 0;
        surfaceExportsWrite(alongU, uX, uY, uZ);
        surfaceExportsWrite(alongV, vX, vY, vZ);
        return 1;
    });
}

// Gives the second derivatives along u, mixed, and along v, with their w parts. Unlike the
// first-derivative exports it checks the parameters against the surface's range itself.
KM_API km_bool km_nurbsSurface_get2ndDerivative(km_handle surface, double u, double v,
                                                double* uuX, double* uuY, double* uuZ, double* uuW,
                                                double* uvX, double* uvY, double* uvZ, double* uvW,
                                                double* vvX, double* vvY, double* vvZ,
                                                double* vvW) noexcept {
    if (!allFinite(u, v))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr ||
            !surfaceExportsAllSet(uuX, uuY, uuZ, uuW, uvX, uvY, uvZ, uvW, vvX, vvY, vvZ, vvW))
            return 0;
        const QxNurbsSurface& shape = *figure->getSurface();
        // Orders 0 to 2 in each of two directions make 3 * 3 entries. A higher order in the call
        // below would need a larger array.
        Qx4DPoint derivatives[9];
        if (!surfaceExportsInRange(shape, u, v) ||
            !shape.getHomogeneousDerivatives(derivatives, 2, u, v))
            return 0;
        // derivatives[l * 3 + k]: k times along u, l times along v.
        surfaceExportsWrite(derivatives[2], uuX, uuY, uuZ, uuW);
        // Index 4 is 1 * 3 + 1, once along each direction; 2 is twice along u and 6 twice along v.
        // The entries of lower order and the mixed ones of higher order are not handed out.
        surfaceExportsWrite(derivatives[4], uvX, uvY, uvZ, uvW);
        surfaceExportsWrite(derivatives[6], vvX, vvY, vvZ, vvW);
        return 1;
    });
}

// The 3D form of km_nurbsSurface_get2ndDerivative, with nine outputs and the same range check.
KM_API km_bool km_nurbsSurface_get2ndDerivative3D(km_handle surface, double u, double v,
                                                  double* uuX, double* uuY, double* uuZ,
                                                  double* uvX, double* uvY, double* uvZ,
                                                  double* vvX, double* vvY, double* vvZ) noexcept {
    if (!allFinite(u, v))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = nurbsSurfaceExportsFigure(context, surface);
        if (figure == nullptr || !surfaceExportsAllSet(uuX, uuY, uuZ, uvX, uvY, uvZ, vvX, vvY, vvZ))
            return 0;
        const QxNurbsSurface& shape = *figure->getSurface();
        Qx3DPoint derivatives[9];
        // The range is tested first, so getDerivatives3D is not called for parameters outside it.
        // Its order argument comes last, where getHomogeneousDerivatives takes it second.
        if (!surfaceExportsInRange(shape, u, v) || !shape.getDerivatives3D(derivatives, u, v, 2))
            return 0;
        // Picks entries 2, 4 and 6 as the homogeneous form does, for uu, uv and vv.
        surfaceExportsWrite(derivatives[2], uuX, uuY, uuZ);
        surfaceExportsWrite(derivatives[4], uvX, uvY, uvZ);
        surfaceExportsWrite(derivatives[6], vvX, vvY, vvZ);
        return 1;
    });
}

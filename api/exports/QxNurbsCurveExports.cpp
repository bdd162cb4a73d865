// The NURBS curve family: whole curves from arrays, single knots and control
// points, evaluation, part selection and the drawing attributes.

#include "api/exports/QxNurbsMetaExportSupport.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <vector>

using namespace kmApiExport;

namespace {

// Common entry of the curve functions: gives the figure only if the handle holds a NURBS curve
// figure that has a curve. Callers therefore use getCurve() without a further null test. The
// handle, when asked for through found, is meant to be used only after the result has proved
// non-null.
QxNurbsCurveFigure* nurbsCurveExportsFigure(const QxApiContext& context, km_handle value,
                                  QxFigureHandle** found = nullptr) {
    auto* figure = figureOfType<QxNurbsCurveFigure>(context, value, kFigureNurbsCurve, found);
    return figure != nullptr && figure->getCurve() != nullptr ? figure : nullptr;
}

// Makes the built curve the figure's: degree raised to 3, fresh part
// selection and drawing points, changed flag. False leaves the figure as it was.
bool curveExportsAdopt(QxApiContext& context, QxFigureHandle* handle, QxNurbsCurveFigure& figure,
                       QxNurbsCurve& built) {
    // Degree 1 is raised by 2 and degree 2 by 1, while 3 and above skip the call. A curve built
    // with degree 1 thus answers 3 to km_nurbsCurve_getDegree afterwards, and its control points
    // are no longer the ones passed in. Until this succeeds the figure has not been touched.
    if (built.getDegree() < 3 && !elevateCurveDegree(built, 3 - built.getDegree()))
        return false;
    {
        const QxDrawingLock drawing(context.viewManager());
        // The data must come first, because the part selection, the crease parts and the drawing
        // points are all worked out from the new curve. The lock keeps the views from drawing the
        // new data with the old parts.
        figure.assignCurveData(built);
        figure.updatePartSelection();
        figure.updateCreaseParts();
        figure.refresh();
    }
    nurbsMetaMarkChanged(context, handle);
    return true;
}

// The curve point at t within the parameter range (1e-9 of slack).
bool curveExportsInRange(const QxNurbsCurve& curve, double t) {
    // The slack absorbs rounding in a caller's t: for a range of 0 to 1, the value 1 + 5e-10 is
    // accepted and 1 + 1e-8 is not. A curve that cannot give its range accepts no t at all.
    double start = 0, end = 0;
    return curve.getParameterRange(start, end) && t >= start - 1e-9 && t <= end + 1e-9;
}

// Passes on the four components as they are, without dividing by w. The overload below takes a
// point that is already three-dimensional.
void curveExportsWrite(const Qx4DPoint& p, double* x, double* y, double* z, double* w) {
    *x = p.x;
    *y = p.y;
    *z = p.z;
    *w = p.w;
}

void curveExportsWrite(const Qx3DPoint& p, double* x, double* y, double* z) {
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

} // namespace

KM_API km_bool km_nurbsCurve_isClosed(km_handle curve) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        // A handle that is no curve also gives 0, the same answer as an open curve.
        return figure != nullptr && figure->getCurve()->isClosed() ? 1 : 0;
    });
}

KM_API km_bool km_nurbsCurve_init(km_handle curve, uint32_t degree, const double* x,
                                  const double* y, const double* z, const double* w,
                                  uint32_t count, const double* knots, km_bool closed) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxFigureHandle* handle = nullptr;
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve, &handle);
        if (figure == nullptr)
            return 0;
        // The counts are widened to 64 bits so that the sums below cannot wrap for any 32-bit
        // arguments; a wrapped knot count would slip past the limit.
        const std::uint64_t d = degree;
        const std::uint64_t n = count;
        if (closed != 0 ? n < d : n < d + 1)
            return 0;
        // No length comes with the knots array, so the caller must supply exactly as many as this
        // formula asks for. For degree 3 and 4 control points that is 4 + 3 + 1 = 8 knots when
        // open and 4 + 6 + 1 = 11 when closed.
        const std::uint64_t knotCount = closed != 0 ? n + 2 * d + 1 : n + d + 1;
        // The limit is tested before the arrays are copied, so an absurd count neither allocates
        // memory nor reads the caller's arrays.
        if (d == 0 || d > nurbsMetaCountLimit || knotCount > nurbsMetaCountLimit)
            return 0;
        if (x == nullptr || y == nullptr || z == nullptr || w == nullptr || knots == nullptr)
            return 0;
        std::vector<double> knotVector(knots, knots + knotCount);
        // The knots must be finite and must not decrease; equal neighbours are allowed, as
        // repeated knots are normal in such a vector. For the first knot there is nothing to
        // compare with.
        for (std::size_t i = 0; i < knotVector.size(); ++i)
            if (!std::isfinite(knotVector[i]) || (i > 0 && knotVector[i] < knotVector[i - 1]))
                return 0;
        std::vector<Qx4DPoint> points(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Weights have to be above zero, and the negated comparison also refuses NaN.
            if (!(w[i] > 0) || !nurbsMetaFinite(x[i], y[i], z[i]) || !std::isfinite(w[i]))
                return 0;
            points[i] = Qx4DPoint(x[i], y[i], z[i], w[i]);
        }
        QxNurbsCurve built;
        // The curve is built apart from the figure, so a failure here leaves the figure with its
        // former curve. Both vectors are moved from and must not be used after this.
        if (!built.init(static_cast<int>(degree), std::move(knotVector), std::move(points),
                        closed != 0, true))
            return 0;
        return curveExportsAdopt(context, handle, *figure, built) ? 1 : 0;
    });
}

KM_API km_bool km_nurbsCurve_initBezier(km_handle curve, uint32_t degree, const double* x,
                                        const double* y, const double* z, uint32_t count,
                                        km_bool closed) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxFigureHandle* handle = nullptr;
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve, &handle);
        // Degree 0 has to be refused here, since the remainder and the division below would
        // otherwise divide by zero.
        if (figure == nullptr || degree == 0 || degree > nurbsMetaCountLimit)
            return 0;
        const std::uint64_t d = degree;
        const std::uint64_t n = count;
        // Open: m segments share their ends (m d + 1 points); closed: m d.
        const std::uint64_t spanned = closed != 0 ? n : n - 1;
        // With n = 0 an open curve has just wrapped n - 1 round to a huge value, so n is tested
        // first. A single open point gives spanned = 0 and is refused too. For degree 3, 7 open
        // points pass (6 is 2 times 3), while 6 do not (5 leaves a remainder of 2).
        if (n == 0 || spanned == 0 || spanned % d != 0)
            return 0;
        // The number of Bezier segments; the knot values below run by whole numbers, one step for
        // each segment.
        const std::uint64_t m = spanned / d;
        const std::uint64_t knotCount = closed != 0 ? (m + 1) * d + 1 : n + d + 1;
        if (knotCount > nurbsMetaCountLimit || x == nullptr || y == nullptr || z == nullptr)
            return 0;
        std::vector<double> knots;
        knots.reserve(knotCount);
        if (closed != 0) {
            for (std::uint64_t value = 0; value <= m; ++value)
                knots.insert(knots.end(), d, static_cast<double>(value));
            knots.push_back(static_cast<double>(m + 1));
        } else {
            // The end knots are repeated d + 1 times and the inner ones d times, which makes the
            // curve pass through the ends of its segments. For degree 3 and 7 points, m is 2 and
            // the knots are 0 four times, 1 three times and 2 four times: 11 in all, equal to n +
            // d + 1.
            knots.insert(knots.end(), d + 1, 0.0);
            for (std::uint64_t value = 1; value < m; ++value)
                knots.insert(knots.end(), d, static_cast<double>(value));
            knots.insert(knots.end(), d + 1, static_cast<double>(m));
        }
        std::vector<Qx4DPoint> points(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!nurbsMetaFinite(x[i], y[i], z[i]))
                return 0;
            // The caller gives no weights, so every point gets 1 and the curve is not rational.
            points[i] = Qx4DPoint(x[i], y[i], z[i], 1.0);
        }
        QxNurbsCurve built;
        if (!built.init(static_cast<int>(degree), std::move(knots), std::move(points), closed != 0,
                        true))
            return 0;
        return curveExportsAdopt(context, handle, *figure, built) ? 1 : 0;
    });
}

KM_API km_bool km_nurbsCurve_initFromPoints(km_handle curve, const double* x, const double* y,
                                            const double* z, uint32_t count,
                                            km_bool closed) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        // Two points are enough for an open curve, but a closed one needs at least three.
        if (figure == nullptr || count < 2 || (count == 2 && closed != 0))
            return 0;
        if (x == nullptr || y == nullptr || z == nullptr)
            return 0;
        std::vector<Qx3DPoint> points(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!nurbsMetaFinite(x[i], y[i], z[i]))
                return 0;
            points[i] = Qx3DPoint(x[i], y[i], z[i]);
        }
        QxNurbsCurve built;
        // Builds a curve through the given points, unlike km_nurbsCurve_init, where the points are
        // control points that the curve need not touch. The result goes into a local, so failure
        // leaves the figure alone.
        if (!interpolatePointsWithCurve(points, built, closed != 0))
            return 0;
        // Part selection and drawing points wait for km_nurbsCurve_update.
        const QxDrawingLock drawing(context.viewManager());
        // This goes past curveExportsAdopt, so neither its raising of the degree nor its changed
        // mark takes place here; the mark is set by the update call as well.
        figure->assignCurveData(built);
        return 1;
    });
}

// Closes a series of edits. km_nurbsCurve_initFromPoints, km_nurbsCurve_setControlPoint and
// km_nurbsCurve_setKnot change the curve without renewing what the figure derives from it, so many
// edits can be made at the cost of one renewal.
KM_API void km_nurbsCurve_update(km_handle curve) noexcept {
    runVoid([&](QxApiContext& context) {
        QxFigureHandle* handle = nullptr;
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve, &handle);
        if (figure == nullptr)
            return;
        {
            const QxDrawingLock drawing(context.viewManager());
            figure->updatePartSelection();
            figure->updateDrawPoints();
        }
        // The changed mark is set after the lock is released and the derived data is complete, in
        // the same order as in curveExportsAdopt.
        nurbsMetaMarkChanged(context, handle);
    });
}

KM_API int32_t km_nurbsCurve_getControlPointCount(km_handle curve) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        // Counts the points of the stored curve, which may differ from the count given to an init
        // function when the degree was raised.
        return figure != nullptr ? static_cast<int32_t>(figure->getCurve()->getControlPointCount())
                                 : 0;
    });
}

KM_API int32_t km_nurbsCurve_getDegree(km_handle curve) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        return figure != nullptr ? figure->getCurve()->getDegree() : 0;
    });
}

KM_API km_bool km_nurbsCurve_getControlPoint(km_handle curve, uint32_t index, double* x, double* y,
                                             double* z, double* w) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr || w == nullptr)
            return 0;
        Qx4DPoint point;
        // The point is fetched into a local, so an index that the curve refuses leaves the
        // caller's four values as they were.
        if (!figure->getCurve()->getControlPoint(point, index))
            return 0;
        curveExportsWrite(point, x, y, z, w);
        return 1;
    });
}

KM_API km_bool km_nurbsCurve_setControlPoint(km_handle curve, uint32_t index, double x, double y,
                                             double z, double w) noexcept {
    if (!allFinite(x, y, z, w))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || !(w > 0) || !std::isfinite(w) || !nurbsMetaFinite(x, y, z))
            return 0;
        // The index is tested against the present count, so this can only replace a point and
        // never add one.
        if (index >= figure->getCurve()->getControlPointCount())
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // The figure's drawing points are not renewed here; km_nurbsCurve_update does that.
        return figure->getCurve()->setControlPoint(Qx4DPoint(x, y, z, w), index) ? 1 : 0;
    });
}

KM_API int32_t km_nurbsCurve_getKnotCount(km_handle curve) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        return figure != nullptr ? static_cast<int32_t>(figure->getCurve()->getKnotCount()) : 0;
    });
}

KM_API km_bool km_nurbsCurve_getKnot(km_handle curve, uint32_t index, double* value) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || value == nullptr)
            return 0;
        double knot = 0;
        // As with the control points, the caller's value is written only after the curve has
        // accepted the index.
        if (!figure->getCurve()->getKnot(index, knot))
            return 0;
        *value = knot;
        return 1;
    });
}

KM_API km_bool km_nurbsCurve_setKnot(km_handle curve, uint32_t index, double value) noexcept {
    if (!allFinite(value))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || !std::isfinite(value))
            return 0;
        const std::vector<double>& knots = figure->getCurve()->getKnotVector();
        // A knot may move only between its neighbours, equality included, so the vector stays in
        // order; the first and last knots are bounded on one side only. With knots 0, 1, 2, 3,
        // index 1 takes 0 to 2 and refuses 2.5. To raise several knots past their old neighbours,
        // begin with the highest.
        if (index >= knots.size() || (index > 0 && value < knots[index - 1]) ||
            (index + 1 < knots.size() && value > knots[index + 1]))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        return figure->getCurve()->setKnot(index, value) ? 1 : 0;
    });
}

KM_API int32_t km_nurbsCurve_getPartCount(km_handle curve) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        return figure != nullptr ? figure->getPartCount() : 0;
    });
}

KM_API km_bool km_nurbsCurve_isPartSelected(km_handle curve, uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        // This bounds the index before it is narrowed to int; whether such a part exists is left
        // to the figure.
        if (figure == nullptr || index > nurbsMetaCountLimit)
            return 0;
        return figure->isPartSelected(static_cast<int>(index)) ? 1 : 0;
    });
}

KM_API km_bool km_nurbsCurve_selectPart(km_handle curve, uint32_t index, km_bool select) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || index > nurbsMetaCountLimit)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // The result tells whether the figure accepted the index, not whether the part is now
        // selected; km_nurbsCurve_isPartSelected answers that.
        return figure->selectPart(static_cast<int>(index), select != 0) ? 1 : 0;
    });
}

KM_API int32_t km_nurbsCurve_getDrawPrecision(km_handle curve) noexcept {
    // The shared helper does the work and is given this family's lookup, so handles of other kinds
    // are turned away by the same rule as everywhere in this family.
    return nurbsMetaGetDrawPrecision(curve, [](const QxApiContext& context, km_handle value) {
        return nurbsCurveExportsFigure(context, value);
    });
}

KM_API km_bool km_nurbsCurve_setDrawPrecision(km_handle curve, int32_t precision) noexcept {
    return nurbsMetaSetDrawPrecision(curve, precision,
                                     [](const QxApiContext& context, km_handle value) {
                                         return nurbsCurveExportsFigure(context, value);
                                     });
}

KM_API int32_t km_nurbsCurve_getDrawType(km_handle curve) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr)
            return 0;
        // Folds two flags into one number: 0 for the curve alone, 1 for the control polygon alone
        // and 2 for the rest. The rest is both shown, but also neither, so 2 by itself does not
        // prove that the curve is visible.
        if (figure->showCurve && !figure->showControlPolygon)
            return 0;
        if (!figure->showCurve && figure->showControlPolygon)
            return 1;
        return 2;
    });
}

KM_API km_bool km_nurbsCurve_setDrawType(km_handle curve, uint32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || type > 2)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // The inverse of km_nurbsCurve_getDrawType: type 0 sets true and false, type 1 false and
        // true, type 2 true and true. At least one of the flags is always on after this, so the
        // curve cannot be hidden altogether by this call.
        figure->showCurve = type != 1;
        figure->showControlPolygon = type != 0;
        return 1;
    });
}

KM_API void km_nurbsCurve_getParameterRange(km_handle curve, double* start, double* end) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || start == nullptr || end == nullptr)
            return;
        double first = 0, last = 0;
        // On failure start and end keep the caller's values, and with no result to look at,
        // presetting them is the way to notice it.
        if (!figure->getCurve()->getParameterRange(first, last))
            return;
        *start = first;
        *end = last;
    });
}

KM_API km_bool km_nurbsCurve_getPosition(km_handle curve, double t, double* x, double* y,
                                         double* z, double* w) noexcept {
    if (!allFinite(t))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr || w == nullptr)
            return 0;
        const QxNurbsCurve& shape = *figure->getCurve();
        Qx4DPoint point;
        // The range is tested before evaluation, so t is not extended beyond the ends of the
        // curve. The result has its weight still in it; km_nurbsCurve_getPosition3D gives the
        // point in space.
        if (!curveExportsInRange(shape, t) || !shape.getPosition(t, point))
            return 0;
        curveExportsWrite(point, x, y, z, w);
        return 1;
    });
}

KM_API km_bool km_nurbsCurve_getPosition3D(km_handle curve, double t, double* x, double* y,
                                           double* z) noexcept {
    if (!allFinite(t))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return 0;
        const QxNurbsCurve& shape = *figure->getCurve();
        Qx4DPoint point;
        // The order matters: point.w has a meaning only once getPosition has succeeded. A weight
        // this close to zero is refused, because the division below would blow the coordinates up.
        if (!curveExportsInRange(shape, t) || !shape.getPosition(t, point) ||
            std::fabs(point.w) < 5e-5)
            return 0;
        // Division by the weight turns the four components into a point in space: (2, 4, 6, 2)
        // becomes (1, 2, 3).
        curveExportsWrite(Qx3DPoint(point.x / point.w, point.y / point.w, point.z / point.w), x, y,
                          z);
        return 1;
    });
}

namespace {

// Shared by the first and second derivative exports, which pass order 1 or 2. The result is the
// derivative of all four components, weight included. Here t is not compared with the parameter
// range; it is up to getDerivative to refuse it.
km_bool curveExportsDerivative(km_handle curve, double t, int order, double* x, double* y,
                               double* z, double* w) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr || w == nullptr)
            return 0;
        Qx4DPoint derivative;
        if (!figure->getCurve()->getDerivative(derivative, t, order))
            return 0;
        curveExportsWrite(derivative, x, y, z, w);
        return 1;
    });
}

// The derivative of the curve in space. It cannot be had from the four-component one by dividing
// by w, because the weight itself varies along a rational curve and the quotient rule adds further
// terms; hence the separate call on the curve.
km_bool curveExportsDerivative3D(km_handle curve, double t, int order, double* x, double* y,
                                 double* z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return 0;
        Qx3DPoint derivative;
        if (!figure->getCurve()->getDerivative3D(derivative, t, order))
            return 0;
        curveExportsWrite(derivative, x, y, z);
        return 1;
    });
}

} // namespace

KM_API km_bool km_nurbsCurve_getDerivative(km_handle curve, double t, double* x, double* y,
                                           double* z, double* w) noexcept {
    if (!allFinite(t))
        return 0;
    // Order 1 is the tangent direction, with its length depending on the parametrisation.
    return curveExportsDerivative(curve, t, 1, x, y, z, w);
}

KM_API km_bool km_nurbsCurve_getDerivative3D(km_handle curve, double t, double* x, double* y,
                                             double* z) noexcept {
    if (!allFinite(t))
        return 0;
    return curveExportsDerivative3D(curve, t, 1, x, y, z);
}

KM_API km_bool km_nurbsCurve_get2ndDerivative(km_handle curve, double t, double* x, double* y,
                                              double* z, double* w) noexcept {
    if (!allFinite(t))
        return 0;
    return curveExportsDerivative(curve, t, 2, x, y, z, w);
}

KM_API km_bool km_nurbsCurve_get2ndDerivative3D(km_handle curve, double t, double* x, double* y,
                                                double* z) noexcept {
    if (!allFinite(t))
        return 0;
    return curveExportsDerivative3D(curve, t, 2, x, y, z);
}

KM_API double km_nurbsCurve_getRadius(km_handle curve) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        const QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        // A radius of 0 is a legal value, so 0.0 may mean either that or a handle that is no
        // curve.
        return figure != nullptr ? static_cast<double>(figure->radius) : 0.0;
    });
}

KM_API km_bool km_nurbsCurve_setRadius(km_handle curve, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsCurveFigure* figure = nurbsCurveExportsFigure(context, curve);
        // Zero is allowed here, unlike for the metaball radii; negative values and NaN are
        // refused.
        if (figure == nullptr || !(radius >= 0) || !std::isfinite(radius))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // The figure stores a float, so the value read back may differ slightly from the one set:
        // 0.1 returns as about 0.1000000015. Compare with a tolerance.
        figure->radius = static_cast<float>(radius);
        return 1;
    });
}

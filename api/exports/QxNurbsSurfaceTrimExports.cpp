// The NURBS surface family's trim curves: pairs of a curve in space and its
// image in the parameter plane, exchanged as NURBS curve figures.

#include "api/exports/QxNurbsMetaExportSupport.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <memory>
#include <new>
#include <vector>

using namespace kmApiExport;

namespace {

// Copies a NURBS surface's trim curves out to API callers as curve figures and takes them in again
// from such figures. Every entry point first resolves its handle through this helper, which treats
// a figure without a surface like a wrong handle. The getters share one writer that makes all
// handles before it touches the caller's arrays, and the setter converts all its input before it
// touches the figure. Both directions hand over copies, not the stored curve objects. A caller
// asks for the count first, because it has to provide the arrays.
QxNurbsSurfaceFigure* trimExportsSurface(const QxApiContext& context, km_handle value) {
    auto* figure = figureOfType<QxNurbsSurfaceFigure>(context, value, kFigureNurbsSurface);
    return figure != nullptr && figure->getSurface() != nullptr ? figure : nullptr;
}

} // namespace

KM_API int32_t km_nurbsSurface_getTrimCurveCount(km_handle surface) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxNurbsSurfaceFigure* figure = trimExportsSurface(context, surface);
        // The count is in pairs, so each of the two arrays needs this many entries. A wrong handle
        // also gives 0, which a caller can't tell from an untrimmed surface.
        return figure != nullptr ? static_cast<int32_t>(figure->trimCurves.size()) : 0;
    });
}

namespace {

// A new unregistered curve figure of the curve (no material); null for none.
km_handle trimExportsCurveHandle(QxApiContext& context, std::unique_ptr<QxNurbsCurve> curve) {
    if (!curve)
        return nullptr;
    auto figure = std::make_unique<QxNurbsCurveFigure>(curve.release(), nullptr);
    figure->updatePartSelection();
    km_handle value = make(context, std::make_unique<QxFigureHandle>(figure.get(), false));
    // The local pointer owns the figure until a handle exists. If make returns null, the figure is
    // freed here on return; otherwise it must be let go, or the handle would point at a destroyed
    // figure.
    if (value != nullptr)
        figure.release();
    return value;
}

// One space and one plane curve handle per pair into the arrays, all or none.
bool trimExportsWritePairs(QxApiContext& context, const QxNurbsSurfaceFigure& figure,
                                   km_handle* spaceCurves, km_handle* planeCurves) {
    std::vector<km_handle> made;
    auto releaseMade = [&] {
        for (km_handle value : made)
            if (value != nullptr)
                context.releaseHandle(tokenOf(value));
    };
    const std::size_t count = figure.trimCurves.size();
    // Reserving both halves up front means no push_back below has to allocate, so a handle just
    // made can't be lost before releaseMade knows of it. Three pairs reserve six entries.
    made.reserve(2 * count);
    try {
        for (std::size_t i = 0; i < count; ++i) {
            const QxNurbsCurve* space = figure.trimCurves[i].get();
            made.push_back(trimExportsCurveHandle(
                context, space != nullptr ? std::make_unique<QxNurbsCurve>(*space) : nullptr));
            // A null handle has two meanings: the pair has no such curve, which is allowed and
            // stays in the list, or making the handle failed, which must undo the whole call.
            if (space != nullptr && made.back() == nullptr)
                throw std::bad_alloc();
            // The parameter curve list may be shorter than the list of space curves; the pairs
            // past its end get a null plane handle.
            const QxBSplineCurve* plane =
                i < figure.trimParameterCurves.size() ? figure.trimParameterCurves[i].get() : nullptr;
            std::unique_ptr<QxNurbsCurve> planeCurve;
            if (plane != nullptr) {
                std::vector<Qx4DPoint> points;
                points.reserve(plane->getControlPointCount());
                // A parameter curve keeps its weight in z, while a NURBS curve keeps it in w. The
                // point (0.25, 0.5, 1) therefore becomes (0.25, 0.5, 0, 1), lying in the plane z =
                // 0.
                for (const Qx3DVector& p : plane->getControlPoints())
                    points.emplace_back(p.x, p.y, 0.0, p.z);
                planeCurve = std::make_unique<QxNurbsCurve>();
                planeCurve->init(plane->getDegree(), plane->getKnotVector(), std::move(points),
                                 plane->isClosed(), false);
            }
            made.push_back(trimExportsCurveHandle(context, std::move(planeCurve)));
            if (plane != nullptr && made.back() == nullptr)
                throw std::bad_alloc();
        }
    } catch (...) {
        releaseMade();
        throw;
    }
    // The caller's arrays are written only once nothing can fail any more. Handles alternate
    // space, plane, so pair 2 is read from entries 4 and 5; the nulls pushed above keep this
    // numbering intact.
    for (std::size_t i = 0; i < count; ++i) {
        spaceCurves[i] = made[2 * i];
        planeCurves[i] = made[2 * i + 1];
    }
    return true;
}

} // namespace

// No array length is passed, so both arrays must hold at least as many entries as
// km_nurbsSurface_getTrimCurveCount reports. For a surface without trim curves they may be null.
KM_API km_bool km_nurbsSurface_getTrimCurves(km_handle surface, km_handle* spaceCurves,
                                             km_handle* planeCurves) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = trimExportsSurface(context, surface);
        if (figure == nullptr ||
            (!figure->trimCurves.empty() && (spaceCurves == nullptr || planeCurves == nullptr)))
            return 0;
        return trimExportsWritePairs(context, *figure, spaceCurves, planeCurves) ? 1 : 0;
    });
}

KM_API km_bool km_nurbsSurface_getTrimCurves_n(km_handle surface, km_handle* spaceCurves,
                                               km_handle* planeCurves,
                                               uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxNurbsSurfaceFigure* figure = trimExportsSurface(context, surface);
        // Too small a capacity refuses the call instead of filling part of the arrays: five pairs
        // with a capacity of 4 return 0 and write nothing.
        if (figure == nullptr || figure->trimCurves.size() > capacity ||
            (!figure->trimCurves.empty() && (spaceCurves == nullptr || planeCurves == nullptr)))
            return 0;
        return trimExportsWritePairs(context, *figure, spaceCurves, planeCurves) ? 1 : 0;
    });
}

KM_API km_bool km_nurbsSurface_setTrimCurves(km_handle surface, const km_handle* spaceCurves,
                                             const km_handle* planeCurves,
                                             uint32_t count) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxNurbsSurfaceFigure* figure = trimExportsSurface(context, surface);
        if (figure == nullptr)
            return 0;
        if (count == 0) {
            const QxDrawingLock drawing(context.viewManager());
            figure->clearTrimCurves();
            return 1;
        }
        if (spaceCurves == nullptr || planeCurves == nullptr)
            return 0;
        // Converted pairs are collected here first, so a bad handle at any index returns 0 with
        // the figure unchanged and the copies freed.
        std::vector<std::unique_ptr<QxNurbsCurve>> spaces;
        std::vector<std::unique_ptr<QxBSplineCurve>> planes;
        for (std::uint32_t i = 0; i < count; ++i) {
            const QxNurbsCurveFigure* space =
                figureOfType<QxNurbsCurveFigure>(context, spaceCurves[i], kFigureNurbsCurve);
            const QxNurbsCurveFigure* plane =
                figureOfType<QxNurbsCurveFigure>(context, planeCurves[i], kFigureNurbsCurve);
            if (space == nullptr || plane == nullptr || space->getCurve() == nullptr ||
                plane->getCurve() == nullptr)
                return 0;
            spaces.push_back(std::make_unique<QxNurbsCurve>(*space->getCurve()));
            const QxNurbsCurve& source = *plane->getCurve();
            std::vector<Qx3DVector> vectors;
            vectors.reserve(source.getControlPointCount());
            // The reverse of the getter's mapping: w goes back into z and the point's own z is
            // dropped, so (0.25, 0.5, 7, 1) becomes (0.25, 0.5, 1).
            for (const Qx4DPoint& p : source.getControlPoints())
                vectors.emplace_back(p.x, p.y, p.w);
            planes.push_back(std::make_unique<QxBSplineCurve>(
                source.getKnotVector(), std::move(vectors), source.getDegree(), source.isClosed()));
        }
        const QxDrawingLock drawing(context.viewManager());
        for (std::uint32_t i = 0; i < count; ++i)
            figure->addTrimCurve(spaces[i].release(), planes[i].release());
        return 1;
    });
}

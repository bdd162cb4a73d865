// A Trimmed Surface (144) on a Plane entity (108): the plane, which has no
// parameters of its own, becomes a bilinear patch fitted to the model-space
// curves of the boundaries, and those curves are projected onto it for the
// parameter-space trims (the file's parameter curves have no plane
// parameters to refer to).

#include "exchange/iges/QxIgesPlanePatch.h"
#include "exchange/iges/QxIgesReader.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceTrimCurves.h"
#include "nurbs/QxNurbsSurface.h"

#include <cmath>

namespace {

// Samples per half turn of the projection of the trims: twice the surfaces'
// draw precision.
constexpr int kIgesPlaneProjectionDivisor = 72;

Qx3DPoint igesPlaneCross(const Qx3DPoint& a, const Qx3DPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit patch at the foot of the origin on the plane A·x + B·y + C·z = D,
// its first axis the plane's cross product with z (or with x); null when the
// coefficients give no plane.
std::unique_ptr<QxNurbsSurface> igesPlaneUnitPatch(const QxIgesTokens& t) {
    if (t.size() < 5)
        throwIgesDamaged();
    Qx3DPoint normal(igesReal(t[1]), igesReal(t[2]), igesReal(t[3]));
    const double d = igesReal(t[4]);
    const double length = normal.length();
    if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(d))
        return nullptr;
    normal = normal * (1.0 / length);
    const Qx3DPoint location = normal * (d / length);
    Qx3DPoint reference = igesPlaneCross(Qx3DPoint(0, 0, 1), normal);
    if (!(reference.length() > 1e-9))
        reference = igesPlaneCross(Qx3DPoint(1, 0, 0), normal);
    reference = reference * (1.0 / reference.length());
    return igesPlaneUnitSquare(location, reference, normal);
}

} // namespace

void QxIgesReader::convertTrimmedPlane(std::vector<QxModelFigure*>& out,
                                       const QxIgesDirectoryEntry& e,
                                       const QxIgesDirectoryEntry& plane,
                                       const QxIgesTokens& planeTokens,
                                       const std::vector<std::int64_t>& boundaries) {
    auto surface = igesPlaneUnitPatch(planeTokens);
    if (!surface) {
        skipEntity(plane.type());
        return;
    }
    if (const Qx3DTMatrix* m = matrixFor(plane.matrixPointer()))
        surface->transform(*m);
    // The model-space curves of the Curve on a Parametric Surface boundaries,
    // each in its own frame and then the boundary's.
    std::vector<std::unique_ptr<QxNurbsCurve>> models;
    QxIgesDirectoryEntry be, ce;
    QxIgesTokens bt, ct;
    for (const std::int64_t pointer : boundaries) {
        readEntity(pointer, be, bt);
        if (be.type() != 142)
            continue;
        if (bt.size() < 6)
            throwIgesDamaged();
        const std::int64_t modelPointer = igesInteger(bt[4]);
        if (modelPointer == 0)
            continue;
        readEntity(modelPointer, ce, ct);
        QxIgesCurveList list;
        parseCurve(ce, ct, list);
        applyOwnMatrix(ce, list);
        const Qx3DTMatrix* m = matrixFor(be.matrixPointer());
        for (auto& curve : curveListToNurbsCurves(list)) {
            if (!curve)
                continue;
            if (m != nullptr) {
                curve->transform(*m);
                curve->updateBoundingBox();
            }
            models.push_back(std::move(curve));
        }
    }
    if (models.empty()) {
        // No edge to bound the plane with.
        skipEntity(plane.type());
        return;
    }
    fitIgesPlanePatch(*surface, igesCurveControlPoints(models));
    std::vector<const QxNurbsCurve*> curves;
    for (const auto& c : models)
        curves.push_back(c.get());
    std::vector<std::unique_ptr<QxBSplineCurve>> parameters;
    projectTrimCurvesToParameterSpace(parameters, *surface, curves, kIgesPlaneProjectionDivisor);
    parameters.resize(models.size());
    QxIgesTrimPairs trims;
    for (std::size_t i = 0; i < models.size(); ++i)
        trims.push_back({std::move(models[i]), std::move(parameters[i])});
    ++surfaceCount_;
    out.push_back(queueSurface(std::move(surface), e.colorNumber(), &trims));
}

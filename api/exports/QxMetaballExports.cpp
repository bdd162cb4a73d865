// The metaFigure, metaWarp and metaball kind families. Every change of an
// element that is in the document's metaball field is bracketed: the element
// leaves the field, changes and joins again (the document then updates the
// field around it and the changed flag is set).

#include "api/exports/QxNurbsMetaExportSupport.h"

#include "api/QxMetaWarpHandle.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <memory>

using namespace kmApiExport;

namespace {

// The ratio of an element's visible radius to its nominal one: where the
// falloff (1 - r^2)^3 meets the iso-level 0.5.
constexpr double metaExportsSurfaceRatio = 0.454202018947407;

bool metaExportsIsMetaType(int type) {
    switch (type) {
    case kFigureMetaBall:
    case kFigureMetaEllipsoid:
    case kFigureMetaLine:
    case kFigureMetaBox:
    case kFigureMetaTorus:
    case kFigureMetaCylinder:
    case kFigureMetaPyramid:
    case kFigureMetaCone:
    case kFigureMetaCurve:
        return true;
    default:
        return false;
    }
}

// The live figure handle and, when it is a metaball, its figure.
struct QxMetaExportTarget {
    QxFigureHandle* handle = nullptr;
    QxMetaFigure* figure = nullptr;
};

QxMetaExportTarget metaExportsTarget(const QxApiContext& context, km_handle value) {
    QxMetaExportTarget target;
    target.handle = find<QxFigureHandle>(context, value, KM_KIND_FIGURE);
    if (target.handle != nullptr && target.handle->figure != nullptr &&
        metaExportsIsMetaType(target.handle->figure->getType()))
        target.figure = static_cast<QxMetaFigure*>(target.handle->figure);
    return target;
}

// The element changes while out of the field; it joins again afterwards
// when it was in it (also when the change throws). Reports whether it was.
template <class Change>
bool metaExportsBracket(QxApiContext& context, QxMetaFigure& figure, Change&& change) {
    const QxDrawingLock drawing(context.viewManager());
    struct QxMetaExportRejoin {
        QxMetaFigure& figure;
        bool wasInField;
        ~QxMetaExportRejoin() {
            if (wasInField)
                figure.unlockSurfaceCalculation();
        }
    } rejoin{figure, figure.lockSurfaceCalculation()};
    change();
    if (rejoin.wasInField)
        context.document().setSceneChanged();
    return rejoin.wasInField;
}

// Calls `visit` with the figure's element of its own kind; false without one.
template <class Visit> bool metaExportsVisitElement(QxMetaFigure& figure, Visit&& visit) {
    auto call = [&](auto* element) {
        if (element == nullptr)
            return false;
        visit(*element);
        return true;
    };
    switch (figure.getType()) {
    case kFigureMetaBall:
        return call(static_cast<QxMetaBallFigure&>(figure).getElement());
    case kFigureMetaEllipsoid:
        return call(static_cast<QxMetaEllipsoidFigure&>(figure).getElement());
    case kFigureMetaLine:
        return call(static_cast<QxMetaLineFigure&>(figure).getElement());
    case kFigureMetaBox:
        return call(static_cast<QxMetaBoxFigure&>(figure).getElement());
    case kFigureMetaTorus:
        return call(static_cast<QxMetaTorusFigure&>(figure).getElement());
    case kFigureMetaCylinder:
        return call(static_cast<QxMetaCylinderFigure&>(figure).getElement());
    case kFigureMetaPyramid:
        return call(static_cast<QxMetaPyramidFigure&>(figure).getElement());
    case kFigureMetaCone:
        return call(static_cast<QxMetaConeFigure&>(figure).getElement());
    case kFigureMetaCurve:
        return call(static_cast<QxMetaCurveFigure&>(figure).getElement());
    default:
        return false;
    }
}

// The figure of one kind with its element; both null otherwise.
template <class Figure> struct QxMetaKindTarget {
    QxFigureHandle* handle = nullptr;
    Figure* figure = nullptr;
    decltype(std::declval<Figure&>().getElement()) element = nullptr;
    explicit operator bool() const { return element != nullptr; }
};

template <class Figure>
QxMetaKindTarget<Figure> metaExportsKind(const QxApiContext& context, km_handle value, int type) {
    QxMetaKindTarget<Figure> target;
    QxFigureHandle* handle = nullptr;
    Figure* figure = nurbsMetaFigureOf<Figure>(context, value, type, &handle);
    if (figure == nullptr || figure->getElement() == nullptr)
        return target;
    target.handle = handle;
    target.figure = figure;
    target.element = figure->getElement();
    return target;
}

template <class... Out> bool metaExportsOutputs(Out*... out) { return ((out != nullptr) && ...); }

void metaExportsWrite(const Qx3DPoint& p, double* x, double* y, double* z) {
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

template <class Element> void metaExportsWriteAngles(const Element& e, double* x, double* y, double* z) {
    *x = e.getAngleX();
    *y = e.getAngleY();
    *z = e.getAngleZ();
}

// Whether the figure is one of the document's figures (only those may
// join the metaball field).
bool metaExportsInDocument(const QxApiContext& context, const QxModelFigure* figure) {
    const std::vector<QxModelFigure*>& figures = context.document().getFigureList();
    return std::find(figures.begin(), figures.end(), figure) != figures.end();
}

} // namespace

// ---- metaFigure ----

KM_API km_handle km_metaFigure_makeWarp(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto warp = std::make_unique<QxMetaWarp>();
        const km_handle value = make(context, std::make_unique<QxMetaWarpHandle>(warp.get(), false));
        if (value != nullptr)
            warp.release();
        return value;
    });
}

KM_API void km_metaFigure_lockSurfaceCalculation(km_handle figure) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        if (target.handle == nullptr)
            return;
        if (target.figure != nullptr) {
            const QxDrawingLock drawing(context.viewManager());
            target.figure->lockSurfaceCalculation();
        }
        nurbsMetaMarkChanged(context, target.handle);
    });
}

KM_API void km_metaFigure_unlockSurfaceCalculation(km_handle figure) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        if (target.handle == nullptr)
            return;
        if (target.figure != nullptr) {
            QxMetaFigure& meta = *target.figure;
            const QxDrawingLock drawing(context.viewManager());
            if (meta.isInField()) {
                // In the field the element takes its warp out of it: the
                // field never sees an element change in place.
                meta.lockSurfaceCalculation();
                meta.unlockSurfaceCalculation();
            } else if (target.handle->registeredInDB && metaExportsInDocument(context, &meta)) {
                meta.unlockSurfaceCalculation();
            } else {
                // A figure the document does not hold (made, or erased into
                // an undo step) only takes its warp: it never joins the field.
                const bool suspended = meta.isSuspended();
                meta.setSuspended(true);
                meta.unlockSurfaceCalculation();
                meta.removeFromMetaSurface(&context.document());
                meta.setSuspended(suspended);
            }
        }
        nurbsMetaMarkChanged(context, target.handle);
    });
}

KM_API double km_metaFigure_getWeight(km_handle figure) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        double weight = 0.0;
        if (target.figure != nullptr)
            metaExportsVisitElement(*target.figure, [&](auto& e) { weight = e.getWeight(); });
        return weight;
    });
}

KM_API void km_metaFigure_setWeight(km_handle figure, double weight) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        if (target.figure == nullptr)
            return;
        metaExportsBracket(context, *target.figure, [&] {
            metaExportsVisitElement(*target.figure, [&](auto& e) { e.setWeight(weight); });
        });
        nurbsMetaMarkChanged(context, target.handle);
    });
}

KM_API double km_metaFigure_getSoftness(km_handle figure) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        double softness = 0.0;
        if (target.figure != nullptr)
            metaExportsVisitElement(*target.figure, [&](auto& e) { softness = e.getSoftness(); });
        return softness;
    });
}

KM_API km_bool km_metaFigure_setSoftness(km_handle figure, double softness) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        if (!(softness >= 0.0 && softness <= 1.0))
            return 0;
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        if (target.handle == nullptr)
            return 0;
        // Another figure type is left as it is, and the answer is still true.
        if (target.figure != nullptr)
            metaExportsBracket(context, *target.figure, [&] {
                metaExportsVisitElement(*target.figure, [&](auto& e) { e.setSoftness(softness); });
            });
        return 1;
    });
}

KM_API double km_metaFigure_getRatioToSurface(km_handle figure) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        return metaExportsTarget(context, figure).figure != nullptr ? metaExportsSurfaceRatio : 0.0;
    });
}

KM_API km_handle km_metaFigure_getWarp(km_handle figure) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        if (target.figure == nullptr || target.figure->getType() == kFigureMetaCurve ||
            target.figure->getWarp() == nullptr)
            return nullptr;
        return make(context, std::make_unique<QxMetaWarpHandle>(target.figure->getWarp(), true));
    });
}

KM_API void km_metaFigure_setWarp(km_handle figure, km_handle warp) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        const auto* source = find<QxMetaWarpHandle>(context, warp, KM_KIND_META_WARP);
        if (target.figure == nullptr || target.figure->getType() == kFigureMetaCurve ||
            source == nullptr || source->warp == nullptr)
            return;
        auto copy = std::make_unique<QxMetaWarp>(*source->warp);
        double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
        target.figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        copy->setSize(static_cast<float>(maxX - minX), static_cast<float>(maxY - minY),
                      static_cast<float>(maxZ - minZ));
        // The figure's previous warp goes, and handles wrapping it die with it.
        metaExportsBracket(context, *target.figure,
                           [&] { target.figure->setWarp(std::move(copy)); });
    });
}

// ---- metaWarp ----

namespace {

void metaWarpGet(km_handle warp, QxMetaWarp::Triple QxMetaWarp::*triple, double* x, double* y,
                 double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        const auto* handle = find<QxMetaWarpHandle>(context, warp, KM_KIND_META_WARP);
        if (handle == nullptr || handle->warp == nullptr || !metaExportsOutputs(x, y, z))
            return;
        const QxMetaWarp::Triple& values = handle->warp->*triple;
        *x = values[0];
        *y = values[1];
        *z = values[2];
    });
}

void metaWarpSet(km_handle warp, QxMetaWarp::Triple QxMetaWarp::*triple, double x, double y,
                 double z) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxMetaWarpHandle>(context, warp, KM_KIND_META_WARP);
        if (handle == nullptr || handle->warp == nullptr)
            return;
        const QxDrawingLock drawing(context.viewManager());
        handle->warp->*triple = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        handle->warp->rebuild();
    });
}

} // namespace

#define KM_META_WARP_TRIPLE(Name, field)                                                          \
    KM_API void km_metaWarp_get##Name(km_handle warp, double* x, double* y, double* z) noexcept { \
        metaWarpGet(warp, &QxMetaWarp::field, x, y, z);                                           \
    }                                                                                             \
    KM_API void km_metaWarp_set##Name(km_handle warp, double x, double y, double z) noexcept {    \
        metaWarpSet(warp, &QxMetaWarp::field, x, y, z);                                           \
    }

KM_META_WARP_TRIPLE(Move, move)
KM_META_WARP_TRIPLE(Rotation, rotation)
KM_META_WARP_TRIPLE(Expand, expand)
KM_META_WARP_TRIPLE(Shear, shear)
KM_META_WARP_TRIPLE(Twist, twist)
KM_META_WARP_TRIPLE(Taper, taper)
KM_META_WARP_TRIPLE(Bend, bend)
KM_META_WARP_TRIPLE(Wring, wring)

#undef KM_META_WARP_TRIPLE

// ---- the kind families: each reaches figures of its own type only ----

namespace {

// Runs a shape change of the kind's figure inside the bracket.
template <class Figure, class Change>
bool metaKindChange(km_handle value, int type, Change&& change) noexcept {
    return run<bool>(false, [&](QxApiContext& context) -> bool {
        QxMetaKindTarget<Figure> target = metaExportsKind<Figure>(context, value, type);
        if (!target)
            return false;
        metaExportsBracket(context, *target.figure, [&] { change(*target.figure, *target.element); });
        return true;
    });
}

// Reads the kind's element.
template <class Figure, class Read> bool metaKindRead(km_handle value, int type, Read&& read) noexcept {
    return run<bool>(false, [&](QxApiContext& context) -> bool {
        QxMetaKindTarget<Figure> target = metaExportsKind<Figure>(context, value, type);
        if (!target)
            return false;
        read(*target.element);
        return true;
    });
}


} // namespace

// ---- metaBall ----

KM_API void km_metaBall_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaBallFigure>(figure, kFigureMetaBall, [&](const QxMetaBallElement& e) {
        metaExportsWrite(e.getCentrePoint(), x, y, z);
    });
}

KM_API void km_metaBall_setCenter(km_handle figure, double x, double y, double z) noexcept {
    metaKindChange<QxMetaBallFigure>(figure, kFigureMetaBall,
                                     [&](QxMetaBallFigure& f, QxMetaBallElement&) {
                                         f.setCentre(Qx3DPoint(x, y, z));
                                     });
}

KM_API double km_metaBall_getRadius(km_handle figure) noexcept {
    double radius = 0.0;
    metaKindRead<QxMetaBallFigure>(figure, kFigureMetaBall,
                                   [&](const QxMetaBallElement& e) { radius = e.getRadius(); });
    return radius;
}

KM_API km_bool km_metaBall_setRadius(km_handle figure, double radius) noexcept {
    if (!(radius > 0) || !std::isfinite(radius))
        return 0;
    return metaKindChange<QxMetaBallFigure>(figure, kFigureMetaBall,
                                            [&](QxMetaBallFigure& f, QxMetaBallElement&) {
                                                f.setRadius(radius);
                                            })
               ? 1
               : 0;
}

// ---- metaEllipsoid ----

namespace {

struct QxEllipsoidExportShape {
    double radii[3];
    double exponents[3];
    double angles[3];
    Qx3DPoint centre;
};

QxEllipsoidExportShape ellipsoidExportShape(const QxMetaEllipsoidElement& e) {
    QxEllipsoidExportShape shape{};
    for (int i = 0; i < 3; ++i) {
        shape.radii[i] = e.getRadius(i);
        shape.exponents[i] = static_cast<double>(e.getExponent(i));
    }
    shape.angles[0] = e.getAngleX();
    shape.angles[1] = e.getAngleY();
    shape.angles[2] = e.getAngleZ();
    shape.centre = e.getCentrePoint();
    return shape;
}

template <class Edit> bool ellipsoidExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaEllipsoidFigure>(
        figure, kFigureMetaEllipsoid, [&](QxMetaEllipsoidFigure& f, QxMetaEllipsoidElement& e) {
            QxEllipsoidExportShape shape = ellipsoidExportShape(e);
            edit(shape);
            f.setShapeParameters(shape.radii, shape.exponents, shape.angles[0], shape.angles[1],
                                 shape.angles[2], shape.centre);
        });
}

} // namespace

KM_API void km_metaEllipsoid_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(figure, kFigureMetaEllipsoid,
                                        [&](const QxMetaEllipsoidElement& e) {
                                            metaExportsWrite(e.getCentrePoint(), x, y, z);
                                        });
}

KM_API void km_metaEllipsoid_setCenter(km_handle figure, double x, double y, double z) noexcept {
    ellipsoidExportChange(figure, [&](QxEllipsoidExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
}

KM_API void km_metaEllipsoid_getRadius(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(figure, kFigureMetaEllipsoid,
                                        [&](const QxMetaEllipsoidElement& e) {
                                            *x = e.getRadius(0);
                                            *y = e.getRadius(1);
                                            *z = e.getRadius(2);
                                        });
}

KM_API km_bool km_metaEllipsoid_setRadius(km_handle figure, double x, double y, double z) noexcept {
    if (!(x > 0 && y > 0 && z > 0) || !nurbsMetaFinite(x, y, z))
        return 0;
    return ellipsoidExportChange(figure,
                                 [&](QxEllipsoidExportShape& s) {
                                     s.radii[0] = x;
                                     s.radii[1] = y;
                                     s.radii[2] = z;
                                 })
               ? 1
               : 0;
}

KM_API void km_metaEllipsoid_getRoundParam(km_handle figure, int32_t* x, int32_t* y,
                                           int32_t* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(figure, kFigureMetaEllipsoid,
                                        [&](const QxMetaEllipsoidElement& e) {
                                            *x = static_cast<int32_t>(e.getExponent(0));
                                            *y = static_cast<int32_t>(e.getExponent(1));
                                            *z = static_cast<int32_t>(e.getExponent(2));
                                        });
}

KM_API km_bool km_metaEllipsoid_setRoundParam(km_handle figure, int32_t x, int32_t y,
                                              int32_t z) noexcept {
    if (x == 0 || y == 0 || z == 0)
        return 0;
    // Taken unsigned: the element keeps each within 2 ... 12.
    return ellipsoidExportChange(figure,
                                 [&](QxEllipsoidExportShape& s) {
                                     s.exponents[0] = static_cast<double>(static_cast<std::uint32_t>(x));
                                     s.exponents[1] = static_cast<double>(static_cast<std::uint32_t>(y));
                                     s.exponents[2] = static_cast<double>(static_cast<std::uint32_t>(z));
                                 })
               ? 1
               : 0;
}

KM_API void km_metaEllipsoid_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(
        figure, kFigureMetaEllipsoid,
        [&](const QxMetaEllipsoidElement& e) { metaExportsWriteAngles(e, x, y, z); });
}

KM_API void km_metaEllipsoid_setAngle(km_handle figure, double x, double y, double z) noexcept {
    ellipsoidExportChange(figure, [&](QxEllipsoidExportShape& s) {
        s.angles[0] = x;
        s.angles[1] = y;
        s.angles[2] = z;
    });
}

// ---- metaTorus ----

namespace {

template <class Edit> bool torusExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaTorusFigure>(
        figure, kFigureMetaTorus, [&](QxMetaTorusFigure& f, QxMetaTorusElement& e) {
            double outer = e.getOuterRadius(), inner = e.getInnerRadius();
            double angles[3] = {e.getAngleX(), e.getAngleY(), e.getAngleZ()};
            Qx3DPoint centre = e.getCentrePoint();
            edit(outer, inner, angles, centre);
            f.setShapeParameters(outer, inner, angles[0], angles[1], angles[2], centre);
        });
}

} // namespace

KM_API void km_metaTorus_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaTorusFigure>(figure, kFigureMetaTorus, [&](const QxMetaTorusElement& e) {
        metaExportsWrite(e.getCentrePoint(), x, y, z);
    });
}

KM_API void km_metaTorus_setCenter(km_handle figure, double x, double y, double z) noexcept {
    torusExportChange(figure, [&](double&, double&, double*, Qx3DPoint& centre) {
        centre = Qx3DPoint(x, y, z);
    });
}

KM_API void km_metaTorus_getRadius(km_handle figure, double* inner, double* outer) noexcept {
    if (!metaExportsOutputs(inner, outer))
        return;
    metaKindRead<QxMetaTorusFigure>(figure, kFigureMetaTorus, [&](const QxMetaTorusElement& e) {
        *inner = e.getInnerRadius();
        *outer = e.getOuterRadius();
    });
}

KM_API km_bool km_metaTorus_setRadius(km_handle figure, double inner, double outer) noexcept {
    if (!(inner > 0 && outer > 0) || !std::isfinite(inner) || !std::isfinite(outer))
        return 0;
    return torusExportChange(figure,
                             [&](double& o, double& i, double*, Qx3DPoint&) {
                                 o = outer;
                                 i = inner;
                             })
               ? 1
               : 0;
}

KM_API void km_metaTorus_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaTorusFigure>(figure, kFigureMetaTorus, [&](const QxMetaTorusElement& e) {
        metaExportsWriteAngles(e, x, y, z);
    });
}

KM_API void km_metaTorus_setAngle(km_handle figure, double x, double y, double z) noexcept {
    torusExportChange(figure, [&](double&, double&, double* angles, Qx3DPoint&) {
        angles[0] = x;
        angles[1] = y;
        angles[2] = z;
    });
}

// ---- metaBox ----

namespace {

struct QxBlockExportShape {
    double sizes[3];
    double corner;
    double angles[3];
    Qx3DPoint centre;
};

template <class Element> QxBlockExportShape blockExportShape(const Element& e) {
    return QxBlockExportShape{{e.getSize(0), e.getSize(1), e.getSize(2)},
                              e.getCorner(),
                              {e.getAngleX(), e.getAngleY(), e.getAngleZ()},
                              e.getCentrePoint()};
}

template <class Edit> bool boxExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaBoxFigure>(
        figure, kFigureMetaBox, [&](QxMetaBoxFigure& f, QxMetaBoxElement& e) {
            QxBlockExportShape s = blockExportShape(e);
            edit(s);
            f.setShapeParameters(s.centre, s.sizes[0], s.sizes[1], s.sizes[2], s.corner,
                                 s.angles[0], s.angles[1], s.angles[2]);
        });
}

template <class Edit> bool pyramidExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaPyramidFigure>(
        figure, kFigureMetaPyramid, [&](QxMetaPyramidFigure& f, QxMetaPyramidElement& e) {
            QxBlockExportShape s = blockExportShape(e);
            edit(s);
            f.setShape(s.sizes[0], s.sizes[1], s.sizes[2], s.corner, s.angles[0], s.angles[1],
                       s.angles[2], s.centre);
        });
}

} // namespace

KM_API void km_metaBox_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox, [&](const QxMetaBoxElement& e) {
        metaExportsWrite(e.getCentrePoint(), x, y, z);
    });
}

KM_API void km_metaBox_setCenter(km_handle figure, double x, double y, double z) noexcept {
    boxExportChange(figure, [&](QxBlockExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
}

KM_API void km_metaBox_getWidth(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox, [&](const QxMetaBoxElement& e) {
        *x = e.getSize(0);
        *y = e.getSize(1);
        *z = e.getSize(2);
    });
}

KM_API km_bool km_metaBox_setWidth(km_handle figure, double x, double y, double z) noexcept {
    if (!(x > 0 && y > 0 && z > 0) || !nurbsMetaFinite(x, y, z))
        return 0;
    return boxExportChange(figure,
                           [&](QxBlockExportShape& s) {
                               s.sizes[0] = x;
                               s.sizes[1] = y;
                               s.sizes[2] = z;
                           })
               ? 1
               : 0;
}

KM_API double km_metaBox_getCorner(km_handle figure) noexcept {
    double corner = 0.0;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox,
                                  [&](const QxMetaBoxElement& e) { corner = e.getCorner(); });
    return corner;
}

KM_API km_bool km_metaBox_setCorner(km_handle figure, double corner) noexcept {
    // No check of the value: true for every live figure handle.
    boxExportChange(figure, [&](QxBlockExportShape& s) { s.corner = corner; });
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return find<QxFigureHandle>(context, figure, KM_KIND_FIGURE) != nullptr ? 1 : 0;
    });
}

KM_API void km_metaBox_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox, [&](const QxMetaBoxElement& e) {
        metaExportsWriteAngles(e, x, y, z);
    });
}

KM_API void km_metaBox_setAngle(km_handle figure, double x, double y, double z) noexcept {
    boxExportChange(figure, [&](QxBlockExportShape& s) {
        s.angles[0] = x;
        s.angles[1] = y;
        s.angles[2] = z;
    });
}

// ---- metaCylinder and metaCone ----

namespace {

struct QxAxialExportShape {
    double radius;
    double height;
    double corner;
    double angles[3];
    Qx3DPoint centre;
};

template <class Figure, class Element, class Edit>
bool axialExportChange(km_handle figure, int type, Edit&& edit) noexcept {
    return metaKindChange<Figure>(figure, type, [&](Figure& f, Element& e) {
        QxAxialExportShape s{e.getRadius(),
                             e.getHeight(),
                             e.getCorner(),
                             {e.getAngleX(), e.getAngleY(), e.getAngleZ()},
                             e.getCentrePoint()};
        edit(s);
        f.setShapeParameters(s.centre, s.radius, s.height, s.corner, s.angles[0], s.angles[1],
                             s.angles[2]);
    });
}

template <class Figure, class Element> struct QxAxialExports {
    static void getCenter(km_handle figure, int type, double* x, double* y, double* z) noexcept {
        if (!metaExportsOutputs(x, y, z))
            return;
        metaKindRead<Figure>(figure, type,
                             [&](const Element& e) { metaExportsWrite(e.getCentrePoint(), x, y, z); });
    }
    static void setCenter(km_handle figure, int type, double x, double y, double z) noexcept {
        axialExportChange<Figure, Element>(
            figure, type, [&](QxAxialExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
    }
    template <class Read> static double get(km_handle figure, int type, Read&& read) noexcept {
        double value = 0.0;
        metaKindRead<Figure>(figure, type, [&](const Element& e) { value = read(e); });
        return value;
    }
    // Radius, height or corner: must be above 0.
    static km_bool setPositive(km_handle figure, int type, double value,
                               double QxAxialExportShape::*field) noexcept {
        if (!(value > 0) || !std::isfinite(value))
            return 0;
        return axialExportChange<Figure, Element>(
                   figure, type, [&](QxAxialExportShape& s) { s.*field = value; })
                   ? 1
                   : 0;
    }
    static void getAngle(km_handle figure, int type, double* x, double* y, double* z) noexcept {
        if (!metaExportsOutputs(x, y, z))
            return;
        metaKindRead<Figure>(figure, type,
                             [&](const Element& e) { metaExportsWriteAngles(e, x, y, z); });
    }
    static void setAngle(km_handle figure, int type, double x, double y, double z) noexcept {
        axialExportChange<Figure, Element>(figure, type, [&](QxAxialExportShape& s) {
            s.angles[0] = x;
            s.angles[1] = y;
            s.angles[2] = z;
        });
    }
};

using QxCylinderExports = QxAxialExports<QxMetaCylinderFigure, QxMetaCylinderElement>;
using QxConeExports = QxAxialExports<QxMetaConeFigure, QxMetaConeElement>;

} // namespace

KM_API void km_metaCylinder_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    QxCylinderExports::getCenter(figure, kFigureMetaCylinder, x, y, z);
}
KM_API void km_metaCylinder_setCenter(km_handle figure, double x, double y, double z) noexcept {
    QxCylinderExports::setCenter(figure, kFigureMetaCylinder, x, y, z);
}
KM_API double km_metaCylinder_getRadius(km_handle figure) noexcept {
    return QxCylinderExports::get(figure, kFigureMetaCylinder,
                                  [](const QxMetaCylinderElement& e) { return e.getRadius(); });
}
KM_API km_bool km_metaCylinder_setRadius(km_handle figure, double radius) noexcept {
    return QxCylinderExports::setPositive(figure, kFigureMetaCylinder, radius,
                                          &QxAxialExportShape::radius);
}
KM_API double km_metaCylinder_getHeight(km_handle figure) noexcept {
    return QxCylinderExports::get(figure, kFigureMetaCylinder,
                                  [](const QxMetaCylinderElement& e) { return e.getHeight(); });
}
KM_API km_bool km_metaCylinder_setHeight(km_handle figure, double height) noexcept {
    return QxCylinderExports::setPositive(figure, kFigureMetaCylinder, height,
                                          &QxAxialExportShape::height);
}
KM_API double km_metaCylinder_getCorner(km_handle figure) noexcept {
    return QxCylinderExports::get(figure, kFigureMetaCylinder,
                                  [](const QxMetaCylinderElement& e) { return e.getCorner(); });
}
KM_API km_bool km_metaCylinder_setCorner(km_handle figure, double corner) noexcept {
    return QxCylinderExports::setPositive(figure, kFigureMetaCylinder, corner,
                                          &QxAxialExportShape::corner);
}
KM_API void km_metaCylinder_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    QxCylinderExports::getAngle(figure, kFigureMetaCylinder, x, y, z);
}
KM_API void km_metaCylinder_setAngle(km_handle figure, double x, double y, double z) noexcept {
    QxCylinderExports::setAngle(figure, kFigureMetaCylinder, x, y, z);
}

KM_API void km_metaCylinder_getCap(km_handle figure, km_bool* bottom, km_bool* top) noexcept {
    if (!metaExportsOutputs(bottom, top))
        return;
    metaKindRead<QxMetaCylinderFigure>(figure, kFigureMetaCylinder,
                                       [&](const QxMetaCylinderElement& e) {
                                           *bottom = e.hasCapBottom() ? 1 : 0;
                                           *top = e.hasCapTop() ? 1 : 0;
                                       });
}

KM_API void km_metaCylinder_setCap(km_handle figure, km_bool bottom, km_bool top) noexcept {
    metaKindChange<QxMetaCylinderFigure>(
        figure, kFigureMetaCylinder,
        [&](QxMetaCylinderFigure&, QxMetaCylinderElement& e) { e.setCaps(top != 0, bottom != 0); });
}

KM_API void km_metaCone_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    QxConeExports::getCenter(figure, kFigureMetaCone, x, y, z);
}
KM_API void km_metaCone_setCenter(km_handle figure, double x, double y, double z) noexcept {
    QxConeExports::setCenter(figure, kFigureMetaCone, x, y, z);
}
KM_API double km_metaCone_getRadius(km_handle figure) noexcept {
    return QxConeExports::get(figure, kFigureMetaCone,
                              [](const QxMetaConeElement& e) { return e.getRadius(); });
}
KM_API km_bool km_metaCone_setRadius(km_handle figure, double radius) noexcept {
    return QxConeExports::setPositive(figure, kFigureMetaCone, radius, &QxAxialExportShape::radius);
}
KM_API double km_metaCone_getHeight(km_handle figure) noexcept {
    return QxConeExports::get(figure, kFigureMetaCone,
                              [](const QxMetaConeElement& e) { return e.getHeight(); });
}
KM_API km_bool km_metaCone_setHeight(km_handle figure, double height) noexcept {
    return QxConeExports::setPositive(figure, kFigureMetaCone, height, &QxAxialExportShape::height);
}
KM_API double km_metaCone_getCorner(km_handle figure) noexcept {
    return QxConeExports::get(figure, kFigureMetaCone,
                              [](const QxMetaConeElement& e) { return e.getCorner(); });
}
KM_API km_bool km_metaCone_setCorner(km_handle figure, double corner) noexcept {
    return QxConeExports::setPositive(figure, kFigureMetaCone, corner, &QxAxialExportShape::corner);
}
KM_API void km_metaCone_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    QxConeExports::getAngle(figure, kFigureMetaCone, x, y, z);
}
KM_API void km_metaCone_setAngle(km_handle figure, double x, double y, double z) noexcept {
    QxConeExports::setAngle(figure, kFigureMetaCone, x, y, z);
}

// ---- metaLine ----

KM_API km_bool km_metaLine_getVertex(km_handle figure, int32_t index, double* x, double* y,
                                     double* z) noexcept {
    if ((index != 0 && index != 1) || !metaExportsOutputs(x, y, z))
        return 0;
    return metaKindRead<QxMetaLineFigure>(figure, kFigureMetaLine,
                                          [&](const QxMetaLineElement& e) {
                                              metaExportsWrite(index == 0 ? e.getStart() : e.getEnd(),
                                                               x, y, z);
                                          })
               ? 1
               : 0;
}

KM_API km_bool km_metaLine_setVertex(km_handle figure, int32_t index, double x, double y,
                                     double z) noexcept {
    if (index != 0 && index != 1)
        return 0;
    return metaKindChange<QxMetaLineFigure>(figure, kFigureMetaLine,
                                            [&](QxMetaLineFigure& f, QxMetaLineElement&) {
                                                if (index == 0)
                                                    f.setStart(Qx3DPoint(x, y, z));
                                                else
                                                    f.setEnd(Qx3DPoint(x, y, z));
                                            })
               ? 1
               : 0;
}

KM_API void km_metaLine_getRadius(km_handle figure, double* start, double* end) noexcept {
    if (!metaExportsOutputs(start, end))
        return;
    metaKindRead<QxMetaLineFigure>(figure, kFigureMetaLine, [&](const QxMetaLineElement& e) {
        *start = e.getRadiusStart();
        *end = e.getRadiusEnd();
    });
}

KM_API km_bool km_metaLine_setRadius(km_handle figure, double start, double end) noexcept {
    if (!(start > 0 && end > 0) || !std::isfinite(start) || !std::isfinite(end))
        return 0;
    return metaKindChange<QxMetaLineFigure>(figure, kFigureMetaLine,
                                            [&](QxMetaLineFigure& f, QxMetaLineElement&) {
                                                f.setStartRadius(start);
                                                f.setEndRadius(end);
                                            })
               ? 1
               : 0;
}

// ---- metaPyramid ----

KM_API void km_metaPyramid_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaPyramidFigure>(figure, kFigureMetaPyramid,
                                      [&](const QxMetaPyramidElement& e) {
                                          metaExportsWrite(e.getCentrePoint(), x, y, z);
                                      });
}

KM_API void km_metaPyramid_setCenter(km_handle figure, double x, double y, double z) noexcept {
    pyramidExportChange(figure, [&](QxBlockExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
}

namespace {

double pyramidExportRead(km_handle figure, int index) noexcept {
    double value = 0.0;
    metaKindRead<QxMetaPyramidFigure>(figure, kFigureMetaPyramid,
                                      [&](const QxMetaPyramidElement& e) {
                                          value = index < 3 ? e.getSize(index) : e.getCorner();
                                      });
    return value;
}

// Sizes 0 to 2 (bottom width, bottom height, height) or 3 (corner): above 0.
km_bool pyramidExportSet(km_handle figure, int index, double value) noexcept {
    if (!(value > 0) || !std::isfinite(value))
        return 0;
    return pyramidExportChange(figure,
                               [&](QxBlockExportShape& s) {
                                   if (index < 3)
                                       s.sizes[index] = value;
                                   else
                                       s.corner = value;
                               })
               ? 1
               : 0;
}

} // namespace

KM_API double km_metaPyramid_getBottomWidth(km_handle figure) noexcept {
    return pyramidExportRead(figure, 0);
}
KM_API km_bool km_metaPyramid_setBottomWidth(km_handle figure, double width) noexcept {
    return pyramidExportSet(figure, 0, width);
}
KM_API double km_metaPyramid_getBottomHeight(km_handle figure) noexcept {
    return pyramidExportRead(figure, 1);
}
KM_API km_bool km_metaPyramid_setBottomHeight(km_handle figure, double height) noexcept {
    return pyramidExportSet(figure, 1, height);
}
KM_API double km_metaPyramid_getHeight(km_handle figure) noexcept {
    return pyramidExportRead(figure, 2);
}
KM_API km_bool km_metaPyramid_setHeight(km_handle figure, double height) noexcept {
    return pyramidExportSet(figure, 2, height);
}
KM_API double km_metaPyramid_getCorner(km_handle figure) noexcept {
    return pyramidExportRead(figure, 3);
}
KM_API km_bool km_metaPyramid_setCorner(km_handle figure, double corner) noexcept {
    return pyramidExportSet(figure, 3, corner);
}

KM_API void km_metaPyramid_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaPyramidFigure>(
        figure, kFigureMetaPyramid,
        [&](const QxMetaPyramidElement& e) { metaExportsWriteAngles(e, x, y, z); });
}

KM_API void km_metaPyramid_setAngle(km_handle figure, double x, double y, double z) noexcept {
    pyramidExportChange(figure, [&](QxBlockExportShape& s) {
        s.angles[0] = x;
        s.angles[1] = y;
        s.angles[2] = z;
    });
}

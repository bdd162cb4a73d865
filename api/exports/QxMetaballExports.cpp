// The metaFigure and metaWarp families: weight, softness, the surface ratio,
// the field lock, and warps given to figures as sized copies.

#include "api/exports/QxMetaballExportSupport.h"
#include "api/QxMetaWarpHandle.h"

#include <memory>

using namespace kmApiExport;

// ---- metaFigure ----

KM_API km_handle km_metaFigure_makeWarp(void) noexcept {
    // Makes a warp that no figure holds yet. It can be adjusted through the km_metaWarp setters
    // and then given to figures, which take copies of it.
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto warp = std::make_unique<QxMetaWarp>();
        // The flag is false for this free-standing warp, while km_metaFigure_getWarp passes true
        // for one that belongs to a figure.
        const km_handle value = make(context, std::make_unique<QxMetaWarpHandle>(warp.get(), false));
        // The local pointer lets go only once a handle exists. If make returns null, the warp is
        // freed on leaving the function.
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
        // A live handle to a figure that is not a metaball skips the lock but is still marked as
        // changed below.
        if (target.figure != nullptr) {
            const QxDrawingLock drawing(context.viewManager());
            // The result is dropped and nothing here rejoins the field, so the element stays out
            // until a later unlock. That differs from metaExportsBracket, which puts the element
            // back itself.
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
        // Three cases follow: a metaball already in the field, one the document holds that is
        // outside it, and one the document does not hold.
        if (target.figure != nullptr) {
            QxMetaFigure& meta = *target.figure;
            const QxDrawingLock drawing(context.viewManager());
            if (meta.isInField()) {
                // In the field the element takes its warp out of it: the
                // field never sees an element change in place.
                meta.lockSurfaceCalculation();
                meta.unlockSurfaceCalculation();
            } else if (target.handle->registeredInDB && metaExportsInDocument(context, &meta)) {
                // Both conditions are needed: the handle must be registered and the figure must be
                // in the document's list before the element may join.
                meta.unlockSurfaceCalculation();
            } else {
                // A figure the document does not hold (made, or erased into
                // an undo step) only takes its warp: it never joins the field.
                const bool suspended = meta.isSuspended();
                // The flag is raised around the unlock and the removal, then returned to its saved
                // value, so a figure that was suspended before the call stays suspended.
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
        // Remains 0.0 for a figure that is not a metaball, or whose element is missing, because
        // the visitor is then not called.
        double weight = 0.0;
        if (target.figure != nullptr)
            metaExportsVisitElement(*target.figure, [&](auto& e) { weight = e.getWeight(); });
        return weight;
    });
}

KM_API void km_metaFigure_setWeight(km_handle figure, double weight) noexcept {
    if (!allFinite(weight))
        return;
    runVoid([&](QxApiContext& context) {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        if (target.figure == nullptr)
            return;
        // The weight has no range limit here, so zero and negative values are passed on. The
        // bracket takes the element out of the field for the change and lets it rejoin only if it
        // was in.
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
    if (!allFinite(softness))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Both ends are allowed: 0 and 1 pass, 1.01 returns 0. The range is tested before the
        // lookup, so a bad value gives 0 whatever the handle is.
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
        // One constant serves all metaball kinds. Solving (1 - r^2)^3 = 0.5 gives r^2 of about
        // 0.2063 and r of about 0.4542, so a nominal radius of 10 shows as roughly 4.54.
        return metaExportsTarget(context, figure).figure != nullptr ? metaExportsSurfaceRatio : 0.0;
    });
}

KM_API km_handle km_metaFigure_getWarp(km_handle figure) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const QxMetaExportTarget target = metaExportsTarget(context, figure);
        // Curve metaballs are left out here and in km_metaFigure_setWarp alike, so the two exports
        // agree on which figures have a warp to offer.
        if (target.figure == nullptr || target.figure->getType() == kFigureMetaCurve ||
            target.figure->getWarp() == nullptr)
            return nullptr;
        // The handle wraps the figure's own warp, not a copy, so the km_metaWarp setters called on
        // it change that figure's warp directly.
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
        // The figure gets its own copy, so the size set below does not alter the caller's warp,
        // and one warp can be given to several figures of different sizes.
        auto copy = std::make_unique<QxMetaWarp>(*source->warp);
        double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
        // The maxima come before the minima in this argument list. The box is measured before the
        // new warp is in place.
        target.figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        // The copy is sized to the figure's extents: with x running from -2 to 3, its x size
        // becomes 5.
        copy->setSize(static_cast<float>(maxX - minX), static_cast<float>(maxY - minY),
                      static_cast<float>(maxZ - minZ));
        // The figure's previous warp goes, and handles wrapping it die with it.
        metaExportsBracket(context, *target.figure,
                           [&] { target.figure->setWarp(std::move(copy)); });
    });
}

// ---- metaWarp ----

namespace {

// One reader serves all the warp's triples; the pointer to member says which one. A dead handle or
// a null output leaves the caller's variables alone.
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

// Stores one triple and rebuilds the warp under a drawing lock. It does not run the metaball
// bracket and does not mark the scene changed itself.
void metaWarpSet(km_handle warp, QxMetaWarp::Triple QxMetaWarp::*triple, double x, double y,
                 double z) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxMetaWarpHandle>(context, warp, KM_KIND_META_WARP);
        if (handle == nullptr || handle->warp == nullptr)
            return;
        const QxDrawingLock drawing(context.viewManager());
        // The values are narrowed to float, so a getter may not return exactly what was set: 0.1
        // comes back as about 0.1000000015.
        handle->warp->*triple = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        // Has to follow the assignment, so that the rebuild works from the new triple.
        handle->warp->rebuild();
    });
}

} // namespace

// Defines a getter and setter pair for one triple. Name is pasted into the exported function
// names, while field must be a Triple member of QxMetaWarp.
#define KM_META_WARP_TRIPLE(Name, field)                                                          \
    KM_API void km_metaWarp_get##Name(km_handle warp, double* x, double* y, double* z) noexcept { \
        metaWarpGet(warp, &QxMetaWarp::field, x, y, z);                                           \
    }                                                                                             \
    KM_API void km_metaWarp_set##Name(km_handle warp, double x, double y, double z) noexcept {    \
        metaWarpSet(warp, &QxMetaWarp::field, x, y, z);                                           \
    }

// Expands to km_metaWarp_getMove and km_metaWarp_setMove, both working on QxMetaWarp::move.
// Changing the first argument renames exported functions, which breaks callers that link to them
// by name.
KM_META_WARP_TRIPLE(Move, move)
KM_META_WARP_TRIPLE(Rotation, rotation)
KM_META_WARP_TRIPLE(Expand, expand)
KM_META_WARP_TRIPLE(Shear, shear)
KM_META_WARP_TRIPLE(Twist, twist)
KM_META_WARP_TRIPLE(Taper, taper)
KM_META_WARP_TRIPLE(Bend, bend)
KM_META_WARP_TRIPLE(Wring, wring)

#undef KM_META_WARP_TRIPLE

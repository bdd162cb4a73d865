// Texture placements of NURBS surfaces and height fields: one placement per
// texture kind (0 … 6), offset and scale stored as floats.

#include "api/QxTextureHandles.h"
#include "api/exports/QxNurbsMetaExportSupport.h"

#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxFigureServices.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"

#include <memory>

using namespace kmApiExport;

namespace {

// Reads and writes the texture placement of one kind on a NURBS surface or a height field,
// addressed through API handles. Every call resolves the figure handle to its concrete type and
// tests the kind before it touches the figure. Getters wrap the stored texture pointer in a new
// handle and widen the floats to double. Setters first refuse non-finite numbers, then resolve the
// texture handle, and change the figure only under a drawing lock. The two families differ when a
// kind has no texture: the surface getter succeeds with a null handle, the height field getter
// returns 0.
constexpr std::uint32_t surfaceTextureKinds = 7;

// A new texture handle for a placement's texture (registered: the figure
// does not own it).
km_handle surfaceTextureHandleOf(QxApiContext& context, QxTexture* texture) {
    return make(context, std::make_unique<QxTextureHandle>(texture, true));
}

// The texture a set export places: false for a handle that is not a live
// texture handle; null for a null handle (the placement goes).
bool surfaceTextureToPlace(QxApiContext& context, km_handle value, QxTexture*& texture) {
    // Cleared first, so a refused handle leaves the caller with null and not a leftover pointer.
    // The return value alone tells removal (true, null) from refusal (false, null).
    texture = nullptr;
    if (value == nullptr)
        return true;
    texture = findApiTexture(context, value);
    return texture != nullptr;
}

} // namespace

KM_API km_bool km_nurbsSurface_getTexture(km_handle surface, uint32_t kind, km_handle* texture,
                                          double* offsetU, double* offsetV, double* scaleU,
                                          double* scaleV) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* figure =
            figureOfType<QxNurbsSurfaceFigure>(context, surface, kFigureNurbsSurface);
        // The kind is unsigned, so a negative number from a caller arrives as a huge one and fails
        // here too. That keeps the cast to int below within 0 to 6.
        if (figure == nullptr || kind >= surfaceTextureKinds || texture == nullptr ||
            offsetU == nullptr || offsetV == nullptr || scaleU == nullptr || scaleV == nullptr)
            return 0;
        const QxTextureBinding* binding = figure->getTextureBindingOfKind(static_cast<int>(kind));
        // An unused kind is an answer, not an error: the texture output becomes null and the four
        // numbers keep whatever the caller had in them.
        if (binding == nullptr || binding->texture == nullptr) {
            *texture = nullptr;
            return 1;
        }
        *texture = surfaceTextureHandleOf(context, binding->texture);
        *offsetU = binding->offsetU;
        *offsetV = binding->offsetV;
        *scaleU = binding->repeatU;
        *scaleV = binding->repeatV;
        return 1;
    });
}

KM_API km_bool km_nurbsSurface_setTexture(km_handle surface, uint32_t kind, km_handle texture,
                                          double offsetU, double offsetV, double scaleU,
                                          double scaleV) noexcept {
    if (!allFinite(offsetU, offsetV, scaleU, scaleV))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Filled by the lookup along with the figure, because marking the change afterwards needs
        // the handle and not the figure.
        QxFigureHandle* handle = nullptr;
        auto* figure =
            figureOfType<QxNurbsSurfaceFigure>(context, surface, kFigureNurbsSurface, &handle);
        QxTexture* placed = nullptr;
        if (figure == nullptr || kind >= surfaceTextureKinds ||
            !surfaceTextureToPlace(context, texture, placed))
            return 0;
        // Taken only once all arguments have passed, so a refused call never locks drawing.
        const QxDrawingLock drawing(context.viewManager());
        // Narrowing to float means a value may not read back exactly: 0.1 returns from the getter
        // as about 0.1000000015. A null texture goes through this same call, together with its
        // numbers.
        figure->setTextureBinding(static_cast<int>(kind), placed, static_cast<float>(offsetU),
                                  static_cast<float>(offsetV), static_cast<float>(scaleU),
                                  static_cast<float>(scaleV));
        nurbsMetaMarkChanged(context, handle);
        return 1;
    });
}

KM_API km_bool km_heightField_getTexture(km_handle field, uint32_t kind, km_handle* texture,
                                         double* offsetU, double* offsetV, double* scaleU,
                                         double* scaleV) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* figure = figureOfType<QxHeightFieldFigure>(context, field, kFigureHeightField);
        if (figure == nullptr || kind >= surfaceTextureKinds || texture == nullptr ||
            offsetU == nullptr || offsetV == nullptr || scaleU == nullptr || scaleV == nullptr)
            return 0;
        const QxHeightFieldTextureMapping* mapping = figure->getMapping(static_cast<int>(kind));
        // Unlike the surface getter, this writes no output at all, so the caller must look at the
        // return value before using the texture handle.
        if (mapping == nullptr || mapping->texture == nullptr)
            return 0;
        *texture = surfaceTextureHandleOf(context, mapping->texture);
        *offsetU = mapping->uOffset;
        *offsetV = mapping->vOffset;
        *scaleU = mapping->uSize;
        *scaleV = mapping->vSize;
        return 1;
    });
}

KM_API km_bool km_heightField_setTexture(km_handle field, uint32_t kind, km_handle texture,
                                         double offsetU, double offsetV, double scaleU,
                                         double scaleV) noexcept {
    if (!allFinite(offsetU, offsetV, scaleU, scaleV))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = figureOfType<QxHeightFieldFigure>(context, field, kFigureHeightField);
        QxTexture* placed = nullptr;
        if (figure == nullptr || kind >= surfaceTextureKinds ||
            !surfaceTextureToPlace(context, texture, placed))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // Removal hands over a null mapping; the offsets and scales are ignored, though they still
        // had to be finite to get this far.
        if (placed == nullptr) {
            figure->setMapping(static_cast<int>(kind), nullptr);
            return 1;
        }
        // A fresh mapping replaces the old one whole, so no field survives from the previous
        // placement. The figure takes ownership through the move below, while the texture inside
        // is a plain pointer.
        auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
        mapping->texture = placed;
        mapping->uOffset = static_cast<float>(offsetU);
        mapping->vOffset = static_cast<float>(offsetV);
        mapping->uSize = static_cast<float>(scaleU);
        mapping->vSize = static_cast<float>(scaleV);
        figure->setMapping(static_cast<int>(kind), std::move(mapping));
        return 1;
    });
}

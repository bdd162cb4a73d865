// The texture mapping of triangle figures: one texture with the three
// corners' coordinates, stored as floats.

#include "api/QxTextureHandles.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "mesh/QxTriangleFigure.h"

#include <memory>

using namespace kmApiExport;

namespace {

// Resolves the handle to a triangle figure and passes on its handle's registeredInDB flag.
// registered is written only on success, so callers start it at false; the setter uses it to
// decide whether the scene is marked as changed.
QxTriangleFigure* triangleTextureFigure(const QxApiContext& context, km_handle value,
                                        bool& registered) {
    QxFigureHandle* handle = nullptr;
    auto* figure = figureOfType<QxTriangleFigure>(context, value, kFigureTriangle, &handle);
    if (figure != nullptr)
        registered = handle->registeredInDB;
    return figure;
}

} // namespace

KM_API void km_triangle_getTexture(km_handle triangle, km_handle* texture, double* u,
                                   double* v) noexcept {
    runVoid([&](QxApiContext& context) {
        bool registered = false;
        const QxTriangleFigure* figure = triangleTextureFigure(context, triangle, registered);
        if (figure == nullptr || texture == nullptr)
            return;
        // The case without a texture comes before the test of u and v, so a caller can pass null
        // arrays and still learn that the triangle has no texture. The arrays are then left
        // untouched.
        const QxTriangleTexCoords* mapping = figure->getStoredTextureMapping();
        if (mapping == nullptr || mapping->texture == nullptr) {
            *texture = nullptr;
            return;
        }
        if (u == nullptr || v == nullptr)
            return;
        *texture = make(context, std::make_unique<QxTextureHandle>(mapping->texture, true));
        // Widening to double is exact, but the stored value is a float: 0.1 set through
        // km_triangle_setTexture reads back as about 0.1000000015.
        for (int k = 0; k < 3; ++k) {
            u[k] = mapping->u[k];
            v[k] = mapping->v[k];
        }
    });
}

KM_API void km_triangle_setTexture(km_handle triangle, km_handle texture, const double* u,
                                   const double* v) noexcept {
    runVoid([&](QxApiContext& context) {
        bool registered = false;
        QxTriangleFigure* figure = triangleTextureFigure(context, triangle, registered);
        if (figure == nullptr)
            return;
        // A null texture handle removes the mapping; u and v are not looked at on this path.
        if (texture == nullptr) {
            const QxDrawingLock drawing(context.viewManager());
            figure->setTextureMapping(nullptr);
            if (registered)
                context.document().setSceneChanged();
            return;
        }
        // Only a texture of the document's list is mapped.
        const QxTextureHandle* handle = findApiTextureHandle(context, texture);
        if (handle == nullptr || !handle->registeredInDB || handle->texture == nullptr ||
            u == nullptr || v == nullptr)
            return;
        // Taken after the last check, so a refused call never locks the drawing. It lasts to the
        // end of the lambda and covers the exchange of the mapping.
        const QxDrawingLock drawing(context.viewManager());
        auto mapping = std::make_unique<QxTriangleTexCoords>();
        // Starting from a copy keeps whatever the old mapping holds beyond the texture and the
        // coordinates replaced below.
        if (const QxTriangleTexCoords* old = figure->getStoredTextureMapping())
            *mapping = *old;
        mapping->texture = handle->texture;
        for (int k = 0; k < 3; ++k) {
            mapping->u[k] = static_cast<float>(u[k]);
            mapping->v[k] = static_cast<float>(v[k]);
        }
        figure->setTextureMapping(std::move(mapping));
        if (registered)
            context.document().setSceneChanged();
    });
}

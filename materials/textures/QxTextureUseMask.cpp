/*
 * Answers which texture kinds of a figure use a given texture by asking the figure's own class,
 * with a yes or no answer turned into bit 0.
 */
#include "materials/textures/QxTextureUseMask.h"

#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

int textureUseMaskOf(const QxModelFigure& figure, const QxTexture* texture) {
    switch (figure.getType()) {
    case kFigureTriangle: {
        const QxTriangleTexCoords* mapping =
            static_cast<const QxTriangleFigure&>(figure).getStoredTextureMapping();
        // A mapping without a texture counts as no use, even when any texture is asked for.
        if (mapping == nullptr || mapping->texture == nullptr)
            return 0;
        // A lone triangle is mapped as kind 0 only, so its answer is 1 or 0.
        return texture == nullptr || mapping->texture == texture ? 1 : 0;
    }
    case kFigureTriangleMesh:
        return static_cast<const QxTriangleMeshFigure&>(figure).getTextureUseMask(texture);
    case kFigureNurbsSurface:
        return static_cast<const QxNurbsSurfaceFigure&>(figure).getTextureUseMask(texture);
    case kFigureSDivSurface:
        return static_cast<const QxSDivSurfaceFigure&>(figure).getTextureUseMask(texture);
    case kFigureHeightField:
        return static_cast<int>(
            static_cast<const QxHeightFieldFigure&>(figure).getTextureUsageMask(texture));
    default:
        // Other figures report no kinds, so any use counts as kind 0.
        return figure.usesTexture(texture) ? 1 : 0;
    }
}

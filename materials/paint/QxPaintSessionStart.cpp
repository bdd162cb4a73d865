/*
 * Decides which figures of the document offer a face to paint and switches the views to the paint
 * interaction on them. collectPaintFigures applies a selection rule and a texture test per figure
 * type, with the helpers of the anonymous namespace, and yields list indices.
 * startPaintFromSelection stops with a message when that list is empty; otherwise it has a new
 * handler installed and only then passes it the indices.
 */
#include "materials/paint/QxPaintSessionStart.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "mesh/QxTriangleFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <memory>

namespace {

bool paintMeshHasTexturedTriangle(const QxTriangleMeshFigure& mesh) {
    // A mesh figure without mesh data counts zero triangles, so the loop is skipped and the answer
    // is false.
    const int count = mesh.getMesh() != nullptr ? mesh.getMesh()->getFaceCount() : 0;
    for (int t = 0; t < count; ++t) {
        // A selected mesh lets every triangle through; otherwise only triangles selected as parts
        // count, so a texture elsewhere on the mesh does not help.
        if (!mesh.isSelected() && !mesh.isPartSelected(t))
            continue;
        for (int k = 0; k < kTextureKindCount; ++k)
            if (const QxTriangleTexCoords* c = mesh.getTriangleTextureCoords(k, t); c && c->texture)
                return true;
    }
    return false;
}

bool paintHeightMapTextured(const QxHeightFieldFigure& map) {
    for (int k = 0; k < heightFieldTextureKinds; ++k)
        if (const QxHeightFieldTextureMapping* m = map.getMapping(k); m && m->texture)
            return true;
    return false;
}

bool paintSurfaceHasBinding(const QxNurbsSurfaceFigure& surface) {
    for (const auto& binding : surface.textures)
        if (binding && binding->texture != nullptr)
            return true;
    return false;
}

// A face counted by the selection (all faces of a selected figure) maps some
// kind to a texture.
bool paintSDivHasTexturedFace(const QxSDivSurfaceFigure& figure) {
    QxSDivSurfaceMesh* mesh = figure.controlMesh();
    if (mesh == nullptr)
        return false;
    for (const std::int32_t face : figure.facesOfSelectionOrAll()) {
        QxSDivFaceCorners corners;
        // A face whose corners cannot be read, or that carries no texture coordinates, is passed
        // over without ending the search.
        if (!mesh->getFaceVertices(face, corners) || corners.texCoords == nullptr)
            continue;
        // A texture is recognised here by a nonzero identifier, not by a texture pointer as in the
        // other helpers.
        for (int k = 0; k < mesh->textureKindCount; ++k)
            if (const QxTexCoords* c = corners.texCoords[k].get(); c && c->identifier != 0)
                return true;
    }
    return false;
}

} // namespace

std::vector<int> collectPaintFigures(CMy3DViewDoc& document, int shownKind) {
    std::vector<int> out;
    const auto& figures = document.getFigureList();
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const QxModelFigure* figure = figures[i];
        if (figure == nullptr)
            continue;
        bool paintable = false;
        switch (figure->getType()) {
        case kFigureTriangle: {
            const auto* t = static_cast<const QxTriangleFigure*>(figure);
            // Only this case looks at shownKind: with a kind other than 0 shown, a selected
            // textured triangle is left out, whereas the other figure types are searched whatever
            // kind is shown.
            paintable = figure->isSelected() && shownKind == 0 &&
                        t->getStoredTextureMapping() != nullptr &&
                        t->getStoredTextureMapping()->texture != nullptr;
            break;
        }
        case kFigureTriangleMesh:
            paintable = (figure->isSelected() || figure->arePartsSelected()) &&
                        paintMeshHasTexturedTriangle(*static_cast<const QxTriangleMeshFigure*>(figure));
            break;
        case kFigureHeightField:
            paintable = figure->isSelected() &&
                        paintHeightMapTextured(*static_cast<const QxHeightFieldFigure*>(figure));
            break;
        case kFigureNurbsSurface:
            paintable = figure->isSelected() &&
                        paintSurfaceHasBinding(*static_cast<const QxNurbsSurfaceFigure*>(figure));
            break;
        case kFigureSDivSurface:
            paintable = (figure->isSelected() || figure->arePartsSelected()) &&
                        paintSDivHasTexturedFace(*static_cast<const QxSDivSurfaceFigure*>(figure));
            break;
        default:
            break;
        }
        // i is the position in the whole list, null and unsuitable entries included: paintable
        // figures at positions 1 and 3 give {1, 3}.
        if (paintable)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

bool startPaintFromSelection(CMy3DViewDoc& document, QxViewManagerServices& views) {
    QxDrawingLock lock(&views);
    const std::vector<int> figures = collectPaintFigures(document, views.getMainViewTextureType());
    if (figures.empty()) {
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(paintNoTexturedFaceMessage);
        return false;
    }
    QxPaintSessionHandler* started = nullptr;
    const bool installed =
        views.replaceInteraction(paintInteractionMode, [&views, &document, &started] {
            auto handler = std::make_unique<QxPaintSessionHandler>(views, document);
            // started only borrows: the returned unique_ptr takes ownership out of this lambda,
            // and the raw pointer is how the code below reaches the handler once installation has
            // succeeded.
            started = handler.get();
            return handler;
        });
    if (!installed || started == nullptr)
        return false;
    startPaintSession(*started, figures);
    return true;
}

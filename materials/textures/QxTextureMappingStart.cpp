/*
 * Turns the current selection into texture mapping targets and starts the interaction that works
 * on them. Collection runs first, so an empty result returns before any notice is shown or any
 * view state changes. After that come the notices, texture display, the installation of the
 * handler and, last, the hand-over of the targets to it. Targets refer to their figures by plain
 * pointer and own none of them.
 */
#include "materials/textures/QxTextureMappingStart.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "materials/textures/QxTextureMappingHandler.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <memory>

namespace {

constexpr const char16_t* textureStartSurfaceNotice =
    u"曲面には、その方向に沿ってテクスチャが貼られます。";
constexpr const char16_t* textureStartHeightMapNotice =
    u"高さマップには、その高さ方向からテクスチャが貼られます。";

} // namespace

std::vector<QxTextureMappingTarget> collectTextureMappingTargets(CMy3DViewDoc& document) {
    std::vector<QxTextureMappingTarget> targets;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr)
            continue;
        const int type = figure->getType();
        const bool partsType = type == kFigureTriangleMesh || type == kFigureSDivSurface;
        const bool wholeType = partsType || type == kFigureTriangle ||
                               type == kFigureNurbsSurface || type == kFigureHeightField;
        if (!wholeType)
            continue;
        // Whole selection is tested before part selection, so a figure with both is taken whole
        // and its parts list stays empty.
        if (figure->isSelected()) {
            targets.push_back({figure, true, {}});
            continue;
        }
        if (!partsType || !figure->arePartsSelected())
            continue;
        // The flags are copied here, so a later change of the selection does not alter the target.
        QxTextureMappingTarget target{figure, false, {}};
        if (type == kFigureTriangleMesh) {
            const auto* mesh = static_cast<const QxTriangleMeshFigure*>(figure);
            const int count = mesh->getTriangleCount();
            target.parts.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                target.parts[static_cast<std::size_t>(i)] = mesh->isPartSelected(i);
        } else {
            const auto* surface = static_cast<const QxSDivSurfaceFigure*>(figure);
            const QxSDivSurfaceMesh* mesh = surface->controlMesh();
            // Without a control mesh the target is still added, with no flags, which counts as no
            // face selected.
            const std::size_t count = mesh != nullptr ? mesh->faces.size() : 0;
            target.parts.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                target.parts[i] = surface->isPartSelected(static_cast<std::int32_t>(i));
        }
        targets.push_back(std::move(target));
    }
    return targets;
}

bool startTextureMapping(CMy3DViewDoc& document, QxViewManagerServices& views,
                         QxTexture* texture) {
    std::vector<QxTextureMappingTarget> targets = collectTextureMappingTargets(document);
    if (targets.empty())
        return false;
    bool surfaces = false;
    bool heightMaps = false;
    bool meshLike = false;
    for (const QxTextureMappingTarget& target : targets) {
        const int type = target.figure->getType();
        surfaces = surfaces || type == kFigureNurbsSurface;
        heightMaps = heightMaps || type == kFigureHeightField;
        meshLike = meshLike || type == kFigureTriangle || type == kFigureTriangleMesh ||
                   type == kFigureSDivSurface;
    }
    if (QxDocumentPrompts* prompts = document.prompts()) {
        // A notice appears only for a mixed selection: surfaces alone show none, while a surface
        // with a height map and no mesh shows both.
        if (surfaces && (meshLike || heightMaps))
            prompts->showMessage(textureStartSurfaceNotice);
        if (heightMaps && (meshLike || surfaces))
            prompts->showMessage(textureStartHeightMapNotice);
    }
    views.setTextureDrawing(true);
    QxTextureMappingHandler* started = nullptr;
    // True when the targets are surfaces and height maps only.
    const bool limited = !meshLike;
    // The factory gives up ownership of the handler on return; started keeps a plain pointer to it
    // for the begin call below.
    const bool installed = views.replaceInteraction(
        textureMappingInteractionMode, [&views, &document, limited, texture, &started] {
            auto handler =
                std::make_unique<QxTextureMappingHandler>(views, document, limited, texture);
            started = handler.get();
            return handler;
        });
    // The null test covers a factory that was not run.
    if (!installed || started == nullptr)
        return false;
    started->begin(std::move(targets));
    return true;
}

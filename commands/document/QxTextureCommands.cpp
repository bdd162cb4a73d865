/*
 * Takes the textures off the figures and empties the document's texture list as one history entry.
 * Each figure's texture state is recorded before it is stripped, and the list is recorded before
 * it is cleared, since both records need the state as it was. The views are held between
 * beginUpdate and endUpdate, so every way out has to release them.
 */
#include "commands/document/QxTextureCommands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxFigureTextureSnapshot.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxHeightFieldTextureUndoRecord.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxSurfaceTextureUndoRecord.h"
#include "figures/materials/QxDeleteAllTexturesRecord.h"
#include "figures/materials/QxTextureUsers.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"

#include <memory>

namespace {

} // namespace

void onDeleteAllTextures(CMy3DViewDoc& document) {
    resetInteractionForCommand(document);
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr)
        views->beginUpdate();
    QxDocumentPrompts* prompts = document.prompts();
    // A document without prompts is treated like the answer No.
    if (prompts == nullptr ||
        !prompts->askYesNo(u"すべての図形のテクスチャを消去します。よろしいですか？")) {
        if (views != nullptr)
            views->endUpdate();
        return;
    }

    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"テクスチャをすべて削除";
    // All triangles share this one record, while every other kind gets a snapshot of its own.
    auto triangles = std::make_unique<QxFigureTextureUndoRecord>();
    // Figures inside part definitions are recorded and stripped as well.
    for (QxModelFigure* figure : collectTextureUserCandidates(document)) {
        if (!figure->usesTexture(nullptr))
            continue;
        // Has to come before removeTexture, or the record would hold the stripped state.
        if (figure->getType() == kFigureTriangle)
            triangles->addFigure(figure);
        else if (QxUndoRecord* record = makeFigureTextureSnapshot(figure))
            compound->addRecord(record);
        figure->removeTexture(nullptr);
    }
    // Without a textured triangle the record stays out of the entry and is freed by its owner.
    if (triangles->getFigureCount() > 0)
        compound->addRecord(triangles.release());
    compound->addRecord(new QxDeleteAllTexturesRecord(document, document.getTextureList()));
    document.addUndoRecord(compound.release());

    // The textures now belong to the history's record.
    document.getTextureList().clear();
    document.setSceneChanged();
    document.setTexturesChanged();
    document.setModified();
    if (views != nullptr) {
        views->endUpdate();
        views->redraw(false);
    }
}

bool onUpdateDeleteAllTextures(const CMy3DViewDoc& document) {
    // The cast is needed only to call getTextureList; the list is just read.
    if (const_cast<CMy3DViewDoc&>(document).getTextureList().empty())
        return false;
    for (int type : {kFigureTriangle, kFigureTriangleMesh, kFigureSDivSurface, kFigureNurbsSurface,
                     kFigureHeightField})
        if (visibleFigureCount(document, type) != 0)
            return true;
    return false;
}

/*
 * Splits the chosen triangle meshes into regions of consistent orientation and puts the regions in
 * their place. Removal and addition are two records of one edit, committed at the end, so a single
 * undo step covers both.
 */
#include "commands/document/QxAlignMeshFaceSidesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleMeshSplitEdits.h"

#include <memory>

void onAlignMeshFaceSides(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({kFigureTriangleMesh}, u"表/裏の整列");
    std::vector<int> meshes;
    if (!takeCommandTargets(document, request, 33153, meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;

    QxDocumentPrompts* prompts = document.prompts();
    QxCommandEdit edit(document);
    if (prompts != nullptr)
        prompts->setWaitCursor(true);
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> regions;
    // The split has to come before the removal, because the indices refer to the list as it still
    // stands. The cast relies on the request naming triangle meshes as the one type.
    for (int index : meshes)
        splitByOrientation(static_cast<QxTriangleMeshFigure&>(
                               *document.getFigureList()[static_cast<std::size_t>(index)]),
                           regions);
    // Removal first, then the new meshes at the indices after it.
    edit.addRecord(document.replaceFiguresWithUndo(meshes));
    auto added = std::make_unique<QxFigureListUndoRecord>(&document);
    for (std::unique_ptr<QxTriangleMeshFigure>& region : regions) {
        document.addFigure(region.release());
        // The document has just taken over the region at the end of its list, hence the last
        // index.
        added->recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
    }
    edit.addRecord(added.release());
    if (prompts != nullptr)
        prompts->setWaitCursor(false);
    edit.commit(u"表・裏の整列");
}

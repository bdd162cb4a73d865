/*
 * Cuts the corners of the selected meshes in place, with one undo record per mesh that is made
 * before the cut and kept only if the cut reports success.
 */
#include "commands/document/QxMeshCornerCutCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshRebuild.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxTriangleMeshRefineEdits.h"

#include <memory>
#include <vector>

void onCutMeshCorners(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        figuresOrPartsRequest({kFigureTriangleMesh}, u"角落とし");
    std::vector<int> meshes;
    if (!takeCommandTargets(document, request, 32976, meshes))
        return;

    QxCommandEdit edit(document);
    for (int index : meshes) {
        auto& mesh = static_cast<QxTriangleMeshFigure&>(
            *document.getFigureList()[static_cast<std::size_t>(index)]);
        // Texture coordinates, attributes, per-triangle materials and the
        // shape, taken before the cut.
        std::unique_ptr<QxTriangleMeshEditUndoRecord> record = makeCornerCutRecord(mesh);
        // When the cut returns false, the record stays with its unique_ptr and is freed at the end
        // of the pass; otherwise the edit takes it over.
        if (cutMeshCorners(mesh))
            edit.addRecord(record.release());
    }
    edit.commit(u"角落とし");
}

/*
 * Smooths selected triangle meshes, either by rebuilding them rounder or by shifting their
 * vertices. Both commands take the same path: the selection is narrowed to meshes, bone figures
 * are dropped, a dialog supplies the parameters, and only then is a QxCommandEdit opened to gather
 * undo records. Each early return comes before that edit, so a cancelled dialog adds no history
 * entry.
 */
#include "commands/document/QxMeshRoundingCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxWaitCursorScope.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/sdiv/QxSDivSubdivisionSteps.h"
#include "figures/trimesh/QxMeshRounding.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxReduceMeshUnevennessForm.h"
#include "mesh/QxRoundTriangleMeshForm.h"

#include <memory>
#include <numeric>
#include <vector>

namespace {

QxTriangleMeshFigure& roundingMeshAt(CMy3DViewDoc& document, int index) {
    // The cast is unchecked: the index must come from a request limited to kFigureTriangleMesh, as
    // it does in both callers.
    return static_cast<QxTriangleMeshFigure&>(
        *document.getFigureList()[static_cast<std::size_t>(index)]);
}

} // namespace

void onRoundMesh(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest({kFigureTriangleMesh}, u"丸める");
    std::vector<int> meshes;
    if (!takeCommandTargets(document, request, 33127, meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;
    QxRoundTriangleMeshForm form;
    if (!runCommandForm(form))
        return;

    QxCommandEdit edit(document);
    for (int index : meshes) {
        std::unique_ptr<QxTriangleMeshEditUndoRecord> record =
            roundTriangleMesh(roundingMeshAt(document, index), form.kind,
                              static_cast<int>(form.roundings), form.pairing,
                              static_cast<double>(form.angle), runSubdivisionStep);
        // A mesh without a record adds nothing to the entry, and the loop goes on with the next
        // one.
        if (record != nullptr)
            edit.addRecord(record.release());
    }
    edit.commit(u"三角形メッシュを丸める");
}

void onReduceMeshUnevenness(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        figuresOrPartsRequest({kFigureTriangleMesh}, u"凹凸を減らす");
    std::vector<int> meshes;
    if (!takeCommandTargets(document, request, 33128, meshes))
        return;
    if (!dropBoneFigures(document, meshes))
        return;
    QxReduceMeshUnevennessForm form;
    if (!runCommandForm(form))
        return;

    QxCommandEdit edit(document);
    {
        // The block ends the wait cursor before the edit is committed.
        const QxWaitCursorScope wait(document.prompts());
        auto moves = std::make_unique<QxMoveControlPointsUndoRecord>();
        for (int index : meshes) {
            QxTriangleMeshFigure& figure = roundingMeshAt(document, index);
            const QxTriangleMesh* mesh = figure.getMesh();
            if (mesh == nullptr)
                continue;
            std::vector<Qx3DPoint> offsets;
            computeBumpReduction(figure, offsets, static_cast<int>(form.count), form.pairing,
                                 static_cast<double>(form.angle));
            // Offset i belongs to control point i, so the index list simply counts up: three
            // offsets give 0, 1, 2.
            std::vector<int> indices(offsets.size());
            std::iota(indices.begin(), indices.end(), 0);
            // Moves the vertices and refreshes the box and, with smooth
            // shading, the normals.
            figure.offsetControlPoints(offsets, indices, false);
            // The lists are moved into the record only after offsetControlPoints has read them;
            // the other way round it would get emptied vectors.
            moves->addFigure(&figure, std::move(offsets), std::move(indices));
        }
        edit.addRecord(moves.release());
    }
    edit.commit(u"三角形メッシュの凹凸を減らす");
}

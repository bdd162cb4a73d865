/*
 * Bevels the selected parts of triangle meshes and subdivision surfaces and gathers the changes in
 * one edit. The handler settles targets and dialog values before the edit opens, then sends each
 * target to the helper for its type. The helpers add their undo records to the edit and move extra
 * pieces into a shared list. Emptied figures are removed and the pieces appended after the loop,
 * because the loop works with list indices.
 */
#include "commands/document/QxBevelCommand.h"

#include "commands/document/QxBevelForm.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxTriangleMeshBevelEdits.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <memory>
#include <vector>

namespace {

struct BevelValues {
    double inward;
    double upward;
    int section;
    unsigned divisions;
};

// The mesh's bevel with its change record (attributes, texture coordinates,
// per-triangle materials when it has them, shape); false when the bevel
// refused and nothing changed.
bool bevelMeshFigure(QxCommandEdit& edit, QxTriangleMeshFigure& mesh, const BevelValues& values,
                     std::vector<std::unique_ptr<QxModelFigure>>& made) {
    // The records are built before the bevel touches the mesh. They stay in unique pointers until
    // it succeeds, so a refusal frees them and leaves the edit as it was.
    auto record = std::make_unique<QxTriangleMeshEditUndoRecord>(&mesh);
    record->addRecord(new QxTriangleMeshAttributeUndoRecord(&mesh));
    record->addRecord(new QxTriangleMeshTextureUndoRecord(&mesh));
    // A mesh without per-triangle materials has nothing to keep here.
    if (mesh.getPartialMaterials() != nullptr)
        record->addRecord(new QxTriangleMeshMaterialUndoRecord(&mesh));
    // Must be created before the bevel, since it has to hold the old shape, although it joins the
    // record last.
    auto shape = std::make_unique<QxShapeBackupRecord>(&mesh);
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> pieces;
    if (!bevelMeshTriangles(mesh, pieces, values.inward, values.upward, values.section,
                            values.divisions))
        return false;
    for (std::unique_ptr<QxTriangleMeshFigure>& piece : pieces)
        made.push_back(std::move(piece));
    record->addRecord(shape.release());
    edit.addRecord(record.release());
    return true;
}

bool bevelSDivFigure(QxCommandEdit& edit, QxSDivSurfaceFigure& surface, const BevelValues& values,
                     std::vector<std::unique_ptr<QxModelFigure>>& made) {
    std::vector<std::unique_ptr<QxSDivSurfaceFigure>> pieces;
    // The surface makes its own backup record here; null means that the bevel was refused, and
    // nothing reaches the edit.
    QxFigureBackupRecord* record =
        surface.bevelSelectedFaces(values.inward, values.upward,
                                   static_cast<QxBevelSection>(values.section), values.divisions,
                                   pieces);
    if (record == nullptr)
        return false;
    for (std::unique_ptr<QxSDivSurfaceFigure>& piece : pieces)
        made.push_back(std::move(piece));
    edit.addRecord(record);
    return true;
}

} // namespace

void onBevelMeshOrSDivSurface(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        selectedPartsRequest({kFigureTriangleMesh, kFigureSDivSurface}, u"べベル");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33041, targets))
        return;
    if (!dropBoneFigures(document, targets))
        return;
    QxBevelForm form;
    if (!runCommandForm(form))
        return;
    // The count is limited to 1..10000 before the cast, so a negative number cannot become a huge
    // unsigned one.
    const BevelValues values{static_cast<double>(form.inwardAmount),
                             static_cast<double>(form.upwardAmount), form.sectionShape,
                             static_cast<unsigned>(QxBevelForm::clampDivisions(form.divisionCount))};

    QxCommandEdit edit(document);
    std::vector<std::unique_ptr<QxModelFigure>> made;
    std::vector<int> emptied;
    // The figure list keeps its length during this loop: new pieces wait in made and emptied
    // figures are merely noted.
    for (int index : targets) {
        QxModelFigure* figure = document.getFigureList()[static_cast<std::size_t>(index)];
        if (figure->getType() == kFigureTriangleMesh) {
            auto& mesh = static_cast<QxTriangleMeshFigure&>(*figure);
            // The bevel has to run first, as the triangle count is read from its result. A refused
            // bevel does not mark the mesh for removal.
            if (bevelMeshFigure(edit, mesh, values, made) && mesh.getTriangleCount() == 0)
                emptied.push_back(index);
        } else if (figure->getType() == kFigureSDivSurface) {
            auto& surface = static_cast<QxSDivSurfaceFigure&>(*figure);
            // A missing control mesh counts as empty, just like one with no faces.
            if (bevelSDivFigure(edit, surface, values, made) &&
                (surface.controlMesh() == nullptr || surface.controlMesh()->faceCount == 0))
                emptied.push_back(index);
        }
    }
    // Removal before the new figures are appended, so the indices hold.
    if (!emptied.empty())
        edit.addRecord(document.replaceFiguresWithUndo(emptied));
    // The recorded indices refer to the list after the removal. With five figures, one emptied and
    // two pieces made, the pieces get indices 4 and 5.
    auto added = std::make_unique<QxFigureListUndoRecord>(&document);
    for (std::unique_ptr<QxModelFigure>& figure : made) {
        QxModelFigure* appended = figure.release();
        document.addFigure(appended);
        appended->select(true);
        added->recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
    }
    edit.addRecord(added.release());
    // An entry also when nothing was bevelled.
    edit.commit(u"べベル");
}

void onBevelSDivSurface(CMy3DViewDoc& document) {
    onBevelMeshOrSDivSurface(document);
}

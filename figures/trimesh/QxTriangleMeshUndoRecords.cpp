/*
 * Saves parts of a triangle-mesh figure and swaps them with the figure's current state on undo and
 * redo. The attribute, material and texture records each hold one part, and their doUndo serves
 * both directions because it leaves the replaced state in the record. The edit record runs its
 * child records first and then adjusts the normals to the result. The records keep a plain pointer
 * to the figure, which must therefore outlive their use.
 */
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <algorithm>
#include <utility>

namespace {

// A copy of the figure's texture coordinates; a kind whose list holds only
// empty slots counts as no list.
QxTriangleTexCoordsKinds snapshotTextures(const QxTriangleMeshFigure& figure) {
    QxTriangleTexCoordsKinds out;
    for (int k = 0; k < kTextureKindCount; ++k) {
        const QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(k);
        if (!list)
            continue;
        // An entry that is not null is enough to keep the list; otherwise the kind stays null, and
        // undoing to it leaves the figure without a list of that kind.
        const bool anyEntry =
            std::any_of(list->begin(), list->end(), [](const auto& e) { return e != nullptr; });
        if (anyEntry)
            out[static_cast<std::size_t>(k)] = copyTexCoordsList(list);
    }
    return out;
}

} // namespace

QxTriangleMeshAttributeUndoRecord::QxTriangleMeshAttributeUndoRecord(QxTriangleMeshFigure* target)
    : selected(target->isSelected()), smoothShading(target->smoothShading),
      autoDivisionForRendering(target->autoDivisionForRendering), roundInward(target->roundInward),
      triangleSelection(target->partSelection), smoothingAngle(target->smoothingAngle),
      material(target->getMaterial()), visible(target->isVisible()), figure(target),
      drawType(target->drawType) {}

// With a recorded angle of 30 and a current one of 45, undo gives the figure 30 and the record 45,
// and the next call swaps them back. State reached through setters is read before it is set, or
// the value needed for redo would be lost.
bool QxTriangleMeshAttributeUndoRecord::doUndo() {
    // Through select, so a group whose selection is locked keeps its state.
    const bool current = figure->isSelected();
    figure->select(selected);
    selected = current;
    std::swap(triangleSelection, figure->partSelection);
    std::swap(smoothShading, figure->smoothShading);
    std::swap(smoothingAngle, figure->smoothingAngle);
    std::swap(autoDivisionForRendering, figure->autoDivisionForRendering);
    std::swap(roundInward, figure->roundInward);
    // The returned pointer becomes the recorded material, so the next call can put it back.
    material = figure->setMaterial(material);
    const bool wasVisible = figure->isVisible();
    figure->setVisible(visible);
    visible = wasVisible;
    std::swap(drawType, figure->drawType);
    return true;
}

QxTriangleMeshMaterialUndoRecord::QxTriangleMeshMaterialUndoRecord(QxTriangleMeshFigure* target)
    : figure(target) {
    // Copies the list of pointers, not the materials they point to.
    if (const auto* list = figure->getPartialMaterials())
        materials = std::make_unique<std::vector<QxMaterial*>>(*list);
}

bool QxTriangleMeshMaterialUndoRecord::doUndo() {
    // The current list must be copied before the figure is changed, as getPartialMaterials only
    // gives a pointer to the figure's own list.
    std::unique_ptr<std::vector<QxMaterial*>> current;
    if (const auto* list = figure->getPartialMaterials())
        current = std::make_unique<std::vector<QxMaterial*>>(*list);
    if (materials)
        figure->setPartialMaterials(*materials);
    else
        figure->clearPartialMaterials();
    materials = std::move(current);
    return true;
}

QxTriangleMeshTextureUndoRecord::QxTriangleMeshTextureUndoRecord(QxTriangleMeshFigure* target)
    : kinds(snapshotTextures(*target)), figure(target) {}

bool QxTriangleMeshTextureUndoRecord::doUndo() {
    // Taken before the loop overwrites the figure. The loop moves the recorded lists out, leaving
    // kinds empty until the snapshot fills it again.
    QxTriangleTexCoordsKinds current = snapshotTextures(*figure);
    for (int k = 0; k < kTextureKindCount; ++k)
        figure->setTextureCoordsOfKind(k, std::move(kinds[static_cast<std::size_t>(k)]));
    kinds = std::move(current);
    return true;
}

bool QxTriangleMeshEditUndoRecord::doUndo() {
    const bool result = QxCompoundUndoRecord::doUndo();
    // Runs after the children, since they may restore smoothShading, which decides between freeing
    // and recomputing, and the triangles the normals belong to. It runs even if the compound
    // reports failure.
    refreshFigure();
    return result;
}

bool QxTriangleMeshEditUndoRecord::doRedo() {
    const bool result = QxCompoundUndoRecord::doRedo();
    refreshFigure();
    return result;
}

void QxTriangleMeshEditUndoRecord::refreshFigure() {
    if (!figure)
        return;
    if (!figure->smoothShading)
        figure->freeNormals();
    else if (!figure->isInChange())
        figure->updateNormals();
}

// Realising the mirror image, and the set-up of figures that entries make.

#include "subdivision/QxSDivSurfaceFigure.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "subdivision/QxSDivSurfaceAttributeUndoRecord.h"
#include "subdivision/QxSDivSurfaceCompoundUndoRecord.h"

#include <algorithm>

// Replaces the mesh by one that contains its mirror image as real faces. Returns null, with
// nothing changed, when the mirror is off or there is no mesh.
QxCompoundUndoRecord* QxSDivSurfaceFigure::realizeMirror() {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mirror || !mesh)
        return nullptr;
    auto* record = new QxSDivSurfaceCompoundUndoRecord(this);
    // Both records are made before the mirror flag and the shape change, since they are to hold
    // the old state.
    record->addRecord(new QxSDivSurfaceAttributeUndoRecord(this));
    record->addRecord(new QxShapeBackupRecord(this));

    auto joined = std::make_unique<QxSDivSurfaceMesh>(mesh->textureKindCount);
    joined->buildMirrored(*mesh, mirrorPoint, getMirrorUnitNormal(), connectRim);
    joined->rebuildArrays();
    // Read now because joined is empty after the move below.
    const auto faceCount = static_cast<std::size_t>(std::max(joined->faceCount, 0));
    // The cache is rebuilt once, below, with the mirror already off.
    shape = std::move(joined);
    mirror = false;
    // The old bits numbered the old faces, so a selection restarts unselected at the new length;
    // an empty one stays empty.
    if (!faceSelection.empty())
        faceSelection.assign(faceCount, false);
    updateSubdivision();
    return record;
}

// The piece takes over the mesh through release, and joins the group only once its attributes,
// material and shape are set.
void QxSDivSurfaceFigure::initNewPieceFigure(QxSDivSurfaceFigure& piece,
                                             std::unique_ptr<QxSDivSurfaceMesh> mesh) {
    piece.copyAttributes(*this);
    piece.setMaterial(getMaterial());
    piece.setShape(mesh.release());
    if (group)
        group->addMember(&piece, true);
}

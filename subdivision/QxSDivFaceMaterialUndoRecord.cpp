/*
 * Captures the material and texture of listed faces and later exchanges them with what the faces
 * hold. The two lists run in parallel, entry i of one belonging to entry i of the other. Each swap
 * keeps the pairs it replaces, so the same call serves undo and redo in turn.
 */
#include "subdivision/QxSDivFaceMaterialUndoRecord.h"

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstddef>

namespace {

QxSDivFace* faceAt(QxSDivSurfaceMesh& mesh, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.faces.size())
        return nullptr;
    return mesh.faces[static_cast<std::size_t>(index)];
}

} // namespace

bool QxSDivFaceMaterialUndoRecord::setFaceMaterialsFrom(const std::vector<std::int32_t>& indices) {
    QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr)
        return false;
    // Pairs are gathered in a local list, so an index rejected midway leaves an earlier capture
    // intact.
    std::vector<QxSDivFaceMaterial> captured;
    captured.reserve(indices.size());
    for (std::int32_t index : indices) {
        const QxSDivFace* f = faceAt(*mesh, index);
        if (f == nullptr)
            return false;
        captured.push_back({f->material, f->texture});
    }
    faceIndices = indices;
    pairs = std::move(captured);
    return true;
}

void QxSDivFaceMaterialUndoRecord::restoreFaceMaterials() {
    QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    std::vector<std::int32_t> all;
    if (mesh != nullptr)
        for (std::size_t i = 0; i < mesh->faces.size(); ++i)
            all.push_back(static_cast<std::int32_t>(i));
    // Cleared first because the capture stores nothing when there is no mesh, and the old entries
    // would otherwise remain.
    faceIndices.clear();
    pairs.clear();
    setFaceMaterialsFrom(all);
}

bool QxSDivFaceMaterialUndoRecord::swap() {
    QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr)
        return true;
    const std::size_t count = std::min(faceIndices.size(), pairs.size());
    for (std::size_t i = 0; i < count; ++i) {
        // An index outside the face array is passed over and keeps its stored pair.
        if (QxSDivFace* f = faceAt(*mesh, faceIndices[i])) {
            const QxSDivFaceMaterial current{f->material, f->texture};
            f->material = pairs[i].material;
            f->texture = pairs[i].texture;
            pairs[i] = current;
        }
    }
    figure->updateSubdivision();
    return true;
}

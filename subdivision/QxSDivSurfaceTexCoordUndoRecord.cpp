/*
 * Takes deep copies of the texture-coordinate sets of a control mesh and exchanges them with the
 * mesh's current ones. Three parallel arrays carry the state, and recordAllFaces fills them both
 * at construction and in the middle of each swap. The exchange goes by face number, so it relies
 * on the faces having the same order as when they were recorded.
 */
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace {

// Null stands for a face without sets, and a null entry inside the array for an unmapped kind;
// both survive the copy, so putting it back restores the gaps too.
QxSDivFaceTexCoords copySets(const QxSDivFace& face, int kinds) {
    if (!face.texCoords || kinds <= 0)
        return nullptr;
    auto copy = std::make_unique<std::unique_ptr<QxTexCoords>[]>(static_cast<std::size_t>(kinds));
    for (int k = 0; k < kinds; ++k)
        if (const QxTexCoords* t = face.texCoords[static_cast<std::size_t>(k)].get())
            copy[static_cast<std::size_t>(k)] = std::make_unique<QxTexCoords>(*t);
    return copy;
}

} // namespace

QxSDivSurfaceTexCoordUndoRecord::QxSDivSurfaceTexCoordUndoRecord(QxSDivSurfaceFigure* target)
    : figure(target) {
    recordAllFaces();
}

QxSDivSurfaceTexCoordUndoRecord::~QxSDivSurfaceTexCoordUndoRecord() = default;

void QxSDivSurfaceTexCoordUndoRecord::recordAllFaces() {
    sets.clear();
    faceIndices.clear();
    cornerCounts.clear();
    // Without a figure or mesh the record stays empty.
    const QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr)
        return;
    const std::size_t count = mesh->faces.size();
    sets.reserve(count);
    faceIndices.reserve(count);
    cornerCounts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QxSDivFace& face = *mesh->faces[i];
        sets.push_back(copySets(face, mesh->textureKindCount));
        faceIndices.push_back(static_cast<std::int32_t>(i));
        cornerCounts.push_back(face.cornerCount);
    }
}

// Without a mesh there is nothing to exchange, and the step still counts as done.
bool QxSDivSurfaceTexCoordUndoRecord::swap() {
    QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr)
        return true;
    // The stored state is moved out first because recordAllFaces clears the members. That call in
    // turn must run before the loop, or it would record the sets just put back instead of those
    // they replace.
    std::vector<QxSDivFaceTexCoords> takenSets = std::move(sets);
    const std::vector<std::int32_t> takenIndices = std::move(faceIndices);
    const std::vector<std::int32_t> takenCounts = std::move(cornerCounts);
    recordAllFaces();

    const std::size_t count = std::min({takenSets.size(), takenIndices.size(), takenCounts.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t index = takenIndices[i];
        // A face number past the present array is skipped, and the remaining faces still get their
        // sets.
        if (index < 0 || static_cast<std::size_t>(index) >= mesh->faces.size())
            continue;
        // Sets sized for another corner count would be read past their end.
        if (mesh->faces[static_cast<std::size_t>(index)]->cornerCount != takenCounts[i])
            continue;
        mesh->setFaceTexCoordSets(index, std::move(takenSets[i]));
    }
    figure->updateSubdivision();
    return true;
}

#include "subdivision/QxSDivCreaseUndoRecord.h"

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstddef>

namespace {

QxSDivVertex* vertexAt(QxSDivSurfaceMesh& mesh, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size())
        return nullptr;
    return mesh.vertices[static_cast<std::size_t>(index)];
}

} // namespace

bool QxSDivCreaseUndoRecord::recordCusps(const std::vector<std::int32_t>& indices) {
    QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr)
        return false;
    std::vector<bool> flags;
    flags.reserve(indices.size());
    for (std::int32_t index : indices) {
        const QxSDivVertex* v = vertexAt(*mesh, index);
        if (v == nullptr)
            return false;
        flags.push_back(v->cusp);
    }
    vertexIndices = indices;
    cusps = std::move(flags);
    return true;
}

bool QxSDivCreaseUndoRecord::recordEdgeCreases(const std::vector<std::int32_t>& indices) {
    QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr)
        return false;
    std::vector<bool> flags;
    flags.reserve(indices.size());
    if (!mesh->getEdgeCreases(indices, flags))
        return false;
    edgeIndices = indices;
    edgeCreases = std::move(flags);
    return true;
}

bool QxSDivCreaseUndoRecord::swap() {
    QxSDivSurfaceMesh* mesh = figure != nullptr ? figure->controlMesh() : nullptr;
    if (mesh == nullptr)
        return true;

    // Every current flag is read before any is written: the parts may share
    // edges (a face's edge, its twin in a neighbouring face, a listed edge),
    // and reading after a neighbour's write would store a half-restored state
    // that the next swap would write back.
    const std::size_t faceEntries = std::min(faceIndices.size(), faceCreases.size());
    std::vector<std::vector<bool>> currentFaces(faceEntries);
    std::vector<bool> faceReadable(faceEntries, false);
    for (std::size_t i = 0; i < faceEntries; ++i)
        faceReadable[i] = mesh->getFaceEdgeCreases(faceIndices[i], currentFaces[i]);
    std::vector<bool> currentEdges;
    const bool edgesReadable =
        edgeIndices.size() == edgeCreases.size() && mesh->getEdgeCreases(edgeIndices, currentEdges);
    const std::size_t vertexEntries = std::min(vertexIndices.size(), cusps.size());
    std::vector<bool> currentCusps(vertexEntries, false);
    for (std::size_t i = 0; i < vertexEntries; ++i)
        if (const QxSDivVertex* v = vertexAt(*mesh, vertexIndices[i]))
            currentCusps[i] = v->cusp;

    // The face setter refuses a bit count other than the corner count, so a
    // refused entry keeps its stored bytes.
    for (std::size_t i = 0; i < faceEntries; ++i)
        if (faceReadable[i] && mesh->setFaceEdgeCreases(faceIndices[i], faceCreases[i]))
            faceCreases[i] = std::move(currentFaces[i]);
    if (edgesReadable && mesh->setEdgeCreases(edgeIndices, edgeCreases))
        edgeCreases = std::move(currentEdges);
    for (std::size_t i = 0; i < vertexEntries; ++i)
        if (QxSDivVertex* v = vertexAt(*mesh, vertexIndices[i])) {
            v->cusp = cusps[i];
            cusps[i] = currentCusps[i];
        }

    figure->updateSubdivision();
    return true;
}

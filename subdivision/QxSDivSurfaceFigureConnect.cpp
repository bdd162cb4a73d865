// Connecting two selected places, adding an edge across a face and cutting
// along a cutting strip.

#include "subdivision/QxSDivSurfaceFigure.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/Qx3DSegment.h"

#include <algorithm>
#include <memory>

QxFigureBackupRecord* QxSDivSurfaceFigure::connectSelectedFaces() {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    // With false there is no fallback to every face: only faces whose own bit is set are
    // connected, even when the whole figure is selected. On a refusal the unique_ptr discards the
    // backup, so the caller gets no record.
    if (!mesh->connectFaces(selectedFaceIndices(false)))
        return nullptr;
    updateSubdivision();
    faceSelection.clear();
    return record.release();
}

QxFigureBackupRecord* QxSDivSurfaceFigure::addEdge(int vertexA, int vertexB) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    std::int32_t cornerB = -1;
    std::int32_t cornerA = -1;
    std::int32_t face = -1;
    // Both vertices must lie on one face. cornerA and cornerB receive positions within that face's
    // corner list, not vertex numbers.
    if (!mesh->findCommonFace(vertexA, vertexB, cornerB, cornerA, face))
        return nullptr;
    QxSDivFaceCorners corners;
    if (!mesh->getFaceVertices(face, corners))
        return nullptr;
    const auto m = static_cast<std::int32_t>(corners.corners.size());
    const std::int32_t i = std::min(cornerA, cornerB);
    const std::int32_t j = std::max(cornerA, cornerB);
    // Neighbouring corners already share an edge, and the last corner neighbours the first. In a
    // face of four corners (m = 4), 1 and 2 or 0 and 3 are refused, while 0 and 2 go on to the
    // split.
    if (j - i == 1 || (i == 0 && j == m - 1))
        return nullptr;
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    if (!mesh->splitFace(face, i, j))
        return nullptr;
    // The new half inherits the state of the face it was split from. Splitting selected face 2 of
    // 6 gives 7 faces, and bit 6 is set like bit 2. An empty selection can stay empty, because
    // missing bits read as cleared.
    if (!faceSelection.empty()) {
        // The new face is the last one; a lagging selection is padded first.
        const bool selected = isPartSelected(face);
        faceSelection.resize(static_cast<std::size_t>(mesh->faceCount), false);
        faceSelection.back() = selected;
    }
    updateSubdivision();
    return record.release();
}

QxCompoundUndoRecord* QxSDivSurfaceFigure::cutByLine(std::vector<int>&, int,
                                                     const std::vector<Qx3DPoint>& cuttingSegments,
                                                     bool option, QxFigureViewServices*,
                                                     QxDocumentServices*) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    // The view lines come as point pairs (near, far).
    std::vector<Qx3DSegment> segments;
    segments.reserve(cuttingSegments.size() / 2);
    // The k + 1 bound ignores a last point without a partner: 5 points give 2 segments.
    for (std::size_t k = 0; k + 1 < cuttingSegments.size(); k += 2)
        segments.emplace_back(cuttingSegments[k], cuttingSegments[k + 1]);
    // Made before the cut is tried, as the cut changes the mesh in place; if no edge is crossed it
    // is simply discarded.
    auto backup = std::make_unique<QxFigureBackupRecord>(this);
    if (!mesh->cutAlongSegments(segments, option, true))
        return nullptr;
    faceSelection.clear();
    updateSubdivision();
    auto* record = new QxCompoundUndoRecord();
    // release hands the backup over to the compound, which is what the caller receives.
    record->addRecord(backup.release());
    return record;
}

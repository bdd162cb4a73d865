// Deleting faces, removing an edge, filling holes and detaching faces.

#include "subdivision/QxSDivSurfaceFigure.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxShapeBackupRecord.h"

#include <memory>

QxFigureBackupRecord* QxSDivSurfaceFigure::deleteSelectedFaces() {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    const std::vector<std::int32_t> faces = selectedFaceIndices(false);
    if (faces.empty())
        return nullptr; // nothing to delete, nothing changed
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    mesh->deleteFaces(faces);
    faceSelection.clear();
    updateSubdivision();
    return record.release();
}

QxFigureBackupRecord* QxSDivSurfaceFigure::removeEdge(int edgePosition) {
    bool verticesChanged = false;
    return removeEdge(edgePosition, verticesChanged);
}

QxFigureBackupRecord* QxSDivSurfaceFigure::removeEdge(int edgePosition, bool& verticesChanged) {
    verticesChanged = false;
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    const std::int32_t oldFaceCount = mesh->faceCount;
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    QxSDivSurfaceMesh::EdgeRemovalResult removal;
    if (!mesh->removeEdge(edgePosition, removal))
        return nullptr;
    // The removed faces' bits go, the others keep their order, an appended
    // face starts unselected. A short selection is padded first, so that
    // every remaining bit still belongs to its face.
    if (!faceSelection.empty()) {
        if (faceSelection.size() < static_cast<std::size_t>(oldFaceCount))
            faceSelection.resize(static_cast<std::size_t>(oldFaceCount), false);
        std::vector<bool> kept;
        kept.reserve(faceSelection.size());
        for (std::size_t i = 0; i < faceSelection.size(); ++i) {
            const auto face = static_cast<std::int32_t>(i);
            if (face != removal.firstFace && face != removal.secondFace)
                kept.push_back(faceSelection[i]);
        }
        kept.resize(kept.size() + static_cast<std::size_t>(removal.appendedFaceCount), false);
        faceSelection = std::move(kept);
    }
    verticesChanged = removal.verticesRemoved;
    updateSubdivision();
    return record.release();
}

QxFigureBackupRecord* QxSDivSurfaceFigure::fillHoles() {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    std::vector<std::int32_t> faces = facesOfSelectionOrAll();
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    if (!mesh->fillHoles(faces))
        return nullptr;
    lengthenFaceSelection();
    updateSubdivision();
    if (group)
        group->updateMemberEntry(this); // only a posed joint keeps entries
    return record.release();
}

QxFigureBackupRecord*
QxSDivSurfaceFigure::detachSelectedFaces(std::unique_ptr<QxSDivSurfaceFigure>& newFigure) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return nullptr;
    const std::vector<std::int32_t> faces = selectedFaceIndices(false);
    // Refused when the selected count equals the selection's length (every
    // bit set, or no bits at all), and also when nothing or every face is
    // selected: the piece or the rest would be an empty figure.
    if (faces.size() == faceSelection.size() || faces.empty() ||
        faces.size() >= static_cast<std::size_t>(mesh->faceCount))
        return nullptr;
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    std::unique_ptr<QxSDivSurfaceMesh> pieceMesh = mesh->detachFaces(faces);
    auto piece = std::make_unique<QxSDivSurfaceFigure>();
    initNewPieceFigure(*piece, std::move(pieceMesh));
    faceSelection.clear();
    updateSubdivision();
    newFigure = std::move(piece);
    return record.release();
}

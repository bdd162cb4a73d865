// Pushing, bevelling and thickening selected faces of the control mesh.

#include "subdivision/QxSDivSurfaceFigure.h"

#include "figures/core/QxShapeBackupRecord.h"

#include <memory>

namespace {

// Looks for one edge without a twin: a single such edge makes the mesh open. A mesh with no edges
// at all counts as closed.
bool isClosed(const QxSDivSurfaceMesh& mesh) {
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (!e->twin) {
            return false;
        }
    }
    return true;
}

} // namespace

QxFigureBackupRecord* QxSDivSurfaceFigure::pushSelectedFaces(unsigned divisions,
                                                             std::vector<int>& vertexIndices,
                                                             std::vector<Qx3DVector>& directions,
                                                             std::vector<double>& weights) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh) {
        return nullptr;
    }
    // With true, a figure selected as a whole without any face bit set pushes every face; region
    // stays empty only if that fallback finds nothing either.
    const std::vector<std::int32_t> region = selectedFaceIndices(true);
    if (region.empty()) {
        return nullptr; // nothing to push: no record for a change that never happened
    }
    // Must be made before the extrusion, since it has to hold the mesh as it was.
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    mesh->extrudeFaces(region, vertexIndices, directions, weights, divisions);
    updateSubdivision();
    // A selection kept from before has no bits for the faces just added. Padding with cleared bits
    // leaves them unselected and the existing bits unchanged.
    lengthenFaceSelection();
    return record.release();
}

QxFigureBackupRecord* QxSDivSurfaceFigure::bevelSelectedFaces(
    double inward, double upward, QxBevelSection section, unsigned divisions,
    std::vector<std::unique_ptr<QxSDivSurfaceFigure>>& newFigures) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh) {
        return nullptr;
    }
    const std::vector<std::int32_t> region = selectedFaceIndices(true);
    // A closed mesh selected in full is refused, while an open one may be bevelled whole. On a
    // closed box of 6 faces, a region of 6 returns null and a region of 5 goes ahead.
    if (region.empty() ||
        (isClosed(*mesh) && region.size() == static_cast<std::size_t>(mesh->faceCount))) {
        return nullptr;
    }
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    std::vector<std::unique_ptr<QxSDivSurfaceMesh>> pieces;
    mesh->bevelFaces(pieces, section, divisions, region, inward, upward);
    // Each remaining piece becomes a figure of its own, handed over through newFigures. The
    // returned record is built on this figure alone, so the caller has to account for the new ones
    // itself.
    for (std::unique_ptr<QxSDivSurfaceMesh>& piece : pieces) {
        // Without rings the wall has no face; an empty figure would be of no use.
        if (!piece || piece->faceCount == 0) {
            continue;
        }
        auto figure = std::make_unique<QxSDivSurfaceFigure>();
        initNewPieceFigure(*figure, std::move(piece));
        newFigures.push_back(std::move(figure));
    }
    // Dropped rather than lengthened as after a push, so no old bit is read against the face
    // numbers the bevel leaves.
    faceSelection.clear();
    if (mesh->faceCount > 0) {
        updateSubdivision();
    }
    return record.release();
}

QxFigureBackupRecord* QxSDivSurfaceFigure::giveThickness(unsigned divisions,
                                                         std::vector<int>& vertexIndices,
                                                         std::vector<Qx3DVector>& directions,
                                                         std::vector<double>& weights) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    // The face selection plays no part here: the mesh is thickened as a whole, so only a mesh
    // without faces is turned away.
    if (!mesh || mesh->faceCount == 0) {
        return nullptr;
    }
    auto record = std::make_unique<QxFigureBackupRecord>(this);
    mesh->giveThickness(vertexIndices, directions, weights, divisions);
    updateSubdivision();
    lengthenFaceSelection();
    return record.release();
}

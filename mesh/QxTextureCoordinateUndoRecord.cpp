/*
 * Exchanges saved texture coordinates with the live ones of triangle figures and mesh triangles,
 * so that one routine serves both undo and redo. addFigure has to run before the coordinates
 * change, because it copies what the figure holds at that moment. The four vectors run in
 * parallel, one index per entry, and the figures are plain pointers that must still be valid when
 * doUndo runs.
 */
#include "mesh/QxTextureCoordinateUndoRecord.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"

namespace {

std::unique_ptr<QxTriangleTexCoords> copyOf(const QxTriangleTexCoords* coords) {
    return coords != nullptr ? std::make_unique<QxTriangleTexCoords>(*coords) : nullptr;
}

} // namespace

QxTextureCoordinateUndoRecord::QxTextureCoordinateUndoRecord() = default;
QxTextureCoordinateUndoRecord::~QxTextureCoordinateUndoRecord() = default;

bool QxTextureCoordinateUndoRecord::addFigure(QxModelFigure* figure, int triangle, int kind) {
    std::unique_ptr<QxTriangleTexCoords> copy;
    if (figure == nullptr)
        return false;
    if (figure->getType() == kFigureTriangle)
        copy = copyOf(static_cast<QxTriangleFigure*>(figure)->getStoredTextureMapping());
    else if (figure->getType() == kFigureTriangleMesh)
        copy = copyOf(
            static_cast<QxTriangleMeshFigure*>(figure)->getTriangleTextureCoords(kind, triangle));
    else
        return false;
    // A null copy is stored as well: it records that the triangle had no coordinates, and doUndo
    // brings that state back.
    coords.push_back(std::move(copy));
    figures.push_back(figure);
    triangles.push_back(triangle);
    kinds.push_back(kind);
    return true;
}

bool QxTextureCoordinateUndoRecord::doUndo() {
    for (std::size_t i = 0; i < figures.size(); ++i) {
        QxModelFigure* figure = figures[i];
        if (figure->getType() == kFigureTriangle) {
            // The figure's own mapping is exchanged whatever the main view
            // displays, so that a mapping hidden by the view is never lost.
            auto* triangle = static_cast<QxTriangleFigure*>(figure);
            // The live mapping is taken out first and kept for the opposite step; setting the
            // saved one first would destroy it.
            std::unique_ptr<QxTriangleTexCoords> current = triangle->takeTextureMapping();
            triangle->setTextureMapping(std::move(coords[i]));
            coords[i] = std::move(current);
        } else if (figure->getType() == kFigureTriangleMesh) {
            auto* mesh = static_cast<QxTriangleMeshFigure*>(figure);
            // The indices are tested here and not in addFigure; an entry that names no triangle of
            // the mesh is passed over and keeps its copy.
            if (triangles[i] < 0 || triangles[i] >= mesh->getTriangleCount() || kinds[i] < 0 ||
                kinds[i] >= kTextureKindCount)
                continue;
            std::unique_ptr<QxTriangleTexCoords> current =
                copyOf(mesh->getTriangleTextureCoords(kinds[i], triangles[i]));
            mesh->setTriangleTextureCoords(std::move(coords[i]), triangles[i], kinds[i]);
            coords[i] = std::move(current);
        }
    }
    return true;
}

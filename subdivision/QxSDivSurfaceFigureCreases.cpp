#include "subdivision/QxSDivCreaseUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <memory>

QxSDivCreaseUndoRecord* QxSDivSurfaceFigure::setEdgeCreases(const std::vector<int>& edgePositions,
                                                            const std::vector<bool>& creases) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (mesh == nullptr || edgePositions.size() != creases.size())
        return nullptr;
    auto record = std::make_unique<QxSDivCreaseUndoRecord>(this);
    // Reading every listed crease first checks every position, so a bad one
    // leaves the mesh untouched and no record behind that could not be undone.
    if (!record->recordEdgeCreases(edgePositions))
        return nullptr;
    mesh->setEdgeCreases(edgePositions, creases);
    updateSubdivision();
    return record.release();
}

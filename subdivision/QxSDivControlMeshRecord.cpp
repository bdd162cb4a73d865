/*
 * Swaps a figure's control mesh and face selection with a held pair, so the same exchange serves
 * undo and redo.
 */
#include "subdivision/QxSDivControlMeshRecord.h"

#include "subdivision/QxSDivSurfaceFigure.h"

#include <utility>

QxSDivControlMeshRecord::QxSDivControlMeshRecord(QxSDivSurfaceFigure* figure,
                                                 std::unique_ptr<QxSDivSurfaceMesh> replacement,
                                                 std::vector<bool> replacementSelection)
    : figure_(figure), mesh_(std::move(replacement)), selection_(std::move(replacementSelection)) {}

// Defaulted here because the header only forward-declares the mesh type, which unique_ptr needs
// complete to delete it.
QxSDivControlMeshRecord::~QxSDivControlMeshRecord() = default;

void QxSDivControlMeshRecord::exchange() noexcept {
    figure_->exchangeControlMesh(mesh_);
    figure_->faceSelection.swap(selection_);
}

bool QxSDivControlMeshRecord::doUndo() {
    exchange();
    figure_->updateSubdivision();
    return true;
}

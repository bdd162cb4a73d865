#pragma once
// The undo of a change that gives a subdivision surface a new control mesh
// (a subdivision step): the record holds the other mesh and face selection,
// and undo and redo exchange them with the figure's, so neither the change
// nor its undo copies a mesh.

#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <vector>

class QxSDivSurfaceFigure;
class QxSDivSurfaceMesh;

class QxSDivControlMeshRecord : public QxUndoRecord {
public:
    // Holds the replacement until exchange puts it in.
    QxSDivControlMeshRecord(QxSDivSurfaceFigure* figure,
                            std::unique_ptr<QxSDivSurfaceMesh> replacement,
                            std::vector<bool> replacementSelection);
    ~QxSDivControlMeshRecord() override;

    // Exchanges the held mesh and selection with the figure's; the change is
    // done once the command has called it. The cache is not rebuilt here.
    void exchange() noexcept;
    const QxSDivSurfaceMesh* getStoredMesh() const noexcept { return mesh_.get(); }

protected:
    // Exchange, then the figure's cache from the mesh it now has.
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxSDivSurfaceFigure* figure_;
    std::unique_ptr<QxSDivSurfaceMesh> mesh_;
    std::vector<bool> selection_;
};

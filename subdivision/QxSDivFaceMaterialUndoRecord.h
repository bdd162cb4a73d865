#pragma once
// The partial materials (own material and own texture) of listed faces of a
// subdivision surface's control mesh. Undo and redo are one swap with the
// faces' current pairs, followed by a rebuild of the figure's subdivision.
// Unnamed: it lives inside a compound record.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <vector>

class QxSDivSurfaceFigure;

class QxSDivFaceMaterialUndoRecord : public QxUndoRecord {
public:
    // Binds the figure; the caller then captures a face list or every face.
    explicit QxSDivFaceMaterialUndoRecord(QxSDivSurfaceFigure* figure) : figure(figure) {}

    // Stores the index list and the pair of every listed face (face-array
    // positions) in list order. False, storing nothing, for an index outside
    // the face array.
    bool setFaceMaterialsFrom(const std::vector<std::int32_t>& faceIndices);
    // The same for every face, in array order.
    void restoreFaceMaterials();

    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }

    std::vector<QxSDivFaceMaterial> pairs;
    std::vector<std::int32_t> faceIndices;

protected:
    bool doUndo() override { return swap(); }
    bool doRedo() override { return swap(); }

private:
    bool swap();

    QxSDivSurfaceFigure* figure; // not owned
};

#pragma once
// The texture-coordinate sets of every face of a subdivision surface's control
// mesh. Undo and redo are one swap: the stored sets go back onto their faces
// and the faces' current sets are stored in their place, then the figure's
// subdivision is rebuilt. Every face is recorded, a face without sets too, so
// a redo takes away sets that the undo brought back. Unnamed: it lives inside
// a compound record.

#include "figures/sdiv/QxSDivMesh.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <vector>

class QxSDivSurfaceFigure;

class QxSDivSurfaceTexCoordUndoRecord : public QxUndoRecord {
public:
    // Records every face of the figure's control mesh in array order.
    explicit QxSDivSurfaceTexCoordUndoRecord(QxSDivSurfaceFigure* figure);
    ~QxSDivSurfaceTexCoordUndoRecord() override;

    QxSDivSurfaceFigure* getFigure() const noexcept { return figure; }

    // Per recorded face a deep copy of its set array (one entry per texture
    // kind, null where unmapped; the array itself null when the face had none),
    // its face-array position and its corner count.
    std::vector<QxSDivFaceTexCoords> sets;
    std::vector<std::int32_t> faceIndices;
    std::vector<std::int32_t> cornerCounts;

protected:
    bool doUndo() override { return swap(); }
    bool doRedo() override { return swap(); }

private:
    void recordAllFaces();
    bool swap();

    QxSDivSurfaceFigure* figure; // not owned
};

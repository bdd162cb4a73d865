#pragma once
// The record of a structural change of a polyline: segments taken out of the
// point list (mode 0) or added to it (mode 1). It keeps only indices and
// positions, never pointers into the list, and puts segments and vertices
// back at their old places with their old links, so undo and redo restore the
// exact vertex and segment numbering. Unnamed: it always lives inside a
// compound record.

#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <cstdint>
#include <vector>

class QxPolylineFigure;

class QxPolylineStructureUndoRecord : public QxUndoRecord {
public:
    // Not valid, lists empty; mode 0 removal, 1 addition.
    QxPolylineStructureUndoRecord(int mode, QxPolylineFigure* target);

    // Removes every segment whose bit is set, and every vertex left without a
    // segment, and records them. False, changing nothing, when the bit count
    // differs from the segment count.
    bool removeSegments(const std::vector<bool>& bits);
    // Adds the segments (marks 0) and records the indices of the new ones.
    bool recordAddedSegments(const std::vector<Qx3DSegment>& segments);
    // Re-inserts the recorded segments and vertices (true) or removes the
    // recorded segments again (false), then refreshes the box. False when the
    // record is not valid or does not fit the current list.
    bool apply(bool reinsert);

    void setValid(bool on) noexcept { valid = on; }
    bool isValid() const noexcept { return valid; }
    int getMode() const noexcept { return mode; }
    const std::vector<int>& getRemovedVertexIndices() const noexcept { return vertexIndices; }
    const std::vector<int>& getSegmentIndices() const noexcept { return segmentIndices; }

protected:
    bool doUndo() override { return apply(mode == 0); }
    bool doRedo() override { return apply(mode == 1); }

private:
    std::vector<int> vertexIndices;
    std::vector<int> segmentIndices;
    std::vector<int> startIndices;
    std::vector<int> endIndices;
    std::vector<Qx3DPoint> positions;
    // The removed segments' marks, so that a re-inserted segment is as it was.
    std::vector<std::uint8_t> marks;
    int mode;
    bool valid = false;
    QxPolylineFigure* figure;
};

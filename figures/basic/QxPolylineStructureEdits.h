#pragma once
// Edits that change which vertices and segments a polyline has: deleting the
// selected segments, detaching them into a new polyline ("切り離し") and
// cutting segments where a cutting line crosses them ("切断"). Each returns
// an unnamed compound record holding an attribute record of the figure and
// the structure records of the change, or null when nothing was changed.

#include "geometry/Qx3DSegment.h"

#include <memory>
#include <vector>

class QxCompoundUndoRecord;
class QxPointList;
class QxPolylineFigure;
class QxPolylineStructureUndoRecord;

// Null when no segment is selected, the polyline has no segment or every
// segment is selected (the command then deletes the whole figure). Clears the
// segment selection.
QxCompoundUndoRecord* deleteSelectedSegments(QxPolylineFigure& figure);

// As deleteSelectedSegments, but the removed segments become a new polyline
// figure (vertex drawing, radius and material of the figure, member of the
// same group), handed out in newFigure for the command to add to the document.
QxCompoundUndoRecord* detachSelectedSegments(QxPolylineFigure& figure,
                                             std::unique_ptr<QxPolylineFigure>& newFigure);

// Copies the segments whose bit is set into a new point list (adjacent ones
// joining again) and removes them from the figure's shape. Null when the bit
// count differs from the segment count or no bit is set; otherwise the valid
// removal record.
QxPolylineStructureUndoRecord* extractSelectedSegments(std::unique_ptr<QxPointList>& extracted,
                                                       const std::vector<bool>& bits,
                                                       QxPolylineFigure& figure);

// The cut: two consecutive view lines span the triangles (line j start, line
// j end, line j+1 start) and (line j end, line j+1 start, line j+1 end); every
// segment crossing either strictly inside is split at the crossing points,
// which become vertices of the still joined chain. Null when nothing is
// crossed (or there are fewer than two view lines).
QxCompoundUndoRecord* cutPolylineByViewLines(QxPolylineFigure& figure,
                                             const std::vector<Qx3DSegment>& viewLines);

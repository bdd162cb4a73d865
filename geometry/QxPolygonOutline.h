#pragma once
// A closed polygon held as a point list: one vertex per corner in order and an
// edge from each corner to the next, the last edge closing the loop. Built with
// setPoints from the corners, the closing point equal to the first optional.

#include "geometry/QxPointList.h"

class QxPolygonOutline : public QxPointList {
public:
    QxPolygonOutline() = default;
    ~QxPolygonOutline() override = default;

    // Ready for triangulation: at least one edge and no free chain end.
    bool isReadyForTriangulation() const {
        return !getSegmentRecords().empty() && getEndIndex().isEmpty();
    }
};

#pragma once
// The polyline point list with an 8-bit attribute per segment (see
// QxBasicPointList for the chain rules). Commands and readers that build
// polyline shapes create QxPointListShape.

#include "geometry/QxBasicPointList.h"

#include <cstdint>
#include <vector>

struct QxPointListSegment : QxPointListSegmentBase {
    // Copies the attribute and both vertex links.
    virtual void assign(const QxPointListSegment& other) {
        attribute = other.attribute;
        startVertex = other.startVertex;
        endVertex = other.endVertex;
    }

    std::uint8_t attribute = 0; // set by the caller, not interpreted here
};

using QxAttributedSegment = QxAttributedSegmentT<std::uint8_t>;

class QxPointList : public QxBasicPointList<QxPointListSegment, std::uint8_t> {
public:
    QxPointList() = default;
    ~QxPointList() override;

    // Appends a reference to the vertex of every free chain end, in the order
    // of the end index.
    void getEndVertexRefs(std::vector<VertexRef>& out) const;
};

class QxPointListShape : public QxPointList {
public:
    QxPointListShape() = default;
    ~QxPointListShape() override;
};

using QxPointListSegmentRef = QxPointList::SegmentRef;
using QxPointListVertexRef = QxPointList::VertexRef;

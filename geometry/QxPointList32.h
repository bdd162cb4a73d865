#pragma once
// The point list with a signed 32-bit attribute per segment.
//
// The trimmed-surface tessellation builds its trim loops in it (the attribute
// is the loop segment's id) and edits the records in place.

#include "geometry/QxBasicPointList.h"

#include <cstdint>

struct QxPointListSegment32 : QxPointListSegmentBase {
    // Copies the attribute and both vertex links.
    virtual void assign(const QxPointListSegment32& other) {
        attribute = other.attribute;
        startVertex = other.startVertex;
        endVertex = other.endVertex;
    }

    std::int32_t attribute = 0;
};

using QxAttributedSegment32 = QxAttributedSegmentT<std::int32_t>;

class QxPointList32 : public QxBasicPointList<QxPointListSegment32, std::int32_t> {
public:
    QxPointList32() = default;
    ~QxPointList32() override;
};

using QxPointListSegmentRef32 = QxPointList32::SegmentRef;
using QxPointListVertexRef32 = QxPointList32::VertexRef;

/*
 * Instantiates the 8-bit list template and turns its end index into vertex references.
 */
#include "geometry/QxPointList.h"

template class QxBasicPointList<QxPointListSegment, std::uint8_t>;

QxPointList::~QxPointList() = default;

void QxPointList::getEndVertexRefs(std::vector<VertexRef>& out) const {
    for (const QxPointIndexEntry& e : getEndIndex().getEntries()) {
        // The entry's value carries the vertex address; the position stays -1 until getPosition()
        // searches for it.
        out.emplace_back(reinterpret_cast<QxPointListVertex*>(e.value), this);
    }
}

QxPointListShape::~QxPointListShape() = default;

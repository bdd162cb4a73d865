#include "geometry/QxPointList.h"

template class QxBasicPointList<QxPointListSegment, std::uint8_t>;

QxPointList::~QxPointList() = default;
QxPointListShape::~QxPointListShape() = default;

/*
 * Instantiates the 32-bit list template and defines the list's destructor.
 */
#include "geometry/QxPointList32.h"

template class QxBasicPointList<QxPointListSegment32, std::int32_t>;

QxPointList32::~QxPointList32() = default;

/*
 * Emits the two instantiations the header's extern declarations leave to one source.
 */
#include "geometry/QxException.h"

template class QxException<int>;
template class QxException<std::int64_t>;

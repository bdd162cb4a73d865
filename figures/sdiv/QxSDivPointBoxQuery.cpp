/*
 * Passes the query straight on to the index, which takes centre before radius.
 */
#include "figures/sdiv/QxSDivPointBoxQuery.h"

bool findPointsInBox(std::vector<QxPointIndexValue>& out, double radius, const Qx3DPoint& centre,
                     const QxPointIndex& index) {
    return index.findAllWithin(centre, radius, out);
}

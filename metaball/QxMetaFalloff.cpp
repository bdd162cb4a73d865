/*
 * Supplies kernel defaults; the squared ratio calls the virtual surfaceRatio, so overriding that
 * changes both.
 */
#include "metaball/QxMetaFalloff.h"

#include <cmath>

double QxMetaFalloff::valueOfSquare(double q) const {
    return value(std::sqrt(q));
}

double QxMetaFalloff::surfaceRatio() const {
    return 0.5;
}

double QxMetaFalloff::surfaceRatioSquared() const {
    const double r = surfaceRatio();
    return r * r;
}

#pragma once
// The figure types of the metaball kinds: ball, ellipsoid, line, box, torus,
// cylinder, pyramid, cone and curve.

#include "figures/core/QxModelFigure.h"

inline bool isMetaballFigureType(int type) {
    switch (type) {
    case kFigureMetaBall:
    case kFigureMetaEllipsoid:
    case kFigureMetaLine:
    case kFigureMetaBox:
    case kFigureMetaTorus:
    case kFigureMetaCylinder:
    case kFigureMetaPyramid:
    case kFigureMetaCone:
    case kFigureMetaCurve:
        return true;
    default:
        return false;
    }
}

#pragma once
// The section plane's cut of a ray's segment: the renderer shows the side
// where the plane's value a x + b y + c z + d is negative.

#include "geometry/Qx3DPoint.h"

inline double sectionPlaneValue(const double plane[4], const Qx3DPoint& p) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

// What the cut left of the segment.
enum class QxSectionCut {
    hidden,   // the whole segment lies on the cut-away side
    whole,    // the whole segment is shown
    startCut, // origin moved up to the plane
    endCut,   // segment shortened to end on the plane
};

// Cuts the segment from origin to origin + segment at the section plane. An
// end on the plane takes the side of the other end.
inline QxSectionCut cutBySectionPlane(const double plane[4], Qx3DPoint& origin,
                                      Qx3DPoint& segment) {
    double f0 = sectionPlaneValue(plane, origin);
    double f1 = sectionPlaneValue(plane, origin + segment);
    if (f0 == 0.0) {
        f0 = f1;
    } else if (f1 == 0.0) {
        f1 = f0;
    }
    if (f0 >= 0.0 && f1 >= 0.0) {
        return QxSectionCut::hidden;
    }
    if (!(f0 >= 0.0 || f1 >= 0.0)) {
        return QxSectionCut::whole;
    }
    const Qx3DPoint crossing = origin + segment * (f0 / (f0 - f1));
    if (f0 > 0.0) {
        segment = origin + segment - crossing;
        origin = crossing;
        return QxSectionCut::startCut;
    }
    segment = crossing - origin;
    return QxSectionCut::endCut;
}

/*
 * Works out the turn and origin of a placed text: from a table for fixed view kinds, from polar
 * angles for a normal, and from rotated unit axes for the cursor.
 */
#include "interaction/QxTextPlacement.h"

#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <numbers>

bool textTiltForViewType(int viewType, double tiltDegrees[3]) {
    static constexpr double tilts[6][3] = {
        {90, 0, 90}, {90, 0, -90}, {90, 0, 180}, {90, 0, 0}, {0, 0, 0}, {-180, 0, 180},
    };
    // Tested before anything is written, so a refused kind leaves the caller's tilt unchanged.
    if (viewType < 0 || viewType > 5) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        tiltDegrees[i] = tilts[viewType][i];
    }
    return true;
}

Qx3DPoint textTiltAlongNormal(const Qx3DPoint& n) {
    double polar = 0.0;
    double heading = 0.0;
    directionToPolarAngles(n, polar, heading);
    return {polar, 0.0, heading};
}

Qx3DPoint textOriginAtCursor(const Qx3DPoint& c, const double anglesDegrees[3], double w,
                             double h) {
    // This function takes degrees, whereas textTiltAlongNormal returns radians.
    constexpr double radiansPerDegree = std::numbers::pi / 180.0;
    Qx3DTMatrix r;
    makeRotationMatrix(r, anglesDegrees[0] * radiansPerDegree, anglesDegrees[1] * radiansPerDegree,
                       anglesDegrees[2] * radiansPerDegree);
    const Qx3DPoint xAxis = Qx3DPoint(1, 0, 0).transformed(r);
    const Qx3DPoint yAxis = Qx3DPoint(0, 1, 0).transformed(r);
    // With zero angles, c = (10, 10, 0), w = 4 and h = 2 give (8, 9, 0).
    return c - xAxis * (w / 2) - yAxis * (h / 2);
}

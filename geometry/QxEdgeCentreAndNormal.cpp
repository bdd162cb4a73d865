/*
 * Takes two passes, the average and then the cross products about it, so reversing the chain flips
 * the normal.
 */
#include "geometry/QxEdgeCentreAndNormal.h"

bool edgeCentreAndNormal(std::span<const Qx3DPoint> points, Qx3DPoint& centre, Qx3DPoint& normal) {
    // Both outputs keep their old values here.
    if (points.empty())
        return false;
    Qx3DPoint sum;
    for (const Qx3DPoint& p : points)
        sum += p;
    const Qx3DPoint c = sum * (1.0 / static_cast<double>(points.size()));
    Qx3DPoint turn;
    // Points (0,0,0), (1,0,0), (1,1,0) add 1/3 along z twice, giving normal (0,0,1).
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        turn += Qx3DPoint::cross(points[k] - c, points[k + 1] - c);
    if (turn.length() >= 1e-12)
        turn = turn.normalized();
    centre = c;
    normal = turn;
    return true;
}

/*
 * Places a local point with w = 1, so the matrix's translation applies, and drops the fourth
 * component.
 */
#include "commands/QxCircularConventions.h"

#include "geometry/QxTransforms.h"

Qx3DPoint placeLocalPoint(const Qx3DTMatrix& placement, double x, double y, double z)
{
    const double local[4] = {x, y, z, 1.0};
    const auto placed = transformHomogeneousPoint(placement, local);
    return {placed[0], placed[1], placed[2]};
}

/*
 * Maps points through a box-shaped grid of control points by weighting each grid point with
 * Bernstein polynomials. build stores the frame and lays out the regular grid; deformPoints turns
 * each point into box parameters from 0 to 1 and replaces it by the weighted sum of the grid. The
 * parameters come from size, angles and centre alone, so moving entries of points bends the result
 * without changing which points count as inside.
 */
#include "geometry/QxFFDLattice.h"

#include "geometry/QxBSplineBasis.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxTransforms.h"
#include "geometry/QxOperationMatrices.h"

#include <cmath>
#include <cstddef>

double bernsteinBasis(int n, int i, double t) {
    return static_cast<double>(binomialCoefficient(n, i)) * integerPower(1.0 - t, n - i) *
           integerPower(t, i);
}

bool QxFFDLattice::build(std::uint32_t countX, std::uint32_t countY, std::uint32_t countZ,
                         const double boxSize[3], const double frameAngles[3],
                         const Qx3DPoint& boxCentre) {
    // The counts are checked before any member is written, so a refused build leaves the old
    // lattice whole.
    for (const std::uint32_t count : {countX, countY, countZ})
        if (count < 2 || count > maximumCount)
            return false;
    nx = countX;
    ny = countY;
    nz = countZ;
    for (int k = 0; k < 3; ++k) {
        size[k] = boxSize[k];
        angles[k] = frameAngles[k];
    }
    centre = boxCentre;
    points.clear();
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angles[0], angles[1], angles[2]);
    // Rotation acts first, about the box's own middle, then the shift to centre.
    const Qx3DTMatrix m = translationMatrix(centre) * rotation;
    // Counts of at least 2 keep the divisors above zero. A size of 4 with 3 points gives steps of
    // 2: -2, 0, 2.
    const double dx = size[0] / (nx - 1);
    const double dy = size[1] / (ny - 1);
    const double dz = size[2] / (nz - 1);
    points.reserve(static_cast<std::size_t>(nx) * ny * nz);
    for (std::uint32_t k = 0; k < nz; ++k)
        for (std::uint32_t j = 0; j < ny; ++j)
            for (std::uint32_t i = 0; i < nx; ++i)
                points.push_back(transformPoint(
                    m, Qx3DPoint(-size[0] / 2 + i * dx, -size[1] / 2 + j * dy,
                                 -size[2] / 2 + k * dz)));
    return true;
}

namespace {

// With extent 4, local 1 gives 0.75. A nearly flat axis gives 0.5 for any position, which avoids
// the division and never puts a point outside.
double latticeParameter(double local, double extent) {
    return std::fabs(extent) > 5e-05 ? (local + extent / 2) / extent : 0.5;
}

bool latticeParameterOutside(double t) {
    return t < -5e-05 || t > 1.00005;
}

} // namespace

bool QxFFDLattice::deformPoints(std::vector<Qx3DPoint>& list) const {
    // The members are public, so the counts are checked again: they bound the stack arrays and the
    // indexing below.
    if (nx == 0 || ny == 0 || nz == 0 || nx > maximumCount || ny > maximumCount ||
        nz > maximumCount || points.size() != static_cast<std::size_t>(nx) * ny * nz)
        return false;
    // Undoing the frame takes the negated angles in the reverse order, after the centre is shifted
    // to the origin.
    Qx3DTMatrix inverse;
    makeRotationMatrixXYZ(inverse, -angles[0], -angles[1], -angles[2]);
    const Qx3DTMatrix toLocal = inverse * translationMatrix(centre * -1.0);
    const auto parameters = [&](const Qx3DPoint& p) {
        const Qx3DPoint local = transformPoint(toLocal, p);
        return Qx3DPoint(latticeParameter(local.x, size[0]), latticeParameter(local.y, size[1]),
                         latticeParameter(local.z, size[2]));
    };
    // The points before the first one outside are mapped; it and the later
    // ones keep their positions.
    std::size_t mapped = 0;
    // This scan stays sequential because the first outside point fixes where mapping ends; nothing
    // is written yet.
    while (mapped < list.size()) {
        const Qx3DPoint t = parameters(list[mapped]);
        if (latticeParameterOutside(t.x) || latticeParameterOutside(t.y) ||
            latticeParameterOutside(t.z))
            break;
        ++mapped;
    }
    const int degreeX = static_cast<int>(nx) - 1;
    const int degreeY = static_cast<int>(ny) - 1;
    const int degreeZ = static_cast<int>(nz) - 1;
    const auto count = static_cast<std::ptrdiff_t>(mapped);
    // Each index writes its own point and only reads the lattice, so the order of the pieces does
    // not matter.
    QxParallelFor::each(count, count > 256, [&](std::ptrdiff_t m) {
        Qx3DPoint& p = list[static_cast<std::size_t>(m)];
        const Qx3DPoint t = parameters(p);
        // The counts are at most maximumCount: the bases fit on the stack.
        double basisX[maximumCount], basisY[maximumCount], basisZ[maximumCount];
        for (std::uint32_t i = 0; i < nx; ++i)
            basisX[i] = bernsteinBasis(degreeX, static_cast<int>(i), t.x);
        for (std::uint32_t j = 0; j < ny; ++j)
            basisY[j] = bernsteinBasis(degreeY, static_cast<int>(j), t.y);
        for (std::uint32_t k = 0; k < nz; ++k)
            basisZ[k] = bernsteinBasis(degreeZ, static_cast<int>(k), t.z);
        Qx3DPoint sum(0, 0, 0);
        for (std::uint32_t k = 0; k < nz; ++k)
            for (std::uint32_t j = 0; j < ny; ++j) {
                const double bvw = basisY[j] * basisZ[k];
                for (std::uint32_t i = 0; i < nx; ++i)
                    sum += points[(static_cast<std::size_t>(k) * ny + j) * nx + i] * (basisX[i] * bvw);
            }
        // Written last, since t had to come from the old position.
        p = sum;
    });
    return mapped == list.size();
}

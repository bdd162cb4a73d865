#pragma once
// The lattice of the lattice deformation: a box in an oriented frame with a
// regular grid of nx × ny × nz points. A point inside the box is mapped
// through the tensor-product Bernstein polynomials of the current lattice
// points; with the points where build put them every point maps onto
// itself.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <vector>

// C(n, i)·(1 − t)^(n − i)·t^i for whole numbers 0 ≤ i ≤ n.
double bernsteinBasis(int n, int i, double t);

class QxFFDLattice {
public:
    // The largest count along one axis: the counts' product stays small and
    // the Bernstein coefficients exact.
    static constexpr std::uint32_t maximumCount = 32;

    virtual ~QxFFDLattice() = default;

    // Builds the grid of the box `size` (local extents) centred on `centre`
    // in the frame Rz(a2)·Ry(a1)·Rx(a0); false, with nothing changed, when a
    // count lies outside 2 ... maximumCount.
    bool build(std::uint32_t nx, std::uint32_t ny, std::uint32_t nz, const double size[3],
               const double angles[3], const Qx3DPoint& centre);

    // Replaces each point by its image under the current lattice, in order;
    // false at the first point more than 5e-5 (in box parameters) outside,
    // which and whose followers keep their positions.
    bool deformPoints(std::vector<Qx3DPoint>& points) const;

    // Grid point (i, j, k) is entry (k·ny + j)·nx + i.
    std::vector<Qx3DPoint> points;
    std::uint32_t nx = 0, ny = 0, nz = 0;
    double size[3] = {0, 0, 0};
    double angles[3] = {0, 0, 0};
    Qx3DPoint centre{0, 0, 0};
};

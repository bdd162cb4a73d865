#pragma once
// View overlay of the lattice deformation: the lines between neighbouring
// lattice points. The points are the lattice's handles, which the operation
// owns; the drawer only reads their positions.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <vector>

class QxControlPoint;

class QxLatticeDrawer : public QxDrawer {
public:
    QxLatticeDrawer() = default;

    // Position of lattice point (i, j, k), entry i + (j + k * ny) * nx; the
    // origin for an index outside the lattice or a missing handle.
    Qx3DPoint getLatticePoint(int i, int j, int k) const;
    // First pass only; nothing while any handle of the lattice is missing.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The box of the handles up to the first missing one (an empty box when
    // there is none).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Lattice points along the three lattice directions i, j, k.
    int nx = 0;
    int ny = 0;
    int nz = 0;
    // Packed RGB.
    std::uint32_t color = 0xFFFFFF;
    // nx * ny * nz handles once filled; not owned.
    std::vector<QxControlPoint*> points;

private:
    bool isComplete() const;
};

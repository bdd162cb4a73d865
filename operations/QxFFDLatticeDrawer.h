#pragma once
// The lines of the deformation lattice: from every lattice point to its
// neighbours along the frame's three axes, at the current positions of the
// points' handles, slightly in front of the surfaces they lie on.

#include "figures/core/QxDrawer.h"

#include <cstdint>
#include <vector>

class QxControlPoint;

class QxFFDLatticeDrawer : public QxDrawer {
public:
    QxFFDLatticeDrawer() = default;

    // The counts (all non-zero) and a grid of null handles.
    void setCounts(std::uint32_t countX, std::uint32_t countY, std::uint32_t countZ);

    std::uint32_t nx = 0, ny = 0, nz = 0;
    std::uint32_t colour = 0xFFFFFF;
    // The handle of each lattice point (not owned), indexed as the lattice.
    std::vector<QxControlPoint*> grid;

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The box of the handles' positions up to the first null entry.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
};

#pragma once
// The render data of one control triangle of a Loop surface: its refined grid
// points and a smooth unit normal per point, in the surface's grid layout
// (point (r, c) at index r (r + 1) / 2 + c). Patches are made once by
// QxLoopSurface::makePatches and only read afterwards (by every render worker
// at once); the ray primitives of a patch point into it, so the patch must
// outlive them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QxTriangleMeshFigure;

struct QxLoopSurfacePatch {
    const QxTriangleMeshFigure* figure = nullptr; // the surface's source; not owned
    int faceIndex = 0;                            // the control triangle
    std::int16_t gridSize = 0;                    // N, points per edge
    std::array<std::vector<float>, 3> position;   // x, y, z
    std::array<std::vector<float>, 3> normal;     // unit, or zero where none could be formed

    // Index of grid point (r, c).
    static constexpr std::size_t index(int r, int c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2 +
               static_cast<std::size_t>(c);
    }
};

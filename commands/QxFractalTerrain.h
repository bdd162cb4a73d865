#pragma once
// The fractal mountain's terrain: octaves of the signed gradient noise summed
// on a square grid of 2^p + 1 points a side, a floor, and a window of the
// requested divisions cut out at a place the draws choose; then either a
// flat-shaded triangle mesh or a smoothly shaded height map of the window.

#include "geometry/Qx3DTMatrix.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxMaterial;
class QxModelFigure;

// Draws of 0 … 32767 from a seed, without shared state: the C standard's
// example generator (next = next · 1103515245 + 12345, draw = next / 65536
// mod 32768).
class QxTerrainDraws {
public:
    static constexpr int maximum = 32767;
    explicit QxTerrainDraws(std::uint32_t seed) : state_(seed) {}
    int next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ / 65536u) % 32768u);
    }

private:
    std::uint32_t state_;
};

struct QxFractalTerrainValues {
    float sizeX = 20.0f;
    float sizeY = 20.0f;
    float sizeZ = 20.0f;
    int columns = 20; // divisions along x, at least 1
    int rows = 20;    // divisions along y, at least 1
    float baseHeight = 8.0f;
};

// The five draws in the order they are made: the noise offsets z, x, y, then
// the window's column and row.
struct QxFractalDraws {
    int noiseZ = 0;
    int noiseX = 0;
    int noiseY = 0;
    int windowColumn = 0;
    int windowRow = 0;
};
QxFractalDraws drawFractalOffsets(QxTerrainDraws& draws);

// The smallest p >= 0 with 2^p at least the larger count.
int fractalGridExponent(int columns, int rows);
// (2^p + 1)², the samples of the grid.
std::uint64_t fractalGridSampleCount(int columns, int rows);

struct QxFractalTerrain {
    int exponent = 0;  // p, also the number of octaves
    int size = 0;      // 2^p + 1 points a side
    std::vector<float> heights; // row by row (rows along y)
    // The window: columns windowColumn … windowColumn + columns, rows
    // windowRow … windowRow + rows.
    int windowColumn = 0;
    int windowRow = 0;

    float height(int row, int column) const {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                       static_cast<std::size_t>(column)];
    }
};

// The whole grid: octaves (the first spanning one noise cell, each further
// one 2.17 times as many at half the amplitude, from 0.75 × size z), the
// floor at base height - size z / 2, and the window, kept inside the grid
// whatever the draws. Single precision throughout.
QxFractalTerrain generateFractalTerrain(const QxFractalTerrainValues& values, const QxFractalDraws& draws);

// The window as 2 · columns · rows flat triangles on (columns + 1)(rows + 1)
// vertices, placed by `placement` (U · T(c) · R): the local terrain spans
// ±size x / 2 and ±size y / 2 and the grid heights are its z.
std::unique_ptr<QxModelFigure> makeFractalMeshFigure(const QxFractalTerrain& terrain,
                                                     const QxFractalTerrainValues& values,
                                                     const Qx3DTMatrix& placement, QxMaterial* material);
// The window as a smooth height map with the same world points: cells of
// size x / columns by size y / rows (1 by 1 unless both are positive), the
// world angles, and its origin at the placed corner (-size x / 2, -size y / 2).
std::unique_ptr<QxModelFigure> makeFractalHeightMapFigure(const QxFractalTerrain& terrain,
                                                          const QxFractalTerrainValues& values,
                                                          const Qx3DTMatrix& placement,
                                                          const double worldAngles[3], QxMaterial* material);

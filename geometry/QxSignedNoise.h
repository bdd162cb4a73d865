#pragma once
// Signed 3D gradient noise with fixed tables: the terrain of the fractal
// mountain and the noise service the plug-in host offers. Stateless and
// read-only, so any number of threads may call it at once.
//
// The integer lattice point (i, j, k) hashes to a gradient
// G[P[(P[(P[k & 255] + j) & 255] + i) & 255]]; each of the eight corners of
// the cell holding the point contributes its gradient's dot product with the
// point's offset from that corner, and the contributions are blended along x,
// then y, then z with the weight (3 - 2t) t². At lattice points the result is
// 0; it is held to -1 … 1.

#include <array>
#include <cstdint>

// The hash table P (bytes, with repeats) and the gradient table G (unit
// vectors), as the noise reads them.
extern const std::array<std::uint8_t, 256> signedNoiseHashTable;
extern const std::array<std::array<float, 3>, 256> signedNoiseGradients;

// The noise at (x, y, z), in -1 … 1. Coordinates wrap every 256 units; a
// coordinate that is not a finite number gives 0.
float perlinNoise3(float x, float y, float z);

// The cell noise: the lattice point (i, j, k) of the cell holding (x, y, z)
// hashes as above to h, and the result is entry h of the gradient table read
// as one flat list of floats (so -1 … 1). A coordinate that is not a finite
// number gives 0.
double signedCellNoise(double x, double y, double z);

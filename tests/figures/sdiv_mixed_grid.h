#pragma once
// The faces of the mixed grid the subdivision step's tests and benchmarks
// build: a size x size grid of cells over (size + 1)^2 vertices numbered row
// by row, mostly quads, every fifth cell two triangles, pairs of cells merged
// into hexagons on every seventh row (or triangles only).

#include <cstdint>
#include <vector>

inline std::vector<std::vector<std::int32_t>> mixedGridFaces(int size, bool trianglesOnly) {
    const int row = size + 1;
    std::vector<std::vector<std::int32_t>> faces;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int a = y * row + x;
            if (trianglesOnly || (x + y) % 5 == 0) {
                faces.push_back({a, a + 1, a + row + 1});
                faces.push_back({a, a + row + 1, a + row});
            } else if (y % 7 == 3 && x % 2 == 1 && x + 1 < size) {
                faces.push_back({a, a + 1, a + 2, a + row + 2, a + row + 1, a + row});
                ++x;
            } else {
                faces.push_back({a, a + 1, a + row + 1, a + row});
            }
        }
    }
    return faces;
}

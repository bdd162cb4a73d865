#pragma once
// A subdivision surface's control mesh of n x n quads over the points
// at(i, j), i and j from 0 to n, for the tests that read, draw and
// subdivide such surfaces.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/Qx3DPoint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

template <typename At> std::unique_ptr<QxSDivSurfaceMesh> makeQuadControlGrid(int n, At at) {
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    std::vector<Qx3DPoint> positions;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            positions.push_back(at(i, j));
    std::vector<std::vector<std::int32_t>> faces;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            faces.push_back({j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1,
                             (j + 1) * (n + 1) + i});
    EXPECT_TRUE(mesh->build(positions, faces, std::vector<std::int32_t>(faces.size(), 4), {}, {}));
    return mesh;
}

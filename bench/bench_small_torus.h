#pragma once
// A small closed torus mesh of 2 x 50 x 50 = 5000 triangles, the size of the
// meshes in the benchmarks' mixed document, moved `offset` along x.

#include "figures/trimesh/QxTriangleMesh.h"

#include <cmath>
#include <cstdint>
#include <vector>

inline QxTriangleMeshShape* benchSmallTorus(double offset) {
    constexpr int rings = 50;
    constexpr int tubes = 50;
    std::vector<Qx3DPoint> points;
    const double pi = 3.14159265358979;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < tubes; ++j) {
            const double a = 2.0 * pi * i / rings;
            const double b = 2.0 * pi * j / tubes;
            const double r = 3.0 + std::cos(b);
            points.emplace_back(offset + r * std::cos(a), r * std::sin(a), std::sin(b));
        }
    auto index = [](int i, int j) {
        return static_cast<std::int32_t>((i % rings) * tubes + j % tubes);
    };
    std::vector<std::int32_t> c0, c1, c2;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < tubes; ++j) {
            c0.insert(c0.end(), {index(i, j), index(i, j)});
            c1.insert(c1.end(), {index(i + 1, j), index(i + 1, j + 1)});
            c2.insert(c2.end(), {index(i + 1, j + 1), index(i, j + 1)});
        }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, points, c0, c1, c2);
    return shape;
}

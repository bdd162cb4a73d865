#pragma once
// Torus meshes of radii 3 and 1 for the benchmarks: the vertex and corner
// lists of a rings x tubes grid (two triangles per square), and a small closed
// torus of 2 x 50 x 50 = 5000 triangles, the size of the meshes in the
// benchmarks' mixed document.

#include "figures/trimesh/QxTriangleMesh.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct BenchTorusLists {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
};

// The grid's vertices, ring by ring, moved `offset` along x.
inline BenchTorusLists benchTorusLists(int rings, int tubes, double offset = 0.0) {
    BenchTorusLists t;
    t.points.reserve(static_cast<std::size_t>(rings) * tubes);
    const double pi = 3.14159265358979;
    for (int i = 0; i < rings; ++i) {
        const double a = 2.0 * pi * i / rings;
        for (int j = 0; j < tubes; ++j) {
            const double b = 2.0 * pi * j / tubes;
            const double r = 3.0 + std::cos(b);
            t.points.emplace_back(offset + r * std::cos(a), r * std::sin(a), std::sin(b));
        }
    }
    auto index = [rings, tubes](int i, int j) {
        return static_cast<std::int32_t>((i % rings) * tubes + j % tubes);
    };
    const std::size_t triangles = 2u * static_cast<std::size_t>(rings) * tubes;
    t.c0.reserve(triangles);
    t.c1.reserve(triangles);
    t.c2.reserve(triangles);
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < tubes; ++j) {
            t.c0.push_back(index(i, j));
            t.c1.push_back(index(i + 1, j));
            t.c2.push_back(index(i + 1, j + 1));
            t.c0.push_back(index(i, j));
            t.c1.push_back(index(i + 1, j + 1));
            t.c2.push_back(index(i, j + 1));
        }
    }
    return t;
}

// The small torus moved `offset` along x.
inline QxTriangleMeshShape* benchSmallTorus(double offset) {
    const BenchTorusLists t = benchTorusLists(50, 50, offset);
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, t.points, t.c0, t.c1, t.c2);
    return shape;
}

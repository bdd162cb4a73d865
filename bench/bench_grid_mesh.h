#pragma once
// Square grids as triangle meshes for the benchmarks: n x n vertices, vertex
// (i, j) at index j·n + i, two triangles a cell, (a, a+1, a+n+1) and
// (a, a+n+1, a+n), in cell order.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

struct BenchGrid {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;

    QxTriangleMeshShape* makeShape() const {
        auto* shape = new QxTriangleMeshShape();
        std::vector<bool> accepted;
        shape->build(accepted, points, c0, c1, c2);
        return shape;
    }
};

// `point(i, j)` places vertex (i, j), 0 <= i, j < n.
template <class Place>
BenchGrid benchGrid(int n, Place&& point) {
    BenchGrid grid;
    grid.points.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid.points.push_back(point(i, j));
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            const std::int32_t a = j * n + i;
            grid.c0.insert(grid.c0.end(), {a, a});
            grid.c1.insert(grid.c1.end(), {a + 1, a + n + 1});
            grid.c2.insert(grid.c2.end(), {a + n + 1, a + n});
        }
    }
    return grid;
}

// A wavy grid of side x side cells over [0, side]^2 as a figure for the
// operation benchmarks.
inline QxTriangleMeshFigure* benchGridMeshFigure(int side) {
    const BenchGrid grid = benchGrid(side + 1, [](int i, int j) {
        return Qx3DPoint(i, j, 0.3 * std::sin(0.1 * i) * std::cos(0.13 * j));
    });
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(grid.makeShape());
    return figure;
}

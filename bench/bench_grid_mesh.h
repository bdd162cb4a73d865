#pragma once
// A wavy square grid as a triangle-mesh figure for the operation
// benchmarks: (side + 1)² vertices, two triangles a cell.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

inline QxTriangleMeshFigure* benchGridMeshFigure(int side) {
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(side + 1) * static_cast<std::size_t>(side + 1));
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            points.emplace_back(i, j, 0.3 * std::sin(0.1 * i) * std::cos(0.13 * j));
    auto at = [side](int i, int j) { return j * (side + 1) + i; };
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            c0.push_back(at(i, j));
            c1.push_back(at(i + 1, j));
            c2.push_back(at(i + 1, j + 1));
            c0.push_back(at(i, j));
            c1.push_back(at(i + 1, j + 1));
            c2.push_back(at(i, j + 1));
        }
    }
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh.release());
    return figure;
}

#pragma once
// Small triangle-mesh shapes built from point and corner lists, for the mesh
// figure and mesh drawer tests. The caller owns the returned shape (usually by
// handing it to a figure's setShape).

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using Tri = std::array<int, 3>;

inline QxTriangleMeshShape* makeMesh(const std::vector<Qx3DPoint>& points,
                                     const std::vector<Tri>& tris) {
    auto* mesh = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    std::vector<std::int32_t> c0, c1, c2;
    for (const Tri& t : tris) {
        c0.push_back(t[0]);
        c1.push_back(t[1]);
        c2.push_back(t[2]);
    }
    mesh->build(accepted, points, c0, c1, c2);
    return mesh;
}

// A mesh figure of the triangles (c0[t], c1[t], c2[t]) over `points`.
inline std::unique_ptr<QxTriangleMeshFigure> makeMeshFigure(const std::vector<Qx3DPoint>& points,
                                                            const std::vector<std::int32_t>& c0,
                                                            const std::vector<std::int32_t>& c1,
                                                            const std::vector<std::int32_t>& c2) {
    auto* mesh = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh);
    return figure;
}

// The twelve triangles of the axis-aligned box from `low` to `high`, corner k
// at (k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z).
inline QxTriangleMeshShape* makeBoxMesh(const Qx3DPoint& low, const Qx3DPoint& high) {
    std::vector<Qx3DPoint> p;
    for (int k = 0; k < 8; ++k) {
        p.emplace_back((k & 1) ? high.x : low.x, (k & 2) ? high.y : low.y,
                       (k & 4) ? high.z : low.z);
    }
    return makeMesh(p, {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                        {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}});
}

// A side × side grid of points at(i, j), two triangles per cell
// (2 (side - 1)^2 triangles).
template <typename At> QxTriangleMeshShape* makeGrid(int side, At at) {
    std::vector<Qx3DPoint> points;
    std::vector<Tri> tris;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            points.push_back(at(i, j));
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            const int a = j * side + i;
            tris.push_back({a, a + 1, a + side});
            tris.push_back({a + 1, a + side + 1, a + side});
        }
    return makeMesh(points, tris);
}

// A flat strip of n triangles along x in the plane z = 0, facing +z.
inline QxTriangleMeshShape* makeStrip(int n) {
    std::vector<Qx3DPoint> points;
    for (int i = 0; i < n / 2 + 2; ++i) {
        points.emplace_back(i, 0, 0);
        points.emplace_back(i, 1, 0);
    }
    std::vector<Tri> tris;
    for (int t = 0; t < n; ++t) {
        const int i = t / 2;
        tris.push_back(t % 2 == 0 ? Tri{2 * i, 2 * i + 2, 2 * i + 1}
                                  : Tri{2 * i + 1, 2 * i + 2, 2 * i + 3});
    }
    return makeMesh(points, tris);
}

/*
 * Builds small triangle-mesh figures in code and reads positions back out of the face grids of a
 * Loop surface. The icosahedron and fan builders prepare points and index triples and end in
 * figure(), which makes the shape and sets the shading fields. On the reading side, vertexPoint()
 * starts from the face of the vertex's own edge, cornerPoint() finds the side of that face that
 * begins at the vertex, and gridPoint() turns the stored values into a Qx3DPoint.
 */
#pragma once
// Small hand-made meshes for the Loop-surface tests and grid readers.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "subdivision/QxLoopSurface.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace loopTest {

using Triangles = std::vector<std::array<std::int32_t, 3>>;

inline std::unique_ptr<QxTriangleMeshFigure> figure(const std::vector<Qx3DPoint>& points,
                                                    const Triangles& triangles,
                                                    bool smooth = true, float angle = 60.0f,
                                                    bool roundInward = false) {
    // build() takes the corners as three parallel lists, so triangle i is c0[i], c1[i], c2[i].
    std::vector<std::int32_t> c0, c1, c2;
    for (const auto& t : triangles) {
        c0.push_back(t[0]);
        c1.push_back(t[1]);
        c2.push_back(t[2]);
    }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, points, c0, c1, c2);
    auto out = std::make_unique<QxTriangleMeshFigure>();
    out->setShape(shape);
    out->smoothShading = smooth;
    out->smoothingAngle = angle;
    out->roundInward = roundInward;
    return out;
}

// The icosahedron of circumradius 1 centred at the origin, faces outward.
inline void icosahedron(std::vector<Qx3DPoint>& points, Triangles& triangles) {
    // The corners are (0, ±1, ±phi) and its cyclic shifts. Their length is sqrt(1 + phi * phi), so
    // scaling by s puts them on the unit sphere.
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    const double s = 1.0 / std::sqrt(1.0 + phi * phi);
    points.clear();
    triangles.clear();
    for (double a : {-1.0, 1.0})
        for (double b : {-phi, phi}) {
            points.push_back({0.0, a * s, b * s});
            points.push_back({a * s, b * s, 0.0});
            points.push_back({b * s, 0.0, a * s});
        }
    const int n = static_cast<int>(points.size());
    // Neighbouring corners lie 2 * s apart, for example (0, -s, phi * s) and (0, s, phi * s). The
    // tolerance absorbs rounding in the square roots.
    const auto near = [&](int i, int j) {
        return std::abs((points[i] - points[j]).length() - 2.0 * s) < 1e-9;
    };
    // With i < j < k a triple is visited once, so no face is added twice. Three mutually near
    // corners form a face.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k) {
                if (!near(i, j) || !near(j, k) || !near(i, k))
                    continue;
                const Qx3DPoint normal =
                    Qx3DPoint::cross(points[j] - points[i], points[k] - points[i]);
                // The sum of the corners points away from the origin, the centre of the solid. A
                // normal on the other side means the winding is inward, and j and k are swapped.
                const Qx3DPoint centre = points[i] + points[j] + points[k];
                if (Qx3DPoint::dot(normal, centre) > 0.0)
                    triangles.push_back({i, j, k});
                else
                    triangles.push_back({i, k, j});
            }
}

inline std::unique_ptr<QxTriangleMeshFigure> icosahedronFigure(bool roundInward = false) {
    std::vector<Qx3DPoint> points;
    Triangles triangles;
    icosahedron(points, triangles);
    return figure(points, triangles, true, 60.0f, roundInward);
}

// A fan of `count` triangles around vertex 0 at (0, 0, height), the rim on
// the unit circle in z = 0 (vertices 1 .. count), counter-clockwise.
inline std::unique_ptr<QxTriangleMeshFigure> fan(int count, double height, float angle = 89.0f) {
    std::vector<Qx3DPoint> points{{0.0, 0.0, height}};
    Triangles triangles;
    for (int i = 0; i < count; ++i) {
        const double a = 6.283185307179586 * i / count;
        points.push_back({std::cos(a), std::sin(a), 0.0});
        // The modulo closes the rim: with count 6, the last triangle (i = 5) is {0, 6, 1}.
        triangles.push_back({0, 1 + i, 1 + (i + 1) % count});
    }
    return figure(points, triangles, true, angle);
}

inline Qx3DPoint gridPoint(const QxLoopSurfaceFace& face, int r, int c) {
    const std::size_t i = QxLoopSurface::gridIndex(r, c);
    return {double(face.grid[0][i]), double(face.grid[1][i]), double(face.grid[2][i])};
}

// The grid point of face `face` where control vertex `vertex` sits; false
// when the face does not touch it.
inline bool cornerPoint(const QxLoopSurface& surface, const QxLoopSurfaceFace& face,
                        const QxMeshVertex* vertex, Qx3DPoint& out) {
    const int n = surface.gridSize();
    const QxMeshEdge* e = face.edge;
    // side and e advance together, so e is the edge that starts at the first place of that side,
    // which is where its origin sits in the grid.
    for (int side = 0; side < 3; ++side, e = e->next)
        if (e->origin == vertex) {
            const QxLoopSurface::GridPlace p = QxLoopSurface::sidePlace(n, side, 0);
            out = gridPoint(face, p.r, p.c);
            return true;
        }
    return false;
}

// The point where `vertex` sits in any face around it.
inline Qx3DPoint vertexPoint(const QxLoopSurface& surface, const QxMeshVertex* vertex) {
    // The vertex needs an edge with a face, since both are dereferenced. The result of
    // cornerPoint() is not checked, as the face was reached through the vertex.
    Qx3DPoint out;
    cornerPoint(surface, *static_cast<const QxLoopSurfaceFace*>(vertex->edge->face), vertex, out);
    return out;
}

} // namespace loopTest

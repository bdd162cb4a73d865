/*
 * Builds closed boxes and spheres from corner indices and puts the boolean's output pieces back
 * together so that their closedness and volume can be measured. Boxes go in triangle by triangle
 * and get their topology in a separate step after the last one, while spheres hand over whole
 * index lists in one call. Winding matters throughout: outward faces give a positive volume, and a
 * reversed box turns a product into a difference.
 */
#pragma once
// Closed test solids for the mesh boolean, with faces counter-clockwise seen
// from outside, and helpers that look at the pieces.

#include "figures/trimesh/QxBooleanMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace boolean_test {

// The box between two corners, two triangles per side; `reversed` turns every
// face inside out.
inline void addBox(QxTriangleMesh32& mesh, const Qx3DPoint& lo, const Qx3DPoint& hi,
                   bool reversed = false) {
    std::array<Qx3DPoint, 8> v;
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is binary
    // 101, so it is (hi.x, lo.y, hi.z).
    for (int i = 0; i < 8; ++i) {
        v[static_cast<std::size_t>(i)] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                          (i & 4) ? hi.z : lo.z};
    }
    static const int faces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                     {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3},
                                     {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) {
        // Swapping the last two corners reverses the winding: {0, 4, 6} on the low x side becomes
        // 0-6-4.
        const auto b = static_cast<std::size_t>(f[reversed ? 2 : 1]);
        const auto c = static_cast<std::size_t>(f[reversed ? 1 : 2]);
        mesh.addTriangle(Qx3DTriangle(v[static_cast<std::size_t>(f[0])], v[b], v[c]), 0.00005);
    }
}

inline std::unique_ptr<QxBooleanMesh> makeBox(const Qx3DPoint& lo, const Qx3DPoint& hi,
                                              bool reversed = false) {
    auto mesh = std::make_unique<QxBooleanMesh>();
    addBox(*mesh, lo, hi, reversed);
    mesh->buildTopology();
    return mesh;
}

// A latitude-longitude sphere of 2 * slices * slices triangles, turned by
// `tilt` about x.
inline std::unique_ptr<QxBooleanMesh> makeSphere(int slices, const Qx3DPoint& centre, double radius,
                                                 double tilt) {
    const double pi = 3.14159265358979;
    // One more stack than slices gives `slices` rings between the poles, so slices * slices + 2
    // points: 258 for 16 slices, 33126 for 182.
    const int stacks = slices + 1;
    std::vector<Qx3DPoint> points;
    const double ct = std::cos(tilt), st = std::sin(tilt);
    auto put = [&](double x, double y, double z) {
        points.emplace_back(centre.x + x, centre.y + y * ct - z * st, centre.z + y * st + z * ct);
    };
    put(0.0, 0.0, radius);
    for (int i = 1; i < stacks; ++i) {
        const double theta = pi * i / stacks;
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * pi * j / slices;
            put(radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                radius * std::cos(theta));
        }
    }
    put(0.0, 0.0, -radius);
    const auto south = static_cast<std::int32_t>(points.size() - 1);
    // Point 0 is the first pole, so ring 1 starts at 1. The modulo closes the seam: with 16
    // slices, ring(2, 16) is 17, the same point as ring(2, 0).
    auto ring = [slices](int i, int j) { return 1 + (i - 1) * slices + (j % slices); };
    std::vector<std::int32_t> c0, c1, c2;
    auto tri = [&](int a, int b, int c) {
        c0.push_back(a);
        c1.push_back(b);
        c2.push_back(c);
    };
    for (int j = 0; j < slices; ++j) {
        tri(0, ring(1, j), ring(1, j + 1));
        for (int i = 1; i + 1 < stacks; ++i) {
            tri(ring(i, j), ring(i + 1, j), ring(i + 1, j + 1));
            tri(ring(i, j), ring(i + 1, j + 1), ring(i, j + 1));
        }
        // The two ring points come in the opposite order to the first cap, which keeps the winding
        // outward.
        tri(south, ring(stacks - 1, j + 1), ring(stacks - 1, j));
    }
    auto mesh = std::make_unique<QxBooleanMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    return mesh;
}

// Every triangle of every piece in one mesh, stitched at shared edges.
inline std::unique_ptr<QxBooleanMesh>
joinPieces(const std::vector<const std::vector<std::unique_ptr<QxTriangleMesh32>>*>& lists) {
    auto joined = std::make_unique<QxBooleanMesh>();
    Qx3DTriangle t;
    for (const auto* list : lists) {
        for (const auto& piece : *list) {
            for (int f = 0; f < piece->getFaceCount(); ++f) {
                piece->getTriangle(f, t);
                joined->addTriangle(t, 0.00005);
            }
        }
    }
    // Runs after the last triangle, since an edge may be shared by triangles of different pieces.
    joined->buildTopology();
    return joined;
}

inline double pieceVolume(const QxTriangleMesh32& piece) {
    QxBooleanMesh copy;
    // For an open piece the volume has meaning only when summed with the other pieces of its
    // solid.
    copy.assignFrom(piece);
    return copy.getVolume();
}

} // namespace boolean_test

#pragma once
// Helpers of the solid generator tests: what the two output roads make of a
// generator's faces (vertex merging as the roads do it), and the orientation
// checks every output must pass.

#include "commands/QxAddFigureRoads.h"
#include "commands/solids/QxSolidPlacement.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxMeshBuilder.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace solid_test {

inline Qx3DTMatrix identity()
{
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

// M = T(c) · Rz(γ) · Ry(β) · Rx(α), angles in degrees.
inline Qx3DTMatrix placement(const Qx3DPoint& centre, double ax, double ay, double az)
{
    const double k = 0.0174532925199433;
    Qx3DTMatrix r;
    makeRotationMatrix(r, ax * k, ay * k, az * k);
    return translationMatrix(centre) * r;
}

// Merges corners within `tolerance` on every axis into the first vertex found
// (numbered in order of first use), as the subdivision road does.
inline QxIndexedFaces mergeCorners(const std::vector<Qx3DPoint>& corners, const std::vector<int>& counts,
                                   double tolerance)
{
    QxIndexedFaces out;
    QxMeshBuilder builder;
    std::vector<int> found;
    for (const Qx3DPoint& p : corners) {
        found.clear();
        if (builder.findPointsNear(found, tolerance, p)) {
            out.indices.push_back(found.front());
        } else {
            out.indices.push_back(static_cast<int>(out.vertices.size()));
            builder.insert(p, static_cast<int>(out.vertices.size()));
            out.vertices.push_back(p);
        }
    }
    out.counts = counts;
    return out;
}

inline QxIndexedFaces mergeFaces(const QxPlacedFaces& faces)
{
    return mergeCorners(faces.corners, faces.counts, subdivisionMergeTolerance);
}

// The triangle-mesh road's merge: triangles with two corners within the
// tolerance are left out.
inline QxIndexedFaces mergeTriangles(const QxTriangleCorners& corners)
{
    QxIndexedFaces merged = mergeCorners(corners, std::vector<int>(corners.size() / 3, 3), triangleMeshMergeTolerance);
    QxIndexedFaces out;
    out.vertices = merged.vertices;
    for (std::size_t t = 0; t < merged.counts.size(); ++t) {
        const int a = merged.indices[3 * t], b = merged.indices[3 * t + 1], c = merged.indices[3 * t + 2];
        if (a != b && b != c && a != c) {
            out.addFace({a, b, c});
        }
    }
    return out;
}

// Faces with repeated corners lose the repeats; faces left with fewer than
// three corners are dropped (vertices stay numbered as they were).
inline QxIndexedFaces withoutRepeatedCorners(const QxIndexedFaces& in)
{
    QxIndexedFaces out;
    out.vertices = in.vertices;
    std::size_t at = 0;
    for (int count : in.counts) {
        std::vector<int> face;
        for (int k = 0; k < count; ++k) {
            const int v = in.indices[at + k];
            if (std::find(face.begin(), face.end(), v) == face.end()) {
                face.push_back(v);
            }
        }
        at += count;
        if (face.size() >= 3) {
            out.indices.insert(out.indices.end(), face.begin(), face.end());
            out.counts.push_back(static_cast<int>(face.size()));
        }
    }
    return out;
}

inline std::vector<int> faceAt(const QxIndexedFaces& f, std::size_t face)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < face; ++i) {
        at += f.counts[i];
    }
    return {f.indices.begin() + static_cast<long>(at), f.indices.begin() + static_cast<long>(at + f.counts[face])};
}

inline int countFaces(const QxIndexedFaces& f, int corners)
{
    return static_cast<int>(std::count(f.counts.begin(), f.counts.end(), corners));
}

// Newell normal of a face (length twice its area for planar faces).
inline Qx3DPoint faceNormal(const QxIndexedFaces& f, const std::vector<int>& face)
{
    Qx3DPoint n;
    for (std::size_t k = 0; k < face.size(); ++k) {
        const Qx3DPoint& a = f.vertices[face[k]];
        const Qx3DPoint& b = f.vertices[face[(k + 1) % face.size()]];
        n += Qx3DPoint::cross(a, b);
    }
    return n * 0.5;
}

// The volume the faces enclose, positive when they face outwards.
inline double signedVolume(const QxIndexedFaces& f)
{
    double volume = 0.0;
    std::size_t at = 0;
    for (int count : f.counts) {
        const Qx3DPoint& p0 = f.vertices[f.indices[at]];
        for (int k = 1; k + 1 < count; ++k) {
            volume += Qx3DPoint::dot(p0, Qx3DPoint::cross(f.vertices[f.indices[at + k]],
                                                          f.vertices[f.indices[at + k + 1]])) / 6.0;
        }
        at += count;
    }
    return volume;
}

// Each directed edge used once, each with its reverse, and a positive
// enclosed volume: a closed surface whose faces all face outwards.
inline void expectClosedOutwards(const QxIndexedFaces& f)
{
    std::set<std::pair<int, int>> edges;
    std::size_t at = 0;
    for (int count : f.counts) {
        for (int k = 0; k < count; ++k) {
            const int a = f.indices[at + k];
            const int b = f.indices[at + (k + 1) % count];
            EXPECT_TRUE(edges.insert({a, b}).second) << "edge " << a << "-" << b << " used twice";
        }
        at += count;
    }
    for (const auto& [a, b] : edges) {
        EXPECT_TRUE(edges.count({b, a})) << "edge " << a << "-" << b << " has no twin";
    }
    EXPECT_GT(signedVolume(f), 0.0);
}

// Every face's normal points away from `centre` (convex solids).
inline void expectFacesAwayFrom(const QxIndexedFaces& f, const Qx3DPoint& centre)
{
    for (std::size_t i = 0; i < f.counts.size(); ++i) {
        const std::vector<int> face = faceAt(f, i);
        Qx3DPoint middle;
        for (int v : face) {
            middle += f.vertices[v];
        }
        middle *= 1.0 / static_cast<double>(face.size());
        EXPECT_GT(Qx3DPoint::dot(faceNormal(f, face), middle - centre), 0.0) << "face " << i;
    }
}

// Vertex and face counts of the real triangle mesh built from the triangles.
struct MeshCounts {
    int vertices;
    int faces;
};
inline MeshCounts realMeshCounts(const QxTriangleCorners& corners)
{
    QxTriangleMesh mesh;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        mesh.addTriangle(Qx3DTriangle(corners[i], corners[i + 1], corners[i + 2]), triangleMeshMergeTolerance);
    }
    mesh.buildTopology();
    return {mesh.getVertexCount(), mesh.getFaceCount()};
}

inline void expectNear(const Qx3DPoint& actual, const Qx3DPoint& expected, double tolerance = 1e-5)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace solid_test

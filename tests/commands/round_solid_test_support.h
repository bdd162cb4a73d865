#pragma once
// Helpers of the round generators' tests: placement matrices, corners indexed
// by position as the subdivision road numbers them, the closed-surface and
// orientation checks, and the triangle mesh the mesh road would build.

#include "commands/QxAddFigureRoads.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// T(origin) × Rz × Ry × Rx with the angles in degrees; no user system.
inline Qx3DTMatrix roundSolidPlacement(double x = 0, double y = 0, double z = 0, double ax = 0,
                                       double ay = 0, double az = 0)
{
    constexpr double perDegree = 0.0174532925199433;
    Qx3DTMatrix translation;
    makeTranslationMatrix(translation, x, y, z);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, ax * perDegree, ay * perDegree, az * perDegree);
    return translation * rotation;
}

// Faces by vertex index, vertices numbered in order of first use, corners
// within 5e-05 in every coordinate one vertex (none of the tests' corners lies
// near two vertices, so the first match is the only one).
struct QxRoundSolidIndexed {
    std::vector<Qx3DPoint> vertices;
    std::vector<std::vector<int>> faces;
};

inline QxRoundSolidIndexed roundSolidIndex(const QxPlacedFaces& placed)
{
    QxRoundSolidIndexed out;
    std::size_t corner = 0;
    for (const int count : placed.counts) {
        std::vector<int> face;
        for (int c = 0; c < count; ++c, ++corner) {
            const Qx3DPoint& p = placed.corners[corner];
            int found = -1;
            for (std::size_t v = 0; v < out.vertices.size() && found < 0; ++v) {
                const Qx3DPoint& q = out.vertices[v];
                if (std::abs(p.x - q.x) <= 5e-05 && std::abs(p.y - q.y) <= 5e-05 && std::abs(p.z - q.z) <= 5e-05)
                    found = static_cast<int>(v);
            }
            if (found < 0) {
                found = static_cast<int>(out.vertices.size());
                out.vertices.push_back(p);
            }
            face.push_back(found);
        }
        out.faces.push_back(face);
    }
    return out;
}

inline QxRoundSolidIndexed roundSolidIndex(const QxIndexedFaces& indexed)
{
    QxRoundSolidIndexed out;
    out.vertices = indexed.vertices;
    std::size_t at = 0;
    for (const int count : indexed.counts) {
        out.faces.emplace_back(indexed.indices.begin() + static_cast<std::ptrdiff_t>(at),
                               indexed.indices.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += static_cast<std::size_t>(count);
    }
    return out;
}

// The faces as the subdivision road closes them: repeated corners removed in
// their order, faces left with fewer than three corners dropped.
inline std::vector<std::vector<int>> roundSolidClosedFaces(const QxRoundSolidIndexed& solid)
{
    std::vector<std::vector<int>> out;
    for (const auto& face : solid.faces) {
        std::vector<int> kept;
        for (const int v : face) {
            bool seen = false;
            for (const int k : kept)
                seen = seen || k == v;
            if (!seen)
                kept.push_back(v);
        }
        if (kept.size() >= 3)
            out.push_back(kept);
    }
    return out;
}

struct QxRoundSolidCounts {
    int triangles = 0;
    int quads = 0;
};

inline QxRoundSolidCounts roundSolidCountFaces(const std::vector<std::vector<int>>& faces)
{
    QxRoundSolidCounts counts;
    for (const auto& face : faces)
        (face.size() == 3 ? counts.triangles : counts.quads) += 1;
    return counts;
}

// True when every directed edge is used once and its reverse once (a closed,
// consistently oriented surface).
inline bool roundSolidIsClosedAndConsistent(const std::vector<std::vector<int>>& faces)
{
    std::map<std::pair<int, int>, int> uses;
    for (const auto& face : faces)
        for (std::size_t c = 0; c < face.size(); ++c)
            ++uses[{face[c], face[(c + 1) % face.size()]}];
    for (const auto& [edge, count] : uses) {
        const auto reverse = uses.find({edge.second, edge.first});
        if (count != 1 || reverse == uses.end() || reverse->second != 1)
            return false;
    }
    return true;
}

// Six times the enclosed volume of fans from each face's first corner: positive
// when the closed surface faces outwards.
inline double roundSolidSignedVolume(const std::vector<Qx3DPoint>& vertices,
                                     const std::vector<std::vector<int>>& faces)
{
    double volume = 0.0;
    for (const auto& face : faces)
        for (std::size_t c = 1; c + 1 < face.size(); ++c) {
            const Qx3DPoint& a = vertices[static_cast<std::size_t>(face[0])];
            const Qx3DPoint& b = vertices[static_cast<std::size_t>(face[c])];
            const Qx3DPoint& d = vertices[static_cast<std::size_t>(face[c + 1])];
            volume += a.x * (b.y * d.z - b.z * d.y) - a.y * (b.x * d.z - b.z * d.x) + a.z * (b.x * d.y - b.y * d.x);
        }
    return volume;
}

// The triangle mesh the mesh road builds from the corners (1e-05, topology).
inline std::unique_ptr<QxTriangleMesh> roundSolidMesh(const std::vector<Qx3DPoint>& corners)
{
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        mesh->addTriangle(Qx3DTriangle(corners[i], corners[i + 1], corners[i + 2]), triangleMeshMergeTolerance);
    mesh->buildTopology();
    return mesh;
}

inline bool roundSolidMeshIsClosed(const QxTriangleMesh& mesh)
{
    for (const auto& edge : mesh.getEdges())
        if (edge->faceA == nullptr || edge->faceB == nullptr)
            return false;
    return true;
}

// Six times the volume of the triangles' cones from the origin: positive when
// a closed mesh faces outwards (triangles with coinciding corners add nothing).
inline double roundSolidTriangleVolume(const std::vector<Qx3DPoint>& corners)
{
    std::vector<std::vector<int>> faces;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        faces.push_back({static_cast<int>(i), static_cast<int>(i + 1), static_cast<int>(i + 2)});
    return roundSolidSignedVolume(corners, faces);
}

inline void roundSolidExpectNear(const Qx3DPoint& actual, const Qx3DPoint& expected)
{
    const auto tolerance = [](double v) { return 1e-6 * std::max(1.0, std::abs(v)); };
    EXPECT_NEAR(actual.x, expected.x, tolerance(expected.x));
    EXPECT_NEAR(actual.y, expected.y, tolerance(expected.y));
    EXPECT_NEAR(actual.z, expected.z, tolerance(expected.z));
}

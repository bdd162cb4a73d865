// Assembling a mesh from loose triangles gives the same mesh whether the open
// edges are looked up in the mesh's point grid or in the point index (the
// lookup every mesh used before the grid, and still uses once a caller takes
// the index): corners within the tolerance merge, fins, duplicates and
// crowded edge keys come out as before.
#include "figures/trimesh/QxTriangleMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double tolerance = 0.00005;
constexpr double cellBorder = 1.0 / 1024.0; // the grid's cell size

std::vector<Qx3DTriangle> gridTriangles(int side, double spacing, double wobble,
                                        unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-wobble, wobble);
    auto corner = [&](int i, int j) {
        // Every triangle gets its own copy of the corner, moved a little.
        return Qx3DPoint(i * spacing + jitter(random), j * spacing + jitter(random),
                         0.1 * ((i * 7 + j * 3) % 5) * spacing + jitter(random));
    };
    std::vector<Qx3DTriangle> out;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            out.emplace_back(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
            out.emplace_back(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
        }
    }
    return out;
}

// Everything that makes the mesh: positions, face corners, edge ends and
// faces by list position, the faces' accepted flags and the open edges.
std::string describe(const QxTriangleMesh& mesh, const std::vector<bool>& accepted) {
    std::map<const void*, int> at;
    for (std::size_t i = 0; i < mesh.getVertices().size(); ++i)
        at[mesh.getVertices()[i].get()] = static_cast<int>(i);
    for (std::size_t i = 0; i < mesh.getFaces().size(); ++i)
        at[mesh.getFaces()[i].get()] = static_cast<int>(i);
    at[nullptr] = -1;
    std::string out;
    for (bool a : accepted)
        out += a ? '1' : '0';
    out += "\n";
    for (const auto& v : mesh.getVertices())
        out += std::to_string(v->x) + "," + std::to_string(v->y) + "," + std::to_string(v->z) +
               " f" + std::to_string(at[v->face]) + "\n";
    for (const auto& e : mesh.getEdges())
        out += "e" + std::to_string(at[e->vertexA]) + ">" + std::to_string(at[e->vertexB]) +
               " " + std::to_string(at[e->faceA]) + "|" + std::to_string(at[e->faceB]) + "\n";
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    for (std::size_t f = 0; f < c0.size(); ++f)
        out += "t" + std::to_string(c0[f]) + " " + std::to_string(c1[f]) + " " +
               std::to_string(c2[f]) + "\n";
    out += "open " + std::to_string(mesh.getOpenEdgeIndex().getEntries().size());
    return out;
}

struct Assembly {
    const char* name;
    std::vector<Qx3DTriangle> triangles;
    // Added between the triangles; `half` also takes the point index half way.
    std::function<void(QxTriangleMesh&, std::size_t)> between;
    int expectedVertices; // after buildTopology
};

// Adds the triangles (taking the point index first when `viaIndex`), then
// finishes the topology; the description before and after.
std::array<std::string, 2> assemble(const Assembly& a, bool viaIndex) {
    QxTriangleMesh mesh;
    if (viaIndex)
        mesh.getOpenEdgeIndex();
    std::vector<bool> accepted;
    for (std::size_t t = 0; t < a.triangles.size(); ++t) {
        if (a.between)
            a.between(mesh, t);
        accepted.push_back(mesh.addTriangle(a.triangles[t], tolerance));
    }
    const std::string loose = describe(mesh, accepted);
    mesh.buildTopology();
    EXPECT_EQ(mesh.getVertexCount(), a.expectedVertices);
    return {loose, describe(mesh, accepted)};
}

TEST(TriangleMeshAssembly, GridLookupBuildsTheSameMeshAsThePointIndex) {
    const Qx3DPoint o(0, 0, 0), x(2, 0, 0), y(0, 1, 0), z(0, 0, 1), m(0.5, 0, 0), n(1.5, 0, 0);
    const Qx3DPoint far(1e30, 0, 0), farY(1e30, 1, 0);
    std::vector<Qx3DTriangle> fins = {{o, x, y}, {x, o, z}, {x, o, Qx3DPoint(0, -1, 0)},
                                      {o, x, y}, {x, o, y}};
    // Two open edges with the same key (0 -> 2 and 1.5 -> 0.5 sum to (2, 0, 0)):
    // the lookup of the third triangle's edge meets the older one, whose ends
    // differ, so that edge stays open and its corners get records of their
    // own (10 in all); the fourth triangle's edge meets the older one and joins.
    std::vector<Qx3DTriangle> crowded = {{o, x, y}, {n, m, z}, {m, n, Qx3DPoint(1, -1, 0)},
                                         {x, o, Qx3DPoint(1, -1, 1)}};
    // Corners too far out for any cell still join along their shared edge.
    std::vector<Qx3DTriangle> outside = {{o, far, farY}, {farY, far, Qx3DPoint(1e30, 0, 1)}};
    auto removeEveryFifth = [](QxTriangleMesh& mesh, std::size_t t) {
        if (t % 5 == 4 && mesh.getFaceCount() > 0) {
            QxTriangleMesh::FaceRef f(mesh.getFaces()[static_cast<std::size_t>(t % 3)].get(),
                                      &mesh);
            mesh.removeFace(f);
        }
    };
    auto takeIndexHalfWay = [](QxTriangleMesh& mesh, std::size_t t) {
        if (t == 100)
            mesh.getOpenEdgeIndex();
    };
    const Assembly cases[] = {
        {"corners within the tolerance merge", gridTriangles(12, 0.37, 0.2 * tolerance, 1), {},
         13 * 13},
        {"keys on cell borders", gridTriangles(10, cellBorder, 0.2 * tolerance, 2), {}, 11 * 11},
        {"corners just outside the tolerance stay apart",
         gridTriangles(3, 1.0, 1.5 * tolerance, 3), {}, 54},
        {"fins and duplicate faces", fins, {}, 8},
        {"crowded edge keys", crowded, {}, 10},
        {"points outside every cell", outside, {}, 4},
        {"faces removed while adding", gridTriangles(8, 0.5, 0.2 * tolerance, 4),
         removeEveryFifth, 68},
        {"point index taken half way", gridTriangles(10, 0.25, 0.2 * tolerance, 5),
         takeIndexHalfWay, 11 * 11},
    };
    for (const Assembly& a : cases) {
        SCOPED_TRACE(a.name);
        const auto viaGrid = assemble(a, false);
        const auto viaIndex = assemble(a, true);
        EXPECT_EQ(viaGrid[0], viaIndex[0]);
        EXPECT_EQ(viaGrid[1], viaIndex[1]);
    }
}

} // namespace

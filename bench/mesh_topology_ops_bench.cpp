// Orientation alignment, split by connectivity and export grouping on about
// 10^6 triangles of a torus grid. The orientation input has every third
// triangle turned over; the split input is the torus cut into four tube
// pieces; the export input carries texture coordinates with a seam where the
// parameters wrap. With CGAL installed, its polygon-soup orientation and its
// split into connected components run on the same triangles.

#include "mesh/QxMeshDetach.h"
#include "mesh/QxMeshExportGroups.h"
#include "mesh/QxMeshOrienter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

constexpr int ringCount = 1000; // around the torus
constexpr int tubeCount = 500;  // around the tube: 2 x 1000 x 500 = 10^6 triangles
// With 1000 rings, the squares of rings 249, 499, 749 and 999 are dropped, which leaves four
// pieces of 249 rings each.
constexpr int pieceRings = 250; // the split input drops one ring of squares every 250

struct Soup {
    // Point (i, j) is stored at i * tubeCount + j, the order that the index lambda in makeTorus
    // relies on.
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    std::vector<std::array<float, 2>> uv; // per point
};

// The torus grid; `skip` drops the squares of every ring i with
// i % pieceRings == pieceRings - 1; `flipEvery` turns every n-th triangle over.
Soup makeTorus(bool skip, int flipEvery) {
    Soup s;
    const double pi = 3.14159265358979;
    for (int i = 0; i < ringCount; ++i) {
        const double a = 2.0 * pi * i / ringCount;
        for (int j = 0; j < tubeCount; ++j) {
            const double b = 2.0 * pi * j / tubeCount;
            const double r = 3.0 + std::cos(b);
            s.points.emplace_back(r * std::cos(a), r * std::sin(a), std::sin(b));
            // The parameters stay below 1, with 0.999 the largest for i, because the wrap reuses
            // the points of ring 0. The texture seam is therefore made later, per corner, in
            // textured().
            s.uv.push_back({static_cast<float>(i) / ringCount, static_cast<float>(j) / tubeCount});
        }
    }
    // The remainders close the grid: index(1000, 500) is point 0. Neither argument may be
    // negative.
    auto index = [](int i, int j) {
        return static_cast<std::int32_t>((i % ringCount) * tubeCount + j % tubeCount);
    };
    int n = 0;
    auto add = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        // The counter runs over triangles, not squares. With flipEvery = 3, triangles 2, 5, 8 and
        // so on are turned, 333333 in all; with 0 none are and the counter stands still.
        const bool flip = flipEvery > 0 && n++ % flipEvery == flipEvery - 1;
        s.c0.push_back(a);
        // Swapping the last two corners reverses the winding but keeps the first corner and the
        // shape.
        s.c1.push_back(flip ? c : b);
        s.c2.push_back(flip ? b : c);
    };
    for (int i = 0; i < ringCount; ++i) {
        // Only squares are left out, never points, and the neighbouring rings still use the points
        // on both sides of a gap. Dropping ring 999 also removes the wrap back to ring 0, which
        // would otherwise join the first and last pieces.
        if (skip && i % pieceRings == pieceRings - 1)
            continue;
        for (int j = 0; j < tubeCount; ++j) {
            add(index(i, j), index(i + 1, j), index(i + 1, j + 1));
            add(index(i, j), index(i + 1, j + 1), index(i, j + 1));
        }
    }
    return s;
}

// Built once on first use and shared by the orienter and the CGAL run, so both get identical
// input. Each benchmark asks for it before its loop, which keeps the construction out of the time.
const Soup& flippedSoup() {
    static const Soup s = makeTorus(false, 3);
    return s;
}

std::unique_ptr<QxTriangleMesh> buildMesh(const Soup& s) {
    auto m = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    m->build(accepted, s.points, s.c0, s.c1, s.c2);
    return m;
}

const QxTriangleMesh& pieces() {
    static const std::unique_ptr<QxTriangleMesh> mesh = buildMesh(makeTorus(true, 0));
    return *mesh;
}

// The coordinates are appended in the order of the triangle lists that the mesh is built from, one
// entry per triangle.
struct Textured {
    std::unique_ptr<QxTriangleMesh> mesh;
    QxTriangleTexCoordsList coords;
};

const Textured& textured() {
    static const Textured t = [] {
        Textured out;
        const Soup s = makeTorus(false, 0);
        out.mesh = buildMesh(s);
        // Corner values from the points' parameters; where a triangle crosses
        // the wrap its corners past it count from 1, which makes the seam.
        for (std::size_t i = 0; i < s.c0.size(); ++i) {
            auto c = std::make_unique<QxTriangleTexCoords>();
            const std::int32_t corner[3] = {s.c0[i], s.c1[i], s.c2[i]};
            // The first corner is the reference for the wrap test. As no triangle is flipped here,
            // it is always grid point (i, j), which has the lowest parameters of its square.
            const auto& first = s.uv[static_cast<std::size_t>(corner[0])];
            for (int k = 0; k < 3; ++k) {
                auto uv = s.uv[static_cast<std::size_t>(corner[k])];
                // Without a wrap, corners differ by at most 1/1000 in u and 1/500 in v, so a drop
                // of more than half can only be the wrap. At i = 999 the first corner has 0.999
                // and a corner on ring 0 has 0.0, which becomes 1.0. Without this the texture
                // would run backwards across the whole image in those triangles.
                if (uv[0] < first[0] - 0.5f)
                    uv[0] += 1.0f;
                if (uv[1] < first[1] - 0.5f)
                    uv[1] += 1.0f;
                c->u[k] = uv[0];
                c->v[k] = uv[1];
            }
            out.coords.push_back(std::move(c));
        }
        return out;
    }();
    return t;
}

void BM_MeshOrienterComputeFlips(benchmark::State& state) {
    const Soup& s = flippedSoup();
    const std::size_t count = s.c0.size();
    for (auto _ : state) {
        // A new orienter per iteration, so the time includes feeding in all the triangles as well
        // as finding the flips.
        QxMeshOrienter orienter;
        for (std::size_t t = 0; t < count; ++t) {
            const std::int32_t c[3] = {s.c0[t], s.c1[t], s.c2[t]};
            float x[3], y[3], z[3];
            for (int k = 0; k < 3; ++k) {
                const Qx3DPoint& p = s.points[static_cast<std::size_t>(c[k])];
                // The torus reaches 4 from the axis in x and y and 1 in z, so the shifts bring the
                // coordinates to about 0 to 8 and 0 to 2.
                x[k] = static_cast<float>(p.x + 4.0);
                y[k] = static_cast<float>(p.y + 4.0);
                z[k] = static_cast<float>(p.z + 1.0);
            }
            orienter.addTriangle(x, y, z, static_cast<std::int32_t>(t));
        }
        // Runs once all triangles are in, since the edges of a triangle added later would be
        // missed, and before the flips are computed.
        orienter.markSeamEdges();
        std::vector<bool> flips;
        orienter.computeFlips(flips);
        benchmark::DoNotOptimize(flips.size());
    }
    state.counters["triangles"] = static_cast<double>(count);
}
BENCHMARK(BM_MeshOrienterComputeFlips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SplitMeshByConnectivity(benchmark::State& state) {
    const QxTriangleMesh& mesh = pieces();
    // Both totals are declared outside the loop so that the last iteration's values reach the
    // counters.
    std::size_t pieceCount = 0;
    std::size_t pieceTriangles = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QxTriangleMesh>> out;
        std::vector<std::vector<int>> indices;
        splitMeshByConnectivity(mesh, out, indices);
        benchmark::DoNotOptimize(out.data());
        pieceCount = out.size();
        // Restarted in each iteration, or the sum would grow with the number of iterations.
        pieceTriangles = 0;
        for (const auto& piece : out)
            pieceTriangles += piece->getFaceCount();
    }
    state.counters["triangles"] = static_cast<double>(mesh.getFaceCount());
    state.counters["pieces"] = static_cast<double>(pieceCount);
    // A check on the result: the four pieces hold 4 x 249 x 500 x 2 = 996000 triangles, and the
    // CGAL run reports the same counters for comparison.
    state.counters["piece_triangles"] = static_cast<double>(pieceTriangles);
}
BENCHMARK(BM_SplitMeshByConnectivity)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildExportGroups(benchmark::State& state) {
    const Textured& t = textured();
    for (auto _ : state) {
        // The output lists are new in each iteration, so their allocation and release are part of
        // the measured time.
        std::vector<std::vector<int>> vertices, triangles;
        std::vector<std::vector<float>> u, v;
        std::array<std::vector<std::vector<int>>, 3> corners;
        buildExportGroups(*t.mesh, vertices, u, v, corners, triangles, &t.coords, nullptr);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(t.mesh->getFaceCount());
}
BENCHMARK(BM_BuildExportGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

void BM_CgalOrientPolygonSoup(benchmark::State& state) {
    const Soup& s = flippedSoup();
    std::vector<Kernel::Point_3> points;
    for (const Qx3DPoint& p : s.points)
        points.emplace_back(p.x, p.y, p.z);
    std::vector<std::array<std::size_t, 3>> polygons;
    for (std::size_t t = 0; t < s.c0.size(); ++t)
        polygons.push_back({static_cast<std::size_t>(s.c0[t]), static_cast<std::size_t>(s.c1[t]),
                            static_cast<std::size_t>(s.c2[t])});
    for (auto _ : state) {
        state.PauseTiming();
        // The orientation rewrites both the points and the polygons. Each iteration gets untimed
        // copies; otherwise every one after the first would find the soup already oriented.
        auto p = points;
        auto f = polygons;
        state.ResumeTiming();
        CGAL::Polygon_mesh_processing::orient_polygon_soup(p, f);
        benchmark::DoNotOptimize(f.data());
    }
    state.counters["triangles"] = static_cast<double>(polygons.size());
}
BENCHMARK(BM_CgalOrientPolygonSoup)->Unit(benchmark::kMillisecond)->UseRealTime();

// One new mesh per connected piece, as splitMeshByConnectivity makes.
void BM_CgalSplitConnectedComponents(benchmark::State& state) {
    const QxTriangleMesh& mesh = pieces();
    SurfaceMesh sm;
    std::vector<SurfaceMesh::Vertex_index> vertices;
    // Vertices are added in the mesh's own order, so the corner indices read below can be used
    // directly to look up their handles.
    for (const auto& v : mesh.getVertices())
        vertices.push_back(sm.add_vertex(Kernel::Point_3(v->x, v->y, v->z)));
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    for (std::size_t t = 0; t < c0.size(); ++t)
        sm.add_face(vertices[static_cast<std::size_t>(c0[t])],
                    vertices[static_cast<std::size_t>(c1[t])],
                    vertices[static_cast<std::size_t>(c2[t])]);
    std::size_t pieceCount = 0;
    std::size_t pieceTriangles = 0;
    for (auto _ : state) {
        std::vector<SurfaceMesh> out;
        // The source mesh is only read, so one copy built before the loop serves all iterations.
        CGAL::Polygon_mesh_processing::split_connected_components(sm, out);
        benchmark::DoNotOptimize(out.data());
        pieceCount = out.size();
        pieceTriangles = 0;
        for (const SurfaceMesh& piece : out)
            pieceTriangles += piece.number_of_faces();
    }
    state.counters["triangles"] = static_cast<double>(sm.number_of_faces());
    state.counters["pieces"] = static_cast<double>(pieceCount);
    state.counters["piece_triangles"] = static_cast<double>(pieceTriangles);
}
BENCHMARK(BM_CgalSplitConnectedComponents)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();

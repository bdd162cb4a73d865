// The boolean of two offset spheres of 10^3, 10^4 and 10^5 triangles each, in
// the three modes (split, product, union), on inputs of the normalised size
// the boolean command hands to the core (about 100 units across).

#include "figures/trimesh/QxBooleanMesh.h"
#include "figures/trimesh/QxMeshBoolean.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

// Builds closed spheres from plain point and index lists and times boolean operations on them.
// makeSphereGrid is the single source of geometry: makeSphere loads its lists into a QxBooleanMesh
// and, when KM_BENCH_WITH_CGAL is defined, makeCgalSphere loads the same lists into a CGAL mesh,
// so both benchmarks work on identical triangles. The inputs are made once per benchmark call,
// ahead of the timed loop, and every iteration starts with empty outputs.
constexpr double pi = 3.14159265358979;

// Triangle t has the corners points[c0[t]], points[c1[t]] and points[c2[t]], so the three index
// lists must stay equally long.
struct SphereGrid {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
};

// A latitude-longitude sphere of about `triangles` triangles, counter-clockwise
// seen from outside, turned by `tilt` about x so that the two spheres share no
// grid lines.
SphereGrid makeSphereGrid(int triangles, const Qx3DPoint& centre, double radius, double tilt) {
    // The grid has 2 * slices * slices triangles, hence the square root of half the request. For
    // 1000 this gives 22 slices, 23 stacks and 968 triangles; for 100000 it gives 224 slices and
    // 100352. The minimum of 4 keeps tiny requests a solid body.
    const int slices = std::max(4, static_cast<int>(std::lround(std::sqrt(triangles / 2.0))));
    const int stacks = slices + 1;
    SphereGrid g;
    const double ct = std::cos(tilt), st = std::sin(tilt);
    // The tilt is applied before the centre is added, so each sphere turns about its own centre
    // and stays where it was put.
    auto put = [&](double x, double y, double z) {
        g.points.emplace_back(centre.x + x, centre.y + y * ct - z * st, centre.z + y * st + z * ct);
    };
    put(0.0, 0.0, radius); // north pole
    for (int i = 1; i < stacks; ++i) {
        const double theta = pi * i / stacks;
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * pi * j / slices;
            put(radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                radius * std::cos(theta));
        }
    }
    put(0.0, 0.0, -radius); // south pole
    const auto south = static_cast<std::int32_t>(g.points.size() - 1);
    // Ring i runs from 1 to stacks - 1 and starts after the north pole at index 0. The modulo
    // takes j + 1 back to 0 on the last slice, so the seam shares its vertices and the surface is
    // closed: with 22 slices, ring(1, 22) is 1, the same as ring(1, 0).
    auto ring = [slices](int i, int j) { return 1 + (i - 1) * slices + (j % slices); };
    auto tri = [&](int a, int b, int c) {
        g.c0.push_back(a);
        g.c1.push_back(b);
        g.c2.push_back(c);
    };
    for (int j = 0; j < slices; ++j) {
        tri(0, ring(1, j), ring(1, j + 1));
        for (int i = 1; i + 1 < stacks; ++i) {
            tri(ring(i, j), ring(i + 1, j), ring(i + 1, j + 1));
            tri(ring(i, j), ring(i + 1, j + 1), ring(i, j + 1));
        }
        // The later corner comes first here, the reverse of the north fan, because the outside of
        // this cap is seen from below.
        tri(south, ring(stacks - 1, j + 1), ring(stacks - 1, j));
    }
    return g;
}

std::unique_ptr<QxBooleanMesh> makeSphere(int triangles, const Qx3DPoint& centre, double tilt) {
    const SphereGrid g = makeSphereGrid(triangles, centre, 40.0, tilt);
    auto mesh = std::make_unique<QxBooleanMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, g.points, g.c0, g.c1, g.c2);
    return mesh;
}

// The centres lie about 26.9 apart and both radii are 40, so the surfaces are sure to cross.
// Together the spheres span x from -52 to 53.
const Qx3DPoint centreA(-12.0, 3.0, -2.0);
const Qx3DPoint centreB(13.0, -4.0, 5.0);

void BM_MeshBoolean(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    // A named object, so it lives until the function returns and covers the whole loop.
    const ThreadCount threads(static_cast<int>(state.range(2)));
    const auto a = makeSphere(triangles, centreA, 0.0);
    const auto b = makeSphere(triangles, centreB, 0.8);
    std::size_t pieces = 0;
    for (auto _ : state) {
        // Declared inside the loop, so each run starts with empty lists; freeing the pieces is
        // part of the measured time.
        std::vector<std::unique_ptr<QxTriangleMesh32>> piecesOfA;
        std::vector<std::unique_ptr<QxTriangleMesh32>> piecesOfB;
        meshBoolean(*b, *a, piecesOfA, piecesOfB, mode);
        pieces = piecesOfA.size() + piecesOfB.size();
        if (pieces == 0) {
            // SkipWithError does not leave the loop by itself, so the break is needed.
            state.SkipWithError("the boolean gave no pieces");
            break;
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["faces"] = static_cast<double>(a->getFaceCount());
    // Items are input triangles. Both spheres come from the same count, so twice the faces of a
    // covers the pair.
    state.SetItemsProcessed(state.iterations() * 2 * a->getFaceCount());
}
BENCHMARK(BM_MeshBoolean)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}, threadCounts()})
    ->ArgNames({"triangles", "mode", "threads"})
    ->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

SurfaceMesh makeCgalSphere(int triangles, const Qx3DPoint& centre, double tilt) {
    const SphereGrid g = makeSphereGrid(triangles, centre, 40.0, tilt);
    SurfaceMesh mesh;
    // Maps grid indices to CGAL's vertex handles, so neighbouring faces share vertices and the
    // mesh is closed.
    std::vector<SurfaceMesh::Vertex_index> v;
    v.reserve(g.points.size());
    for (const Qx3DPoint& p : g.points) {
        v.push_back(mesh.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
    }
    for (std::size_t t = 0; t < g.c0.size(); ++t) {
        mesh.add_face(v[static_cast<std::size_t>(g.c0[t])], v[static_cast<std::size_t>(g.c1[t])],
                      v[static_cast<std::size_t>(g.c2[t])]);
    }
    return mesh;
}

// Serial: compare it with the 1-thread rows.
void BM_CgalCorefineUnion(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const SurfaceMesh a = makeCgalSphere(triangles, centreA, 0.0);
    const SurfaceMesh b = makeCgalSphere(triangles, centreB, 0.8);
    for (auto _ : state) {
        // Corefinement changes its input meshes, so each run needs fresh copies. Their cost is
        // included in the time.
        SurfaceMesh copyA = a;
        SurfaceMesh copyB = b;
        SurfaceMesh out;
        const bool ok =
            CGAL::Polygon_mesh_processing::corefine_and_compute_union(copyA, copyB, out);
        if (!ok) {
            state.SkipWithError("CGAL's union failed");
            break;
        }
        benchmark::DoNotOptimize(out.number_of_faces());
    }
    state.SetItemsProcessed(state.iterations() * 2 *
                            static_cast<std::int64_t>(a.number_of_faces()));
}
BENCHMARK(BM_CgalCorefineUnion)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("triangles")
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace
KM_BENCHMARK_MAIN_WITH_BUSY_CORES();

// Triangle-count reduction: the whole collapse sequence of a bumpy closed
// torus of 10^5 and 10^6 triangles, and a sweep of every level up and down;
// against meshoptimizer's simplify and CGAL's edge-collapse simplification
// down to 1 % of the triangles. One relaxation iteration of a polygonized
// metaball mesh of about 10^5 vertices.

#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleReductionData.h"
#include "geometry/Qx3DTriangle.h"
#include "mesh/QxMetaSurfaceRelaxation.h"
#include "mesh/QxTriangleReduction.h"
#include "metaball/QxMetaBallElement.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#ifdef KM_BENCH_WITH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif
#ifdef KM_BENCH_WITH_CGAL
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_ratio_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>
#endif

namespace {

// A bumpy closed torus of about `triangles` triangles as an indexed list.
struct IndexedTorus {
    // Points lie ring after ring, so grid point (i, j) sits at index i * nv + j.
    std::vector<Qx3DPoint> points;
    // Entry t of the three lists together names the corners of triangle t as indices into points.
    std::vector<std::int32_t> c0, c1, c2;
};

// The grid gets about four times as many steps around the torus as around the tube, and the
// rounding down makes the count slightly smaller than asked. For 100000, nv = int(sqrt(12500)) =
// 111 and nu = 100000 / 222 = 450, which gives 2 x 450 x 111 = 99900 triangles. The argument must
// be at least 8, since a smaller one makes nv 0 and the next line divides by it.
IndexedTorus makeTorus(std::int64_t triangles) {
    const int nv = static_cast<int>(std::sqrt(static_cast<double>(triangles) / 8.0));
    const int nu = static_cast<int>(triangles / (2 * nv));
    IndexedTorus t;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            const double u = 2.0 * std::numbers::pi * i / nu;
            const double v = 2.0 * std::numbers::pi * j / nv;
            // The factors 13, 5 and 29 are whole numbers, so the bumps meet where u and v wrap and
            // the surface closes. The radius stays within 0.93 to 1.07, well below 3.0, so the
            // tube never reaches the axis.
            const double r = 1.0 + 0.05 * std::sin(13.0 * u + 5.0 * v) + 0.02 * std::cos(29.0 * u);
            t.points.emplace_back((3.0 + r * std::cos(v)) * std::cos(u),
                                  (3.0 + r * std::cos(v)) * std::sin(u), r * std::sin(v));
        }
    }
    // Wraps both directions, so the last row joins the first without duplicated points: with nu =
    // 450 and nv = 111, at(450, 111) is point 0.
    auto at = [&](int i, int j) { return ((i + nu) % nu) * nv + (j + nv) % nv; };
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            // Both triangles of a square share the diagonal from (i, j) to (i + 1, j + 1) and run
            // along it in opposite directions, so the whole surface has one consistent winding.
            t.c0.push_back(at(i, j));
            t.c1.push_back(at(i + 1, j));
            t.c2.push_back(at(i + 1, j + 1));
            t.c0.push_back(at(i, j));
            t.c1.push_back(at(i + 1, j + 1));
            t.c2.push_back(at(i, j + 1));
        }
    }
    return t;
}

// Callers size their selections from the faces of the finished mesh and not from the lists, so the
// per-triangle result in accepted is dropped here.
std::unique_ptr<QxTriangleMesh> buildMesh(const IndexedTorus& t) {
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, t.points, t.c0, t.c1, t.c2);
    mesh->buildTopology();
    return mesh;
}

// The reduction works on the mesh it is given, so each iteration builds its own from the same
// torus while the clock is stopped.
void BM_ComputeTriangleReduction(benchmark::State& state) {
    const IndexedTorus torus = makeTorus(state.range(0));
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QxTriangleMesh> mesh = buildMesh(torus);
        const std::vector<bool> all(mesh->getFaces().size(), true);
        QxTriangleReductionData data;
        state.ResumeTiming();
        computeTriangleReduction(*mesh, data, all);
        state.PauseTiming();
        steps = data.getStepCount();
        // The tags are removed while the mesh still exists; this and the release of the mesh stay
        // outside the measured time.
        deleteReductionVertexTags(*mesh);
        mesh.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(steps);
    // Items are input triangles, not collapse steps; the steps have their own counter.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(torus.c0.size()));
}
// One iteration is fixed because a run covers the whole collapse sequence and would otherwise be
// repeated to fill the library's minimum time.
BENCHMARK(BM_ComputeTriangleReduction)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every step applied, then every step undone.
void BM_SetLevelSweep(benchmark::State& state) {
    const IndexedTorus torus = makeTorus(state.range(0));
    std::unique_ptr<QxTriangleMesh> mesh = buildMesh(torus);
    QxTriangleReductionData data;
    // The sequence is computed once, ahead of the timed loop, which then only replays it through
    // setLevel.
    computeTriangleReduction(*mesh, data, std::vector<bool>(mesh->getFaces().size(), true));
    const std::int32_t steps = data.getStepCount();
    for (auto _ : state) {
        data.setLevel(steps, *mesh);
        // Returning to level 0 gives the next iteration the same starting state and leaves the
        // mesh unreduced for the tag removal after the loop.
        data.setLevel(0, *mesh);
    }
    deleteReductionVertexTags(*mesh);
    // Each step counts twice, once applied and once undone.
    state.SetItemsProcessed(state.iterations() * 2 * steps);
}
BENCHMARK(BM_SetLevelSweep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The reduced mesh of a mid level, built after the sequence.
void BM_BuildReducedMesh(benchmark::State& state) {
    const IndexedTorus torus = makeTorus(state.range(0));
    std::unique_ptr<QxTriangleMesh> mesh = buildMesh(torus);
    QxTriangleReductionData data;
    computeTriangleReduction(*mesh, data, std::vector<bool>(mesh->getFaces().size(), true));
    // The level is set before the loop, so the time covers only building the reduced mesh, not the
    // collapses that lead to it.
    data.setLevel(data.getStepCount() / 2, *mesh);
    for (auto _ : state) {
        QxTriangleMesh reduced;
        buildReducedMesh(*mesh, reduced);
        benchmark::DoNotOptimize(reduced.getFaceCount());
    }
    // As in the sweep, the mesh is back at level 0 before its tags are deleted.
    data.setLevel(0, *mesh);
    deleteReductionVertexTags(*mesh);
}
BENCHMARK(BM_BuildReducedMesh)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_MESHOPTIMIZER
void BM_MeshoptSimplify(benchmark::State& state) {
    const IndexedTorus torus = makeTorus(state.range(0));
    // Packed x, y, z triples, which is why the stride passed below is three floats.
    std::vector<float> positions;
    for (const Qx3DPoint& p : torus.points) {
        positions.push_back(static_cast<float>(p.x));
        positions.push_back(static_cast<float>(p.y));
        positions.push_back(static_cast<float>(p.z));
    }
    std::vector<unsigned int> indices;
    for (std::size_t t = 0; t < torus.c0.size(); ++t) {
        indices.push_back(static_cast<unsigned int>(torus.c0[t]));
        indices.push_back(static_cast<unsigned int>(torus.c1[t]));
        indices.push_back(static_cast<unsigned int>(torus.c2[t]));
    }
    // The simplifier needs room for the full index count in its destination, however small the
    // target is. The input arrays are left unchanged, so iterations can share them.
    std::vector<unsigned int> out(indices.size());
    for (auto _ : state) {
        // The target is given in indices: 299700 / 100 = 2997, or 999 of 99900 triangles. The
        // error limit of 1.0 is relative to the mesh extent, so it is loose enough to leave the
        // count as the main goal.
        const std::size_t n = meshopt_simplify(
            out.data(), indices.data(), indices.size(), positions.data(), torus.points.size(),
            3 * sizeof(float), indices.size() / 100, 1.0f, 0, nullptr);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(torus.c0.size()));
}
BENCHMARK(BM_MeshoptSimplify)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

#ifdef KM_BENCH_WITH_CGAL
void BM_CgalEdgeCollapse(benchmark::State& state) {
    using Kernel = CGAL::Simple_cartesian<double>;
    using Surface = CGAL::Surface_mesh<Kernel::Point_3>;
    const IndexedTorus torus = makeTorus(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The collapse edits the surface in place, so it is rebuilt for each iteration with the
        // clock stopped.
        Surface surface;
        std::vector<Surface::Vertex_index> v;
        for (const Qx3DPoint& p : torus.points)
            v.push_back(surface.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
        for (std::size_t t = 0; t < torus.c0.size(); ++t)
            surface.add_face(v[static_cast<std::size_t>(torus.c0[t])],
                             v[static_cast<std::size_t>(torus.c1[t])],
                             v[static_cast<std::size_t>(torus.c2[t])]);
        state.ResumeTiming();
        // The ratio is of edges, not triangles. On a closed triangle mesh there are exactly 1.5
        // edges per triangle, so 1 % of the edges is also 1 % of the triangles.
        CGAL::Surface_mesh_simplification::Count_ratio_stop_predicate<Surface> stop(0.01);
        benchmark::DoNotOptimize(CGAL::Surface_mesh_simplification::edge_collapse(surface, stop));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(torus.c0.size()));
}
BENCHMARK(BM_CgalEdgeCollapse)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

// One iteration (offsets, then move and projection) on the polygonized
// surface of one ball, about 10^5 vertices.
void BM_RelaxMetaSurfaceIteration(benchmark::State& state) {
    QxMetaSurface field(10.0, 10.0, 10.0, -10.0, -10.0, -10.0);
    QxMetaBallElement ball({Qx3DPoint(0.1, -0.2, 0.05), 2.0}, {200, 100, 50}, nullptr);
    field.addElement(&ball, nullptr, false);
    field.setVoxelSize(0.0105, 0.0105, 0.0105);
    field.polygonize();
    QxTriangleMesh mesh;
    for (const QxMetaPolygon* polygon : field.collectPolygons()) {
        auto corner = [&](int k) {
            const QxMetaVertex* v = polygon->getVertex(k);
            return Qx3DPoint(v->x, v->y, v->z);
        };
        // Cuts the polygon into a fan around corner 0: four corners give (0, 1, 2) and (0, 2, 3),
        // and fewer than three give nothing.
        for (int k = 2; k < polygon->getCount(); ++k)
            mesh.addTriangle(Qx3DTriangle(corner(0), corner(k - 1), corner(k)), 1e-5);
    }
    mesh.buildTopology();
    // Positions before any relaxation, put back ahead of each iteration so that every one does the
    // same work instead of starting from an already relaxed mesh.
    std::vector<Qx3DPoint> start;
    for (const auto& v : mesh.getVertices())
        start.emplace_back(v->x, v->y, v->z);
    const double tol = 0.1 * 0.0105;
    std::vector<Qx3DPoint> offsets;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < start.size(); ++i)
            mesh.getVertices()[i]->set(start[i].x, start[i].y, start[i].z);
        state.ResumeTiming();
        // The offsets of the whole mesh are computed before any vertex moves, so no vertex sees a
        // neighbour's new position.
        computeRelaxOffsets(mesh, offsets);
        projectRelaxedVertices(mesh, field, offsets, tol);
    }
    state.counters["vertices"] = static_cast<double>(start.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(start.size()));
    // The field was given the address of a local that is declared after it and so destroyed first;
    // the ball is taken out before that happens.
    field.removeElement(&ball, nullptr);
}
BENCHMARK(BM_RelaxMetaSurfaceIteration)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

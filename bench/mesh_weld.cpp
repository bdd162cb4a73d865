// The weld of "三角形メッシュ作成" (32862): 10^3 mesh figures of 10^3
// triangles each (10^6 triangles) welded into one mesh figure, against
// OpenMesh building the same triangle soup (vertices looked up by position)
// when it is installed.

#include "commands/document/QxMeshFromFiguresCommand.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#ifdef KM_BENCH_WITH_OPENMESH
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#endif

namespace {

// Mesh k of `count`: a strip of `triangles` triangles in row k, its first
// column on the last column of mesh k - 1 so that neighbours share corners.
std::vector<Qx3DTriangle> weldBenchStrip(int k, int triangles) {
    std::vector<Qx3DTriangle> out;
    const int columns = triangles / 2;
    const double x0 = static_cast<double>(k) * columns;
    for (int i = 0; i < columns; ++i) {
        const double x = x0 + i;
        out.emplace_back(Qx3DPoint(x, 0, 0), Qx3DPoint(x + 1, 0, 0), Qx3DPoint(x, 1, 0));
        out.emplace_back(Qx3DPoint(x + 1, 0, 0), Qx3DPoint(x + 1, 1, 0), Qx3DPoint(x, 1, 0));
    }
    return out;
}

std::vector<std::unique_ptr<QxTriangleMeshFigure>> weldBenchFigures(int count, int triangles) {
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    for (int k = 0; k < count; ++k) {
        auto mesh = std::make_unique<QxTriangleMeshShape>();
        mesh->addTriangleList(weldBenchStrip(k, triangles));
        mesh->buildTopology();
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        figure->setShape(mesh.release());
        figures.push_back(std::move(figure));
    }
    return figures;
}

void BM_WeldMeshFigures(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int triangles = static_cast<int>(state.range(1));
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> owned = weldBenchFigures(count, triangles);
    std::vector<QxModelFigure*> figures;
    for (auto& f : owned)
        figures.push_back(f.get());
    for (auto _ : state) {
        QxWeldedMesh welded = weldFiguresIntoMesh(figures, 0);
        benchmark::DoNotOptimize(welded.figure->getTriangleCount());
    }
    state.SetItemsProcessed(state.iterations() * count * triangles);
}
BENCHMARK(BM_WeldMeshFigures)
    ->Args({100, 1000})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OPENMESH
// The same soup into an OpenMesh triangle mesh, corners shared through an
// exact position map (OpenMesh has no tolerance weld of its own).
void BM_OpenMeshBuildSoup(benchmark::State& state) {
    using Mesh = OpenMesh::TriMesh_ArrayKernelT<>;
    const int count = static_cast<int>(state.range(0));
    const int triangles = static_cast<int>(state.range(1));
    std::vector<Qx3DTriangle> soup;
    for (int k = 0; k < count; ++k) {
        const std::vector<Qx3DTriangle> strip = weldBenchStrip(k, triangles);
        soup.insert(soup.end(), strip.begin(), strip.end());
    }
    for (auto _ : state) {
        Mesh mesh;
        std::map<std::tuple<double, double, double>, Mesh::VertexHandle> vertices;
        const auto vertexOf = [&](const Qx3DPoint& p) {
            const auto key = std::make_tuple(p.x, p.y, p.z);
            auto found = vertices.find(key);
            if (found != vertices.end())
                return found->second;
            const Mesh::VertexHandle h = mesh.add_vertex(
                Mesh::Point(static_cast<float>(p.x), static_cast<float>(p.y),
                            static_cast<float>(p.z)));
            vertices.emplace(key, h);
            return h;
        };
        for (const Qx3DTriangle& t : soup)
            mesh.add_face(vertexOf(t.getVertex0()), vertexOf(t.getVertex1()),
                          vertexOf(t.getVertex2()));
        benchmark::DoNotOptimize(mesh.n_faces());
    }
    state.SetItemsProcessed(state.iterations() * count * triangles);
}
BENCHMARK(BM_OpenMeshBuildSoup)
    ->Args({100, 1000})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();

// "三角形メッシュから作成" (33168): a control mesh made from a triangle-mesh
// figure of 10^5 and 10^6 triangles with creases set from the angle between
// triangles and triangle pairs joined into quadrilaterals; against
// OpenSubdiv's topology refiner built from the same faces and crease edges
// when it is installed.

#include "commands/document/QxSDivFromMeshCommand.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_OSD
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

namespace {

// A terraced height field of n x n squares, two triangles each: flat
// terraces (pairs join into quads) with steep steps every eighth row (creased
// at the default smoothing angle of 60 degrees).
std::unique_ptr<QxTriangleMeshFigure> sdivFromMeshTerraces(int n) {
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(i, j, 2.0 * std::floor((j + 4) / 8));
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            c0.push_back(a);
            c1.push_back(a + 1);
            c2.push_back(a + n + 2);
            c0.push_back(a);
            c1.push_back(a + n + 2);
            c2.push_back(a + n + 1);
        }
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    mesh->build(accepted, points, c0, c1, c2);
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh.release());
    return figure;
}

void BM_SDivSurfaceFromMesh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<QxTriangleMeshFigure> figure = sdivFromMeshTerraces(n);
    for (auto _ : state) {
        std::unique_ptr<QxSDivSurfaceMesh> mesh =
            makeControlMeshFromMeshFigure(*figure, true, true, 45.0);
        benchmark::DoNotOptimize(mesh->faceCount);
    }
    state.SetItemsProcessed(state.iterations() * figure->getTriangleCount());
}
// 224^2 x 2 ≈ 10^5 and 708^2 x 2 ≈ 10^6 triangles.
BENCHMARK(BM_SDivSurfaceFromMesh)->Arg(224)->Arg(708)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OSD
// OpenSubdiv's Catmull-Clark topology refiner built from the same triangles
// and the same crease edges (computed once, outside the timing).
void BM_OpenSubdivRefinerFromTriangles(benchmark::State& state) {
    using namespace OpenSubdiv;
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<QxTriangleMeshFigure> figure = sdivFromMeshTerraces(n);
    QxTriangleMesh& mesh = *figure->getMesh();
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    std::vector<int> corners;
    for (std::size_t t = 0; t < c0.size(); ++t)
        corners.insert(corners.end(), {c0[t], c1[t], c2[t]});
    const std::vector<int> counts(c0.size(), 3);
    std::vector<int> creasePairs;
    const auto creases = computeMeshEdgeCreases(mesh, 60.0);
    for (std::size_t t = 0; t < creases.size(); ++t)
        for (int k = 0; k < 3; ++k)
            if (creases[t][static_cast<std::size_t>(k)]) {
                creasePairs.push_back(corners[3 * t + static_cast<std::size_t>(k)]);
                creasePairs.push_back(corners[3 * t + static_cast<std::size_t>((k + 1) % 3)]);
            }
    const std::vector<float> weights(creasePairs.size() / 2, 10.0f);
    Far::TopologyDescriptor desc;
    desc.numVertices = mesh.getVertexCount();
    desc.numFaces = static_cast<int>(counts.size());
    desc.numVertsPerFace = counts.data();
    desc.vertIndicesPerFace = corners.data();
    desc.numCreases = static_cast<int>(weights.size());
    desc.creaseVertexIndexPairs = creasePairs.data();
    desc.creaseWeights = weights.data();
    Sdc::Options sdc;
    sdc.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    for (auto _ : state) {
        std::unique_ptr<Far::TopologyRefiner> refiner(
            Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, sdc)));
        benchmark::DoNotOptimize(refiner->GetLevel(0).GetNumEdges());
    }
    state.SetItemsProcessed(state.iterations() * figure->getTriangleCount());
}
BENCHMARK(BM_OpenSubdivRefinerFromTriangles)->Arg(224)->Arg(708)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();

// The drag deformations' re-application as every mouse move of a drag does
// it (the last application undone, every selected vertex deformed anew and
// recorded), for the bend, the twist and the taper on grid meshes of 10^4,
// 10^5 and 10^6 vertices, plain and animated (the mesh in a joint, the keys
// written); the lattice mapping of 10^5 points on 2³, 4³ and 8³ lattices;
// and one lattice move on a 10^5-vertex mesh.

#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxBendHandler.h"
#include "operations/QxDirectionDeformHandler.h"
#include "operations/QxFFDHandler.h"
#include "geometry/QxFFDLattice.h"
#include "operations/QxHandleDeformHandler.h"

#include "bench_grid_mesh.h"
#include "bench_view_manager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// A grid mesh of about `vertices` vertices, selected whole; in a joint when
// animated.
QxTriangleMeshFigure* deformBenchMesh(CMy3DViewDoc& document, std::int64_t vertices,
                                      bool animated) {
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(vertices)))) - 1;
    QxTriangleMeshFigure* figure = benchGridMeshFigure(side);
    figure->select(true);
    document.addFigure(figure);
    if (animated) {
        auto* joint = new QxGroupNode(u"joint", 1);
        joint->updateTransforms();
        document.getGroupList().push_back(joint);
        joint->addMember(figure, false);
    }
    return figure;
}

enum DeformBenchKind { benchBend = 0, benchTwist = 1, benchTaper = 2 };

// Arguments: the kind, the vertex count, animated.
void BM_DragDeformReapply(benchmark::State& state) {
    const auto kind = static_cast<DeformBenchKind>(state.range(0));
    const bool animated = state.range(2) != 0;
    CMy3DViewDoc document((std::filesystem::temp_directory_path() / "km-deform-bench").string());
    BenchViewManager views(&document);
    QxTriangleMeshFigure* figure = deformBenchMesh(document, state.range(1), animated);
    const std::vector<QxModelFigure*> figures = {figure};
    std::unique_ptr<QxDragDeformHandler> handler;
    switch (kind) {
    case benchBend: {
        auto bend = std::make_unique<QxBendHandler>(views, animated);
        bend->setUp(figures, Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0));
        bend->setAmounts(60.0f, 1.0f, 0.0f);
        handler = std::move(bend);
        break;
    }
    case benchTwist: {
        auto twist = std::make_unique<QxTwistHandler>(views, animated);
        twist->setUp(figures, Qx3DPoint(1, 0, 0));
        twist->setAmounts(1.0, 90.0);
        handler = std::move(twist);
        break;
    }
    case benchTaper: {
        auto taper = std::make_unique<QxTaperHandler>(views, animated);
        taper->setUp(figures, Qx3DPoint(0, 1, 0), Qx3DPoint(0, 0, 1));
        taper->setAmounts(0.5, 0.5, 1.0);
        handler = std::move(taper);
        break;
    }
    }
    handler->beginTargetsChange();
    for (auto _ : state) {
        handler->undoAppliedDeformation();
        handler->applyDeformation();
    }
    handler->endTargetsChange();
    state.SetItemsProcessed(state.iterations() * state.range(1));
    handler.reset();
}
BENCHMARK(BM_DragDeformReapply)
    ->ArgNames({"kind", "vertices", "animated"})
    ->ArgsProduct({{benchBend, benchTwist, benchTaper}, {10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Arguments: points per axis of the lattice.
void BM_LatticeDeformPoints(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const double size[3] = {2, 2, 2};
    const double angles[3] = {0.2, 0.1, -0.3};
    QxFFDLattice lattice;
    lattice.build(count, count, count, size, angles, Qx3DPoint(0, 0, 0));
    for (Qx3DPoint& p : lattice.points)
        p += Qx3DPoint(0.05 * p.y, 0.05 * p.z, 0.05 * p.x);
    std::vector<Qx3DPoint> source;
    for (int i = 0; i < 100000; ++i)
        source.emplace_back(0.5 * std::sin(i * 0.37), 0.5 * std::cos(i * 0.11), 0.5 * std::sin(i * 0.07));
    std::vector<Qx3DPoint> points;
    for (auto _ : state) {
        points = source;
        benchmark::DoNotOptimize(lattice.deformPoints(points));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_LatticeDeformPoints)->ArgName("n")->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// One move of a lattice point of a 4³ lattice around a 10^5-vertex mesh.
void BM_LatticeMoveStep(benchmark::State& state) {
    CMy3DViewDoc document((std::filesystem::temp_directory_path() / "km-lattice-bench").string());
    BenchViewManager views(&document);
    QxTriangleMeshFigure* figure = deformBenchMesh(document, 100000, false);
    QxFFDHandler handler(views, false);
    const double angles[3] = {0, 0, 0};
    handler.setUp({figure}, angles, 4, 4, 4);
    handler.selectPoints({21});
    double z = 1;
    for (auto _ : state) {
        handler.applyMove(Qx3DPoint(0, 0, z));
        z = z == 1 ? 2 : 1;
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_LatticeMoveStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

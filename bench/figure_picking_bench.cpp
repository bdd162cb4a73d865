// Exact figure picking without GL: one pick ray against triangle meshes of
// 10^5 and 10^6 triangles in solid and wire-frame display, a subdivision
// surface of about 500,000 displayed triangles and a 1024 x 1024 height map
// in wire-frame display. The solid mesh is compared with Embree's ray query
// (its BVH build measured apart) when Embree is installed. The mesh picks
// also report the heap bytes per triangle that the first pick's picking
// hierarchy takes (pick_bytes).

#include "bench/bench_heap_bytes.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxLargeBlockCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "view/QxFigurePicking.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_EMBREE
#include <embree3/rtcore.h>
#endif

namespace {

// An n x n grid of squares (two triangles each) in the y-z plane over
// [-1, 1]^2, gently waved along x, facing the default view (along -x).
struct GridMesh {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
};

GridMesh gridMesh(int triangles) {
    const int n = static_cast<int>(std::ceil(std::sqrt(triangles / 2.0)));
    GridMesh g;
    g.points.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const double y = -1.0 + 2.0 * i / n;
            const double z = -1.0 + 2.0 * j / n;
            g.points.emplace_back(0.05 * std::sin(7 * y) * std::cos(5 * z), y, z);
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            g.c0.insert(g.c0.end(), {a, a});
            g.c1.insert(g.c1.end(), {a + 1, a + n + 2});
            g.c2.insert(g.c2.end(), {a + n + 2, a + n + 1});
        }
    }
    return g;
}

std::unique_ptr<QxTriangleMeshFigure> meshFigure(const GridMesh& g) {
    auto* mesh = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    mesh->build(accepted, g.points, g.c0, g.c1, g.c2);
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh);
    return figure;
}

// Heap bytes in use, less the freed large blocks kept for reuse.
std::int64_t heapInUse() {
    return benchHeapBytesInUse() - static_cast<std::int64_t>(qx_large_blocks::keptBytesNow());
}

// The default view on 800 x 600 pixels fitted to [-1, 1]^3.
QxCamera gridCamera() {
    QxCamera camera;
    camera.setViewRangeBySphere(Qx3DPoint(), std::sqrt(3.0), true);
    camera.setViewportSize(800, 600);
    return camera;
}

Qx3DSegment rayAt(const QxCamera& camera, const Qx3DPoint& p) {
    double px = 0.0;
    double py = 0.0;
    camera.worldToScreen(p, px, py);
    return camera.getScreenLine(px, py);
}

// A point just beside a grid line, so that the wire frame is hit too.
const Qx3DPoint target(0.0, 0.30001, 0.2);

// One ray cast at figures from a camera's view, with the pick's outputs.
struct BenchPick {
    BenchPick(const QxCamera& viewCamera, const Qx3DSegment& pickRay)
        : camera(viewCamera), probe(&camera), ray(pickRay) {}
    BenchPick(const BenchPick&) = delete;
    BenchPick& operator=(const BenchPick&) = delete;

    bool cast(QxModelFigure& figure, bool wireFrame) {
        return intersectRayWithFigure(point, normal, part, figure, ray, probe, wireFrame, 0);
    }

    const QxCamera camera;
    const QxPickToleranceProbe probe;
    const Qx3DSegment ray;
    Qx3DPoint point;
    Qx3DPoint normal;
    int part = 0;
};

// The grid camera's ray at the target.
BenchPick gridPick() {
    const QxCamera camera = gridCamera();
    return BenchPick(camera, rayAt(camera, target));
}

void BM_PickTriangleMesh(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const bool wireFrame = state.range(1) != 0;
    const auto figure = meshFigure(gridMesh(triangles));
    BenchPick pick = gridPick();
    const std::int64_t heapBefore = heapInUse();
    if (!pick.cast(*figure, wireFrame)) {
        state.SkipWithError("the ray misses the mesh");
        return;
    }
    state.counters["pick_bytes"] =
        static_cast<double>(heapInUse() - heapBefore) / static_cast<double>(triangles);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pick.cast(*figure, wireFrame));
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_PickTriangleMesh)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);

// The first pick after a change of the mesh: the picking hierarchy is built
// (faces only, or faces and edges for the wire frame), then the ray is cast.
void BM_PickAfterChange(benchmark::State& state) {
    const int triangles = static_cast<int>(state.range(0));
    const bool wireFrame = state.range(1) != 0;
    const auto figure = meshFigure(gridMesh(triangles));
    BenchPick pick = gridPick();
    for (auto _ : state) {
        figure->markChanged();
        benchmark::DoNotOptimize(pick.cast(*figure, wireFrame));
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_PickAfterChange)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// A control grid of 125 x 125 quads at level 2: 32 displayed triangles per
// quad, about 500,000 in all.
void BM_PickSubdivisionSurface(benchmark::State& state) {
    const int n = 125;
    std::vector<Qx3DPoint> positions;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            positions.emplace_back(0.0, -1.0 + 2.0 * i / n, -1.0 + 2.0 * j / n);
        }
    }
    std::vector<std::vector<std::int32_t>> faces;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            faces.push_back({a, a + n + 1, a + n + 2, a + 1});
        }
    }
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    if (!mesh->build(positions, faces, std::vector<std::int32_t>(faces.size(), 4), {}, {})) {
        state.SkipWithError("control mesh not built");
        return;
    }
    mesh->rebuildArrays();
    QxSDivSurfaceFigure figure;
    figure.setShape(mesh.release());
    BenchPick pick = gridPick();
    if (!pick.cast(figure, false)) {
        state.SkipWithError("the ray misses the surface");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pick.cast(figure, false));
    }
    state.counters["triangles"] = static_cast<double>(figure.getSubdividedTriangleCount());
}
BENCHMARK(BM_PickSubdivisionSurface)->Unit(benchmark::kMillisecond);

// 1024 x 1024 samples over [0, 2] x [0, 2], seen from above in wire frame.
void BM_PickHeightMapWireFrame(benchmark::State& state) {
    const std::uint32_t side = 1024;
    QxHeightRows rows(side, std::vector<float>(side));
    for (std::uint32_t r = 0; r < side; ++r) {
        for (std::uint32_t c = 0; c < side; ++c) {
            rows[r][c] = 0.05f * std::sin(0.02f * static_cast<float>(r + 2 * c));
        }
    }
    auto* field = new QxHeightField;
    field->setData(std::move(rows));
    const float cell = 2.0f / static_cast<float>(side - 1);
    field->setSize(cell, cell);
    field->updateTransform();
    QxHeightFieldFigure figure;
    figure.setShape(field);
    QxCamera camera;
    camera.viewAngle2 = -90.0;
    camera.setViewRangeBySphere(Qx3DPoint(1, 1, 0), 1.5, true);
    camera.setViewportSize(800, 600);
    BenchPick pick(camera,
                   Qx3DSegment({1.0 + cell * 0.01, 1.3, 10}, {1.0 + cell * 0.01, 1.3, -10}));
    for (auto _ : state) {
        benchmark::DoNotOptimize(pick.cast(figure, true));
    }
    state.SetItemsProcessed(state.iterations() * 2 * side * (side - 1));
}
BENCHMARK(BM_PickHeightMapWireFrame)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_EMBREE
struct EmbreeGrid {
    explicit EmbreeGrid(const GridMesh& g) {
        device = rtcNewDevice(nullptr);
        scene = rtcNewScene(device);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                    3 * sizeof(float), g.points.size()));
        for (std::size_t i = 0; i < g.points.size(); ++i) {
            vertices[3 * i] = static_cast<float>(g.points[i].x);
            vertices[3 * i + 1] = static_cast<float>(g.points[i].y);
            vertices[3 * i + 2] = static_cast<float>(g.points[i].z);
        }
        auto* indices = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), g.c0.size()));
        for (std::size_t t = 0; t < g.c0.size(); ++t) {
            indices[3 * t] = static_cast<unsigned>(g.c0[t]);
            indices[3 * t + 1] = static_cast<unsigned>(g.c1[t]);
            indices[3 * t + 2] = static_cast<unsigned>(g.c2[t]);
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
    }
    ~EmbreeGrid() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    EmbreeGrid(const EmbreeGrid&) = delete;
    EmbreeGrid& operator=(const EmbreeGrid&) = delete;

    bool cast(const Qx3DSegment& line) const {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit hit{};
        hit.ray.org_x = static_cast<float>(line.getStart().x);
        hit.ray.org_y = static_cast<float>(line.getStart().y);
        hit.ray.org_z = static_cast<float>(line.getStart().z);
        const Qx3DPoint d = line.getDirection();
        hit.ray.dir_x = static_cast<float>(d.x);
        hit.ray.dir_y = static_cast<float>(d.y);
        hit.ray.dir_z = static_cast<float>(d.z);
        hit.ray.tnear = 0.0f;
        hit.ray.tfar = 1.0f;
        hit.ray.mask = 0xFFFFFFFFu;
        hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &context, &hit);
        return hit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    }

    RTCDevice device = nullptr;
    RTCScene scene = nullptr;
};

void BM_EmbreeBuild(benchmark::State& state) {
    const GridMesh g = gridMesh(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        EmbreeGrid grid(g);
        benchmark::DoNotOptimize(grid.scene);
    }
}
BENCHMARK(BM_EmbreeBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_EmbreeRayQuery(benchmark::State& state) {
    const EmbreeGrid grid(gridMesh(static_cast<int>(state.range(0))));
    const QxCamera camera = gridCamera();
    const Qx3DSegment ray = rayAt(camera, target);
    if (!grid.cast(ray)) {
        state.SkipWithError("the ray misses the mesh");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.cast(ray));
    }
}
BENCHMARK(BM_EmbreeRayQuery)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();

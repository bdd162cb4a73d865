// Full polygonization of the metaball field of 1, 100 and 1000 balls at cell
// sizes 3, 1 and 0.3, against sampling the same field into a dense grid and
// polygonizing that with VTK's flying edges and OpenVDB's volumeToMesh (each
// comparison only when its library is installed). The peers time only their
// polygonization; the dense sampling they need is timed on its own.

#include "bench/bench_busy_cores.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#ifdef KM_BENCH_WITH_VTK
#include <vtkFloatArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#endif

#ifdef KM_BENCH_WITH_OPENVDB
#include <openvdb/openvdb.h>
#include <openvdb/tools/VolumeToMesh.h>
#endif

namespace {

constexpr double ballRadius = 10.0; // influence radius; visible radius about 4.5
constexpr double threshold = 0.5;

// Balls at a constant density so that neighbours blend.
struct Scene {
    std::vector<std::unique_ptr<QxMetaBallElement>> balls;
    double lo = 0.0;
    double hi = 0.0;

    explicit Scene(int count) {
        std::mt19937 random(2024);
        const double side = 6.0 * std::cbrt(double(count));
        std::uniform_real_distribution<double> position(0.0, side);
        for (int n = 0; n < count; ++n) {
            const Qx3DPoint centre(position(random), position(random), position(random));
            balls.push_back(std::make_unique<QxMetaBallElement>(
                QxMetaBallShape{centre, ballRadius}, QxMetaColour8{255, 255, 255}, nullptr));
        }
        lo = -ballRadius - 1.0;
        hi = side + ballRadius + 1.0;
    }
};

// The field minus the threshold sampled at the corners of a cubic grid over
// the scene; index i + nx * (j + ny * k). Every ball blends with every other
// here, so the field is the plain sum of the balls within reach.
struct DenseField {
    int n = 0; // corners per axis
    double origin = 0.0;
    double step = 0.0;
    std::vector<float> values;

    std::size_t index(int i, int j, int k) const {
        return std::size_t(i) + std::size_t(n) * (std::size_t(j) + std::size_t(n) * std::size_t(k));
    }
};

// Corners per axis of the dense grid, or 0 when it would not fit in memory.
int denseCorners(const Scene& scene, double step) {
    const double n = std::ceil((scene.hi - scene.lo) / step) + 1.0;
    return n * n * n > 1.5e8 ? 0 : int(n);
}

void sampleField(const Scene& scene, double step, DenseField& field) {
    field.n = denseCorners(scene, step);
    field.origin = scene.lo;
    field.step = step;
    field.values.assign(std::size_t(field.n) * std::size_t(field.n) * std::size_t(field.n),
                        float(-threshold));
    const int n = field.n;
    for (const auto& ball : scene.balls) {
        double b[6];
        ball->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        int lo[3], hi[3];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::max(0, int(std::floor((b[3 + a] - field.origin) / step)));
            hi[a] = std::min(n - 1, int(std::ceil((b[a] - field.origin) / step)));
        }
        for (int k = lo[2]; k <= hi[2]; ++k) {
            const double z = field.origin + k * step;
            for (int j = lo[1]; j <= hi[1]; ++j) {
                const double y = field.origin + j * step;
                for (int i = lo[0]; i <= hi[0]; ++i) {
                    const double x = field.origin + i * step;
                    field.values[field.index(i, j, k)] += float(ball->evaluate(x, y, z));
                }
            }
        }
    }
}

// Ball count and cell size in tenths.
void applyArguments(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{1, 100, 1000}, {30, 10, 3}})->Unit(benchmark::kMillisecond);
}

void ownPolygonizer(benchmark::State& state) {
    const Scene scene(int(state.range(0)));
    const double step = 0.1 * double(state.range(1));
    QxMetaSurface surface(scene.hi + 1000.0, scene.hi + 1000.0, scene.hi + 1000.0,
                          scene.lo - 1000.0, scene.lo - 1000.0, scene.lo - 1000.0);
    surface.setVoxelSize(step, step, step);
    for (const auto& ball : scene.balls) {
        double b[6];
        ball->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
        surface.getElementIndex().insert(QxFloatBox{float(b[0]), float(b[1]), float(b[2]),
                                                    float(b[3]), float(b[4]), float(b[5])},
                                         ball.get());
    }
    for (auto _ : state) {
        surface.polygonize();
    }
    std::size_t polygons = 0;
    for (const QxMetaCell* cell : surface.getCellIndex().listCells())
        polygons += std::size_t(cell->polygonCount);
    state.counters["polygons"] = double(polygons);
}

void denseSampling(benchmark::State& state) {
    const Scene scene(int(state.range(0)));
    const double step = 0.1 * double(state.range(1));
    if (denseCorners(scene, step) == 0) {
        state.SkipWithError("dense grid too large");
        return;
    }
    DenseField field;
    for (auto _ : state) {
        sampleField(scene, step, field);
        benchmark::DoNotOptimize(field.values.data());
    }
    state.counters["corners"] = double(field.values.size());
}

#ifdef KM_BENCH_WITH_VTK
void vtkFlyingEdges(benchmark::State& state) {
    const Scene scene(int(state.range(0)));
    const double step = 0.1 * double(state.range(1));
    if (denseCorners(scene, step) == 0) {
        state.SkipWithError("dense grid too large");
        return;
    }
    DenseField field;
    sampleField(scene, step, field);

    vtkNew<vtkImageData> image;
    image->SetDimensions(field.n, field.n, field.n);
    image->SetOrigin(field.origin, field.origin, field.origin);
    image->SetSpacing(step, step, step);
    vtkNew<vtkFloatArray> scalars;
    scalars->SetNumberOfComponents(1);
    scalars->SetNumberOfTuples(vtkIdType(field.values.size()));
    std::copy(field.values.begin(), field.values.end(), scalars->GetPointer(0));
    image->GetPointData()->SetScalars(scalars.Get());

    vtkIdType polygons = 0;
    for (auto _ : state) {
        vtkNew<vtkFlyingEdges3D> contour;
        contour->SetInputData(image.Get());
        contour->SetValue(0, 0.0);
        contour->ComputeNormalsOn();
        contour->ComputeScalarsOff();
        contour->Update();
        polygons = contour->GetOutput()->GetNumberOfPolys();
    }
    state.counters["polygons"] = double(polygons);
}
#endif

#ifdef KM_BENCH_WITH_OPENVDB
void openVdbVolumeToMesh(benchmark::State& state) {
    const Scene scene(int(state.range(0)));
    const double step = 0.1 * double(state.range(1));
    if (denseCorners(scene, step) == 0) {
        state.SkipWithError("dense grid too large");
        return;
    }
    DenseField field;
    sampleField(scene, step, field);

    // OpenVDB meshes the boundary of the values below the iso value: store
    // the threshold minus the field, so that the inside is negative, and
    // leave the far outside to the background.
    openvdb::initialize();
    const float background = float(threshold);
    openvdb::FloatGrid::Ptr grid = openvdb::FloatGrid::create(background);
    grid->setTransform(openvdb::math::Transform::createLinearTransform(step));
    {
        openvdb::FloatGrid::Accessor access = grid->getAccessor();
        for (int k = 0; k < field.n; ++k) {
            for (int j = 0; j < field.n; ++j) {
                for (int i = 0; i < field.n; ++i) {
                    const float v = -field.values[field.index(i, j, k)];
                    if (v != background)
                        access.setValue(openvdb::Coord(i, j, k), v);
                }
            }
        }
    }

    std::size_t polygons = 0;
    for (auto _ : state) {
        std::vector<openvdb::Vec3s> points;
        std::vector<openvdb::Vec3I> triangles;
        std::vector<openvdb::Vec4I> quads;
        openvdb::tools::volumeToMesh(*grid, points, triangles, quads, 0.0, 0.0);
        polygons = triangles.size() + quads.size();
    }
    state.counters["polygons"] = double(polygons);
}
#endif

} // namespace

BENCHMARK(ownPolygonizer)->Apply(applyArguments);
BENCHMARK(denseSampling)->Apply(applyArguments);
#ifdef KM_BENCH_WITH_VTK
BENCHMARK(vtkFlyingEdges)->Apply(applyArguments);
#endif
#ifdef KM_BENCH_WITH_OPENVDB
BENCHMARK(openVdbVolumeToMesh)->Apply(applyArguments);
#endif

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();

// The surface figure's untrimmed tessellation (tessellate): a rational bicubic
// of 100 x 100 spans at precision 12 (about 2.9 million triangles), on 1 .. N
// threads, and 400 small figures rebuilt one after the other; with SISL
// installed, the same grid of positions and normals evaluated by s1421.

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsSurface.h"

#include "bench_busy_cores.h"
#include "bench_span_knots.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_SISL
#include <sisl.h>
#endif

namespace {

constexpr int precision = 12;
constexpr int degree = 3;
constexpr int spans = 100;

// An open rational bicubic of spans x spans spans, a wavy sheet.
QxNurbsSurface* makeSurface() {
    return benchSpanKnotSurface(degree, spans, [](int i, int j) {
        const double w = 1.0 + 0.25 * ((i + j) % 3);
        return Qx4DPoint(i * 0.1 * w, j * 0.1 * w, (std::sin(i * 0.3) + std::cos(j * 0.2)) * w, w);
    });
}

constexpr std::int64_t triangles = 2LL * precision * precision * spans * spans;

void BM_Tessellate(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    QxNurbsSurfaceFigure figure;
    figure.drawPrecision = precision;
    figure.showSurface = false; // setShape builds the wireframe only
    figure.setShape(makeSurface());
    const ThreadCount guard(threads);
    for (auto _ : state) {
        figure.tessellate();
        benchmark::DoNotOptimize(figure.meshVertices.get());
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}

void threadArgs(benchmark::internal::Benchmark* b) {
    const int most = allThreads();
    for (int t = 1; t < most; t *= 2)
        b->Arg(t);
    b->Arg(most);
}

BENCHMARK(BM_Tessellate)->Apply(threadArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many small figures, as a document holds them: 400 bicubics of 3 x 3 spans
// (6 x 6 control points) at precision 12, each rebuilt whole (update: the
// tessellation and the knot lines) one after the other on one thread.
void BM_SmallSurfaceFigureUpdates(benchmark::State& state) {
    constexpr int figures = 400;
    constexpr int count = 6;
    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> all;
    for (int n = 0; n < figures; ++n) {
        std::vector<Qx4DPoint> grid;
        for (int v = 0; v < count; ++v)
            for (int u = 0; u < count; ++u)
                grid.emplace_back(u + 8.0 * (n % 20), v + 8.0 * (n / 20),
                                  std::sin(u * 0.7 + v * 0.3 + n), 1.0);
        const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
        all.push_back(std::make_unique<QxNurbsSurfaceFigure>());
        all.back()->setShape(
            new QxNurbsSurface(knots, knots, count, count, std::move(grid), 3, 3, false, false));
    }
    const ThreadCount guard(1);
    for (auto _ : state) {
        for (const auto& figure : all) {
            figure->update();
            benchmark::DoNotOptimize(figure->meshVertices.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_SmallSurfaceFigureUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_SISL
// The same (precision + 1)^2 samples per span, position and unit normal into
// float arrays of the same layout; SISL is serial, so compare it with the
// 1-thread row.
void BM_SislSurfaceEvaluation(benchmark::State& state) {
    std::unique_ptr<QxNurbsSurface> surface(makeSurface());
    std::vector<double> knots = benchSpanKnots(degree, spans);
    std::vector<double> coefs;
    for (const Qx4DPoint& p : surface->getControlPoints())
        coefs.insert(coefs.end(), {p.x, p.y, p.z, p.w});
    const int n = spans + degree;
    SISLSurf* sisl =
        newSurf(n, n, degree + 1, degree + 1, knots.data(), knots.data(), coefs.data(), 2, 3, 1);
    const int side = precision + 1;
    const std::size_t rowLength = static_cast<std::size_t>(side) * spans;
    std::vector<float> positions(rowLength * rowLength * 3);
    std::vector<float> normals(positions.size());
    for (auto _ : state) {
        int leftU = 0;
        int leftV = 0;
        for (int sv = 0; sv < spans; ++sv) {
            for (int su = 0; su < spans; ++su) {
                for (int j = 0; j < side; ++j) {
                    for (int k = 0; k < side; ++k) {
                        double par[2] = {su + static_cast<double>(k) / precision,
                                         sv + static_cast<double>(j) / precision};
                        double der[9];
                        double normal[3];
                        int stat = 0;
                        s1421(sisl, 1, par, &leftU, &leftV, der, normal, &stat);
                        const double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] +
                                                     normal[2] * normal[2]);
                        const double inverse = len > 0.0 ? 1.0 / len : 0.0;
                        const std::size_t at =
                            3 * ((static_cast<std::size_t>(sv) * side + j) * rowLength +
                                 static_cast<std::size_t>(su) * side + k);
                        for (int c = 0; c < 3; ++c) {
                            positions[at + c] = static_cast<float>(der[c]);
                            normals[at + c] = static_cast<float>(normal[c] * inverse);
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(normals.data());
    }
    freeSurf(sisl);
    state.SetItemsProcessed(state.iterations() * triangles);
}

BENCHMARK(BM_SislSurfaceEvaluation)->Unit(benchmark::kMillisecond);
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();

// Curve and surface evaluation calls per second through the extension
// interface (handle lookup, type check, guard) against the NURBS kernel
// called directly on the same shapes: the interface's overhead per call.

#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// Calls the km_ functions and the NURBS kernel on the same two shapes. NurbsBenchModel fills a
// curve and a surface through the interface, then offers each one twice: as a handle for the
// exports and as a kernel reference taken from the document's figure list. Each benchmark builds
// its own model before timing, and the two of a pair sample identical parameters. Items are calls,
// so the difference in time per item within a pair is the interface's cost.
constexpr int nurbsBenchPoints = 64;
constexpr int nurbsBenchSamples = 1024;

// A document with one cubic curve of 64 control points and one bicubic
// surface of 64 x 64, both made and filled through the interface.
struct NurbsBenchModel {
    // The km_model_ calls name no document or context; both are constructed in the initializer
    // list, before the first such call in the body.
    NurbsBenchModel()
        : document((std::filesystem::temp_directory_path() / "km-bench-nurbs").string()),
          context(document, nullptr, nullptr) {
        std::vector<double> x(nurbsBenchPoints), y(nurbsBenchPoints), z(nurbsBenchPoints, 0.0),
            w(nurbsBenchPoints, 1.0), knots(nurbsBenchPoints + 4);
        for (int i = 0; i < nurbsBenchPoints; ++i) {
            x[i] = i;
            y[i] = (i % 2) * 2.0;
        }
        // Clamping yields 68 knots for 64 cubic control points: i = 0 to 3 give 0, i = 4 gives 1,
        // and i = 64 to 67 give 61. Both ends therefore have multiplicity 4, and the range is 0 to
        // 61.
        for (int i = 0; i < nurbsBenchPoints + 4; ++i)
            knots[i] = std::clamp(i - 3, 0, nurbsBenchPoints - 3);
        curve = km_model_makeNurbsCurve();
        km_nurbsCurve_init(curve, 3, x.data(), y.data(), z.data(), w.data(), nurbsBenchPoints,
                           knots.data(), 0);

        std::vector<std::vector<double>> gx, gy, gz, gw;
        std::vector<const double*> rx, ry, rz, rw;
        for (int v = 0; v < nurbsBenchPoints; ++v) {
            gx.emplace_back(nurbsBenchPoints);
            gy.emplace_back(nurbsBenchPoints, static_cast<double>(v));
            gz.emplace_back(nurbsBenchPoints);
            gw.emplace_back(nurbsBenchPoints, 1.0);
            for (int u = 0; u < nurbsBenchPoints; ++u) {
                gx.back()[u] = u;
                // Heights cycle through 0, 0.5 and 1 along both directions, so the surface is not
                // flat.
                gz.back()[u] = ((u + v) % 3) * 0.5;
            }
        }
        // The interface takes one pointer per row of constant v. These pointers refer into gx to
        // gw, which must stay alive and unresized until the init call returns.
        for (int v = 0; v < nurbsBenchPoints; ++v) {
            rx.push_back(gx[v].data());
            ry.push_back(gy[v].data());
            rz.push_back(gz[v].data());
            rw.push_back(gw[v].data());
        }
        surface = km_model_makeNurbsSurface();
        km_nurbsSurface_init(surface, 3, 3, rx.data(), ry.data(), rz.data(), rw.data(),
                             nurbsBenchPoints, nurbsBenchPoints, knots.data(), knots.data(), 0, 0);
        // The order matters: kernelCurve expects the curve at index 0 of the figure list and
        // kernelSurface the surface at index 1, and their static_casts do not check the type.
        km_model_addFigure(curve);
        km_model_addFigure(surface);
    }
    // The body runs before the members are destroyed, so both handles are released while the
    // context and the document still exist.
    ~NurbsBenchModel() {
        km_object_decrementRefCount(curve);
        km_object_decrementRefCount(surface);
    }
    // The reference points into the figure held by the document, so it must not outlive the model.
    const QxNurbsCurve& kernelCurve() {
        return *static_cast<QxNurbsCurveFigure*>(document.getFigureList()[0])->getCurve();
    }
    const QxNurbsSurface& kernelSurface() {
        return *static_cast<QxNurbsSurfaceFigure*>(document.getFigureList()[1])->getSurface();
    }
    // Declared before `context`, whose constructor takes it: members are built in this order and
    // destroyed in reverse, so the context goes first.
    CMy3DViewDoc document;
    QxApiContext context;
    km_handle curve = nullptr;
    km_handle surface = nullptr;
};

// The last knot, 61. Being a double, it keeps nurbsBenchEnd * i / nurbsBenchSamples out of integer
// division; the samples run from 0 to about 60.94.
constexpr double nurbsBenchEnd = nurbsBenchPoints - 3;

void BM_NurbsCurvePositionThroughExports(benchmark::State& state) {
    NurbsBenchModel model;
    double x = 0, y = 0, z = 0;
    for (auto _ : state) {
        for (int i = 0; i < nurbsBenchSamples; ++i) {
            km_nurbsCurve_getPosition3D(model.curve, nurbsBenchEnd * i / nurbsBenchSamples, &x, &y, &z);
            benchmark::DoNotOptimize(x);
        }
    }
    state.SetItemsProcessed(state.iterations() * nurbsBenchSamples);
}
BENCHMARK(BM_NurbsCurvePositionThroughExports);

void BM_NurbsCurvePositionKernel(benchmark::State& state) {
    NurbsBenchModel model;
    // Fetched once before the loop, so the figure list lookup and the cast are not timed.
    const QxNurbsCurve& curve = model.kernelCurve();
    Qx3DPoint point;
    for (auto _ : state) {
        for (int i = 0; i < nurbsBenchSamples; ++i) {
            curve.getPosition3D(nurbsBenchEnd * i / nurbsBenchSamples, point);
            benchmark::DoNotOptimize(point);
        }
    }
    state.SetItemsProcessed(state.iterations() * nurbsBenchSamples);
}
BENCHMARK(BM_NurbsCurvePositionKernel);

void BM_NurbsSurfacePositionThroughExports(benchmark::State& state) {
    NurbsBenchModel model;
    double x = 0, y = 0, z = 0;
    for (auto _ : state) {
        for (int i = 0; i < nurbsBenchSamples; ++i) {
            const double t = nurbsBenchEnd * i / nurbsBenchSamples;
            // u rises from 0 while v falls from 61, so the samples cross the surface diagonally,
            // and the first one lies exactly on the end knot in v.
            km_nurbsSurface_getPosition3D(model.surface, t, nurbsBenchEnd - t, &x, &y, &z);
            benchmark::DoNotOptimize(x);
        }
    }
    state.SetItemsProcessed(state.iterations() * nurbsBenchSamples);
}
BENCHMARK(BM_NurbsSurfacePositionThroughExports);

void BM_NurbsSurfacePositionKernel(benchmark::State& state) {
    NurbsBenchModel model;
    const QxNurbsSurface& surface = model.kernelSurface();
    Qx3DPoint point;
    for (auto _ : state) {
        for (int i = 0; i < nurbsBenchSamples; ++i) {
            const double t = nurbsBenchEnd * i / nurbsBenchSamples;
            surface.getPosition3D(t, nurbsBenchEnd - t, point);
            benchmark::DoNotOptimize(point);
        }
    }
    state.SetItemsProcessed(state.iterations() * nurbsBenchSamples);
}
BENCHMARK(BM_NurbsSurfacePositionKernel);

void BM_NurbsSurfaceDerivativesThroughExports(benchmark::State& state) {
    NurbsBenchModel model;
    double d[6] = {};
    for (auto _ : state) {
        for (int i = 0; i < nurbsBenchSamples; ++i) {
            const double t = nurbsBenchEnd * i / nurbsBenchSamples;
            // Samples the diagonal u = v. The interface writes six separate doubles where the
            // kernel fills two points.
            km_nurbsSurface_getDerivative3D(model.surface, t, t, &d[0], &d[1], &d[2], &d[3], &d[4],
                                            &d[5]);
            benchmark::DoNotOptimize(d[0]);
        }
    }
    state.SetItemsProcessed(state.iterations() * nurbsBenchSamples);
}
BENCHMARK(BM_NurbsSurfaceDerivativesThroughExports);

void BM_NurbsSurfaceDerivativesKernel(benchmark::State& state) {
    NurbsBenchModel model;
    const QxNurbsSurface& surface = model.kernelSurface();
    Qx3DPoint du, dv;
    for (auto _ : state) {
        for (int i = 0; i < nurbsBenchSamples; ++i) {
            const double t = nurbsBenchEnd * i / nurbsBenchSamples;
            surface.getFirstDerivatives3D(t, t, du, dv);
            benchmark::DoNotOptimize(du);
        }
    }
    state.SetItemsProcessed(state.iterations() * nurbsBenchSamples);
}
BENCHMARK(BM_NurbsSurfaceDerivativesKernel);

} // namespace

BENCHMARK_MAIN();

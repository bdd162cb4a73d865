// The lasso: 1,000,000 figure vertices projected and tested against a
// 100-vertex lasso, and the point-in-polygon test per million points, beside
// Boost.Geometry's `within` on the same polygon and points.
#include "view/QxLassoPick.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#endif

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {
constexpr int lassoVertices = 100;
constexpr int pointCount = 1'000'000;

// A star-shaped lasso around (500, 500) in pixels, radii between 250 and 450.
std::vector<QxLassoVertex> makeLasso() {
    std::vector<QxLassoVertex> points;
    for (int i = 0; i < lassoVertices; ++i) {
        const double a = 2.0 * std::numbers::pi * i / lassoVertices;
        const double r = (i % 2 == 0) ? 450.0 : 250.0;
        points.push_back({500.0 + r * std::cos(a), 500.0 + r * std::sin(a)});
    }
    return points;
}

// Points within the inner circle of the lasso, so that every one is tested
// against every edge and the lasso picks the figure.
std::vector<QxLassoVertex> makePoints() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * std::numbers::pi);
    std::uniform_real_distribution<double> radius(0.0, 240.0);
    std::vector<QxLassoVertex> points(pointCount);
    for (QxLassoVertex& p : points) {
        const double a = angle(random);
        const double r = radius(random);
        p = {500.0 + r * std::cos(a), 500.0 + r * std::sin(a)};
    }
    return points;
}

Qx3DTMatrix pixelsFromWorld() {
    Qx3DTMatrix m;
    double* e = m.data();
    for (int i = 0; i < 16; ++i)
        e[i] = 0.0;
    // A mild perspective: pixels = (x, y) / w with w = 1 + z / 1000.
    e[0] = 1.0;
    e[5] = 1.0;
    e[10] = 1.0;
    e[14] = 0.001;
    e[15] = 1.0;
    return m;
}

void BM_ProjectedVerticesInLasso(benchmark::State& state) {
    const QxLassoPolygon lasso(makeLasso());
    std::vector<Qx3DPoint> vertices;
    vertices.reserve(pointCount);
    for (const QxLassoVertex& p : makePoints())
        vertices.emplace_back(p.x, p.y, 0.0);
    const Qx3DTMatrix m = pixelsFromWorld();
    std::vector<QxLassoVertex> scratch;
    for (auto _ : state) {
        const bool inside = areProjectedVerticesInPolygon(lasso, vertices, m, scratch);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_ProjectedVerticesInLasso)->Unit(benchmark::kMillisecond);

void BM_PointInPolygon(benchmark::State& state) {
    const QxLassoPolygon lasso(makeLasso());
    const std::vector<QxLassoVertex> points = makePoints();
    for (auto _ : state) {
        int count = 0;
        int location = 0;
        for (const QxLassoVertex& p : points)
            count += lasso.contains(p.x, p.y, location) ? 1 : 0;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_PointInPolygon)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_BOOST_GEOMETRY
void BM_BoostWithin(benchmark::State& state) {
    namespace bg = boost::geometry;
    using Point = bg::model::d2::point_xy<double>;
    bg::model::polygon<Point, false> polygon;
    for (const QxLassoVertex& v : makeLasso())
        bg::append(polygon.outer(), Point(v.x, v.y));
    bg::correct(polygon);
    std::vector<Point> points;
    for (const QxLassoVertex& p : makePoints())
        points.emplace_back(p.x, p.y);
    for (auto _ : state) {
        int count = 0;
        for (const Point& p : points)
            count += bg::within(p, polygon) ? 1 : 0;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * pointCount);
}
BENCHMARK(BM_BoostWithin)->Unit(benchmark::kMillisecond);
#endif
} // namespace

BENCHMARK_MAIN();

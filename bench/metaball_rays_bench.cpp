// Rays per second through QxMetaSurface::intersectCell, the renderer's
// per-cell query: random rays aimed at the crossed cells of a field of 1, 10
// and 100 balls, each ray tested against the cell it was aimed at.
#include "figures/metafield/QxMetaSurface.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaBallElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// Measures single ray-against-cell queries on a surface that is polygonized once, before timing.
// The crossed cells are collected, 4096 rays are prepared from them, and the timed loop only
// cycles through those rays. Each ray keeps a pointer to its cell, so the surface must stay as it
// is until the loop ends.
Qx3DPoint point(double x, double y, double z) {
    Qx3DPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

void intersectCellRays(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-8.0, 8.0);
    // Declared before the surface so that the balls are destroyed after it.
    std::vector<std::unique_ptr<QxMetaBallElement>> elements;
    QxMetaSurface surface(20.0, 20.0, 20.0, -20.0, -20.0, -20.0);
    surface.setVoxelSize(0.5, 0.5, 0.5);
    for (int b = 0; b < balls; ++b) {
        // A lone ball is pinned to the origin. Several spread up to 8 from it on each axis, so
        // with radius 4 their fields stay within 12, inside the bounds of 20.
        const double at = balls == 1 ? 0.0 : 1.0;
        const Qx3DPoint centre(at * spread(random), at * spread(random), at * spread(random));
        elements.push_back(std::make_unique<QxMetaBallElement>(
            QxMetaBallShape{centre, 4.0}, QxMetaColour8{255, 255, 255}, nullptr));
        surface.addElement(elements.back().get(), nullptr, false);
    }
    surface.polygonize();
    std::vector<const QxMetaCell*> cells;
    surface.collectCells(cells);

    // Rays from far outside through a random point of a random cell.
    struct Ray {
        Qx3DPoint origin;
        Qx3DPoint direction;
        const QxMetaCell* cell;
    };
    std::vector<Ray> rays;
    // Needs at least one crossed cell, since size() - 1 wraps around for an empty list.
    std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto& voxel = surface.getVoxelSize();
    const auto& origin = surface.getOrigin();
    for (int n = 0; n < 4096; ++n) {
        const QxMetaCell* cell = cells[pick(random)];
        // A random point inside the cell: index 40 with a draw of 0.5 and voxel size 0.5 lies
        // 20.25 from the origin on that axis.
        const double tx = origin[0] + (cell->i + unit(random)) * voxel[0];
        const double ty = origin[1] + (cell->j + unit(random)) * voxel[1];
        const double tz = origin[2] + (cell->k + unit(random)) * voxel[2];
        double dx = unit(random) - 0.5;
        double dy = unit(random) - 0.5;
        double dz = unit(random) - 0.5;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        dx /= length;
        dy /= length;
        dz /= length;
        // The direction has unit length, so the ray starts 30 units before its target point.
        rays.push_back(
            {point(tx - 30.0 * dx, ty - 30.0 * dy, tz - 30.0 * dz), point(dx, dy, dz), cell});
    }

    QxMetaSurface::RayHit hit;
    std::size_t n = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        // The mask works as a modulo because 4096 is a power of two; query 4096 takes ray 0 again.
        const Ray& ray = rays[n++ & 4095];
        const bool found = surface.intersectCell(ray.direction, ray.origin, *ray.cell, hit);
        // Passing through a crossed cell does not guarantee meeting its polygons, hence the
        // reported hit ratio.
        hits += found ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["hit_ratio"] =
        static_cast<double>(hits) /
        static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(intersectCellRays)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();

// One ball moved back and forth among 100: the incremental update of its
// region against polygonizing the whole field again, at three voxel sizes;
// and one ball figure of the same 100 deleted from a document through the
// figure replacement (its undo, which puts it back, is not timed).

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaballDocument.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Scene {
    explicit Scene(double voxel) {
        std::mt19937 random(2024);
        const double side = 3.0 * std::cbrt(100.0);
        std::uniform_real_distribution<double> position(0.0, side);
        surface = std::make_unique<QxMetaSurface>(side + 10, side + 10, side + 10, -10, -10, -10);
        surface->setVoxelSize(voxel, voxel, voxel);
        for (int n = 0; n < 100; ++n) {
            const Qx3DPoint centre(position(random), position(random), position(random));
            balls.push_back(std::make_unique<QxMetaBallElement>(
                QxMetaBallShape{centre, 2.0}, QxMetaColour8{255, 255, 255}, nullptr));
            surface->addElement(balls.back().get(), nullptr, false);
        }
        surface->polygonize();
    }

    // Moves the first ball by `dx` along x through the field's own protocol.
    void move(double dx, bool updateNow) {
        QxMetaBallElement& ball = *balls.front();
        surface->removeElement(&ball, nullptr);
        Qx3DPoint centre = ball.getCentrePoint();
        centre.x += dx;
        ball.setCentre(centre);
        surface->addElement(&ball, nullptr, updateNow);
    }

    std::unique_ptr<QxMetaSurface> surface;
    std::vector<std::unique_ptr<QxMetaBallElement>> balls;
};

void incrementalMove(benchmark::State& state) {
    Scene scene(static_cast<double>(state.range(0)) / 10.0);
    double dx = 0.7;
    for (auto _ : state) {
        scene.move(dx, true);
        dx = -dx;
        benchmark::DoNotOptimize(scene.surface->getPolygonTotal());
    }
    state.counters["polygons"] = scene.surface->getPolygonTotal();
}

void fullMove(benchmark::State& state) {
    Scene scene(static_cast<double>(state.range(0)) / 10.0);
    double dx = 0.7;
    for (auto _ : state) {
        scene.move(dx, false);
        dx = -dx;
        scene.surface->polygonize();
        benchmark::DoNotOptimize(scene.surface->getPolygonTotal());
    }
    state.counters["polygons"] = scene.surface->getPolygonTotal();
}

// The same 100 balls as figures of a document, each joined to its field.
void deleteBallFigure(benchmark::State& state) {
    const double voxel = static_cast<double>(state.range(0)) / 10.0;
    const std::string folder =
        (std::filesystem::temp_directory_path() / "km_bench_metaball_update").string();
    CMy3DViewDoc document(folder);
    document.metaballs().setVoxelSizeValue(static_cast<float>(voxel));
    std::mt19937 random(2024);
    const double side = 3.0 * std::cbrt(100.0);
    std::uniform_real_distribution<double> position(0.0, side);
    for (int n = 0; n < 100; ++n) {
        const Qx3DPoint centre(position(random), position(random), position(random));
        auto* ball = new QxMetaBallFigure();
        ball->setShape(new QxMetaBallElement(QxMetaBallShape{centre, 2.0},
                                             QxMetaColour8{255, 255, 255}, nullptr));
        document.addFigure(ball);
        ball->addToMetaSurface(&document);
    }
    const std::vector<int> first{0};
    for (auto _ : state) {
        std::unique_ptr<QxCompoundUndoRecord> record(document.replaceFiguresWithUndo(first));
        benchmark::DoNotOptimize(record.get());
        state.PauseTiming();
        record->undo();
        record.reset();
        state.ResumeTiming();
    }
    const QxMetaSurface* field = document.metaballs().getMetaSurface();
    state.counters["polygons"] = field != nullptr ? field->getPolygonTotal() : 0;
}

} // namespace

// Voxel sizes 1, 0.3 and 0.1 (given in tenths).
BENCHMARK(incrementalMove)->Arg(10)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fullMove)->Arg(10)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteBallFigure)->Arg(10)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Walkthrough output. The capture fit: a 1920 x 1080 picture scaled to cover
// 1280 x 720 and 320 x 240 and cut to its centre (frames per second), beside
// libswscale's bilinear scaler doing the same scale and cut when it is
// installed. The poses: the camera pose at every position of one camera path
// of 100,000 stations, by divisions per segment and by speed (walking the
// path per pose, and through the running-length table).
#include "animation/QxMovieFrameRules.h"
#include "figures/basic/QxCameraPath.h"
#include "geometry/QxImageBuffer.h"
#include "view/QxCameraPathPoses.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_SWSCALE
extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int captureWidth = 1920;
constexpr int captureHeight = 1080;
constexpr int stationCount = 100'000;

// A capture with smooth gradients and a fine pattern, so that no scaler can
// take a short cut over flat areas.
const QxImageBuffer& capture() {
    static const QxImageBuffer picture = [] {
        QxImageBuffer made(captureWidth, captureHeight);
        for (int y = 0; y < captureHeight; ++y) {
            std::uint8_t* row = made.pixels() + static_cast<std::ptrdiff_t>(y) * made.stride();
            for (int x = 0; x < captureWidth; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(x * 255 / captureWidth);
                row[3 * x + 1] = static_cast<std::uint8_t>(y * 255 / captureHeight);
                row[3 * x + 2] = static_cast<std::uint8_t>(((x ^ y) & 7) * 32);
            }
        }
        return made;
    }();
    return picture;
}

void setFrameRate(benchmark::State& state) {
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Args: frame width, frame height.
void BM_FitCaptureToFrame(benchmark::State& state) {
    const QxImageBuffer& picture = capture();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    QxImageBuffer frame;
    for (auto _ : state) {
        if (!fitCaptureToFrame(picture, width, height, frame)) {
            state.SkipWithError("fitCaptureToFrame failed");
            break;
        }
        benchmark::DoNotOptimize(frame.pixels());
    }
    setFrameRate(state);
}
BENCHMARK(BM_FitCaptureToFrame)
    ->Args({1280, 720})
    ->Args({320, 240})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_SWSCALE
// The same cover-and-cut with SWS_BILINEAR into a scaled picture, then the
// centre rows copied into the frame. The scaler context is made once, as a
// movie writer would.
void BM_SwscaleBilinearFit(benchmark::State& state) {
    const QxImageBuffer& picture = capture();
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const double s = std::min(static_cast<double>(captureWidth) / width,
                              static_cast<double>(captureHeight) / height);
    const int scaledWidth = static_cast<int>(captureWidth / s);
    const int scaledHeight = static_cast<int>(captureHeight / s);
    SwsContext* context =
        sws_getContext(captureWidth, captureHeight, AV_PIX_FMT_BGR24, scaledWidth, scaledHeight,
                       AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (context == nullptr) {
        state.SkipWithError("sws_getContext failed");
        return;
    }
    QxImageBuffer scaled(scaledWidth, scaledHeight);
    QxImageBuffer frame(width, height);
    const std::uint8_t* const source[1] = {picture.pixels()};
    const int sourceStride[1] = {picture.stride()};
    std::uint8_t* const destination[1] = {scaled.pixels()};
    const int destinationStride[1] = {scaled.stride()};
    const int left = (scaledWidth - width) / 2;
    const int top = (scaledHeight - height) / 2;
    for (auto _ : state) {
        sws_scale(context, source, sourceStride, 0, captureHeight, destination,
                  destinationStride);
        for (int y = 0; y < height; ++y) {
            std::memcpy(frame.pixels() + static_cast<std::ptrdiff_t>(y) * frame.stride(),
                        scaled.pixels() + static_cast<std::ptrdiff_t>(y + top) * scaled.stride() +
                            3 * left,
                        static_cast<std::size_t>(3 * width));
        }
        benchmark::DoNotOptimize(frame.pixels());
    }
    sws_freeContext(context);
    setFrameRate(state);
}
BENCHMARK(BM_SwscaleBilinearFit)
    ->Args({1280, 720})
    ->Args({320, 240})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond);
#endif

// A helix of unit-length segments looking ahead, up along z.
const QxCameraPath& longPath() {
    static const QxCameraPath path = [] {
        std::vector<Qx3DPoint> vertices;
        std::vector<Qx3DPoint> directions;
        std::vector<Qx3DPoint> uppers;
        vertices.reserve(stationCount);
        directions.reserve(stationCount);
        uppers.reserve(stationCount);
        constexpr double radius = 50.0;
        for (int i = 0; i < stationCount; ++i) {
            const double t = i / radius;
            const Qx3DPoint eye(radius * std::cos(t), radius * std::sin(t), 0.01 * i);
            vertices.push_back(eye);
            directions.push_back(eye + Qx3DPoint(-std::sin(t), std::cos(t), 0.0));
            uppers.push_back(eye + Qx3DPoint(0.0, 0.0, 1.0));
        }
        return QxCameraPath(vertices, directions, uppers);
    }();
    return path;
}

// `count` poses a pass through the pose(p, pose) that `makePass()` makes
// (inside the timing); the run fails at the first position it misses.
template <class MakePass>
void walkBenchPoses(benchmark::State& state, int count, const char* missed, MakePass&& makePass) {
    QxCameraPose pose;
    for (auto _ : state) {
        const auto poseAt = makePass();
        for (int p = 1; p <= count; ++p) {
            if (!poseAt(p, pose)) {
                state.SkipWithError(missed);
                return;
            }
            benchmark::DoNotOptimize(pose);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["positions"] = count;
}

// The speed along `path` at 30 frames per second that gives `positions`
// positions, and the count it gives.
struct WalkBenchSpeed {
    static constexpr double framesPerSecond = 30.0;
    WalkBenchSpeed(const QxCameraPath& path, int positions) {
        const double length = cameraPathsLength({&path});
        speed = length / static_cast<double>(positions) * framesPerSecond;
        count = positionCountBySpeed(length, speed, framesPerSecond);
    }
    double speed = 0.0;
    int count = 0;
};

// Arg: divisions per segment.
void BM_PosesByDivisions(benchmark::State& state) {
    const std::vector<const QxCameraPath*> paths{&longPath()};
    const int divisions = static_cast<int>(state.range(0));
    const int count = positionCountByDivisions(paths, divisions);
    walkBenchPoses(state, count, "position outside the path", [&] {
        return
            [&](int p, QxCameraPose& pose) { return poseByDivisions(paths, divisions, p, pose); };
    });
}
BENCHMARK(BM_PosesByDivisions)->Arg(1)->Arg(10)->ArgName("divisions")->Unit(benchmark::kMillisecond);

// The rows of the speed passes: 10^3, 10^4 and 10^5 positions.
void walkBenchPositionRows(benchmark::internal::Benchmark* rows) {
    rows->Arg(1'000)
        ->Arg(10'000)
        ->Arg(100'000)
        ->ArgName("positions")
        ->Unit(benchmark::kMillisecond);
}

// Arg: positions along the path (the speed at 30 frames per second that
// gives that many).
void BM_PosesBySpeed(benchmark::State& state) {
    const QxCameraPath& path = longPath();
    const WalkBenchSpeed run(path, static_cast<int>(state.range(0)));
    walkBenchPoses(state, run.count, "position beyond the path", [&] {
        return [&](int p, QxCameraPose& pose) {
            return poseBySpeed(path, run.speed, WalkBenchSpeed::framesPerSecond, p, pose);
        };
    });
}
BENCHMARK(BM_PosesBySpeed)->Apply(walkBenchPositionRows);

// The same pass through the running-length table, built once per pass.
void BM_PosesBySpeedTable(benchmark::State& state) {
    const QxCameraPath& path = longPath();
    const WalkBenchSpeed run(path, static_cast<int>(state.range(0)));
    walkBenchPoses(state, run.count, "position beyond the path", [&] {
        return [&, table = QxCameraPathLengths(path)](int p, QxCameraPose& pose) {
            return table.poseBySpeed(run.speed, WalkBenchSpeed::framesPerSecond, p, pose);
        };
    });
}
BENCHMARK(BM_PosesBySpeedTable)->Apply(walkBenchPositionRows);

} // namespace

BENCHMARK_MAIN();

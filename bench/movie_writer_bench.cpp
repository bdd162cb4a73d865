// The AVI movie writer: 1920 x 1080 frames written one by one into a file
// in the temporary folder (frames per second), the file closed and removed
// after each run.
#include "animation/QxAviMovieWriter.h"
#include "geometry/QxImageBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Hands one prebuilt frame to the AVI writer again and again, so the timed loop holds writeFrame
// calls and no image generation. The file is opened before the loop and closed and deleted after
// it, which keeps those steps out of the frame rate.
QxImageBuffer movieBenchFrame(int width, int height) {
    QxImageBuffer frame(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = frame.pixels() + static_cast<std::ptrdiff_t>(y) * frame.stride();
        for (int x = 0; x < width; ++x) {
            // The casts keep the low 8 bits, so the pattern repeats: at x = 300, y = 10 the three
            // bytes are 44, 10 and 38.
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return frame;
}

// Args: frame width, frame height.
void BM_AviMovieWriterFrames(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const QxImageBuffer frame = movieBenchFrame(width, height);
    const std::string path =
        (std::filesystem::temp_directory_path() / "km_bench_movie_writer.avi").string();
    QxAviMovieWriter writer;
    if (!writer.open(path, 1, 30, width, height)) {
        state.SkipWithError("the movie file cannot be created");
        return;
    }
    int index = 0;
    for (auto _ : state) {
        if (!writer.writeFrame(frame, index++)) {
            state.SkipWithError("a frame could not be written");
            // SkipWithError does not leave the loop by itself. After the break, close and remove
            // still run.
            break;
        }
    }
    writer.close();
    std::remove(path.c_str());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * frame.stride() *
                            height);
}
// The fixed count bounds the file: 200 frames at most per run, whatever the speed.
BENCHMARK(BM_AviMovieWriterFrames)->Args({1920, 1080})->Args({320, 240})->Iterations(200);

} // namespace

BENCHMARK_MAIN();

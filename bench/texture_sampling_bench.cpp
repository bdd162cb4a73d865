// Texture sampling as the renderer's workers do it: a stream of texture
// coordinates over a 1024² or 4096² picture, nearest or filtered, without a
// key colour or with the clip colour on; 1 thread and all threads (the parallel layer).
// Against OpenImageIO's texture system when OpenImageIO is installed: the
// same picture as a 64² tiled TIFF, one level, periodic wrap, closest or
// bilinear (it has no key colour, so only the plain rows compare).

#include "bench/bench_temp_folder.h"
#include "bench_busy_cores.h"
#include "bench_thread_count.h"
#include "figures/materials/QxTextureImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_OIIO
#include <OpenImageIO/imageio.h>
#include <OpenImageIO/texture.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#endif

namespace {

// Samples a synthetic picture at 2^20 fixed coordinates per iteration and adds up the results so
// that the work cannot be optimised away. This function makes the picture for the project's own
// sampler and, through a TIFF written once per size, for OpenImageIO, so both read the same
// pixels. The threaded benchmarks set the thread count first, then size one sum per piece, then
// let QxParallelFor::shares split the samples. The coordinates depend on the sample index alone,
// so the split does not change what is sampled.
QxTextureImage makeSamplingBenchTexture(int side, bool keyed) {
    QxTextureImage texture;
    texture.getImage() = QxImageBuffer(side, side);
    // The casts keep the low 8 bits, so the pattern repeats every 256 pixels both ways: at x =
    // 300, y = 0 the three values are 44, 0 and 52 (2100 mod 256).
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            texture.getImage().setPixel(x, y, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>((x * 7) ^ y));
    // Only the switch is set here; the clip colour itself keeps its default.
    texture.clipColorOn = keyed;
    return texture;
}

constexpr int kSamplingBenchCount = 1 << 20;

// args: side, filtered, keyed, threads
void BM_TextureSample(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool filter = state.range(1) != 0;
    const QxTextureImage texture = makeSamplingBenchTexture(side, state.range(2) != 0);
    // The last argument is a switch, not a count: 0 means one thread, 1 means all.
    const int threads = state.range(3) == 0 ? 1 : allThreads();
    // Has to be a named local: a temporary would be destroyed at the end of this statement, before
    // the loop runs.
    const ThreadCount count(threads);
    const int pieces = teamPieces();
    // 16 values of 4 bytes put the pieces' sums 64 bytes apart, so threads do not contend for one
    // cache line of that size.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(pieces) * 16, 0);
    for (auto _ : state) {
        QxParallelFor::shares(pieces, kSamplingBenchCount, [&](int piece, int first, int last) {
            std::uint32_t& sum = sums[static_cast<std::size_t>(piece) * 16];
            for (int i = first; i < last; ++i) {
                // 1021 samples make a row: i = 1020 gives u = 1.4442, and i = 1021 starts again at
                // u = -0.3 with v one step higher. Over all samples v runs from 0.05 to about
                // 1.053, so both coordinates leave 0..1 and exercise the wrapping.
                const double u = (i % 1021) * 0.00171 - 0.3;
                const double v = (i / 1021) * 0.000977 + 0.05;
                std::uint8_t r = 0, g = 0, b = 0, a = 0;
                texture.sampleFiltered(u, v, filter, r, g, b, a);
                sum += r + g + b + a;
            }
        });
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamplingBenchCount);
}
// Wall-clock time is used because the CPU time of the calling thread would leave out the work of
// the other threads.
BENCHMARK(BM_TextureSample)
    ->ArgsProduct({{1024, 4096}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Runs the overload without alpha, filtered and on the calling thread alone. Its coordinates have
// no offset, so u spans 0 to 1.7442 and does not go negative.
void BM_TextureSampleColourOnly(benchmark::State& state) {
    const QxTextureImage texture = makeSamplingBenchTexture(static_cast<int>(state.range(0)), false);
    std::uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSamplingBenchCount; ++i) {
            std::uint8_t r = 0, g = 0, b = 0;
            texture.sample((i % 1021) * 0.00171, (i / 1021) * 0.000977, true, r, g, b);
            sum += r + g + b;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamplingBenchCount);
}
BENCHMARK(BM_TextureSampleColourOnly)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_OIIO
// The benchmark texture of `side` as a tiled RGB TIFF, top row first; empty
// when it cannot be written.
std::string writeSamplingBenchTiff(int side) {
    // A private temporary folder, removed with everything in it at exit.
    static const BenchScratchFolder folder{
        (std::filesystem::temp_directory_path() / "km-sampling-bench-XXXXXX").string()};
    const std::string path = folder.path + "/texture" + std::to_string(side) + ".tif";
    // Google Benchmark may enter a benchmark function several times per row; a file already there
    // is reused.
    if (std::filesystem::exists(path))
        return path;
    const QxTextureImage texture = makeSamplingBenchTexture(side, false);
    const QxImageBuffer& image = texture.getImage();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y) {
        // Turns the bottom-up rows over: with side 1024, target row 0 is read from storage row
        // 1023. The source is stepped by stride(), while the target is packed without gaps.
        const std::uint8_t* row = image.pixels() + static_cast<std::size_t>(side - 1 - y) * image.stride();
        std::uint8_t* target = rgb.data() + static_cast<std::size_t>(y) * side * 3;
        for (int x = 0; x < side; ++x) {
            // Bytes 0 and 2 change places, as the image holds blue first and the TIFF wants red
            // first.
            target[3 * x] = row[3 * x + 2];
            target[3 * x + 1] = row[3 * x + 1];
            target[3 * x + 2] = row[3 * x];
        }
    }
    OIIO::ImageSpec spec(side, side, 3, OIIO::TypeDesc::UINT8);
    spec.tile_width = 64;
    spec.tile_height = 64;
    auto out = OIIO::ImageOutput::create(path);
    // The checks stop at the first failure. close() is one of them because an error in finishing
    // the file can show up only there.
    if (!out || !out->open(path, spec) || !out->write_image(OIIO::TypeDesc::UINT8, rgb.data()) || !out->close())
        return {};
    return path;
}

// args: side, filtered, threads
void BM_OiioTextureSample(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string path = writeSamplingBenchTiff(side);
    if (path.empty()) {
        state.SkipWithError("the texture file could not be written");
        return;
    }
    // false asks for a texture system of this run's own instead of the shared one, so its tile
    // cache starts out empty.
    OIIO::TextureSystem* system = OIIO::TextureSystem::create(false);
    OIIO::TextureSystem::TextureHandle* handle =
        system->get_texture_handle(OIIO::ustring(path), system->get_perthread_info());
    OIIO::TextureOpt options;
    // The coordinates leave 0..1, so both directions must wrap periodically to hit the texels the
    // project's sampler hits.
    options.swrap = OIIO::TextureOpt::WrapPeriodic;
    options.twrap = OIIO::TextureOpt::WrapPeriodic;
    options.mipmode = OIIO::TextureOpt::MipModeNoMIP;
    options.interpmode = state.range(1) != 0 ? OIIO::TextureOpt::InterpBilinear : OIIO::TextureOpt::InterpClosest;
    const int threads = state.range(2) == 0 ? 1 : allThreads();
    const ThreadCount count(threads);
    const int pieces = teamPieces();
    std::vector<float> sums(static_cast<std::size_t>(pieces) * 16, 0.0f);
    // Bytes rather than vector<bool>, whose packed bits would make pieces on different threads
    // write to the same memory.
    std::vector<std::uint8_t> pieceFailed(static_cast<std::size_t>(pieces), 0);
    for (auto _ : state) {
        QxParallelFor::shares(pieces, kSamplingBenchCount, [&](int piece, int first, int last) {
            // The running thread's own record of the texture system.
            OIIO::TextureSystem::Perthread* info = system->get_perthread_info();
            // The lookup takes its options by non-const reference, so each piece works on a copy.
            OIIO::TextureOpt threadOptions = options;
            float& sum = sums[static_cast<std::size_t>(piece) * 16];
            for (int i = first; i < last; ++i) {
                const float s = static_cast<float>((i % 1021) * 0.00171 - 0.3);
                // t counts from the top row, v from the bottom one: for i = 0, v = 0.05 becomes t
                // = 0.95.
                const float t = 1.0f - static_cast<float>((i / 1021) * 0.000977 + 0.05);
                float rgb[3] = {0.0f, 0.0f, 0.0f};
                // The four zeros are the derivatives, which makes this a point lookup. A failure
                // is only noted here and reported after the loop by the benchmark's own thread.
                if (!system->texture(handle, info, threadOptions, s, t, 0, 0, 0, 0, 3, rgb))
                    pieceFailed[static_cast<std::size_t>(piece)] = 1;
                sum += rgb[0] + rgb[1] + rgb[2];
            }
        });
        benchmark::DoNotOptimize(sums.data());
    }
    const bool failed =
        std::find(pieceFailed.begin(), pieceFailed.end(), std::uint8_t{1}) != pieceFailed.end();
    // Comes before the failure check so that the early return releases the system as well.
    OIIO::TextureSystem::destroy(system);
    if (failed) {
        state.SkipWithError("OpenImageIO could not sample the texture");
        return;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamplingBenchCount);
}
BENCHMARK(BM_OiioTextureSample)
    ->ArgsProduct({{1024, 4096}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();

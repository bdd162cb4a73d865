// Image files at 4096 x 4096: writing and reading BMP, PNG, JPEG, GIF and
// TIFF through readImageFile / writeImageFile (MB/s of 24-bit pixels),
// against stb_image / stb_image_write (BMP, PNG, JPEG; TGA read) and
// OpenImageIO when they are found; idle and with every core busy (the TIFF
// writer codes its strips on all threads). Files go to a private temporary
// folder.

#include "bench_busy_cores.h"

#include "bench/bench_temp_folder.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef KM_BENCH_WITH_STB
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#endif

#ifdef KM_BENCH_WITH_OIIO
#include <OpenImageIO/imageio.h>
#endif

namespace {

constexpr int kImageBenchSide = 4096;

// A smooth picture with some detail, as rendered images are.
const QxImageBuffer& imageBenchPicture() {
    static const QxImageBuffer picture = [] {
        QxImageBuffer image(kImageBenchSide, kImageBenchSide);
        for (int y = 0; y < kImageBenchSide; ++y)
            for (int x = 0; x < kImageBenchSide; ++x)
                image.setPixel(x, y, static_cast<std::uint8_t>(x / 16), static_cast<std::uint8_t>(y / 16),
                               static_cast<std::uint8_t>((x ^ y) & 255));
        return image;
    }();
    return picture;
}

// The same picture top row first, red, green, blue (stb's layout).
const std::vector<std::uint8_t>& imageBenchRgb() {
    static const std::vector<std::uint8_t> rgb = [] {
        const QxImageBuffer& image = imageBenchPicture();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(kImageBenchSide) * kImageBenchSide * 3);
        for (int y = 0; y < kImageBenchSide; ++y) {
            const std::uint8_t* row =
                image.pixels() + static_cast<std::size_t>(kImageBenchSide - 1 - y) * image.stride();
            std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * kImageBenchSide * 3;
            for (int x = 0; x < kImageBenchSide; ++x) {
                target[3 * x] = row[3 * x + 2];
                target[3 * x + 1] = row[3 * x + 1];
                target[3 * x + 2] = row[3 * x];
            }
        }
        return out;
    }();
    return rgb;
}

const std::string& imageBenchFolder() {
    // A private temporary folder, removed with everything in it at exit.
    static const BenchScratchFolder folder{
        (std::filesystem::temp_directory_path() / "km-image-bench-XXXXXX").string()};
    return folder.path;
}

const char* const kImageBenchExtensions[] = {".bmp", ".png", ".jpg", ".gif", ".tif"};

void setImageBenchBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kImageBenchSide *
                            kImageBenchSide * 3);
}

void BM_WriteImageFile(benchmark::State& state) {
    const std::string path = imageBenchFolder() + "/write" + kImageBenchExtensions[state.range(0)];
    const QxImageBuffer& picture = imageBenchPicture();
    state.SetLabel(kImageBenchExtensions[state.range(0)]);
    for (auto _ : state)
        writeImageFile(path, picture, QxGrayImage(), false);
    setImageBenchBytes(state);
}
BENCHMARK(BM_WriteImageFile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ReadImageFile(benchmark::State& state) {
    const std::string path = imageBenchFolder() + "/read" + kImageBenchExtensions[state.range(0)];
    writeImageFile(path, imageBenchPicture(), QxGrayImage(), false);
    state.SetLabel(kImageBenchExtensions[state.range(0)]);
    for (auto _ : state) {
        QxImageBuffer image;
        QxGrayImage alpha;
        readImageFile(path, image, alpha);
        benchmark::DoNotOptimize(image.pixels());
    }
    setImageBenchBytes(state);
}
BENCHMARK(BM_ReadImageFile)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_STB
// stb writes BMP, PNG and JPEG (quality 75, the libjpeg default).
void BM_StbWriteImage(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string path = imageBenchFolder() + "/stb" + kImageBenchExtensions[kind];
    const std::vector<std::uint8_t>& rgb = imageBenchRgb();
    state.SetLabel(kImageBenchExtensions[kind]);
    for (auto _ : state) {
        int ok = 0;
        if (kind == 0)
            ok = stbi_write_bmp(path.c_str(), kImageBenchSide, kImageBenchSide, 3, rgb.data());
        else if (kind == 1)
            ok = stbi_write_png(path.c_str(), kImageBenchSide, kImageBenchSide, 3, rgb.data(), kImageBenchSide * 3);
        else
            ok = stbi_write_jpg(path.c_str(), kImageBenchSide, kImageBenchSide, 3, rgb.data(), 75);
        benchmark::DoNotOptimize(ok);
    }
    setImageBenchBytes(state);
}
BENCHMARK(BM_StbWriteImage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// stb reads the files our writers made (BMP, PNG, JPEG, GIF).
void BM_StbReadImage(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string path = imageBenchFolder() + "/stbread" + kImageBenchExtensions[kind];
    writeImageFile(path, imageBenchPicture(), QxGrayImage(), false);
    state.SetLabel(kImageBenchExtensions[kind]);
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 3);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
    setImageBenchBytes(state);
}
BENCHMARK(BM_StbReadImage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
#endif

#ifdef KM_BENCH_WITH_OIIO
// OpenImageIO writes every format with its defaults (TIFF: its own default
// compression; JPEG: quality 98, so more bytes than ours).
void BM_OiioWriteImage(benchmark::State& state) {
    const std::string path = imageBenchFolder() + "/oiiowrite" + kImageBenchExtensions[state.range(0)];
    const std::vector<std::uint8_t>& rgb = imageBenchRgb();
    state.SetLabel(kImageBenchExtensions[state.range(0)]);
    for (auto _ : state) {
        auto out = OIIO::ImageOutput::create(path);
        if (!out || !out->open(path, OIIO::ImageSpec(kImageBenchSide, kImageBenchSide, 3, OIIO::TypeDesc::UINT8)) ||
            !out->write_image(OIIO::TypeDesc::UINT8, rgb.data()) || !out->close()) {
            state.SkipWithError("OpenImageIO cannot write this format");
            return;
        }
    }
    setImageBenchBytes(state);
}
BENCHMARK(BM_OiioWriteImage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// OpenImageIO reads the files our writers made.
void BM_OiioReadImage(benchmark::State& state) {
    const std::string path = imageBenchFolder() + "/oiio" + kImageBenchExtensions[state.range(0)];
    writeImageFile(path, imageBenchPicture(), QxGrayImage(), false);
    state.SetLabel(kImageBenchExtensions[state.range(0)]);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kImageBenchSide) * kImageBenchSide * 4);
    for (auto _ : state) {
        auto in = OIIO::ImageInput::open(path);
        if (!in || !in->read_image(0, 0, 0, 3, OIIO::TypeDesc::UINT8, pixels.data())) {
            state.SkipWithError("OpenImageIO cannot read this file");
            return;
        }
        in->close();
    }
    setImageBenchBytes(state);
}
BENCHMARK(BM_OiioReadImage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();

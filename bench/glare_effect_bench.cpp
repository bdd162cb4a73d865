// The glare on a 1920 x 1080 image: glow sizes 20 and 100 pixels, the
// material covering a band of 10 % of the rows or the whole image, on one
// thread and on all. Peer: OpenCV's dilate with an elliptic kernel of the
// same diameter followed by boxFilter with replicated borders, the same two
// steps as the glare's first two passes (built when OpenCV is found).

#include "FuncMaterials/glare/core/QxGlareEffect.h"
#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "bench/bench_busy_cores.h"
#include "bench/bench_thread_count.h"

#include <benchmark/benchmark.h>

#ifdef KM_BENCH_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include <cstdint>
#include <vector>

namespace {

constexpr int glareBenchWidth = 1920;
constexpr int glareBenchHeight = 1080;

struct GlareBenchImage {
    explicit GlareBenchImage(int coveragePercent) {
        const std::size_t n = std::size_t(glareBenchWidth) * glareBenchHeight;
        red.assign(n, 0.2f);
        green.assign(n, 0.3f);
        blue.assign(n, 0.4f);
        values.assign(n, 0.0f);
        materials.assign(n, -1);
        // A band of rows across the middle.
        const int rows = glareBenchHeight * coveragePercent / 100;
        const int top = (glareBenchHeight - rows) / 2;
        for (int y = top; y < top + rows; ++y) {
            for (int x = 0; x < glareBenchWidth; ++x) {
                const std::size_t i = std::size_t(y) * glareBenchWidth + std::size_t(x);
                materials[i] = 1;
                values[i] = static_cast<float>((x * 7 + y * 3) % 100) / 100.0f;
            }
        }
    }

    std::vector<float> red, green, blue, values;
    std::vector<std::int32_t> materials;
};

void BM_GlareEffect(benchmark::State& state) {
    const float size = static_cast<float>(state.range(0));
    GlareBenchImage image(static_cast<int>(state.range(1)));
    const ThreadCount threads(state.range(2) == 0 ? 1 : allThreads());
    glare::QxGlareParameters parameters;
    parameters.size = size;
    parameters.strength = 0.5f;
    std::vector<std::uint8_t> block(glare::glareBlockSize);
    glare::writeGlareParameters(parameters, block.data());
    QxImageEffectRecord record{};
    record.block = block.data();
    record.size = glare::glareBlockSize;
    record.width = glareBenchWidth;
    record.height = glareBenchHeight;
    record.materialIndex = 1;
    record.red = image.red.data();
    record.green = image.green.data();
    record.blue = image.blue.data();
    record.materialPlane = image.materials.data();
    record.coverage = image.values.data();
    for (auto _ : state) {
        glare::applyGlareEffect(record);
        benchmark::ClobberMemory();
    }
}
// Arguments: size, coverage in per cent, 0 one thread / 1 all threads.
BENCHMARK(BM_GlareEffect)
    ->ArgsProduct({{20, 100}, {10, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_OPENCV
void BM_OpenCvDilateBox(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    GlareBenchImage image(static_cast<int>(state.range(1)));
    cv::setNumThreads(state.range(2) == 0 ? 1 : allThreads());
    cv::Mat values(glareBenchHeight, glareBenchWidth, CV_32FC1, image.values.data());
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(size, size));
    cv::Mat spread;
    cv::Mat glow;
    for (auto _ : state) {
        cv::dilate(values, spread, kernel);
        cv::boxFilter(spread, glow, -1, cv::Size(size + 1, size + 1), cv::Point(-1, -1), false,
                      cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(glow.data);
    }
    cv::setNumThreads(-1);
}
BENCHMARK(BM_OpenCvDilateBox)
    ->ArgsProduct({{20, 100}, {10, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();

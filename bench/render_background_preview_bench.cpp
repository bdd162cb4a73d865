// The environment page's preview at about 90 × 90 pixels with 0, 1 and 3
// background effects: previews per second (it is recomputed on every change
// on the page).

#include "figures/materials/QxFunctionalBackground.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "render/primitives/QxPluginCalls.h"
#include "render/window/QxRenderBackgroundPreview.h"
#include "render/window/QxRenderViewSource.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Supplies renderBackgroundPreview with a fixed camera and an 800 by 600 client area. The other
// queries get neutral answers: no camera frames, no section plane, no fitted or interpolated
// image, no figure views.
class PreviewBenchViews : public QxRenderViewSource {
public:
    PreviewBenchViews() {
        // The same size as clientSize reports; change both together.
        camera.setViewportSize(800, 600);
        camera.setViewRangeBySphere({0, 0, 0}, 10.0, true);
        // The direction is the eye point negated, so the camera looks at the origin, the centre of
        // the range sphere.
        camera.setEyePointAndDirection({-30, -20, 10}, {30, 20, -10}, {0, 0, 1});
    }
    QxCamera* mainCamera() override { return &camera; }
    int cameraFrameCount() const override { return 0; }
    QxCamera* cameraFrameCamera(int) override { return nullptr; }
    void clientSize(int& width, int& height) const override {
        width = 800;
        height = 600;
    }
    bool getSectionPlane(double[4]) const override { return false; }
    Qx3DPoint editLightDirection() const override { return {0, 0, -1}; }
    bool isBackgroundImageFitted() const override { return false; }
    bool isBackgroundImageInterpolated() const override { return false; }
    QxFigureViewServices* figureViews() override { return nullptr; }

    QxCamera camera;
};

// A sky gradient by the ray's height, as a simple background effect does.
void previewBenchGradient(QxBackgroundRecord* record) {
    const double up = record->rayDirection[2];
    // Maps height to a blend weight: a level ray gives 0.5, straight up (1) about 0.998, straight
    // down about 0.002. The weight mixes sky blue into the colour already in the record, so
    // earlier content shows through near and below the horizon.
    const double t = 0.5 + 0.5 * std::tanh(3.0 * up);
    record->color[0] = static_cast<float>(record->color[0] * (1.0 - t) + 0.3 * t);
    record->color[1] = static_cast<float>(record->color[1] * (1.0 - t) + 0.5 * t);
    record->color[2] = static_cast<float>(record->color[2] * (1.0 - t) + 0.9 * t);
}

void BM_BackgroundPreview(benchmark::State& state) {
    PreviewBenchViews views;
    // Sized once, because bindings holds pointers into this vector and growing it later would
    // leave them dangling. With argument 0 both stay empty.
    std::vector<QxFunctionalBackground> effects(static_cast<std::size_t>(state.range(0)));
    std::vector<const QxFunctionalBackground*> bindings;
    for (QxFunctionalBackground& effect : effects) {
        effect.getColor = toPluginEntryPoint(&previewBenchGradient);
        bindings.push_back(&effect);
    }
    QxBackgroundPreviewInput input;
    input.views = &views;
    input.imageWidth = 640;
    input.imageHeight = 480;
    input.backgroundColour = 0x402010u;
    // Declared outside the timed loop, so all iterations draw into the same buffer object.
    QxImageBuffer target;
    for (auto _ : state) {
        renderBackgroundPreview(input, 92, 92, target, bindings);
        benchmark::DoNotOptimize(target.pixels());
    }
    // One iteration is one preview, so iterations serve as the item count and, divided by time
    // through kIsRate, as the previews/s counter.
    state.SetItemsProcessed(state.iterations());
    state.counters["previews/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BackgroundPreview)->Arg(0)->Arg(1)->Arg(3);

} // namespace
BENCHMARK_MAIN();

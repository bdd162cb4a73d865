// A pen stroke of 32 segments across a 2048 x 2048 texture, size 10: each
// segment is drawn, then its box reaches GL either as a sub-image (the block
// copied as the upload sends it) or as a whole re-upload of the texture, as
// before region refreshes. glFinish makes the GL work count. Run under
// xvfb-run.
#include "bench/bench_gl_context.h"
#include "bench/bench_gl_engine.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintBrush.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#ifndef GL_BGRA
// Headers that stop at GL 1.1 lack this constant.
#define GL_BGRA 0x80E1
#endif

namespace {

constexpr int paintBenchSide = 2048;
constexpr int paintBenchSegments = 32;

// Reports major version 2 whatever the context offers, so code that asks the engine for its
// version follows that path.
class PaintBenchEngine : public BenchGLEngine {
public:
    int getGLMajorVersion() const override { return 2; }
};

// Both benchmarks share this body; regions picks only how a drawn segment reaches GL, so the
// drawing cost is the same in each.
void paintBenchStroke(benchmark::State& state, bool regions) {
    BenchGLContext context(64);
    if (!context.isValid()) {
        state.SkipWithError("no GL context");
        return;
    }
    PaintBenchEngine engine;
    QxTexture texture(QxImageBuffer(paintBenchSide, paintBenchSide), nullptr);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Done once before timing. glTexSubImage2D can only replace pixels of a texture that already
    // has storage, and the texture stays bound for the whole loop.
    texture.uploadToGL(engine);
    QxPaintBrush brush;
    brush.size = 10;
    brush.colour = 0x0000ff;
    std::vector<std::uint8_t> block;
    for (auto _ : state) {
        // Declared outside the segment loop, so the 32 segments of a stroke share it; each new
        // stroke starts again from -1.
        int counter = -1;
        for (int s = 0; s < paintBenchSegments; ++s) {
            // Each segment starts where the last one ended. The final one, s = 31, runs from
            // (1650, 1117) to (1700, 1124), well inside the texture.
            const int x0 = 100 + s * 50;
            const int x1 = x0 + 50;
            const int y0 = 900 + s * 7;
            const int y1 = y0 + 7;
            drawPaintBrushLine(texture.getImage(), x0, y0, x1, y1, counter, brush);
            texture.releaseDisplayCopy();
            // The line's own box is widened by the brush margin on all sides, then clamped to the
            // texture. The order here is minima first.
            const int e = brush.margin();
            const QxPaintPixelBox box = clampPaintRefreshBox(
                {std::min(x0, x1) - e, std::min(y0, y1) - e, std::max(x0, x1) + e,
                 std::max(y0, y1) + e},
                paintBenchSide, paintBenchSide);
            if (regions) {
                texture.copyRegionBgra(box.minX, box.minY, box.maxX, box.maxY, block);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                // The corners are inclusive, hence the + 1: columns 94 to 156 are 63 pixels wide.
                glTexSubImage2D(GL_TEXTURE_2D, 0, box.minX, box.minY, box.maxX - box.minX + 1,
                                box.maxY - box.minY + 1, GL_BGRA, GL_UNSIGNED_BYTE, block.data());
                // Puts back GL's default row alignment for later uploads.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            } else {
                texture.uploadToGL(engine);
            }
        }
        // Waits once per stroke, not per segment, and inside the timed loop.
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetItemsProcessed(state.iterations() * paintBenchSegments);
}

void BM_PaintStrokeRegionRefresh(benchmark::State& state) {
    paintBenchStroke(state, true);
}

void BM_PaintStrokeWholeTextureRefresh(benchmark::State& state) {
    paintBenchStroke(state, false);
}

// Real time is used because waiting in glFinish may take no CPU time in this thread.
BENCHMARK(BM_PaintStrokeRegionRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintStrokeWholeTextureRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Qt needs its application object before a GL context can be made, so main is written out here
    // instead of using BENCHMARK_MAIN.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// paintDibPreview of an 8192 x 8192 image into a 400 x 300 preview, in one
// piece and in tiles, against Qt's own smooth QImage::scaled of the same
// (already upright) picture.

#include "app/controls/QxDibPreview.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <vector>

namespace {

constexpr int side = 8192;
const QSize preview(400, 300);

// A 24-bit image without row padding: 8192 * 3 = 24576 bytes per row, already a multiple of four,
// so 201,326,592 bytes in all.
struct LargeDib {
    LargeDib() : stride(side * 3), pixels(static_cast<std::size_t>(stride) * side) {
        for (int y = 0; y < side; ++y) {
            std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < side; ++x) {
                // The casts keep the low eight bits, so the pattern repeats every 256 pixels: x =
                // 300 stores 44.
                row[3 * x] = static_cast<std::uint8_t>(x);
                row[3 * x + 1] = static_cast<std::uint8_t>(y);
                row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
            }
        }
    }
    QxDibSource source() const { return {pixels.data(), side, side, stride}; }

    // Stays declared before pixels, whose initialiser reads it: members are initialised in
    // declaration order.
    int stride;
    std::vector<std::uint8_t> pixels;
};

// The first call builds the image and later ones return the same object; callers fetch it before
// their timing loop, so filling it is not measured.
const LargeDib& largeDib() {
    static const LargeDib dib;
    return dib;
}

void paintPreview(benchmark::State& state, std::size_t onePieceLimit) {
    const LargeDib& dib = largeDib();
    QImage target(preview, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        paintDibPreview(painter, 0, 0, preview.width(), preview.height(), dib.source(),
                        target.rect(), onePieceLimit);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_DibPreviewOnePiece(benchmark::State& state) {
    // 2^40 exceeds both the pixel count and the byte count of the image, which keeps the painting
    // in one piece; the tiled run passes 0 instead.
    paintPreview(state, std::size_t{1} << 40);
}
BENCHMARK(BM_DibPreviewOnePiece)->Unit(benchmark::kMillisecond);

void BM_DibPreviewTiled(benchmark::State& state) {
    paintPreview(state, 0);
}
BENCHMARK(BM_DibPreviewTiled)->Unit(benchmark::kMillisecond);

void BM_QImageScaledSmooth(benchmark::State& state) {
    const LargeDib& dib = largeDib();
    // Wraps the existing bytes without copying them, so the DIB has to outlive this QImage.
    const QImage upright(dib.pixels.data(), side, side, dib.stride, QImage::Format_BGR888);
    for (auto _ : state) {
        QImage scaled = upright.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QImageScaledSmooth)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

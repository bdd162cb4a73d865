#include "app/controls/QxDibPreview.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int tileSide = 1024;

void paintOnePiece(QPainter& painter, int x, int y, int width, int height,
                   const QxDibSource& image) {
    // A view on the caller's rows (no copy), turned upright by the painter's
    // transformation: bottom row first becomes a vertical flip.
    const QImage bottomUp(image.pixels, image.width, image.height, image.bytesPerRow,
                          QImage::Format_BGR888);
    painter.save();
    painter.translate(x, y + height);
    if (width == image.width && height == image.height) {
        painter.scale(1.0, -1.0);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    } else {
        painter.scale(static_cast<double>(width) / image.width,
                      -static_cast<double>(height) / image.height);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    painter.drawImage(QPoint(0, 0), bottomUp);
    painter.restore();
}

void paintTiles(QPainter& painter, int x, int y, int width, int height, const QxDibSource& image,
                const QRect& visible) {
    const double sx = static_cast<double>(width) / image.width;
    const double sy = static_cast<double>(height) / image.height;
    const int visibleRight = visible.x() + visible.width();
    const int visibleBottom = visible.y() + visible.height();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(tileSide) * tileSide * 3);

    for (int r = 0; r < image.height; r += tileSide) {
        const int th = std::min(image.height - r, tileSide);
        for (int c = 0; c < image.width; c += tileSide) {
            const int tw = std::min(image.width - c, tileSide);
            // Both edges of a tile are rounded from the same scale, so that
            // neighbouring tiles meet without a gap or an overlap.
            const int left = x + static_cast<int>(std::lround(sx * c));
            const int top = y + static_cast<int>(std::lround(sy * r));
            const QRect target(left, top, x + static_cast<int>(std::lround(sx * (c + tw))) - left,
                               y + static_cast<int>(std::lround(sy * (r + th))) - top);
            if (target.isEmpty() || target.x() >= visibleRight || target.y() >= visibleBottom ||
                target.x() + target.width() <= visible.x() ||
                target.y() + target.height() <= visible.y()) {
                continue;
            }
            // Visual rows r .. r + th - 1 are stored bottom-up; copy them
            // top-down so that the tile needs no flip of its own.
            const int tileStride = (tw * 3 + 3) & ~3;
            for (int row = 0; row < th; ++row) {
                const std::uint8_t* from =
                    image.pixels +
                    static_cast<std::size_t>(image.height - 1 - r - row) * image.bytesPerRow +
                    static_cast<std::size_t>(c) * 3;
                std::memcpy(buffer.data() + static_cast<std::size_t>(row) * tileStride, from,
                            static_cast<std::size_t>(tw) * 3);
            }
            const QImage tile(buffer.data(), tw, th, tileStride, QImage::Format_BGR888);
            painter.drawImage(target, tile);
        }
    }
}

} // namespace

void paintDibPreview(QPainter& painter, int x, int y, int width, int height,
                     const QxDibSource& image, const QRect& visible, std::size_t onePieceLimit) {
    // Computed in 64 bits: width * 3 overflows int for widths above ~715 million.
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
        static_cast<std::int64_t>(image.bytesPerRow) < std::int64_t{image.width} * 3) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(image.bytesPerRow) * image.height;
    if (bytes <= onePieceLimit) {
        paintOnePiece(painter, x, y, width, height, image);
    } else {
        paintTiles(painter, x, y, width, height, image, visible);
    }
}

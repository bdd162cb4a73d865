#pragma once

#include "geometry/QxImageBuffer.h"

#include <QRect>

#include <cstddef>
#include <cstdint>

class QPainter;

// A 24-bit image in the layout of a device-independent bitmap: rows of
// blue, green, red bytes padded to a multiple of 4, the bottom row first.
struct QxDibSource {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

// Images of more bytes than this are painted in tiles of 1024 x 1024 pixels.
inline constexpr std::size_t dibPreviewOnePieceLimit = std::size_t{128} << 20;

// Paints `image` scaled into (x, y, width, height). In one piece the image is
// shown 1:1 or smoothly stretched; an image of more than `onePieceLimit`
// bytes is painted tile by tile with the painter's own render hints, and
// tiles that lie wholly outside `visible` (same coordinates as the
// destination) are skipped.
void paintDibPreview(QPainter& painter, int x, int y, int width, int height,
                     const QxDibSource& image, const QRect& visible,
                     std::size_t onePieceLimit = dibPreviewOnePieceLimit);

// The same for the program's image buffers (bottom row first).
inline void paintDibPreview(QPainter& painter, int x, int y, int width, int height,
                            const QxImageBuffer& image, const QRect& visible,
                            std::size_t onePieceLimit = dibPreviewOnePieceLimit) {
    paintDibPreview(painter, x, y, width, height,
                    QxDibSource{image.pixels(), image.width(), image.height(), image.stride()},
                    visible, onePieceLimit);
}

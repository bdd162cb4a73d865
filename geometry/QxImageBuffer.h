#pragma once
// In-memory images in the row layout of device-independent bitmaps, so that
// texture, image-file and preview code hand them on without conversion:
// rows are padded to a multiple of four bytes, colour pixels are stored blue,
// green, red, and row 0 comes first in memory. The fill value is black (0).
//
// Sizes may come from image-file headers, so every size and region is checked
// in 64-bit arithmetic before it touches memory.

#include "geometry/QxUninitialisedVector.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Pixel rows shared by the colour and gray images: `Channels` bytes a pixel,
// rows padded to a multiple of four bytes.
template <int Channels>
class QxPixelRows {
public:
    // The pixel bytes; sizing it leaves new bytes undefined, so only a
    // writer of every byte sizes it without a value.
    using Storage = QxHeapUninitialisedVector<std::uint8_t>;

    // New black pixels of the given size; false (and nothing changes) when a
    // size is not positive or cannot be represented.
    bool create(int width, int height);
    // create without the black: every byte, row padding included, is
    // undefined until the caller writes it, which it must before the image
    // is seen.
    bool createForOverwrite(int width, int height);
    void clear();

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int stride() const noexcept { return stride_; }
    bool isEmpty() const noexcept { return pixels_.empty(); }
    // The image frees its pixels; true exactly when it has any.
    bool isOwned() const noexcept { return !pixels_.empty(); }
    std::uint8_t* pixels() noexcept { return pixels_.data(); }
    const std::uint8_t* pixels() const noexcept { return pixels_.data(); }

    // Row size in bytes of an image `width` pixels wide; -1 when it does not
    // fit an int.
    static int bytesPerRow(int width);

protected:
    QxPixelRows() = default;
    QxPixelRows(const QxPixelRows&) = default;
    QxPixelRows(QxPixelRows&&) noexcept = default;
    QxPixelRows& operator=(const QxPixelRows&) = default;
    QxPixelRows& operator=(QxPixelRows&&) noexcept = default;
    ~QxPixelRows() = default;

    Storage pixels_;
    int height_ = 0;
    int width_ = 0;
    int stride_ = 0;
};

extern template class QxPixelRows<1>;
extern template class QxPixelRows<3>;

class QxImageBuffer : public QxPixelRows<3> {
public:
    QxImageBuffer() = default;
    // Empty when either size is 0 (or negative); otherwise black pixels.
    // Throws std::bad_alloc when the size cannot be represented.
    QxImageBuffer(int width, int height);
    QxImageBuffer(const QxImageBuffer&) = default;
    QxImageBuffer(QxImageBuffer&&) noexcept = default;
    QxImageBuffer& operator=(const QxImageBuffer&) = default;
    QxImageBuffer& operator=(QxImageBuffer&&) noexcept = default;
    virtual ~QxImageBuffer() = default;

    // Copy of other's size and pixels; an empty other empties this.
    QxImageBuffer& assign(const QxImageBuffer& other);
    // False when (x, y) lies outside (negative coordinates count as outside).
    bool getPixel(int x, int y, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    bool setPixel(int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Takes pixels (rows of bytesPerRow(width) bytes) as the buffer's own.
    // False, and nothing changes, when a size is not positive or the array
    // holds fewer than height rows.
    bool attach(int width, int height, Storage pixels);

    // Fills the inclusive rectangle, clipped to the image; nothing when it is
    // empty (x1 < x0 or y1 < y0) or lies outside.
    void fillRect(int x0, int y0, int x1, int y1, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue);

    // Copies h rows of w pixels starting at (x, y) into destination, whose rows
    // are bytesPerRow(w) bytes. False when the region leaves the image, a value
    // is negative or the destination is too small.
    bool copyRegion(int x, int y, int w, int h, std::span<std::uint8_t> destination) const;

    // Bilinear resampling of source into this buffer; false when a size is 0.
    // source may be this buffer.
    bool resize(const QxImageBuffer& source, int newWidth, int newHeight);

};

// The 8-bit single-channel counterpart; the pixel (x, y) is the byte at
// y * stride + x.
class QxGrayImage : public QxPixelRows<1> {
public:
    QxGrayImage() = default;
    QxGrayImage(int width, int height);
    QxGrayImage(const QxGrayImage&) = default;
    QxGrayImage(QxGrayImage&&) noexcept = default;
    QxGrayImage& operator=(const QxGrayImage&) = default;
    QxGrayImage& operator=(QxGrayImage&&) noexcept = default;
    virtual ~QxGrayImage() = default;

    QxGrayImage& assign(const QxGrayImage& other);

    // Bilinear resampling of this image into destination; false when a size
    // is 0. destination may be this image.
    bool resizeInto(QxGrayImage& destination, int newWidth, int newHeight) const;
};

/*
 * Creates, fills, copies and bilinearly resamples 8-bit images of one or three channels whose rows
 * are padded to four bytes. Creation, attaching and resampling pass their sizes through one layout
 * calculation, which yields stride and byte count in 64-bit arithmetic or refuses the size. The
 * new pixel array is complete before it is moved in together with width, height and stride, so a
 * refused size leaves the image as it was and the members agree. Pixel and region access rely on
 * that agreement and check only coordinates. The resampler works on raw pointers, so its callers
 * check the sizes first.
 */
#include "geometry/QxImageBuffer.h"

#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

// Bytes of one row of `width` pixels of `channels` bytes, padded to 4; -1 when
// the width is negative or the row does not fit an int.
std::int64_t rowBytes(std::int64_t width, int channels) {
    if (width < 0) {
        return -1;
    }
    // Adding 3 before the integer division rounds up to a multiple of 4: five colour pixels take
    // 15 bytes and (15 + 3) / 4 * 4 = 16, while four pixels take 12 and stay at 12.
    const std::int64_t bytes = (width * channels + 3) / 4 * 4;
    return bytes > INT_MAX ? -1 : bytes;
}

// Stride and byte count of a width x height image; false when a size is not
// positive or the stride does not fit an int. height * stride < 2^62.
bool imageLayout(int width, int height, int channels, int& stride, std::size_t& bytes) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::int64_t row = rowBytes(width, channels);
    if (row < 0) {
        return false;
    }
    // Written only once the size is accepted; after a refusal stride and bytes still hold the
    // caller's values.
    stride = static_cast<int>(row);
    bytes = static_cast<std::size_t>(row * static_cast<std::int64_t>(height));
    return true;
}

// The cast drops the fraction before the clamp, so 254.9 becomes 254, and a value that strays
// outside 0..255 cannot wrap around in the byte.
std::uint8_t toByte(float value) {
    const int v = static_cast<int>(value);
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// Bilinear resampling at pixel centres; the outer samples that fall outside
// the source's sample range take edge or corner values.
template <int Channels>
void resample(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStride,
              std::uint8_t* dst, int dstWidth, int dstHeight, int dstStride) {
    const float sx = static_cast<float>(srcWidth) / static_cast<float>(dstWidth);
    const float sy = static_cast<float>(srcHeight) / static_cast<float>(dstHeight);
    // Compared in double: in single precision 1e-5 vanishes for wide images,
    // and a sample exactly on the last column would read one pixel past it.
    const double maxX = static_cast<double>(srcWidth) - 1.0 - 1e-05;
    const double maxY = static_cast<double>(srcHeight) - 1.0 - 1e-05;
    const auto p = [&](int x, int y, int c) {
        return static_cast<float>(src[static_cast<std::size_t>(y) * srcStride + x * Channels + c]);
    };

    // Centre of output row j in source coordinates, (j + 0.5) * sy - 0.5, built up by adding sy.
    // Enlarging 2 rows to 4 gives sy = 0.5 and v = -0.25, 0.25, 0.75, 1.25.
    float v = sy * 0.5f - 0.5f;
    for (int j = 0; j < dstHeight; ++j, v += sy) {
        std::uint8_t* out = dst + static_cast<std::size_t>(j) * dstStride;
        // Outside means there is no row pair y0, y0 + 1 to blend. With 2 source rows maxY is
        // 0.99999, so -0.25 and 1.25 take an edge row. A one-row source has a negative maxY, which
        // puts every v outside and keeps row y0 + 1 from being read.
        const bool vOut = v < 0.0f || static_cast<double>(v) > maxY;
        const int yEdge = v < 0.0f ? 0 : srcHeight - 1;
        const int y0 = vOut ? yEdge : static_cast<int>(std::floor(v));
        const float fy = v - static_cast<float>(y0);
        float u = sx * 0.5f - 0.5f;
        for (int i = 0; i < dstWidth; ++i, u += sx) {
            // Columns follow the same rule as rows, independently of them: a sample outside in one
            // direction is still blended in the other, and only one outside in both takes a bare
            // corner pixel.
            const bool uOut = u < 0.0f || static_cast<double>(u) > maxX;
            const int xEdge = u < 0.0f ? 0 : srcWidth - 1;
            const int x0 = uOut ? xEdge : static_cast<int>(std::floor(u));
            const float fx = u - static_cast<float>(x0);
            for (int c = 0; c < Channels; ++c) {
                float value;
                if (uOut && vOut) {
                    value = p(x0, y0, c);
                } else if (uOut) {
                    // The two weights add up to 1: for v = 0.25 and y0 = 0 the upper row counts
                    // 0.75 and the lower 0.25.
                    value = p(x0, y0, c) * (static_cast<float>(y0 + 1) - v) +
                            p(x0, y0 + 1, c) * (v - static_cast<float>(y0));
                } else if (vOut) {
                    value = p(x0, y0, c) * (static_cast<float>(x0 + 1) - u) +
                            p(x0 + 1, y0, c) * (u - static_cast<float>(x0));
                } else {
                    // Blends along both rows, then between them. Samples 0, 100 above and 100, 200
                    // below with fx = 0.25 and fy = 0.5 give top = 25, bottom = 125 and the value
                    // 75.
                    const float top = p(x0, y0, c) + fx * (p(x0 + 1, y0, c) - p(x0, y0, c));
                    const float bottom =
                        p(x0, y0 + 1, c) + fx * (p(x0 + 1, y0 + 1, c) - p(x0, y0 + 1, c));
                    value = top + fy * (bottom - top);
                }
                out[i * Channels + c] = toByte(value);
            }
        }
    }
}

} // namespace

// ---- QxPixelRows ------------------------------------------------------------

template <int Channels>
int QxPixelRows<Channels>::bytesPerRow(int width) {
    return static_cast<int>(rowBytes(width, Channels));
}

template <int Channels>
bool QxPixelRows<Channels>::createForOverwrite(int width, int height) {
    int stride = 0;
    std::size_t bytes = 0;
    if (!imageLayout(width, height, Channels, stride, bytes)) {
        return false;
    }
    // A large image (a texture, a rendering) is asked for in huge pages before
    // its first write touches it: a fraction of the page faults.
    Storage pixels;
    // reserve obtains the memory without writing to it, which leaves room for the huge-page
    // request; the later resize stays within this capacity, so the advised block is the one the
    // image keeps.
    pixels.reserve(bytes);
    if (bytes >= qx_large_blocks::threshold)
        qx_large_blocks::adviseHugePages(pixels.data(), bytes);
    pixels.resize(bytes);
    // The allocation lies above, so if it throws, the old pixels, size and stride are still
    // intact.
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    stride_ = stride;
    return true;
}

template <int Channels>
bool QxPixelRows<Channels>::create(int width, int height) {
    if (!createForOverwrite(width, height)) {
        return false;
    }
    clear();
    return true;
}

template <int Channels>
void QxPixelRows<Channels>::clear() {
    // Zeroes the whole array, row padding included. Size and stride stay as they are.
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
}

// The member templates are defined only in this source file, and the header declares these two
// instantiations extern. Another channel count needs its own line here and there, or its users
// fail to link.
template class QxPixelRows<1>;
template class QxPixelRows<3>;

// ---- QxImageBuffer ----------------------------------------------------------

QxImageBuffer::QxImageBuffer(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Sizes of zero or less have already returned with an empty image, so a false here means that
    // the size cannot be represented.
    if (!create(width, height)) {
        throw std::bad_alloc();
    }
}

QxImageBuffer& QxImageBuffer::assign(const QxImageBuffer& other) {
    if (&other != this) {
        *this = other;
    }
    return *this;
}

bool QxImageBuffer::getPixel(int x, int y, std::uint8_t& red, std::uint8_t& green,
                             std::uint8_t& blue) const {
    // As unsigned, a negative coordinate becomes huge (-1 turns into 4294967295), so one
    // comparison per axis covers both ends. An empty image has width 0 and refuses every
    // coordinate. On false the three outputs are not written.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_)) {
        return false;
    }
    const std::uint8_t* p = pixels_.data() + static_cast<std::size_t>(y) * stride_ + x * 3;
    blue = p[0];
    green = p[1];
    red = p[2];
    return true;
}

bool QxImageBuffer::setPixel(int x, int y, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_)) {
        return false;
    }
    std::uint8_t* p = pixels_.data() + static_cast<std::size_t>(y) * stride_ + x * 3;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    return true;
}

bool QxImageBuffer::attach(int width, int height, Storage pixels) {
    int stride = 0;
    std::size_t bytes = 0;
    // The stride is derived from the width, so the caller's rows must already have that padding. A
    // longer array is accepted and keeps its surplus bytes. Since pixels is a by-value parameter,
    // an array moved into the call is gone for the caller even when the result is false.
    if (!imageLayout(width, height, 3, stride, bytes) || pixels.size() < bytes) {
        return false;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    stride_ = stride;
    return true;
}

void QxImageBuffer::fillRect(int x0, int y0, int x1, int y1, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue) {
    // Tested before clipping, so reversed corners draw nothing instead of being swapped.
    if (x1 < x0 || y1 < y0 || pixels_.empty()) {
        return;
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    // Clipping turns a rectangle beyond the edge into a reversed one: columns 12 to 15 in an image
    // 10 wide become 12 to 9 and end here.
    if (x1 < x0 || y1 < y0) {
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* p = pixels_.data() + static_cast<std::size_t>(y) * stride_ + x0 * 3;
        for (int x = x0; x <= x1; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

bool QxImageBuffer::copyRegion(int x, int y, int w, int h,
                               std::span<std::uint8_t> destination) const {
    if (x < 0 || y < 0 || w < 0 || h < 0) {
        return false;
    }
    // The sums are formed in 64 bits because x + w could overflow an int. A region of zero width
    // or height passes and copies nothing, with true as the result.
    if (std::int64_t{x} + w > width_ || std::int64_t{y} + h > height_) {
        return false;
    }
    // w <= width, so the destination row fits an int like the stride does.
    const std::int64_t destinationStride = rowBytes(w, 3);
    // The last row must have room for its padding too: 2 rows of 5 pixels need 32 bytes, not 31.
    if (destinationStride * h > static_cast<std::int64_t>(destination.size())) {
        return false;
    }
    // Only pixel bytes are copied. For w = 5 that is 15 of the 16 bytes in a row, and the last one
    // keeps what the destination held.
    const std::size_t rowLength = static_cast<std::size_t>(w) * 3;
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* from =
            pixels_.data() + static_cast<std::size_t>(y + row) * stride_ + x * 3;
        std::copy_n(from, rowLength,
                    destination.data() + static_cast<std::size_t>(row) * destinationStride);
    }
    return true;
}

bool QxImageBuffer::resize(const QxImageBuffer& source, int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0 || source.width_ <= 0 || source.height_ <= 0) {
        return false;
    }
    // With equal sizes a plain copy gives the exact pixels and skips the resampling.
    if (newWidth == source.width_ && newHeight == source.height_) {
        assign(source);
        return true;
    }
    int stride = 0;
    std::size_t bytes = 0;
    if (!imageLayout(newWidth, newHeight, 3, stride, bytes)) {
        return false;
    }
    // Built aside first, so that source may be this buffer.
    Storage pixels(bytes, 0);
    // Writes only pixel bytes, so the row padding keeps the zeros the array was created with.
    resample<3>(source.pixels_.data(), source.width_, source.height_, source.stride_, pixels.data(),
                newWidth, newHeight, stride);
    // If source is this buffer, its old pixels are released here, so nothing may read source from
    // this point on.
    pixels_ = std::move(pixels);
    width_ = newWidth;
    height_ = newHeight;
    stride_ = stride;
    return true;
}

// ---- QxGrayImage ------------------------------------------------------------

QxGrayImage::QxGrayImage(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    if (!create(width, height)) {
        throw std::bad_alloc();
    }
}

QxGrayImage& QxGrayImage::assign(const QxGrayImage& other) {
    if (&other != this) {
        *this = other;
    }
    return *this;
}

// Works in the opposite direction to QxImageBuffer::resize: this image is the source and the
// argument receives the result. A false result leaves destination unchanged.
bool QxGrayImage::resizeInto(QxGrayImage& destination, int newWidth, int newHeight) const {
    if (newWidth <= 0 || newHeight <= 0 || width_ <= 0 || height_ <= 0) {
        return false;
    }
    if (newWidth == width_ && newHeight == height_) {
        destination.assign(*this);
        return true;
    }
    int stride = 0;
    std::size_t bytes = 0;
    if (!imageLayout(newWidth, newHeight, 1, stride, bytes)) {
        return false;
    }
    Storage pixels(bytes, 0);
    resample<1>(pixels_.data(), width_, height_, stride_, pixels.data(), newWidth, newHeight,
                stride);
    // The members of destination change only after the resampling has finished reading this image,
    // because both may be the same object.
    destination.pixels_ = std::move(pixels);
    destination.width_ = newWidth;
    destination.height_ = newHeight;
    destination.stride_ = stride;
    return true;
}

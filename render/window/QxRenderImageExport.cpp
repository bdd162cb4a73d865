/*
 * Maps file extensions to save-filter indices and turns per-pixel render records into grey images.
 * The three image makers share one path: check that the records cover the size, create the image,
 * then fill it row by row. Each returns its image unfilled if either of the first two steps fails,
 * so callers must check the result.
 */
#include "render/window/QxRenderImageExport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// Each entry is a description and its patterns, split by a bar. The order must stay in step with
// the numbers renderImageFilterIndex returns.
const char16_t* const kRenderImageSaveFilter =
    u"ビットマップファイル (*.bmp)|*.bmp|jpegファイル (*.jpg,*.jpeg)|*.jpg;*.jpeg|"
    u"pngファイル (*.png)|*.png|gifファイル(*.gif)|*.gif|tiffファイル(*.tif)|*.tif||";

namespace {

// Folds only A to Z, so the result doesn't depend on the locale and other characters pass through
// unchanged.
std::u16string exportLowerAscii(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lower;
}

// floor(alpha × 255.99) as a byte; values outside 0..1 and NaN are kept to
// the byte's range.
std::uint8_t exportAlphaByte(float alpha) {
    // An alpha of 0.5 gives floor(127.995) = 127, and 1.0 gives 255.
    const double value = std::floor(static_cast<double>(alpha) * 255.99);
    if (!(value > 0.0))
        return 0;
    return static_cast<std::uint8_t>(std::min(value, 255.0));
}

// The signs are tested first, since a negative side would turn into a huge size_t. The product is
// taken in size_t because 50000 × 50000 would overflow an int. Surplus records are accepted and
// ignored.
bool exportRecordsCover(std::span<const QxPixelInfo> records, int width, int height) {
    return width > 0 && height > 0 &&
           records.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

// The extension must include its dot, as renderImageExtensionOf returns it: ".PNG" gives 3, but
// "png" gives 1.
int renderImageFilterIndex(std::u16string_view extension) {
    const std::u16string lower = exportLowerAscii(extension);
    if (lower == u".bmp")
        return 1;
    if (lower == u".jpg")
        return 2;
    if (lower == u".png")
        return 3;
    if (lower == u".gif")
        return 4;
    if (lower == u".tif")
        return 5;
    return 1;
}

std::u16string renderImageExtensionOf(std::u16string_view path) {
    // The letter case is kept: "a.b.PNG" yields ".PNG".
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return {};
    return std::u16string(path.substr(dot));
}

QxGrayImage makeRenderAlphaPlane(std::span<const QxPixelInfo> records, int width, int height) {
    QxGrayImage plane;
    if (!exportRecordsCover(records, width, height) || !plane.create(width, height))
        return plane;
    for (int row = 0; row < height; ++row) {
        // Image rows are stride bytes apart, while records are packed at exactly width per row, so
        // the two pointers advance by different steps.
        std::uint8_t* out = plane.pixels() + static_cast<std::ptrdiff_t>(row) * plane.stride();
        const QxPixelInfo* in = records.data() + static_cast<std::ptrdiff_t>(row) * width;
        for (int x = 0; x < width; ++x)
            out[x] = exportAlphaByte(in[x].alpha);
    }
    return plane;
}

QxImageBuffer makeRenderMaskImage(std::span<const QxPixelInfo> records, int width, int height) {
    QxImageBuffer image;
    if (!exportRecordsCover(records, width, height) || !image.create(width, height))
        return image;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = image.pixels() + static_cast<std::ptrdiff_t>(row) * image.stride();
        const QxPixelInfo* in = records.data() + static_cast<std::ptrdiff_t>(row) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t grey = exportAlphaByte(in[x].alpha);
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = grey;
        }
    }
    return image;
}

QxImageBuffer makeRenderDepthImage(std::span<const QxPixelInfo> records, int width, int height) {
    QxImageBuffer image;
    if (!exportRecordsCover(records, width, height) || !image.create(width, height))
        return image;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    float dmax = 0.0f;
    float dmin = 9999999999.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // A negative depth means no hit and stays out of the range; NaN fails the test as well.
        const float d = records[i].depth;
        if (d >= 0.0f) {
            dmax = std::max(dmax, d);
            dmin = std::min(dmin, d);
        }
    }
    // With no hit at all, dmax becomes 1 while dmin keeps its huge start value, so range is
    // negative and every pixel stays 0. If the hits all lie at depth 0, range is 1 and they get 1.
    if (dmax < 5e-5f)
        dmax = 1.0f;
    const float range = dmax - dmin;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = image.pixels() + static_cast<std::ptrdiff_t>(row) * image.stride();
        const QxPixelInfo* in = records.data() + static_cast<std::ptrdiff_t>(row) * width;
        for (int x = 0; x < width; ++x) {
            std::uint8_t grey = 0;
            const float d = in[x].depth;
            if (d >= 0.0f && range >= 5e-5f) {
                // The added 1 keeps hits apart from the 0 of empty pixels. For depths 2, 4 and 6
                // the levels are 1, floor(127.495) + 1 = 128, and 255.
                const int level = static_cast<int>(std::floor((d - dmin) / range * 254.99f)) + 1;
                grey = static_cast<std::uint8_t>(level & 0xff);
            }
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = grey;
        }
    }
    return image;
}

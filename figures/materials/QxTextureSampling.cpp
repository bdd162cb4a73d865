// QxTextureImage's samplers: the nearest pixel and the key-aware bilinear
// filter. Read-only, so render threads share a texture.

#include "figures/materials/QxTextureImage.h"

#include <algorithm>
#include <cmath>

namespace {

// One pixel in red, green, blue order with its alpha, the unit in which the sampler reads and
// blends.
struct Texel {
    std::uint8_t rgb[3] = {0, 0, 0};
    std::uint8_t alpha = 255;
};

// The position inside the repeating unit; a NaN or infinite coordinate has
// none and reads as 0.
double wrapUnit(double value) {
    if (!std::isfinite(value)) {
        return 0.0;
    }
    // fmod keeps the sign of its argument: -1.25 leaves -0.25, which the next step turns into
    // 0.75.
    double f = std::fmod(value, 1.0);
    if (f < 0.0) {
        f += 1.0;
    }
    return f;
}

// Wraps an index that is at most one step outside, which is all the sampler produces. With size 1
// both neighbours become index 0.
int wrapIndex(int index, int size) {
    if (index >= size) {
        return 0;
    }
    if (index < 0) {
        return size - 1;
    }
    return index;
}

bool readAlpha(const QxGrayImage& plane, int x, int y, std::uint8_t& alpha) {
    // The plane's size is checked separately because the image can be replaced through getImage
    // without it. Outside the plane, alpha keeps the value it came with.
    if (x < 0 || y < 0 || x >= plane.width() || y >= plane.height()) {
        return false;
    }
    alpha = plane.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.stride()) +
                           static_cast<std::size_t>(x)];
    return true;
}

bool sameColor(const std::uint8_t a[3], const std::uint8_t b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

std::uint8_t truncated(double value) {
    // Drops the fraction without clamping. That suffices for blends of bytes whose weights are not
    // negative and add up to 1.
    return static_cast<std::uint8_t>(value);
}

// The sampling both entry points share; withAlpha adds the alpha channel.
void sampleTexel(const QxTextureImage& texture, double u, double v, bool filter, Texel& out,
                 bool withAlpha) {
    const QxImageBuffer& image = texture.getImage();
    const QxGrayImage* plane = withAlpha ? texture.getAlphaPlane() : nullptr;
    if (image.isEmpty()) {
        return;
    }
    // With 4 columns, u = 0.3 gives fx = 1.2, which lies in column 1.
    const double fx = image.width() * wrapUnit(u);
    const double fy = image.height() * wrapUnit(v);
    // A tiny negative remainder rounds up to exactly 1: that is the last
    // column (row), not one past it.
    const int x = std::min(static_cast<int>(fx), image.width() - 1);
    const int y = std::min(static_cast<int>(fy), image.height() - 1);
    Texel p00 = out;
    image.getPixel(x, y, p00.rgb[0], p00.rgb[1], p00.rgb[2]);
    if (withAlpha) {
        if (plane == nullptr) {
            p00.alpha = 255;
        } else {
            readAlpha(*plane, x, y, p00.alpha);
        }
    }
    // Stored before filtering, as the blend does not write every channel: without an alpha plane
    // it handles three, and the alpha of 255 set above stands.
    out = p00;
    if (!filter) {
        return;
    }

    // Picks the neighbour on the side of the pixel's centre where the point lies. For fx = 1.2 the
    // centre is 1.5, so x2 is 0; in column 0 the left neighbour is the last column, which makes
    // the picture repeat without a seam.
    const int x2 = wrapIndex(fx > x + 0.5 ? x + 1 : x - 1, image.width());
    const int y2 = wrapIndex(fy > y + 0.5 ? y + 1 : y - 1, image.height());
    // The distance from the centre is the neighbour's weight: fx = 1.2 gives tx = 0.3 and wx =
    // 0.7. It is at most 0.5, so the nearest pixel weighs at least a quarter of the whole.
    const double tx = std::fabs(fx - (x + 0.5));
    const double wx = 1.0 - tx;
    const double ty = std::fabs(fy - (y + 0.5));
    const double wy = 1.0 - ty;
    Texel p10 = p00;
    Texel p01 = p00;
    Texel p11 = p00;
    image.getPixel(x2, y, p10.rgb[0], p10.rgb[1], p10.rgb[2]);
    image.getPixel(x, y2, p01.rgb[0], p01.rgb[1], p01.rgb[2]);
    image.getPixel(x2, y2, p11.rgb[0], p11.rgb[1], p11.rgb[2]);
    if (plane != nullptr) {
        // A neighbour outside the plane keeps the nearest pixel's alpha.
        readAlpha(*plane, x2, y, p10.alpha);
        readAlpha(*plane, x, y2, p01.alpha);
        readAlpha(*plane, x2, y2, p11.alpha);
    }
    const int channels = plane != nullptr ? 4 : 3;
    auto channel = [](const Texel& t, int c) { return c < 3 ? t.rgb[c] : t.alpha; };
    auto store = [&out](int c, double value) {
        if (c < 3) {
            out.rgb[c] = truncated(value);
        } else {
            out.alpha = truncated(value);
        }
    };

    const std::uint8_t* key = texture.clipColorOn          ? texture.clipColor
                              : texture.transparentColorOn ? texture.transparentColor
                                                           : nullptr;
    if (key == nullptr) {
        for (int c = 0; c < channels; ++c) {
            // Blends along x in both rows, then along y: values 100 and 200 with wx = 0.7 and tx =
            // 0.3 give 130 for a row.
            store(c, wy * (wx * channel(p00, c) + tx * channel(p10, c)) +
                         ty * (wx * channel(p01, c) + tx * channel(p11, c)));
        }
        return;
    }
    const bool k00 = sameColor(p00.rgb, key);
    const bool k10 = sameColor(p10.rgb, key);
    const bool k01 = sameColor(p01.rgb, key);
    const bool k11 = sameColor(p11.rgb, key);
    // Each flag counts as 1 or 0, so this is the key's share of the sample. With wx = 0.7 and ty =
    // 0, a key at p00 alone gives 0.7 and the key is returned; a key at p10 alone gives 0.3 and
    // the others are blended.
    const double weight = wy * (wx * k00 + tx * k10) + ty * (wx * k01 + tx * k11);
    if (weight > 0.5) {
        out.rgb[0] = key[0];
        out.rgb[1] = key[1];
        out.rgb[2] = key[2];
        // For the transparent colour, alpha stays that of the nearest pixel.
        if (withAlpha && texture.clipColorOn) {
            out.alpha = 0;
        }
        return;
    }
    // One row's blend of the pixels that are not the key; false when both are.
    auto row = [&](const Texel& a, bool keyA, const Texel& b, bool keyB, int c, double& value) {
        if (!keyA && !keyB) {
            value = wx * channel(a, c) + tx * channel(b, c);
        } else if (!keyA) {
            // The key pixel's weight passes to its neighbour, so the key does not tint the edge:
            // 100 beside a key pixel stays 100.
            value = channel(a, c);
        } else if (!keyB) {
            value = channel(b, c);
        } else {
            return false;
        }
        return true;
    };
    for (int c = 0; c < channels; ++c) {
        double top = 0.0;
        double bottom = 0.0;
        const bool hasTop = row(p00, k00, p10, k10, c, top);
        const bool hasBottom = row(p01, k01, p11, k11, c, bottom);
        // Rows follow the same rule: one made up of key pixels leaves the other to count in full.
        // Both cannot be missing here, since the key's share would then be about 1 and the
        // function would have returned.
        if (hasTop && hasBottom) {
            store(c, wy * top + ty * bottom);
        } else if (hasTop) {
            store(c, top);
        } else if (hasBottom) {
            store(c, bottom);
        }
    }
}

} // namespace

void QxTextureImage::sample(double u, double v, bool filter, std::uint8_t& red,
                            std::uint8_t& green, std::uint8_t& blue) const {
    Texel texel;
    // Starts from the caller's values, so an empty image writes the same values back.
    texel.rgb[0] = red;
    texel.rgb[1] = green;
    texel.rgb[2] = blue;
    sampleTexel(*this, u, v, filter, texel, false);
    red = texel.rgb[0];
    green = texel.rgb[1];
    blue = texel.rgb[2];
}

void QxTextureImage::sampleFiltered(double u, double v, bool filter, std::uint8_t& red,
                                    std::uint8_t& green, std::uint8_t& blue,
                                    std::uint8_t& alpha) const {
    Texel texel;
    texel.rgb[0] = red;
    texel.rgb[1] = green;
    texel.rgb[2] = blue;
    // Also the result when the alpha plane does not reach the nearest pixel and no filter is used.
    texel.alpha = alpha;
    sampleTexel(*this, u, v, filter, texel, true);
    red = texel.rgb[0];
    green = texel.rgb[1];
    blue = texel.rgb[2];
    alpha = texel.alpha;
}

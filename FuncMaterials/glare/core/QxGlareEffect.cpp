#include "FuncMaterials/glare/core/QxGlareEffect.h"

#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "geometry/QxParallelFor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace glare {

namespace {

// The sources of pass 1: per pixel the value of a pixel of the material,
// 0 elsewhere (and for values that are not above 0, which the maximum with
// 0 drops anyway); `rowFirst`/`rowLast` bound the material's columns per row
// (first > last: none in the row).
void glareSourcePass(const QxImageEffectRecord& record, float* sources, std::vector<int>& rowFirst,
                     std::vector<int>& rowLast) {
    const int width = record.width;
    QxParallelFor::each(record.height, true, [&](int y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * width;
        int first = width;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            const float value = record.coverage[row + x];
            const bool source = record.materialPlane[row + x] == record.materialIndex;
            sources[row + x] = source && value > 0.0f ? value : 0.0f;
            if (source) {
                first = std::min(first, x);
                last = x;
            }
        }
        rowFirst[static_cast<std::size_t>(y)] = first;
        rowLast[static_cast<std::size_t>(y)] = last;
    });
}

// The largest of 0 and the values of `in` within `span` columns of each x,
// for the row's source columns first … last (values elsewhere are 0), taken
// into out[x]. The running maxima of van Herk and Gil-Werman over blocks of
// the window's length: three comparisons per pixel whatever the span.
// `padded`, `ahead` and `behind` are the caller's row buffers.
void glareRowMaximum(const float* in, int width, int first, int last, int span, float* out,
                     std::vector<float>& padded, std::vector<float>& ahead,
                     std::vector<float>& behind) {
    const int window = 2 * span + 1;
    const int length = last - first + 1 + 4 * span;
    // padded[i] is in[first − 2·span + i]: the window of output x = first −
    // span + j is padded[j … j + 2·span].
    padded.assign(static_cast<std::size_t>(length), 0.0f);
    std::copy(in + first, in + last + 1, padded.begin() + 2 * span);
    ahead.resize(padded.size());
    behind.resize(padded.size());
    for (int start = 0; start < length; start += window) {
        const int end = std::min(start + window, length);
        float best = 0.0f;
        for (int i = start; i < end; ++i) {
            best = padded[static_cast<std::size_t>(i)] > best ? padded[static_cast<std::size_t>(i)]
                                                              : best;
            ahead[static_cast<std::size_t>(i)] = best;
        }
        best = 0.0f;
        for (int i = end - 1; i >= start; --i) {
            best = padded[static_cast<std::size_t>(i)] > best ? padded[static_cast<std::size_t>(i)]
                                                              : best;
            behind[static_cast<std::size_t>(i)] = best;
        }
    }
    const int xFrom = std::max(0, first - span);
    const int xTo = std::min(width - 1, last + span);
    for (int x = xFrom; x <= xTo; ++x) {
        const auto j = static_cast<std::size_t>(x - first + span);
        const float a = behind[j];
        const float b = ahead[j + static_cast<std::size_t>(2 * span)];
        const float best = a > b ? a : b;
        out[x] = best > out[x] ? best : out[x];
    }
}

// Pass 1. For every pixel the largest of 0 and the sources nearer than r.
// Each destination row gathers its own maxima, so no two pieces write one
// pixel (and the maximum does not depend on the order). `halfSpan[d]` is the
// largest column offset k with k² + d² < r² (−1: row offset d is out of
// reach).
void glareSpreadPass(int width, int height, const std::vector<int>& halfSpan,
                     const std::vector<int>& rowFirst, const std::vector<int>& rowLast,
                     const float* sources, float* spread) {
    const int reach = static_cast<int>(halfSpan.size()) - 1;
    QxParallelFor::each(height, true, [&](int y) {
        std::vector<float> padded;
        std::vector<float> ahead;
        std::vector<float> behind;
        float* out = spread + static_cast<std::ptrdiff_t>(y) * width;
        std::fill(out, out + width, 0.0f);
        const int yFrom = std::max(0, y - reach);
        const int yTo = std::min(height - 1, y + reach);
        for (int sy = yFrom; sy <= yTo; ++sy) {
            const int first = rowFirst[static_cast<std::size_t>(sy)];
            const int last = rowLast[static_cast<std::size_t>(sy)];
            const int span = halfSpan[static_cast<std::size_t>(std::abs(sy - y))];
            if (first <= last && span >= 0) {
                glareRowMaximum(sources + static_cast<std::ptrdiff_t>(sy) * width, width, first,
                                last, span, out, padded, ahead, behind);
            }
        }
    });
}

// Pass 2: the box sum over columns and rows x − k … x + k (k = ceil(r)), the
// image's edge rows and columns repeated outside it, divided by the disc's
// area. The row sums of `spread` go to `scratch`; the result replaces
// `spread`. Both halves work row by row.
void glareBoxPass(int width, int height, int k, double area, float* spread, float* scratch) {
    QxParallelFor::each(height, true, [&](int y) {
        const float* in = spread + static_cast<std::ptrdiff_t>(y) * width;
        float* out = scratch + static_cast<std::ptrdiff_t>(y) * width;
        // A running sum in double along the row: the same order for any
        // thread count.
        double sum = 0.0;
        for (int c = -k; c <= k; ++c) {
            sum += in[std::clamp(c, 0, width - 1)];
        }
        out[0] = static_cast<float>(sum);
        for (int x = 1; x < width; ++x) {
            sum += in[std::min(x + k, width - 1)];
            sum -= in[std::max(x - k - 1, 0)];
            out[x] = static_cast<float>(sum);
        }
    });
    QxParallelFor::each(height, true, [&](int y) {
        float* out = spread + static_cast<std::ptrdiff_t>(y) * width;
        std::fill(out, out + width, 0.0f);
        for (int r = y - k; r <= y + k; ++r) {
            const float* in =
                scratch + static_cast<std::ptrdiff_t>(std::clamp(r, 0, height - 1)) * width;
            for (int x = 0; x < width; ++x) {
                out[x] += in[x];
            }
        }
        for (int x = 0; x < width; ++x) {
            out[x] = static_cast<float>(out[x] / area);
        }
    });
}

// Pass 3: the colour added in proportion to the glow (mode 0) or the image
// blended towards it (mode 1), for every pixel whatever its material.
void glareColorPass(const QxImageEffectRecord& record, const float* glow, int mode,
                    const float color[3], float strength) {
    float* planes[3] = {record.red, record.green, record.blue};
    const int width = record.width;
    const int height = record.height;
    QxParallelFor::each(height, true, [&](int y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * width;
        for (int channel = 0; channel < 3; ++channel) {
            float* plane = planes[channel] + row;
            const float c = color[channel];
            for (int x = 0; x < width; ++x) {
                const float g = glow[row + x];
                if (mode == 0) {
                    plane[x] += g * c * strength;
                } else {
                    const float w = g * strength;
                    plane[x] = w * c + (1.0f - w) * plane[x];
                }
            }
        }
    });
}

} // namespace

void applyGlareEffect(const QxImageEffectRecord& record) {
    const int width = record.width;
    const int height = record.height;
    if (width <= 0 || height <= 0 || record.red == nullptr || record.green == nullptr ||
        record.blue == nullptr || record.materialPlane == nullptr || record.coverage == nullptr) {
        return;
    }
    const QxGlareParameters parameters = readGlareParameters(record.block, record.size);
    const float strength = glareEffectiveStrength(parameters);
    // Any mode but add and mix leaves the image as it is.
    if (std::fabs(strength) < 0.0001f || parameters.mode > 1) {
        return;
    }
    const float size = std::max(parameters.size, 0.1f);
    // A disc wider than the image's diagonal reaches no further pixel.
    const double diagonal = std::hypot(static_cast<double>(width), static_cast<double>(height));
    const double radius = std::min(static_cast<double>(size * 0.5f), diagonal);
    const int reach = static_cast<int>(std::ceil(radius));
    const double radiusSquared = radius * radius;

    std::vector<int> halfSpan(static_cast<std::size_t>(reach) + 1);
    for (int d = 0; d <= reach; ++d) {
        int k =
            static_cast<int>(std::ceil(std::sqrt(std::max(0.0, radiusSquared - double(d) * d))));
        while (k >= 0 && double(k) * k + double(d) * d >= radiusSquared) {
            --k;
        }
        halfSpan[static_cast<std::size_t>(d)] = k;
    }
    std::vector<int> rowFirst(static_cast<std::size_t>(height));
    std::vector<int> rowLast(static_cast<std::size_t>(height));

    // The two work planes: the sources, then the box's row sums, in
    // `scratch`; the spread, then the glow, in `spread`. Pass 1 adds three
    // row buffers per row being spread.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> spread(pixels);
    std::vector<float> scratch(pixels);
    glareSourcePass(record, scratch.data(), rowFirst, rowLast);
    // Without a pixel of the material there is no glow to add.
    bool anySource = false;
    for (int y = 0; y < height && !anySource; ++y) {
        anySource = rowFirst[static_cast<std::size_t>(y)] <= rowLast[static_cast<std::size_t>(y)];
    }
    if (!anySource) {
        return;
    }
    glareSpreadPass(width, height, halfSpan, rowFirst, rowLast, scratch.data(), spread.data());
    // Of integer x, floor(x − r) … ceil(x + r) is x − ceil(r) … x + ceil(r).
    const double area = std::numbers::pi * radiusSquared;
    glareBoxPass(width, height, reach, area, spread.data(), scratch.data());

    const float color[3] = {static_cast<float>(parameters.color & 0xFFu) / 255.0f,
                            static_cast<float>((parameters.color >> 8) & 0xFFu) / 255.0f,
                            static_cast<float>((parameters.color >> 16) & 0xFFu) / 255.0f};
    glareColorPass(record, spread.data(), parameters.mode, color, strength);
}

} // namespace glare

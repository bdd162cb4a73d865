// The toon line drawing skips the square root for pixels surely outside a
// point's disc and composites and clears only the columns the points of a
// band reached. Its image and records must be exactly those of the
// straightforward drawing: every point over every pixel of its box in
// order, a pixel keeping the first of its strongest points. Random points
// (off the image too, on pixel centres at exactly the disc's reach, zero
// and full strengths, every kind) under random widths (tiny, zero,
// negative, wide) and rectangles are drawn by both and compared bit for bit.

#include "document/QxRenderSettings.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxToonOutlinePass.h"
#include "render/engine/QxPixelInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The drawing as written first: whole-image buffers, every pixel of each
// point's box through std::hypot, every pixel of the rectangle composited.
void toonDrawingReference(const QxToonOutlineTarget& target, const QxRenderSettings& s,
                          const std::vector<QxToonLinePoint>& points) {
    const int width = target.width, height = target.height;
    // Both buffers are indexed by row times width plus column. An owner of -1 marks a pixel no
    // point has claimed, which strength 0 could not tell, since a point may claim with 0.
    std::vector<float> strength(static_cast<std::size_t>(width) * height, 0.0f);
    std::vector<int> owner(strength.size(), -1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QxToonLinePoint& p = points[i];
        // A depth or normal point uses its own width when its switch is on, and the outline width
        // otherwise; the colour below is chosen by the same rule.
        double w = s.outlineWidth;
        if (p.kind == QxToonLineKind::depth && s.depthLineIndicate)
            w = s.depthLineWidth;
        else if (p.kind == QxToonLineKind::normal && s.normalLineIndicate)
            w = s.normalLineWidth;
        // Full strength holds up to core, then falls to 0 over edge. Width 7.25 gives rho 3.625,
        // edge 1.5, core 2.125 and a reach of 3.625; width 2 gives rho 1, edge 1.5, core 0 and a
        // reach of 1.5, more than rho.
        const double rho = w / 2.0;
        const double edge = std::min(1.5, 2.0 * rho);
        const double core = std::max(0.0, rho - edge);
        // The box goes a pixel beyond rho on each side because a thin line reaches further than
        // rho. Clamping to the image lets points lie outside it: the range is then cut, or empty.
        const int c0 = std::max(0, static_cast<int>(std::floor(p.x - rho - 0.01)) - 1);
        const int c1 = std::min(width - 1, static_cast<int>(std::floor(p.x + rho + 0.01)) + 1);
        const int r0 = std::max(0, static_cast<int>(std::floor(p.y - rho - 0.01)) - 1);
        const int r1 = std::min(height - 1, static_cast<int>(std::floor(p.y + rho + 0.01)) + 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const double delta = std::hypot(p.x - (c + 0.5), p.y - (r + 0.5));
                const double value =
                    delta < core ? p.strength : (1.0 - (delta - core) / edge) * p.strength;
                // With width 0 edge is 0 and the division gives an infinity or NaN. The negated
                // comparison rejects NaN too, which value < 0 would let through.
                if (!(value >= 0.0))
                    continue;
                const std::size_t k = static_cast<std::size_t>(r) * width + c;
                // An unclaimed pixel takes even value 0. After that a point must be stronger, so
                // of two at full strength 1.0 the earlier keeps the pixel. The double is compared
                // with the stored float, and that rounding belongs to the result both drawings
                // must share.
                if (owner[k] < 0 || value > strength[k]) {
                    strength[k] = static_cast<float>(value);
                    owner[k] = static_cast<int>(i);
                }
            }
        }
    }
    // Red is the lowest byte: 0x102030 unpacks to 48, 32, 16.
    const auto unpack = [](std::uint32_t packed, double out[3]) {
        for (int k = 0; k < 3; ++k)
            out[k] = static_cast<double>((packed >> (8 * k)) & 0xffu);
    };
    double outline[3], depthColor[3], normalColor[3];
    unpack(s.outlineColor, outline);
    unpack(s.depthLineColor, depthColor);
    unpack(s.normalLineColor, normalColor);
    // top and bottom count down from the image's upper edge, while rows count up from the lower
    // one. Height 10 with top 2 and bottom 7 covers rows 3 to 7.
    for (int r = height - target.bottom; r <= height - target.top - 1; ++r) {
        for (int c = target.left; c <= target.right - 1; ++c) {
            const std::size_t k = static_cast<std::size_t>(r) * width + c;
            const double t = strength[k];
            if (t == 0.0 || owner[k] < 0)
                continue;
            QxPixelInfo& record = target.records[k];
            // The record's alpha can rise but not fall, so an alpha already there survives a
            // weaker line.
            record.alpha = std::max(record.alpha, static_cast<float>(t));
            const QxToonLineKind kind = points[static_cast<std::size_t>(owner[k])].kind;
            const double* line = outline;
            if (kind == QxToonLineKind::depth && s.depthLineIndicate)
                line = depthColor;
            else if (kind == QxToonLineKind::normal && s.normalLineIndicate)
                line = normalColor;
            std::uint8_t rgb[3] = {0, 0, 0};
            target.image->getPixel(c, r, rgb[0], rgb[1], rgb[2]);
            for (int ch = 0; ch < 3; ++ch) {
                const double value = t * line[ch] + (1.0 - t) * rgb[ch];
                // The blend is cut, not rounded: 0.5 x 48 + 0.5 x 101 = 74.5 becomes 74. Clamping
                // comes before the cast, which is undefined for values outside the byte's range.
                rgb[ch] = static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
            }
            target.image->setPixel(c, r, rgb[0], rgb[1], rgb[2]);
        }
    }
}

struct ToonDrawingPicture {
    int width = 0, height = 0;
    std::vector<QxPixelInfo> records;
    QxImageBuffer image;
};

ToonDrawingPicture toonDrawingRandomPicture(std::mt19937& random) {
    std::uniform_int_distribution<int> side(1, 60), byte(0, 255);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    ToonDrawingPicture out;
    out.width = side(random);
    out.height = side(random);
    out.image = QxImageBuffer(out.width, out.height);
    out.records.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int r = 0; r < out.height; ++r) {
        for (int c = 0; c < out.width; ++c) {
            // C++ leaves the order of the three calls open, so the colours may differ between
            // compilers; both drawings start from the same picture, so the comparison is
            // unaffected.
            out.image.setPixel(c, r, static_cast<std::uint8_t>(byte(random)),
                               static_cast<std::uint8_t>(byte(random)),
                               static_cast<std::uint8_t>(byte(random)));
            out.records[static_cast<std::size_t>(r) * out.width + c].alpha =
                unit(random) < 0.3f ? 0.0f : unit(random);
        }
    }
    return out;
}

// Points anywhere around the picture, a share of them on a quarter-pixel
// grid so that pixel centres fall exactly on the disc's reach.
std::vector<QxToonLinePoint> toonDrawingRandomPoints(std::mt19937& random, int width, int height) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> count(0, 120), kind(0, 3), quarter(-12, 4 * 64);
    std::vector<QxToonLinePoint> points(static_cast<std::size_t>(count(random)));
    for (QxToonLinePoint& p : points) {
        if (unit(random) < 0.4) {
            // Quarters are exact in binary, so a distance can equal the reach exactly: a point at
            // (2, 0.5) of width 2 lies 1.5 from the centre (0.5, 0.5), where the value is just 0
            // and can still claim the pixel.
            p.x = quarter(random) * 0.25;
            p.y = quarter(random) * 0.25;
        } else {
            p.x = -4.0 + unit(random) * (width + 8);
            p.y = -4.0 + unit(random) * (height + 8);
        }
        const double pick = unit(random);
        p.strength = pick < 0.15 ? 0.0f : (pick < 0.35 ? 1.0f : static_cast<float>(unit(random)));
        p.kind = static_cast<QxToonLineKind>(kind(random));
    }
    return points;
}

float toonDrawingRandomWidth(std::mt19937& random) {
    // At 1e-30 the edge is tiny and at 0 there is none, which tries the division by edge at its
    // extremes.
    const float widths[] = {2.0f, 1.0f, 0.5f, 3.0f, 3.7f, 7.25f, 0.01f, 1e-30f, 0.0f, -1.0f};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(widths)) - 1);
    return widths[pick(random)];
}

TEST(ToonLineDrawingEquality, ImageAndRecordsMatchTheStraightforwardDrawing) {
    // A fixed seed repeats the same rounds, so a failing round number can be run again.
    std::mt19937 random(0x70d1a);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 300; ++round) {
        ToonDrawingPicture expected = toonDrawingRandomPicture(random);
        // Copied before anything is drawn, since the reference changes both image and records.
        ToonDrawingPicture actual = expected;
        QxRenderSettings settings;
        settings.outlineWidth = toonDrawingRandomWidth(random);
        settings.depthLineWidth = toonDrawingRandomWidth(random);
        settings.normalLineWidth = toonDrawingRandomWidth(random);
        settings.depthLineIndicate = unit(random) < 0.5;
        settings.normalLineIndicate = unit(random) < 0.5;
        settings.outlineColor = 0x102030u;
        settings.depthLineColor = 0xc0a080u;
        settings.normalLineColor = 0x40ff00u;
        const std::vector<QxToonLinePoint> points =
            toonDrawingRandomPoints(random, expected.width, expected.height);
        QxToonOutlineTarget target;
        target.width = expected.width;
        target.height = expected.height;
        // Each margin stays below a third of its side, so the rectangle holds at least one pixel
        // even in a 1 x 1 picture.
        target.left = static_cast<int>(unit(random) * expected.width / 3);
        target.top = static_cast<int>(unit(random) * expected.height / 3);
        target.right = expected.width - static_cast<int>(unit(random) * expected.width / 3);
        target.bottom = expected.height - static_cast<int>(unit(random) * expected.height / 3);
        target.image = &expected.image;
        target.records = expected.records.data();
        toonDrawingReference(target, settings, points);
        // Image and records are switched together; the rest of the target stays the same for both
        // drawings.
        target.image = &actual.image;
        target.records = actual.records.data();
        // The last argument runs through 1 to 4 and must not affect the result.
        drawToonLinePoints(target, settings, points, 1 + round % 4);

        const std::string where = "round " + std::to_string(round);
        ASSERT_EQ(0, std::memcmp(expected.image.pixels(), actual.image.pixels(),
                                 static_cast<std::size_t>(QxImageBuffer::bytesPerRow(expected.width)) *
                                     expected.height))
            << where;
        for (std::size_t k = 0; k < expected.records.size(); ++k)
            ASSERT_EQ(expected.records[k].alpha, actual.records[k].alpha) << where << " record " << k;
    }
}

} // namespace

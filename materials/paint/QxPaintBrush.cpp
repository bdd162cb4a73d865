/*
 * Paints straight into an image's pixels and works out which part was touched. A brush stroke is a
 * chain of drawPaintBrushLine calls that share one counter, each placing dabs through
 * stampPaintDab; a spray burst writes single pixels instead. backupPaintSegment has to run before
 * the line it covers, while the old pixels are still there. Nothing here takes a lock or refreshes
 * a view, so that is left to the caller.
 */
#include "materials/paint/QxPaintBrush.h"

#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTexturePixelsUndoRecord.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxSobolSequence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Three bytes per pixel in the order blue, green, red, the reverse of the colour value, whose low
// byte is red. The caller must make sure that (x, y) lies in the image.
std::uint8_t* paintPixelAt(QxImageBuffer& image, int x, int y) {
    return image.pixels() + static_cast<std::ptrdiff_t>(y) * image.stride() + 3 * x;
}

// Moves an end outside [0, limit) onto the border along the segment.
void clipPaintEnd(double& a, double& b, double otherA, double otherB, int limit) {
    // With limit 100, the end (-10, 0) of a segment to (10, 20) moves to border 0, and b becomes 0
    // + 20 * 10 / 20 = 10.
    double border = a;
    if (a < 0.0)
        border = 0.0;
    else if (a >= limit)
        border = limit - 1;
    if (border == a)
        return;
    // Equal coordinates would divide by zero; b then stays as it is.
    if (otherA != a)
        b = b + (otherB - b) * (border - a) / (otherA - a);
    a = border;
}

} // namespace

// fmod keeps the sign of t, so -0.25 stays -0.25 and needs the added 1 to become 0.75.
double wrapPaintCoordinate(double t) {
    double r = std::fmod(t, 1.0);
    if (r < 0.0)
        r += 1.0;
    return r;
}

void stampPaintDab(QxImageBuffer& image, int x, int y, const QxPaintBrush& brush) {
    const int r = brush.radius();
    const int r2 = r * r;
    const double red = brush.colour & 0xff;
    const double green = (brush.colour >> 8) & 0xff;
    const double blue = (brush.colour >> 16) & 0xff;
    // The square is cut to the image here, so a centre near or beyond an edge writes no pixel
    // outside it.
    const int x0 = std::max(0, x - r);
    const int x1 = std::min(image.width() - 1, x + r);
    const int y0 = std::max(0, y - r);
    const int y1 = std::min(image.height() - 1, y + r);
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            const int d2 = (px - x) * (px - x) + (py - y) * (py - y);
            if (d2 >= r2)
                continue;
            double alpha = 1.0;
            if (brush.blend) {
                // With r = 5 the centre has alpha 1, while d2 = 9 gives f = 0.64 and alpha of
                // about 0.26. r2 is at least 1, so the division is defined.
                const double f = 1.0 - static_cast<double>(d2) / r2;
                alpha = f * f * f;
            }
            std::uint8_t* p = paintPixelAt(image, px, py);
            p[0] = static_cast<std::uint8_t>(p[0] * (1.0 - alpha) + blue * alpha);
            p[1] = static_cast<std::uint8_t>(p[1] * (1.0 - alpha) + green * alpha);
            p[2] = static_cast<std::uint8_t>(p[2] * (1.0 - alpha) + red * alpha);
        }
    }
}

bool drawPaintBrushLine(QxImageBuffer& image, int x0, int y0, int x1, int y1, int& counter,
                        const QxPaintBrush& brush) {
    const int w = image.width();
    const int h = image.height();
    // The counter is not touched in this case, so the spacing resumes with the next segment.
    if ((x0 < 0 && x1 < 0) || (x0 >= w && x1 >= w) || (y0 < 0 && y1 < 0) || (y0 >= h && y1 >= h))
        return false;
    double ax = x0;
    double ay = y0;
    double bx = x1;
    double by = y1;
    // Both ends are clipped in x first, then in y; each call uses the other end as already moved,
    // which still lies on the same line.
    clipPaintEnd(ax, ay, bx, by, w);
    clipPaintEnd(bx, by, ax, ay, w);
    clipPaintEnd(ay, ax, by, bx, h);
    clipPaintEnd(by, bx, ay, ax, h);
    x0 = static_cast<int>(ax);
    y0 = static_cast<int>(ay);
    x1 = static_cast<int>(bx);
    y1 = static_cast<int>(by);
    const int s = brush.spacing();
    // m is the distance since the last dab. Sizes below 4 have spacing 0 and stamp at every step.
    int m = counter == -1 ? s : counter;
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const bool alongX = std::abs(dx) > std::abs(dy);
    const int major = alongX ? std::abs(dx) : std::abs(dy);
    const int minor = alongX ? std::abs(dy) : std::abs(dx);
    const int majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int minorDelta = alongX ? dy : dx;
    const int minorStep = minorDelta < 0 ? -1 : (minorDelta > 0 ? 1 : 0);
    int x = x0;
    int y = y0;
    int err = 0;
    for (int i = 0; i <= major; ++i) {
        if (m >= s) {
            stampPaintDab(image, x, y, brush);
            m -= s;
        }
        err += minor;
        m += 1;
        if (err > major) {
            if (alongX)
                y += minorStep;
            else
                x += minorStep;
            err -= major;
            // A sideways step counts as extra distance, so a diagonal is measured in city-block
            // steps.
            m += 1;
        }
        if (alongX)
            x += majorStep;
        else
            y += majorStep;
    }
    // The end pixel is also the first pixel of the next segment and must not be counted twice.
    // With spacing 2, a new stroke from x = 0 to 4 stamps at 0, 2 and 4 and leaves counter 0;
    // going on from 4, the next dab falls at 6.
    counter = m - 1;
    return true;
}

QxPaintPixelBox sprayPaintDots(QxImageBuffer& image, int cx, int cy, const QxPaintBrush& brush) {
    const int w = image.width();
    const int h = image.height();
    const int r = brush.radius();
    const double g = brush.blend ? 0.5 : 0.0;
    const double colour[3] = {static_cast<double>((brush.colour >> 16) & 0xff),
                              static_cast<double>((brush.colour >> 8) & 0xff),
                              static_cast<double>(brush.colour & 0xff)};
    for (int i = 0, n = brush.sprayDots(); i < n && w > 0 && h > 0; ++i) {
        float a = 0.0f;
        float b = 0.0f;
        nextSobolSample2(a, b);
        const double angle = a * 6.2831853;
        const double distance = b * r;
        // At width 100, 103 wraps to 3, while -3 stays -3 and is skipped below.
        const int x = (cx + static_cast<int>(std::cos(angle) * distance)) % w;
        const int y = (cy + static_cast<int>(std::sin(angle) * distance)) % h;
        if (x < 0 || y < 0)
            continue;
        std::uint8_t* p = paintPixelAt(image, x, y);
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<std::uint8_t>(std::clamp(g * p[c] + (1.0 - g) * colour[c], 0.0, 255.0));
    }
    const int e = brush.margin();
    if (w <= 0 || h <= 0)
        return {};
    // With w = 100, cx = 98 and margin 6 the x bounds are 92 and 4. That minimum above the maximum
    // passes through clampPaintRefreshBox as an empty box.
    return {(cx - e) % w, (cy - e) % h, (cx + e) % w, (cy + e) % h};
}

bool pickPaintColour(const QxImageBuffer& image, int x, int y, std::uint32_t& colour) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return false;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    if (!image.getPixel(x, y, red, green, blue))
        return false;
    colour = red | (green << 8) | (static_cast<std::uint32_t>(blue) << 16);
    return true;
}

bool backupPaintSegment(QxTexture& texture, int x0, int y0, int x1, int y1, int margin,
                        QxTexturePixelsUndoRecord& record) {
    QxImageBuffer& image = texture.getImage();
    const int xMin = std::max(0, std::min(x0, x1) - margin);
    const int xMax = std::min(image.width() - 1, std::max(x0, x1) + margin);
    const int yMin = std::max(0, std::min(y0, y1) - margin);
    const int yMax = std::min(image.height() - 1, std::max(y0, y1) + margin);
    if (xMax < xMin || yMax < yMin)
        return false;
    const std::size_t count = static_cast<std::size_t>(xMax - xMin + 1) * (yMax - yMin + 1);
    std::vector<std::uint8_t> red(count);
    std::vector<std::uint8_t> green(count);
    std::vector<std::uint8_t> blue(count);
    std::size_t k = 0;
    for (int y = yMin; y <= yMax; ++y) {
        const std::uint8_t* p = paintPixelAt(image, xMin, y);
        for (int x = xMin; x <= xMax; ++x, p += 3, ++k) {
            blue[k] = p[0];
            green[k] = p[1];
            red[k] = p[2];
        }
    }
    return record.addRegion(&texture, std::move(red), std::move(green), std::move(blue),
                            {xMin, yMin, xMax, yMax});
}

QxPaintPixelBox clampPaintRefreshBox(const QxPaintPixelBox& box, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    const auto axis = [](int lo, int hi, int size, int& outLo, int& outHi) {
        // Tested before the modulo, which would fold a box covering the whole axis into just a
        // part of it. The 64-bit difference cannot overflow.
        if (hi >= lo && static_cast<long long>(hi) - lo + 1 >= size) {
            outLo = 0;
            outHi = size - 1;
            return;
        }
        outLo = std::max(0, lo % size);
        outHi = std::min(size - 1, hi % size);
    };
    QxPaintPixelBox out;
    axis(box.minX, box.maxX, width, out.minX, out.maxX);
    axis(box.minY, box.maxY, height, out.minY, out.maxY);
    return out;
}

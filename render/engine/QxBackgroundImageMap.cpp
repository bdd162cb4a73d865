/*
 * Maps a raw image position to a background pixel and sets up that mapping. makeBackgroundImageMap
 * works out scale and offset up front, and sampleBackgroundImage applies them to one position at a
 * time. The map borrows the image, so the image must outlive it.
 */
#include "render/engine/QxBackgroundImageMap.h"

#include "geometry/QxImageBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

void backgroundMapPixel(const QxImageBuffer& image, int column, int row, double out[3]) {
    std::uint8_t r = 0, g = 0, b = 0;
    image.getPixel(column, row, r, g, b);
    out[0] = r;
    out[1] = g;
    out[2] = b;
}

} // namespace

bool sampleBackgroundImage(const QxBackgroundImageMap& map, double x, double y, double rgb[3]) {
    if (map.image == nullptr || map.image->width() <= 0 || map.image->height() <= 0)
        return false;
    const double u = (x - map.offsetX) / map.scaleX;
    const double v = (y - map.offsetY) / map.scaleY;
    // Written as a negated test so that NaN, as from 0 / 0 with a zero scale, is refused too.
    if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0))
        return false;
    const int w = map.image->width();
    const int h = map.image->height();
    const int c = std::clamp(static_cast<int>(std::floor(u * w)), 0, w - 1);
    // Flips v into a row number: with h = 100, v = 0 gives row 99, and v = 1 gives -1, which is
    // clamped to 0.
    const int r = std::clamp(h - static_cast<int>(std::floor(v * h)) - 1, 0, h - 1);
    double p[3];
    backgroundMapPixel(*map.image, c, r, p);
    if (!map.interpolate) {
        for (int k = 0; k < 3; ++k)
            rgb[k] = p[k] / 255.0;
        return true;
    }
    const double uw = u * w;
    const double vh = (1.0 - v) * h;
    // The second column lies on the sample's side of the pixel centre: w = 4 and u = 0.4 give uw =
    // 1.6, c = 1, cn = 2 and fx = 0.1. At an edge the clamp repeats the edge pixel.
    const int cn = std::clamp(uw > c + 0.5 ? c + 1 : c - 1, 0, w - 1);
    const int rn = std::clamp(vh > r + 0.5 ? r + 1 : r - 1, 0, h - 1);
    const double fx = std::fabs(uw - c - 0.5);
    const double fy = std::fabs(vh - r - 0.5);
    double pc[3], pr[3], pcr[3];
    backgroundMapPixel(*map.image, cn, r, pc);
    backgroundMapPixel(*map.image, c, rn, pr);
    backgroundMapPixel(*map.image, cn, rn, pcr);
    for (int k = 0; k < 3; ++k) {
        const double value = (1.0 - fy) * ((1.0 - fx) * p[k] + fx * pc[k]) +
                             fy * ((1.0 - fx) * pr[k] + fx * pcr[k]);
        rgb[k] = value / 255.0;
    }
    return true;
}

QxBackgroundImageMap makeBackgroundImageMap(const QxImageBuffer& image, bool interpolate,
                                            bool fitImage, double vw, double vh, int imageWidth,
                                            int imageHeight, double fx, double fy) {
    QxBackgroundImageMap map;
    map.image = &image;
    map.interpolate = interpolate;
    const double s = std::min(vw / imageWidth, vh / imageHeight);
    if (fitImage || image.width() <= 0 || image.height() <= 0) {
        map.scaleX = vw / s;
        map.scaleY = vh / s;
        map.offsetX = -fx / s;
        map.offsetY = -fy / s;
        return map;
    }
    const double bw = image.width();
    const double bh = image.height();
    const double t = std::min(vw / bw, vh / bh);
    const bool heightLimits = vw / bw > vh / bh;
    // Centres the image along the axis with room to spare: 400 x 400 in an 800 x 600 viewport
    // gives t = 1.5 and ox = (800 - 600) / 2 = 100.
    const double ox = heightLimits ? (vw - bw * t) / 2.0 : 0.0;
    const double oy = heightLimits ? 0.0 : (vh - bh * t) / 2.0;
    map.scaleX = (vw - 2.0 * ox) / s;
    map.scaleY = (vh - 2.0 * oy) / s;
    map.offsetX = (ox - fx) / s;
    map.offsetY = (oy - fy) / s;
    return map;
}

/*
 * Finds the background colour for a ray in two stages: a sky picture looked up by direction, then
 * a chain of functional backgrounds that may change the result. setup fills a record with the
 * values shared by all rays, and getColor copies it for each call before adding the ray. Calls of
 * getColor thus only read the shared record, but setup must not run alongside them.
 */
#include "render/primitives/QxRenderBackground.h"

#include "geometry/QxImageBuffer.h"
#include "render/primitives/QxPluginCalls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

void putPoint(double out[3], const Qx3DPoint& p) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// Channels stay in the 0 to 255 range until blending is done; getSkyColor scales them at the end.
struct SkyPixel {
    double rgb[3] = {0.0, 0.0, 0.0};
};

SkyPixel readPixel(const QxImageBuffer& image, int column, int row) {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    image.getPixel(column, row, red, green, blue);
    return {{static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue)}};
}

} // namespace

QxRenderBackground::~QxRenderBackground() = default;

// The bindings are held as plain pointers, so they must stay alive as long as getColor may be
// called.
void QxRenderBackground::setup(std::vector<const QxFunctionalBackground*> backgroundBindings,
                               const std::array<Qx3DPoint, 4>& corners, const Qx3DPoint& boxMax,
                               const Qx3DPoint& boxMin, const Qx3DPoint& eye, bool parallel,
                               int imageWidth, int imageHeight) {
    bindings = std::move(backgroundBindings);
    record = std::make_unique<QxBackgroundRecord>();
    // Clearing comes before the fields are filled, so whatever setup does not write reaches the
    // plug-ins as zero.
    std::memset(static_cast<void*>(record.get()), 0, sizeof(QxBackgroundRecord));
    putPoint(record->boxMin, boxMin);
    putPoint(record->boxMax, boxMax);
    putPoint(record->eye, eye);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        putPoint(record->corners[i], corners[i]);
    }
    record->parallel = parallel ? 1 : 0;
    record->imageWidth = imageWidth;
    record->imageHeight = imageHeight;
}

// With skyCount 1 and skyStart 0, direction (1, 0, 0) gives u 0.5, (0, 1, 0) gives 0.25 and (0,
// -1, 0) gives 0.75. Straight up gives v 0 and straight down gives 1.
void QxRenderBackground::getSkyCoordinates(const Qx3DPoint& direction, double& u,
                                           double& v) const {
    const double g = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A nearly vertical ray has no usable compass angle, and dividing by g could divide by zero.
    if (g < 5e-5) {
        u = 0.0;
        v = direction.z >= 0.0 ? 0.0 : 1.0;
        return;
    }
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double x = std::clamp(direction.x / g, -1.0, 1.0);
    // The exact 2 pi, so that -x lands on 1 and wraps to the first column.
    const double h = std::acos(x) / (2.0 * std::numbers::pi);
    u = (direction.y > 0.0 ? 0.5 - h : 0.5 + h) * skyCount - skyStart;
    // fmod keeps the sign of its input, so -0.25 stays negative and needs the added 1 to become
    // 0.75.
    u = std::fmod(u, 1.0);
    if (u < 0.0) {
        u += 1.0;
    }
    u = std::clamp(u, 0.0, 1.0);
    // The latitude itself, so that steep rays keep their row instead of
    // folding onto the picture's top.
    v = std::clamp(0.5 - std::atan2(direction.z, g) / std::numbers::pi, 0.0, 1.0);
}

// Needs a picture that is present and not empty, which getColor checks first; a zero width or
// height would give the clamps an upper bound below their lower one.
void QxRenderBackground::getSkyColor(double& red, double& green, double& blue,
                                     const Qx3DPoint& direction) const {
    const QxImageBuffer& image = *skyImage;
    const int width = image.width();
    const int height = image.height();
    double u = 0.0;
    double v = 0.0;
    getSkyCoordinates(direction, u, v);
    const int column = std::clamp(static_cast<int>(u * width), 0, width - 1);
    // Rows are counted against v: with height 100, v 0.25 gives row 74 and v 0 gives row 99. The
    // clamp catches v 1, which would give -1.
    const int row = std::clamp(height - static_cast<int>(v * height) - 1, 0, height - 1);
    SkyPixel colour = readPixel(image, column, row);
    if (interpolate) {
        // Offsets from the pixel's centre, whose sign picks the neighbour and whose size is its
        // weight. With width 100 and u 0.257, column is 25 and fu is 0.2, so column 26 gets a
        // fifth of the blend.
        const double fu = u * width - column - 0.5;
        const double fv = height * (1.0 - v) - row - 0.5;
        // At a border the neighbour falls back to the pixel itself, so no read leaves the picture.
        const int column2 = std::clamp(fu > 0.0 ? column + 1 : column - 1, 0, width - 1);
        const int row2 = std::clamp(fv > 0.0 ? row + 1 : row - 1, 0, height - 1);
        const double a = std::fabs(fu);
        const double b = std::fabs(fv);
        const SkyPixel p10 = readPixel(image, column2, row);
        const SkyPixel p01 = readPixel(image, column, row2);
        const SkyPixel p11 = readPixel(image, column2, row2);
        for (int c = 0; c < 3; ++c) {
            colour.rgb[c] = (1.0 - b) * ((1.0 - a) * colour.rgb[c] + a * p10.rgb[c]) +
                            b * ((1.0 - a) * p01.rgb[c] + a * p11.rgb[c]);
        }
    }
    // 1/256: full intensity reads 0.99609375.
    red = colour.rgb[0] * 0.00390625;
    green = colour.rgb[1] * 0.00390625;
    blue = colour.rgb[2] * 0.00390625;
}

// The colour goes both ways: when no sky is drawn, the caller's values stay and are what the first
// binding sees.
void QxRenderBackground::getColor(double& red, double& green, double& blue,
                                  const Qx3DPoint& origin, const Qx3DPoint& direction,
                                  int level) const {
    const bool shown = level == 0 ? showForPrimaryRays : showForSecondaryRays;
    if (skyImage != nullptr && !skyImage->isEmpty() && shown) {
        getSkyColor(red, green, blue, direction);
    }
    if (bindings.empty() || record == nullptr) {
        return;
    }
    QxBackgroundRecord local;
    std::memcpy(static_cast<void*>(&local), record.get(), sizeof local);
    putPoint(local.rayOrigin, origin);
    putPoint(local.rayDirection, direction);
    local.rayLevel = level;
    local.color[0] = static_cast<float>(red);
    local.color[1] = static_cast<float>(green);
    local.color[2] = static_cast<float>(blue);
    // Order matters, since each binding receives the colour the one before it left. A null binding
    // or one without an entry point leaves the colour alone.
    for (const QxFunctionalBackground* binding : bindings) {
        if (binding != nullptr) {
            callBackgroundColor(*binding, local);
        }
    }
    red = local.color[0];
    green = local.color[1];
    blue = local.color[2];
}

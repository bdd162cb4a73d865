/*
 * Builds the bytes of an enhanced metafile that holds a hidden-line image. Mapping and polyline
 * calls append records to a body buffer, count them and remember the mapping and the extreme
 * points. The header needs the total size, the record count and the bounds, so it is written last,
 * in finish, and placed before the body and the end record. The bounds use the mapping in force at
 * that moment, so the mapping should be complete before drawing starts. The free function at the
 * end makes the calls in that order.
 */
#include "view/QxEmfWriter.h"

#include "view/QxHiddenLineRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Taking the low byte first gives little-endian output whatever the machine's own byte order: 108
// becomes 6C 00 00 00.
void emfPutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * k)) & 0xFFu));
}

void emfPutI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    emfPutU32(out, static_cast<std::uint32_t>(value));
}

// Converting an out-of-range double to an integer is undefined, so both ends saturate. The
// comparisons are negated so that NaN takes the first branch and gives the minimum. Values in
// range lose their fraction towards zero.
std::int32_t emfClamp(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (!(value > low))
        return std::numeric_limits<std::int32_t>::min();
    if (!(value < high))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace

QxEmfWriter::QxEmfWriter(const std::array<std::int32_t, 4>& frame,
                         const QxEmfReferenceDevice& device)
    : frame_(frame), device_(device) {}

void QxEmfWriter::putU32(std::uint32_t value) {
    emfPutU32(body_, value);
}

void QxEmfWriter::setMapMode(std::uint32_t mode) {
    putU32(mapModeRecord);
    // The size counts the whole record, type and size fields included: three fields of 4 bytes
    // make 12.
    putU32(12);
    putU32(mode);
    mapMode_ = mode;
    ++records_;
}

void QxEmfWriter::setWindowExtent(std::int32_t cx, std::int32_t cy) {
    putU32(windowExtentRecord);
    putU32(16);
    putI32(cx);
    putI32(cy);
    windowX_ = cx;
    windowY_ = cy;
    ++records_;
}

void QxEmfWriter::setViewportExtent(std::int32_t cx, std::int32_t cy) {
    putU32(viewportExtentRecord);
    putU32(16);
    putI32(cx);
    putI32(cy);
    viewportX_ = cx;
    viewportY_ = cy;
    ++records_;
}

void QxEmfWriter::polyline(const std::vector<std::array<std::int32_t, 2>>& points) {
    // An empty list writes no record, and reading points[0] below relies on that.
    if (points.empty())
        return;
    std::int32_t left = points[0][0], right = points[0][0];
    std::int32_t top = points[0][1], bottom = points[0][1];
    for (const auto& p : points) {
        left = std::min(left, p[0]);
        right = std::max(right, p[0]);
        top = std::min(top, p[1]);
        bottom = std::max(bottom, p[1]);
    }
    putU32(polylineRecord);
    // Type, size, four bounds and the point count are seven fields, 28 bytes; each point adds 8,
    // so three points make 52.
    putU32(static_cast<std::uint32_t>(28 + 8 * points.size()));
    putI32(left);
    putI32(top);
    putI32(right);
    putI32(bottom);
    putU32(static_cast<std::uint32_t>(points.size()));
    for (const auto& p : points) {
        putI32(p[0]);
        putI32(p[1]);
    }
    ++records_;
    // A flag marks the first polyline because 0 is an ordinary coordinate; merging with the
    // initial zeros would pull the origin into the bounds.
    if (!anyPoint_) {
        minX_ = left;
        maxX_ = right;
        minY_ = top;
        maxY_ = bottom;
        anyPoint_ = true;
    } else {
        minX_ = std::min(minX_, left);
        maxX_ = std::max(maxX_, right);
        minY_ = std::min(minY_, top);
        maxY_ = std::max(maxY_, bottom);
    }
}

std::array<std::int32_t, 4> QxEmfWriter::deviceBounds() const {
    // With nothing drawn, right lies left of left and bottom above top, which marks an empty
    // rectangle.
    if (!anyPoint_)
        return {0, 0, -1, -1};
    double sx = 1;
    double sy = 1;
    // Only the isotropic mode scales by viewport over window; other modes keep a factor of 1. The
    // zero tests guard the divisions.
    if (mapMode_ == mapModeIsotropic && windowX_ != 0 && windowY_ != 0) {
        sx = static_cast<double>(viewportX_) / windowX_;
        sy = static_cast<double>(viewportY_) / windowY_;
    }
    // Rounding outwards keeps partly touched pixels inside the rectangle.
    return {emfClamp(std::floor(minX_ * sx)), emfClamp(std::floor(minY_ * sy)),
            emfClamp(std::ceil(maxX_ * sx)), emfClamp(std::ceil(maxY_ * sy))};
}

std::vector<std::uint8_t> QxEmfWriter::finish() {
    std::vector<std::uint8_t> out;
    // The 20 bytes are the end record. Nothing in the writer changes here, so a second call gives
    // the same bytes.
    const std::size_t total = headerSize + body_.size() + 20;
    out.reserve(total);
    const std::array<std::int32_t, 4> bounds = deviceBounds();
    emfPutU32(out, headerRecord);
    emfPutU32(out, static_cast<std::uint32_t>(headerSize));
    for (std::int32_t v : bounds)
        emfPutI32(out, v);
    for (std::int32_t v : frame_)
        emfPutI32(out, v);
    emfPutU32(out, signature);
    emfPutU32(out, 0x00010000u); // version
    emfPutU32(out, static_cast<std::uint32_t>(total));
    // The header and the end record are not in records_, hence the 2.
    emfPutU32(out, static_cast<std::uint32_t>(records_ + 2));
    emfPutU32(out, 1u); // one handle (the reserved index 0), no reserved word
    emfPutU32(out, 0u); // no description
    emfPutU32(out, 0u);
    emfPutU32(out, 0u); // no palette
    emfPutI32(out, device_.widthPixels);
    emfPutI32(out, device_.heightPixels);
    emfPutI32(out, device_.widthMillimetres);
    emfPutI32(out, device_.heightMillimetres);
    emfPutU32(out, 0u); // no pixel format
    emfPutU32(out, 0u);
    emfPutU32(out, 0u); // no OpenGL records
    // The device size again, in micrometres: 508 mm becomes 508000.
    emfPutI32(out, device_.widthMillimetres * 1000);
    emfPutI32(out, device_.heightMillimetres * 1000);
    out.insert(out.end(), body_.begin(), body_.end());
    emfPutU32(out, endRecord);
    emfPutU32(out, 20u);
    emfPutU32(out, 0u);  // no palette entries
    emfPutU32(out, 16u); // where they would start
    emfPutU32(out, 20u); // this record's size, again
    return out;
}

std::vector<std::uint8_t>
writeHiddenLineMetafile(int width, int height, const QxEmfReferenceDevice& device,
                        const std::vector<std::vector<std::array<std::int32_t, 2>>>& polylines) {
    const std::int32_t scale = QxHiddenLine::metafileScale;
    QxEmfWriter writer({0, 0, scale * width, scale * height}, device);
    writer.setMapMode(QxEmfWriter::mapModeHimetric);
    // Device units of the logical point (10000, 10000) in 0.01 mm.
    const double pixelsPerMillimetre =
        device.widthMillimetres > 0
            ? static_cast<double>(device.widthPixels) / device.widthMillimetres
            : 1.0;
    // With the default device, 1920 / 508 is about 3.78 pixels per millimetre, so 100 mm are 378
    // pixels and r is about 26.46 logical units per pixel. The lower limit of 1 keeps the next
    // division away from zero.
    const long deviceX = std::max(1L, std::lround(100.0 * pixelsPerMillimetre));
    const double r = 10000.0 / static_cast<double>(deviceX);
    writer.setMapMode(QxEmfWriter::mapModeIsotropic);
    // In isotropic mode Windows expects the window extent before the viewport extent, as it fits
    // the viewport to the window's shape.
    writer.setWindowExtent(emfClamp(r * width), emfClamp(r * height));
    writer.setViewportExtent(width, height);
    for (const auto& polyline : polylines)
        writer.polyline(polyline);
    return writer.finish();
}

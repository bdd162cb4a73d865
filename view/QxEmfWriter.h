#pragma once
// A small enhanced-metafile writer: the header, the mapping of the hidden-line
// image (MM_HIMETRIC, then MM_ISOTROPIC with window and viewport extents),
// polylines in the default pen, and the end record. Little-endian bytes, the
// same for a file and the clipboard. Qt-free.

#include <array>
#include <cstdint>
#include <vector>

// The reference device: its size in pixels and in millimetres.
struct QxEmfReferenceDevice {
    std::int32_t widthPixels = 1920;
    std::int32_t heightPixels = 1080;
    std::int32_t widthMillimetres = 508;
    std::int32_t heightMillimetres = 286;
};

class QxEmfWriter {
public:
    // frame: left, top, right, bottom in 0.01 mm.
    QxEmfWriter(const std::array<std::int32_t, 4>& frame, const QxEmfReferenceDevice& device);

    void setMapMode(std::uint32_t mode);
    void setWindowExtent(std::int32_t cx, std::int32_t cy);
    void setViewportExtent(std::int32_t cx, std::int32_t cy);
    // Logical coordinates.
    void polyline(const std::vector<std::array<std::int32_t, 2>>& points);
    // The complete metafile: header, the records so far and the end record.
    std::vector<std::uint8_t> finish();

    int recordCount() const { return records_ + 2; }

    static constexpr std::uint32_t headerRecord = 1;
    static constexpr std::uint32_t polylineRecord = 4;
    static constexpr std::uint32_t windowExtentRecord = 9;
    static constexpr std::uint32_t viewportExtentRecord = 11;
    static constexpr std::uint32_t endRecord = 14;
    static constexpr std::uint32_t mapModeRecord = 17;
    static constexpr std::uint32_t mapModeHimetric = 3;
    static constexpr std::uint32_t mapModeIsotropic = 7;
    static constexpr std::uint32_t signature = 0x464D4520; // " EMF"
    static constexpr std::size_t headerSize = 108;

private:
    void putU32(std::uint32_t value);
    void putI32(std::int32_t value) { putU32(static_cast<std::uint32_t>(value)); }
    // The device rectangle covering the logical points drawn so far.
    std::array<std::int32_t, 4> deviceBounds() const;

    std::array<std::int32_t, 4> frame_;
    QxEmfReferenceDevice device_;
    std::vector<std::uint8_t> body_;
    int records_ = 0;
    // Mapping at the time of drawing, for the header's bounds.
    std::uint32_t mapMode_ = 1;
    std::int32_t windowX_ = 1, windowY_ = 1, viewportX_ = 1, viewportY_ = 1;
    bool anyPoint_ = false;
    std::int32_t minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

// The hidden-line image of W × H pixels as metafile bytes: frame 20·W × 20·H
// in 0.01 mm on the reference device, the mapping that makes one logical
// unit 0.01 mm with y downward, then one polyline per entry.
std::vector<std::uint8_t>
writeHiddenLineMetafile(int width, int height, const QxEmfReferenceDevice& device,
                        const std::vector<std::vector<std::array<std::int32_t, 2>>>& polylines);

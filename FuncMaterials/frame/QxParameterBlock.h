#pragma once
// Reading and writing a plug-in's parameter block: packed little-endian
// fields at fixed offsets in a byte block that the host owns.
//
// Reading: every field starts at its default; a group of fields is read only
// when the size reaches the group's end (covers()), and nothing past the size
// is ever read. A float that is NaN or infinite reads as its default: blocks
// come from documents and material files.
//
// Writing (a confirmed setup, an animation value set): the block is brought
// to the current layout's size by writableBlock() and every field written.

#include <cstdint>
#include <cstring>

// Little-endian loads and stores at a byte offset (no alignment needed).
inline float loadBlockFloat(const std::uint8_t* bytes, std::size_t offset) noexcept {
    float v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}
inline std::int32_t loadBlockInt32(const std::uint8_t* bytes, std::size_t offset) noexcept {
    std::int32_t v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}
inline std::uint32_t loadBlockUInt32(const std::uint8_t* bytes, std::size_t offset) noexcept {
    std::uint32_t v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}
inline void storeBlockFloat(std::uint8_t* bytes, std::size_t offset, float v) noexcept {
    std::memcpy(bytes + offset, &v, sizeof v);
}
inline void storeBlockInt32(std::uint8_t* bytes, std::size_t offset, std::int32_t v) noexcept {
    std::memcpy(bytes + offset, &v, sizeof v);
}
inline void storeBlockUInt32(std::uint8_t* bytes, std::size_t offset, std::uint32_t v) noexcept {
    std::memcpy(bytes + offset, &v, sizeof v);
}

// A read-only view of (data, size) as the host passes them. A negative size
// or a null pointer reads as no block at all.
class QxBlockReader {
public:
    QxBlockReader(const void* data, std::int32_t size) noexcept
        : bytes_(static_cast<const std::uint8_t*>(data)),
          size_(data != nullptr && size > 0 ? static_cast<std::size_t>(size) : 0) {}

    std::size_t size() const noexcept { return size_; }
    // True when the block holds every byte up to `end` (a group's end offset).
    bool covers(std::size_t end) const noexcept { return size_ >= end; }

    // Field readers; each needs covers(offset + width). A float that is not
    // finite gives `fallback`.
    float floatAt(std::size_t offset, float fallback) const noexcept;
    std::int32_t int32At(std::size_t offset) const noexcept {
        return loadBlockInt32(bytes_, offset);
    }
    std::uint32_t uint32At(std::size_t offset) const noexcept {
        return loadBlockUInt32(bytes_, offset);
    }
    std::uint8_t byteAt(std::size_t offset) const noexcept { return bytes_[offset]; }
    // A 32-bit colour value (red in the low byte).
    std::uint32_t colorAt(std::size_t offset) const noexcept { return uint32At(offset); }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
};

// Writes fields into a block of the current layout.
class QxBlockWriter {
public:
    explicit QxBlockWriter(std::uint8_t* bytes) noexcept : bytes_(bytes) {}
    void putFloat(std::size_t offset, float v) noexcept { storeBlockFloat(bytes_, offset, v); }
    void putInt32(std::size_t offset, std::int32_t v) noexcept {
        storeBlockInt32(bytes_, offset, v);
    }
    void putUInt32(std::size_t offset, std::uint32_t v) noexcept {
        storeBlockUInt32(bytes_, offset, v);
    }
    void putByte(std::size_t offset, std::uint8_t v) noexcept { bytes_[offset] = v; }
    void putColor(std::size_t offset, std::uint32_t v) noexcept { putUInt32(offset, v); }
    std::uint8_t* bytes() const noexcept { return bytes_; }

private:
    std::uint8_t* bytes_;
};

// The writing rule: a block of exactly `currentSize` bytes at *data. A block
// of that size is reused in place; otherwise a new one comes from the host's
// kfm_getBuffer (kfb_getBuffer) and only then is the old one (if any)
// released, so a failed allocation leaves the old block and size as they
// were. Sets *size. Null when no block could be had.
std::uint8_t* writableBlock(void** data, std::int32_t* size, std::int32_t currentSize) noexcept;

// Colour bytes of a 32-bit colour value (red in the low byte).
inline std::uint8_t colorRed(std::uint32_t c) noexcept {
    return static_cast<std::uint8_t>(c);
}
inline std::uint8_t colorGreen(std::uint32_t c) noexcept {
    return static_cast<std::uint8_t>(c >> 8);
}
inline std::uint8_t colorBlue(std::uint32_t c) noexcept {
    return static_cast<std::uint8_t>(c >> 16);
}
inline std::uint32_t packColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

// The shaders' reading of a colour: each byte × 1/256, so 255 gives 255/256.
void colorToShadingFloats(std::uint32_t c, float out[3]) noexcept;
// The animation interface's reading: each byte / 255.
void colorToAnimationValues(std::uint32_t c, double out[3]) noexcept;
// And back: each component × 255, limited to 0 … 255 and truncated (NaN
// gives 0).
std::uint32_t colorFromAnimationValues(const double values[3]) noexcept;
// A scalar limited to lo … hi (NaN gives lo).
double limitAnimationValue(double v, double lo, double hi) noexcept;
// A flag from an animation value; `setAtHalf` decides the side 0.5 falls on.
inline std::uint8_t flagFromAnimationValue(double v, bool setAtHalf) noexcept {
    return (setAtHalf ? v >= 0.5 : v > 0.5) ? 1 : 0;
}

#pragma once
// Writing 8-bit RGB(A) LZW strips with the coding done on all threads. The
// library codes a strip only inside a file and one file on one thread, so
// each piece of work codes its strips into a TIFF of its own held in memory;
// the coded bytes then go to the real file as raw strips, in order. Every
// strip is coded alone (the coder restarts at each), so the file is the one
// the strips written one by one would make.

#include <cstdint>
#include <functional>
#include <tiffio.h>

struct QxTiffStripLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t rowsPerStrip = 1;
    // 3 (RGB) or 4 (RGB plus an unassociated alpha).
    std::uint16_t samples = 3;

    std::uint32_t stripCount() const { return (height + rowsPerStrip - 1) / rowsPerStrip; }
    std::uint32_t rowsOf(std::uint32_t strip) const;
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * samples; }
};

// Sets the picture's fields on `tiff`: size, samples, top-left rows,
// LZW with the horizontal predictor, the strips' height.
void setTiffStripFields(TIFF* tiff, const QxTiffStripLayout& layout);

// Fills the file rows of `strip` (rowsOf(strip) rows of rowBytes() bytes)
// at `rows`; called on any thread, for different strips at once.
using QxTiffStripFill = std::function<void(std::uint32_t strip, std::uint8_t* rows)>;

// Codes and writes every strip of `tiff` (its fields set by
// setTiffStripFields with `layout`); false when the library refused a
// strip. Throws std::bad_alloc when memory runs out.
bool writeTiffStrips(TIFF* tiff, const QxTiffStripLayout& layout, const QxTiffStripFill& fill);

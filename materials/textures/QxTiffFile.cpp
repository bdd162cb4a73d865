#include "materials/textures/QxTiffFile.h"

#include "materials/textures/QxImageFileSupport.h"
#include "materials/textures/QxReplacementFile.h"
#include "materials/textures/QxTiffStripCoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <tiffio.h>
#include <vector>

namespace {

// The library's messages for one file: counted, never printed.
struct TiffMessages {
    int errors = 0;
};

int tiffCountError(TIFF*, void* user, const char*, const char*, va_list) {
    if (user)
        ++static_cast<TiffMessages*>(user)->errors;
    return 1;
}

int tiffIgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Largest single allocation the library may make for one file.
constexpr tmsize_t kTiffMaxSingleAlloc = tmsize_t{256} << 20;
// The size a written strip aims at.
constexpr std::size_t kTiffStripBytes = std::size_t{256} << 10;

// Opens path with the per-file message handler; null when it cannot be.
TIFF* tiffOpen(const std::string& path, const char* mode, TiffMessages& messages) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffCountError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffIgnoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kTiffMaxSingleAlloc);
    TIFF* tiff = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// 8-bit RGB or RGBA strips, top row first: read as stored, so that an
// unassociated alpha keeps its colours exactly (the library's RGBA reading
// premultiplies them). False when the file is not of that kind.
bool tiffIsPlainRgb(TIFF* tiff) {
    std::uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, orientation = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    return !TIFFIsTiled(tiff) && TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) &&
           photometric == PHOTOMETRIC_RGB && bits == 8 && (samples == 3 || samples == 4) &&
           planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT;
}

bool tiffReadPlainRgb(TIFF* tiff, QxDecodedPixels& pixels, std::uint16_t samples) {
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width()) * samples;
    if (TIFFScanlineSize64(tiff) != static_cast<std::uint64_t>(rowBytes))
        return false;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < pixels.height(); ++y) {
        if (pixels.stopRequested() || TIFFReadScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) != 1)
            return false;
        std::uint8_t* out = pixels.colourRow(y);
        std::uint8_t* opacity = pixels.alphaRow(y);
        const std::uint8_t* in = row.data();
        for (int x = 0; x < pixels.width(); ++x, in += samples, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (opacity)
                opacity[x] = in[3];
        }
    }
    return true;
}

// Every other kind through the library's RGBA reading, a band of strips (or
// tiles) at a time, so that only a band is held beside the picture. A file
// not stored top row first is read in one band (the library turns a band
// upside down, not the picture).
bool tiffReadRgbaBands(TIFF* tiff, QxDecodedPixels& pixels) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message))
        return false;
    TIFFRGBAImage picture;
    if (!TIFFRGBAImageBegin(&picture, tiff, 1, message))
        return false;
    picture.req_orientation = ORIENTATION_TOPLEFT;
    const auto width = static_cast<std::uint32_t>(pixels.width());
    const auto height = static_cast<std::uint32_t>(pixels.height());
    std::uint32_t band = height;
    std::uint16_t orientation = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    if (orientation == ORIENTATION_TOPLEFT) {
        std::uint32_t rows = 0;
        if (TIFFIsTiled(tiff) ? TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows) != 0
                              : TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows) != 0)
            band = std::clamp<std::uint32_t>(rows, 1, height);
    }
    // Left uncleared: the library writes every pixel of a band it reads.
    const std::unique_ptr<std::uint32_t[]> raster(
        new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * band]);
    bool read = raster != nullptr;
    for (std::uint32_t top = 0; read && top < height; top += band) {
        if (pixels.stopRequested()) {
            read = false;
            break;
        }
        const std::uint32_t rows = std::min(band, height - top);
        picture.row_offset = static_cast<int>(top);
        picture.col_offset = 0;
        read = TIFFRGBAImageGet(&picture, raster.get(), width, rows) != 0;
        for (std::uint32_t r = 0; read && r < rows; ++r) {
            const int y = static_cast<int>(top + r);
            std::uint8_t* out = pixels.colourRow(y);
            std::uint8_t* opacity = pixels.alphaRow(y);
            const std::uint32_t* in = raster.get() + static_cast<std::size_t>(r) * width;
            for (std::uint32_t x = 0; x < width; ++x, out += 3) {
                const std::uint32_t abgr = in[x];
                out[0] = static_cast<std::uint8_t>(TIFFGetB(abgr));
                out[1] = static_cast<std::uint8_t>(TIFFGetG(abgr));
                out[2] = static_cast<std::uint8_t>(TIFFGetR(abgr));
                if (opacity)
                    opacity[x] = static_cast<std::uint8_t>(TIFFGetA(abgr));
            }
        }
    }
    TIFFRGBAImageEnd(&picture);
    return read;
}

bool tiffDecode(TIFF* tiff, QxDecodedPixels& pixels) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height))
        return false;
    if (!admitImageSize(pixels.control(), width, height))
        return false;
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    const bool hasAlpha =
        TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0;
    if (tiffIsPlainRgb(tiff)) {
        std::uint16_t samples = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        return pixels.allocate(static_cast<int>(width), static_cast<int>(height), hasAlpha && samples == 4) &&
               tiffReadPlainRgb(tiff, pixels, samples);
    }
    return pixels.allocate(static_cast<int>(width), static_cast<int>(height), hasAlpha) &&
           tiffReadRgbaBands(tiff, pixels);
}

} // namespace

void readTiffFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                  QxImageReadControl* control) {
    TiffMessages messages;
    QxDecodedPixels pixels(control);
    try {
        const TiffHandle tiff(tiffOpen(path, "r", messages));
        if (!tiff || !tiffDecode(tiff.get(), pixels))
            throwImageFileError(imageDecodeRefusal(path));
    } catch (const std::bad_alloc&) {
        throwImageFileError(kImageCannotOpen);
    }
    pixels.handOver(image, alpha);
}

bool writeTiffFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha) {
    if (image.isEmpty())
        return false;
    const bool withAlpha = !alpha.isEmpty() && alpha.width() == image.width() &&
                           alpha.height() == image.height();
    const int channels = withAlpha ? 4 : 3;
    const int width = image.width();
    const int height = image.height();
    QxReplacementFile target(path);
    if (!target.ok())
        return false;
    TiffMessages messages;
    bool written = false;
    try {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
        // Strips of about 256 KB: the LZW coder restarts (and clears its
        // table) at every strip, which at one row a strip costs more than
        // the coding itself.
        const std::size_t rowsPerStrip =
            std::clamp<std::size_t>(kTiffStripBytes / rowBytes, 1, static_cast<std::size_t>(height));
        TIFF* tiff = tiffOpen(target.temporaryPath(), "w", messages);
        if (!tiff)
            return false;
        const TiffHandle handle(tiff);
        QxTiffStripLayout layout;
        layout.width = static_cast<std::uint32_t>(width);
        layout.height = static_cast<std::uint32_t>(height);
        layout.rowsPerStrip = static_cast<std::uint32_t>(rowsPerStrip);
        layout.samples = static_cast<std::uint16_t>(channels);
        setTiffStripFields(tiff, layout);
        // The coder may difference a strip in place: it is rebuilt from the
        // picture for every strip.
        written = writeTiffStrips(tiff, layout, [&](std::uint32_t strip, std::uint8_t* out) {
            const int top = static_cast<int>(strip * layout.rowsPerStrip);
            const int rows = static_cast<int>(layout.rowsOf(strip));
            for (int y = top; y < top + rows; ++y) {
                // The picture's top row is the buffer's last.
                const std::size_t source = static_cast<std::size_t>(height - 1 - y);
                const std::uint8_t* colour = image.pixels() + source * image.stride();
                if (withAlpha) {
                    const std::uint8_t* opacity = alpha.pixels() + source * alpha.stride();
                    for (int x = 0; x < width; ++x, out += 4) {
                        out[0] = colour[3 * x + 2];
                        out[1] = colour[3 * x + 1];
                        out[2] = colour[3 * x];
                        out[3] = opacity[x];
                    }
                } else {
                    for (int x = 0; x < width; ++x, out += 3) {
                        out[0] = colour[3 * x + 2];
                        out[1] = colour[3 * x + 1];
                        out[2] = colour[3 * x];
                    }
                }
            }
        });
        written = written && TIFFFlush(tiff) == 1;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // TIFFClose reports nothing: any error it met went to the handler.
    return written && messages.errors == 0 && target.commit();
}

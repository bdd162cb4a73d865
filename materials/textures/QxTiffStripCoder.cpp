/*
 * Strips are coded in rounds. In each round the strips are shared out in pieces, each piece codes
 * its own into a TIFF held in memory and notes where they landed, and once the pieces are done the
 * calling thread copies the coded bytes to the real file in strip order. The library reaches the
 * memory through callbacks that must not throw, so a lack of memory is kept as a flag and becomes
 * std::bad_alloc after the library has returned.
 */
#include "materials/textures/QxTiffStripCoder.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The strips coded before any is written: bounds the coded bytes held.
constexpr std::size_t kTiffRoundBytes = std::size_t{64} << 20;

// A file in memory for one piece's TIFF. The library is C: a write that
// cannot grow the bytes reports a failed write instead of throwing through
// it.
struct TiffMemoryFile {
    std::vector<std::uint8_t> bytes;
    // A seek may put this past the end; a read there gives nothing and a write fills the gap with
    // zeros.
    std::uint64_t position = 0;
    bool outOfMemory = false;
    int errors = 0;
};

TiffMemoryFile& tiffMemoryOf(thandle_t handle) {
    return *static_cast<TiffMemoryFile*>(handle);
}

tmsize_t tiffMemoryRead(thandle_t handle, void* out, tmsize_t size) {
    TiffMemoryFile& file = tiffMemoryOf(handle);
    if (size <= 0 || file.position >= file.bytes.size())
        return 0;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(size), file.bytes.size() - file.position);
    std::memcpy(out, file.bytes.data() + file.position, count);
    file.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t tiffMemoryWrite(thandle_t handle, void* data, tmsize_t size) {
    TiffMemoryFile& file = tiffMemoryOf(handle);
    if (size <= 0)
        return 0;
    const std::size_t end = file.position + static_cast<std::size_t>(size);
    try {
        if (end > file.bytes.size()) {
            // Doubling keeps many small writes from copying the bytes each time: with a capacity
            // of 4096 and an end of 5000, 8192 are reserved. If this throws, bytes and position
            // are as before.
            if (end > file.bytes.capacity())
                file.bytes.reserve(std::max(end, 2 * file.bytes.capacity()));
            file.bytes.resize(end);
        }
    } catch (const std::bad_alloc&) {
        file.outOfMemory = true;
        return -1;
    }
    std::memcpy(file.bytes.data() + file.position, data, static_cast<std::size_t>(size));
    file.position = end;
    return size;
}

toff_t tiffMemorySeek(thandle_t handle, toff_t offset, int whence) {
    TiffMemoryFile& file = tiffMemoryOf(handle);
    const std::uint64_t base = whence == SEEK_CUR   ? file.position
                               : whence == SEEK_END ? file.bytes.size()
                                                    : 0;
    // The offset is unsigned: a step back arrives as a huge number and the sum wraps round to the
    // right place.
    file.position = base + offset;
    return file.position;
}

int tiffMemoryClose(thandle_t) {
    return 0;
}

toff_t tiffMemorySize(thandle_t handle) {
    return tiffMemoryOf(handle).bytes.size();
}

// Zero means no mapping, which makes the library use the read callback.
int tiffMemoryMap(thandle_t, void**, toff_t*) {
    return 0;
}

void tiffMemoryUnmap(thandle_t, void*, toff_t) {}

int tiffMemoryError(TIFF*, void* user, const char*, const char*, va_list) {
    ++static_cast<TiffMemoryFile*>(user)->errors;
    return 1;
}

int tiffMemoryWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffMemoryCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Where strip s of the round lies: the piece whose file holds it, and its
// bytes there.
struct TiffCodedStrip {
    int piece = 0;
    std::uint64_t offset = 0;
    std::uint64_t bytes = 0;
};

// Codes strips [first, last) into `file` through a TIFF of the same fields;
// false when the library refused one.
bool codeTiffStrips(const QxTiffStripLayout& layout, std::uint32_t first, std::uint32_t last,
                    int piece, const QxTiffStripFill& fill, TiffMemoryFile& file,
                    TiffCodedStrip* coded) {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(layout.rowsPerStrip) *
                                   layout.rowBytes());
    file.bytes.reserve(static_cast<std::size_t>(last - first) * rows.size() / 2 + 4096);
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffMemoryError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffMemoryWarning, nullptr);
    const std::unique_ptr<TIFF, TiffMemoryCloser> tiff(TIFFClientOpenExt(
        "strips", "w", &file, tiffMemoryRead, tiffMemoryWrite, tiffMemorySeek, tiffMemoryClose,
        tiffMemorySize, tiffMemoryMap, tiffMemoryUnmap, options));
    TIFFOpenOptionsFree(options);
    // Opening for writing already puts out the header, so memory can run out here.
    if (file.outOfMemory)
        throw std::bad_alloc();
    if (!tiff)
        return false;
    setTiffStripFields(tiff.get(), layout);
    // Strips keep their numbers from the whole picture, which the fields describe; that lets the
    // last strip have its shorter height.
    for (std::uint32_t strip = first; strip < last; ++strip) {
        fill(strip, rows.data());
        const auto size = static_cast<tmsize_t>(static_cast<std::size_t>(layout.rowsOf(strip)) *
                                                layout.rowBytes());
        const bool written = TIFFWriteEncodedStrip(tiff.get(), strip, rows.data(), size) == size;
        // Tested before the refusal, since a write that failed for lack of memory also makes the
        // library report failure.
        if (file.outOfMemory)
            throw std::bad_alloc();
        if (!written || file.errors != 0)
            return false;
        int failed = 0;
        // `coded` starts at this piece's own entries, so the pieces fill the shared table without
        // a lock.
        TiffCodedStrip& out = coded[strip - first];
        out.piece = piece;
        out.offset = TIFFGetStrileOffsetWithErr(tiff.get(), strip, &failed);
        out.bytes = TIFFGetStrileByteCountWithErr(tiff.get(), strip, &failed);
        if (failed != 0 || out.offset + out.bytes > file.bytes.size())
            return false;
    }
    return true;
}

} // namespace

std::uint32_t QxTiffStripLayout::rowsOf(std::uint32_t strip) const {
    // Needs strip < stripCount(), or the subtraction below wraps. With 1000 rows in strips of 300,
    // strip 3 starts at row 900 and has min(300, 100) = 100 rows.
    const std::uint32_t top = strip * rowsPerStrip;
    return std::min(rowsPerStrip, height - top);
}

// Applied to the real file and to those in memory alike: the raw strips can be decoded only if
// both have the same coding fields.
void setTiffStripFields(TIFF* tiff, const QxTiffStripLayout& layout) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, layout.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, layout.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<int>(layout.samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Goes before the predictor, a tag the library knows only once the LZW codec is set.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Coding each sample as the difference from its left neighbour turns
    // smooth pictures into long runs: a file many times smaller, coded in
    // about half the time.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    if (layout.samples == 4) {
        const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
}

bool writeTiffStrips(TIFF* tiff, const QxTiffStripLayout& layout, const QxTiffStripFill& fill) {
    const std::uint32_t strips = layout.stripCount();
    const std::size_t stripBytes =
        static_cast<std::size_t>(layout.rowsPerStrip) * layout.rowBytes();
    // Raw strips of 256 KB give 64 MB / 256 KB = 256 a round; a strip above 64 MB still gets a
    // round to itself. The max calls prevent a zero divisor and an upper bound below 1.
    const auto perRound = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(kTiffRoundBytes / std::max<std::size_t>(stripBytes, 1), 1,
                                std::max<std::uint32_t>(strips, 1)));
    // Several pieces a thread, so that a thread slowed by a busy core leaves
    // its other pieces to the rest.
    const int team = QxParallelTeam::size();
    std::vector<TiffCodedStrip> coded(perRound);
    std::vector<TiffMemoryFile> files;
    for (std::uint32_t first = 0; first < strips; first += perRound) {
        const std::uint32_t count = std::min(perRound, strips - first);
        const int pieces = team > 1 ? static_cast<int>(std::min<std::uint32_t>(
                                          16 * static_cast<std::uint32_t>(team), count))
                                    : 1;
        files.clear();
        files.resize(static_cast<std::size_t>(pieces));
        // char, not bool: std::vector<bool> packs its bits, and threads writing neighbouring ones
        // would race.
        std::vector<char> refused(static_cast<std::size_t>(pieces), 0);
        QxParallelFor::shares(
            pieces, count, [&](int piece, std::uint32_t begin, std::uint32_t end) {
                // begin and end count from the round's start: in a round from 256, the share 4 to
                // 6 is strips 260 and 261, noted in coded[4] and coded[5].
                refused[static_cast<std::size_t>(piece)] =
                    !codeTiffStrips(layout, first + begin, first + end, piece, fill,
                                    files[static_cast<std::size_t>(piece)], coded.data() + begin);
            });
        // Nothing of this round is written then, but earlier rounds are, so the caller has to drop
        // the file.
        if (std::find(refused.begin(), refused.end(), 1) != refused.end())
            return false;
        for (std::uint32_t s = 0; s < count; ++s) {
            const TiffCodedStrip& strip = coded[s];
            // Taken only now: closing the piece's TIFF may have appended to the bytes and moved
            // them.
            auto* bytes = files[static_cast<std::size_t>(strip.piece)].bytes.data() + strip.offset;
            const auto size = static_cast<tmsize_t>(strip.bytes);
            if (TIFFWriteRawStrip(tiff, first + s, bytes, size) != size)
                return false;
        }
    }
    return true;
}

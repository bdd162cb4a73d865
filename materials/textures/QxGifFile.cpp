/*
 * Turns the first frame of a GIF into bottom-up blue-green-red rows, and writes a picture back as
 * a single-frame GIF, with giflib doing the coding. A read walks the file's records into a
 * QxDecodedPixels, whose buffers reach the caller's targets only after the whole frame has
 * decoded. A write first works out the palette and one index a pixel in memory, and only then
 * opens a temporary file, which takes the old file's place on commit.
 */
#include "materials/textures/QxGifFile.h"

#include "materials/textures/QxImageFileSupport.h"
#include "materials/textures/QxReplacementFile.h"

#include <algorithm>
#include <gif_lib.h>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Lets a unique_ptr close the file on each way out, exceptions included. The close error is
// dropped: by then the pixels are decoded or refused.
struct GifReadCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The first frame's pixels; false when the file holds none or is damaged.
bool gifDecode(GifFileType* gif, QxDecodedPixels& pixels) {
    // -1 equals no pixel index (0 to 255), so without a transparent colour the comparison below
    // never matches.
    int transparent = -1;
    // Records are taken in file order up to the first image. A graphics control extension stands
    // before the image it belongs to, so the transparent index is known when the planes are
    // allocated.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == TERMINATE_RECORD_TYPE)
            return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            // giflib puts the block's length in block[0] and its data after it: the flags in
            // block[1], whose lowest bit says that a transparent index is given, and that index in
            // block[4]. The length must be at least 4 before block[4] may be read. A later
            // extension without the bit sets the index back to -1.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) != 0 ? block[4] : -1;
            // The remaining sub-blocks must be read up to the terminator, where giflib sets block
            // to null; otherwise the next record type would be read from the middle of this
            // extension.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return false;
        const GifImageDesc& desc = gif->Image;
        // A frame's own palette goes before the file's global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount <= 0 || !pixels.allocate(desc.Width, desc.Height, transparent >= 0))
            return false;
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        // Interlaced rows come in four passes.
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        // With 10 rows the passes fill 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9, so
        // each row is written once. A frame that is not interlaced runs one pass from row 0 in
        // steps of 1.
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? kStart[pass] : 0;
            const int step = desc.Interlace ? kStep[pass] : 1;
            for (int y = start; y < desc.Height; y += step) {
                if (pixels.stopRequested() || DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
                    return false;
                std::uint8_t* out = pixels.colourRow(y);
                std::uint8_t* opacity = pixels.alphaRow(y);
                for (int x = 0; x < desc.Width; ++x, out += 3) {
                    // An index past the palette's end takes colour 0 rather than reading outside
                    // the table. The opacity below is still judged by the index as the file gave
                    // it.
                    const int index = line[static_cast<std::size_t>(x)] < map->ColorCount
                                          ? line[static_cast<std::size_t>(x)]
                                          : 0;
                    const GifColorType& c = map->Colors[index];
                    out[0] = c.Blue;
                    out[1] = c.Green;
                    out[2] = c.Red;
                    if (opacity)
                        opacity[x] = line[static_cast<std::size_t>(x)] == transparent ? 0 : 255;
                }
            }
        }
        return true;
    }
}

struct GifMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using GifMap = std::unique_ptr<ColorMapObject, GifMapDeleter>;

// The palette and indices of the picture, top row first: its own colours
// when it has at most 256, else a quantised palette.
bool gifPalette(const QxImageBuffer& image, GifMap& map, std::vector<GifByteType>& indices) {
    const int width = image.width();
    const int height = image.height();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    indices.resize(count);
    // Maps a packed colour to its index, while `order` lists the colours by first appearance: a
    // colour's place in `order` is its palette index.
    std::unordered_map<std::uint32_t, int> colours;
    std::vector<std::uint32_t> order;
    bool exact = true;
    for (int y = 0; y < height && exact; ++y) {
        const std::uint8_t* row = image.pixels() + static_cast<std::size_t>(height - 1 - y) * image.stride();
        for (int x = 0; x < width; ++x) {
            // Packed as 0xRRGGBB from the buffer's blue, green, red bytes: red 18, green 52, blue
            // 86 give 0x123456.
            const std::uint32_t key = std::uint32_t{row[3 * x + 2]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 |
                                      row[3 * x];
            auto [it, added] = colours.try_emplace(key, static_cast<int>(order.size()));
            if (added) {
                // The 257th different colour ends the exact attempt. The indices stored so far do
                // no harm, as the quantiser fills the whole array anew.
                if (order.size() == 256) {
                    exact = false;
                    break;
                }
                order.push_back(key);
            }
            indices[static_cast<std::size_t>(y) * width + x] = static_cast<GifByteType>(it->second);
        }
    }
    if (exact) {
        // giflib makes colour maps only with a power of two as their count. Five colours go 2, 4,
        // 8, and the three spare entries become black; a single colour still gets two entries.
        int size = 2;
        while (size < static_cast<int>(order.size()))
            size *= 2;
        map.reset(GifMakeMapObject(size, nullptr));
        if (!map)
            return false;
        for (int i = 0; i < size; ++i) {
            const std::uint32_t key = i < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(i)] : 0;
            map->Colors[i] = {static_cast<GifByteType>(key >> 16), static_cast<GifByteType>(key >> 8),
                              static_cast<GifByteType>(key)};
        }
        return true;
    }
    // The quantiser wants each colour as a plane of its own; they are laid out top row first, so
    // the indices it returns have the order the writer needs.
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = image.pixels() + static_cast<std::size_t>(height - 1 - y) * image.stride();
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            blue[at] = row[3 * x];
            green[at] = row[3 * x + 1];
            red[at] = row[3 * x + 2];
        }
    }
    map.reset(GifMakeMapObject(256, nullptr));
    if (!map)
        return false;
    // giflib puts the count of colours it really made back here. The map keeps its 256 entries
    // whatever that count is.
    int size = 256;
    return GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height), &size,
                             red.data(), green.data(), blue.data(), indices.data(),
                             map->Colors) == GIF_OK;
}

} // namespace

void readGifFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                 QxImageReadControl* control) {
    QxDecodedPixels pixels(control);
    // The handler serves the row buffer that gifDecode makes; pixels.allocate() reports its own
    // lack of memory by returning false.
    try {
        int error = 0;
        const std::unique_ptr<GifFileType, GifReadCloser> gif(DGifOpenFileName(path.c_str(), &error));
        if (!gif || !gifDecode(gif.get(), pixels))
            throwImageFileError(imageDecodeRefusal(path));
    } catch (const std::bad_alloc&) {
        throwImageFileError(kImageCannotOpen);
    }
    // Reached only with a complete frame. Without a transparent index the caller's alpha plane
    // stays as it was.
    pixels.handOver(image, alpha);
}

bool writeGifFile(const std::string& path, const QxImageBuffer& image) {
    // GIF stores its sides in 16 bits, so 65535 is also the format's own limit.
    if (image.isEmpty() || image.width() > kImageMaxSide || image.height() > kImageMaxSide)
        return false;
    GifMap map;
    std::vector<GifByteType> indices;
    try {
        if (!gifPalette(image, map, indices))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    QxReplacementFile target(path);
    if (!target.ok())
        return false;
    int error = 0;
    // The false lets giflib open a temporary name that already exists.
    GifFileType* gif = EGifOpenFileName(target.temporaryPath().c_str(), false, &error);
    if (!gif)
        return false;
    const int width = image.width();
    const int height = image.height();
    // The palette goes out as the global one, so the image descriptor carries none.
    bool written = EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map.get()) == GIF_OK &&
                   EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; y < height && written; ++y)
        written = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * width, width) == GIF_OK;
    // Closing writes the file's end and frees giflib's state, so it is done after a failed row
    // too. Its result counts as much as the rows': commit() is called only when both went well.
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    return written && closed && target.commit();
}

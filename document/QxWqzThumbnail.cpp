// The thumbnail chunk and the quick preview that the file dialog reads.

#include "document/QxJpegCodec.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxImageBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int thumbnailSide = 256;

// Largest JPEG data a thumbnail may hold. A baseline JPEG of 256 x 256
// pixels codes each 8 x 8 block of a component in at most about 210 bytes,
// doubled at worst by byte stuffing: about 1.3 MB with its tables, well below.
constexpr std::uint64_t thumbnailDataLimit = std::uint64_t{2} << 20;
// The data is read in pieces of this size, so that memory grows only with
// bytes that are really there.
constexpr std::size_t thumbnailReadPiece = std::size_t{64} << 10;

} // namespace

void QxWqzFileIO::writeThumbnail(const QxImageBuffer& capture) {
    const int width = capture.width();
    const int height = capture.height();
    if (width <= 0 || height <= 0)
        return;
    int thumbWidth = thumbnailSide;
    int thumbHeight = thumbnailSide;
    if (height >= width)
        thumbWidth = static_cast<int>(static_cast<double>(width) / height * thumbnailSide);
    else
        thumbHeight = static_cast<int>(static_cast<double>(height) / width * thumbnailSide);
    QxImageBuffer thumbnail;
    std::vector<std::uint8_t> jpeg;
    // A thumbnail that cannot be made (or finds no memory) is left out rather
    // than written broken: nothing of it is written before it is whole.
    try {
        if (thumbWidth <= 0 || thumbHeight <= 0 ||
            !thumbnail.resize(capture, thumbWidth, thumbHeight) || !encodeJpeg(thumbnail, jpeg))
            return;
    } catch (const std::bad_alloc&) {
        return;
    }
    beginChunk(wqzChunkThumbnail);
    writeBytes("jpg", 3);
    writeBytes(jpeg.data(), jpeg.size());
    endChunk();
}

void QxWqzFileIO::readThumbnail(const QxChunkHeader& header, QxImageBuffer& image) {
    if (header.length <= 6)
        throwDamaged();
    enterChunk(header);
    char extension[3];
    if (!readBytes(extension, 3))
        throwDamaged();
    // Only JPEG data is accepted, and it is decoded from memory: nothing of
    // the file names a file.
    if (std::memcmp(extension, "jpg", 3) != 0)
        throwDamaged();
    const std::uint64_t size = header.length - 3;
    if (size > thumbnailDataLimit)
        throwDamaged();
    std::vector<std::uint8_t> data;
    while (data.size() < size) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(thumbnailReadPiece, size - data.size()));
        const std::size_t at = data.size();
        data.resize(at + piece);
        if (!readBytes(data.data() + at, piece))
            throwDamaged();
    }
    leaveChunk();
    if (!decodeJpeg(data.data(), data.size(), image, thumbnailSide))
        throwDamaged();
}

bool QxWqzFileIO::readPreview(const std::string& path, std::unique_ptr<QxImageBuffer>& image,
                              std::unique_ptr<std::u16string>& memo) {
    image.reset();
    memo.reset();
    setStopFlag(nullptr);
    setProgressSink(nullptr);
    const bool productMagic = productMagic_;
    productMagic_ = true; // the preview knows only the product's own files
    try {
        openDocumentForReading(path);
        QxChunkHeader header;
        while (readChunkHeader(header)) {
            if (header.tag == wqzChunkSettings)
                break; // thumbnail and memo always come before the settings
            if (header.tag == wqzChunkThumbnail) {
                auto thumbnail = std::make_unique<QxImageBuffer>();
                readThumbnail(header, *thumbnail);
                image = std::move(thumbnail);
            } else if (header.tag == wqzChunkMemo) {
                enterChunk(header);
                auto text = std::make_unique<std::u16string>();
                if (!readString(*text))
                    throwDamaged();
                leaveChunk();
                memo = std::move(text);
            } else {
                skipChunk(header);
            }
        }
    } catch (const std::exception&) {
        // Damage, and also running out of memory (std::bad_alloc): the file
        // dialog calls this on every selection and must survive any file.
        image.reset();
        memo.reset();
        closeReading();
        productMagic_ = productMagic;
        return false;
    }
    closeReading();
    productMagic_ = productMagic;
    return true;
}

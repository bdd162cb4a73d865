// The thumbnail chunk and the quick preview that the file dialog reads.

#include "document/QxJpegCodec.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxImageBuffer.h"

#include <cstring>

namespace {

constexpr int thumbnailSide = 256;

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
    // A thumbnail that cannot be made is left out rather than written broken.
    if (thumbWidth <= 0 || thumbHeight <= 0 || !thumbnail.resize(capture, thumbWidth, thumbHeight) ||
        !encodeJpeg(thumbnail, jpeg))
        return;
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
    std::vector<std::uint8_t> data(header.length - 3);
    if (!readBytes(data.data(), data.size()))
        throwDamaged();
    leaveChunk();
    if (!decodeJpeg(data.data(), data.size(), image))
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
        openForReading(path);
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
    } catch (const QxException<int>&) {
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

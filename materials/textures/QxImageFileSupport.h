#pragma once
// Pieces every image-file reader and writer shares: the messages, the size
// caps checked before anything is allocated, the hand-over of decoded pixels
// and the whole-file read.

#include "geometry/QxImageBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char16_t* kImageCannotOpen = u"ファイルが開けません。";
inline constexpr const char16_t* kImageBadFormat = u"ファイルの形式が違います。";
inline constexpr const char16_t* kImageUnreadableKind = u"この形式のファイルは読み込めません。";
inline constexpr const char16_t* kImageUnwritableKind = u"この形式では書き出せません。";
inline constexpr const char16_t* kImageDiskFull = u"ディスク容量が足りません。";
// A file that ends before its picture does (the picture would be partly blank).
inline constexpr const char16_t* kImageIncomplete = u"ファイルが途中で終わっていて、画像が不完全です。";

// No picture wider or higher than this, or with more pixels in all, is read.
inline constexpr std::int64_t kImageMaxSide = 65535;
inline constexpr std::int64_t kImageMaxPixels = std::int64_t{1} << 28;

// True when a picture of width x height lies within the caps (both sides at
// least 1).
bool imageSizeAllowed(std::int64_t width, std::int64_t height);

// Throws QxException<int> with `message` and code 0.
[[noreturn]] void throwImageFileError(const char16_t* message);

// A decoded picture: width x height pixels of blue, green, red, alpha, top row
// first, rows not padded. The pixels are not cleared when allocated: a
// damaged file that claims a large picture costs no memory it does not fill.
struct QxDecodedPixels {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint8_t[]> bgra;
    bool hasAlpha = false;

    // Room for width x height pixels; false (nothing allocated) when the size
    // is outside the caps or memory runs out. Never throws.
    bool allocate(int pictureWidth, int pictureHeight) noexcept;
    std::uint8_t* row(int y) noexcept {
        return bgra.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    }
};

// Hands width x height pixels (blue, green, red, alpha, top row first) to
// image and, with hasAlpha, the alpha values to alpha; builds both completely
// before touching either target. Throws "ファイルが開けません。" when memory runs
// out (targets unchanged).
void storeDecodedPixels(int width, int height, const std::uint8_t* bgra, bool hasAlpha,
                        QxImageBuffer& image, QxGrayImage& alpha);
inline void storeDecodedPixels(const QxDecodedPixels& pixels, QxImageBuffer& image, QxGrayImage& alpha) {
    storeDecodedPixels(pixels.width, pixels.height, pixels.bgra.get(), pixels.hasAlpha, image, alpha);
}

// What a library decoder's refusal means: the damaged-file text when the file
// opens (its content is what was refused), "ファイルが開けません。" when not.
const char16_t* imageDecodeRefusal(const std::string& path);

// The whole file; false when it cannot be opened or read. A file longer than
// maxBytes is not read (false, tooLarge set).
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::uint64_t maxBytes, bool& tooLarge);

#pragma once
// Pieces every image-file reader and writer shares: the messages, the size
// caps checked before anything is allocated, the hand-over of decoded pixels
// and the whole-file read.

#include "geometry/QxImageBuffer.h"

#include <atomic>
#include <cstdint>
#include <functional>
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
// What a picture past those caps is refused with (a file of another kind is
// said apart): its size, then the caps.
// "画像が大きすぎます。この画像は幅 70000 ピクセル、高さ 10 ピクセルです。読み込めるのは…"
std::u16string imageTooLargeMessage(std::int64_t width, std::int64_t height);

// True when a picture of width x height lies within the caps (both sides at
// least 1).
bool imageSizeAllowed(std::int64_t width, std::int64_t height);

// Throws QxException<int> with `message` and code 0.
[[noreturn]] void throwImageFileError(const char16_t* message);

// What a caller asks of one picture's decoding: a stop flag polled between
// rows, and a say on the picture's size before its pixels are allocated.
// The reader sets `stopped` or `refused` when it gave up for that reason
// (it throws its usual error then, the targets unchanged).
struct QxImageReadControl {
    const std::atomic<bool>* stop = nullptr;
    // Asked once with the picture's size; false refuses the picture.
    std::function<bool(int width, int height)> admitSize;
    bool stopped = false;
    bool refused = false;
    // admitSize was asked and said yes.
    bool admitted = false;
    // The size the file declared, once its reader met it (0 before), and
    // whether it is past the caps: the read then fails with
    // imageTooLargeMessage() whatever the reader threw.
    std::int64_t declaredWidth = 0;
    std::int64_t declaredHeight = 0;
    bool tooLarge = false;
};

// imageSizeAllowed(), noting the size in `control` (when there is one) and
// whether it is past the caps (both sides at least 1: a side of 0 or less is
// damage, not size).
bool admitImageSize(QxImageReadControl* control, std::int64_t width, std::int64_t height) noexcept;

// A picture decoded straight into the buffers the caller receives: colour
// rows of blue, green, red and, when the picture has transparency, an alpha
// plane, both bottom-up as the program keeps them. The pixels are not
// cleared when allocated: a damaged file that claims a large picture costs
// no memory it does not fill.
class QxDecodedPixels {
public:
    explicit QxDecodedPixels(QxImageReadControl* control = nullptr) noexcept : control_(control) {}

    // Room for width x height pixels (with an alpha plane when withAlpha);
    // false (nothing allocated) when the size is outside the caps, the
    // control refuses it, the memory budget has no room for it (noted as the
    // control's refusal) or memory runs out. Never throws.
    bool allocate(int pictureWidth, int pictureHeight, bool withAlpha) noexcept;
    // The checks of allocate() alone, for a reader whose library does work
    // of the picture's size before the pixels are wanted (a JPEG's scans):
    // asked once from the header, before that work; allocate() of the same
    // size then asks nothing again.
    bool admit(int pictureWidth, int pictureHeight, bool withAlpha) noexcept;
    // The control the pixels answer to (null without one).
    QxImageReadControl* control() const noexcept { return control_; }
    int width() const noexcept { return colour_.width(); }
    int height() const noexcept { return colour_.height(); }
    bool hasAlpha() const noexcept { return hasAlpha_; }
    // The colour row (3 bytes a pixel) and alpha row (null without a plane)
    // of the file's row y, top row first.
    std::uint8_t* colourRow(int y) noexcept;
    std::uint8_t* alphaRow(int y) noexcept;
    // Stores blue, green, red, alpha pixels as the file's row y.
    void storeBgraRow(int y, const std::uint8_t* bgra) noexcept;
    // The control's stop flag is set (and noted in the control).
    bool stopRequested() noexcept;
    // Lets the alpha plane go (a picture whose every pixel is opaque).
    void dropAlpha() noexcept;
    // Moves the pixels to image and, with an alpha plane, to alpha.
    void handOver(QxImageBuffer& image, QxGrayImage& alpha) noexcept;

private:
    QxImageReadControl* control_ = nullptr;
    // The size admit() said yes to (0 x 0 before).
    int admittedWidth_ = 0;
    int admittedHeight_ = 0;
    QxImageBuffer colour_;
    QxGrayImage alpha_;
    bool hasAlpha_ = false;
};

// What a library decoder's refusal means: the damaged-file text when the file
// opens (its content is what was refused), "ファイルが開けません。" when not.
const char16_t* imageDecodeRefusal(const std::string& path);

// The whole file; false when it cannot be opened or read. A file longer than
// maxBytes is not read (false, tooLarge set).
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::uint64_t maxBytes, bool& tooLarge);

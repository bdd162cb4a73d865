/*
 * Checks a picture's size, allocates its planes, hands out their rows and moves the finished
 * planes to the caller, so that format readers need only decode. A reader calls allocate(), or
 * admit() from the header and allocate() later, then fills rows while polling stopRequested(), and
 * ends with handOver(), before which no target is touched. Why a read was ended is noted in the
 * shared control, as the readers themselves only see false.
 */
#include "materials/textures/QxImageFileSupport.h"

#include "geometry/QxException.h"
#include "geometry/QxMemoryBudget.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <sys/stat.h>
#include <utility>

// The sides are tested first, which keeps the product at no more than 65535 x 65535, well inside
// 64 bits. 65535 x 4096 is 268431360 pixels and passes the cap of 268435456; 65535 x 4097 does
// not.
bool imageSizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kImageMaxSide && height <= kImageMaxSide &&
           width * height <= kImageMaxPixels;
}

std::u16string imageTooLargeMessage(std::int64_t width, std::int64_t height) {
    const auto number = [](std::int64_t value) {
        // The digits are plain ASCII, so widening them one by one gives valid UTF-16.
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    };
    return u"画像が大きすぎます。この画像は幅 " + number(width) + u" ピクセル、高さ " + number(height) +
           u" ピクセルです。読み込めるのは幅と高さが" + number(kImageMaxSide) + u"ピクセルまで、全体で" +
           number(kImageMaxPixels) + u"ピクセルまでの画像です。";
}

bool admitImageSize(QxImageReadControl* control, std::int64_t width, std::int64_t height) noexcept {
    const bool allowed = imageSizeAllowed(width, height);
    if (control != nullptr) {
        control->declaredWidth = width;
        control->declaredHeight = height;
        // 70000 x 10 is too large, while 0 x 10 is refused without this mark and so keeps the
        // reader's own error.
        control->tooLarge = !allowed && width >= 1 && height >= 1;
    }
    return allowed;
}

void throwImageFileError(const char16_t* message) {
    throw QxException<int>(message, 0);
}

bool QxDecodedPixels::admit(int pictureWidth, int pictureHeight, bool withAlpha) noexcept {
    // The caps come first, then the caller's say, then the memory budget, so admitSize never sees
    // a size outside the caps.
    if (!admitImageSize(control_, pictureWidth, pictureHeight))
        return false;
    if (control_ != nullptr && control_->admitSize) {
        bool admitted = false;
        // An exception leaving this noexcept method would end the program, so one thrown by the
        // caller's function counts as a no.
        try {
            admitted = control_->admitSize(pictureWidth, pictureHeight);
        } catch (...) {
            admitted = false;
        }
        if (!admitted) {
            control_->refused = true;
            return false;
        }
        // Says only what the caller answered: the budget may still refuse below, and then
        // `admitted` and `refused` are both set.
        control_->admitted = true;
    }
    // Three bytes a pixel, and one more with the alpha plane.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(pictureWidth) * static_cast<std::uint64_t>(pictureHeight);
    if (!QxMemoryBudget::fits(QxMemoryBudget::bytesFor(pixelCount, withAlpha ? 4 : 3))) {
        if (control_ != nullptr)
            control_->refused = true;
        return false;
    }
    // Noted only after every check has passed; allocate() skips the checks for this very size.
    admittedWidth_ = pictureWidth;
    admittedHeight_ = pictureHeight;
    return true;
}

bool QxDecodedPixels::allocate(int pictureWidth, int pictureHeight, bool withAlpha) noexcept {
    // Only the sides are compared. A reader that calls admit() first must pass it the same
    // withAlpha, or the budget was asked for a different number of bytes.
    if ((pictureWidth != admittedWidth_ || pictureHeight != admittedHeight_) &&
        !admit(pictureWidth, pictureHeight, withAlpha))
        return false;
    try {
        if (colour_.createForOverwrite(pictureWidth, pictureHeight) &&
            (!withAlpha || alpha_.createForOverwrite(pictureWidth, pictureHeight))) {
            hasAlpha_ = withAlpha;
            return true;
        }
    } catch (const std::bad_alloc&) {
    }
    // Also reached when the colour plane was made but the alpha plane was not; both are dropped so
    // that no half picture stays behind.
    colour_.clear();
    alpha_.clear();
    return false;
}

std::uint8_t* QxDecodedPixels::colourRow(int y) noexcept {
    // The file's top row is the buffer's last.
    std::uint8_t* row =
        colour_.pixels() + static_cast<std::size_t>(height() - 1 - y) * static_cast<std::size_t>(colour_.stride());
    const std::size_t used = static_cast<std::size_t>(width()) * 3;
    // The buffer was allocated without clearing, so the bytes after the last pixel are zeroed
    // here. With 5 pixels 15 bytes are used, and a stride of 16 would leave one to clear.
    std::fill(row + used, row + colour_.stride(), std::uint8_t{0});
    return row;
}

std::uint8_t* QxDecodedPixels::alphaRow(int y) noexcept {
    // Callers test for null and then skip the opacity, as storeBgraRow() does.
    if (!hasAlpha_)
        return nullptr;
    std::uint8_t* row =
        alpha_.pixels() + static_cast<std::size_t>(height() - 1 - y) * static_cast<std::size_t>(alpha_.stride());
    std::fill(row + width(), row + alpha_.stride(), std::uint8_t{0});
    return row;
}

void QxDecodedPixels::storeBgraRow(int y, const std::uint8_t* bgra) noexcept {
    std::uint8_t* colour = colourRow(y);
    std::uint8_t* opacity = alphaRow(y);
    const int n = width();
    for (int x = 0; x < n; ++x, bgra += 4) {
        colour[3 * x] = bgra[0];
        colour[3 * x + 1] = bgra[1];
        colour[3 * x + 2] = bgra[2];
        if (opacity)
            opacity[x] = bgra[3];
    }
}

bool QxDecodedPixels::stopRequested() noexcept {
    if (control_ == nullptr || control_->stop == nullptr || !control_->stop->load())
        return false;
    // Noted only when a reader really met the flag, which tells a stopped read from one that
    // failed by itself.
    control_->stopped = true;
    return true;
}

void QxDecodedPixels::dropAlpha() noexcept {
    alpha_.clear();
    hasAlpha_ = false;
}

void QxDecodedPixels::handOver(QxImageBuffer& image, QxGrayImage& alpha) noexcept {
    image = std::move(colour_);
    if (hasAlpha_)
        alpha = std::move(alpha_);
    hasAlpha_ = false;
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::uint64_t maxBytes, bool& tooLarge) {
    tooLarge = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    struct stat info {};
    // Asked of the opened file, not of its path, so the size belongs to the file being read.
    // Folders and pipes are turned away, as their size does not tell how much can be read.
    bool ok = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    if (ok && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        tooLarge = true;
        ok = false;
    }
    if (ok) {
        try {
            bytes.assign(static_cast<std::size_t>(info.st_size), 0);
            // A file that became shorter since its size was taken fails here; an empty one
            // succeeds with no bytes.
            ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    std::fclose(file);
    return ok;
}

const char16_t* imageDecodeRefusal(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return kImageCannotOpen;
    std::fclose(file);
    return kImageBadFormat;
}

/*
 * Turns recording settings into what movie output needs: a time per frame becomes an integer
 * ratio, a captured picture is scaled and cut to the frame size, and a path selects one movie file
 * or numbered images. Both path functions find the extension through the same dot search and
 * compare it in ASCII lower case. The functions share no state.
 */
#include "animation/QxMovieFrameRules.h"

#include "geometry/QxMemoryBudget.h"
#include "materials/textures/QxImageFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>

namespace {

// Position of the dot in the last path component; npos without one.
std::size_t fileNameDot(const std::string& path) {
    // The dot must lie after the last slash: in "/shots.v2/frame" the only dot belongs to the
    // directory, so the name has no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot < start ? std::string::npos : dot;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

// Tries denominators 1, 10, 100 and so on, and takes the first whose truncated fraction is close
// enough. For 1/24 s, 416 / 10000 is still off by 0.16 %, so the result is 4166 / 100000. A time
// of 0 never passes the strict comparison and ends with scale 0, which QxAviMovieWriter::open
// refuses.
QxMovieFrameRate movieFrameRate(double secondsPerFrame) {
    const double t = secondsPerFrame;
    double power = 1.0;
    for (int k = 0; k < 8; ++k, power *= 10.0) {
        const double whole = std::floor(t * power);
        if (std::fabs(t - whole / power) < 0.001 * t)
            return {static_cast<std::int64_t>(whole), static_cast<std::int64_t>(power)};
    }
    return {static_cast<std::int64_t>(std::floor(t * power)), static_cast<std::int64_t>(power)};
}

bool fitCaptureToFrame(const QxImageBuffer& capture, int width, int height, QxImageBuffer& frame) {
    if (width <= 0 || height <= 0 || capture.width() <= 0 || capture.height() <= 0)
        return false;
    if (capture.width() == width && capture.height() == height) {
        frame = capture;
        return true;
    }
    // The smaller ratio makes one side fit and the other overhang. A 1920x1080 capture for a
    // 640x640 frame gives min(3, 1.6875), a scaled picture of 1137x640 and offX 248.
    const double s = std::min(static_cast<double>(capture.width()) / width,
                              static_cast<double>(capture.height()) / height);
    const int scaledWidth = static_cast<int>(capture.width() / s);
    const int scaledHeight = static_cast<int>(capture.height() / s);
    QxImageBuffer scaled;
    if (!scaled.resize(capture, scaledWidth, scaledHeight))
        return false;
    // Built apart from the output, so a failed copy leaves the caller's frame as it was.
    QxImageBuffer cut(width, height);
    // Division truncates toward zero: a picture one pixel short gets offset 0, so the missing
    // column or row is the last one.
    const int offX = (scaledWidth - width) / 2;
    const int offY = (scaledHeight - height) / 2;
    if (scaledWidth >= width && scaledHeight >= height) {
        const std::span<std::uint8_t> rows(cut.pixels(),
                                           static_cast<std::size_t>(cut.stride()) * height);
        if (!scaled.copyRegion(offX, offY, width, height, rows))
            return false;
    } else {
        // The truncated scale left the picture a pixel short: a position
        // outside it takes the colour copied last.
        std::uint8_t red = 0, green = 0, blue = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                scaled.getPixel(x + offX, y + offY, red, green, blue);
                cut.setPixel(x, y, red, green, blue);
            }
    }
    frame = std::move(cut);
    return true;
}

// "clip" and "clip.AVI" are movies; "clip.png" is not, nor is "clip.", whose extension is empty.
bool isMovieFileName(const std::string& path) {
    const std::size_t dot = fileNameDot(path);
    return dot == std::string::npos || lowerAscii(std::string_view(path).substr(dot + 1)) == "avi";
}

// With number 7, "shot.PNG" becomes "shot7.PNG" and "shot.gif" becomes "shot7.bmp". The number is
// not zero-padded.
std::string numberedFrameFileName(const std::string& path, int number) {
    static constexpr std::array<std::string_view, 4> kept{"bmp", "png", "jpg", "tga"};
    const std::size_t dot = fileNameDot(path);
    std::string out = path.substr(0, dot);
    out += std::to_string(number);
    const std::string typed = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    const std::string lower = lowerAscii(typed);
    bool keep = false;
    for (std::string_view extension : kept)
        keep = keep || lower == extension;
    out += keep ? "." + typed : std::string(".bmp");
    return out;
}

namespace {

// Bytes a pixel of a rendered frame takes beyond the frame: the render
// window's two pictures and its 40-byte pixel records, and the render's own
// corner picture and records.
constexpr std::uint64_t renderedFrameBytesPerPixel = 2 * 3 + 40 + 3 + 40;

} // namespace

std::uint64_t movieRecordingBytes(int width, int height, bool rendered, bool movieFile,
                                  const std::string& outputPath) {
    const std::uint64_t w = static_cast<std::uint64_t>(std::max(width, 0));
    const std::uint64_t h = static_cast<std::uint64_t>(std::max(height, 0));
    const std::uint64_t pixels = w * h; // sides below 2^31: no overflow
    // Rows are rounded up to four bytes: a width of 5 takes 15 bytes, stored as 16.
    const std::uint64_t frame = QxMemoryBudget::bytesFor((w * 3 + 3) / 4 * 4, h);
    std::uint64_t bytes = frame;
    // An unrendered movie frame thus counts as seven frames: itself, two here and four for the
    // coder.
    bytes += rendered ? QxMemoryBudget::bytesFor(pixels, renderedFrameBytesPerPixel) : 2 * frame;
    if (movieFile) {
        // The coder's picture in its own pixel format, and the frames it
        // holds back for its motion search.
        bytes += 4 * frame;
    } else {
        bytes += imageFileWriteBytes(outputPath, width, height);
    }
    return bytes;
}

/*
 * Picks a format's reader or writer by the file name's extension and puts common rules around it.
 * Reads run under a control even when the caller brings none, so that a picture past the caps is
 * reported by its size instead of by the reader's own error. The size query runs the same readers
 * with a control that notes the size and then declines the pixels. Writes ask the memory budget
 * for the coder's working bytes before a writer is called.
 */
#include "materials/textures/QxImageFile.h"

#include "geometry/QxException.h"
#include "geometry/QxMemoryBudget.h"
#include "materials/textures/QxBmpFile.h"
#include "materials/textures/QxGifFile.h"
#include "materials/textures/QxImageFileSupport.h"
#include "materials/textures/QxJpegFile.h"
#include "materials/textures/QxPngFile.h"
#include "materials/textures/QxTgaFile.h"
#include "materials/textures/QxTiffFile.h"

#include <algorithm>
#include <iterator>

std::string imageFileExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The last dot counts only from here on: in "/a.b/pic" the dot is at 2 and the name starts at
    // 5, so there is no extension. A name that is nothing but ".png" has the extension ".png".
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return {};
    std::string extension = path.substr(dot);
    // Only the ASCII letters change, whatever the locale, so the bytes of longer UTF-8 characters
    // in the name stay whole.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

namespace {

// The BMP and JPEG readers are not given alpha, so the caller's plane keeps its old content for
// those. An empty extension matches no branch and ends in the unreadable-kind error.
void readImageFileAs(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                     QxImageReadControl* control) {
    const std::string extension = imageFileExtension(path);
    if (extension == ".bmp")
        readBmpFile(path, image, control);
    else if (extension == ".tga")
        readTgaFile(path, image, alpha, control);
    else if (extension == ".jpg" || extension == ".jpeg")
        readJpegFile(path, image, control);
    else if (extension == ".png")
        readPngFile(path, image, alpha, control);
    else if (extension == ".gif")
        readGifFile(path, image, alpha, control);
    else if (extension == ".tif" || extension == ".tiff")
        readTiffFile(path, image, alpha, control);
    else
        throwImageFileError(kImageUnreadableKind);
}

// Every reader notes its picture's declared size in the control; one past
// the caps is refused by its size, whatever the reader found to say.
void readImageFileUnder(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                        QxImageReadControl* control) {
    // Stands in for a missing control, since the handler below needs the declared size in either
    // case.
    QxImageReadControl own;
    QxImageReadControl& used = control != nullptr ? *control : own;
    try {
        readImageFileAs(path, image, alpha, &used);
    } catch (const QxException<int>&) {
        // The plain rethrow keeps the reader's own exception for every other failure, a stop or a
        // refusal by the control included.
        if (used.tooLarge)
            throw QxException<int>(imageTooLargeMessage(used.declaredWidth, used.declaredHeight), 0);
        throw;
    }
}

} // namespace

void readImageFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha) {
    readImageFileUnder(path, image, alpha, nullptr);
}

void readImageFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                   QxImageReadControl& control) {
    readImageFileUnder(path, image, alpha, &control);
}

bool readImageFileSize(const std::string& path, int& width, int& height) {
    bool declared = false;
    QxImageReadControl control;
    // Called only for a size within the caps, so a picture past them leaves `declared` false and
    // the caller's width and height untouched.
    control.admitSize = [&](int w, int h) {
        width = w;
        height = h;
        declared = true;
        return false; // the pixels are not wanted
    };
    QxImageBuffer image;
    QxGrayImage alpha;
    // Success is judged by `declared` alone: a good picture ends in an exception here just as a
    // damaged one does.
    try {
        readImageFileAs(path, image, alpha, &control);
    } catch (...) {
        // The refusal of the pixels ends every reader by its error.
    }
    return declared;
}

std::uint64_t imageFileWriteBytes(const std::string& path, int width, int height) {
    // A negative side counts as 0; cast as it is, it would become a huge unsigned number.
    const std::uint64_t w = width > 0 ? static_cast<std::uint64_t>(width) : 0;
    const std::uint64_t h = height > 0 ? static_cast<std::uint64_t>(height) : 0;
    // For TIFF each of the two halves is held at 64 MB, so with the coder's 4 MB the answer never
    // passes 132 MB, however large the picture.
    const std::string extension = imageFileExtension(path);
    // The coders' own state (libjpeg's working memory, zlib's and LZW's
    // tables).
    constexpr std::uint64_t coderBytes = std::uint64_t{4} << 20;
    // GIF: an index a pixel, and the three colour planes of the quantiser.
    if (extension == ".gif")
        return QxMemoryBudget::bytesFor(w * h, 4) + coderBytes;
    // TIFF: strips coded in rounds of up to 64 MB of rows, each piece's rows
    // beside its coded bytes.
    if (extension == ".tif" || extension == ".tiff")
        return 2 * std::min(QxMemoryBudget::bytesFor(w * h, 4), std::uint64_t{64} << 20) + coderBytes;
    // BMP, PNG, JPEG: a row or two at a time.
    return QxMemoryBudget::bytesFor(w, 8) + coderBytes;
}

void writeImageFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha,
                    bool greyscale) {
    const std::string extension = imageFileExtension(path);
    // Checked before the memory, so a kind that cannot be written (".tga" is read only) is named
    // as such even when memory is short. The list and the chain of writers below must name the
    // same extensions.
    static constexpr const char* writable[] = {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".tif", ".tiff"};
    if (std::find(std::begin(writable), std::end(writable), extension) == std::end(writable))
        throwImageFileError(kImageUnwritableKind);
    // Asked before a writer opens anything, so a refusal leaves the old file alone.
    const std::uint64_t asked = imageFileWriteBytes(path, image.width(), image.height());
    if (const std::uint64_t available = QxMemoryBudget::availableBytes(); asked > available)
        throw QxException<int>(QxMemoryBudget::refusalMessage(asked, available), 0);
    // Only the BMP writer is told of greyscale, and only PNG and TIFF receive the alpha plane.
    bool written = false;
    if (extension == ".bmp")
        written = writeBmpFile(image, greyscale, path);
    else if (extension == ".png")
        written = writePngFile(path, image, alpha);
    else if (extension == ".jpg" || extension == ".jpeg")
        written = writeJpegFile(path, image);
    else if (extension == ".gif")
        written = writeGifFile(path, image);
    else if (extension == ".tif" || extension == ".tiff")
        written = writeTiffFile(path, image, alpha);
    else
        throwImageFileError(kImageUnwritableKind);
    // The writers answer just true or false, so every false is reported by this one message.
    if (!written)
        throwImageFileError(kImageDiskFull);
}

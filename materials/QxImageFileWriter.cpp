/*
 * Sends image writes through one replaceable function, held in a function-local static that starts
 * empty, so a write before the first install throws a message.
 */
#include "materials/QxImageFileWriter.h"

#include "geometry/QxException.h"

#include <utility>

namespace {

// Only the user-interface thread writes image files.
QxImageFileWriter& installedWriter() {
    static QxImageFileWriter writer;
    return writer;
}

} // namespace

void writeImageFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha,
                    bool greyscale) {
    const QxImageFileWriter& writer = installedWriter();
    if (!writer)
        throw QxException<int>(u"この形式では書き出せません。", 0);
    writer(path, image, alpha, greyscale);
}

QxImageFileWriter installImageFileWriter(QxImageFileWriter writer) {
    // The old writer is moved out, so the caller can reinstall it later.
    return std::exchange(installedWriter(), std::move(writer));
}

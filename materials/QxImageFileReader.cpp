/*
 * Routes image reads through one replaceable function, held in a function-local static that starts
 * empty, so a read before the first install throws a message.
 */
#include "materials/QxImageFileReader.h"

#include "geometry/QxException.h"

#include <utility>

namespace {

// Only the user-interface thread reads image files for dialogs.
QxImageFileReader& installedReader() {
    static QxImageFileReader reader;
    return reader;
}

} // namespace

QxImageBuffer readImageFile(const std::string& path) {
    const QxImageFileReader& reader = installedReader();
    if (!reader)
        throw QxException<int>(u"この形式のファイルは読み込めません。", 0);
    return reader(path);
}

QxImageFileReader installImageFileReader(QxImageFileReader reader) {
    return std::exchange(installedReader(), std::move(reader));
}

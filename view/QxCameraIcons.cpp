// The camera window's icons are decoded at start-up, never by the command
// that opens a window: Qt's image reading is not safe against an allocation
// failing (a refusal while QIcon(path) reads a file can leave the image
// readers' loader locked, and the next picture read then waits for ever), so
// the command only copies ready icons, which allocates nothing. A pixmap made
// here is decoded whole before it is kept, and the table is filled only once
// every icon is made: a shortage leaves the icons as they were. The icons go
// with the application (their pixmaps need it).
#include "view/QxCameraIcons.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmap>
#include <QString>

#include <array>

static void registerCameraIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_camera_icons);
}

namespace {

// The window icon (515) and the bar's buttons, addressed as ":/icons/<id>".
constexpr std::array<int, 9> cameraIconIds = {515,   33188, 33189, 33190, 33191,
                                              33192, 33193, 33194, 33195};

struct CameraIconTable {
    std::array<QIcon, cameraIconIds.size()> icons;
    bool loaded = false;
};

CameraIconTable& cameraIconTable() {
    static CameraIconTable ready;
    return ready;
}

void dropCameraIcons() {
    cameraIconTable().icons = {};
    cameraIconTable().loaded = false;
}

} // namespace

void loadCameraIcons() {
    if (cameraIconTable().loaded)
        return;
    static const bool registered = (registerCameraIcons(), true);
    (void)registered;
    std::array<QIcon, cameraIconIds.size()> made;
    for (std::size_t i = 0; i < cameraIconIds.size(); ++i) {
        const QString path = QStringLiteral(":/icons/%1").arg(cameraIconIds[i]);
        if (!QFile::exists(path))
            continue;
        const QPixmap picture(path);
        if (!picture.isNull())
            made[i] = QIcon(picture);
    }
    qAddPostRoutine(&dropCameraIcons);
    cameraIconTable().icons.swap(made);
    cameraIconTable().loaded = true;
}

const QIcon& cameraIcon(int id) {
    static const QIcon none;
    for (std::size_t i = 0; i < cameraIconIds.size(); ++i)
        if (cameraIconIds[i] == id)
            return cameraIconTable().icons[i];
    return none;
}

// The camera window's icons are decoded at start-up, never by the command
// that opens a window (QxStartupPictures says why). The icons go with the
// application (their pixmaps need it).
#include "view/QxCameraIcons.h"

#include "app/controls/QxStartupPictures.h"

#include <array>

static void registerCameraIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_camera_icons);
}

namespace {

// The window icon (515) and the bar's buttons, addressed as ":/icons/<id>".
constexpr std::array<int, 9> cameraIconIds = {515,   33188, 33189, 33190, 33191,
                                              33192, 33193, 33194, 33195};

QxStartupPictures& cameraPictures() {
    static QxStartupPictures table;
    return table;
}

} // namespace

void loadCameraIcons() {
    static const bool registered = (registerCameraIcons(), true);
    (void)registered;
    cameraPictures().decode("icons", cameraIconIds);
}

QIcon cameraIcon(int id) {
    return cameraPictures().icon(id);
}

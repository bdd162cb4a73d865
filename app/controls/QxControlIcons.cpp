// The controls' pictures are decoded once, at start-up (the frame calls
// loadControlIcons), never while a dialog is made or a button toggles
// (QxStartupPictures says why).
#include "app/controls/QxControlIcons.h"

#include "app/controls/QxStartupPictures.h"

#include <array>

static void registerControlIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_controls_icons);
}

namespace {

// The pictures of km_controls_icons.qrc, ":/icons/<id>".
constexpr std::array<int, 10> controlIconIds = {377, 378, 410, 411, 412, 427, 502, 677, 688, 689};

QxStartupPictures& controlPictures() {
    static QxStartupPictures table;
    return table;
}

} // namespace

void loadControlIcons() {
    static const bool registered = (registerControlIcons(), true);
    (void)registered;
    controlPictures().decode("icons", controlIconIds);
}

QIcon loadControlIcon(int id) {
    loadControlIcons();
    return controlPictures().icon(id);
}

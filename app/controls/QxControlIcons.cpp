// The controls' pictures are decoded once, at start-up (the frame calls
// loadControlIcons), never while a dialog is made or a button toggles: Qt's
// image reading is not safe against an allocation failing (a refusal under
// it can leave the image readers' loader locked, and the next read waits for
// ever). The table is filled only once every picture is decoded, and goes
// with the application.
#include "app/controls/QxControlIcons.h"

#include <QCoreApplication>
#include <QPixmap>

#include <array>

static void registerControlIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_controls_icons);
}

namespace {

// The pictures of km_controls_icons.qrc, ":/icons/<id>".
constexpr std::array<int, 10> controlIconIds = {377, 378, 410, 411, 412, 427, 502, 677, 688, 689};

struct ControlPictures {
    std::array<QPixmap, controlIconIds.size()> pictures;
    bool loaded = false;
};

ControlPictures& controlPictureTable() {
    static ControlPictures ready;
    return ready;
}

void dropControlIcons() {
    controlPictureTable().pictures = {};
    controlPictureTable().loaded = false;
}

} // namespace

void loadControlIcons() {
    if (controlPictureTable().loaded)
        return;
    static const bool registered = (registerControlIcons(), true);
    (void)registered;
    std::array<QPixmap, controlIconIds.size()> made;
    for (std::size_t i = 0; i < controlIconIds.size(); ++i)
        made[i] = QPixmap(QStringLiteral(":/icons/%1").arg(controlIconIds[i]));
    qAddPostRoutine(&dropControlIcons);
    controlPictureTable().pictures.swap(made);
    controlPictureTable().loaded = true;
}

QIcon loadControlIcon(int id) {
    loadControlIcons();
    for (std::size_t i = 0; i < controlIconIds.size(); ++i)
        if (controlIconIds[i] == id && !controlPictureTable().pictures[i].isNull())
            return QIcon(controlPictureTable().pictures[i]);
    return QIcon();
}

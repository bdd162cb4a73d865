#include "app/controls/QxControlIcons.h"

#include <QFile>
#include <QPixmap>

static void registerControlIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_controls_icons);
}

QIcon loadControlIcon(int id) {
    static const bool registered = (registerControlIcons(), true);
    (void)registered;
    const QString path = QStringLiteral(":/icons/%1").arg(id);
    if (!QFile::exists(path)) {
        return QIcon();
    }
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        return QIcon();
    }
    return QIcon(pixmap);
}

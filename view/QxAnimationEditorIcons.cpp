#include "view/QxAnimationEditorIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <array>
#include <utility>

static void registerAnimationEditorIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_animation_editor_icons);
}

namespace {

void ensureAnimationEditorIcons() {
    static const bool registered = (registerAnimationEditorIcons(), true);
    (void)registered;
}

QPixmap animationTreeImagePixmap(int image) {
    return QPixmap(QStringLiteral(":/animationTree/%1").arg(image));
}

} // namespace

QIcon animationEditorButtonIcon(int iconNumber) {
    ensureAnimationEditorIcons();
    const QPixmap picture(QStringLiteral(":/icons/%1").arg(iconNumber));
    return picture.isNull() ? QIcon() : QIcon(picture);
}

int animationEditorIconOfControl(int controlId) {
    static constexpr std::array<std::pair<int, int>, 13> icons{{
        {1872, 480}, {1858, 481}, {1873, 482}, {1860, 483}, {1863, 484},
        {1884, 485}, {1870, 486}, {1867, 487}, {1868, 488}, {1871, 489},
        {1864, 713}, {1865, 714}, {1773, 717},
    }};
    for (const auto& [control, icon] : icons)
        if (control == controlId)
            return icon;
    return 0;
}

QIcon animationTreeIcon(int image, bool animated) {
    if (image < animationTreeGroupImage || image > animationTreeEffectImage)
        return QIcon();
    ensureAnimationEditorIcons();
    const QPixmap plain = animationTreeImagePixmap(image);
    if (!animated)
        return QIcon(plain);
    // The marked image is composed once and kept in the pixmap cache.
    const QString key = QStringLiteral("animationTree/marked/%1").arg(image);
    QPixmap marked;
    if (!QPixmapCache::find(key, &marked)) {
        marked = plain;
        QPainter painter(&marked);
        painter.drawPixmap(0, 0, animationTreeImagePixmap(animationTreeMarkImage));
        painter.end();
        QPixmapCache::insert(key, marked);
    }
    return QIcon(marked);
}

// The pictures are decoded once, at start-up (the frame calls
// loadAnimationEditorIcons), never while the editor is made or its tree is
// filled (QxStartupPictures says why).
#include "view/QxAnimationEditorIcons.h"

#include "app/controls/QxStartupPictures.h"

#include <QCoreApplication>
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

// The buttons' icons (":/icons/<number>") and the tree's images
// (":/animationTree/<image>").
constexpr std::array<int, 13> buttonIconNumbers = {480, 481, 482, 483, 484, 485, 486,
                                                   487, 488, 489, 713, 714, 717};

constexpr std::array<int, 8> treeImageNames = {0, 1, 2, 3, 4, 5, 6, 7};

QxStartupPictures& buttonPictures() {
    static QxStartupPictures table;
    return table;
}

QxStartupPictures& treePictures() {
    static QxStartupPictures table;
    return table;
}

QPixmap animationTreeImagePixmap(int image) {
    loadAnimationEditorIcons();
    return treePictures().picture(image);
}

} // namespace

void loadAnimationEditorIcons() {
    static const bool registered = (registerAnimationEditorIcons(), true);
    (void)registered;
    buttonPictures().decode("icons", buttonIconNumbers);
    treePictures().decode("animationTree", treeImageNames);
}

QIcon animationEditorButtonIcon(int iconNumber) {
    loadAnimationEditorIcons();
    return buttonPictures().icon(iconNumber);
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

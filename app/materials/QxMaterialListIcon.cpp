/*
 * Paints the icon at 16 and 32 pixels and shares one QIcon, built on the first call because a
 * QPixmap needs the GUI application to exist.
 */
#include "app/materials/QxMaterialListIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace {

QPixmap drawMaterialListIcon(int side) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Side 16 gives cells of 4 pixels and side 32 cells of 8, so four fill the side exactly.
    const int cell = side / 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            painter.fillRect(x * cell, y * cell, cell, cell, (x + y) % 2 ? QColor(200, 200, 200) : Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(side * 0.38, side * 0.35), side * 0.6);
    shade.setColorAt(0.0, Qt::white);
    shade.setColorAt(1.0, QColor(180, 40, 40));
    painter.setPen(QPen(QColor(80, 0, 0), 1));
    painter.setBrush(shade);
    // The inset keeps the outline inside the picture: side 16 gives a box from 1.5 to 14.5.
    painter.drawEllipse(QRectF(1.5, 1.5, side - 3.0, side - 3.0));
    return picture;
}

} // namespace

const QIcon& materialListIcon() {
    static const QIcon icon = [] {
        QIcon made;
        made.addPixmap(drawMaterialListIcon(16));
        made.addPixmap(drawMaterialListIcon(32));
        return made;
    }();
    return icon;
}

#include "app/controls/QxEyedropperImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A pipette pointing down-left on a transparent square of `size` pixels.
QPixmap drawEyedropper(int size, const QColor& outline, const QColor& fill) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal unit = size / 16.0;
    painter.scale(unit, unit);

    // Bulb at the top right.
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(outline);
    painter.drawEllipse(QRectF(10.0, 1.0, 5.0, 5.0));
    // Collar across the tube.
    painter.setPen(QPen(outline, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8.5, 4.5), QPointF(11.5, 7.5));
    // Glass tube down to the tip.
    QPainterPath tube;
    tube.moveTo(9.0, 6.0);
    tube.lineTo(3.0, 12.0);
    tube.lineTo(1.0, 15.0);
    tube.lineTo(4.0, 13.0);
    tube.lineTo(10.0, 7.0);
    tube.closeSubpath();
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(fill);
    painter.drawPath(tube);
    return pixmap;
}

} // namespace

QIcon eyedropperIcon() {
    QIcon icon;
    icon.addPixmap(drawEyedropper(16, QColor(40, 40, 40), QColor(200, 230, 255)));
    icon.addPixmap(drawEyedropper(32, QColor(40, 40, 40), QColor(200, 230, 255)));
    return icon;
}

QCursor eyedropperCursor() {
    const QPixmap pixmap = drawEyedropper(32, Qt::black, Qt::white);
    return QCursor(pixmap, 2, 30);
}

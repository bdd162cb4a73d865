/*
 * Paints the list's 16 x 16 pictures in code instead of loading image files. The two public
 * functions start from a transparent pixmap, pick a drawing helper by number and wrap the result
 * in an icon. The helpers set the pen and brush they need and leave them changed, so the order of
 * calls decides what lies on top and no helper may rely on the painter's state.
 */
#include "app/dialogs/QxGroupListIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap blankPicture() {
    QPixmap picture(16, 16);
    // A new QPixmap has undefined content, so it must be filled before painting.
    picture.fill(Qt::transparent);
    return picture;
}

void drawGroupLetter(QPainter& p) {
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 200));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("G"));
}

void drawJoint(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawLine(4, 12, 12, 4);
    // The bar is drawn first and the circles, without outline, cover its ends.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    p.drawEllipse(QPointF(3.5, 12.5), 2.5, 2.5);
    p.drawEllipse(QPointF(12.5, 3.5), 2.5, 2.5);
}

void drawFolder(QPainter& p) {
    p.setPen(QColor(0, 90, 0));
    p.setBrush(QColor(60, 170, 60));
    p.drawRect(1, 5, 14, 9);
    p.drawRect(1, 3, 6, 2);
}

void drawKey(QPainter& p, QColor colour) {
    p.setPen(QPen(colour, 2));
    // No fill, so when the key lies over a tree picture, that picture shows through the ring.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 11.5), 2.5, 2.5);
    p.drawLine(6, 10, 14, 2);
    p.drawLine(11, 5, 13, 7);
}

void drawEye(QPainter& p, bool crossed) {
    QPainterPath eye;
    eye.moveTo(1, 8);
    eye.quadTo(8, 1, 15, 8);
    // The second curve ends at the starting point (1, 8), which closes the outline for filling.
    eye.quadTo(8, 15, 1, 8);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(8, 8), 2, 2);
    if (crossed) {
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(2, 14, 14, 2);
    }
}

void drawArrowPick(QPainter& p, bool crossed) {
    QPolygon arrow;
    arrow << QPoint(3, 1) << QPoint(3, 14) << QPoint(6, 11) << QPoint(9, 15) << QPoint(11, 14)
          << QPoint(8, 10) << QPoint(12, 10);
    p.setPen(Qt::black);
    p.setBrush(crossed ? QColor(200, 200, 200) : QColor(255, 230, 0));
    p.drawPolygon(arrow);
    if (crossed) {
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(9, 2, 15, 8);
        p.drawLine(15, 2, 9, 8);
    }
}

void drawCross(QPainter& p) {
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(3, 3, 13, 13);
    p.drawLine(13, 3, 3, 13);
}

void drawNew(QPainter& p) {
    drawGroupLetter(p);
    // The green plus, centred on (12, 4), goes over the upper right of the letter.
    p.setPen(QPen(QColor(0, 150, 0), 2));
    p.drawLine(12, 1, 12, 7);
    p.drawLine(9, 4, 15, 4);
}

} // namespace

QIcon groupTreeIcon(int image, bool locked) {
    QPixmap picture = blankPicture();
    {
        // The inner block ends the painter before the pixmap is handed to the icon.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        if (image == 0)
            drawGroupLetter(p);
        else if (image == 1)
            drawJoint(p);
        else
            drawFolder(p);
        if (locked)
            drawKey(p, QColor(200, 150, 0));
    }
    return QIcon(picture);
}

QIcon groupButtonIcon(int id) {
    QPixmap picture = blankPicture();
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        switch (id) {
        case 1773:
            drawNew(p);
            break;
        case 1218:
            drawArrowPick(p, false);
            break;
        case 1554:
            drawArrowPick(p, true);
            break;
        case 1345:
            drawEye(p, false);
            break;
        case 1346:
            drawEye(p, true);
            break;
        case 1561:
            drawKey(p, QColor(200, 150, 0));
            break;
        case 1562:
            drawKey(p, QColor(150, 150, 150));
            p.setPen(QPen(QColor(200, 0, 0), 2));
            p.drawLine(2, 2, 14, 14);
            break;
        // Button 1221 and any unknown id get the red cross.
        default:
            drawCross(p);
            break;
        }
    }
    return QIcon(picture);
}

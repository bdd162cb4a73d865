#include "view/QxOperationCursors.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QRadialGradient>

namespace {

QPixmap blankOperationCursor() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    return picture;
}

void setOutlinePen(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
}

// An open hand seen from the palm: four spread fingers and the thumb.
QPixmap drawOpenHand() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    setOutlinePen(painter);
    // Fingers first, so the palm covers their roots.
    painter.drawRoundedRect(9, 3, 4, 13, 2, 2);
    painter.drawRoundedRect(13, 1, 4, 15, 2, 2);
    painter.drawRoundedRect(17, 2, 4, 14, 2, 2);
    painter.drawRoundedRect(21, 5, 4, 12, 2, 2);
    const QPolygon thumb({QPoint(9, 18), QPoint(4, 13), QPoint(2, 14), QPoint(3, 17),
                          QPoint(8, 24)});
    painter.drawPolygon(thumb);
    painter.drawRoundedRect(8, 13, 17, 15, 4, 4);
    return picture;
}

// The same hand closed: the knuckles in a row above the fist.
QPixmap drawClosedHand() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    setOutlinePen(painter);
    painter.drawRoundedRect(9, 8, 4, 7, 2, 2);
    painter.drawRoundedRect(13, 7, 4, 8, 2, 2);
    painter.drawRoundedRect(17, 7, 4, 8, 2, 2);
    painter.drawRoundedRect(21, 8, 4, 7, 2, 2);
    painter.drawRoundedRect(8, 12, 17, 14, 4, 4);
    painter.drawLine(10, 16, 22, 16);
    return picture;
}

// A cross at (7, 7) and a knife lying from the cross towards the lower
// right: the blade white, the handle black.
QPixmap drawCutCursor() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(7, 0, 7, 14);
    painter.drawLine(0, 7, 14, 7);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(7, 0, 7, 14);
    painter.drawLine(0, 7, 14, 7);
    setOutlinePen(painter);
    painter.drawPolygon(QPolygon({QPoint(11, 11), QPoint(23, 20), QPoint(21, 23)}));
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(22, 20), QPoint(30, 27), QPoint(28, 30),
                                  QPoint(20, 23)}));
    return picture;
}

// The arrow pointer and beside it two triangles forming a square, their old
// diagonal dotted and the swapped one solid.
QPixmap drawEdgeSwapCursor() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    setOutlinePen(painter);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17),
                                  QPoint(9, 16), QPoint(6, 10), QPoint(11, 10)}));
    painter.drawRect(14, 14, 15, 15);
    painter.drawLine(14, 29, 29, 14);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(14, 14, 29, 29);
    return picture;
}

// The edit light's direction: a small sun at the hot spot (7, 7) with its
// rays, and a light ray running from it towards the lower right.
QPixmap drawEditLightCursor() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    setOutlinePen(painter);
    for (const QLine& ray : {QLine(7, 0, 7, 2), QLine(7, 12, 7, 14), QLine(0, 7, 2, 7),
                             QLine(12, 7, 14, 7), QLine(2, 2, 3, 3), QLine(11, 11, 12, 12),
                             QLine(2, 12, 3, 11), QLine(11, 3, 12, 2)})
        painter.drawLine(ray);
    painter.drawEllipse(4, 4, 6, 6);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(14, 14, 27, 27);
    painter.setBrush(Qt::black);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPolygon(QPolygon({QPoint(30, 30), QPoint(23, 28), QPoint(28, 23)}));
    return picture;
}

// A material entry dragged from the list: the arrow pointer, hot spot at
// its tip, carrying a small shaded ball.
QPixmap drawMaterialDragCursor() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    setOutlinePen(painter);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17),
                                  QPoint(9, 16), QPoint(6, 10), QPoint(11, 10)}));
    QRadialGradient shade(QPointF(18, 17), 10);
    shade.setColorAt(0.0, Qt::white);
    shade.setColorAt(1.0, QColor(40, 90, 200));
    painter.setBrush(shade);
    painter.drawEllipse(QRectF(13, 13, 16, 16));
    return picture;
}

// A pen whose nib touches the hot spot at the lower left (0, 31).
QPixmap drawPaintPenCursor() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    setOutlinePen(painter);
    painter.drawPolygon(QPolygon({QPoint(0, 31), QPoint(2, 23), QPoint(23, 2), QPoint(29, 8),
                                  QPoint(8, 29)}));
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygon({QPoint(0, 31), QPoint(2, 25), QPoint(6, 29)}));
    painter.drawLine(19, 6, 25, 12);
    return picture;
}

// A dropper whose tip is the hot spot at the lower left (0, 31).
QPixmap drawPaintColourPickCursor() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    setOutlinePen(painter);
    painter.drawPolygon(QPolygon({QPoint(0, 31), QPoint(1, 26), QPoint(16, 11), QPoint(20, 15),
                                  QPoint(5, 30)}));
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(17, 4, 8, 8, 3, 3);
    painter.drawPolygon(QPolygon({QPoint(14, 12), QPoint(21, 5), QPoint(26, 10),
                                  QPoint(19, 17)}));
    return picture;
}

// A spray can whose cloud of dots surrounds the hot spot (6, 6).
QPixmap drawPaintSprayCursor() {
    QPixmap picture = blankOperationCursor();
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    for (const QPoint& dot : {QPoint(6, 6), QPoint(3, 4), QPoint(9, 3), QPoint(4, 9),
                              QPoint(10, 8), QPoint(1, 7), QPoint(7, 1), QPoint(8, 11)})
        painter.drawRect(dot.x(), dot.y(), 1, 1);
    setOutlinePen(painter);
    painter.drawRoundedRect(16, 14, 11, 16, 2, 2);
    painter.setBrush(Qt::black);
    painter.drawRect(19, 10, 5, 4);
    painter.drawLine(19, 11, 13, 11);
    return picture;
}

} // namespace

const QCursor* operationCursorPicture(int cursorId) {
    switch (cursorId) {
    case 154: {
        static const QCursor openHand(drawOpenHand(), 16, 20);
        return &openHand;
    }
    case 155: {
        static const QCursor closedHand(drawClosedHand(), 16, 18);
        return &closedHand;
    }
    case 459: {
        static const QCursor cut(drawCutCursor(), 7, 7);
        return &cut;
    }
    case 466: {
        static const QCursor edgeSwap(drawEdgeSwapCursor(), 0, 0);
        return &edgeSwap;
    }
    case 167: {
        static const QCursor editLight(drawEditLightCursor(), 7, 7);
        return &editLight;
    }
    case 456: {
        static const QCursor paintPen(drawPaintPenCursor(), 0, 31);
        return &paintPen;
    }
    case 457: {
        static const QCursor paintColourPick(drawPaintColourPickCursor(), 0, 31);
        return &paintColourPick;
    }
    case 458: {
        static const QCursor paintSpray(drawPaintSprayCursor(), 6, 6);
        return &paintSpray;
    }
    case 504: {
        static const QCursor materialDrag(drawMaterialDragCursor(), 0, 0);
        return &materialDrag;
    }
    default:
        return nullptr;
    }
}

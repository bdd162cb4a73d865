/*
 * Paints two mouse cursors with QPainter and hands them out by id. Both pictures come from one
 * drawing routine and differ only in the triangle. Each is kept in a function-local static, so
 * callers share one object that they must not delete.
 */
#include "view/QxSelectionCursors.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <memory>

namespace {

QPixmap drawSelectionCursor(bool withTriangle) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    // The square whose centre is the hot spot.
    painter.setBrush(Qt::NoBrush);
    // With a one pixel pen the outline covers x 2 to 8 and y 12 to 18, so its centre is (5, 15).
    painter.drawRect(2, 12, 6, 6);
    // The hand: a finger pointing left at the square, the fist behind it.
    painter.setBrush(Qt::white);
    const QPolygon hand({QPoint(10, 14), QPoint(20, 14), QPoint(20, 11), QPoint(27, 11),
                         QPoint(30, 14), QPoint(30, 21), QPoint(27, 24), QPoint(20, 24),
                         QPoint(20, 17), QPoint(10, 17)});
    painter.drawPolygon(hand);
    painter.drawLine(22, 18, 28, 18);
    painter.drawLine(22, 21, 28, 21);
    if (withTriangle) {
        painter.setBrush(Qt::black);
        // The tip at y 31 touches the last row of the 32 pixel picture.
        painter.drawPolygon(QPolygon({QPoint(21, 27), QPoint(29, 27), QPoint(25, 31)}));
    }
    return picture;
}

} // namespace

const QCursor* selectionCursorPicture(int cursorId) {
    if (cursorId == 149) {
        static const QCursor figure(drawSelectionCursor(false), 5, 15);
        return &figure;
    }
    if (cursorId == 399) {
        static const QCursor part(drawSelectionCursor(true), 5, 15);
        return &part;
    }
    return nullptr;
}

/*
 * Paints the whole button by hand instead of leaving it to the widget style, apart from the focus
 * rectangle. The painting goes from back to front: face, two nested one-pixel frames, text, focus
 * mark. The face and text colours come from the virtual getters on every paint, so a subclass
 * changes the look by overriding them alone.
 */
#include "app/controls/QxColorButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Longer captions are cut to this many characters when drawn; text() itself keeps the full string.
constexpr int maximumShownCharacters = 256;

// One pixel wide frame: top and left in one colour, bottom and right in another.
void drawFrame(QPainter& painter, const QRect& r, const QColor& topLeft,
               const QColor& bottomRight) {
    const int right = r.x() + r.width() - 1;
    const int bottom = r.y() + r.height() - 1;
    painter.setPen(topLeft);
    // The top and left lines stop one pixel short, so the top-right and bottom-left corners take
    // the second colour. With x 0 and width 10, right is 9: the top line covers 0 to 8 and the
    // right line covers column 9.
    painter.drawLine(r.x(), r.y(), right - 1, r.y());
    painter.drawLine(r.x(), r.y(), r.x(), bottom - 1);
    painter.setPen(bottomRight);
    painter.drawLine(r.x(), bottom, right, bottom);
    painter.drawLine(right, r.y(), right, bottom);
}

} // namespace

QxColorButton::QxColorButton(QWidget* parent) : QPushButton(parent) {}

QxColorButton::QxColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QColor QxColorButton::backgroundColor() const {
    return palette().color(QPalette::Button);
}

QColor QxColorButton::textColor() const {
    return palette().color(QPalette::ButtonText);
}

void QxColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const QPalette& colours = palette();
    const bool focused = hasFocus();
    // A button that is down without having the focus is still drawn raised.
    const bool sunken = focused && isDown();

    painter.fillRect(r, backgroundColor());
    if (sunken) {
        drawFrame(painter, r, colours.color(QPalette::Shadow), colours.color(QPalette::Shadow));
        drawFrame(painter, r.adjusted(1, 1, -1, -1), colours.color(QPalette::Dark),
                  colours.color(QPalette::Dark));
    } else {
        drawFrame(painter, r, colours.color(QPalette::Light), colours.color(QPalette::Shadow));
        drawFrame(painter, r.adjusted(1, 1, -1, -1), colours.color(QPalette::Midlight),
                  colours.color(QPalette::Dark));
    }

    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine,
                     text().left(maximumShownCharacters));

    if (focused) {
        // The style draws the mark with the real face colour as its background, so it can choose a
        // contrasting line.
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r.adjusted(3, 3, -3, -3);
        option.backgroundColor = backgroundColor();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

/*
 * Shows a label as a link and opens its address on a completed left click. Setup waits for the
 * first show event, when attach fills an empty text or address from the other, and attached_ keeps
 * it from running again. Hover events flip hovering_ and recolour the text through the palette.
 */
#include "app/controls/QxHyperlinkCtrl.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QUrl>

QxHyperlinkCtrl::QxHyperlinkCtrl(QWidget* parent) : QxHyperlinkCtrl(QString(), parent) {}

QxHyperlinkCtrl::QxHyperlinkCtrl(const QString& text, QWidget* parent)
    : QLabel(text, parent), hoverColor_(palette().color(QPalette::Active, QPalette::Highlight)) {
    // Plain text keeps markup in the label from being interpreted, so what is shown matches what
    // attach may copy into url_.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false); // transparent background
    applyColour();
}

void QxHyperlinkCtrl::attach() {
    attached_ = true;
    if (url_.isEmpty()) {
        url_ = text();
    }
    if (text().isEmpty()) {
        setText(url_);
    }
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // Must follow setText and setFont, because refit measures the current text in the current
    // font.
    refit();
    setToolTip(url_);
}

void QxHyperlinkCtrl::setUrl(const QString& url) {
    url_ = url;
    if (attached_) {
        refit();
        setToolTip(url_);
    }
}

void QxHyperlinkCtrl::refit() {
    const QRect old = geometry();
    const QSize extent = QFontMetrics(font()).size(Qt::TextSingleLine, text());
    const int m = margin();
    const QSize size(extent.width() + 2 * m, extent.height() + 2 * m);
    const Qt::Alignment align = alignment();
    int x = old.x();
    // With an old x of 10 and width of 100, a text 60 wide lands at x = 30 when centred and x = 50
    // when right-aligned.
    if (align & Qt::AlignHCenter) {
        x = old.x() + (old.width() - size.width()) / 2;
    } else if (align & Qt::AlignRight) {
        x = old.x() + old.width() - size.width();
    }
    int y = old.y();
    if (align & Qt::AlignVCenter) {
        y = old.y() + (old.height() - size.height()) / 2;
    }
    setGeometry(QRect(QPoint(x, y), size));
}

void QxHyperlinkCtrl::applyColour() {
    QPalette colours = palette();
    const QColor colour = hovering_ ? hoverColor_ : linkColor_;
    // The disabled group is left alone, so a disabled link keeps its usual greyed look.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::WindowText, colour);
    }
    setPalette(colours);
}

void QxHyperlinkCtrl::showEvent(QShowEvent* event) {
    if (!attached_) {
        attach();
    }
    QLabel::showEvent(event);
}

void QxHyperlinkCtrl::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (!hovering_) {
        hovering_ = true;
        applyColour();
        update();
    }
}

void QxHyperlinkCtrl::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (hovering_) {
        hovering_ = false;
        applyColour();
        update();
    }
}

void QxHyperlinkCtrl::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // Assigned on every press, so pressing another button in between cancels a pending left click.
    pressed_ = event->button() == Qt::LeftButton;
}

void QxHyperlinkCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing outside the label does not count, which lets the user drag off to cancel.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && !url_.isEmpty()) {
        // Opened by the desktop's handler for the address; no shell is involved.
        QDesktopServices::openUrl(QUrl::fromUserInput(url_));
    }
}

/*
 * Implements two tool-bar widgets that report sizes of their own to the layout. The button merges
 * its stored sizes with Qt's default, reads and writes them through a data stream, and draws a
 * grey frame while idle. The combo holds a fixed width and gives its popup a constant height.
 */
#include "app/QxSizeToolBarButton.h"

#include <QAbstractItemView>
#include <QDataStream>
#include <QIODevice>
#include <QPainter>

namespace {

constexpr QColor frameColour(120, 120, 120);

} // namespace

QxSizeToolBarButton::QxSizeToolBarButton(int buttonWidth, int buttonHeight, QWidget* parent)
    : QToolButton(parent), width_(buttonWidth), height_(buttonHeight) {
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
}

void QxSizeToolBarButton::setButtonSize(int width, int height) {
    width_ = width;
    height_ = height;
    // Tells the layout that sizeHint() has changed; without it the old size could stay in place.
    updateGeometry();
}

QSize QxSizeToolBarButton::sizeFor(int buttonWidth, int buttonHeight, QSize defaultSize) {
    // Each size falls back by itself: (0, 30) with a default of 80 x 22 gives 80 x 30.
    return {buttonWidth != 0 ? buttonWidth : defaultSize.width(),
            buttonHeight != 0 ? buttonHeight : defaultSize.height()};
}

QSize QxSizeToolBarButton::sizeHint() const {
    return sizeFor(width_, height_, QToolButton::sizeHint());
}

void QxSizeToolBarButton::writeSizes(QDataStream& out) const {
    out << static_cast<qint32>(width_) << static_cast<qint32>(height_);
}

bool QxSizeToolBarButton::readSizes(QDataStream& in) {
    // Checked before reading, so that a short stream is left unconsumed.
    if (in.device() != nullptr && in.device()->bytesAvailable() < 8)
        return false;
    qint32 width = 0;
    qint32 height = 0;
    in >> width >> height;
    // The members are set only after both reads have succeeded, so a failure never leaves one new
    // and one old size.
    if (in.status() != QDataStream::Ok)
        return false;
    setButtonSize(width, height);
    return true;
}

void QxSizeToolBarButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    const bool highlighted = isDown() || isChecked() || (underMouse() && isEnabled());
    if (highlighted)
        return;
    QPainter painter(this);
    painter.setPen(frameColour);
    const QRect r = rect();
    // QRect's right() and bottom() are the last pixels inside the rectangle, so the frame is not
    // clipped.
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
}

QxToolBarCombo::QxToolBarCombo(int commandId, QWidget* parent)
    : QComboBox(parent), command_(commandId) {
    setObjectName(QString::number(commandId));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setFixedWidth(width_);
}

void QxToolBarCombo::resizeTo(int width) {
    width_ = width;
    setFixedWidth(width_);
}

QSize QxToolBarCombo::sizeHint() const {
    return {width_, QComboBox::sizeHint().height()};
}

void QxToolBarCombo::showPopup() {
    // Must run before the resize, which replaces the height chosen here. The window comparison
    // keeps the combo's own top-level window from being resized.
    QComboBox::showPopup();
    // The drop-down keeps its own height whatever the entry count.
    if (QWidget* popup = view()->window(); popup != nullptr && popup != window())
        popup->resize(popup->width(), dropDownHeight);
}

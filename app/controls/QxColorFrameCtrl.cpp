/*
 * Fills itself with one colour and runs a modal colour dialog on a left press. An accepted colour
 * is stored before colorAccepted is emitted, so a slot that reads color() gets the new one.
 */
#include "app/controls/QxColorFrameCtrl.h"

#include "app/controls/QxMFCColorDialog.h"

#include <QMouseEvent>
#include <QPainter>

QxColorFrameCtrl::QxColorFrameCtrl(QWidget* parent) : QWidget(parent) {
    // paintEvent covers every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void QxColorFrameCtrl::setColor(const QColor& color) {
    // Rebuilding from the three channels drops any transparency.
    color_ = QColor(color.red(), color.green(), color.blue());
    update();
}

void QxColorFrameCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

void QxColorFrameCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QxMFCColorDialog dialog(color_, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QWidget::mousePressEvent(event);
    if (accepted) {
        color_ = dialog.newColor();
        update();
        emit colorAccepted();
    }
}

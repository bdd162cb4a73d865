/*
 * Paints the last picture of an engine unscaled from the top left corner and passes size changes
 * on to that engine. The widget shares the engine's picture object and attaches itself to it, so
 * each published picture posts a repaint here. Changing the engine or destroying the widget
 * detaches it from the old picture first.
 */
#include "view/QxGLOwnerWidget.h"

#include "view/QxGLViewEngine.h"

#include <QPainter>
#include <QResizeEvent>

QxGLOwnerWidget::QxGLOwnerWidget(QWidget* parent) : QWidget(parent) {
    // The picture covers the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QxGLOwnerWidget::~QxGLOwnerWidget() {
    if (picture != nullptr) {
        picture->attach(nullptr);
    }
}

void QxGLOwnerWidget::setEngine(QxGLViewEngine* newEngine) {
    if (picture != nullptr) {
        picture->attach(nullptr);
    }
    engine = newEngine;
    picture = engine != nullptr ? engine->getPictureSource() : nullptr;
    if (picture != nullptr) {
        picture->attach(this);
    }
    update();
}

void QxGLOwnerWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage image = picture != nullptr ? picture->get() : QImage();
    if (image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(0, 0, image);
    // Outside a picture of an older size.
    if (image.width() < width()) {
        // An 800 x 600 picture in a 1000 x 700 window leaves a strip of 200 x 700 here and one of
        // 800 x 100 below, so the corner is filled once.
        painter.fillRect(image.width(), 0, width() - image.width(), height(), Qt::black);
    }
    if (image.height() < height()) {
        painter.fillRect(0, image.height(), image.width(), height() - image.height(), Qt::black);
    }
}

void QxGLOwnerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (engine != nullptr && engine->hasContext()) {
        engine->resize(width(), height());
        engine->requestRedraw();
    }
}

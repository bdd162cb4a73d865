/*
 * Feeds sizes and mouse events to window_, which runs the gestures and builds the draw list, and
 * turns its state back into repaints and mouse grabs. Curve changes go through refresh(), which
 * makes the base class rebuild its cached image, while gesture progress needs just update(). Both
 * mouse positions and sizes leave out the one-pixel border the base class paints.
 */
#include "app/dialogs/QxFullAnimationDlg_DrawFrame.h"

#include <QGuiApplication>
#include <QMouseEvent>

QxFullAnimationDlg_DrawFrame::QxFullAnimationDlg_DrawFrame(QWidget* parent)
    : QxFullAnimationDlg_DrawFrameBase(parent) {
    window_.repaintRequest = [this] { refresh(); };
    updateSize();
}

QxFullAnimationDlg_DrawFrame::~QxFullAnimationDlg_DrawFrame() {
    // A gesture may still be running here, so the grab must not outlive the widget.
    if (window_.isCapturing()) {
        releaseMouse();
    }
}

void QxFullAnimationDlg_DrawFrame::setEditor(QxAnimationCurveWindowSource* editor) {
    window_.setEditor(editor);
    refresh();
}

void QxFullAnimationDlg_DrawFrame::updateSize() {
    window_.setSize(std::max(width() - 2, 0), std::max(height() - 2, 0), width(), height());
}

void QxFullAnimationDlg_DrawFrame::resizeEvent(QResizeEvent* event) {
    updateSize();
    QxFullAnimationDlg_DrawFrameBase::resizeEvent(event);
}

QxCurveDrawList QxFullAnimationDlg_DrawFrame::buildDrawList(int, int, int, int) {
    updateSize();
    return window_.paint();
}

// Compares the capture state before and after a button event, so the grab changes only on a
// transition; a second button pressed during a gesture does not grab again.
void QxFullAnimationDlg_DrawFrame::followCapture(bool wasCapturing) {
    const bool capturing = window_.isCapturing();
    if (capturing && !wasCapturing) {
        grabMouse();
    } else if (!capturing && wasCapturing) {
        releaseMouse();
    }
    update();
}

void QxFullAnimationDlg_DrawFrame::mousePressEvent(QMouseEvent* event) {
    const bool wasCapturing = window_.isCapturing();
    // Widget pixel (1, 1) is client pixel (0, 0); a drag past the left or top edge gives negative
    // values.
    const QPoint at = event->position().toPoint() - QPoint(1, 1);
    if (event->button() == Qt::LeftButton) {
        window_.leftButtonDown(at.x(), at.y());
    } else if (event->button() == Qt::RightButton) {
        window_.rightButtonDown(at.x(), at.y());
    }
    followCapture(wasCapturing);
    event->accept();
}

void QxFullAnimationDlg_DrawFrame::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint() - QPoint(1, 1);
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers() | event->modifiers();
    window_.mouseMove(at.x(), at.y(), (keys & (Qt::ControlModifier | Qt::AltModifier)) != 0);
    // Leaves the cached curves alone and redraws the overlay over them; window_ asks for a rebuild
    // through repaintRequest.
    update();
    event->accept();
}

void QxFullAnimationDlg_DrawFrame::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasCapturing = window_.isCapturing();
    const QPoint at = event->position().toPoint() - QPoint(1, 1);
    if (event->button() == Qt::LeftButton) {
        window_.leftButtonUp(at.x(), at.y());
    } else if (event->button() == Qt::RightButton) {
        window_.rightButtonUp(at.x(), at.y());
    }
    followCapture(wasCapturing);
    event->accept();
}

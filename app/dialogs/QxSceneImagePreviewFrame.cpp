/*
 * Draws a borrowed image scaled inside a boxed frame, with pictureRect() deciding the place and
 * paintEvent() drawing there. The image is not copied, so it must stay alive until setImage()
 * replaces it.
 */
#include "app/dialogs/QxSceneImagePreviewFrame.h"

#include "app/controls/QxDibPreview.h"
#include "materials/lights/QxSceneImageEditor.h"

#include <QPainter>

QxSceneImagePreviewFrame::QxSceneImagePreviewFrame(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("1611"));
    setFrameShape(QFrame::Box);
    setMinimumSize(160, 120);
}

void QxSceneImagePreviewFrame::setImage(const QxImageBuffer* image) {
    image_ = image;
    update();
}

QRect QxSceneImagePreviewFrame::pictureRect() const {
    if (image_ == nullptr)
        return {};
    const QRect area = contentsRect();
    QxSceneImagePreviewPlace place;
    if (!sceneImagePreviewPlace(area.width(), area.height(), image_->width(), image_->height(),
                                place))
        return {};
    // The place is relative to the contents area: an area starting at (1, 1) and a place at (0,
    // 20) give (1, 21).
    return QRect(area.x() + place.x, area.y() + place.y, place.width, place.height);
}

void QxSceneImagePreviewFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect target = pictureRect();
    // A null image also gives an empty rectangle, so *image_ below is valid.
    if (target.isEmpty())
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setClipRect(area);
    paintDibPreview(painter, target.x(), target.y(), target.width(), target.height(), *image_,
                    area);
}

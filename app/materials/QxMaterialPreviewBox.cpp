/*
 * Renders a material into an image the box keeps, which paintEvent draws until clearPreview hides
 * it.
 */
#include "app/materials/QxMaterialPreviewBox.h"

#include "app/controls/QxDibPreview.h"
#include "render/engine/QxMaterialPreview.h"

#include <QPainter>

#include <algorithm>

QxImageBuffer renderMaterialPreviewImage(QxMaterial& material, int width, int height) {
    // A box 2 pixels wide or less would ask for a width of 0 or below once the frame is taken off.
    QxImageBuffer image(std::max(width, 1), std::max(height, 1));
    renderMaterialPreview(material, image);
    return image;
}

QxMaterialPreviewBox::QxMaterialPreviewBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setMinimumSize(40, 40);
}

void QxMaterialPreviewBox::renderMaterial(QxMaterial& material) {
    image_ = renderMaterialPreviewImage(material, width() - 2, height() - 2);
    shown_ = true;
    update();
}

void QxMaterialPreviewBox::clearPreview() {
    // Only the flag falls; image_ keeps the last picture, so ask hasPreview before using image().
    shown_ = false;
    update();
}

void QxMaterialPreviewBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!shown_ || image_.width() <= 0) return;
    QPainter painter(this);
    paintDibPreview(painter, 1, 1, image_.width(), image_.height(), image_, rect());
}

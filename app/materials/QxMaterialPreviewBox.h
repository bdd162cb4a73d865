#pragma once
// A framed box showing a rendered material preview 1 pixel inside its frame.

#include "geometry/QxImageBuffer.h"

#include <QFrame>

class QxMaterial;

class QxMaterialPreviewBox : public QFrame {
    Q_OBJECT

public:
    explicit QxMaterialPreviewBox(QWidget* parent = nullptr);

    // Renders `material` at the box's size less 2 pixels each way.
    void renderMaterial(QxMaterial& material);
    void clearPreview();
    bool hasPreview() const { return shown_; }
    const QxImageBuffer& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QxImageBuffer image_;
    bool shown_ = false;
};

// Renders a material's preview at width x height (at least 1 x 1).
QxImageBuffer renderMaterialPreviewImage(QxMaterial& material, int width, int height);

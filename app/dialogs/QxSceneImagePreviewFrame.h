#pragma once
// The preview frame 1611 of the background and sky-sphere image dialogs: the
// picture scaled to touch the frame on its limiting side, centred on the
// other; nothing without a picture or for a picture with a zero side.

#include "geometry/QxImageBuffer.h"

#include <QFrame>

class QxSceneImagePreviewFrame : public QFrame {
    Q_OBJECT

public:
    explicit QxSceneImagePreviewFrame(QWidget* parent = nullptr);
    // Not owned; null shows nothing.
    void setImage(const QxImageBuffer* image);
    const QxImageBuffer* image() const { return image_; }
    // Where the picture is drawn in the frame's contents; empty when nothing is.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QxImageBuffer* image_ = nullptr;
};

#pragma once
// What the background image dialog (492 "背景画像の設定") and the sky-sphere
// image dialog (372 "天球画像の設定") share without their controls: the
// picture they edit with "読み込み..." and "削除", the enabled state of "削除"
// and where the preview frame shows the picture.

#include "geometry/QxImageBuffer.h"

#include <memory>
#include <string>

// Where a picture is drawn in a preview frame, in the frame's coordinates.
struct QxSceneImagePreviewPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const QxSceneImagePreviewPlace&) const = default;
};

// The picture scaled to touch the frame (frameWidth × frameHeight) on its
// limiting side, keeping its aspect ratio, centred on the other side. False
// for a picture or a frame with a zero side: nothing is drawn then.
bool sceneImagePreviewPlace(int frameWidth, int frameHeight, int imageWidth, int imageHeight,
                            QxSceneImagePreviewPlace& place);

class QxSceneImageEditor {
public:
    // Edits `image` (the form's picture, null for none); "削除" starts
    // enabled exactly when there is a picture.
    explicit QxSceneImageEditor(std::unique_ptr<QxImageBuffer>& image);

    const QxImageBuffer* image() const { return image_.get(); }
    bool isDeleteEnabled() const { return deleteEnabled_; }

    // "読み込み..." after the file dialog's OK: the old picture goes and the
    // file (UTF-8 path) is read without its transparency. Empty on success;
    // otherwise the reader's message, and no picture is left. "削除" is
    // enabled either way.
    std::u16string load(const std::string& path);
    // "削除": no picture, "削除" disabled.
    void remove();

private:
    std::unique_ptr<QxImageBuffer>& image_;
    bool deleteEnabled_ = false;
};

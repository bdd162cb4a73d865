/*
 * Fits a picture into a preview frame, and replaces or drops a picture that belongs to the
 * editor's caller. The editor holds a reference to the caller's pointer, so load and remove take
 * effect there at once and the pointer must outlive the editor.
 */
#include "materials/lights/QxSceneImageEditor.h"

#include "geometry/QxException.h"
#include "materials/textures/QxImageFile.h"

bool sceneImagePreviewPlace(int frameWidth, int frameHeight, int imageWidth, int imageHeight,
                            QxSceneImagePreviewPlace& place) {
    if (imageWidth <= 0 || imageHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return false;
    const double r = frameWidth;
    const double b = frameHeight;
    const double w = imageWidth;
    const double h = imageHeight;
    const double heightRatio = b / h;
    const double widthRatio = r / w;
    // Equal ratios take the height's.
    if (heightRatio < widthRatio) {
        // The height limits here. A 100×100 picture in a 200×100 frame has ratios 1 and 2, so it
        // is drawn 100 wide with x = 50.
        place.width = static_cast<int>(w * heightRatio);
        place.height = frameHeight;
        place.x = static_cast<int>((r - w * heightRatio) * 0.5);
        place.y = 0;
    } else {
        const double scale = heightRatio == widthRatio ? heightRatio : widthRatio;
        place.width = frameWidth;
        place.height = static_cast<int>(h * scale);
        place.x = 0;
        place.y = static_cast<int>((b - h * scale) * 0.5);
    }
    return true;
}

QxSceneImageEditor::QxSceneImageEditor(std::unique_ptr<QxImageBuffer>& image)
    : image_(image), deleteEnabled_(image != nullptr) {}

std::u16string QxSceneImageEditor::load(const std::string& path) {
    // Released before the read, so the caller's pointer is already null if the reader throws.
    image_.reset();
    deleteEnabled_ = true;
    auto loaded = std::make_unique<QxImageBuffer>();
    // The views and the renderer take the picture without transparency.
    QxGrayImage discardedAlpha;
    try {
        readImageFile(path, *loaded, discardedAlpha);
    } catch (const QxException<int>& error) {
        return error.message();
    }
    // Reached only after a complete read, so no partly read picture gets to the caller.
    image_ = std::move(loaded);
    return {};
}

void QxSceneImageEditor::remove() {
    image_.reset();
    deleteEnabled_ = false;
}

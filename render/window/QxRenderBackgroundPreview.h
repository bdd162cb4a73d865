#pragma once
// The environment page's preview: the background of the render (colour, sky
// image, background plug-ins) as seen by the camera the eye-position page
// has chosen, one ray per pixel, into a small image that keeps the rendered
// image's aspect.

#include "render/engine/QxRenderBackgroundSetup.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxFunctionalBackground;
class QxImageBuffer;
class QxRenderViewSource;

// What the preview reads of the sheet's unsaved pages and of the program.
struct QxBackgroundPreviewInput {
    // Cameras and the view manager's client size; null gives no preview.
    QxRenderViewSource* views = nullptr;
    // Eye positions and the sky sphere; may be null.
    CMy3DViewDoc* document = nullptr;
    // The rendered image's size.
    int imageWidth = 640;
    int imageHeight = 480;
    // The render window's scene box; false (or empty) for an empty scene.
    std::function<bool(double max[3], double min[3])> sceneBounds;
    // The eye-position page's choice: 0 main view, 1 camera frame, 2 eye
    // position by name.
    int eyePositionMode = 0;
    int cameraFrameIndex = -1;
    std::u16string eyePositionName;
    // Packed, red low.
    std::uint32_t backgroundColour = 0;
    bool skyImageReflection = true;
};

// The target size for a preview area of width × height and the image
// fitted into the camera's viewport: the limiting side loses a one-pixel
// margin each side, the other is scaled from the full area and floored.
void backgroundPreviewSize(int width, int height, const QxImageFit& fit, int& targetWidth,
                           int& targetHeight);

// Renders the preview into target for a preview area of width × height.
// False, with the target, the plug-ins and the pixel angle untouched, when
// the camera's viewport has no area (or there are no views). A computed size
// with a zero side leaves the target as it was. The bindings are called
// (init, setup, getColor, clean-up) but not copied or freed.
bool renderBackgroundPreview(const QxBackgroundPreviewInput& input, int width, int height,
                             QxImageBuffer& target,
                             std::vector<const QxFunctionalBackground*> bindings);

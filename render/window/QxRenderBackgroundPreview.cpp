/*
 * Picks a camera, turns the corners of the fitted image rectangle into four rays and blends them
 * across the target, asking the background for a colour at each pixel. The early checks return
 * before the target or a binding is touched. After that the order matters: the target gets its
 * size, the shared scene context gets the pixel angle, the bindings are initialised, the
 * background is set up from them, and only then are rays cast. A guard object makes the bindings'
 * last call on the way out.
 */
#include "render/window/QxRenderBackgroundPreview.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxRenderBackground.h"
#include "render/window/QxRenderViewSource.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The camera of the eye-position page's choice; an eye position is applied
// to `eyeCamera`, given the view manager's client size.
const QxCamera* backgroundPreviewCamera(const QxBackgroundPreviewInput& input,
                                        QxCamera& eyeCamera) {
    // The caller must have checked views for null. A choice that can't be met (index out of range,
    // no such frame, unknown name) falls through to the main camera.
    QxRenderViewSource& views = *input.views;
    if (input.eyePositionMode == 1 && input.cameraFrameIndex >= 0 &&
        input.cameraFrameIndex < views.cameraFrameCount()) {
        if (const QxCamera* frame = views.cameraFrameCamera(input.cameraFrameIndex))
            return frame;
    }
    if (input.eyePositionMode == 2 && input.document != nullptr) {
        // Null entries are skipped, and the first eye position with the name wins if there are
        // duplicates.
        for (const auto& eye : input.document->getEyePositions()) {
            if (eye != nullptr && eye->name == input.eyePositionName) {
                int width = 0, height = 0;
                views.clientSize(width, height);
                eyeCamera.setViewportSize(width, height);
                eye->applyToCamera(eyeCamera);
                // The result points to the caller's object, so eyeCamera has to live as long as
                // the returned pointer is used.
                return &eyeCamera;
            }
        }
    }
    return views.mainCamera();
}

std::uint8_t previewChannelOf(double component) {
    // A component of 0.5 gives 128, while 1.0 gives 256 and is held at 255. The negated test also
    // sends NaN to 0 before it can reach the integer cast.
    const double scaled = std::trunc(256.0 * component);
    if (!(scaled > 0.0))
        return 0;
    return static_cast<std::uint8_t>(std::min(255.0, scaled));
}

// Every binding's kfb_cleanUp in list order when the preview ends, also
// after an exception.
struct BackgroundPreviewCleanUp {
    // A reference, so the list must outlive the guard.
    const std::vector<const QxFunctionalBackground*>& bindings;
    ~BackgroundPreviewCleanUp() {
        for (const QxFunctionalBackground* binding : bindings) {
            if (binding != nullptr)
                callCleanUp(*binding);
        }
    }
};

} // namespace

void backgroundPreviewSize(int width, int height, const QxImageFit& fit, int& targetWidth,
                           int& targetHeight) {
    // The smaller ratio marks the limiting side. An area of 200 × 100 with a fit of 400 × 300
    // gives a = 0.5 and b = 0.333, so the target is floor(133.3) = 133 by 98.
    const double a = width / fit.width;
    const double b = height / fit.height;
    if (b < a) {
        targetWidth = static_cast<int>(std::floor(fit.width * b));
        targetHeight = height - 2;
    } else {
        targetWidth = width - 2;
        targetHeight = static_cast<int>(std::floor(fit.height * a));
    }
}

bool renderBackgroundPreview(const QxBackgroundPreviewInput& input, int width, int height,
                             QxImageBuffer& target,
                             std::vector<const QxFunctionalBackground*> bindings) {
    if (input.views == nullptr || input.imageWidth <= 0 || input.imageHeight <= 0)
        return false;
    QxCamera eyeCamera;
    const QxCamera* camera = backgroundPreviewCamera(input, eyeCamera);
    if (camera == nullptr)
        return false;
    const double wc = camera->viewportWidth;
    const double hc = camera->viewportHeight;
    if (wc <= 0.0 || hc <= 0.0)
        return false;

    QxRenderBackground background;
    // The background borrows the image while the document keeps owning it, so the document must
    // stay alive through the call.
    if (input.document != nullptr && input.document->skySphereImage != nullptr) {
        const CMy3DViewDoc& document = *input.document;
        background.skyImage = document.skySphereImage.get();
        background.skyStart = static_cast<double>(document.skySphereStart);
        background.skyCount = static_cast<double>(document.skySphereCount);
        background.showForPrimaryRays = document.skySphereShown;
        background.showForSecondaryRays = input.skyImageReflection;
        background.interpolate = document.skySphereInterpolated;
    }
    // Dividing by 256 mirrors the factor in previewChannelOf, so a plain background byte comes
    // back unchanged: 200 becomes 0.78125 and then 200 again.
    const double backgroundRed = static_cast<double>(input.backgroundColour & 0xffu) / 256.0;
    const double backgroundGreen = static_cast<double>((input.backgroundColour >> 8) & 0xffu) / 256.0;
    const double backgroundBlue = static_cast<double>((input.backgroundColour >> 16) & 0xffu) / 256.0;

    // The rendered image's rectangle in the viewport and the lines through
    // its corners: top-left, top-right, bottom-left, bottom-right.
    const QxImageFit fit = fitImageIntoViewport(wc, hc, input.imageWidth, input.imageHeight);
    // The corner order matters: the blend below takes 0 and 1 as the top edge, 2 and 3 as the
    // bottom edge.
    const std::array<Qx3DSegment, 4> lines = {
        camera->getScreenLine(fit.x, fit.y), camera->getScreenLine(fit.x + fit.width, fit.y),
        camera->getScreenLine(fit.x, fit.y + fit.height),
        camera->getScreenLine(fit.x + fit.width, fit.y + fit.height)};
    std::array<Qx3DPoint, 4> nearPoints;
    std::array<Qx3DPoint, 4> directions;
    for (std::size_t k = 0; k < 4; ++k)
        nearPoints[k] = lines[k].getStart();
    Qx3DPoint eye, gaze, up;
    // A camera marked perspective that can't supply an eye point is treated as parallel.
    const bool parallel =
        !camera->perspective || !camera->getEyePointAndDirection(eye, gaze, up);
    if (!parallel) {
        // These keep their length, so blending them linearly gives rays through evenly spaced
        // points of the near rectangle. Each pixel's direction is normalised afterwards.
        for (std::size_t k = 0; k < 4; ++k)
            directions[k] = nearPoints[k] - eye;
    } else {
        for (std::size_t k = 0; k < 4; ++k)
            directions[k] = (lines[k].getEnd() - lines[k].getStart()).normalized();
        eye = camera->getScreenLine(wc / 2.0, hc / 2.0).getStart();
    }

    int w = 0, h = 0;
    backgroundPreviewSize(width, height, fit, w, h);
    if (w > 0 && h > 0)
        target.create(w, h);
    // From here the target's real size counts, not the computed one, so the loops match its buffer
    // even when create was skipped.
    w = target.width();
    h = target.height();

    // The scene box, or a cube round the camera's gaze point.
    double boxMax[3] = {0.0, 0.0, 0.0};
    double boxMin[3] = {0.0, 0.0, 0.0};
    Qx3DPoint sceneMax, sceneMin;
    // The function is tested first because calling an empty one would throw.
    if (input.sceneBounds && input.sceneBounds(boxMax, boxMin)) {
        sceneMax = Qx3DPoint(boxMax[0], boxMax[1], boxMax[2]);
        sceneMin = Qx3DPoint(boxMin[0], boxMin[1], boxMin[2]);
    } else {
        Qx3DPoint centre;
        double distance = 1.0;
        camera->getViewRangeBySphere(centre, distance, true);
        // Dividing by √3 puts the cube's corners at the given distance from its centre: for 3 the
        // half side is about 1.73.
        const double r = distance < 0.0 ? distance : distance / std::sqrt(3.0);
        sceneMax = centre + Qx3DPoint(r, r, r);
        sceneMin = centre - Qx3DPoint(r, r, r);
    }

    double pixelAngle = 1e-5;
    // The angle one pixel covers at the eye. A near edge of 2 across 100 pixels at distance 1
    // gives atan(0.02), about 0.02 radians. A parallel view keeps the small default.
    if (!parallel && w > 0) {
        const Qx3DPoint mean =
            (nearPoints[0] + nearPoints[1] + nearPoints[2] + nearPoints[3]) * 0.25;
        pixelAngle = std::atan((nearPoints[1] - nearPoints[0]).length() / w / (mean - eye).length());
    }
    renderSceneContext().pixelAngle = pixelAngle;

    for (const QxFunctionalBackground* binding : bindings) {
        if (binding != nullptr)
            callInit(*binding);
    }
    // Constructed before setup, so an exception there or in getColor still leads to the clean-up.
    const BackgroundPreviewCleanUp cleanUp{bindings};
    background.setup(bindings, directions, sceneMax, sceneMin, eye, parallel, w, h);

    std::uint8_t* pixels = target.pixels();
    for (int i = 0; i < h; ++i) {
        // Samples sit at pixel centres: with h = 4, u is 0.125, 0.375, 0.625 and 0.875.
        const double u = (i + 0.5) / h;
        // u runs down from the top edge but rows are stored bottom-up, so i = 0 goes to the last
        // stored row.
        std::uint8_t* row = pixels + static_cast<std::size_t>(h - 1 - i) * target.stride();
        for (int j = 0; j < w; ++j) {
            const double v = (j + 0.5) / w;
            const Qx3DPoint originTop = nearPoints[0] * (1.0 - v) + nearPoints[1] * v;
            const Qx3DPoint originBottom = nearPoints[2] * (1.0 - v) + nearPoints[3] * v;
            const Qx3DPoint origin = originTop * (1.0 - u) + originBottom * u;
            const Qx3DPoint directionTop = directions[0] * (1.0 - v) + directions[1] * v;
            const Qx3DPoint directionBottom = directions[2] * (1.0 - v) + directions[3] * v;
            const Qx3DPoint direction =
                (directionTop * (1.0 - u) + directionBottom * u).normalized();
            // getColor can overwrite these, so they are reset for each pixel; otherwise one
            // pixel's result would become the next one's background.
            double red = backgroundRed;
            double green = backgroundGreen;
            double blue = backgroundBlue;
            background.getColor(red, green, blue, origin, direction, 0);
            // Bytes are stored in the order blue, green, red.
            row[3 * j] = previewChannelOf(blue);
            row[3 * j + 1] = previewChannelOf(green);
            row[3 * j + 2] = previewChannelOf(red);
        }
    }
    return true;
}

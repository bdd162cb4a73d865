/*
 * Turns the camera, image size and sky settings into the inputs of QxRenderBackground::setup.
 * fitImageIntoViewport gives the rectangle whose corner lines the camera supplies, and
 * setUpRenderBackground derives the corner vectors and pixel angle from them. The angle is stored
 * in the shared scene context before setup is called.
 */
#include "render/engine/QxRenderBackgroundSetup.h"

#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "geometry/Qx3DSegment.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxRenderBackground.h"

#include <array>
#include <cmath>

QxImageFit fitImageIntoViewport(double vw, double vh, int imageWidth, int imageHeight) {
    QxImageFit fit;
    const double w = imageWidth;
    const double h = imageHeight;
    // The height limits the scale here: a 400 x 400 image in an 800 x 600 viewport gets s = 1.5,
    // so it is 600 x 600 at x = 100, y = 0.
    if (vh / h < vw / w) {
        const double s = vh / h;
        fit.width = w * s;
        fit.height = h * s;
        fit.x = (vw - fit.width) / 2.0;
    } else {
        const double s = vw / w;
        fit.width = w * s;
        fit.height = h * s;
        fit.y = (vh - fit.height) / 2.0;
    }
    return fit;
}

double setUpRenderBackground(const QxCamera& camera, int imageWidth, int imageHeight,
                             const CMy3DViewDoc* document,
                             std::vector<const QxFunctionalBackground*> bindings,
                             QxRenderBackground& background, const Qx3DPoint& boxMax,
                             const Qx3DPoint& boxMin) {
    if (document != nullptr && document->skySphereImage != nullptr) {
        // A borrowed pointer: the document must keep the image for as long as the background uses
        // it.
        background.skyImage = document->skySphereImage.get();
        background.skyStart = static_cast<double>(document->skySphereStart);
        background.skyCount = static_cast<double>(document->skySphereCount);
        background.showForPrimaryRays = document->skySphereShown;
        background.interpolate = document->skySphereInterpolated;
        background.showForSecondaryRays = true;
    }
    const double vw = camera.viewportWidth;
    const double vh = camera.viewportHeight;
    const QxImageFit fit = fitImageIntoViewport(vw, vh, imageWidth, imageHeight);
    const std::array<Qx3DSegment, 4> lines = {
        camera.getScreenLine(fit.x, fit.y), camera.getScreenLine(fit.x + fit.width, fit.y),
        camera.getScreenLine(fit.x, fit.y + fit.height),
        camera.getScreenLine(fit.x + fit.width, fit.y + fit.height)};
    std::array<Qx3DPoint, 4> corners;
    Qx3DPoint eyeVector;
    double pixelAngle = 1e-5;
    Qx3DPoint eye, direction, up;
    // A perspective camera that yields no eye point is treated as parallel. The flag also tells
    // setup how to read the corners and eyeVector: vectors from the eye and the eye itself, or
    // plain points and a direction.
    const bool parallel = !camera.perspective || !camera.getEyePointAndDirection(eye, direction, up);
    if (!parallel) {
        for (std::size_t k = 0; k < 4; ++k)
            corners[k] = lines[k].getStart() - eye;
        eyeVector = eye;
        const Qx3DPoint centre = (lines[0].getStart() + lines[1].getStart() +
                                  lines[2].getStart() + lines[3].getStart()) *
                                 0.25;
        // One pixel's width where the lines start; seen from the eye it gives the angle. An edge
        // of 2 over 1000 pixels at distance 2 gives about 0.001 radians. Parallel cameras keep
        // 1e-5.
        const double pixel = (lines[1].getStart() - lines[0].getStart()).length() / imageWidth;
        pixelAngle = std::atan(pixel / (centre - eye).length());
    } else {
        for (std::size_t k = 0; k < 4; ++k)
            corners[k] = lines[k].getStart();
        eyeVector = camera.getScreenLine(vw / 2.0, vh / 2.0).getDirection().normalized();
    }
    renderSceneContext().pixelAngle = pixelAngle;
    background.setup(std::move(bindings), corners, boxMax, boxMin, eyeVector, parallel, imageWidth,
                     imageHeight);
    return pixelAngle;
}

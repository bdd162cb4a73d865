#pragma once
// Prepares a render's background for the camera: the document's sky-sphere
// settings, the view lines through the corners of the image as fitted into
// the viewport, the eye point (or the viewing direction of a parallel camera)
// and the image size. Publishes the angle of one pixel in the render scene
// context, where background plug-ins read it.

#include "geometry/Qx3DPoint.h"

#include <vector>

class CMy3DViewDoc;
class QxCamera;
class QxFunctionalBackground;
class QxRenderBackground;

// The image fitted, centred, into the viewport: offset and size in viewport
// pixels.
struct QxImageFit {
    double x = 0.0;
    double y = 0.0;
    double width = 1.0;
    double height = 1.0;
};

// Scale min(vw / w, vh / h); the rectangle is centred along the other axis.
QxImageFit fitImageIntoViewport(double viewportWidth, double viewportHeight, int imageWidth,
                                int imageHeight);

// Returns the pixel angle it stored. document may be null (no sky image).
double setUpRenderBackground(const QxCamera& camera, int imageWidth, int imageHeight,
                             const CMy3DViewDoc* document,
                             std::vector<const QxFunctionalBackground*> bindings,
                             QxRenderBackground& background, const Qx3DPoint& boxMax,
                             const Qx3DPoint& boxMin);

#pragma once
// The document's background image as the pixel workers see it: a raw image
// position (x, y) maps to u = (x - offsetX) / scaleX, v = (y - offsetY) /
// scaleY over the image (rows bottom-up), sampled plainly or bilinearly.

class QxImageBuffer;

struct QxBackgroundImageMap {
    // Not owned; null when the document has no background image.
    const QxImageBuffer* image = nullptr;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    bool interpolate = false;
};

// The background image's colour (0..1) at raw position (x, y). False, and
// rgb untouched, when there is no image or (u, v) lies outside [0, 1].
bool sampleBackgroundImage(const QxBackgroundImageMap& map, double x, double y, double rgb[3]);

// The mapping of a render: s = min(vw / w, vh / h) with the image fitted at
// offsets (fx, fy); with fitImage the background image fills the viewport,
// otherwise it is first fitted into the viewport by its own aspect.
QxBackgroundImageMap makeBackgroundImageMap(const QxImageBuffer& image, bool interpolate,
                                            bool fitImage, double viewportWidth,
                                            double viewportHeight, int imageWidth,
                                            int imageHeight, double fitX, double fitY);

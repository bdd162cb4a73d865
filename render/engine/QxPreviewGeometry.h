#pragma once
// The analytic preview scene in pixel units, origin at the picture centre:
// the sphere, the checker squares and the world scale, and the background
// grey of a point.

#include <algorithm>
#include <cmath>

struct QxPreviewGeometry {
    QxPreviewGeometry(int width, int height, double previewSize)
        : centreX(width * 0.5 - 0.01), centreY(height * 0.5 - 0.01),
          radius(0.4 * std::min(width, height)),
          square(std::min(1.0 + width * 0.125, 1.0 + height * 0.125)),
          scale(radius > 0.0 ? previewSize / radius : 0.0), size(previewSize) {}

    // 255 or 0: the checkerboard (mode 0), white (1) or black (2) at (x, y).
    int backgroundGrey(double x, double y, int mode) const {
        if (mode == 1) {
            return 255;
        }
        if (mode != 0) {
            return 0;
        }
        const double i = std::floor(x / square);
        const double j = std::floor(y / square);
        const bool differ = std::fmod(std::fabs(i - j), 2.0) == 1.0;
        return differ ? 255 : 0;
    }

    double centreX;
    double centreY;
    double radius; // pixels
    double square; // checker square, pixels
    double scale;  // world units per pixel
    double size;   // the material's preview size (world radius of the sphere)
};

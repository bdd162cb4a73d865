/*
 * Collects what the render scene needs of a camera: size, window, projection, corner rays and
 * depth terms. The rays are filled before the depth factors, which are rescaled by the rays'
 * lengths.
 */
#include "render/primitives/QxRenderCameraValues.h"

#include "geometry/QxCamera.h"

QxRenderCameraValues makeRenderCameraValues(const QxCamera& camera) {
    QxRenderCameraValues values;
    const double w = camera.viewportWidth, h = camera.viewportHeight;
    values.width = w;
    values.height = h;
    values.window = {0.0, w, 0.0, h};
    Qx3DTMatrix m;
    camera.getWorldToScreenMatrix(m);
    std::copy(m.data(), m.data() + 16, values.projection.begin());
    const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        values.cornerRays[static_cast<std::size_t>(i)] =
            camera.getScreenLine(corners[i][0], corners[i][1]);
    }
    // The camera gives Z per unit length; per corner-0 length the factors
    // blend bilinearly like the directions themselves.
    double perUnit[4];
    camera.getCornerDepthFactors(perUnit);
    // Corner 0's ray must not have zero length, as it is the divisor. A factor of 0.8 on a ray
    // 1.25 times as long as corner 0's becomes 1.0.
    const double base = values.cornerRays[0].getDirection().length();
    for (std::size_t i = 0; i < 4; ++i) {
        values.cornerDepth[i] = perUnit[i] * values.cornerRays[i].getDirection().length() / base;
    }
    double front = 0.0, back = 0.0;
    camera.getCentralDepthRange(front, back);
    values.nearValue = -front;
    return values;
}

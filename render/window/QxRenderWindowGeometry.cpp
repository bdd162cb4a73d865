/*
 * Computes render window frames from the reported metrics alone; each function returns a new
 * rectangle and leaves moving the window to the caller.
 */
#include "render/window/QxRenderWindowGeometry.h"

#include <algorithm>

QxWindowRect renderWindowFrameForImage(int imageWidth, int imageHeight,
                                       const QxRenderWindowMetrics& metrics) {
    // The frame keeps its decoration around the image view; one pixel more
    // so the image's last column and row show.
    int w = imageWidth + (metrics.frame.width - metrics.viewClientWidth) + 1;
    int h = imageHeight + (metrics.frame.height - metrics.viewClientHeight) + 1;
    // The cap comes before the placement because the edge tests below need the capped size.
    const int widthCap = metrics.screen.width - 50;
    const int heightCap = metrics.screen.height - 50;
    if (w >= widthCap)
        w = widthCap;
    if (h >= heightCap)
        h = heightCap;

    const int screenRight = metrics.screen.x + metrics.screen.width;
    const int screenBottom = metrics.screen.y + metrics.screen.height;
    int x = metrics.frame.x;
    int y = metrics.frame.y;
    // On a screen from 0 to 1920, a frame at x 1200 and 800 wide ends at 2000, beyond 1870, so x
    // becomes 1060 and the right edge 1860.
    if (x + w > screenRight - 50)
        x = screenRight - w - 60;
    if (y + h > screenBottom - 50)
        y = screenBottom - h - 60;
    return {x, y, std::max(w, metrics.minimumWidth), h};
}

QxWindowRect centreRenderWindow(const QxRenderWindowMetrics& metrics) {
    QxWindowRect frame = metrics.frame;
    frame.x = metrics.screen.x + (metrics.screen.width - frame.width) / 2;
    frame.y = metrics.screen.y + (metrics.screen.height - frame.height) / 2;
    return frame;
}

QxWindowRect pushRenderWindowOnScreen(const QxRenderWindowMetrics& metrics) {
    QxWindowRect frame = metrics.frame;
    const int screenRight = metrics.screen.x + metrics.screen.width;
    const int screenBottom = metrics.screen.y + metrics.screen.height;
    const int right = frame.x + frame.width;
    const int bottom = frame.y + frame.height;
    // With x 1500, width 600 and a screen ending at 1920 this gives 1500 + 1920 - 2100 = 1320; the
    // outer max keeps the left edge visible when the frame is wider than the screen.
    frame.x = std::max(metrics.screen.x, frame.x + std::min(right, screenRight) - right);
    frame.y = std::max(metrics.screen.y, frame.y + std::min(bottom, screenBottom) - bottom);
    return frame;
}

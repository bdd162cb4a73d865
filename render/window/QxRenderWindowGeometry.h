#pragma once
// Where the render window goes when its image size changes, when a render
// starts and at start-up: pure functions of the window frame, the image
// view's client area and the screen's available area, so they can be checked
// without a display.

struct QxWindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const QxWindowRect&) const = default;
};

// What the window reports of itself and its screen (all in pixels; the
// screen is the available area of the window's screen).
struct QxRenderWindowMetrics {
    // The window's frame on the screen.
    QxWindowRect frame;
    // The image view's client area.
    int viewClientWidth = 0;
    int viewClientHeight = 0;
    QxWindowRect screen;
    // The progress pane's bar: the window's minimum width.
    int minimumWidth = 0;
};

// The frame for an image of imageWidth × imageHeight: the image view's client
// area grows to the image plus one pixel, capped 50 pixels short of the
// screen; the window moves left or up when it would pass that limit, and is
// never narrower than the minimum width.
QxWindowRect renderWindowFrameForImage(int imageWidth, int imageHeight,
                                       const QxRenderWindowMetrics& metrics);

// The frame centred on the screen, size kept.
QxWindowRect centreRenderWindow(const QxRenderWindowMetrics& metrics);

// The frame pushed back so that its right and bottom edges lie on the screen
// and its left and top edges are not off it; size kept.
QxWindowRect pushRenderWindowOnScreen(const QxRenderWindowMetrics& metrics);

#pragma once
// The rendered-image view's state without the widget: zoom, auto-fit, scroll
// bars, scroll position and centring offsets, the mapping between client and
// image coordinates, the "X:%d" / "Y:%d" texts, middle-button panning and the
// partial-render drag. The Qt view forwards its events here and draws what
// this says.

#include "render/window/QxRenderRect.h"

#include <optional>
#include <string>

struct QxScrollBarState {
    bool shown = false;
    // Positions run from 0 to range.
    int range = 0;
    int position = 0;
};

enum class QxImageScrollAction { LineBack, LineForward, PageBack, PageForward, Thumb, End };

// A one-pixel line (the render's progress marker) in client coordinates.
struct QxClientLine {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};

class QxRenderImageLayout {
public:
    // The image and the client area the layout works with; set before the
    // other calls (the window's image size, the view's client size).
    void setImageSize(int width, int height);
    void setClientSize(int width, int height);
    int imageWidth() const noexcept { return imageW; }
    int imageHeight() const noexcept { return imageH; }
    int clientWidth() const noexcept { return clientW; }
    int clientHeight() const noexcept { return clientH; }

    // Hides both bars, zooms so that the image fits the client area less one
    // pixel, then lays out.
    void fitImage();
    // Bars for an image wider or higher than the client area, scroll reset to
    // 0, the image centred where it is smaller.
    void layout();
    // The view's size change: fit with auto-fit on, otherwise bars as the
    // scaled image needs them (a bar takes barThickness pixels), positions
    // kept within the new ranges, offsets centring the image.
    void resize(int barThickness);
    // A scroll-bar event; false when nothing moved.
    bool scroll(bool horizontal, QxImageScrollAction action, int thumbPosition = 0);

    // The zoom commands: the value, auto-fit off, laid out again.
    void setZoom(double value);
    // Inverts auto-fit; fits when it becomes on.
    void toggleAutoFit();
    // The check mark of a zoom command: auto-fit off and the zoom within
    // 5e-5 of the value.
    bool isZoomChecked(double value) const;

    double toImageX(double clientX) const { return (clientX - offsetX) / zoom + scrollX; }
    double toImageY(double clientY) const { return (clientY - offsetY) / zoom + scrollY; }
    double toClientX(double imageX) const { return (imageX - scrollX) * zoom + offsetX; }
    double toClientY(double imageY) const { return (imageY - scrollY) * zoom + offsetY; }

    // Where the scaled image's origin is drawn (may be negative when scrolled).
    double imageOriginX() const { return offsetX - scrollX * zoom; }
    double imageOriginY() const { return offsetY - scrollY * zoom; }

    // The client rectangle [left, right) × [top, bottom) covering the image
    // rectangle, for repainting it.
    QxRenderRect imageRectToClient(const QxRenderRect& rect) const;
    // The red progress line at the last finished row across the render
    // rectangle; none when it lies outside the client area.
    std::optional<QxClientLine> progressLine(int lastFinishedRow, const QxRenderRect& rect) const;

    // Mouse moves: sets the texts; pans while panning (true when the view
    // must be redrawn). While dragging the caller draws the rectangle from
    // dragStart to the mouse.
    bool mouseMove(int x, int y);
    // Left button: starts the region drag in partial-render mode.
    bool beginDrag(int x, int y);
    // Left button up while dragging: the image rectangle between the drag
    // start and (x, y), clipped to the image, and partial-render mode ends;
    // none when nothing was being dragged or when the clipped rectangle is
    // empty (a drag in the margin renders nothing).
    std::optional<QxRenderRect> endDrag(int x, int y);
    // Middle button: starts panning when not dragging, not in partial-render
    // mode and some bar is shown.
    bool beginPan(int x, int y);
    void endPan() { panning = false; }
    // Capture lost: dragging and panning end.
    void cancelMouse();
    // Command 32973: partial-render mode on, no rectangle drawn yet.
    void startPartialMode();
    void endPartialMode() { partialMode = 0; }

    double zoom = 1.0;
    bool autoFit = false;
    // Image coordinates at the view's left and top edge.
    double scrollX = 0.0;
    double scrollY = 0.0;
    // Margins left and above the image when it is smaller than the view.
    double offsetX = 0.0;
    double offsetY = 0.0;
    QxScrollBarState horizontalBar;
    QxScrollBarState verticalBar;
    // "X:%d" / "Y:%d" of the pixel under the mouse, empty outside the image.
    std::u16string xText;
    std::u16string yText;

    int partialMode = 0;
    bool dragging = false;
    int dragStartX = 0;
    int dragStartY = 0;
    // The corner last drawn; x = -1 before any.
    int lastCornerX = -1;
    int lastCornerY = -1;

    bool panning = false;
    int panStartX = 0;
    int panStartY = 0;
    double panScrollX = 0.0;
    double panScrollY = 0.0;

private:
    void applyBarPosition(QxScrollBarState& bar, bool horizontal);
    void centre();

    int imageW = 10;
    int imageH = 10;
    int clientW = 0;
    int clientH = 0;
};

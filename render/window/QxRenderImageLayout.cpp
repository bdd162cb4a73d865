/*
 * Keeps zoom, scroll bars, scroll position and centring offsets consistent, and handles mouse
 * panning and region dragging on top of them. Bar ranges and positions count scaled client pixels,
 * while scrollX and scrollY count image pixels, so each is the bar position divided by zoom. The
 * size setters only store their values; a call to fitImage, layout or resize must follow to bring
 * the rest up to date. Dragging and panning exclude each other, as each refuses to start while the
 * other is active.
 */
#include "render/window/QxRenderImageLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The digits are plain ASCII, so copying them one by one into UTF-16 is correct.
std::u16string layoutCoordinateText(const char16_t* prefix, int value) {
    const std::string digits = std::to_string(value);
    return prefix + std::u16string(digits.begin(), digits.end());
}

// Cuts towards zero and keeps the cast within int's range, since casting a double outside it is
// undefined. NaN and values at or below the lower limit give 0, and 3e9 gives 2147483647.
int layoutTruncate(double value) {
    if (!(value > -2147483648.0))
        return 0;
    return static_cast<int>(std::min(value, 2147483647.0));
}

}  // namespace

void QxRenderImageLayout::setImageSize(int width, int height) {
    // At least 1, because fitImage divides by both sides.
    imageW = std::max(width, 1);
    imageH = std::max(height, 1);
}

void QxRenderImageLayout::setClientSize(int width, int height) {
    clientW = std::max(width, 0);
    clientH = std::max(height, 0);
}

void QxRenderImageLayout::fitImage() {
    horizontalBar.shown = false;
    verticalBar.shown = false;
    // The tighter side decides: a client of 801 × 601 and an image of 1600 × 900 give min(0.5,
    // 0.667) = 0.5.
    zoom = std::min(static_cast<double>(clientW - 1) / imageW,
                    static_cast<double>(clientH - 1) / imageH);
    // A client area of one pixel or less would give no image at all.
    if (!(zoom > 0.0))
        zoom = 1.0 / std::max(imageW, imageH);
    layout();
}

void QxRenderImageLayout::layout() {
    const double scaledW = imageW * zoom;
    const double scaledH = imageH * zoom;
    // Clearing the bars also puts their positions at 0, which matches the scroll reset below. Each
    // direction is judged alone here; resize is the one that allows for bar thickness.
    horizontalBar = {};
    verticalBar = {};
    if (scaledW > clientW) {
        horizontalBar.shown = true;
        horizontalBar.range = layoutTruncate(scaledW - clientW);
    }
    if (scaledH > clientH) {
        verticalBar.shown = true;
        verticalBar.range = layoutTruncate(scaledH - clientH);
    }
    scrollX = 0.0;
    scrollY = 0.0;
    centre();
}

void QxRenderImageLayout::centre() {
    // The offset is a whole pixel and never negative: a 300-pixel image at zoom 2 in a client of
    // 801 gets 100, and a larger image gets 0.
    offsetX = std::max(0, layoutTruncate((clientW - imageW * zoom) / 2));
    offsetY = std::max(0, layoutTruncate((clientH - imageH * zoom) / 2));
}

void QxRenderImageLayout::resize(int barThickness) {
    if (autoFit) {
        fitImage();
        // With a client side of 0, layout can show a bar even for the one-pixel image, so both are
        // hidden again.
        horizontalBar.shown = false;
        verticalBar.shown = false;
        centre();
        return;
    }
    const double scaledW = imageW * zoom;
    const double scaledH = imageH * zoom;
    bool needH = scaledW > clientW;
    bool needV = scaledH > clientH;
    // A bar once shown takes room from the other direction.
    if (needH && !needV && scaledH > clientH - barThickness)
        needV = true;
    if (needV && !needH && scaledW > clientW - barThickness)
        needH = true;

    horizontalBar.shown = needH;
    if (needH) {
        const int usable = clientW - (needV ? barThickness : 0);
        horizontalBar.range = std::max(0, layoutTruncate(scaledW - usable));
        // The old position is kept where it still fits, and the scroll value is derived from it
        // after the clamp so that the two agree.
        horizontalBar.position = std::clamp(horizontalBar.position, 0, horizontalBar.range);
        scrollX = horizontalBar.position / zoom;
    } else {
        horizontalBar.range = 0;
        horizontalBar.position = 0;
        scrollX = 0.0;
    }
    verticalBar.shown = needV;
    if (needV) {
        const int usable = clientH - (needH ? barThickness : 0);
        verticalBar.range = std::max(0, layoutTruncate(scaledH - usable));
        verticalBar.position = std::clamp(verticalBar.position, 0, verticalBar.range);
        scrollY = verticalBar.position / zoom;
    } else {
        verticalBar.range = 0;
        verticalBar.position = 0;
        scrollY = 0.0;
    }
    centre();
}

bool QxRenderImageLayout::scroll(bool horizontal, QxImageScrollAction action, int thumbPosition) {
    QxScrollBarState& bar = horizontal ? horizontalBar : verticalBar;
    if (!bar.shown)
        return false;
    int position = bar.position;
    // Steps are in client pixels, so a line step moves less than one image pixel when zoom is
    // above 1.
    switch (action) {
    case QxImageScrollAction::LineBack: position -= 1; break;
    case QxImageScrollAction::LineForward: position += 1; break;
    case QxImageScrollAction::PageBack: position -= 10; break;
    case QxImageScrollAction::PageForward: position += 10; break;
    case QxImageScrollAction::Thumb: position = thumbPosition; break;
    case QxImageScrollAction::End: return false;
    }
    // At either end the clamp holds the position, and the call still returns true.
    bar.position = std::clamp(position, 0, bar.range);
    applyBarPosition(bar, horizontal);
    return true;
}

void QxRenderImageLayout::applyBarPosition(QxScrollBarState& bar, bool horizontal) {
    (horizontal ? scrollX : scrollY) = bar.position / zoom;
}

void QxRenderImageLayout::setZoom(double value) {
    // The value must be above 0, as the mappings divide by it. Auto-fit goes off because the next
    // resize would otherwise replace the chosen zoom.
    zoom = value;
    autoFit = false;
    layout();
}

void QxRenderImageLayout::toggleAutoFit() {
    autoFit = !autoFit;
    // Switching auto-fit off leaves the fitted zoom and layout as they are.
    if (autoFit)
        fitImage();
}

bool QxRenderImageLayout::isZoomChecked(double value) const {
    return !autoFit && std::fabs(zoom - value) < 5e-5;
}

QxRenderRect QxRenderImageLayout::imageRectToClient(const QxRenderRect& rect) const {
    // Rounds outwards so that partly covered client pixels are included: at zoom 0.5 without
    // scroll or offset, 3 to 5 maps to 1.5 to 2.5 and becomes 1 to 3.
    return {layoutTruncate(std::floor(toClientX(rect.left))),
            layoutTruncate(std::floor(toClientY(rect.top))),
            layoutTruncate(std::ceil(toClientX(rect.right))),
            layoutTruncate(std::ceil(toClientY(rect.bottom)))};
}

std::optional<QxClientLine> QxRenderImageLayout::progressLine(int lastFinishedRow,
                                                              const QxRenderRect& rect) const {
    const double y = toClientY(lastFinishedRow);
    // The negated test also turns away NaN.
    if (!(y >= 0.0 && y <= clientH))
        return std::nullopt;
    QxClientLine line;
    line.y = layoutTruncate(y);
    line.x0 = std::max(0, layoutTruncate(toClientX(rect.left)));
    line.x1 = std::min(clientW, layoutTruncate(toClientX(rect.right)));
    return line;
}

bool QxRenderImageLayout::mouseMove(int x, int y) {
    // floor, not a plain cast, because -0.3 would be cut to 0 and count as inside the image.
    const double ix = std::floor(toImageX(x));
    const double iy = std::floor(toImageY(y));
    if (ix >= 0.0 && ix < imageW && iy >= 0.0 && iy < imageH) {
        xText = layoutCoordinateText(u"X:", static_cast<int>(ix));
        yText = layoutCoordinateText(u"Y:", static_cast<int>(iy));
    } else {
        xText.clear();
        yText.clear();
    }
    if (panning) {
        if (horizontalBar.shown) {
            // Worked out from the state saved in beginPan, not from the previous move, so rounding
            // doesn't add up. At zoom 2 with a saved scroll of 50, moving 20 pixels left gives 2 ×
            // (10 + 50) = 120.
            const double position = zoom * ((panStartX - x) / zoom + panScrollX);
            horizontalBar.position = std::clamp(layoutTruncate(position), 0, horizontalBar.range);
            applyBarPosition(horizontalBar, true);
        }
        if (verticalBar.shown) {
            const double position = zoom * ((panStartY - y) / zoom + panScrollY);
            verticalBar.position = std::clamp(layoutTruncate(position), 0, verticalBar.range);
            applyBarPosition(verticalBar, false);
        }
        return true;
    }
    if (dragging) {
        lastCornerX = x;
        lastCornerY = y;
        return true;
    }
    return false;
}

bool QxRenderImageLayout::beginDrag(int x, int y) {
    if (panning || partialMode != 1)
        return false;
    dragging = true;
    dragStartX = x;
    dragStartY = y;
    lastCornerX = -1;
    lastCornerY = -1;
    return true;
}

std::optional<QxRenderRect> QxRenderImageLayout::endDrag(int x, int y) {
    if (!dragging)
        return std::nullopt;
    dragging = false;
    // Partial mode ends even if the rectangle turns out empty, so another drag needs
    // startPartialMode again.
    lastCornerX = -1;
    partialMode = 0;
    QxRenderRect rect;
    // min and max let the drag run in any direction. At zoom 2 without scroll or offset, dragging
    // from 31 back to 10 gives left 5 and right 15.
    rect.left = std::max(0, layoutTruncate(toImageX(std::min(dragStartX, x))));
    rect.right = std::min(imageW, layoutTruncate(toImageX(std::max(dragStartX, x))));
    rect.top = std::max(0, layoutTruncate(toImageY(std::min(dragStartY, y))));
    rect.bottom = std::min(imageH, layoutTruncate(toImageY(std::max(dragStartY, y))));
    // A drag in the margin clips to nothing: no render.
    if (rect.isEmpty())
        return std::nullopt;
    return rect;
}

bool QxRenderImageLayout::beginPan(int x, int y) {
    if (dragging || partialMode != 0 || !(horizontalBar.shown || verticalBar.shown))
        return false;
    panning = true;
    panStartX = x;
    panStartY = y;
    // mouseMove measures from this saved scroll position for as long as the pan lasts.
    panScrollX = scrollX;
    panScrollY = scrollY;
    return true;
}

void QxRenderImageLayout::cancelMouse() {
    // partialMode is left alone, so after an interrupted drag the user can start a new one.
    dragging = false;
    panning = false;
    lastCornerX = -1;
}

void QxRenderImageLayout::startPartialMode() {
    partialMode = 1;
    lastCornerX = -1;
}

#pragma once
// The 2D paint frame's logic without its window: one texture shown at a zoom
// (automatic: the largest that shows the whole image), scrolled and centred in
// the client area, and the pen, spray and colour pick of the 3D painting
// session drawn straight onto the image. Client points map to image column
// x = trunc(scrollX + (cx - originX) / zoom) and top-down row
// t = trunc(scrollY + (cy - originY) / zoom); the image row is H - t - 1.
// Every stroke is one history entry through the session.

#include "materials/paint/QxPaintBrush.h"

#include <memory>

class QxGrayImage;
class QxPaintSessionHandler;
class QxTexture;
class QxTextureChangeUndoRecord;
class QxTexturePixelsUndoRecord;

// A client rectangle to repaint (right and bottom exclusive); empty when
// right <= left or bottom <= top.
struct QxPaintFrameRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
};

class QxPaintFrameForm {
public:
    explicit QxPaintFrameForm(QxPaintSessionHandler& session);
    ~QxPaintFrameForm();
    QxPaintFrameForm(const QxPaintFrameForm&) = delete;
    QxPaintFrameForm& operator=(const QxPaintFrameForm&) = delete;

    // Shows the texture (null: none); refits when automatic, then applies the
    // zoom for the client size.
    void setTexture(QxTexture* texture, int clientWidth, int clientHeight);
    QxTexture* texture() const { return shown; }
    int imageWidth() const { return width; }
    int imageHeight() const { return height; }

    // ---- Zoom and scrolling ----
    double zoom() const { return zoomFactor; }
    bool isAutomatic() const { return automatic; }
    // Zoom commands 50 % … 800 %: automatic off.
    void setZoom(double value, int clientWidth, int clientHeight);
    // Automatic flips; turning it on fits at once.
    void toggleAutomatic(int clientWidth, int clientHeight);
    // The zoom menu item's check: automatic off and |zoom - value| < 5e-5.
    bool isZoomChecked(double value) const;
    // zoom = min((cw - 1) / W, (ch - 1) / H), then applyZoom.
    void fitToWindow(int clientWidth, int clientHeight);
    // Scroll ranges for the zoom, positions 0, the image centred when smaller.
    void applyZoom(int clientWidth, int clientHeight);
    // A resized client area: refits when automatic, else keeps the positions
    // within the new ranges.
    void resize(int clientWidth, int clientHeight);
    // The bar's range maximum; 0 when the bar is hidden.
    int horizontalRange() const { return rangeX; }
    int verticalRange() const { return rangeY; }
    int horizontalPosition() const { return positionX; }
    int verticalPosition() const { return positionY; }
    // A scroll bar moved to position (clamped to its range).
    void scrollTo(bool horizontal, int position);
    int scrollX() const { return firstColumn; }
    int scrollY() const { return firstRow; }
    int originX() const { return leftMargin; }
    int originY() const { return topMargin; }

    // Image column and top-down row under the client point; true inside.
    bool clientToImage(int cx, int cy, int& x, int& t) const;
    // The client rectangle showing the pixels x0 … x1, y0 … y1 (y from the
    // bottom), clipped to the client area; empty when wholly left of or
    // above the visible part.
    QxPaintFrameRect clientRectOfPixels(int x0, int y0, int x1, int y1, int clientWidth,
                                        int clientHeight) const;

    // The paint tool window's tool (pen, spray, colour pick or move).
    int currentTool() const;

    // ---- Mouse; side 1 is the left button, 0 the right one ----
    // Press: ignored while the other button drags. True when a drag started.
    bool press(int side, int cx, int cy);
    // What to repaint after a move or a release.
    QxPaintFrameRect move(int cx, int cy);
    QxPaintFrameRect release(int side, int cx, int cy);
    // The spray's 50 ms tick during a spray drag.
    QxPaintFrameRect sprayTick(int clientWidth, int clientHeight);
    bool isDragging() const { return leftDrag || rightDrag; }
    // The press that started the drag was the spray's (its timer runs).
    bool isSpraying() const { return sprayRecord != nullptr; }
    // The capture was lost: the stroke ends where it is.
    void cancelDrag();

    // ---- Whole-image changes (paste, load) ----
    // Replaces the texture's pixels and alpha plane (an empty alpha: none),
    // keeping its name and other settings, as one history entry. False (and
    // nothing changes) without a texture or with an empty image.
    bool replaceImage(const QxImageBuffer& colour, const QxGrayImage& alpha);

private:
    QxPaintBrush brushFor(int side) const;
    void strokeSegment(int x0, int t0, int x1, int t1, int side);
    void pickAt(int cx, int cy, int side);
    void endStroke(int cx, int cy, int side);
    QxPaintFrameRect spannedRect(int ax, int ay, int bx, int by, int margin) const;

    QxPaintSessionHandler& session;
    QxTexture* shown = nullptr;
    int width = 0;
    int height = 0;
    double zoomFactor = 1.0;
    bool automatic = true;
    int rangeX = 0;
    int rangeY = 0;
    int positionX = 0;
    int positionY = 0;
    int firstColumn = 0;
    int firstRow = 0;
    int leftMargin = 0;
    int topMargin = 0;
    bool leftDrag = false;
    bool rightDrag = false;
    int lastX = 0;
    int lastY = 0;
    int tool = 0;
    int spacingCounter = -1;
    std::unique_ptr<QxTexturePixelsUndoRecord> penRecord;
    std::unique_ptr<QxTextureChangeUndoRecord> sprayRecord;
};

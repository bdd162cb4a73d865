#pragma once
// The pixel work of texture painting, shared by the 3D views and the 2D paint
// frame: circular dabs (solid or with a soft edge), the brush line that
// spaces dabs evenly across the segments of a stroke, the spray burst, the
// colour pick and the backup of a segment's rectangle for undo. Pixels are
// (x, y) with y from the bottom row; colours are 0x00BBGGRR.

#include <cstdint>

class QxImageBuffer;
class QxTexture;
class QxTexturePixelsUndoRecord;

struct QxPaintBrush {
    int size = 10;      // at least 1
    bool blend = false; // soft edge; the spray mixes half and half
    std::uint32_t colour = 0;

    int radius() const { return size / 2 > 1 ? size / 2 : 1; }
    int spacing() const { return size / 4; }
    int margin() const { return size / 2 + 1; }
    int sprayDots() const { return radius() * radius() / 5 > 1 ? radius() * radius() / 5 : 1; }
};

// An inclusive pixel box (not clamped to the image).
struct QxPaintPixelBox {
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;
};

// One dab centred on (x, y); pixels with d² >= r² are left alone.
void stampPaintDab(QxImageBuffer& image, int x, int y, const QxPaintBrush& brush);

// Dabs along the segment, clipped to the image along the true line. counter
// carries the spacing from one segment to the next (-1 starts a stroke with
// a dab). False, nothing drawn, when the segment lies wholly outside.
bool drawPaintBrushLine(QxImageBuffer& image, int x0, int y0, int x1, int y1, int& counter,
                        const QxPaintBrush& brush);

// One burst of dots around (cx, y) from the process-wide quasi-random
// sequence; a dot's position is taken modulo the image size with the sign of
// the dividend, so dots left of or below the image are lost and those past
// the right or top edge wrap. Returns the burst's refresh box (wrapped the
// same way).
QxPaintPixelBox sprayPaintDots(QxImageBuffer& image, int cx, int cy, const QxPaintBrush& brush);

// The part of a painted box the views are sent: each bound taken modulo the
// image size (sign of the dividend), then clamped to the image. A box that
// wrapped across an edge comes back empty (min > max): the whole texture is
// re-sent then. A box at least as wide (high) as the image covers all of it.
QxPaintPixelBox clampPaintRefreshBox(const QxPaintPixelBox& box, int width, int height);

// The colour 0x00BBGGRR of the pixel; false outside the image.
bool pickPaintColour(const QxImageBuffer& image, int x, int y, std::uint32_t& colour);

// Copies the rectangle of the segment's end pixels, grown by margin and
// clamped to the image, into the record. False when it lies outside.
bool backupPaintSegment(QxTexture& texture, int x0, int y0, int x1, int y1, int margin,
                        QxTexturePixelsUndoRecord& record);

// A texture coordinate wrapped into [0, 1).
double wrapPaintCoordinate(double t);

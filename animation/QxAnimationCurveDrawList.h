#pragma once
// What a curve window or a curve preview paints, as a list the Qt window
// replays onto its off-screen image: filled rectangles, 1-pixel polylines,
// lines in inverting raster mode and a centred text. Colours are packed RGB
// with red in the low byte.

#include <string>
#include <vector>

constexpr unsigned curveRgb(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}

struct QxCurvePixel {
    int x = 0;
    int y = 0;
    bool operator==(const QxCurvePixel&) const = default;
};

enum class QxCurveDrawKind {
    fill,        // rectangle x, y, width, height in `colour`
    polyline,    // solid 1-pixel pen of `colour` through `points`
    invertLine,  // the segment points[0] → points[1], destination inverted
    text,        // `text` in `colour`, word-wrapped and centred in the rectangle
};

struct QxCurveDrawItem {
    QxCurveDrawKind kind = QxCurveDrawKind::fill;
    unsigned colour = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<QxCurvePixel> points;
    std::u16string text;
};

struct QxCurveDrawList {
    // False: the window paints nothing at all (no editor, too small).
    bool paint = false;
    int width = 0;
    int height = 0;
    std::vector<QxCurveDrawItem> items;

    void fill(int x, int y, int w, int h, unsigned colour);
    void line(int x0, int y0, int x1, int y1, unsigned colour);
    void polyline(std::vector<QxCurvePixel> points, unsigned colour);
    void invertLine(int x0, int y0, int x1, int y1);
    void text(int x, int y, int w, int h, std::u16string words, unsigned colour);
};

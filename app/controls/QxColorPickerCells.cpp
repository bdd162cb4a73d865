/*
 * Computes the geometry and colours of the colour pickers without drawing any widget. The two
 * builders turn a client rectangle into a list of hexagonal cells, and hitColorCell maps a point
 * back to an index in such a list. The builders must run again when the client rectangle changes,
 * because the cells hold absolute positions. The spectrum is made separately as a finished image,
 * using the same HLS conversion as the hexagon.
 */
#include "app/controls/QxColorPickerCells.h"

#include "app/controls/QxColorConversions.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QRgb snapped(const QColor& color, int tolerance) {
    return qRgb(snapColorComponent(color.red(), tolerance),
                snapColorComponent(color.green(), tolerance),
                snapColorComponent(color.blue(), tolerance));
}

QxColorCell makeCell(int x, int y, int size, QRgb color, bool outline) {
    QxColorCell cell;
    cell.centre = QPoint(x, y);
    cell.size = size;
    cell.color = color;
    cell.paintColor = color;
    cell.outline = outline;
    return cell;
}

} // namespace

QPolygon QxColorCell::shape() const {
    const int h = size / 2;
    // Half the length of a vertical side: a regular hexagon of width w has sides of w / √3. Size
    // 20 gives h 10 and d 5.
    const int d = static_cast<int>(size * 0.57735026) / 2;
    const int x = centre.x();
    const int y = centre.y();
    QPolygon polygon;
    polygon << QPoint(x - h, y - d) << QPoint(x, y - h) << QPoint(x + h, y - d)
            << QPoint(x + h, y + d) << QPoint(x, y + h) << QPoint(x - h, y + d);
    return polygon;
}

bool QxColorCell::contains(const QPoint& point) const {
    // The hexagon is convex and listed clockwise on screen (y downward): the
    // point is inside when it lies on the inner side of every edge.
    const QPolygon polygon = shape();
    const int count = polygon.size();
    for (int i = 0; i < count; ++i) {
        const QPoint a = polygon[i];
        const QPoint b = polygon[(i + 1) % count];
        // The cross product is positive on the inner side of an edge and zero on the edge itself,
        // so only a negative value rules the point out. The products are taken in 64 bits to avoid
        // overflow.
        const long long cross = static_cast<long long>(b.x() - a.x()) * (point.y() - a.y()) -
                                static_cast<long long>(b.y() - a.y()) * (point.x() - a.x());
        if (cross < 0) {
            return false;
        }
    }
    return true;
}

std::vector<QxColorCell> buildHexagonCells(const QRect& client) {
    const int side = std::min(client.width(), client.height());
    const int left = client.left() + (client.width() - side) / 2;
    const int top = client.top() + (client.height() - side) / 2;
    // The widest row has 13 cells: the centre and six on either side.
    const int s = side / 13 + 1;
    const int cx = left + side / 2;
    const int cy = top + side / 2;

    // Steps along the six sides of a ring. The products are truncated toward
    // zero so that every ring closes on its start.
    static constexpr double stepX[6] = {-0.5, -1.0, -0.5, 0.5, 1.0, 0.5};
    static constexpr double stepY[6] = {0.866025, 0.0, -0.866025, -0.866025, 0.0, 0.866025};

    std::vector<QxColorCell> cells;
    std::vector<bool> corner;
    cells.reserve(127);
    corner.reserve(127);
    cells.push_back(makeCell(cx, cy, s, qRgb(255, 255, 255), false));
    corner.push_back(true);

    // Ring n adds 6 * n cells, 126 in all, which with the centre makes the 127 reserved above.
    // Each ring starts at its rightmost cell and runs clockwise on screen.
    for (int ring = 1; ring <= 6; ++ring) {
        // Colours darken outwards, from about 0.96 in ring 1 to about 0.24 in ring 6.
        const double luminance = (7 - ring) / 7.0 + 0.1;
        int x = cx + ring * s;
        int y = cy;
        for (int j = 0; j < 6; ++j) {
            const int dx = static_cast<int>(s * stepX[j]);
            const int dy = static_cast<int>(s * stepY[j]);
            for (int i = 0; i < ring; ++i) {
                // The cell's direction from the centre is its hue, in whole degrees. As y grows
                // downward the angle grows clockwise, and 0 (red) lies to the right; atan2 gives
                // -90 straight up, which becomes 270.
                int degrees =
                    static_cast<int>(std::atan2(y - cy, x - cx) * 180.0 / std::numbers::pi);
                if (degrees < 0) {
                    degrees += 360;
                }
                const QColor color = hlsToColor(degrees / 360.0, luminance, 1.0);
                cells.push_back(makeCell(x, y, s, snapped(color, 16), false));
                // The first cell of each side is a corner of the ring and is left out of the
                // smoothing.
                corner.push_back(i == 0);
                x += dx;
                y += dy;
            }
        }
    }
    corner.back() = true;

    // Smoothing: a side cell that repeats a neighbour's colour reports the
    // average of its two neighbours; it is still painted in its own colour.
    for (std::size_t i = 1; i + 1 < cells.size(); ++i) {
        if (corner[i]) {
            continue;
        }
        // Neighbours are the previous and next cells in list order. Their paintColor is read
        // because the previous cell's color may already be an average, which would otherwise carry
        // on along the side.
        const QRgb before = cells[i - 1].paintColor;
        const QRgb after = cells[i + 1].paintColor;
        const QRgb own = cells[i].paintColor;
        if (own == before || own == after) {
            cells[i].color =
                qRgb((qRed(before) + qRed(after)) / 2, (qGreen(before) + qGreen(after)) / 2,
                     (qBlue(before) + qBlue(after)) / 2);
        }
    }
    return cells;
}

std::vector<QxColorCell> buildGreyCells(const QRect& client) {
    // A client less than 6 pixels high or 13 wide gives no positive size and ends with an empty
    // list. A 300 × 60 client gives min(28, 23) = 23.
    int b = std::min(client.height() / 2 - 2, client.width() / 13);
    if (b <= 0) {
        return {};
    }
    if (b % 2 == 0) {
        ++b;
    }
    const int half = b / 2;
    const int c = client.top() + client.height() / 2;
    // The distance between the two grey rows: three quarters of a cell's height, so the points of
    // one row fit between those of the other. y2 takes the remainder of the halving, which keeps
    // the rows exactly e apart.
    const int e = static_cast<int>(b * 0.57735026 * 1.5);
    const int y1 = c - e / 2;
    const int y2 = c + e - e / 2;

    // Distance from offset to the centre of the last grey. With b 23 and half 11 it is 69 + 154 =
    // 223, and in a client 300 wide the offset is (300 - 22 - 223 - 46) / 2 = 4.
    const int lastFromLeft = 3 * b + 14 * half;
    const int offset = client.left() + (client.width() - 2 * half - lastFromLeft - 2 * b) / 2;

    std::vector<QxColorCell> cells;
    cells.reserve(17);
    cells.push_back(makeCell(offset + b, c, 2 * b, qRgb(255, 255, 255), true));
    int x = 0;
    for (int i = 0; i < 15; ++i) {
        x = offset + 3 * b + i * half;
        // The levels run from 240 down to 30 in steps of 15. The tolerance of 7 changes just one
        // of them, 195, which becomes 192.
        const int level = snapColorComponent(240 - 15 * i, 7);
        cells.push_back(makeCell(x, i % 2 == 0 ? y1 : y2, b, qRgb(level, level, level), false));
    }
    // x still holds the centre of the last grey, from which the black cell is placed.
    cells.push_back(makeCell(x + 2 * half + b - 1, c, 2 * b, qRgb(0, 0, 0), false));
    return cells;
}

// Touching cells can both contain a point on a shared edge; the lower index wins.
int hitColorCell(const std::vector<QxColorCell>& cells, const QPoint& point) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QImage makeSpectrumImage(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    // An empty size or a failed allocation gives a null image, which has no scan lines to write
    // to.
    if (image.isNull()) {
        return image;
    }
    const int width = size.width();
    const int height = size.height();
    // A single-row image would divide by zero; with 1 here its row gets full saturation.
    const double lastRow = height > 1 ? height - 1 : 1;
    for (int y = 0; y < height; ++y) {
        const double saturation = 1.0 - y / lastRow;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // x stays below width, so the hue never reaches 1 and the red of the left edge is not
            // repeated on the right.
            line[x] = hlsToColor(static_cast<double>(x) / width, 0.5, saturation).rgb();
        }
    }
    return image;
}

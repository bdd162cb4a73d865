#pragma once

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <vector>

// One hexagonal cell of the standard-colour pickers.
struct QxColorCell {
    QPoint centre;
    int size = 0;
    QRgb color = 0;      // what a click picks and the selection mark compares with
    QRgb paintColor = 0; // what the cell is filled with (its colour when created)
    bool outline = false;

    // The pointy-top hexagon of the cell.
    QPolygon shape() const;
    // Whether the point lies inside the hexagon (edges included).
    bool contains(const QPoint& point) const;
};

// The 127 cells of the standard-colour hexagon (white centre, then rings 1 to
// 6) inside the centred square of `client`.
std::vector<QxColorCell> buildHexagonCells(const QRect& client);

// The row of greys: a white cell, fifteen greys in a zig-zag and a black cell,
// centred in `client`. Empty when the client is too small to hold a cell.
std::vector<QxColorCell> buildGreyCells(const QRect& client);

// Index of the first cell that contains `point`, or -1.
int hitColorCell(const std::vector<QxColorCell>& cells, const QPoint& point);

// The hue/saturation picture of the spectrum picker: column x has hue
// x / width, saturation rises from 0 on the bottom row to 1 on the top row,
// luminance 0.5.
QImage makeSpectrumImage(const QSize& size);

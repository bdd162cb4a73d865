/*
 * Turns texture-coordinate extents into rectangles for the unit tile, cutting them where they
 * cross a tile border. Triangles are reduced to their bounding extent and go through
 * appendPaintTileRects; height-map rows have each axis cut separately and the pieces combined.
 * Results are appended, so what out already holds stays.
 */
#include "materials/paint/QxPaintUvRects.h"

#include <algorithm>
#include <cmath>

namespace {

void appendPaintRect(std::vector<QxPaintUvRect>& out, double minU, double maxU, double minV,
                     double maxV) {
    // QxPaintUvRect lists its maxima first, so the arguments are reordered here; passing them
    // straight through would invert the rectangle.
    out.push_back({static_cast<float>(maxU), static_cast<float>(maxV), static_cast<float>(minU),
                   static_cast<float>(minV)});
}

// The pieces of one height-map axis: [0, 1] when wider than a tile, else
// cut where the fractional part wraps.
int paintRowAxisPieces(double low, double high, double pieces[2][2]) {
    if (std::fabs(high - low) > 1.0) {
        pieces[0][0] = 0.0;
        pieces[0][1] = 1.0;
        return 1;
    }
    const double g0 = std::fmod(low, 1.0);
    const double g1 = std::fmod(high, 1.0);
    if (g0 <= g1) {
        pieces[0][0] = g0;
        pieces[0][1] = g1;
        return 1;
    }
    // A smaller fraction at the high end means a border was crossed: 0.75 to 1.25 gives [0, 0.25]
    // and [0.75, 1].
    pieces[0][0] = 0.0;
    pieces[0][1] = g1;
    pieces[1][0] = g0;
    pieces[1][1] = 1.0;
    return 2;
}

} // namespace

void appendPaintTileRects(double minU, double maxU, double minV, double maxV,
                          std::vector<QxPaintUvRect>& out) {
    // Subtracting the same whole number from both ends keeps the width and brings the minimum into
    // the first tile: u from -0.25 to 0.5 becomes 0.75 to 1.5, later cut into [0.75, 1] and [0,
    // 0.5].
    const double fu = std::floor(minU);
    const double fv = std::floor(minV);
    minU -= fu;
    maxU -= fu;
    minV -= fv;
    maxV -= fv;
    const bool wideU = maxU > 2.0;
    const bool wideV = maxV > 2.0;
    const bool wrapU = !wideU && maxU > 1.0;
    const bool wrapV = !wideV && maxV > 1.0;
    if (wideU && wideV) {
        appendPaintRect(out, 0.0, 1.0, 0.0, 1.0);
    } else if (wrapU && wrapV) {
        appendPaintRect(out, minU, 1.0, minV, 1.0);
        appendPaintRect(out, minU, 1.0, 0.0, maxV - 1.0);
        appendPaintRect(out, 0.0, maxU - 1.0, minV, 1.0);
        appendPaintRect(out, 0.0, maxU - 1.0, 0.0, maxV - 1.0);
    } else if (wrapU) {
        appendPaintRect(out, minU, 1.0, minV, maxV);
        appendPaintRect(out, 0.0, maxU - 1.0, minV, maxV);
    } else if (wrapV) {
        appendPaintRect(out, minU, maxU, minV, 1.0);
        appendPaintRect(out, minU, maxU, 0.0, maxV - 1.0);
    } else {
        appendPaintRect(out, minU, maxU, minV, maxV);
    }
}

void appendPaintTriangleRects(const float u[3], const float v[3], std::vector<QxPaintUvRect>& out) {
    const float minU = std::min({u[0], u[1], u[2]});
    const float maxU = std::max({u[0], u[1], u[2]});
    const float minV = std::min({v[0], v[1], v[2]});
    const float maxV = std::max({v[0], v[1], v[2]});
    appendPaintTileRects(minU, maxU, minV, maxV, out);
}

void appendPaintHeightRowRects(double uLow, double uHigh, double vLow, double vHigh,
                               std::vector<QxPaintUvRect>& out) {
    double uPieces[2][2];
    double vPieces[2][2];
    const int uCount = paintRowAxisPieces(uLow, uHigh, uPieces);
    const int vCount = paintRowAxisPieces(vLow, vHigh, vPieces);
    // Each u piece is paired with each v piece, so a row cut on both axes gives four rectangles.
    for (int i = 0; i < uCount; ++i)
        for (int j = 0; j < vCount; ++j)
            appendPaintRect(out, uPieces[i][0], uPieces[i][1], vPieces[j][0], vPieces[j][1]);
}

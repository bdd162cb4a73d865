#pragma once
// Texture-coordinate rectangles of painted faces, split at the texture's tile
// borders so that each piece lies inside the unit square (or covers it), as
// the per-texture quadtrees of 3D painting hold them.

#include <vector>

// One rectangle in texture coordinates, single precision.
struct QxPaintUvRect {
    float maxU = 0.0f;
    float maxV = 0.0f;
    float minU = 0.0f;
    float minV = 0.0f;
};

// The extent of a triangle's (or of a pixel box's) coordinates, shifted into
// the tile at the origin: the unit square when both axes span more than two
// tiles, two or four pieces across the tile border, else one rectangle. An
// axis wider than two tiles while the other is not keeps its extent.
void appendPaintTileRects(double minU, double maxU, double minV, double maxV,
                          std::vector<QxPaintUvRect>& out);

// The pieces of a triangle's three corners (taken in single precision).
void appendPaintTriangleRects(const float u[3], const float v[3], std::vector<QxPaintUvRect>& out);

// The pieces of one height-map row (low <= high on both axes): an axis wider
// than one tile covers it, else it is cut where its fractional parts wrap.
void appendPaintHeightRowRects(double uLow, double uHigh, double vLow, double vHigh,
                               std::vector<QxPaintUvRect>& out);

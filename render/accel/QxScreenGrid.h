#pragma once
// Uniform grid of cols x rows cells over the image-plane footprints of the
// render primitives, for primary rays: a query at an image point hands out the
// primitives whose rectangle contains it, in the cell's stored order. Filing in
// ascending key order leaves every cell in descending key order (new nodes go
// to the front), so a search stops at the first key below its bound.
// Filled on one thread; queried by any number of threads at once.

#include "render/accel/QxScreenRect.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// Columns and rows for `rectangleCount` rectangles over a padded extent of
// width x height: about one cell per five rectangles (at most 10000), nearly
// square cells.
struct QxScreenGridSize {
    std::int32_t cols = 1;
    std::int32_t rows = 1;
};
QxScreenGridSize computeScreenGridSize(std::size_t rectangleCount, double width, double height);

class QxScreenGrid {
public:
    // The grid spans [0, width] x [0, height] in grid coordinates.
    QxScreenGrid(std::int32_t cols, std::int32_t rows, float width, float height);
    virtual ~QxScreenGrid() = default;
    QxScreenGrid(const QxScreenGrid&) = delete;
    QxScreenGrid& operator=(const QxScreenGrid&) = delete;

    // Files the rectangle into every cell it overlaps. Always true.
    bool insert(float maxX, float maxY, float key, float minX, float minY, std::int32_t index);
    // How many cells insert files the rectangle into, and the bytes it takes
    // for the rectangle and for each cell: a filing sized before it is made.
    std::uint64_t cellsCovered(float maxX, float maxY, float minX, float minY) const;
    static constexpr std::size_t rectangleBytes = sizeof(QxScreenRect);
    static constexpr std::size_t nodeBytes = sizeof(QxScreenCellNode);
    // Starts a query at (x, y); false for a point outside the grid or an empty
    // cell, and the query is then not to be used.
    bool beginQuery(float x, float y, QxScreenQuery& query) const;
    // The next rectangle of the cell that contains the query point: its index
    // and key. The result is bound <= key; false with nothing written when the
    // list is used up.
    bool next(QxScreenQuery& query, float& key, std::int32_t& index, float bound) const;

    std::int32_t getCols() const { return cols; }
    std::int32_t getRows() const { return rows; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }

private:
    // The cells [i0, i1) x [j0, j1) a rectangle overlaps.
    struct CellRange {
        std::int32_t i0, j0, i1, j1;
    };
    CellRange cellRange(float maxX, float maxY, float minX, float minY) const;

    std::int32_t cols;
    std::int32_t rows;
    float width;
    float height;
    float kx;
    float ky;
    std::deque<QxScreenRect> rects;
    std::deque<QxScreenCellNode> nodes;
    std::vector<const QxScreenCellNode*> cells;
};

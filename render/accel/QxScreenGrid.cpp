/*
 * Sorts screen rectangles into a uniform grid of cells so that a point query tests just those
 * listed in its own cell. insert links a node into each covered cell; beginQuery picks the cell's
 * list and next walks it from the newest entry to the oldest. Both sides scale by kx and ky, so a
 * point and a rectangle around it agree on the cell.
 */
#include "render/accel/QxScreenGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(value) limited to 0..limit (NaN gives 0).
std::int32_t truncatedIn(float value, std::int32_t limit) {
    if (!(value > 0.0f)) {
        return 0;
    }
    // Checked before the cast, since converting a float beyond the integer's range is undefined.
    if (value >= static_cast<float>(limit)) {
        return limit;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t atLeastOne(double value) {
    if (!(value >= 1.0)) {
        return 1;
    }
    return static_cast<std::int32_t>(std::min(value, 1e6));
}

} // namespace

QxScreenGridSize computeScreenGridSize(std::size_t rectangleCount, double width, double height) {
    const double aspect = height / width;
    // About five rectangles per cell, at most 10000 cells aimed at: 1000 rectangles on 200 x 100
    // give target 200, aspect 0.5, 20 columns and 10 rows.
    const std::size_t target = std::min<std::size_t>(rectangleCount / 5, 10000);
    QxScreenGridSize size;
    size.cols = atLeastOne(std::sqrt(static_cast<double>(target) / aspect));
    size.rows = atLeastOne(size.cols * aspect);
    return size;
}

QxScreenGrid::QxScreenGrid(std::int32_t c, std::int32_t r, float w, float h)
    : cols(c), rows(r), width(w), height(h),
      kx(static_cast<float>(static_cast<std::uint32_t>(c)) / w),
      ky(static_cast<float>(static_cast<std::uint32_t>(r)) / h),
      cells(static_cast<std::size_t>(c) * static_cast<std::size_t>(r), nullptr) {}

QxScreenGrid::CellRange QxScreenGrid::cellRange(float maxX, float maxY, float minX,
                                                float minY) const {
    // The end is exclusive: with kx 0.5, x from 3 to 8 gives columns 1 up to but not including 5.
    const float xEnd = std::trunc(maxX * kx) + 1.0f;
    const float yEnd = std::trunc(maxY * ky) + 1.0f;
    return {truncatedIn(minX * kx, cols), truncatedIn(minY * ky, rows), truncatedIn(xEnd, cols),
            truncatedIn(yEnd, rows)};
}

std::uint64_t QxScreenGrid::cellsCovered(float maxX, float maxY, float minX, float minY) const {
    const CellRange r = cellRange(maxX, maxY, minX, minY);
    // A negative difference would turn into a huge unsigned count below.
    if (r.i1 <= r.i0 || r.j1 <= r.j0)
        return 0;
    return static_cast<std::uint64_t>(r.i1 - r.i0) * static_cast<std::uint64_t>(r.j1 - r.j0);
}

bool QxScreenGrid::insert(float maxX, float maxY, float key, float minX, float minY,
                          std::int32_t index) {
    const auto [i0, j0, i1, j1] = cellRange(maxX, maxY, minX, minY);
    rects.push_back({maxX, maxY, minX, minY, index});
    // Nodes point at this element and at each other, so rects and nodes must keep their elements
    // in place while growing.
    const QxScreenRect* rect = &rects.back();
    for (std::int32_t j = j0; j < j1; ++j) {
        for (std::int32_t i = i0; i < i1; ++i) {
            const QxScreenCellNode*& head = cells[static_cast<std::size_t>(j) * cols + i];
            nodes.push_back({key, rect, head});
            head = &nodes.back();
        }
    }
    return true;
}

bool QxScreenGrid::beginQuery(float x, float y, QxScreenQuery& query) const {
    const float fx = x * kx, fy = y * ky;
    // Truncation toward zero: -1 < fx < 0 is column 0.
    if (!(fx > -1.0f && fx < static_cast<float>(cols) && fy > -1.0f &&
          fy < static_cast<float>(rows))) {
        return false;
    }
    const std::int32_t i = static_cast<std::int32_t>(fx);
    const std::int32_t j = static_cast<std::int32_t>(fy);
    const QxScreenCellNode* head = cells[static_cast<std::size_t>(j) * cols + i];
    if (head == nullptr) {
        return false;
    }
    query = {x, y, head};
    return true;
}

bool QxScreenGrid::next(QxScreenQuery& query, float& key, std::int32_t& index, float bound) const {
    while (query.node != nullptr) {
        const QxScreenCellNode* node = query.node;
        query.node = node->next;
        const QxScreenRect& r = *node->rect;
        if (r.minX <= query.x && query.x <= r.maxX && r.minY <= query.y && query.y <= r.maxY) {
            index = r.index;
            key = node->key;
            // False also ends the walk at the first containing rectangle whose key is below bound;
            // if keys were inserted in ascending order, the remaining ones cannot be higher.
            return bound <= key;
        }
    }
    return false;
}

/*
 * Tries the grid first and, only when it declines, bulk-builds a quadtree from the boxes, with
 * each box's index as payload so that both report the same numbers. A null tree_ is what later
 * sends anyOverlapping to the grid.
 */
#include "geometry/QxSegmentBoxSearch.h"

QxSegmentBoxSearch::QxSegmentBoxSearch(const std::vector<Box>& boxes, const Box& bounds) {
    if (grid_.build(boxes)) {
        return;
    }
    tree_ = std::make_unique<QxQuadTree<std::int32_t>>(bounds.maxX, bounds.maxY, bounds.minX,
                                                       bounds.minY);
    std::vector<float> maxX(boxes.size()), maxY(boxes.size());
    std::vector<float> minX(boxes.size()), minY(boxes.size());
    std::vector<std::int32_t> payloads(boxes.size());
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        maxX[k] = boxes[k].maxX;
        maxY[k] = boxes[k].maxY;
        minX[k] = boxes[k].minX;
        minY[k] = boxes[k].minY;
        payloads[k] = static_cast<std::int32_t>(k);
    }
    // One bulk build answers the queries as single insertions would.
    tree_->build(maxX, maxY, minX, minY, payloads);
}

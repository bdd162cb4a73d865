#pragma once
// Answers "does some segment box overlapping q pass this test" over a fixed
// set of boxes: through the grid for many short segments, through a quadtree
// where the grid declines (many long segments, boxes not finite). Both report
// exactly the overlapping boxes, so the answer does not depend on which one
// serves.

#include "geometry/QxQuadTree.h"
#include "geometry/QxSegmentBoxGrid.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class QxSegmentBoxSearch {
public:
    using Box = QxSegmentBoxGrid::Box;

    // Indexes `boxes`, which must outlive the search; `bounds` holds every box
    // and sizes the tree.
    QxSegmentBoxSearch(const std::vector<Box>& boxes, const Box& bounds);

    // Calls visit(j) for boxes j that overlap q (borders included) until it
    // returns true; true then.
    template <typename Visit> bool anyOverlapping(const Box& q, Visit&& visit) {
        if (!tree_) {
            return grid_.anyOverlapping(q, visit);
        }
        found_.clear();
        tree_->query(found_, q.maxX, q.maxY, q.minX, q.minY, 2);
        return std::any_of(found_.begin(), found_.end(), visit);
    }

private:
    QxSegmentBoxGrid grid_;
    std::unique_ptr<QxQuadTree<std::int32_t>> tree_;
    std::vector<std::int32_t> found_;
};

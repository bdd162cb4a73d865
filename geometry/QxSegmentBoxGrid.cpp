/*
 * Sorts box indices into hashed cells with a two-pass counting sort. The common extent and mean
 * size of the boxes fix the origin and cell side, then each box is either counted for the cells it
 * covers or set aside in large_. The last passes lay the indices out in items_ bucket by bucket,
 * with start_ marking where each bucket begins for anyOverlapping.
 */
#include "geometry/QxSegmentBoxGrid.h"

#include <algorithm>
#include <cmath>

bool QxSegmentBoxGrid::build(const std::vector<Box>& boxes) {
    *this = QxSegmentBoxGrid();
    if (boxes.empty()) {
        return false;
    }
    double minX = boxes[0].minX, minY = boxes[0].minY;
    double maxX = boxes[0].maxX, maxY = boxes[0].maxY;
    double sizeSum = 0.0;
    for (const Box& b : boxes) {
        if (!std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) ||
            !std::isfinite(b.maxY) || b.minX > b.maxX || b.minY > b.maxY) {
            return false;
        }
        minX = std::min(minX, static_cast<double>(b.minX));
        minY = std::min(minY, static_cast<double>(b.minY));
        maxX = std::max(maxX, static_cast<double>(b.maxX));
        maxY = std::max(maxY, static_cast<double>(b.maxY));
        sizeSum += std::max(static_cast<double>(b.maxX) - b.minX, static_cast<double>(b.maxY) - b.minY);
    }
    // Twice the mean size: a box meets about two cells per axis, and a cell
    // holds a few boxes. The floor keeps cell numbers well inside 64 bits.
    const double extent = std::max(maxX - minX, maxY - minY);
    const double cell = std::max(2.0 * sizeSum / static_cast<double>(boxes.size()), extent * 0x1p-30);
    originX_ = minX;
    originY_ = minY;
    cell_ = cell > 0.0 ? cell : 1.0;
    // The extra cell takes the far edge: with extent 10 and cell 2 the maximum falls at 10 / 2 =
    // 5, so columns 0 to 5 make 6.
    columns_ = static_cast<std::int64_t>((maxX - minX) / cell_) + 1;
    rows_ = static_cast<std::int64_t>((maxY - minY) / cell_) + 1;

    constexpr std::int64_t cellLimit = 64;
    constexpr std::size_t largeLimit = 16;
    // Needs the origin, cell side and counts set above. Neither count passes 2^30 + 1, so the
    // product fits 64 bits.
    const auto cellsOf = [this](const Box& b) {
        return (column(b.maxX) - column(b.minX) + 1) * (row(b.maxY) - row(b.minY) + 1);
    };
    std::size_t references = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::int64_t cells = cellsOf(boxes[i]);
        if (cells <= cellLimit) {
            references += static_cast<std::size_t>(cells);
        } else if (large_.size() < largeLimit) {
            large_.push_back(static_cast<std::int32_t>(i));
        } else {
            *this = QxSegmentBoxGrid();
            return false;
        }
    }
    // A power of two lets mask_ stand in for a modulo. For 100 boxes this gives 256 buckets,
    // bucketBits 8 and blockBits_ 4, so 4 bits of x and 4 of y fill the mask.
    std::size_t buckets = 1;
    int bucketBits = 0;
    while (buckets < 2 * boxes.size()) {
        buckets *= 2;
        ++bucketBits;
    }
    mask_ = buckets - 1;
    blockBits_ = std::min(16, (bucketBits + 1) / 2);
    start_.assign(buckets + 1, 0);
    // Calls f(box, bucket) for every cell of each box in the grid.
    const auto forEachCell = [&](auto&& f) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (cellsOf(b) > cellLimit) {
                continue;
            }
            for (std::int64_t y = row(b.minY); y <= row(b.maxY); ++y) {
                for (std::int64_t x = column(b.minX); x <= column(b.maxX); ++x) {
                    f(i, bucketOf(x, y));
                }
            }
        }
    };
    // Counts go one slot ahead so that the running sum turns them into starts: counts 2, 0, 3
    // become 0, 2, 2, 5.
    forEachCell([&](std::size_t, std::size_t bucket) { ++start_[bucket + 1]; });
    for (std::size_t k = 1; k < start_.size(); ++k) {
        start_[k] += start_[k - 1];
    }
    items_.resize(references);
    // Write positions that advance per bucket, since start_ must keep its values for the queries.
    std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
    forEachCell([&](std::size_t i, std::size_t bucket) {
        items_[fill[bucket]++] = static_cast<std::int32_t>(i);
    });
    boxes_ = &boxes;
    return true;
}

#pragma once
// Planar index of the boxes (single precision, closed) of many short segments,
// such as the edges of an outline: a uniform grid of cells whose side follows
// the boxes' mean size, mapped onto about two buckets per box, so that cells
// stay few per box and boxes few per cell even where the segments crowd along
// a curve. A query reports every box that overlaps it exactly once, in the
// cell that holds the lower-left corner of the two boxes' overlap. The few
// boxes that would cover many cells (an outer frame around small holes) are
// kept aside and tested by every query; where there are more of them, build()
// declines and the caller keeps a tree.

#include <cstddef>
#include <cstdint>
#include <vector>

class QxSegmentBoxGrid {
public:
    struct Box {
        float maxX, maxY, minX, minY;
    };

    // Indexes `boxes`, which must outlive the grid or the next build. False,
    // indexing nothing, for no boxes, a box that is inverted or not finite,
    // or more than 16 boxes that cover more than 64 cells each.
    bool build(const std::vector<Box>& boxes);

    // Calls visit(j) for every box j that overlaps q (borders included) until
    // it returns true; true then.
    template <typename Visit> bool anyOverlapping(const Box& q, Visit&& visit) const {
        if (boxes_ == nullptr) {
            return false;
        }
        const std::vector<Box>& boxes = *boxes_;
        const std::int64_t x0 = column(q.minX), x1 = column(q.maxX);
        const std::int64_t y0 = row(q.minY), y1 = row(q.maxY);
        for (std::int64_t y = y0; y <= y1; ++y) {
            for (std::int64_t x = x0; x <= x1; ++x) {
                const std::size_t bucket = bucketOf(x, y);
                for (std::size_t k = start_[bucket]; k < start_[bucket + 1]; ++k) {
                    const std::int32_t j = items_[k];
                    const Box& b = boxes[static_cast<std::size_t>(j)];
                    if (b.maxX < q.minX || b.maxY < q.minY || b.minX > q.maxX || b.minY > q.maxY) {
                        continue;
                    }
                    // Another cell of the query reports it (or shares the bucket).
                    if (column(b.minX > q.minX ? b.minX : q.minX) != x ||
                        row(b.minY > q.minY ? b.minY : q.minY) != y) {
                        continue;
                    }
                    if (visit(j)) {
                        return true;
                    }
                }
            }
        }
        for (const std::int32_t j : large_) {
            const Box& b = boxes[static_cast<std::size_t>(j)];
            if (!(b.maxX < q.minX || b.maxY < q.minY || b.minX > q.maxX || b.minY > q.maxY) &&
                visit(j)) {
                return true;
            }
        }
        return false;
    }

private:
    // Cell coordinates, clamped to the grid (NaN and the far side included).
    std::int64_t column(float v) const {
        return clamp((static_cast<double>(v) - originX_) / cell_, columns_);
    }
    std::int64_t row(float v) const {
        return clamp((static_cast<double>(v) - originY_) / cell_, rows_);
    }
    static std::int64_t clamp(double k, std::int64_t count) {
        if (!(k > 0.0)) {
            return 0;
        }
        return k < static_cast<double>(count) ? static_cast<std::int64_t>(k) : count - 1;
    }
    // The low bits of the cell's Morton code, so that the cells of one
    // stretch of outline share cache lines, whose block of cells is moved by
    // a hash of the higher bits: blocks far apart rarely share buckets.
    std::size_t bucketOf(std::int64_t x, std::int64_t y) const {
        const auto ux = static_cast<std::uint64_t>(x);
        const auto uy = static_cast<std::uint64_t>(y);
        const std::uint64_t block = (ux >> blockBits_) * 0x9E3779B97F4A7C15ull ^
                                    (uy >> blockBits_) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>((spread(ux) | spread(uy) << 1) ^ (block >> 32)) & mask_;
    }
    // The low 16 bits of v on the even bit positions.
    static std::uint64_t spread(std::uint64_t v) {
        v &= 0xFFFF;
        v = (v | v << 8) & 0x00FF00FFull;
        v = (v | v << 4) & 0x0F0F0F0Full;
        v = (v | v << 2) & 0x33333333ull;
        return (v | v << 1) & 0x55555555ull;
    }

    const std::vector<Box>* boxes_ = nullptr;
    double originX_ = 0.0;
    double originY_ = 0.0;
    double cell_ = 1.0;
    std::int64_t columns_ = 1;
    std::int64_t rows_ = 1;
    std::uint64_t mask_ = 0;
    int blockBits_ = 0; // cell bits per axis that the Morton part holds
    std::vector<std::size_t> start_{0, 0};
    std::vector<std::int32_t> items_;
    std::vector<std::int32_t> large_; // boxes outside the grid
};

/*
 * Finds an existing vertex close enough to share with a new corner, or appends the corner to the
 * caller's vector. A vertex is filed under the one grid cell that holds it, while a query looks
 * through the cells its tolerance cube touches plus the list of vertices without a cell. The
 * stored numbers are positions in that vector, so an index has to serve the same vector from empty
 * onwards, with no other code adding or reordering entries.
 */
#include "commands/QxCornerMergeIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells twice the tolerance wide: a query cube meets at most two per axis.
// Coordinates beyond this many cells from the origin are not indexed (they
// cannot be told apart at the tolerance anyway and stay separate vertices).
constexpr double farthestCell = 1e15;

double coordinate(const Qx3DPoint& p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

} // namespace

std::size_t QxCornerMergeIndex::CellHash::operator()(const CellKey& k) const noexcept {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

QxCornerMergeIndex::QxCornerMergeIndex(double tolerance)
    : tolerance_(tolerance), cellSize_(2.0 * tolerance) {}

bool QxCornerMergeIndex::cellOf(double value, std::int64_t& cell) const {
    const double scaled = std::floor(value / cellSize_);
    // Negated so that NaN fails too; the bound also keeps the cast to a 64-bit integer in range.
    if (!(std::fabs(scaled) < farthestCell))
        return false;
    cell = static_cast<std::int64_t>(scaled);
    return true;
}

int QxCornerMergeIndex::walkedAxis() const {
    const double e[3] = {max_[0] - min_[0], max_[1] - min_[1], max_[2] - min_[2]};
    return (e[0] > e[1] && e[0] > e[2]) ? 0 : e[1] > e[2] ? 1 : 2;
}

int QxCornerMergeIndex::addVertex(std::vector<Qx3DPoint>& vertices, const Qx3DPoint& point) {
    const double c[3] = {point.x, point.y, point.z};
    const int axis = walkedAxis();
    int best = -1;
    double bestKey = 0.0;
    const auto consider = [&](int index) {
        const Qx3DPoint& q = vertices[static_cast<std::size_t>(index)];
        const double v[3] = {q.x, q.y, q.z};
        // A NaN on either side fails this test, so a point with one merges with nothing and is
        // appended as a new vertex.
        for (int i = 0; i < 3; ++i)
            if (!(v[i] >= c[i] - tolerance_ && v[i] <= c[i] + tolerance_))
                return;
        const double key = coordinate(q, axis);
        // Cells are visited in grid order, not by age, so a tie needs the index comparison to keep
        // the earliest vertex.
        if (best < 0 || key < bestKey || (key == bestKey && index < best)) {
            best = index;
            bestKey = key;
        }
    };

    std::int64_t low[3];
    std::int64_t high[3];
    bool indexed = true;
    // With tolerance 0.5 the cells are 1 wide: a coordinate of 2.3 gives the range 1.8 to 2.8,
    // hence cells 1 to 2.
    for (int i = 0; i < 3 && indexed; ++i)
        indexed = cellOf(c[i] - tolerance_, low[i]) && cellOf(c[i] + tolerance_, high[i]);
    if (indexed) {
        for (std::int64_t x = low[0]; x <= high[0]; ++x)
            for (std::int64_t y = low[1]; y <= high[1]; ++y)
                for (std::int64_t z = low[2]; z <= high[2]; ++z) {
                    const auto cell = cells_.find(CellKey{x, y, z});
                    if (cell != cells_.end())
                        for (const int index : cell->second)
                            consider(index);
                }
        for (const int index : unindexed_)
            consider(index);
    } else {
        for (int index = 0; index < static_cast<int>(vertices.size()); ++index)
            consider(index);
    }
    if (best >= 0)
        return best;

    const int index = static_cast<int>(vertices.size());
    vertices.push_back(point);
    for (int i = 0; i < 3; ++i) {
        // The stored bound has to be the first argument: std::max and std::min return it when the
        // comparison with a NaN is false.
        max_[i] = std::max(max_[i], c[i]);
        min_[i] = std::min(min_[i], c[i]);
    }
    std::int64_t cell[3];
    if (cellOf(c[0], cell[0]) && cellOf(c[1], cell[1]) && cellOf(c[2], cell[2]))
        cells_[CellKey{cell[0], cell[1], cell[2]}].push_back(index);
    else
        unindexed_.push_back(index);
    return index;
}

/*
 * Buckets centres into cubic cells with edges as long as the reach, so a query costs one hash
 * lookup. Building turns each used centre into a range of cells, sizes the hash table from the
 * total number of cells visited, then walks the ranges twice, first to count and then to write
 * indices into one shared array. Queries use the same cell rounding as the build, so both agree on
 * cell numbers.
 */
#include "geometry/QxReachGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell numbers stay well inside the exactly representable integers, and
// squared distances between placed points stay finite.
constexpr double reachGridMaxCell = 4.5e15;
constexpr double reachGridMaxCoordinate = 1e150;

// The final shift folds high bits into the low ones, the part that findSlot keeps.
std::uint64_t reachGridHash(std::int64_t x, std::int64_t y, std::int64_t z) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h ^ (h >> 29);
}

} // namespace

void QxReachGrid::clear() {
    slots_.clear();
    entries_.clear();
}

bool QxReachGrid::cellOf(double v, std::int64_t& out) const {
    // Negating the comparison makes NaN fail too, so it never reaches the integer cast.
    if (!(std::abs(v) < reachGridMaxCoordinate))
        return false;
    const double c = std::floor(v * inverseCellSize_);
    if (!(std::abs(c) < reachGridMaxCell))
        return false;
    out = static_cast<std::int64_t>(c);
    return true;
}

// Linear probing that stops at the key's slot or the first free one. The table must not be empty;
// build leaves at least half of it free, so the loop ends.
std::size_t QxReachGrid::findSlot(const CellKey& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = static_cast<std::size_t>(reachGridHash(key.x, key.y, key.z)) & mask;
    while (slots_[s].end >= 0 && !(slots_[s].key == key))
        s = (s + 1) & mask;
    return s;
}

bool QxReachGrid::build(const std::vector<Qx3DPoint>& centres, const std::vector<char>& use,
                        double reach) {
    clear();
    if (!std::isfinite(reach) || !(reach > 0.0))
        return false;
    inverseCellSize_ = 1.0 / reach;
    // A centre's box is widened by a little more than the rounding of the
    // distances and cell numbers can move a point across a cell border.
    struct Range {
        std::int64_t lo[3];
        std::int64_t hi[3];
    };
    std::vector<Range> ranges(centres.size());
    std::size_t cellVisits = 0;
    for (std::size_t k = 0; k < centres.size(); ++k) {
        if (!use.empty() && !use[k])
            continue;
        const double c[3] = {centres[k].x, centres[k].y, centres[k].z};
        Range& r = ranges[k];
        for (int i = 0; i < 3; ++i) {
            if (!(std::abs(c[i]) < reachGridMaxCoordinate)) {
                clear();
                return false;
            }
            // With reach 2 and a centre at x = 5, the box runs from just under 3 to just over 7,
            // hence cells 1 to 3. Limiting the pad to 1.25 reaches keeps a centre within four
            // cells per axis.
            const double pad = reach * (1.0 + 1e-6) + std::abs(c[i]) * 1e-12;
            if (pad > 1.25 * reach || !cellOf(c[i] - pad, r.lo[i]) ||
                !cellOf(c[i] + pad, r.hi[i])) {
                clear();
                return false;
            }
        }
        cellVisits += static_cast<std::size_t>((r.hi[0] - r.lo[0] + 1) * (r.hi[1] - r.lo[1] + 1) *
                                               (r.hi[2] - r.lo[2] + 1));
    }
    std::size_t size = 16;
    while (size < 2 * cellVisits)
        size *= 2;
    slots_.assign(size, Slot{});
    // First pass: count the centres of each cell; second: fill them in
    // ascending order.
    auto forEachCell = [&](auto&& visit) {
        for (std::size_t k = 0; k < centres.size(); ++k) {
            if (!use.empty() && !use[k])
                continue;
            const Range& r = ranges[k];
            for (std::int64_t x = r.lo[0]; x <= r.hi[0]; ++x)
                for (std::int64_t y = r.lo[1]; y <= r.hi[1]; ++y)
                    for (std::int64_t z = r.lo[2]; z <= r.hi[2]; ++z)
                        visit(CellKey{x, y, z}, static_cast<int>(k));
        }
    };
    forEachCell([&](const CellKey& key, int) {
        Slot& slot = slots_[findSlot(key)];
        if (slot.end < 0) {
            slot.key = key;
            slot.end = 0;
        }
        ++slot.end; // the count for now
    });
    int next = 0;
    // Counts become offsets: counts 2 and 3 give begins 0 and 2. Resetting end to begin keeps it
    // non-negative, so the slot still reads as occupied while end serves as the write cursor.
    for (Slot& slot : slots_) {
        if (slot.end < 0)
            continue;
        slot.begin = next;
        next += slot.end;
        slot.end = slot.begin;
    }
    entries_.resize(static_cast<std::size_t>(next));
    forEachCell([&](const CellKey& key, int k) {
        Slot& slot = slots_[findSlot(key)];
        entries_[static_cast<std::size_t>(slot.end++)] = k;
    });
    return true;
}

// The span points into entries_, so it lasts only until the next build. On false, centres is left
// unchanged.
bool QxReachGrid::find(const Qx3DPoint& p, std::span<const int>& centres) const {
    CellKey key;
    if (slots_.empty() || !cellOf(p.x, key.x) || !cellOf(p.y, key.y) || !cellOf(p.z, key.z))
        return false;
    const Slot& slot = slots_[findSlot(key)];
    if (slot.end < 0)
        centres = {};
    else
        centres = std::span<const int>(entries_.data() + slot.begin,
                                       static_cast<std::size_t>(slot.end - slot.begin));
    return true;
}

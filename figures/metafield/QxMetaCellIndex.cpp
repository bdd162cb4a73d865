/*
 * Stores each cell in a list entry that three ordered maps point to, one map per axis. List nodes
 * do not move, so the maps can hold plain entry pointers, and each entry keeps its own positions
 * for direct removal. A box query walks one map over that axis's bounds and tests the full box per
 * entry. Cells come in through build(), which also refreshes the range that walkAxis uses to
 * choose the map.
 */
#include "figures/metafield/QxMetaCellIndex.h"

bool QxMetaCellIndex::build(const std::vector<int>& is, const std::vector<int>& js,
                            const std::vector<int>& ks,
                            std::vector<std::unique_ptr<QxMetaCell>>& cells) {
    const std::size_t n = cells.size();
    if (n == 0 || is.size() != n || js.size() != n || ks.size() != n) {
        return false;
    }
    // Entries made so far, and the axis maps the newest is in.
    std::size_t made = 0;
    std::size_t axes = 0;
    try {
        for (std::size_t p = 0; p < n; ++p) {
            entries_.emplace_back();
            ++made;
            // Reset only once the new entry exists: if emplace_back throws, axes is still 3, which
            // is right for the entry before it.
            axes = 0;
            Entry& e = entries_.back();
            e.i = is[p];
            e.j = js[p];
            e.k = ks[p];
            e.cell = std::move(cells[p]);
            e.listPosition = std::prev(entries_.end());
            const std::array<int, 3> keys{e.i, e.j, e.k};
            for (; axes < 3; ++axes)
                e.axisPositions[axes] = maps_[axes].emplace(keys[axes], &e);
        }
    } catch (...) {
        // The entries made here go again, newest first, and their cells back
        // to the list: the index and the list are as they were.
        for (; made > 0; --made, axes = 3) {
            Entry& e = entries_.back();
            // Touches just the maps the entry got into. If the third cell fails on the k map, made
            // is 3 and axes is 2, so its i and j positions are erased; the two older entries are
            // then erased from all three maps.
            for (std::size_t a = 0; a < axes; ++a)
                maps_[a].erase(e.axisPositions[a]);
            cells[made - 1] = std::move(e.cell);
            entries_.pop_back();
        }
        throw;
    }
    cells.clear();
    updateRange();
    return true;
}

// The stored range keeps its old numbers until the next successful build replaces them.
void QxMetaCellIndex::clear() {
    for (AxisMap& m : maps_) {
        m.clear();
    }
    entries_.clear();
}

std::vector<QxMetaCell*> QxMetaCellIndex::listCells() const {
    std::vector<QxMetaCell*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) {
        out.push_back(e.cell.get());
    }
    return out;
}

void QxMetaCellIndex::updateRange() {
    for (std::size_t a = 0; a < 3; ++a) {
        if (maps_[a].empty()) {
            continue;
        }
        // The maps are ordered by key, so their first and last entries hold the extremes. Indices
        // from 2 to 6 give the reciprocal 0.25.
        minimum_[a] = maps_[a].begin()->first;
        maximum_[a] = maps_[a].rbegin()->first;
        if (maximum_[a] != minimum_[a]) {
            reciprocal_[a] = 1.0 / (static_cast<double>(maximum_[a]) - minimum_[a]);
        }
    }
}

// The indices are read out before build() moves the cells away, so no pointer in the list may be
// null.
bool QxMetaCellIndex::insertCells(std::vector<std::unique_ptr<QxMetaCell>>& cells) {
    std::vector<int> is;
    std::vector<int> js;
    std::vector<int> ks;
    is.reserve(cells.size());
    js.reserve(cells.size());
    ks.reserve(cells.size());
    for (const auto& cell : cells) {
        is.push_back(cell->i);
        js.push_back(cell->j);
        ks.push_back(cell->k);
    }
    return build(is, js, ks, cells);
}

// Estimates per axis how much of the stored range the box covers. With ranges 0..10, 0..20 and
// 0..5, a box from 0 to 5 on each axis gives 0.5, 0.25 and 1, so j is walked. An axis with a
// single index gets a huge share, because walking it would visit every cell. Ties go to the later
// axis. The choice affects the cost and order of a query, not which cells it finds.
int QxMetaCellIndex::walkAxis(const std::array<int, 3>& low, const std::array<int, 3>& high) const {
    std::array<double, 3> share{};
    for (std::size_t a = 0; a < 3; ++a) {
        share[a] = maximum_[a] == minimum_[a]
                       ? 9999999999.0
                       : (static_cast<double>(high[a]) - low[a]) * reciprocal_[a];
    }
    if (share[0] < share[1] && share[0] < share[2]) {
        return 0;
    }
    return share[1] < share[2] ? 1 : 2;
}

namespace {

bool inBox(const QxMetaCellIndex::Entry& e, const std::array<int, 3>& low,
           const std::array<int, 3>& high) {
    return e.i >= low[0] && e.i <= high[0] && e.j >= low[1] && e.j <= high[1] && e.k >= low[2] &&
           e.k <= high[2];
}

} // namespace

std::vector<QxMetaCell*> QxMetaCellIndex::cellsInBox(const std::array<int, 3>& low,
                                                     const std::array<int, 3>& high) const {
    std::vector<QxMetaCell*> out;
    if (entries_.empty()) {
        return out;
    }
    const auto a = static_cast<std::size_t>(walkAxis(low, high));
    const auto end = maps_[a].upper_bound(high[a]);
    for (auto it = maps_[a].lower_bound(low[a]); it != end; ++it) {
        if (inBox(*it->second, low, high)) {
            out.push_back(it->second->cell.get());
        }
    }
    return out;
}

bool QxMetaCellIndex::removeCellsInBox(const std::array<int, 3>& low,
                                       const std::array<int, 3>& high,
                                       std::vector<std::unique_ptr<QxMetaCell>>& removed) {
    if (entries_.empty()) {
        return false;
    }
    const auto a = static_cast<std::size_t>(walkAxis(low, high));
    bool any = false;
    auto it = maps_[a].lower_bound(low[a]);
    const auto end = maps_[a].upper_bound(high[a]);
    while (it != end) {
        Entry* e = it->second;
        if (!inBox(*e, low, high)) {
            ++it;
            continue;
        }
        // Erased by stored position and not by key, since other cells can have the same index on
        // that axis.
        for (std::size_t b = 0; b < 3; ++b) {
            if (b != a) {
                maps_[b].erase(e->axisPositions[b]);
            }
        }
        // erase returns the next position. The end iterator stays valid, because an entry there
        // has an index above high[a] and is not removed.
        it = maps_[a].erase(it);
        removed.push_back(std::move(e->cell));
        // Comes last, since it destroys the entry that e points to.
        entries_.erase(e->listPosition);
        any = true;
    }
    return any;
}

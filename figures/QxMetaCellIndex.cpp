/*
 * Owns the cells in a list of entries and finds them by i, j or k through one ordered map per
 * axis. The maps hold raw pointers to the entries, so an entry's address must stay fixed while
 * others are added.
 */
#include "figures/QxMetaCellIndex.h"

bool QxMetaCellIndex::build(const std::vector<int>& is, const std::vector<int>& js,
                            const std::vector<int>& ks,
                            std::vector<std::unique_ptr<QxMetaCell>>& cells) {
    const std::size_t n = cells.size();
    // Refused input leaves both the index and the caller's cells untouched.
    if (n == 0 || is.size() != n || js.size() != n || ks.size() != n) {
        return false;
    }
    for (std::size_t p = 0; p < n; ++p) {
        entries_.emplace_back();
        Entry& e = entries_.back();
        e.i = is[p];
        e.j = js[p];
        e.k = ks[p];
        e.cell = std::move(cells[p]);
        // Each entry remembers its own place in the list and in the three maps, so it can be
        // reached there without a search.
        e.listPosition = std::prev(entries_.end());
        e.axisPositions[0] = maps_[0].emplace(e.i, &e);
        e.axisPositions[1] = maps_[1].emplace(e.j, &e);
        e.axisPositions[2] = maps_[2].emplace(e.k, &e);
    }
    // The pointers were moved out above, so only nulls are dropped here.
    cells.clear();
    updateRange();
    return true;
}

void QxMetaCellIndex::clear() {
    // The maps go first because they point into the entries.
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
        // An axis without keys keeps its previous range.
        if (maps_[a].empty()) {
            continue;
        }
        minimum_[a] = maps_[a].begin()->first;
        maximum_[a] = maps_[a].rbegin()->first;
        // Skipped when all keys are equal, which would divide by zero; the reciprocal then keeps
        // its old value. Keys from 2 to 6 give 0.25.
        if (maximum_[a] != minimum_[a]) {
            reciprocal_[a] = 1.0 / (static_cast<double>(maximum_[a]) - minimum_[a]);
        }
    }
}

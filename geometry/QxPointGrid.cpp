#include "geometry/QxPointGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell coordinates stay well inside 64 bits.
constexpr double largestCellCoordinate = 1e18;
// A cube spanning more cells than this along an axis is answered by a scan
// of every entry.
constexpr std::int64_t widestCellSpan = 3;
// Cell borders lie this fraction of a cell off the multiples of the cell
// size: points on round coordinates (whole numbers, binary fractions) then sit
// inside a cell, and a small cube around one reads one cell instead of eight.
constexpr double cellBorderShift = 0.3819660112501051;
// The table holds at most this many cells per slot (it doubles beyond).
constexpr std::size_t cellsPerSlotDenominator = 2;

std::size_t tableSizeFor(std::size_t cells) {
    std::size_t size = 64;
    while (size < cells * cellsPerSlotDenominator) {
        size *= 2;
    }
    return size;
}

double coordinate(const Qx3DPoint& p, int axis) {
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

} // namespace

QxPointGrid::QxPointGrid(double cellSize)
    : inverseCellSize_(1.0 / cellSize) {}

bool QxPointGrid::cellOf(const Qx3DPoint& p, CellKey& out) const {
    const double c[3] = {std::floor(p.x * inverseCellSize_ + cellBorderShift),
                         std::floor(p.y * inverseCellSize_ + cellBorderShift),
                         std::floor(p.z * inverseCellSize_ + cellBorderShift)};
    for (double v : c) {
        // Also false for NaN.
        if (!(std::fabs(v) < largestCellCoordinate)) {
            return false;
        }
    }
    out.x = static_cast<std::int64_t>(c[0]);
    out.y = static_cast<std::int64_t>(c[1]);
    out.z = static_cast<std::int64_t>(c[2]);
    return true;
}

std::size_t QxPointGrid::slotOf(const CellKey& key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(key.y) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint64_t>(key.z) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & (cells_.size() - 1);
}

std::size_t QxPointGrid::findSlot(const CellKey& key) const {
    const std::size_t mask = cells_.size() - 1;
    std::size_t slot = slotOf(key);
    while (cells_[slot].head != none && !(cells_[slot].key == key)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void QxPointGrid::removeSlot(std::size_t slot) {
    // Backward shift: later cells of the same probe run move up so that no
    // lookup stops at the hole.
    const std::size_t mask = cells_.size() - 1;
    std::size_t hole = slot;
    std::size_t next = slot;
    cells_[hole].head = none;
    for (;;) {
        next = (next + 1) & mask;
        if (cells_[next].head == none) {
            break;
        }
        const std::size_t home = slotOf(cells_[next].key);
        // The cell may fill the hole unless its home lies cyclically in (hole, next].
        const bool homeBetween =
            hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!homeBetween) {
            cells_[hole] = cells_[next];
            cells_[next].head = none;
            hole = next;
        }
    }
    --usedCells_;
}

void QxPointGrid::growTable() {
    resizeTable(std::max<std::size_t>(64, cells_.size() * 2));
}

void QxPointGrid::resizeTable(std::size_t slots) {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(slots, Cell{});
    for (const Cell& c : old) {
        if (c.head != none) {
            cells_[findSlot(c.key)] = c;
        }
    }
}

QxPointGrid::Id QxPointGrid::insert(const Qx3DPoint& p, QxPointIndexValue value) {
    Id id = freeHead_;
    if (id != none) {
        freeHead_ = entries_[static_cast<std::size_t>(id)].next;
    } else {
        id = static_cast<Id>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<std::size_t>(id)];
    e.point = p;
    e.value = value;
    e.order = nextOrder_++;
    e.previous = none;
    CellKey key;
    Id* head = &sideHead_;
    if (cellOf(p, key)) {
        if ((usedCells_ + 1) * cellsPerSlotDenominator > cells_.size()) {
            growTable();
        }
        Cell& cell = cells_[findSlot(key)];
        if (cell.head == none) {
            cell.key = key;
            ++usedCells_;
        }
        head = &cell.head;
    }
    e.next = *head;
    if (e.next != none) {
        entries_[static_cast<std::size_t>(e.next)].previous = id;
    }
    *head = id;
    ++live_;
    const double c[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        max_[a] = std::max(max_[a], c[a]);
        min_[a] = std::min(min_[a], c[a]);
        extent_[a] = max_[a] - min_[a];
    }
    return id;
}

void QxPointGrid::erase(Id id) {
    Entry& e = entries_[static_cast<std::size_t>(id)];
    if (e.previous != none) {
        entries_[static_cast<std::size_t>(e.previous)].next = e.next;
    } else {
        CellKey key;
        if (!cellOf(e.point, key)) {
            sideHead_ = e.next;
        } else {
            const std::size_t slot = findSlot(key);
            if (e.next == none) {
                removeSlot(slot);
            } else {
                cells_[slot].head = e.next;
            }
        }
    }
    if (e.next != none) {
        entries_[static_cast<std::size_t>(e.next)].previous = e.previous;
    }
    e.order = 0;
    e.previous = none;
    e.next = freeHead_;
    freeHead_ = id;
    --live_;
}

int QxPointGrid::scanAxis() const {
    if (extent_[0] > extent_[1] && extent_[0] > extent_[2]) {
        return 0;
    }
    return extent_[1] > extent_[2] ? 1 : 2;
}

bool QxPointGrid::before(Id a, Id b, int axis) const {
    const Entry& ea = entries_[static_cast<std::size_t>(a)];
    const Entry& eb = entries_[static_cast<std::size_t>(b)];
    const double ca = coordinate(ea.point, axis);
    const double cb = coordinate(eb.point, axis);
    if (ca != cb) {
        return ca < cb;
    }
    return ea.order < eb.order;
}

template <typename Visit>
void QxPointGrid::scanCube(const Qx3DPoint& p, double d, Visit visit) const {
    // The same comparisons as QxPointIndex, so that bounds and NaN agree.
    auto inside = [&](const Entry& e) {
        return e.point.x >= p.x - d && e.point.x <= p.x + d && e.point.y >= p.y - d &&
               e.point.y <= p.y + d && e.point.z >= p.z - d && e.point.z <= p.z + d;
    };
    CellKey lo, hi;
    const bool placed = cellOf(Qx3DPoint(p.x - d, p.y - d, p.z - d), lo) &&
                        cellOf(Qx3DPoint(p.x + d, p.y + d, p.z + d), hi);
    if (!placed || hi.x - lo.x >= widestCellSpan || hi.y - lo.y >= widestCellSpan ||
        hi.z - lo.z >= widestCellSpan) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].order != 0 && inside(entries_[i]) && !visit(static_cast<Id>(i))) {
                return;
            }
        }
        return;
    }
    // The next entry is read before the visit, which may erase this one.
    auto walk = [&](Id id) {
        while (id != none) {
            const Entry& e = entries_[static_cast<std::size_t>(id)];
            const Id next = e.next;
            if (inside(e) && !visit(id)) {
                return false;
            }
            id = next;
        }
        return true;
    };
    if (!walk(sideHead_) || usedCells_ == 0) {
        return;
    }
    // The cells' home slots lie far apart in the table: their fetches are
    // started together, so the probes below wait on memory once, not once
    // per cell.
    for (std::int64_t x = lo.x; x <= hi.x; ++x) {
        for (std::int64_t y = lo.y; y <= hi.y; ++y) {
            for (std::int64_t z = lo.z; z <= hi.z; ++z) {
                __builtin_prefetch(&cells_[slotOf(CellKey{x, y, z})]);
            }
        }
    }
    for (std::int64_t x = lo.x; x <= hi.x; ++x) {
        for (std::int64_t y = lo.y; y <= hi.y; ++y) {
            for (std::int64_t z = lo.z; z <= hi.z; ++z) {
                const Cell& cell = cells_[findSlot(CellKey{x, y, z})];
                if (cell.head != none && !walk(cell.head)) {
                    return;
                }
            }
        }
    }
}

QxPointGrid::Id QxPointGrid::findFirstWithin(const Qx3DPoint& p, double d) const {
    if (live_ == 0) {
        return none;
    }
    const int axis = scanAxis();
    Id best = none;
    scanCube(p, d, [&](Id id) {
        if (best == none || before(id, best, axis)) {
            best = id;
        }
        return true;
    });
    return best;
}

bool QxPointGrid::removeNear(const Qx3DPoint& p, QxPointIndexValue value, double d) {
    // Erased in place: the scan re-finds every cell by its key, and a cell
    // emptied on the way simply reads as empty.
    bool any = false;
    scanCube(p, d, [&](Id id) {
        if (entries_[static_cast<std::size_t>(id)].value == value) {
            erase(id);
            any = true;
        }
        return true;
    });
    return any;
}

void QxPointGrid::clear() {
    entries_.clear();
    std::fill(cells_.begin(), cells_.end(), Cell{});
    usedCells_ = 0;
    freeHead_ = none;
    sideHead_ = none;
    live_ = 0;
}

void QxPointGrid::reserve(std::size_t entries) {
    const std::size_t needed = live_ + entries;
    if (needed > entries_.capacity()) {
        entries_.reserve(std::max(needed, 2 * entries_.capacity()));
    }
    // Every entry may need a cell of its own.
    const std::size_t slots = tableSizeFor(usedCells_ + entries);
    if (slots > cells_.size()) {
        resizeTable(slots);
    }
}

void QxPointGrid::copyTo(QxPointIndex& index) const {
    std::vector<Id> ids;
    ids.reserve(live_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].order != 0) {
            ids.push_back(static_cast<Id>(i));
        }
    }
    std::sort(ids.begin(), ids.end(), [this](Id a, Id b) {
        return entries_[static_cast<std::size_t>(a)].order <
               entries_[static_cast<std::size_t>(b)].order;
    });
    for (Id id : ids) {
        const Entry& e = entries_[static_cast<std::size_t>(id)];
        index.insert(e.point.x, e.point.y, e.point.z, e.value);
    }
    index.widenBox(max_, min_);
}

void QxPointGrid::widenTo(const QxPointIndex& index) {
    double max[3], min[3];
    index.getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    widen(max, min);
}

void QxPointGrid::getBox(double* max, double* min) const {
    for (int a = 0; a < 3; ++a) {
        max[a] = max_[a];
        min[a] = min_[a];
    }
}

void QxPointGrid::widen(const double* max, const double* min) {
    for (int a = 0; a < 3; ++a) {
        max_[a] = std::max(max_[a], max[a]);
        min_[a] = std::min(min_[a], min[a]);
        extent_[a] = max_[a] - min_[a];
    }
}

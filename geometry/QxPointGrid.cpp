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
// The table keeps at least this many buckets per live entry (it doubles
// beyond), so that chains stay short.
constexpr std::size_t bucketsPerEntry = 2;

std::size_t tableSizeFor(std::size_t entries) {
    std::size_t size = 64;
    while (size < entries * bucketsPerEntry) {
        size *= 2;
    }
    return size;
}

double coordinate(const Qx3DPoint& p, int axis) {
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// floor(v) for |v| < largestCellCoordinate, without a library call on
// processors that lack a rounding instruction.
std::int64_t floorToInteger(double v) {
    const auto t = static_cast<std::int64_t>(v); // toward zero
    return t - static_cast<std::int64_t>(v < static_cast<double>(t));
}

} // namespace

QxPointGrid::QxPointGrid(double cellSize)
    : inverseCellSize_(1.0 / cellSize) {}

inline bool QxPointGrid::cellOf(const Qx3DPoint& p, CellKey& out) const {
    const double x = p.x * inverseCellSize_ + cellBorderShift;
    const double y = p.y * inverseCellSize_ + cellBorderShift;
    const double z = p.z * inverseCellSize_ + cellBorderShift;
    // |floor(v)| stays below the bound exactly when |v| does (no double lies
    // strictly between the bound's negative and the next whole number up).
    // Also false for NaN.
    if (!(std::fabs(x) < largestCellCoordinate && std::fabs(y) < largestCellCoordinate &&
          std::fabs(z) < largestCellCoordinate)) {
        return false;
    }
    out.x = floorToInteger(x);
    out.y = floorToInteger(y);
    out.z = floorToInteger(z);
    return true;
}

inline std::size_t QxPointGrid::bucketOf(const CellKey& key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(key.y) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint64_t>(key.z) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h) & (buckets_.size() - 1);
}

std::size_t QxPointGrid::bucketOfEntry(Id id) const {
    if (id == foundId_) {
        return foundBucket_;
    }
    CellKey key;
    return cellOf(entries_[static_cast<std::size_t>(id)].point, key) ? bucketOf(key) : noBucket;
}

inline void QxPointGrid::widenAxis(int axis, double c) {
    max_[axis] = std::max(max_[axis], c);
    min_[axis] = std::min(min_[axis], c);
    extent_[axis] = max_[axis] - min_[axis];
}

inline void QxPointGrid::link(Id id, Id* head) {
    Entry& e = entries_[static_cast<std::size_t>(id)];
    e.previous = none;
    e.next = *head;
    if (e.next != none) {
        entries_[static_cast<std::size_t>(e.next)].previous = id;
    }
    *head = id;
}

void QxPointGrid::resizeBuckets(std::size_t buckets) {
    foundId_ = none;
    buckets_.assign(buckets, none);
    // Only the side list keeps its chain; the order within a chain decides
    // nothing (lookups compare positions and insertion counters, removals
    // match by value).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        CellKey key;
        if (entries_[i].order != 0 && cellOf(entries_[i].point, key)) {
            link(static_cast<Id>(i), &buckets_[bucketOf(key)]);
        }
    }
}

QxPointGrid::Id QxPointGrid::insert(const Qx3DPoint& p, QxPointIndexValue value) {
    if ((live_ + 1) * bucketsPerEntry > buckets_.size()) {
        resizeBuckets(std::max<std::size_t>(64, buckets_.size() * 2));
    }
    foundId_ = none;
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
    CellKey key;
    link(id, cellOf(p, key) ? &buckets_[bucketOf(key)] : &sideHead_);
    ++live_;
    // Axis by axis from the point: a local copy of the coordinates cost a
    // stalled reload of fresh stores.
    widenAxis(0, p.x);
    widenAxis(1, p.y);
    widenAxis(2, p.z);
    return id;
}

void QxPointGrid::erase(Id id) {
    Entry& e = entries_[static_cast<std::size_t>(id)];
    if (e.previous != none) {
        entries_[static_cast<std::size_t>(e.previous)].next = e.next;
    } else {
        const std::size_t bucket = bucketOfEntry(id);
        (bucket == noBucket ? sideHead_ : buckets_[bucket]) = e.next;
    }
    if (e.next != none) {
        entries_[static_cast<std::size_t>(e.next)].previous = e.previous;
    }
    e.order = 0;
    e.previous = none;
    e.next = freeHead_;
    freeHead_ = id;
    --live_;
    foundId_ = none;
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
    // A cube of no width (exact keys) lies in the cell of its centre.
    const bool placed = d == 0.0 ? cellOf(p, lo) && ((hi = lo), true)
                                 : cellOf(Qx3DPoint(p.x - d, p.y - d, p.z - d), lo) &&
                                       cellOf(Qx3DPoint(p.x + d, p.y + d, p.z + d), hi);
    if (!placed || hi.x - lo.x >= widestCellSpan || hi.y - lo.y >= widestCellSpan ||
        hi.z - lo.z >= widestCellSpan) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].order != 0 && inside(entries_[i]) &&
                !visit(static_cast<Id>(i), noBucket)) {
                return;
            }
        }
        return;
    }
    // The next entry is read before the visit, which may erase this one.
    // Entries of other cells in a bucket fail the cube test; a bucket that
    // two of the cube's cells share is walked twice, which neither the
    // lookup nor the removal minds.
    auto walk = [&](Id id, std::size_t bucket) {
        while (id != none) {
            const Entry& e = entries_[static_cast<std::size_t>(id)];
            const Id next = e.next;
            if (inside(e) && !visit(id, bucket)) {
                return false;
            }
            id = next;
        }
        return true;
    };
    if (!walk(sideHead_, noBucket) || buckets_.empty()) {
        return;
    }
    for (std::int64_t x = lo.x; x <= hi.x; ++x) {
        for (std::int64_t y = lo.y; y <= hi.y; ++y) {
            for (std::int64_t z = lo.z; z <= hi.z; ++z) {
                const std::size_t bucket = bucketOf(CellKey{x, y, z});
                if (!walk(buckets_[bucket], bucket)) {
                    return;
                }
            }
        }
    }
}

QxPointGrid::Id QxPointGrid::findFirstWithin(const Qx3DPoint& p, double d) const {
    foundId_ = none;
    if (live_ == 0) {
        return none;
    }
    // The scan axis matters only once a second entry lies in the cube.
    int axis = -1;
    Id best = none;
    std::size_t bestBucket = noBucket;
    scanCube(p, d, [&](Id id, std::size_t bucket) {
        if (best != none) {
            if (axis < 0) {
                axis = scanAxis();
            }
            if (!before(id, best, axis)) {
                return true;
            }
        }
        best = id;
        bestBucket = bucket;
        return true;
    });
    if (bestBucket != noBucket) {
        foundId_ = best;
        foundBucket_ = bestBucket;
    }
    return best;
}

bool QxPointGrid::removeNear(const Qx3DPoint& p, QxPointIndexValue value, double d) {
    // Erased in place: a walk has read the next entry before the visit.
    bool any = false;
    scanCube(p, d, [&](Id id, std::size_t) {
        if (entries_[static_cast<std::size_t>(id)].value == value) {
            erase(id);
            any = true;
        }
        return true;
    });
    return any;
}

void QxPointGrid::clear() {
    foundId_ = none;
    entries_.clear();
    std::fill(buckets_.begin(), buckets_.end(), none);
    freeHead_ = none;
    sideHead_ = none;
    live_ = 0;
}

void QxPointGrid::reserve(std::size_t entries) {
    const std::size_t needed = live_ + entries;
    if (needed > entries_.capacity()) {
        entries_.reserve(std::max(needed, 2 * entries_.capacity()));
    }
    const std::size_t buckets = tableSizeFor(needed);
    if (buckets > buckets_.size()) {
        resizeBuckets(buckets);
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

/*
 * Hands out slots of a fixed record array to concurrent workers and lets an octree map points back
 * to slot numbers. reset builds both and must run alone, before any add or find. add claims a
 * slot, fills it and files its number; find returns such numbers, which getRecord turns into
 * records.
 */
#include "render/engine/QxIrradianceCache.h"

#include <new>

QxIrradianceCache::~QxIrradianceCache() = default;

void QxIrradianceCache::reset(const double sceneBox[6], int size, bool reserve) {
    constexpr double grow = 5e-5;
    octree_.reset();
    records_.reset();
    capacity_ = 0;
    claimed_.store(0, std::memory_order_relaxed);
    octree_ = std::make_unique<QxOctree>(
        static_cast<float>(sceneBox[0] + grow), static_cast<float>(sceneBox[1] + grow),
        static_cast<float>(sceneBox[2] + grow), static_cast<float>(sceneBox[3] - grow),
        static_cast<float>(sceneBox[4] - grow), static_cast<float>(sceneBox[5] - grow));
    if (!reserve || size <= 0) {
        // The octree exists even without room for records, so find still works and returns
        // nothing, while add stops at capacity 0.
        return;
    }
    records_.reset(new (std::nothrow) QxIrradianceRecord[static_cast<std::size_t>(size)]);
    if (records_) {
        capacity_ = size;
    }
}

bool QxIrradianceCache::add(const QxIrradianceRecord& record, double halfSize) {
    if (!octree_) {
        return false;
    }
    int slot = claimed_.load(std::memory_order_relaxed);
    // A failed exchange reloads slot, so the capacity is tested again on the current count. With
    // capacity 8, of two workers that both read 7 one gets slot 7; the other then reads 8 and
    // returns false.
    do {
        if (slot >= capacity_) {
            return false;
        }
    } while (!claimed_.compare_exchange_weak(slot, slot + 1, std::memory_order_acq_rel));
    records_[static_cast<std::size_t>(slot)] = record;
    const QxFloatBox box{static_cast<float>(record.position[0] + halfSize),
                         static_cast<float>(record.position[1] + halfSize),
                         static_cast<float>(record.position[2] + halfSize),
                         static_cast<float>(record.position[0] - halfSize),
                         static_cast<float>(record.position[1] - halfSize),
                         static_cast<float>(record.position[2] - halfSize)};
    try {
        return octree_->insert(box, slot);
    } catch (const std::bad_alloc&) {
        // The value is used without being cached.
        return false;
    }
}

int QxIrradianceCache::find(const Qx3DPoint& point, std::vector<int>& out) const {
    if (!octree_) {
        out.clear();
        return 0;
    }
    return octree_->queryPoint(static_cast<float>(point.x), static_cast<float>(point.y),
                               static_cast<float>(point.z), out);
}

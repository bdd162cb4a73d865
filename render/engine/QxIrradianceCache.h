#pragma once
// The irradiance cache of a render with photon global illumination: records
// of the indirect light gathered at surface points, and an octree over them
// that answers which records' boxes contain a shading point.
//
// Room for every record is reserved when the render scene is built, so a
// record never moves: a worker claims a slot atomically, fills it, then files
// it into the octree; readers reach a record only through the octree, whose
// gate orders the filing before any query that finds it. Records are never
// changed once filed.
//
// Records are filed in the order the workers make them, so on several
// threads which shading points interpolate and which gather anew (and the
// order in which a query meets the records) follows the thread order: such
// pictures vary slightly from run to run. One thread fills it in the
// queue's order, the same every time.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxOctree.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// One cached value (ten floats): its validity radius, the surface point, the
// surface normal and the irradiance found there.
struct QxIrradianceRecord {
    float radius = 0.0f;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float irradiance[3] = {0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(QxIrradianceRecord) == 40, "ten floats");

class QxIrradianceCache {
public:
    QxIrradianceCache() = default;
    ~QxIrradianceCache();
    QxIrradianceCache(const QxIrradianceCache&) = delete;
    QxIrradianceCache& operator=(const QxIrradianceCache&) = delete;

    // The render scene's build: drops every record, makes a new octree over
    // the scene box (max x, y, z, min x, y, z) grown by 5e-5 on every side
    // and, when `reserve` is set, reserves room for `size` records. A
    // reservation that cannot be had leaves the cache off (capacity 0).
    void reset(const double sceneBox[6], int size, bool reserve);

    // Stores a record while fewer than the capacity are held and files it
    // with the box of +- halfSize around its position on every axis. False
    // (nothing stored) when the cache is full or off, or memory runs out.
    bool add(const QxIrradianceRecord& record, double halfSize);
    // The indices of the records whose boxes contain the point, into `out`
    // (replaced; reuse it per thread). Returns their count.
    int find(const Qx3DPoint& point, std::vector<int>& out) const;
    // A record found by `find`.
    const QxIrradianceRecord& getRecord(int index) const {
        return records_[static_cast<std::size_t>(index)];
    }

    // Records stored so far (claimed slots).
    int size() const { return claimed_.load(std::memory_order_acquire); }
    int capacity() const { return capacity_; }
    bool isOn() const { return capacity_ > 0; }
    // Null before the first reset.
    const QxOctree* getOctree() const { return octree_.get(); }

private:
    std::unique_ptr<QxOctree> octree_;
    std::unique_ptr<QxIrradianceRecord[]> records_;
    int capacity_ = 0;
    std::atomic<int> claimed_{0};
};

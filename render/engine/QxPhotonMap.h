#pragma once
// The photons that the photon passes deposit on surfaces, organised once as a
// left-balanced kd-tree in implicit heap order (node i has children 2i and
// 2i + 1; element 0 is an unused placeholder), and the irradiance estimate
// from the k nearest photons of a point.
//
// Photons are values. A map keeps them in an array drawn from the map's own
// arena, which dies with the map; exhaustion throws std::bad_alloc, which the
// photon passes turn into a stop request. Adding is thread-safe (one locked
// call per worker); balancing runs alone after the last add; estimates only
// read and run on any number of threads at once, each with its own reused
// candidate heap, so a warm estimate allocates nothing.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <memory_resource>
#include <mutex>
#include <vector>

// One deposited photon: where it landed, its power and the direction it
// travelled when it arrived; the split axis (0 x, 1 y, 2 z) is the balance's.
struct QxPhoton {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float power[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, 0.0f, 0.0f};
    std::uint8_t axis = 0;
};

// A worker's photons before they go to a map. The worker picks the resource.
using QxPhotonList = std::pmr::vector<QxPhoton>;

// A photon found by the nearest-photon search: its squared distance and its
// index in the map's (balanced) array.
struct QxPhotonCandidate {
    float distanceSquared;
    std::uint32_t index;
};

class QxPhotonMap {
public:
    // The most photons one map holds: indices are 32-bit.
    static constexpr std::int64_t maximumCount = 0xfffffff0;

    // Reserves room for `capacity` photons (at most maximumCount). The owner
    // sets the maximum search radius afterwards. Throws std::bad_alloc when
    // the room cannot be had.
    explicit QxPhotonMap(std::int64_t capacity);
    virtual ~QxPhotonMap();
    QxPhotonMap(const QxPhotonMap&) = delete;
    QxPhotonMap& operator=(const QxPhotonMap&) = delete;

    // The search radius limit r of every estimate (squared: r * r).
    void setMaximumRadius(float radius);
    float getMaximumRadius() const { return maximumRadius_; }

    // Thread-safe: appends the photons in order, grows the box by their
    // positions and adds to the count. Throws std::bad_alloc (nothing added)
    // when room runs out or the count would pass maximumCount.
    void addPhotons(const QxPhotonList& photons);
    // Multiplies the power of the photons added since the last scaling.
    void scalePower(float factor);
    // Builds the kd-tree; call once after the last add and before any
    // estimate. A map of fewer than two photons stays as it is. The two
    // subtrees below the root are balanced at once when the team has more
    // than one thread.
    void balance();

    // Irradiance at a surface point from the `maxPhotons` nearest photons
    // within the maximum radius: black without photons or with fewer than 8
    // candidates; photons arriving from behind the normal are ignored. The
    // disc they are spread over is never smaller than the map resolves (a
    // hundredth of the maximum radius, a millionth of the box's diagonal), so
    // photons lying on the point give a finite value.
    void estimateIrradiance(int maxPhotons, const Qx3DPoint& position, const Qx3DPoint& normal,
                            float result[3]) const;
    // The k nearest photons within the maximum radius (in no particular
    // order; fewer when fewer lie within it). True when k were found. `out`
    // is replaced; reuse it per thread.
    bool findNearest(int k, const float position[3], std::vector<QxPhotonCandidate>& out) const;

    std::int64_t getCount() const { return count_; }
    // count / 2 after balancing, 0 before and for count <= 1; nodes above it
    // are leaves. (Every node up to it has a child, so the last photon of an
    // even count is searched too.)
    std::int64_t getLastInternalNode() const { return lastInternal_; }
    bool isBalanced() const { return balanced_; }
    // Photon i, 1 <= i <= count (heap order once balanced).
    const QxPhoton& getPhoton(std::int64_t i) const {
        return photons_[static_cast<std::size_t>(i)];
    }
    // The box of the added positions: max x, y, z, then min x, y, z.
    const float* getBox() const { return box_; }

private:
    // The square of the smallest estimate radius; 0 for a map without scale.
    float smallestEstimateRadiusSquared() const;
    void balanceSegment(std::uint32_t* src, std::uint32_t* dst, std::int64_t first,
                        std::int64_t last, std::int64_t node, const float box[6]);
    void balanceParallel(std::uint32_t* src, std::uint32_t* dst);
    std::int64_t splitRange(std::uint32_t* src, std::uint32_t* dst, std::int64_t first,
                            std::int64_t last, std::int64_t node, const float box[6]);

    std::pmr::unsynchronized_pool_resource arena_;
    std::pmr::vector<QxPhoton> photons_;
    std::int64_t count_ = 0;
    std::int64_t lastInternal_ = 0;
    std::int64_t firstUnscaled_ = 1;
    float box_[6] = {-1e8f, -1e8f, -1e8f, 1e8f, 1e8f, 1e8f};
    float maximumRadius_ = 0.0f;
    float maximumRadiusSquared_ = 0.0f;
    bool balanced_ = false;
    std::mutex addLock_;
};

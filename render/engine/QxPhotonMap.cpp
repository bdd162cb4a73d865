#include "render/engine/QxPhotonMap.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

namespace {

// The axis of the box's largest extent: x when its extent exceeds both
// others, else y when its extent exceeds z's, else z.
std::uint8_t largestAxis(const float box[6]) {
    const float ex = box[0] - box[3];
    const float ey = box[1] - box[4];
    const float ez = box[2] - box[5];
    if (ex > ey && ex > ez) {
        return 0;
    }
    return ey > ez ? 1 : 2;
}

// The median position of a segment [first, last] that keeps the tree left-
// balanced: c is the smallest power of two with 4c > n.
std::int64_t medianPosition(std::int64_t first, std::int64_t last) {
    const std::int64_t n = last - first + 1;
    std::int64_t c = 1;
    while (4 * c <= n) {
        c *= 2;
    }
    return n < 3 * c ? last - c + 1 : first + 2 * c - 1;
}

// The bounded max-heap of the nearest-photon search.
struct NearestSearch {
    const QxPhoton* photons;
    float p[3];
    std::size_t k;
    float bound;
    std::int64_t lastInternal;
    std::int64_t count;
    std::vector<QxPhotonCandidate>& found;
    bool heaped = false;

    void siftDown() {
        const std::size_t n = found.size();
        std::size_t i = 0;
        const QxPhotonCandidate item = found[0];
        for (;;) {
            std::size_t child = 2 * i + 1;
            if (child >= n) {
                break;
            }
            if (child + 1 < n && found[child + 1].distanceSquared > found[child].distanceSquared) {
                ++child;
            }
            if (!(found[child].distanceSquared > item.distanceSquared)) {
                break;
            }
            found[i] = found[child];
            i = child;
        }
        found[i] = item;
    }

    void test(std::int64_t a) {
        const QxPhoton& photon = photons[a];
        const float dx = p[0] - photon.position[0];
        const float dy = p[1] - photon.position[1];
        const float dz = p[2] - photon.position[2];
        const float s = dx * dx + dy * dy + dz * dz;
        if (!(s < bound)) {
            return;
        }
        const QxPhotonCandidate candidate{s, static_cast<std::uint32_t>(a)};
        if (found.size() < k) {
            found.push_back(candidate);
            return;
        }
        if (!heaped) {
            std::make_heap(found.begin(), found.end(),
                           [](const QxPhotonCandidate& x, const QxPhotonCandidate& y) {
                               return x.distanceSquared < y.distanceSquared;
                           });
            heaped = true;
            bound = found[0].distanceSquared;
        }
        if (!(found[0].distanceSquared < s)) {
            found[0] = candidate;
            siftDown();
            bound = found[0].distanceSquared;
        }
    }

    void visit(std::int64_t a) {
        if (a > lastInternal) {
            test(a);
            return;
        }
        const QxPhoton& photon = photons[a];
        const float delta = p[photon.axis] - photon.position[photon.axis];
        // The last internal node of an even count has a left child only.
        const bool right = 2 * a + 1 <= count;
        if (delta > 0.0f) {
            if (right) {
                visit(2 * a + 1);
            }
            if (delta * delta < bound) {
                visit(2 * a);
            }
        } else {
            visit(2 * a);
            if (right && delta * delta < bound) {
                visit(2 * a + 1);
            }
        }
        test(a);
    }
};

} // namespace

QxPhotonMap::QxPhotonMap(std::int64_t capacity) : photons_(&arena_) {
    if (capacity > maximumCount) {
        throw std::bad_alloc();
    }
    photons_.reserve(static_cast<std::size_t>(std::max<std::int64_t>(capacity, 0)) + 1);
    photons_.emplace_back(); // the placeholder, never searched
}

QxPhotonMap::~QxPhotonMap() = default;

void QxPhotonMap::setMaximumRadius(float radius) {
    maximumRadius_ = radius;
    maximumRadiusSquared_ = radius * radius;
}

void QxPhotonMap::addPhotons(const QxPhotonList& photons) {
    std::lock_guard<std::mutex> hold(addLock_);
    const auto added = static_cast<std::int64_t>(photons.size());
    if (added > maximumCount - count_) {
        throw std::bad_alloc();
    }
    photons_.insert(photons_.end(), photons.begin(), photons.end());
    for (const QxPhoton& photon : photons) {
        for (int i = 0; i < 3; ++i) {
            box_[i] = std::max(box_[i], photon.position[i]);
            box_[3 + i] = std::min(box_[3 + i], photon.position[i]);
        }
    }
    count_ += added;
}

void QxPhotonMap::scalePower(float factor) {
    for (std::int64_t i = firstUnscaled_; i <= count_; ++i) {
        for (float& channel : photons_[static_cast<std::size_t>(i)].power) {
            channel *= factor;
        }
    }
    firstUnscaled_ = count_ + 1;
}

std::int64_t QxPhotonMap::splitRange(std::uint32_t* src, std::uint32_t* dst, std::int64_t first,
                                     std::int64_t last, std::int64_t node, const float box[6]) {
    const std::int64_t m = medianPosition(first, last);
    const std::uint8_t axis = largestAxis(box);
    const QxPhoton* photons = photons_.data();
    std::nth_element(src + first, src + m, src + last + 1,
                     [photons, axis](std::uint32_t a, std::uint32_t b) {
                         return photons[a].position[axis] < photons[b].position[axis];
                     });
    dst[node] = src[m];
    photons_[src[m]].axis = axis;
    return m;
}

void QxPhotonMap::balanceSegment(std::uint32_t* src, std::uint32_t* dst, std::int64_t first,
                                 std::int64_t last, std::int64_t node, const float box[6]) {
    const std::int64_t m = splitRange(src, dst, first, last, node, box);
    const QxPhoton& median = photons_[src[m]];
    const float cut = median.position[median.axis];
    if (m - 1 > first) {
        float left[6];
        std::copy(box, box + 6, left);
        left[median.axis] = cut;
        balanceSegment(src, dst, first, m - 1, 2 * node, left);
    } else if (m - 1 == first) {
        dst[2 * node] = src[first];
    }
    if (last > m + 1) {
        float right[6];
        std::copy(box, box + 6, right);
        right[3 + median.axis] = cut;
        balanceSegment(src, dst, m + 1, last, 2 * node + 1, right);
    } else if (last == m + 1) {
        dst[2 * node + 1] = src[last];
    }
}

void QxPhotonMap::balanceParallel(std::uint32_t* src, std::uint32_t* dst) {
    const std::int64_t n = count_;
    const std::int64_t m = splitRange(src, dst, 1, n, 1, box_);
    const QxPhoton& root = photons_[src[m]];
    const std::uint8_t axis = root.axis;
    const float cut = root.position[axis];
    // The two halves touch disjoint parts of src, disjoint heap nodes and
    // disjoint photons, and only read the box.
    QxParallelFor::invoke(
        true,
        [&] {
            if (m == 2) {
                dst[2] = src[1];
            } else if (m > 2) {
                float left[6];
                std::copy(box_, box_ + 6, left);
                left[axis] = cut;
                balanceSegment(src, dst, 1, m - 1, 2, left);
            }
        },
        [&] {
            if (m + 1 == n) {
                dst[3] = src[n];
            } else if (m + 1 < n) {
                float right[6];
                std::copy(box_, box_ + 6, right);
                right[3 + axis] = cut;
                balanceSegment(src, dst, m + 1, n, 3, right);
            }
        });
}

void QxPhotonMap::balance() {
    if (count_ <= 1) {
        lastInternal_ = 0;
        return;
    }
    const auto size = static_cast<std::size_t>(count_) + 1;
    std::pmr::vector<std::uint32_t> src(size, &arena_);
    std::pmr::vector<std::uint32_t> dst(size, &arena_);
    std::iota(src.begin(), src.end(), 0u);
    dst[0] = 0;
    if (QxParallelTeam::size() > 1) {
        balanceParallel(src.data(), dst.data());
    } else {
        balanceSegment(src.data(), dst.data(), 1, count_, 1, box_);
    }
    // Into heap order in place: element j takes the photon at dst[j],
    // following each permutation cycle once (a finished entry points to itself).
    for (std::size_t j = 1; j < size; ++j) {
        if (dst[j] == j) {
            continue;
        }
        const QxPhoton first = photons_[j];
        std::size_t k = j;
        for (;;) {
            const std::size_t next = dst[k];
            dst[k] = static_cast<std::uint32_t>(k);
            if (next == j) {
                photons_[k] = first;
                break;
            }
            photons_[k] = photons_[next];
            k = next;
        }
    }
    // count / 2, not (count - 1) / 2: with an even count the node count / 2
    // has the last photon as its left child, which would otherwise never be
    // searched.
    lastInternal_ = count_ / 2;
    balanced_ = true;
}

float QxPhotonMap::smallestEstimateRadiusSquared() const {
    const float dx = box_[0] - box_[3];
    const float dy = box_[1] - box_[4];
    const float dz = box_[2] - box_[5];
    const float diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float radius = std::max(0.01f * maximumRadius_, 1e-6f * diagonal);
    const float square = radius * radius;
    return std::isfinite(square) ? square : 0.0f;
}

bool QxPhotonMap::findNearest(int k, const float position[3],
                              std::vector<QxPhotonCandidate>& out) const {
    out.clear();
    if (photons_.size() <= 1 || k <= 0) {
        return false;
    }
    // Never more room than photons (and one spare): the heap of a large k
    // never fills, as it would not with room for k.
    const std::size_t limit =
        std::min(static_cast<std::size_t>(k), static_cast<std::size_t>(count_) + 1);
    if (out.capacity() < limit) {
        out.reserve(limit);
    }
    NearestSearch search{photons_.data(),
                         {position[0], position[1], position[2]},
                         limit,
                         maximumRadiusSquared_,
                         lastInternal_,
                         count_,
                         out};
    search.visit(1);
    return out.size() == static_cast<std::size_t>(k);
}

void QxPhotonMap::estimateIrradiance(int maxPhotons, const Qx3DPoint& position,
                                     const Qx3DPoint& normal, float result[3]) const {
    result[0] = result[1] = result[2] = 0.0f;
    if (photons_.size() <= 1) {
        return;
    }
    thread_local std::vector<QxPhotonCandidate> found;
    const float p[3] = {static_cast<float>(position.x), static_cast<float>(position.y),
                        static_cast<float>(position.z)};
    // With k found r2 is the heap's top, which is their largest distance too.
    if (!findNearest(maxPhotons, p, found) && found.size() < 8) {
        return;
    }
    float r2 = -1e8f;
    for (const QxPhotonCandidate& c : found) {
        r2 = std::max(r2, c.distanceSquared);
    }
    // Photons piled on the point (all at distance 0) span no area; the
    // estimate then spreads them over the smallest disc the map resolves.
    // Photons found at any real distance keep their own disc.
    if (!(r2 > 0.0f))
        r2 = smallestEstimateRadiusSquared();
    if (!(r2 > 0.0f)) {
        return; // a map of one point without a search radius has no scale
    }
    const float n[3] = {static_cast<float>(normal.x), static_cast<float>(normal.y),
                        static_cast<float>(normal.z)};
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (const QxPhotonCandidate& c : found) {
        const QxPhoton& photon = photons_[c.index];
        const float facing =
            n[0] * photon.direction[0] + n[1] * photon.direction[1] + n[2] * photon.direction[2];
        if (facing < 0.0f) {
            sum[0] += photon.power[0];
            sum[1] += photon.power[1];
            sum[2] += photon.power[2];
        }
    }
    const float scale = 0.31830988618379f / r2;
    for (int i = 0; i < 3; ++i) {
        result[i] = sum[i] * scale;
    }
}

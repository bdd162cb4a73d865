#include "metaball/QxMetaSurfaceMesh.h"

#include "figures/metafield/QxMetaCell.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

// Tolerance with which mesh triangles are added (corners closer are degenerate).
// Merged corners are further apart than the merge tolerance on some axis, so
// only a triangle with a corner repeated is refused.
constexpr double triangleTolerance = 0.00001;

using Vertex = QxTriangleMeshShape::Vertex;
using Face = QxTriangleMeshShape::Face;
using Edge = QxTriangleMeshShape::Edge;

// A map from keys to non-negative indexes in one open-addressing table
// (linear probing, at most half full), so that nothing is allocated per key.
template <typename Key, typename Hash> class FlatIndexMap {
public:
    explicit FlatIndexMap(std::size_t expected) { rehash(expected); }

    // The value stored for the key; -1 when there is none.
    std::int32_t find(const Key& key) const {
        for (std::size_t i = Hash{}(key) & mask_;; i = (i + 1) & mask_) {
            if (values_[i] < 0 || keys_[i] == key)
                return values_[i];
        }
    }
    // The value slot of the key, and whether it was just added (set to value).
    std::pair<std::int32_t*, bool> tryEmplace(const Key& key, std::int32_t value) {
        if (2 * (size_ + 1) > values_.size())
            rehash(values_.size());
        std::size_t i = Hash{}(key) & mask_;
        for (; values_[i] >= 0; i = (i + 1) & mask_) {
            if (keys_[i] == key)
                return {&values_[i], false};
        }
        keys_[i] = key;
        values_[i] = value;
        ++size_;
        return {&values_[i], true};
    }

private:
    void rehash(std::size_t entries) {
        std::size_t capacity = 16;
        while (capacity < 2 * entries + 2)
            capacity *= 2;
        std::vector<Key> keys(capacity);
        std::vector<std::int32_t> values(capacity, -1);
        keys.swap(keys_);
        values.swap(values_);
        mask_ = capacity - 1;
        size_ = 0;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] >= 0)
                tryEmplace(keys[i], values[i]);
    }

    std::vector<Key> keys_;
    std::vector<std::int32_t> values_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

// Bucket coordinates of the merge: per axis floor(coordinate / bucket size).
struct BucketKey {
    std::int64_t i = 0, j = 0, k = 0;
    bool operator==(const BucketKey&) const = default;
};

std::uint64_t hashOf(const BucketKey& key) {
    std::uint64_t h = static_cast<std::uint64_t>(key.i) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(key.j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(key.k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h;
}

// The buckets a merge looks into for a point: per axis those that
// [c - tolerance, c + tolerance] meets. False when a bound is not finite or
// beyond any grid: such a point is kept alone, in no bucket.
bool searchedBuckets(const Qx3DPoint& p, double tolerance, double bucket,
                     std::array<std::int64_t, 3>& low, std::array<std::int64_t, 3>& high) {
    const double c[3] = {p.x, p.y, p.z};
    for (std::size_t a = 0; a < 3; ++a) {
        const double lo = std::floor((c[a] - tolerance) / bucket);
        const double hi = std::floor((c[a] + tolerance) / bucket);
        if (!(std::abs(lo) < 1e15 && std::abs(hi) < 1e15))
            return false;
        low[a] = static_cast<std::int64_t>(lo);
        high[a] = static_cast<std::int64_t>(hi);
    }
    return true;
}

BucketKey bucketOf(const Qx3DPoint& p, double bucket) {
    return {static_cast<std::int64_t>(std::floor(p.x / bucket)),
            static_cast<std::int64_t>(std::floor(p.y / bucket)),
            static_cast<std::int64_t>(std::floor(p.z / bucket))};
}

bool withinTolerance(const Qx3DPoint& q, const Qx3DPoint& p, double tolerance) {
    return std::abs(q.x - p.x) <= tolerance && std::abs(q.y - p.y) <= tolerance &&
           std::abs(q.z - p.z) <= tolerance;
}

// Merges positions that lie within a tolerance of an earlier one on every
// axis. The field's vertices sit on grid edges, so two of their coordinates
// repeat along whole grid planes: a sorted-axis scan would walk those planes,
// while buckets of a few tolerances touch only close points.
class VertexMerger {
public:
    VertexMerger(double tolerance, std::size_t expected)
        : tolerance_(tolerance), cell_(4.0 * tolerance), heads_(expected) {
        points_.reserve(expected);
        next_.reserve(expected);
    }

    // The index of the earliest kept position within the tolerance, or of the
    // point itself, which is kept.
    std::int32_t merge(const Qx3DPoint& p) {
        std::array<std::int64_t, 3> low{};
        std::array<std::int64_t, 3> high{};
        if (!searchedBuckets(p, tolerance_, cell_, low, high))
            return keep(p, nullptr);
        std::int32_t best = -1;
        for (std::int64_t i = low[0]; i <= high[0]; ++i)
            for (std::int64_t j = low[1]; j <= high[1]; ++j)
                for (std::int64_t k = low[2]; k <= high[2]; ++k) {
                    for (std::int32_t v = heads_.find(BucketKey{i, j, k}); v >= 0;
                         v = next_[static_cast<std::size_t>(v)]) {
                        const Qx3DPoint& q = points_[static_cast<std::size_t>(v)];
                        if (withinTolerance(q, p, tolerance_) && (best < 0 || v < best))
                            best = v;
                    }
                }
        if (best >= 0)
            return best;
        const BucketKey key = bucketOf(p, cell_);
        return keep(p, &key);
    }

    const std::vector<Qx3DPoint>& points() const { return points_; }

private:
    struct KeyHash {
        std::size_t operator()(const BucketKey& key) const {
            return static_cast<std::size_t>(hashOf(key));
        }
    };

    // Keeps the point, in the bucket of `key` unless it has none.
    std::int32_t keep(const Qx3DPoint& p, const BucketKey* key) {
        const auto index = static_cast<std::int32_t>(points_.size());
        points_.push_back(p);
        if (key == nullptr) {
            next_.push_back(-1);
            return index;
        }
        auto [slot, inserted] = heads_.tryEmplace(*key, index);
        next_.push_back(inserted ? -1 : *slot);
        *slot = index;
        return index;
    }

    double tolerance_;
    double cell_;
    std::vector<Qx3DPoint> points_;
    std::vector<std::int32_t> next_; // the previous vertex of the same bucket, or -1
    FlatIndexMap<BucketKey, KeyHash> heads_;
};

// The merged corner indexes of every polygon, polygon after polygon: the
// indexes VertexMerger gives when the corners are merged in that order, each
// field vertex once (the earliest corner of a cluster wins).
// A point of the merge: a field vertex's position.
struct MergePoint {
    float x, y, z;
    Qx3DPoint point() const { return Qx3DPoint(x, y, z); }
};

struct MergedCorners {
    QxUninitialisedVector<MergePoint> points;
    QxUninitialisedVector<std::int32_t> corners;
    QxUninitialisedVector<std::uint32_t> starts; // polygon p owns [starts[p], starts[p + 1])
};

// Corner and vertex numbers below. The field's cell limit keeps a surface far
// below 2^31 corners.
using Index = std::uint32_t;

// Below this many corners the merge runs on the calling thread: its passes
// are short, and a team meets at the end of each.
constexpr std::size_t parallelCorners = 131072;

std::uint64_t mixBits(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

// Scatters the records that `emit(item, sink)` hands to `sink(partition,
// record)` for the items 0..items-1 into partitions: `records` holds them
// partition after partition, from begin[p] to begin[p + 1], each partition in
// item order and then in the order emitted, whatever the thread count.
template <typename Record, typename Emit>
void scatterRecords(std::size_t items, std::size_t parts, bool parallel, const Emit& emit,
                    QxUninitialisedVector<Record>& records, std::vector<std::size_t>& begin) {
    const auto chunks = static_cast<std::int64_t>(std::clamp<std::size_t>(items / 8192, 1, 256));
    auto chunkStart = [&](std::int64_t c) {
        return items * static_cast<std::size_t>(c) / static_cast<std::size_t>(chunks);
    };
    std::vector<std::size_t> next(static_cast<std::size_t>(chunks) * parts, 0);
    QxParallelFor::each(chunks, parallel, [&](std::int64_t c) {
        std::size_t* count = next.data() + static_cast<std::size_t>(c) * parts;
        for (std::size_t i = chunkStart(c); i < chunkStart(c + 1); ++i)
            emit(i, [count](std::size_t part, const Record&) { ++count[part]; });
    });
    begin.assign(parts + 1, 0);
    std::size_t at = 0;
    for (std::size_t p = 0; p < parts; ++p) {
        begin[p] = at;
        for (std::size_t c = 0; c < static_cast<std::size_t>(chunks); ++c) {
            const std::size_t n = next[c * parts + p];
            next[c * parts + p] = at;
            at += n;
        }
    }
    begin[parts] = at;
    records.resize(at);
    Record* out = records.data();
    QxParallelFor::each(chunks, parallel, [&](std::int64_t c) {
        std::size_t* slot = next.data() + static_cast<std::size_t>(c) * parts;
        for (std::size_t i = chunkStart(c); i < chunkStart(c + 1); ++i)
            emit(i, [slot, out](std::size_t part, const Record& r) { out[slot[part]++] = r; });
    });
}

// Partitions of about 2^15 records, so that each partition's table stays in
// the core's cache; a power of two.
std::size_t partitionCount(std::size_t records) {
    std::size_t parts = 1;
    while (parts < 4096 && parts * 32768 < records)
        parts *= 2;
    return parts;
}

// Runs of consecutive partitions that a pass over them cuts them into, each
// run with a table of its own: a few a thread, so that a thread held up by
// another program leaves its later runs to the others.
int partitionRuns(std::int64_t parts, bool parallel) {
    return parallel ? static_cast<int>(std::min<std::int64_t>(parts, 4 * QxParallelTeam::size()))
                    : 1;
}

int partitionBits(std::size_t parts) {
    int bits = 0;
    while ((std::size_t{1} << bits) < parts)
        ++bits;
    return bits;
}

// The partition of a hash: its top bits.
std::size_t partitionOf(std::uint64_t hash, int bits) {
    return bits == 0 ? 0 : static_cast<std::size_t>(hash >> (64 - bits));
}

// An open-addressing table from 64-bit keys to indexes, cleared per
// partition and reused.
class PartitionTable {
public:
    void reset(std::size_t entries) {
        std::size_t capacity = 16;
        while (capacity < 2 * entries + 2)
            capacity *= 2;
        if (keys_.size() < capacity) {
            keys_.resize(capacity);
            values_.resize(capacity);
        }
        mask_ = capacity - 1;
        std::fill(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(capacity), empty);
    }
    // The value slot of the key (`empty` when new: the caller fills it).
    Index& slot(std::uint64_t key, std::uint64_t hash) {
        for (std::size_t i = static_cast<std::size_t>(hash) & mask_;; i = (i + 1) & mask_) {
            if (values_[i] == empty) {
                keys_[i] = key;
                return values_[i];
            }
            if (keys_[i] == key)
                return values_[i];
        }
    }
    // The value of the key, or `empty`.
    Index find(std::uint64_t key, std::uint64_t hash) const {
        for (std::size_t i = static_cast<std::size_t>(hash) & mask_;; i = (i + 1) & mask_) {
            if (values_[i] == empty || keys_[i] == key)
                return values_[i];
        }
    }

    static constexpr Index empty = ~Index{0};

private:
    QxUninitialisedVector<std::uint64_t> keys_;
    QxUninitialisedVector<Index> values_;
    std::size_t mask_ = 0;
};

// The merge of mergeCorners, in parallel passes with the same result. Each
// field vertex is found once (by its address, in partitions of the
// corners); the pairs of vertices where a later one would find an earlier
// one in VertexMerger's buckets are found in partitions of the buckets; and
// only those pairs are settled in vertex order, since whether the earlier
// vertex was kept decides.
MergedCorners mergeCorners(const std::vector<const QxMetaPolygon*>& polygons, double tolerance) {
    MergedCorners out;
    const std::size_t polygonCount = polygons.size();
    const auto polygonItems = static_cast<std::int64_t>(polygonCount);
    out.starts.resize(polygonCount + 1);
    QxParallelFor::each(polygonItems, polygonCount >= parallelCorners / 4, [&](std::int64_t p) {
        out.starts[static_cast<std::size_t>(p)] =
            static_cast<Index>(polygons[static_cast<std::size_t>(p)]->getCount());
    });
    Index total = 0;
    for (std::size_t p = 0; p < polygonCount; ++p)
        total += std::exchange(out.starts[p], total);
    out.starts[polygonCount] = total;
    const bool parallel = total >= parallelCorners;

    QxUninitialisedVector<const QxMetaVertex*> vertexAt(total);
    QxParallelFor::each(polygonItems, parallel, [&](std::int64_t p) {
        const QxMetaPolygon* polygon = polygons[static_cast<std::size_t>(p)];
        const Index first = out.starts[static_cast<std::size_t>(p)];
        for (int k = 0; k < polygon->getCount(); ++k)
            vertexAt[first + static_cast<Index>(k)] = polygon->getVertex(k);
    });

    // Each corner's earliest corner with the same vertex.
    QxUninitialisedVector<Index> firstCorner(total);
    {
        struct Record {
            std::uintptr_t address;
            Index corner;
        };
        const std::size_t parts = partitionCount(total);
        const int bits = partitionBits(parts);
        QxUninitialisedVector<Record> records;
        std::vector<std::size_t> begin;
        scatterRecords<Record>(
            total, parts, parallel,
            [&](std::size_t c, auto sink) {
                const auto address = reinterpret_cast<std::uintptr_t>(vertexAt[c]);
                sink(partitionOf(mixBits(address), bits), Record{address, static_cast<Index>(c)});
            },
            records, begin);
        const auto partItems = static_cast<std::int64_t>(parts);
        // Runs of consecutive partitions, each with a table of its own.
        QxParallelFor::shares(partitionRuns(partItems, parallel), partItems,
                              [&](int, std::int64_t firstPart, std::int64_t lastPart) {
            PartitionTable table;
            for (std::int64_t part = firstPart; part < lastPart; ++part) {
                const std::size_t from = begin[static_cast<std::size_t>(part)];
                const std::size_t to = begin[static_cast<std::size_t>(part) + 1];
                table.reset(to - from);
                for (std::size_t r = from; r < to; ++r) {
                    const Record record = records[r];
                    Index& seen = table.slot(record.address, mixBits(record.address));
                    if (seen == PartitionTable::empty)
                        seen = record.corner;
                    firstCorner[record.corner] = seen;
                }
            }
        });
    }

    // The vertices in order of first use, and each corner's vertex.
    std::vector<Index> firstCorners;
    QxUninitialisedVector<Index> vertexOf(total);
    {
        const auto chunks = static_cast<std::int64_t>(std::clamp<Index>(total / 8192, 1, 256));
        auto chunkStart = [&](std::int64_t c) {
            return static_cast<Index>(std::uint64_t{total} * static_cast<std::uint64_t>(c) /
                                      static_cast<std::uint64_t>(chunks));
        };
        std::vector<Index> counts(static_cast<std::size_t>(chunks) + 1, 0);
        QxParallelFor::each(chunks, parallel, [&](std::int64_t c) {
            Index n = 0;
            for (Index i = chunkStart(c); i < chunkStart(c + 1); ++i)
                n += firstCorner[i] == i ? 1 : 0;
            counts[static_cast<std::size_t>(c)] = n;
        });
        Index vertices = 0;
        for (Index& n : counts)
            vertices += std::exchange(n, vertices);
        firstCorners.resize(vertices);
        QxParallelFor::each(chunks, parallel, [&](std::int64_t c) {
            Index v = counts[static_cast<std::size_t>(c)];
            for (Index i = chunkStart(c); i < chunkStart(c + 1); ++i) {
                if (firstCorner[i] == i) {
                    vertexOf[i] = v;
                    firstCorners[v++] = i;
                }
            }
        });
        // A later corner reads the vertex its first corner got above.
        QxParallelFor::each(chunks, parallel, [&](std::int64_t c) {
            for (Index i = chunkStart(c); i < chunkStart(c + 1); ++i) {
                if (firstCorner[i] != i)
                    vertexOf[i] = vertexOf[firstCorner[i]];
            }
        });
    }
    const auto vertexCount = static_cast<Index>(firstCorners.size());
    const bool parallelVertices = parallel && vertexCount >= parallelCorners / 4;
    QxUninitialisedVector<MergePoint> position(vertexCount);
    const auto vertexItems = static_cast<std::int64_t>(vertexCount);
    QxParallelFor::each(vertexItems, parallelVertices, [&](std::int64_t v) {
        const QxMetaVertex* vertex = vertexAt[firstCorners[static_cast<std::size_t>(v)]];
        position[static_cast<std::size_t>(v)] = {vertex->x, vertex->y, vertex->z};
    });

    // The pairs (later, earlier) where the later vertex would find the
    // earlier one in VertexMerger's buckets. The buckets go to partitions in
    // blocks of 16^3, so that a vertex mostly asks one partition; a record
    // carries its point, so that a partition reads nothing else. Every vertex
    // enters its bucket after asking the buckets it looks into, so a bucket's
    // chain holds only earlier vertices when asked.
    const double bucket = 4.0 * tolerance;
    std::vector<std::pair<Index, Index>> pairs;
    {
        const std::size_t parts = partitionCount(vertexCount * 2);
        const int bits = partitionBits(parts);
        auto partitionOfBucket = [bits](const BucketKey& key) {
            return partitionOf(mixBits(hashOf(BucketKey{key.i >> 4, key.j >> 4, key.k >> 4})),
                               bits);
        };
        constexpr Index asking = Index{1} << 31;
        struct Record {
            MergePoint point;
            Index vertex; // with `asking` set for a question
        };
        QxUninitialisedVector<Record> records;
        std::vector<std::size_t> begin;
        scatterRecords<Record>(
            vertexCount, parts, parallelVertices,
            [&](std::size_t v, auto sink) {
                const MergePoint& point = position[v];
                const Qx3DPoint p = point.point();
                std::array<std::int64_t, 3> low{};
                std::array<std::int64_t, 3> high{};
                if (!searchedBuckets(p, tolerance, bucket, low, high))
                    return;
                const auto vertex = static_cast<Index>(v);
                std::array<std::size_t, 8> asked{};
                std::size_t askedCount = 0;
                for (std::int64_t i = low[0]; i <= high[0]; ++i)
                    for (std::int64_t j = low[1]; j <= high[1]; ++j)
                        for (std::int64_t k = low[2]; k <= high[2]; ++k) {
                            const std::size_t part = partitionOfBucket(BucketKey{i, j, k});
                            const auto end = asked.begin() + static_cast<std::ptrdiff_t>(askedCount);
                            if (std::find(asked.begin(), end, part) != end)
                                continue;
                            if (askedCount < asked.size())
                                asked[askedCount++] = part;
                            sink(part, Record{point, vertex | asking});
                        }
                sink(partitionOfBucket(bucketOf(p, bucket)), Record{point, vertex});
            },
            records, begin);
        std::vector<std::vector<std::pair<Index, Index>>> found(parts);
        const auto partItems = static_cast<std::int64_t>(parts);
        QxParallelFor::shares(partitionRuns(partItems, parallelVertices), partItems,
                              [&](int, std::int64_t firstPart, std::int64_t lastPart) {
            struct Member {
                BucketKey key;
                MergePoint point;
                Index vertex;
                Index next; // the member entered before in the same chain
            };
            PartitionTable heads;
            std::vector<Member> members;
            for (std::int64_t part = firstPart; part < lastPart; ++part) {
                const std::size_t from = begin[static_cast<std::size_t>(part)];
                const std::size_t to = begin[static_cast<std::size_t>(part) + 1];
                heads.reset(to - from);
                members.clear();
                for (std::size_t r = from; r < to; ++r) {
                    const Record record = records[r];
                    const Qx3DPoint p = record.point.point();
                    if ((record.vertex & asking) == 0) {
                        const BucketKey key = bucketOf(p, bucket);
                        const std::uint64_t h = mixBits(hashOf(key));
                        Index& head = heads.slot(h, h);
                        members.push_back(Member{key, record.point, record.vertex, head});
                        head = static_cast<Index>(members.size() - 1);
                        continue;
                    }
                    const Index later = record.vertex & ~asking;
                    std::array<std::int64_t, 3> low{};
                    std::array<std::int64_t, 3> high{};
                    searchedBuckets(p, tolerance, bucket, low, high);
                    for (std::int64_t i = low[0]; i <= high[0]; ++i)
                        for (std::int64_t j = low[1]; j <= high[1]; ++j)
                            for (std::int64_t k = low[2]; k <= high[2]; ++k) {
                                const BucketKey b{i, j, k};
                                if (partitionOfBucket(b) != static_cast<std::size_t>(part))
                                    continue;
                                const std::uint64_t h = mixBits(hashOf(b));
                                // Buckets whose hashes are equal share a chain:
                                // the exact test below sorts them out.
                                for (Index m = heads.find(h, h); m != PartitionTable::empty;
                                     m = members[m].next) {
                                    const Member& earlier = members[m];
                                    const BucketKey& key = earlier.key;
                                    if (key.i >= low[0] && key.i <= high[0] && key.j >= low[1] &&
                                        key.j <= high[1] && key.k >= low[2] && key.k <= high[2] &&
                                        withinTolerance(earlier.point.point(), p, tolerance))
                                        found[static_cast<std::size_t>(part)].emplace_back(
                                            later, earlier.vertex);
                                }
                            }
                }
            }
        });
        for (const auto& list : found)
            pairs.insert(pairs.end(), list.begin(), list.end());
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    }

    // In vertex order: a vertex joins the earliest kept vertex it finds.
    QxUninitialisedVector<Index> target(vertexCount);
    std::vector<std::uint8_t> kept(vertexCount, 1);
    QxParallelFor::each(vertexItems, parallelVertices, [&](std::int64_t v) {
        target[static_cast<std::size_t>(v)] = static_cast<Index>(v);
    });
    for (std::size_t n = 0; n < pairs.size();) {
        const Index later = pairs[n].first;
        for (; n < pairs.size() && pairs[n].first == later; ++n) {
            const Index earlier = pairs[n].second;
            if (kept[later] != 0 && kept[earlier] != 0) {
                kept[later] = 0;
                target[later] = earlier; // the pairs of a vertex come earliest first
            }
        }
    }
    QxUninitialisedVector<Index> keptIndex(vertexCount);
    Index keptCount = 0;
    for (Index v = 0; v < vertexCount; ++v) {
        keptIndex[v] = keptCount;
        keptCount += kept[v];
    }
    out.points.resize(keptCount);
    QxParallelFor::each(vertexItems, parallelVertices, [&](std::int64_t v) {
        const auto at = static_cast<std::size_t>(v);
        if (kept[at] != 0)
            out.points[keptIndex[at]] = position[at];
    });
    out.corners.resize(total);
    const auto cornerItems = static_cast<std::int64_t>(total);
    QxParallelFor::each(cornerItems, parallel, [&](std::int64_t c) {
        const auto at = static_cast<std::size_t>(c);
        out.corners[at] = static_cast<std::int32_t>(keptIndex[target[vertexOf[at]]]);
    });
    return out;
}

// The fan triangles that addTriangle accepts (no corner repeated), with the
// vertices renumbered in the order addTriangle makes them: by first use.
struct IndexedFans {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> corner0, corner1, corner2;
};

IndexedFans fanPolygons(const MergedCorners& merged) {
    IndexedFans out;
    const std::size_t polygons = merged.starts.size() - 1;
    const auto polygonItems = static_cast<std::int64_t>(polygons);
    const bool parallel = merged.corners.size() >= parallelCorners;
    auto fanAt = [&](std::size_t p, auto take) {
        const std::int32_t* c = merged.corners.data() + merged.starts[p];
        const std::size_t count = merged.starts[p + 1] - merged.starts[p];
        for (std::size_t k = 2; k < count; ++k) {
            const std::int32_t a = c[0];
            const std::int32_t b = c[k - 1];
            const std::int32_t d = c[k];
            if (a != b && b != d && d != a)
                take(a, b, d);
        }
    };
    // Where each polygon's triangles start.
    QxUninitialisedVector<std::size_t> firstTriangle(polygons + 1);
    QxParallelFor::each(polygonItems, parallel, [&](std::int64_t p) {
        std::size_t n = 0;
        fanAt(static_cast<std::size_t>(p), [&n](std::int32_t, std::int32_t, std::int32_t) { ++n; });
        firstTriangle[static_cast<std::size_t>(p)] = n;
    });
    std::size_t triangles = 0;
    for (std::size_t p = 0; p < polygons; ++p)
        triangles += std::exchange(firstTriangle[p], triangles);
    firstTriangle[polygons] = triangles;
    out.corner0.resize(triangles);
    out.corner1.resize(triangles);
    out.corner2.resize(triangles);
    QxParallelFor::each(polygonItems, parallel, [&](std::int64_t p) {
        std::size_t t = firstTriangle[static_cast<std::size_t>(p)];
        fanAt(static_cast<std::size_t>(p), [&](std::int32_t a, std::int32_t b, std::int32_t d) {
            out.corner0[t] = a;
            out.corner1[t] = b;
            out.corner2[t] = d;
            ++t;
        });
    });
    // Renumbered by first use, corner after corner.
    std::vector<std::int32_t> renumbered(merged.points.size(), -1);
    std::int32_t used = 0;
    for (std::size_t t = 0; t < triangles; ++t) {
        for (std::vector<std::int32_t>* corner : {&out.corner0, &out.corner1, &out.corner2}) {
            std::int32_t& r = renumbered[static_cast<std::size_t>((*corner)[t])];
            if (r < 0)
                r = used++;
            (*corner)[t] = r;
        }
    }
    out.points.resize(static_cast<std::size_t>(used));
    const auto pointItems = static_cast<std::int64_t>(merged.points.size());
    QxParallelFor::each(pointItems, parallel, [&](std::int64_t c) {
        const std::int32_t r = renumbered[static_cast<std::size_t>(c)];
        if (r >= 0)
            out.points[static_cast<std::size_t>(r)] = merged.points[static_cast<std::size_t>(c)].point();
    });
    return out;
}

// The mesh's getFaceCorner for a face and a slot known to be valid, inline:
// the fan check asks it for every corner of every face.
Vertex* cornerAt(const Face* face, int k) {
    const Edge* e = face->edges[static_cast<std::size_t>(k)];
    return e->faceA == face ? e->vertexA : e->vertexB;
}

int slotOf(const Face* face, const Edge* edge) {
    for (int k = 0; k < 3; ++k)
        if (face->edges[static_cast<std::size_t>(k)] == edge)
            return k;
    return -1;
}

// Whether the faces around v, walked across shared edges from v->face, are
// all `corners` faces that have v as a corner.
bool isOneFan(const Vertex* v, int corners) {
    const Face* start = v->face;
    if (start == nullptr)
        return false;
    int corner = -1;
    for (int k = 0; k < 3 && corner < 0; ++k)
        if (cornerAt(start, k) == v)
            corner = k;
    if (corner < 0)
        return false;
    int faces = 1;
    // Forward across the leaving edges; back across the entering ones when
    // an open edge ends the way round.
    bool closed = false;
    for (int direction = 0; direction < 2 && !closed; ++direction) {
        const Face* face = start;
        int j = corner;
        while (faces <= corners) {
            const Edge* crossed =
                face->edges[static_cast<std::size_t>(direction == 0 ? j : (j + 2) % 3)];
            const Face* next = crossed->faceA == face ? crossed->faceB : crossed->faceA;
            if (next == nullptr)
                break;
            if (next == start) {
                closed = true;
                break;
            }
            const int k = slotOf(next, crossed);
            j = direction == 0 ? (k + 1) % 3 : k;
            if (k < 0 || cornerAt(next, j) != v)
                return false;
            ++faces;
            face = next;
        }
    }
    return faces == corners;
}

// Whether every vertex's faces are one fan. The triangle-by-triangle build
// shares a corner between faces only through their edges and merges the
// records around a fan, so only then does it make one vertex per point.
bool hasOneFanPerVertex(QxTriangleMeshShape& mesh) {
    auto& vertices = mesh.getVertices();
    const auto& faces = mesh.getFaces();
    const auto n = static_cast<std::int64_t>(vertices.size());
    const auto faceItems = static_cast<std::int64_t>(faces.size());
    const bool parallel = faceItems >= QxParallelWork::kEvaluationItems;
    const auto clearTags = [&vertices](std::int64_t i) {
        vertices[static_cast<std::size_t>(i)]->tag = 0;
    };
    QxParallelFor::each(n, parallel, clearTags);
    // Each vertex's face count; neighbouring faces may be counted by
    // different threads.
    QxParallelFor::each(faceItems, parallel, [&](std::int64_t i) {
        const Face* f = faces[static_cast<std::size_t>(i)].get();
        for (int k = 0; k < 3; ++k)
            std::atomic_ref<std::intptr_t>(cornerAt(f, k)->tag)
                .fetch_add(1, std::memory_order_relaxed);
    });
    // The vertices that are not one fan, counted.
    const bool simple =
        QxParallelFor::countOnTeam(QxParallelFor::team(parallel), n, [&vertices](std::int64_t i) {
            const Vertex* v = vertices[static_cast<std::size_t>(i)].get();
            return isOneFan(v, static_cast<int>(v->tag)) ? 0 : 1;
        }) == 0;
    QxParallelFor::each(n, parallel, clearTags);
    return simple;
}

} // namespace

std::unique_ptr<QxTriangleMeshShape>
makeMetaSurfaceMesh(const std::vector<const QxMetaPolygon*>& polygons, double mergeTolerance,
                    bool* indexed) {
    if (indexed)
        *indexed = false;
    const IndexedFans fans = fanPolygons(mergeCorners(polygons, mergeTolerance));
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    if (fans.corner0.empty()) {
        mesh->buildTopology();
        return mesh;
    }
    std::vector<bool> accepted;
    mesh->build(accepted, fans.points, fans.corner0, fans.corner1, fans.corner2,
                QxIndexedEdgeSharing::firstOpen);
    // Every point is used, so a build that kept them all as given has one
    // vertex per point (the build's own fallback would split some).
    if (mesh->getVertexCount() == static_cast<int>(fans.points.size()) &&
        hasOneFanPerVertex(*mesh)) {
        if (indexed)
            *indexed = true;
        return mesh;
    }
    return makeMetaSurfaceMeshByTriangles(polygons, mergeTolerance);
}

std::unique_ptr<QxTriangleMeshShape>
makeMetaSurfaceMeshByTriangles(const std::vector<const QxMetaPolygon*>& polygons,
                               double mergeTolerance) {
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    VertexMerger merger(mergeTolerance, 0);
    std::vector<Qx3DPoint> corners;
    for (const QxMetaPolygon* polygon : polygons) {
        const int count = polygon->getCount();
        corners.clear();
        for (int k = 0; k < count; ++k) {
            const QxMetaVertex* v = polygon->getVertex(k);
            const std::int32_t kept = merger.merge(Qx3DPoint(v->x, v->y, v->z));
            corners.push_back(merger.points()[static_cast<std::size_t>(kept)]);
        }
        for (int k = 2; k < count; ++k)
            mesh->addTriangle(Qx3DTriangle(corners[0], corners[static_cast<std::size_t>(k - 1)],
                                           corners[static_cast<std::size_t>(k)]),
                              triangleTolerance);
    }
    mesh->buildTopology();
    return mesh;
}

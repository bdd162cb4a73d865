#include "metaball/QxMetaSurfaceMesh.h"

#include "figures/metafield/QxMetaCell.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"

#include <array>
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
        const double c[3] = {p.x, p.y, p.z};
        std::array<std::int64_t, 3> low{};
        std::array<std::int64_t, 3> high{};
        for (int a = 0; a < 3; ++a) {
            const double lo = std::floor((c[a] - tolerance_) / cell_);
            const double hi = std::floor((c[a] + tolerance_) / cell_);
            if (!(std::abs(lo) < 1e15 && std::abs(hi) < 1e15))
                return keep(p, nullptr); // not finite or beyond any grid: kept alone
            low[a] = static_cast<std::int64_t>(lo);
            high[a] = static_cast<std::int64_t>(hi);
        }
        std::int32_t best = -1;
        for (std::int64_t i = low[0]; i <= high[0]; ++i)
            for (std::int64_t j = low[1]; j <= high[1]; ++j)
                for (std::int64_t k = low[2]; k <= high[2]; ++k) {
                    for (std::int32_t v = heads_.find(Key{i, j, k}); v >= 0;
                         v = next_[static_cast<std::size_t>(v)]) {
                        const Qx3DPoint& q = points_[static_cast<std::size_t>(v)];
                        if (std::abs(q.x - p.x) <= tolerance_ &&
                            std::abs(q.y - p.y) <= tolerance_ &&
                            std::abs(q.z - p.z) <= tolerance_ && (best < 0 || v < best))
                            best = v;
                    }
                }
        if (best >= 0)
            return best;
        const Key key{static_cast<std::int64_t>(std::floor(p.x / cell_)),
                      static_cast<std::int64_t>(std::floor(p.y / cell_)),
                      static_cast<std::int64_t>(std::floor(p.z / cell_))};
        return keep(p, &key);
    }

    const std::vector<Qx3DPoint>& points() const { return points_; }

private:
    struct Key {
        std::int64_t i = 0, j = 0, k = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            std::uint64_t h = static_cast<std::uint64_t>(key.i) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<std::uint64_t>(key.j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
            h ^= static_cast<std::uint64_t>(key.k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };

    // Keeps the point, in the bucket of `key` unless it has none.
    std::int32_t keep(const Qx3DPoint& p, const Key* key) {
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
    FlatIndexMap<Key, KeyHash> heads_;
};

// The merged corner indexes of every polygon, polygon after polygon; the
// merge runs in that order, so the earliest corner of a cluster wins.
struct MergedCorners {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> corners;
    std::vector<std::size_t> starts; // polygon p owns corners [starts[p], starts[p + 1])
};

struct VertexHash {
    std::size_t operator()(const QxMetaVertex* v) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(v) >> 4) *
                                        0x9E3779B97F4A7C15ull >> 20);
    }
};

MergedCorners mergeCorners(const std::vector<const QxMetaPolygon*>& polygons, double tolerance) {
    MergedCorners out;
    out.starts.reserve(polygons.size() + 1);
    std::size_t total = 0;
    for (const QxMetaPolygon* polygon : polygons)
        total += static_cast<std::size_t>(polygon->getCount());
    out.corners.reserve(total);
    // A field vertex is shared by the polygons around it: it is merged once.
    FlatIndexMap<const QxMetaVertex*, VertexHash> seen(total / 3);
    VertexMerger merger(tolerance, total / 3);
    for (const QxMetaPolygon* polygon : polygons) {
        out.starts.push_back(out.corners.size());
        for (int k = 0; k < polygon->getCount(); ++k) {
            const QxMetaVertex* v = polygon->getVertex(k);
            std::int32_t index = seen.find(v);
            if (index < 0) {
                index = merger.merge(Qx3DPoint(v->x, v->y, v->z));
                seen.tryEmplace(v, index);
            }
            out.corners.push_back(index);
        }
    }
    out.starts.push_back(out.corners.size());
    out.points = merger.points();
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
    const std::size_t triangles = merged.corners.size() - 2 * polygons;
    out.corner0.reserve(triangles);
    out.corner1.reserve(triangles);
    out.corner2.reserve(triangles);
    std::vector<std::int32_t> renumbered(merged.points.size(), -1);
    out.points.reserve(merged.points.size());
    auto use = [&](std::int32_t c) {
        std::int32_t& r = renumbered[static_cast<std::size_t>(c)];
        if (r < 0) {
            r = static_cast<std::int32_t>(out.points.size());
            out.points.push_back(merged.points[static_cast<std::size_t>(c)]);
        }
        return r;
    };
    for (std::size_t p = 0; p < polygons; ++p) {
        const std::int32_t* c = merged.corners.data() + merged.starts[p];
        const std::size_t count = merged.starts[p + 1] - merged.starts[p];
        for (std::size_t k = 2; k < count; ++k) {
            const std::int32_t a = c[0];
            const std::int32_t b = c[k - 1];
            const std::int32_t d = c[k];
            if (a == b || b == d || d == a)
                continue;
            out.corner0.push_back(use(a));
            out.corner1.push_back(use(b));
            out.corner2.push_back(use(d));
        }
    }
    return out;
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
    int corner = -1;
    for (int k = 0; k < 3 && corner < 0; ++k)
        if (QxTriangleMeshShape::getFaceCorner(start, k) == v)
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
            if (k < 0 || QxTriangleMeshShape::getFaceCorner(next, j) != v)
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
    for (const auto& v : vertices)
        v->tag = 0;
    for (const auto& f : mesh.getFaces())
        for (int k = 0; k < 3; ++k)
            ++QxTriangleMeshShape::getFaceCorner(f.get(), k)->tag;
    const auto n = static_cast<std::int64_t>(vertices.size());
    bool simple = true;
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) reduction(&& : simple) if (n >= QxParallelWork::kEvaluationItems)
    for (std::int64_t i = 0; i < n; ++i) {
        const Vertex* v = vertices[static_cast<std::size_t>(i)].get();
        simple = simple && isOneFan(v, static_cast<int>(v->tag));
    }
    for (const auto& v : vertices)
        v->tag = 0;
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

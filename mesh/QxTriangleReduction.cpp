/*
 * Reduces a triangle mesh by collapsing edges in order of cost, the sum of squared distances from
 * the kept end to the planes around the removed end. Reducer copies the mesh into index arrays,
 * keeps one queue entry per edge, records each collapse as a step and then renews the costs near
 * it. It writes vertex positions back to the mesh only once the sequence is complete. Separate
 * routines repair triangles with collinear corners and build a second mesh from the current state,
 * using temporary steps that are undone at the end.
 */
#include "mesh/QxTriangleReduction.h"

#include "mesh/QxMeshElementQueries.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Vertex = QxTriangleMeshVertex;
using Edge = QxTriangleMeshEdge;
using Face = QxTriangleMeshFace;
using Mesh = QxTriangleMesh;
using Quadric = std::array<float, 10>;

// Costs above this end the reduction (the empty-box value minus one).
constexpr double lastCost = 9999999998.0;
// The area given to the missing second triangle of a border edge.
constexpr double missingArea = 9999999999.0;
// Costs closer than this are ordered by edge length.
constexpr double costTie = 1e-7;
// Serves as a length and, in mergeRings, also as an area; squared lengths are compared with its
// square, 2.5e-9.
constexpr double shortestCollapse = 5e-5;

Qx3DPoint position(const Vertex* v) {
    return Qx3DPoint(v->x, v->y, v->z);
}

Qx3DPoint corner(const Face* f, int k) {
    return position(Mesh::getFaceCorner(f, k));
}

bool hasEqualCorners(const Face* f) {
    const Qx3DPoint c0 = corner(f, 0);
    const Qx3DPoint c1 = corner(f, 1);
    const Qx3DPoint c2 = corner(f, 2);
    return c0 == c1 || c1 == c2 || c0 == c2;
}

bool isZeroVector(const Qx3DPoint& p) {
    return p == Qx3DPoint(0.0, 0.0, 0.0);
}

// Distinct corners on one line: what the collinear collapse repairs.
bool isCollinear(const Face* f) {
    if (hasEqualCorners(f))
        return false;
    const Qx3DPoint c0 = corner(f, 0);
    return isZeroVector(Qx3DPoint::cross(corner(f, 2) - c0, corner(f, 1) - c0));
}

double evaluateQuadric(const Quadric& q, const Qx3DPoint& p) {
    const double x = p.x;
    const double y = p.y;
    const double z = p.z;
    // The ten numbers are the upper half of a symmetric 4 by 4 matrix, so each off-diagonal term
    // is stored once and counted twice.
    return q[0] * x * x + 2.0 * q[1] * x * y + 2.0 * q[2] * x * z + 2.0 * q[3] * x + q[4] * y * y +
           2.0 * q[5] * y * z + 2.0 * q[6] * y + q[7] * z * z + 2.0 * q[8] * z + q[9];
}

QxReductionVertexTag& tagOf(const Vertex* v) {
    // The tag is dereferenced unchecked, so the tags must be attached to the mesh beforehand;
    // prepare does this for Reducer.
    return *getReductionVertexTag(v);
}

// Applies the newest recorded step (no ring merging).
void applyLastStep(Mesh& mesh, QxTriangleReductionData& data, Vertex* removed, Vertex* kept) {
    // The step names both vertices by tag index and must be recorded before data.step can carry it
    // out on the mesh.
    data.appendStep(tagOf(removed).index, tagOf(kept).index);
    data.step(mesh, true);
}

// A collapse candidate. Costs compared with a tolerance are not a strict weak
// order, so costs are grouped into buckets of the tie width; inside a bucket
// the shorter edge (length when the entry was made) comes first, and then the
// older entry. The order is total and independent of later vertex moves, so
// the sequence is fully determined.
//
// An edge's two directions always enter and leave the queue together (an edge
// is costed both ways, direction 1 first, and both entries go when either is
// taken), so only the first of the two can ever be taken: the queue holds
// that one per edge. The two get consecutive order numbers, direction 1 the
// even one, so the number's lowest bit tells the direction.
struct QueueEntry {
    std::int64_t bucket;
    double length2;
    std::uint64_t order;
    std::int32_t edge;
    // Plays no part in the ordering, which goes by bucket; run compares it with lastCost to decide
    // when to stop.
    float cost;

    // Order 6 gives direction 1 and its partner 7 gives direction 0. This holds because costEdge
    // takes exactly two numbers per call.
    int direction() const { return (order & 1u) != 0 ? 0 : 1; }
};

bool comesFirst(const QueueEntry& a, const QueueEntry& b) {
    if (a.bucket != b.bucket)
        return a.bucket < b.bucket;
    if (a.length2 != b.length2)
        return a.length2 < b.length2;
    return a.order < b.order;
}

// A four-way min-heap of entries (half the depth of a binary one, and four
// children side by side), at most one entry per edge, that keeps the
// position of each edge's entry so that any entry is replaced or removed in
// logarithmic time.
class CollapseQueue {
public:
    // -1 marks an edge that is not queued. Edge numbers passed to the other methods must be below
    // this size.
    void reset(std::size_t edges) { slots_.assign(edges, -1); }
    bool empty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }
    const QueueEntry& front() const { return heap_.front(); }
    bool contains(std::int32_t edge) const { return slot(edge) >= 0; }

    void push(const QueueEntry& entry) {
        // The edge must not be queued already, since slots_ holds a single position per edge.
        heap_.push_back(entry);
        place(heap_.size() - 1);
        siftUp(heap_.size() - 1);
    }
    // Starts loading the queued edge's entry and its children, ahead of a
    // replace.
    void prefetch(std::int32_t edge) const {
        const auto pos = static_cast<std::size_t>(slot(edge));
        __builtin_prefetch(heap_.data() + pos);
        const std::size_t child = arity * pos + 1;
        // Only a full set of four children is loaded. An entry takes 32 bytes with the usual
        // alignment, so every second one reaches each 64-byte cache line, and the last one covers
        // a set that straddles lines.
        if (child + arity <= heap_.size()) {
            for (std::size_t k = 0; k < arity; k += 2)
                __builtin_prefetch(heap_.data() + child + k);
            __builtin_prefetch(heap_.data() + child + arity - 1);
        }
    }
    // Gives the queued edge of `entry` that entry in place of its old one.
    void replace(const QueueEntry& entry) {
        // The edge must be queued: a slot of -1 would turn into a huge index.
        const auto pos = static_cast<std::size_t>(slot(entry.edge));
        // Compared before the old entry is overwritten; the answer tells the only direction in
        // which the heap order can now be broken.
        const bool earlier = comesFirst(entry, heap_[pos]);
        heap_[pos] = entry;
        if (earlier)
            siftUp(pos);
        else
            siftDown(pos);
    }
    void erase(std::int32_t edge) {
        std::int32_t& s = slot(edge);
        if (s < 0)
            return;
        const auto pos = static_cast<std::size_t>(s);
        // Cleared first, with the position saved in pos; the place call below then writes the slot
        // of the entry that fills the gap.
        s = -1;
        const std::size_t last = heap_.size() - 1;
        if (pos != last) {
            heap_[pos] = heap_[last];
            heap_.pop_back();
            place(pos);
            // The entry taken from the end may come from another branch, so it can belong above
            // the gap as well as below it.
            if (pos > 0 && comesFirst(heap_[pos], heap_[(pos - 1) / arity]))
                siftUp(pos);
            else
                siftDown(pos);
        } else {
            heap_.pop_back();
        }
    }

private:
    static constexpr std::size_t arity = 4;

    std::int32_t& slot(std::int32_t edge) { return slots_[static_cast<std::size_t>(edge)]; }
    std::int32_t slot(std::int32_t edge) const { return slots_[static_cast<std::size_t>(edge)]; }
    void place(std::size_t pos) { slot(heap_[pos].edge) = static_cast<std::int32_t>(pos); }
    void siftUp(std::size_t pos) {
        // Entries are shifted into the hole and the moving one is written once at the end; each
        // shift also updates the slot of the entry it moved. Position 6 has parent 1 and children
        // 25 to 28.
        const QueueEntry moving = heap_[pos];
        while (pos > 0) {
            const std::size_t parent = (pos - 1) / arity;
            if (!comesFirst(moving, heap_[parent]))
                break;
            heap_[pos] = heap_[parent];
            place(pos);
            pos = parent;
        }
        heap_[pos] = moving;
        place(pos);
    }
    void siftDown(std::size_t pos) {
        const QueueEntry moving = heap_[pos];
        const std::size_t n = heap_.size();
        for (;;) {
            const std::size_t first = arity * pos + 1;
            if (first >= n)
                break;
            std::size_t child = first;
            const std::size_t end = std::min(first + arity, n);
            for (std::size_t k = first + 1; k < end; ++k)
                if (comesFirst(heap_[k], heap_[child]))
                    child = k;
            if (!comesFirst(heap_[child], moving))
                break;
            heap_[pos] = heap_[child];
            place(pos);
            pos = child;
        }
        heap_[pos] = moving;
        place(pos);
    }

    std::vector<QueueEntry> heap_;
    std::vector<std::int32_t> slots_;
};

std::int64_t costBucket(float cost) {
    constexpr double top = 4.0e18;
    // Costs of 1.2e-7 and 1.9e-7 both fall in bucket 1 and are then ordered by length, while
    // 2.1e-7 falls in bucket 2.
    const double b = std::floor(static_cast<double>(cost) / costTie);
    // Written as a negation so that NaN lands in the top bucket together with infinity. The limit
    // stays inside the 64-bit integer range, beyond which the conversion would be undefined.
    if (!(b < top))
        return static_cast<std::int64_t>(top);
    return b > -top ? static_cast<std::int64_t>(b) : -static_cast<std::int64_t>(top);
}

// The quadric of the plane through three corners (see computeFaceQuadric).
Quadric planeQuadric(const Qx3DPoint& c0, const Qx3DPoint& c1, const Qx3DPoint& c2) {
    Quadric q{};
    Qx3DPoint n = Qx3DPoint::cross(c1 - c0, c2 - c0);
    // Corners that span no area have no plane; the zero quadric adds nothing to a cost.
    if (isZeroVector(n))
        return q;
    n.normalize();
    const double d = -Qx3DPoint::dot(n, c0);
    const double p[4] = {n.x, n.y, n.z, d};
    // The products of (n.x, n.y, n.z, d) are stored row by row from the diagonal, the layout
    // evaluateQuadric reads. For the plane z = 2, entries 7, 8 and 9 are 1, -2 and 4; at z = 5
    // that gives 25 - 20 + 4 = 9, the squared distance.
    int k = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i; j < 4; ++j)
            q[static_cast<std::size_t>(k++)] = static_cast<float>(p[i] * p[j]);
    return q;
}

// Computes the sequence on index arrays of its own: a vertex stands exactly
// on its representative, and a representative has never moved, so every
// position is read from the snapshot taken at the start through a
// union-find of the collapses instead of from the mesh records.
class Reducer {
public:
    Reducer(Mesh& mesh, QxTriangleReductionData& data, const QxReductionProgress& progress)
        : mesh_(mesh), data_(data), progress_(progress) {}

    void run(const std::vector<bool>& selection);

private:
    struct EdgeState {
        // Ends and faces keep their starting indices for the whole run; the present ends are
        // find(vertexA) and find(vertexB).
        std::int32_t vertexA = 0;
        std::int32_t vertexB = 0;
        std::int32_t faceA = -1;
        std::int32_t faceB = -1; // -1 on a border
        // Set in run when both ends are reducible; other edges are never queued.
        bool tagged = false;
        // Set only while recost gathers edges, to list each of them once.
        bool recost = false;
    };
    struct FaceState {
        Quadric quadric{};
        std::array<std::int32_t, 3> corners{};
        bool selected = false;
    };

    Edge* edge(std::int32_t e) const { return mesh_.getEdges()[static_cast<std::size_t>(e)].get(); }
    // Valid only between prepare, which stores the indices in the tag fields, and finish, which
    // zeroes them.
    static std::int32_t indexOf(const Edge* e) { return static_cast<std::int32_t>(e->tag); }
    static std::int32_t indexOf(const Face* f) { return static_cast<std::int32_t>(f->tag); }
    EdgeState& state(std::int32_t e) { return edges_[static_cast<std::size_t>(e)]; }
    FaceState& faceState(std::int32_t f) { return faces_[static_cast<std::size_t>(f)]; }
    bool bothQueued(std::int32_t e) const { return queue_.contains(e); }
    QxReductionVertexTag& tag(std::int32_t v) const { return *tags_[static_cast<std::size_t>(v)]; }

    // The representative of the vertex, halving the path on the way.
    std::int32_t find(std::int32_t v) {
        auto i = static_cast<std::size_t>(v);
        while (parent_[i] != static_cast<std::int32_t>(i)) {
            // With the chain 7 to 5 to 2, where 2 is its own parent, the first pass links 7
            // straight to 2. The shortcut skips a vertex on the same path, so the representative
            // found stays the same.
            parent_[i] = parent_[static_cast<std::size_t>(parent_[i])];
            i = static_cast<std::size_t>(parent_[i]);
        }
        return static_cast<std::int32_t>(i);
    }
    const Qx3DPoint& point(std::int32_t v) { return points_[static_cast<std::size_t>(find(v))]; }
    const Qx3DPoint& corner(std::int32_t f, int k) {
        return point(faceState(f).corners[static_cast<std::size_t>(k)]);
    }
    double squaredLength(std::int32_t e) {
        const EdgeState& st = state(e);
        return (point(st.vertexA) - point(st.vertexB)).squaredLength();
    }
    double area(std::int32_t f) {
        const Qx3DPoint& c0 = corner(f, 0);
        return 0.5 * Qx3DPoint::cross(corner(f, 1) - c0, corner(f, 2) - c0).length();
    }
    bool hasEqualCorners(std::int32_t f) {
        // Corners with the same representative read the same stored point, so a triangle folded by
        // a collapse is recognised without a tolerance.
        const Qx3DPoint& c0 = corner(f, 0);
        const Qx3DPoint& c1 = corner(f, 1);
        const Qx3DPoint& c2 = corner(f, 2);
        return c0 == c1 || c1 == c2 || c0 == c2;
    }

    void prepare(const std::vector<bool>& selection);
    double collapseCost(std::int32_t e, int direction);
    QueueEntry costEdge(std::int32_t e);
    void removeEntries(std::int32_t e);
    void reportProgress(std::size_t initial);
    void collapse(std::int32_t e, int direction);
    void mergeRings(QxReductionVertexTag& removed, QxReductionVertexTag& kept);
    void cleanRingEdges(QxReductionVertexTag& c);
    void cleanRingTriangles(QxReductionVertexTag& c);
    void recost(std::int32_t c, std::int32_t collapsed);
    void finish();

    Mesh& mesh_;
    QxTriangleReductionData& data_;
    const QxReductionProgress& progress_;
    CollapseQueue queue_;
    std::vector<EdgeState> edges_;
    std::vector<FaceState> faces_;
    // Starting positions by vertex index. Collapses change parent_ only, and these points stay as
    // they are until finish.
    std::vector<Qx3DPoint> points_;
    std::vector<std::int32_t> parent_;
    std::vector<QxReductionVertexTag*> tags_;
    std::uint64_t order_ = 0;
    // The smallest value matches no clock second in practice, so the first report is not held
    // back.
    std::int64_t lastReport_ = std::numeric_limits<std::int64_t>::min();
    // Working lists, cleared at the start of each use instead of being created anew, which saves
    // allocations.
    std::vector<std::int32_t> scratch_;
    std::vector<std::int32_t> marked_;
    std::vector<QueueEntry> recosted_;
    // Runs parallel to the edge ring of the kept vertex in recost; -1 stands for an edge too short
    // to keep.
    std::vector<std::int32_t> farEnds_;
};

void Reducer::prepare(const std::vector<bool>& selection) {
    // The tags come first, because the vertex indices for the corners and edge ends below are read
    // from them.
    attachReductionVertexTags(mesh_);
    const auto& vertices = mesh_.getVertices();
    points_.reserve(vertices.size());
    parent_.resize(vertices.size());
    tags_.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex* v = vertices[i].get();
        points_.push_back(position(v));
        parent_[i] = static_cast<std::int32_t>(i);
        tags_.push_back(getReductionVertexTag(v));
    }
    auto indexOfVertex = [](const Vertex* v) { return tagOf(v).index; };

    const auto& faces = mesh_.getFaces();
    faces_.assign(faces.size(), FaceState{});
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Face* f = faces[i].get();
        // Must be stored before the edge loop, which reads the face indices through indexOf.
        f->tag = static_cast<std::intptr_t>(i);
        FaceState& fs = faces_[i];
        for (int k = 0; k < 3; ++k)
            fs.corners[static_cast<std::size_t>(k)] = indexOfVertex(Mesh::getFaceCorner(f, k));
        // Unselected faces keep a zero quadric. They enter no ring, since one of them makes each
        // of its corners irreducible.
        if (selection[i]) {
            fs.selected = true;
            fs.quadric = computeFaceQuadric(*f);
        }
    }
    const auto& edgeList = mesh_.getEdges();
    edges_.assign(edgeList.size(), EdgeState{});
    queue_.reset(edgeList.size());
    for (std::size_t i = 0; i < edgeList.size(); ++i) {
        const Edge* e = edgeList[i].get();
        e->tag = static_cast<std::intptr_t>(i);
        EdgeState& st = edges_[i];
        st.vertexA = indexOfVertex(e->vertexA);
        st.vertexB = indexOfVertex(e->vertexB);
        st.faceA = e->faceA ? indexOf(e->faceA) : -1;
        st.faceB = e->faceB ? indexOf(e->faceB) : -1;
    }

    std::vector<QxMeshEdgeRef> ring;
    std::vector<QxMeshFaceRef> around;
    for (const auto& v : vertices) {
        if (!v->face)
            continue;
        const QxMeshVertexRef ref(v.get(), &mesh_);
        ring.clear();
        around.clear();
        collectVertexEdgeRing(ref, ring);
        mesh_.collectFacesAroundVertex(ref, around);
        const bool allSelected = std::all_of(around.begin(), around.end(), [&](const auto& f) {
            return faces_[static_cast<std::size_t>(indexOf(f.element))].selected;
        });
        const bool closed = std::all_of(ring.begin(), ring.end(),
                                        [](const auto& e) { return e.element->faceB != nullptr; });
        QxReductionVertexTag& vt = tagOf(v.get());
        // One unselected triangle or one border edge at the vertex is enough to lock it, so the
        // rim of the selection and of an open mesh stays in place.
        vt.reducible = allSelected && closed;
        if (!vt.reducible)
            continue;
        // One block each, made in vertex order: neighbours' rings lie close.
        vt.ringEdges.reserve(ring.size());
        vt.ringTriangles.reserve(around.size());
        for (const auto& e : ring)
            vt.ringEdges.push_back(indexOf(e.element));
        for (const auto& f : around)
            vt.ringTriangles.push_back(indexOf(f.element));
    }
}

double Reducer::collapseCost(std::int32_t e, int direction) {
    const EdgeState& st = state(e);
    // Direction 1 removes the vertexA side and keeps vertexB; direction 0 does the reverse. The
    // planes come from the removed side and the point from the kept side, so a collapse within a
    // flat area costs nothing but rounding.
    const Qx3DPoint& p = point(direction == 1 ? st.vertexB : st.vertexA);
    double cost = 0.0;
    for (std::int32_t f : tag(find(direction == 1 ? st.vertexA : st.vertexB)).ringTriangles)
        cost += evaluateQuadric(faceState(f).quadric, p);
    return cost;
}

// The first of the edge's two entries, direction 1 costed before direction 0.
QueueEntry Reducer::costEdge(std::int32_t e) {
    const double length2 = squaredLength(e);
    QueueEntry first{};
    // Direction 1 goes first to get the even number. Within one bucket the lengths are equal and
    // the lower number wins, so direction 0 is chosen only when it falls in a lower bucket.
    for (int d : {1, 0}) {
        float cost = static_cast<float>(collapseCost(e, d));
        // NaN would fail the comparison with lastCost in run and be collapsed; infinity sorts into
        // the top bucket and ends the run.
        if (std::isnan(cost))
            cost = std::numeric_limits<float>::infinity();
        const QueueEntry entry{costBucket(cost), length2, order_++, e, cost};
        if (d == 1 || comesFirst(entry, first))
            first = entry;
    }
    return first;
}

void Reducer::removeEntries(std::int32_t e) {
    queue_.erase(e);
}

void Reducer::reportProgress(std::size_t initial) {
    if (!progress_ || initial == 0)
        return;
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    // Limits the callback to one call per clock second, however many edges are handled.
    if (now == lastReport_)
        return;
    lastReport_ = now;
    // Each queued edge counts twice: of 100 edges, 75 left gives 200 - 150 = 50 done, reported as
    // 25 and "50/200". Edges dropped without a collapse count as done too.
    const std::size_t done = initial - 2 * queue_.size();
    const int position = static_cast<int>(std::min<std::size_t>(100, done * 100 / initial));
    progress_(position, std::to_string(done) + "/" + std::to_string(initial));
}

void Reducer::mergeRings(QxReductionVertexTag& removed, QxReductionVertexTag& kept) {
    constexpr double shortest2 = shortestCollapse * shortestCollapse;
    // Lengths here are those after the merge, because collapse joins the two vertices first. The
    // collapsed edge has already left the queue and is filtered out.
    for (std::int32_t e : removed.ringEdges)
        if (bothQueued(e) && squaredLength(e) >= shortest2)
            kept.ringEdges.push_back(e);
    // Triangles folded by the collapse have no area now and are left behind, as are others below
    // the limit.
    for (std::int32_t f : removed.ringTriangles)
        if (area(f) >= shortestCollapse)
            kept.ringTriangles.push_back(f);
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<std::int32_t>().swap(removed.ringEdges);
    std::vector<std::int32_t>().swap(removed.ringTriangles);
}

void Reducer::cleanRingEdges(QxReductionVertexTag& c) {
    scratch_.clear();
    for (std::int32_t e : c.ringEdges) {
        if (!bothQueued(e))
            continue;
        // The limit is for a squared length, so it means a length of 1e-6.
        if (squaredLength(e) < 1e-12) {
            removeEntries(e);
            continue;
        }
        const EdgeState& st = state(e);
        // A border edge is judged by faceA alone, since the minimum below ignores the huge value.
        const double areaB = st.faceB >= 0 ? area(st.faceB) : missingArea;
        // The search compares with every edge kept so far, so it is made only for edges beside a
        // triangle with almost no area. Of two edges between the same points, in either direction,
        // the first in ring order stays.
        if (std::min(area(st.faceA), areaB) < 1e-9) {
            const Qx3DPoint a = point(st.vertexA);
            const Qx3DPoint b = point(st.vertexB);
            const bool duplicate =
                std::any_of(scratch_.begin(), scratch_.end(), [&](std::int32_t k) {
                    const Qx3DPoint& ka = point(state(k).vertexA);
                    const Qx3DPoint& kb = point(state(k).vertexB);
                    return (ka == a && kb == b) || (ka == b && kb == a);
                });
            if (duplicate) {
                removeEntries(e);
                continue;
            }
        }
        scratch_.push_back(e);
    }
    // The old ring becomes the scratch buffer, so nothing is copied.
    c.ringEdges.swap(scratch_);
}

void Reducer::cleanRingTriangles(QxReductionVertexTag& c) {
    auto& ring = c.ringTriangles;
    ring.erase(std::remove_if(ring.begin(), ring.end(),
                              [&](std::int32_t f) { return hasEqualCorners(f); }),
               ring.end());
    // Planes are taken anew from the present corners, not summed over the collapses, so a cost
    // measures the distance to the current surface. Neighbours that share these triangles read the
    // same quadrics, which is why recost has to follow.
    for (std::int32_t f : ring)
        faceState(f).quadric = planeQuadric(corner(f, 0), corner(f, 1), corner(f, 2));
}

void Reducer::recost(std::int32_t c, std::int32_t collapsed) {
    constexpr double shortest2 = shortestCollapse * shortestCollapse;
    // What is read below is scattered over the mesh: every pass first finds
    // the representatives it will need and starts loading their rings.
    const Qx3DPoint at = point(c);
    const std::vector<std::int32_t>& ring = tag(c).ringEdges;
    farEnds_.clear();
    for (std::int32_t t : ring) {
        if (squaredLength(t) < shortest2) {
            farEnds_.push_back(-1);
            continue;
        }
        const EdgeState& te = state(t);
        // The ends are told apart by position: the one standing where c stands belongs to c, so
        // the other leads to the neighbour.
        const std::int32_t u = find(point(te.vertexA) == at ? te.vertexB : te.vertexA);
        __builtin_prefetch(&tag(u));
        farEnds_.push_back(u);
    }
    for (std::int32_t u : farEnds_)
        if (u >= 0)
            __builtin_prefetch(tag(u).ringEdges.data());

    marked_.clear();
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const std::int32_t t = ring[k];
        const std::int32_t u = farEnds_[k];
        if (u < 0) {
            if (bothQueued(t))
                removeEntries(t);
            continue;
        }
        // The planes around c have changed, and the neighbour u sums over some of the same
        // triangles, so queued edges touching u may cost something else now.
        for (std::int32_t s : tag(u).ringEdges) {
            EdgeState& st = state(s);
            if (!st.tagged || s == collapsed)
                continue;
            if (squaredLength(s) >= shortest2) {
                // An edge between two neighbours of c turns up in both their rings; the flag keeps
                // it from being costed twice.
                if (!st.recost) {
                    st.recost = true;
                    marked_.push_back(s);
                }
            } else if (bothQueued(s)) {
                removeEntries(s);
            }
        }
    }

    // The marked edges still queued are costed in marking order, and their
    // queue entries replaced only afterwards.
    std::size_t kept = 0;
    for (std::int32_t s : marked_) {
        // Reset even for an edge that has left the queue, so that no flag is left over for the
        // next collapse.
        state(s).recost = false;
        if (!queue_.contains(s))
            continue;
        // Compacts the list in place; kept never runs ahead of the loop, so no unread edge is
        // overwritten.
        marked_[kept++] = s;
        queue_.prefetch(s);
        __builtin_prefetch(&tag(find(state(s).vertexA)));
        __builtin_prefetch(&tag(find(state(s).vertexB)));
    }
    marked_.resize(kept);
    for (std::int32_t s : marked_)
        for (std::int32_t v : {state(s).vertexA, state(s).vertexB})
            __builtin_prefetch(tag(find(v)).ringTriangles.data());
    for (std::int32_t s : marked_)
        for (std::int32_t v : {state(s).vertexA, state(s).vertexB})
            for (std::int32_t f : tag(find(v)).ringTriangles)
                __builtin_prefetch(&faceState(f).quadric);
    recosted_.clear();
    // Order numbers are handed out here, so the marking order settles ties between edges of equal
    // bucket and length.
    for (std::int32_t s : marked_)
        recosted_.push_back(costEdge(s));
    // These edges were found queued above and costing removes none, so replace finds a slot for
    // each.
    for (const QueueEntry& entry : recosted_)
        queue_.replace(entry);
}

void Reducer::collapse(std::int32_t e, int direction) {
    // The entry is already out of the queue, so an edge this short is dropped without recording a
    // step.
    if (squaredLength(e) < shortestCollapse * shortestCollapse)
        return;
    // The triangles of the edge fold away: one of their two remaining edges
    // each becomes a copy of the other.
    const Edge* ed = edge(e);
    for (const Face* f : {ed->faceA, ed->faceB}) {
        if (!f)
            continue;
        // At most one edge per triangle is dropped. With corners a, b and x and a merged into b,
        // the edges ax and bx coincide, and the one not dropped goes on standing for both.
        for (const Edge* other : f->edges) {
            if (other == ed)
                continue;
            if (state(indexOf(other)).tagged)
                removeEntries(indexOf(other));
            break;
        }
    }
    const EdgeState& st = state(e);
    // r goes and c stays. Earlier collapses may have merged either end into another vertex, so
    // both are looked up.
    const std::int32_t r = find(direction == 1 ? st.vertexA : st.vertexB);
    const std::int32_t c = find(direction == 1 ? st.vertexB : st.vertexA);
    if (r == c)
        return;
    // The step is recorded without moving the mesh: r and c are
    // representatives, so both still stand where they started.
    const Qx3DPoint& pr = points_[static_cast<std::size_t>(r)];
    const Qx3DPoint& pc = points_[static_cast<std::size_t>(c)];
    data_.appendStep(r, c);
    // The offset is removed minus kept: r at (3, 0, 0) and c at (1, 0, 0) give (2, 0, 0), which
    // finish adds back to c.
    data_.offsets.back() = Qx3DPoint(pr.x - pc.x, pr.y - pc.y, pr.z - pc.z);
    // From here on every vertex merged into r reads c's position. The calls below measure lengths
    // and areas in that state, so the link has to be made first.
    parent_[static_cast<std::size_t>(r)] = c;
    QxReductionVertexTag& ct = tag(c);
    // The order matters: the rings are joined, then cleaned, then their planes renewed, and only
    // then are new costs computed from them.
    mergeRings(tag(r), ct);
    cleanRingEdges(ct);
    cleanRingTriangles(ct);
    recost(c, e);
}

void Reducer::finish() {
    // Level 0 as undoing every step would leave it: each removed vertex back
    // at its target's position plus the recorded offset, last step first
    // (which can differ from the start by rounding).
    for (std::int32_t k = data_.getStepCount() - 1; k >= 0; --k) {
        const auto i = static_cast<std::size_t>(k);
        Qx3DPoint& r = points_[static_cast<std::size_t>(data_.removedIndices[i])];
        const Qx3DPoint& c = points_[static_cast<std::size_t>(data_.keptIndices[i])];
        const Qx3DPoint& offset = data_.offsets[i];
        r = Qx3DPoint(c.x + offset.x, c.y + offset.y, c.z + offset.z);
    }
    const auto& vertices = mesh_.getVertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex* v = vertices[i].get();
        v->x = points_[i].x;
        v->y = points_[i].y;
        v->z = points_[i].z;
    }
    for (const auto& f : mesh_.getFaces())
        f->tag = 0;
    for (const auto& e : mesh_.getEdges())
        e->tag = 0;
    // The rings served only the computation; the tags stay for browsing.
    for (const auto& v : mesh_.getVertices()) {
        QxReductionVertexTag& vt = tagOf(v.get());
        std::vector<std::int32_t>().swap(vt.ringEdges);
        std::vector<std::int32_t>().swap(vt.ringTriangles);
    }
}

void Reducer::run(const std::vector<bool>& selection) {
    prepare(selection);
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        EdgeState& st = state(index);
        // No collapse has happened yet, so each vertex is its own representative and find is not
        // needed.
        if (!tag(st.vertexA).reducible || !tag(st.vertexB).reducible)
            continue;
        st.tagged = true;
        queue_.push(costEdge(index));
    }
    // Progress counts both entries of every edge.
    const std::size_t initial = 2 * queue_.size();
    while (!queue_.empty()) {
        reportProgress(initial);
        // A copy, because removing the entry puts another one at the front of the heap.
        const QueueEntry front = queue_.front();
        // The front has the lowest cost bucket, so once it is over the limit no cheaper collapse
        // remains, apart from differences within one bucket.
        if (static_cast<double>(front.cost) > lastCost)
            break;
        removeEntries(front.edge);
        collapse(front.edge, front.direction());
    }
    finish();
}

} // namespace

std::array<float, 10> computeFaceQuadric(const QxTriangleMeshFace& face) {
    return planeQuadric(corner(&face, 0), corner(&face, 1), corner(&face, 2));
}

void computeTriangleReduction(QxTriangleMesh& mesh, QxTriangleReductionData& data,
                              const std::vector<bool>& selection,
                              const QxReductionProgress& progress) {
    // The selection needs one flag per face, in mesh order, and data must hold no steps yet;
    // otherwise the call returns with both untouched.
    if (selection.size() != mesh.getFaces().size() || data.getStepCount() != 0)
        return;
    Reducer reducer(mesh, data, progress);
    reducer.run(selection);
}

void collapseCollinearTriangles(QxTriangleMesh& mesh,
                                const std::vector<QxTriangleMeshFace*>& triangles,
                                QxTriangleReductionData& data) {
    // A step moves corners that other listed triangles may share, so the passes repeat until one
    // makes no step. Each step joins two representatives into one, which limits how many there can
    // be.
    bool changed = true;
    while (changed) {
        changed = false;
        for (const Face* f : triangles) {
            if (hasEqualCorners(f))
                continue;
            for (int fc : {1, 2, 0}) {
                const int j = (fc + 2) % 3;
                const int l = (fc + 1) % 3;
                const Qx3DPoint cf = corner(f, fc);
                const Qx3DPoint u = corner(f, j) - cf;
                const Qx3DPoint w = corner(f, l) - cf;
                // A negative product puts corner fc between the other two when all three lie on
                // one line. Only the angle is tested, so an obtuse corner of an ordinary triangle
                // would pass too; callers should list collinear triangles.
                if (Qx3DPoint::dot(u, w) >= 0.0)
                    continue;
                // With corners at 0, 1 and 5 on a line, fc = 1 gives u = -1 and w = 4; u is
                // shorter, so corner 1 goes onto corner 0. Equal lengths choose j.
                const int target = u.length() <= w.length() ? j : l;
                Vertex* from = findReductionRepresentative(Mesh::getFaceCorner(f, fc));
                Vertex* onto = findReductionRepresentative(Mesh::getFaceCorner(f, target));
                if (from != onto) {
                    applyLastStep(mesh, data, from, onto);
                    changed = true;
                }
                break;
            }
        }
    }
}

void buildReducedMesh(QxTriangleMesh& mesh, QxTriangleMesh& out) {
    const auto& vertices = mesh.getVertices();
    // Keeps the clean-up steps apart from any reduction data of the caller; setLevel at the end
    // needs them to undo the work.
    QxTriangleReductionData local;
    std::vector<Face*> work;
    for (const auto& f : mesh.getFaces())
        if (isCollinear(f.get()))
            work.push_back(f.get());
    collapseCollinearTriangles(mesh, work, local);

    // Folded flat fans: the faces around each cluster, marked by a per-vertex
    // stamp in their tag while gathered.
    for (const auto& f : mesh.getFaces())
        f->tag = 0;
    std::vector<Face*> gathered;
    std::vector<QxMeshFaceRef> around;
    std::vector<const Vertex*> cluster;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex* r = vertices[i].get();
        // Merged vertices are skipped here, as they are reached through the absorbed lists of
        // their representative.
        if (tagOf(r).mergedInto || !r->face)
            continue;
        // Counting from 1 keeps every stamp apart from the cleared value 0. A face can be gathered
        // again for another cluster, but only once for this one.
        const auto stamp = static_cast<std::intptr_t>(i + 1);
        gathered.clear();
        cluster.assign(1, r);
        // An index loop, because the list grows while it is walked; vertices absorbed by absorbed
        // ones are reached as well.
        for (std::size_t k = 0; k < cluster.size(); ++k) {
            const Vertex* v = cluster[k];
            for (Vertex* a : tagOf(v).absorbed)
                cluster.push_back(a);
            around.clear();
            mesh.collectFacesAroundVertex(QxMeshVertexRef(const_cast<Vertex*>(v), &mesh), around);
            for (const auto& ref : around) {
                Face* f = ref.element;
                if (f->tag == stamp)
                    continue;
                f->tag = stamp;
                if (!hasEqualCorners(f))
                    gathered.push_back(f);
            }
        }
        if (gathered.empty())
            continue;
        const Face* first = gathered.front();
        const Qx3DPoint c0 = corner(first, 0);
        const Qx3DPoint c1 = corner(first, 1);
        const Qx3DPoint c2 = corner(first, 2);
        const Qx3DPoint n = Qx3DPoint::cross(c2 - c1, c0 - c2).normalized();
        // A unit normal has length 1, so a value below a half means that the first face gave no
        // usable plane.
        if (n.length() < 0.5)
            continue;
        const double d = -Qx3DPoint::dot(n, c0);
        bool flat = true;
        bool folded = false;
        // The first face defines the plane, so checking starts with the second; a lone face never
        // counts as folded.
        for (std::size_t k = 1; k < gathered.size() && flat; ++k) {
            const Face* f = gathered[k];
            for (int m = 0; m < 3; ++m)
                if (std::fabs(Qx3DPoint::dot(n, corner(f, m)) + d) > 1e-6)
                    flat = false;
            const Qx3DPoint nf =
                Qx3DPoint::cross(corner(f, 2) - corner(f, 1), corner(f, 0) - corner(f, 2));
            // A normal opposite to the first one means that this face is turned over, lying back
            // on the same plane.
            if (Qx3DPoint::dot(nf, n) < 0.0)
                folded = true;
        }
        if (!flat || !folded)
            continue;
        const Qx3DPoint at = position(r);
        // The first face has corners a and b besides r, so this adds up to (a - at) + (b - at), a
        // direction from r into that face.
        Qx3DPoint dir = at * -2.0;
        for (int m = 0; m < 3; ++m)
            if (findReductionRepresentative(Mesh::getFaceCorner(first, m)) != r)
                dir += corner(first, m);
        Vertex* best = nullptr;
        double bestDot = std::numeric_limits<double>::infinity();
        for (const Face* f : gathered) {
            for (int m = 0; m < 3; ++m) {
                Vertex* candidate = findReductionRepresentative(Mesh::getFaceCorner(f, m));
                if (candidate == r)
                    continue;
                const double dot = Qx3DPoint::dot((position(candidate) - at).normalized(), dir);
                // The smallest product points most directly away from the first face. With r at
                // the origin, a = (1, 0, 0) and b = (0, 1, 0), dir is (1, 1, 0): a candidate at
                // (-1, 0, 0) scores -1 and beats a, which scores 1. Equal scores keep the earlier
                // candidate.
                if (dot < bestDot) {
                    bestDot = dot;
                    best = candidate;
                }
            }
        }
        if (!best)
            continue;
        applyLastStep(mesh, local, r, best);
        work.clear();
        // Moving r can leave gathered faces with all corners on one line; they are repaired before
        // the next cluster is examined.
        for (Face* f : gathered)
            if (isCollinear(f))
                work.push_back(f);
        collapseCollinearTriangles(mesh, work, local);
    }
    for (const auto& f : mesh.getFaces())
        f->tag = 0;

    for (const auto& f : mesh.getFaces()) {
        if (hasEqualCorners(f.get()))
            continue;
        // The triangles are added to whatever out already holds, each with the attribute of its
        // source face.
        out.addTriangle(Qx3DTriangle(corner(f.get(), 0), corner(f.get(), 1), corner(f.get(), 2)),
                        &f->attribute, 1e-5);
    }
    // Takes the temporary collapses back out of the mesh while local still has their record. It
    // has to come after the loop above, which reads the collapsed positions.
    local.setLevel(0, mesh);
}

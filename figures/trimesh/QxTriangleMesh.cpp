#include "figures/trimesh/QxTriangleMesh.h"

#include "figures/trimesh/QxTriangleSoupMatching.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

constexpr double meshTolerance = 0.00005;

template <typename Face, typename Edge> int edgeSlot(const Face* face, const Edge* edge) {
    for (int k = 0; k < 3; ++k) {
        if (face->edges[k] == edge) {
            return k;
        }
    }
    return -1;
}

// Walks the faces around corner `corner` of `start`: first across the edges
// leaving the corner, and, when that reaches an open edge, a second time from
// `start` across the entering edges. visit(face, corner) is called for every
// face, `start` first. `isOpen(edge)` may treat further edges as open. The walk
// is bounded so that malformed fans end it.
template <typename Face, typename Visit, typename IsOpen>
void walkCorner(Face* start, int corner, std::size_t faceCount, Visit visit, IsOpen isOpen) {
    visit(start, corner);
    const std::size_t limit = faceCount + 1;
    Face* face = start;
    int j = corner;
    bool closed = false;
    for (std::size_t step = 0; step < limit; ++step) {
        const auto* leaving = face->edges[j];
        Face* next =
            isOpen(leaving) ? nullptr : (leaving->faceA == face ? leaving->faceB : leaving->faceA);
        if (next == nullptr) {
            break;
        }
        if (next == start) {
            closed = true;
            break;
        }
        const int k = edgeSlot(next, leaving);
        if (k < 0) {
            return;
        }
        face = next;
        j = (k + 1) % 3;
        visit(face, j);
    }
    if (closed) {
        return;
    }
    face = start;
    j = corner;
    for (std::size_t step = 0; step < limit; ++step) {
        const auto* entering = face->edges[(j + 2) % 3];
        Face* next = isOpen(entering)
                         ? nullptr
                         : (entering->faceA == face ? entering->faceB : entering->faceA);
        if (next == nullptr || next == start) {
            break;
        }
        const int k = edgeSlot(next, entering);
        if (k < 0) {
            return;
        }
        face = next;
        j = k;
        visit(face, j);
    }
}

// Room for `extra` more entries, growing geometrically so that many small
// requests stay linear. A large list asks for huge pages: a soup's lists are
// filled on one thread, one page fault per page otherwise.
template <typename List> void growCapacity(List& list, std::size_t extra) {
    const std::size_t needed = list.size() + extra;
    if (needed > list.capacity()) {
        list.reserve(std::max(needed, 2 * list.capacity()));
        const std::size_t bytes = list.capacity() * sizeof(typename List::value_type);
        if (bytes >= qx_large_blocks::threshold) {
            qx_large_blocks::adviseHugePages(list.data(), bytes);
        }
    }
}

// Faults in the pages of a large list's room for `count` more entries on all
// threads: the resize that then fills the room on one thread finds them in
// place.
template <typename List> void touchListRoom(List& list, std::size_t count) {
    constexpr std::size_t pageBytes = 4096;
    const std::size_t bytes = count * sizeof(typename List::value_type);
    if (bytes < qx_large_blocks::threshold || list.capacity() - list.size() < count) {
        return;
    }
    auto* const room = reinterpret_cast<unsigned char*>(list.data() + list.size());
    const auto pages = static_cast<std::ptrdiff_t>(bytes / pageBytes);
    QxParallelFor::each(pages, true, [room](std::ptrdiff_t page) {
        room[static_cast<std::size_t>(page) * pageBytes] = 0;
    });
}

// Slots taken from a pool for records not made yet; given back unless
// `take` hands them on (a failure between taking and making frees them).
class PoolSlots {
public:
    PoolSlots(QxElementPool& pool, std::size_t count) : slots_(count), count_(count) {
        pool.allocate(count, slots_.data());
    }
    ~PoolSlots() {
        if (!kept_) {
            for (std::size_t i = 0; i < count_; ++i) {
                QxElementPool::release(slots_[i]);
            }
        }
    }
    PoolSlots(const PoolSlots&) = delete;
    PoolSlots& operator=(const PoolSlots&) = delete;

    // The slots, no longer given back.
    QxUninitialisedVector<void*> take() {
        kept_ = true;
        return std::move(slots_);
    }

private:
    // Left unset: the pool writes every slot (a million-record build would
    // otherwise zero the list on one thread first). A large list takes a
    // kept block, such as one of the weld's freed work arrays.
    QxUninitialisedVector<void*> slots_;
    std::size_t count_;
    bool kept_ = false;
};

// More triangles than this keep every side number inside 32 bits.
constexpr std::size_t largestSoup = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 3);

} // namespace

// ---- construction and the Qx3DFigure slots -----------------------------------

template <typename A> QxTriangleMeshT<A>::QxTriangleMeshT() {
    resetBox(box_);
}

template <typename A> QxTriangleMeshT<A>::QxTriangleMeshT(const QxTriangleMeshT& other) {
    resetBox(box_);
    assign(other);
}

template <typename A> QxTriangleMeshT<A>::~QxTriangleMeshT() {
    faces_.clear();
    vertices_.clear();
    edges_.clear();
}

template <typename A> bool QxTriangleMeshT<A>::transform(const Qx3DTMatrix& m) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(vertices_.size());
    // A few thousand vertices move faster than a team wakes up.
    QxParallelFor::each(n, n >= 8192, [&](std::ptrdiff_t i) {
        Vertex* v = vertices_[static_cast<std::size_t>(i)].get();
        const Qx3DPoint p = v->transformed(m);
        v->x = p.x;
        v->y = p.y;
        v->z = p.z;
    });
    return true;
}

template <typename A>
void QxTriangleMeshT<A>::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    double box[6];
    resetBox(box);
    for (const auto& v : vertices_) {
        growBox(box, v->transformed(m));
    }
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

template <typename A>
void QxTriangleMeshT<A>::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    copyBox(box_, maxX, maxY, maxZ, minX, minY, minZ);
}

template <typename A> void QxTriangleMeshT<A>::updateBoundingBox() {
    resetBox(box_);
    const auto count = static_cast<std::ptrdiff_t>(vertices_.size());
    const int team = count < QxParallelWork::kRecordItems ? 1 : QxParallelTeam::size();
    if (team == 1) {
        // Grown in a local box: a point's coordinates could otherwise stand
        // for the member, written and read again for every vertex.
        double box[6];
        resetBox(box);
        for (const auto& v : vertices_) {
            growBox(box, *v);
        }
        std::copy(box, box + 6, box_);
        return;
    }
    // Each piece boxes its own run of the list; the runs' boxes join in list
    // order, so that of equal values (zeros of either sign) the first stays,
    // as in one pass, whatever the number of pieces.
    const int pieces = 4 * team;
    std::vector<std::array<double, 6>> part(static_cast<std::size_t>(pieces));
    for (std::array<double, 6>& own : part)
        resetBox(own.data());
    QxParallelFor::shares(pieces, count, [&](int piece, std::ptrdiff_t begin, std::ptrdiff_t end) {
        double* own = part[static_cast<std::size_t>(piece)].data();
        for (std::ptrdiff_t i = begin; i < end; ++i) {
            growBox(own, *vertices_[static_cast<std::size_t>(i)]);
        }
    });
    for (const std::array<double, 6>& own : part) {
        for (int a = 0; a < 3; ++a) {
            box_[a] = std::max(box_[a], own[static_cast<std::size_t>(a)]);
            box_[3 + a] = std::min(box_[3 + a], own[static_cast<std::size_t>(3 + a)]);
        }
    }
}

// ---- copying -------------------------------------------------------------------

template <typename A> QxTriangleMeshT<A>& QxTriangleMeshT<A>::assign(const QxTriangleMeshT& other) {
    if (&other != this) {
        clear();
        append(other, meshTolerance);
    }
    return *this;
}

template <typename A> void QxTriangleMeshT<A>::append(const QxTriangleMeshT& other, double t) {
    if (&other == this) {
        // Appending a mesh to itself copies a snapshot.
        const QxTriangleMeshT copy(*this);
        append(copy, t);
        return;
    }
    const std::size_t vOffset = vertices_.size();
    const std::size_t eOffset = edges_.size();
    const std::size_t fOffset = faces_.size();

    // Index holders in the other mesh's records.
    for (std::size_t i = 0; i < other.vertices_.size(); ++i) {
        other.vertices_[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < other.edges_.size(); ++i) {
        other.edges_[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < other.faces_.size(); ++i) {
        other.faces_[i]->tag = static_cast<std::intptr_t>(i);
    }
    growCapacity(vertices_, other.vertices_.size());
    growCapacity(edges_, other.edges_.size());
    growCapacity(faces_, other.faces_.size());
    vertexPool_.reserve(other.vertices_.size());
    edgePool_.reserve(other.edges_.size());
    facePool_.reserve(other.faces_.size());
    for (const auto& v : other.vertices_) {
        vertices_.push_back(makeVertex(*v));
    }
    for (std::size_t i = 0; i < other.edges_.size(); ++i) {
        edges_.push_back(makeEdge());
    }
    for (const auto& f : other.faces_) {
        auto face = makeFace();
        face->attribute = f->attribute;
        faces_.push_back(std::move(face));
    }
    auto mapVertex = [&](const Vertex* v) -> Vertex* {
        return v ? vertices_[vOffset + static_cast<std::size_t>(v->tag)].get() : nullptr;
    };
    auto mapFace = [&](const Face* f) -> Face* {
        return f ? faces_[fOffset + static_cast<std::size_t>(f->tag)].get() : nullptr;
    };
    auto mapEdge = [&](const Edge* e) -> Edge* {
        return e ? edges_[eOffset + static_cast<std::size_t>(e->tag)].get() : nullptr;
    };
    for (std::size_t i = 0; i < other.vertices_.size(); ++i) {
        vertices_[vOffset + i]->face = mapFace(other.vertices_[i]->face);
    }
    for (std::size_t i = 0; i < other.edges_.size(); ++i) {
        const Edge& src = *other.edges_[i];
        Edge& dst = *edges_[eOffset + i];
        dst.faceA = mapFace(src.faceA);
        dst.faceB = mapFace(src.faceB);
        dst.vertexA = mapVertex(src.vertexA);
        dst.vertexB = mapVertex(src.vertexB);
    }
    for (std::size_t i = 0; i < other.faces_.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            faces_[fOffset + i]->edges[k] = mapEdge(other.faces_[i]->edges[k]);
        }
    }
    for (const auto& v : other.vertices_) {
        v->tag = 0;
    }
    for (const auto& e : other.edges_) {
        e->tag = 0;
    }
    for (const auto& f : other.faces_) {
        f->tag = 0;
    }

    // Stitch the copied open edges to this mesh's open edges.
    std::vector<Vertex*> seeds;
    std::vector<std::pair<Vertex*, Vertex*>> known;
    std::vector<Edge*> stayedOpen;
    bool anyReplaced = false;
    for (std::size_t i = eOffset; i < edges_.size(); ++i) {
        Edge* copied = edges_[i].get();
        copied->tag = 0;
        if (copied->faceB != nullptr || copied->vertexA == nullptr || copied->vertexB == nullptr) {
            continue;
        }
        const QxOpenEdgeLookup::Hit entry =
            openEdges_.findFirstWithin(*copied->vertexA + *copied->vertexB, t);
        Edge* found = entry ? reinterpret_cast<Edge*>(entry.value) : nullptr;
        if (found == nullptr || !found->vertexA->equals(*copied->vertexB, t) ||
            copied->faceA == nullptr) {
            stayedOpen.push_back(copied);
            continue;
        }
        openEdges_.erase(entry);
        found->faceB = copied->faceA;
        for (auto& slot : copied->faceA->edges) {
            if (slot == copied) {
                slot = found;
            }
        }
        // The copied edge's ends are the found edge's ends: a corner whose edges
        // were all replaced would otherwise keep a copied record no edge names.
        seeds.push_back(found->vertexA);
        seeds.push_back(found->vertexB);
        known.emplace_back(copied->vertexB, found->vertexA);
        known.emplace_back(copied->vertexA, found->vertexB);
        copied->tag = 1; // replaced
        anyReplaced = true;
    }
    if (anyReplaced) {
        mergeCornerVertices(seeds, known);
        std::size_t kept = eOffset;
        for (std::size_t i = eOffset; i < edges_.size(); ++i) {
            if (edges_[i]->tag == 0) {
                edges_[kept++] = std::move(edges_[i]);
            }
        }
        edges_.resize(kept);
    }
    for (Edge* e : stayedOpen) {
        insertOpenEdge(e);
    }
    updateBoundingBox();
}

// ---- adding ----------------------------------------------------------------------

template <typename A>
int QxTriangleMeshT<A>::addTriangles(const std::vector<Qx3DTriangle>& triangles,
                                     const std::vector<A>& attributes) {
    if (locked_) {
        return 0;
    }
    const std::size_t n = std::min(triangles.size(), attributes.size());
    reserve(static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max())));
    int added = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (addTriangle(triangles[i], &attributes[i], meshTolerance)) {
            ++added;
        }
    }
    return added;
}

template <typename A>
int QxTriangleMeshT<A>::addTriangleList(const std::vector<Qx3DTriangle>& triangles) {
    return addTriangles(triangles, std::vector<A>(triangles.size(), A(0)));
}

template <typename A>
bool QxTriangleMeshT<A>::addTriangle(const Qx3DTriangle& triangle, const A* attribute, double t) {
    if (locked_) {
        return false;
    }
    const Qx3DPoint* p[3] = {&triangle.getVertex0(), &triangle.getVertex1(),
                             &triangle.getVertex2()};
    if (p[0]->equals(*p[1], t) || p[2]->equals(*p[0], t) || p[2]->equals(*p[1], t)) {
        return false;
    }
    faces_.push_back(makeFace());
    Face* face = faces_.back().get();
    face->attribute = attribute ? *attribute : A(0);

    Vertex* corner[3] = {nullptr, nullptr, nullptr};
    bool matched[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        const int n = (i + 1) % 3;
        // Only the first hit is examined; a later matched edge overrides an
        // earlier one's corner.
        const QxOpenEdgeLookup::Hit entry = openEdges_.findFirstWithin(*p[i] + *p[n], t);
        if (!entry) {
            continue;
        }
        Edge* edge = reinterpret_cast<Edge*>(entry.value);
        if (!edge->vertexA->equals(*p[n], t)) {
            continue;
        }
        corner[n] = edge->vertexA;
        corner[i] = edge->vertexB;
        face->edges[i] = edge;
        edge->faceB = face;
        matched[i] = true;
        openEdges_.erase(entry);
    }
    for (int i = 0; i < 3; ++i) {
        if (corner[i] == nullptr) {
            vertices_.push_back(makeVertex(*p[i]));
            corner[i] = vertices_.back().get();
            corner[i]->face = face;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (matched[i]) {
            continue;
        }
        edges_.push_back(makeEdge());
        Edge* edge = edges_.back().get();
        edge->faceA = face;
        edge->vertexA = corner[i];
        edge->vertexB = corner[(i + 1) % 3];
        face->edges[i] = edge;
        insertOpenEdge(edge);
    }
    return true;
}

template <typename A>
int QxTriangleMeshT<A>::addTriangleSoup(std::span<const Qx3DTriangle> triangles, double tolerance,
                                        std::span<const A> attributes,
                                        std::vector<std::int32_t>* faces) {
    return addSoupCorners(QxTriangleListCorners{triangles}, tolerance, attributes, faces);
}

template <typename A>
int QxTriangleMeshT<A>::addTriangleSoup(std::span<const QxFloatTriangle> triangles, double tolerance,
                                        QxSoupFans* fans) {
    return addSoupCorners(QxFloatTriangleCorners{triangles}, tolerance, {}, nullptr, fans);
}

template <typename A>
int QxTriangleMeshT<A>::addTriangleSoup(std::span<const Qx3DPoint> points,
                                        std::span<const std::int32_t> corners, double tolerance,
                                        std::vector<std::int32_t>* faces) {
    return addSoupCorners(QxIndexedCorners{points, corners}, tolerance, {}, faces);
}

template <typename A>
template <typename Corners>
int QxTriangleMeshT<A>::addSoupCorners(const Corners& corners, double tolerance,
                                       std::span<const A> attributes,
                                       std::vector<std::int32_t>* faces, QxSoupFans* fans) {
    const std::size_t triangleCount = corners.triangleCount();
    if (fans != nullptr) {
        *fans = {};
    }
    if (faces != nullptr) {
        faces->assign(triangleCount, -1);
    }
    if (locked_) {
        return 0;
    }
    if (!faces_.empty() || !edges_.empty() || !vertices_.empty() || triangleCount > largestSoup) {
        reserve(static_cast<int>(std::min<std::size_t>(triangleCount, std::numeric_limits<int>::max())));
        int added = 0;
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const A attribute = t < attributes.size() ? attributes[t] : A(0);
            const Qx3DTriangle triangle(corners.corner(3 * t), corners.corner(3 * t + 1),
                                        corners.corner(3 * t + 2));
            if (addTriangle(triangle, &attribute, tolerance)) {
                ++added;
                if (faces != nullptr) {
                    (*faces)[t] = static_cast<std::int32_t>(faces_.size() - 1);
                }
            }
        }
        return added;
    }
    QxEdgeKeyBox start;
    openEdges_.getKeyBox(start.max, start.min);
    QxTriangleSoupMatch match;
    matchTriangleSoup(corners, tolerance, start, match);
    makeSoupRecords(corners, attributes, match);
    if (fans != nullptr && match.fansKnown) {
        fans->mixed = std::move(match.mixedFanRecords);
        fans->known = true;
    }
    if (faces != nullptr) {
        faces->assign(match.triangleFace.begin(), match.triangleFace.end());
    }
    return match.faceCount;
}

template <typename A>
typename QxTriangleMeshT<A>::NewRecords QxTriangleMeshT<A>::takeRecordSlots(std::size_t faceCount,
                                                                            std::size_t edgeCount,
                                                                            std::size_t vertexCount) {
    growCapacity(faces_, faceCount);
    growCapacity(edges_, edgeCount);
    growCapacity(vertices_, vertexCount);
    // A pool that holds nothing yet takes one chunk for all its records: its
    // pages are touched and its granules carved on all threads at once. The
    // largest chunk is taken first, so that it gets the largest kept block
    // that fits (its pages in place) before a smaller chunk takes that block
    // and gives back what it does not use.
    std::pair<QxElementPool*, std::size_t> chunks[] = {
        {&facePool_, faceCount}, {&edgePool_, edgeCount}, {&vertexPool_, vertexCount}};
    std::stable_sort(std::begin(chunks), std::end(chunks), [](const auto& a, const auto& b) {
        return a.first->slotSize() * a.second > b.first->slotSize() * b.second;
    });
    for (auto [pool, count] : chunks) {
        if (pool->heldBytes() == 0) {
            pool->reserve(count);
        }
    }
    PoolSlots faceSlots(facePool_, faceCount);
    PoolSlots edgeSlots(edgePool_, edgeCount);
    PoolSlots vertexSlots(vertexPool_, vertexCount);
    // The capacity is there: nothing below fails.
    touchListRoom(faces_, faceCount);
    touchListRoom(edges_, edgeCount);
    touchListRoom(vertices_, vertexCount);
    faces_.resize(faces_.size() + faceCount);
    edges_.resize(edges_.size() + edgeCount);
    vertices_.resize(vertices_.size() + vertexCount);
    return {faceSlots.take(), edgeSlots.take(), vertexSlots.take()};
}

template <typename A>
template <typename Corners>
void QxTriangleMeshT<A>::makeSoupRecords(const Corners& corners, std::span<const A> attributes,
                                         const QxTriangleSoupMatch& match) {
    const auto faceCount = static_cast<std::size_t>(match.faceCount);
    const std::size_t edgeCount = match.edgeSide.size();
    const std::size_t vertexCount = match.vertexCorner.size();
    // Every side makes an edge or shares one; the shared ones are closed.
    const std::size_t openCount = 2 * edgeCount - 3 * faceCount;

    // Whatever can fail comes before the first record.
    openEdges_.reserve(openCount);
    const auto triangleCount = static_cast<std::ptrdiff_t>(corners.triangleCount());
    const bool parallel = triangleCount >= static_cast<std::ptrdiff_t>(kTriangleSoupParallelMinimum);
    // The mesh is empty: record i is entry i of its list.
    NewRecords made = takeRecordSlots(faceCount, edgeCount, vertexCount);
    const auto edges = static_cast<std::ptrdiff_t>(edgeCount);
    const auto vertices = static_cast<std::ptrdiff_t>(vertexCount);
    // The lists' starts, held here: the records' pointer stores could alias
    // them, and every record would read them again through the captures.
    const std::int32_t* const triangleFace = match.triangleFace.data();
    const std::int32_t* const cornerVertex = match.cornerVertex.data();
    const std::int32_t* const sideEdge = match.sideEdge.data();
    const std::int32_t* const sharedSide = match.sharedSide.data();
    void* const* const faceSlots = made.faces.data();
    void** const edgeSlots = made.edges.data();
    void* const* const vertexSlots = made.vertices.data();
    std::unique_ptr<Face>* const faceList = faces_.data();
    std::unique_ptr<Edge>* const edgeList = edges_.data();
    std::unique_ptr<Vertex>* const vertexList = vertices_.data();
    auto faceAt = [faceSlots](std::size_t i) {
        return static_cast<Face*>(static_cast<QxPooledRecord<Face>*>(faceSlots[i]));
    };
    auto vertexAt = [vertexSlots](std::size_t i) {
        return static_cast<Vertex*>(static_cast<QxPooledRecord<Vertex>*>(vertexSlots[i]));
    };
    auto faceOfCorner = [faceAt, triangleFace](std::int32_t corner) {
        return faceAt(static_cast<std::size_t>(triangleFace[static_cast<std::size_t>(corner / 3)]));
    };
    auto vertexOfCorner = [vertexAt, cornerVertex](std::int32_t corner) {
        return vertexAt(static_cast<std::size_t>(cornerVertex[static_cast<std::size_t>(corner)]));
    };
    // Each record is made with its links, which name the other records by
    // their slots: an edge its faceA and ends, a vertex its face, a face its
    // attribute and edges and the faceB of the edges it shares.
    // `next` is the corner after `side` in its triangle.
    auto makeEdge = [edgeSlots, edgeList, vertexOfCorner](std::size_t i, std::int32_t side, std::int32_t next,
                                                          Face* faceA) {
        Edge* edge = ::new (edgeSlots[i]) QxPooledRecord<Edge>();
        edgeList[i].reset(edge);
        edge->faceA = faceA;
        edge->vertexA = vertexOfCorner(side);
        edge->vertexB = vertexOfCorner(next);
    };
    auto makeVertex = [vertexSlots, vertexList, corners](std::size_t i, std::int32_t corner, Face* face) {
        Vertex* vertex = ::new (vertexSlots[i]) QxPooledRecord<Vertex>(corners.corner(static_cast<std::size_t>(corner)));
        vertexList[i].reset(vertex);
        vertex->face = face;
    };
    // An edge that a side shares (it gets a faceB) is marked in the lowest
    // bit of its slot, which is aligned, so that the open edges are found
    // without reading every record again. An edge has at most one sharing
    // side: no two write one faceB or slot.
    auto makeFace = [triangleFace, faceSlots, faceList, edgeSlots, sideEdge, sharedSide, attributes](std::size_t i) {
        const std::int32_t f = triangleFace[i];
        Face* face = ::new (faceSlots[static_cast<std::size_t>(f)]) QxPooledRecord<Face>();
        faceList[static_cast<std::size_t>(f)].reset(face);
        face->attribute = i < attributes.size() ? attributes[i] : A(0);
        for (std::size_t k = 0; k < 3; ++k) {
            std::atomic_ref<void*> slot(edgeSlots[static_cast<std::size_t>(sideEdge[3 * i + k])]);
            const auto bits = reinterpret_cast<std::uintptr_t>(slot.load(std::memory_order_relaxed));
            Edge* edge = static_cast<QxPooledRecord<Edge>*>(reinterpret_cast<void*>(bits & ~std::uintptr_t{1}));
            face->edges[k] = edge;
            if (sharedSide[3 * i + k] >= 0) {
                edge->faceB = face;
                slot.store(reinterpret_cast<void*>(bits | 1), std::memory_order_relaxed);
            }
        }
    };
    if (!parallel || QxParallelTeam::size() <= 1) {
        // One thread makes each triangle's records in one sweep: its face,
        // the vertices its corners make and the edges its sides make (both
        // lists are numbered in corner order), then its links. An edge a
        // side shares was made a little earlier and is still in the cache
        // when its faceB is written.
        std::size_t vertex = 0;
        std::size_t edge = 0;
        const std::int32_t* const vertexCorner = match.vertexCorner.data();
        const std::int32_t* const edgeSide = match.edgeSide.data();
        for (std::size_t i = 0; i < static_cast<std::size_t>(triangleCount); ++i) {
            if (triangleFace[i] < 0) {
                continue;
            }
            const auto first = static_cast<std::int32_t>(3 * i);
            Face* const face = faceAt(static_cast<std::size_t>(triangleFace[i]));
            for (std::int32_t c = first; c < first + 3; ++c) {
                if (vertex < vertexCount && vertexCorner[vertex] == c) {
                    makeVertex(vertex++, c, face);
                }
                if (edge < edgeCount && edgeSide[edge] == c) {
                    makeEdge(edge++, c, c == first + 2 ? first : c + 1, face);
                }
            }
            makeFace(i);
        }
    } else {
        QxParallelFor::each(edges, parallel, [&](std::ptrdiff_t e) {
            const auto i = static_cast<std::size_t>(e);
            const std::int32_t side = match.edgeSide[i];
            makeEdge(i, side, side % 3 == 2 ? side - 2 : side + 1, faceOfCorner(side));
        });
        QxParallelFor::each(vertices, parallel, [&](std::ptrdiff_t v) {
            const auto i = static_cast<std::size_t>(v);
            const std::int32_t corner = match.vertexCorner[i];
            makeVertex(i, corner, faceOfCorner(corner));
        });
        // Faces come last, once every edge is made.
        QxParallelFor::each(triangleCount, parallel, [&](std::ptrdiff_t t) {
            const auto i = static_cast<std::size_t>(t);
            if (match.triangleFace[i] >= 0) {
                makeFace(i);
            }
        });
    }
    // The index took in every edge's key on the way; the open ones remain,
    // in the order they were made.
    openEdges_.widenKeyBox(match.keyBox.max, match.keyBox.min);
    for (std::size_t e = 0; e < edgeCount; ++e) {
        if ((reinterpret_cast<std::uintptr_t>(made.edges[e]) & 1) == 0) {
            insertOpenEdge(edges_[e].get());
        }
    }
}

template <typename A> void QxTriangleMeshT<A>::reserve(int faces) {
    if (faces <= 0) {
        return;
    }
    // A connected mesh has about one and a half edges and half a vertex per
    // triangle; loose triangles grow the lists further as usual.
    const std::size_t n = static_cast<std::size_t>(faces);
    growCapacity(faces_, n);
    growCapacity(edges_, n + n / 2);
    growCapacity(vertices_, n / 2);
    facePool_.reserve(n);
    edgePool_.reserve(n + n / 2);
    vertexPool_.reserve(n / 2);
    if (!locked_) {
        openEdges_.reserve(n / 2);
    }
}

template <typename A> void QxTriangleMeshT<A>::insertOpenEdge(Edge* edge) {
    const Qx3DPoint key = *edge->vertexA + *edge->vertexB;
    openEdges_.insert(key, reinterpret_cast<QxPointIndexValue>(edge));
}

template <typename A> void QxTriangleMeshT<A>::rebuildOpenEdgeIndex() {
    openEdges_.clear();
    for (const auto& e : edges_) {
        if (e->faceB == nullptr) {
            insertOpenEdge(e.get());
        }
    }
}

// ---- indexed build -----------------------------------------------------------------

template <typename A>
bool QxTriangleMeshT<A>::build(std::vector<bool>& accepted, const std::vector<Qx3DPoint>& points,
                               const std::vector<std::int32_t>& corner0,
                               const std::vector<std::int32_t>& corner1,
                               const std::vector<std::int32_t>& corner2,
                               QxIndexedEdgeSharing sharing) {
    return buildIndexed(accepted, points, corner0, corner1, corner2, nullptr, sharing);
}

template <typename A>
bool QxTriangleMeshT<A>::build(std::vector<bool>& accepted, const std::vector<Qx3DPoint>& points,
                               const std::vector<std::int32_t>& corner0,
                               const std::vector<std::int32_t>& corner1,
                               const std::vector<std::int32_t>& corner2,
                               const std::vector<A>& attributes,
                               QxIndexedEdgeSharing sharing) {
    if (attributes.size() != corner0.size()) {
        return false;
    }
    return buildIndexed(accepted, points, corner0, corner1, corner2, attributes.data(), sharing);
}

template <typename A>
bool QxTriangleMeshT<A>::buildIndexed(std::vector<bool>& accepted,
                                      const std::vector<Qx3DPoint>& points,
                                      const std::vector<std::int32_t>& corner0,
                                      const std::vector<std::int32_t>& corner1,
                                      const std::vector<std::int32_t>& corner2,
                                      const A* attributes, QxIndexedEdgeSharing sharing) {
    const std::size_t count = corner0.size();
    if (count == 0 || corner1.size() != count || corner2.size() != count) {
        return false;
    }
    QxIndexedMatch match;
    if (!matchIndexedTriangles(points.size(), corner0, corner1, corner2, sharing, match)) {
        return false;
    }
    clear();
    if (static_cast<std::size_t>(match.faceCount) == count) {
        accepted.assign(count, true);
    } else {
        accepted.assign(count, false);
        for (std::size_t t = 0; t < count; ++t) {
            accepted[t] = match.triangleFace[t] >= 0;
        }
    }
    if (match.simpleBoundary) {
        makeIndexedRecords(points, corner0, corner1, corner2, attributes, match);
    } else {
        // A vertex where several fans meet: build through the tolerant path,
        // which gives every fan its own vertex record. That path refuses
        // triangles whose corners lie within the tolerance: `accepted` follows
        // the faces actually built, so per-triangle data stays in line.
        reserve(match.faceCount);
        for (std::size_t t = 0; t < count; ++t) {
            if (!accepted[t]) {
                continue;
            }
            const Qx3DTriangle triangle(points[static_cast<std::size_t>(corner0[t])],
                                        points[static_cast<std::size_t>(corner1[t])],
                                        points[static_cast<std::size_t>(corner2[t])]);
            accepted[t] = addTriangle(triangle, attributes != nullptr ? &attributes[t] : nullptr,
                                      meshTolerance);
        }
        buildTopology();
    }
    updateBoundingBox();
    locked_ = true;
    return true;
}

template <typename A>
void QxTriangleMeshT<A>::makeIndexedRecords(const std::vector<Qx3DPoint>& points,
                                            const std::vector<std::int32_t>& corner0,
                                            const std::vector<std::int32_t>& corner1,
                                            const std::vector<std::int32_t>& corner2,
                                            const A* attributes, const QxIndexedMatch& match) {
    const auto faceCount = static_cast<std::size_t>(match.faceCount);
    const std::size_t edgeCount = match.edgeSide.size();
    const std::size_t vertexCount = match.vertexPoint.size();
    const auto triangleCount = static_cast<std::ptrdiff_t>(match.triangleFace.size());
    const bool parallel = triangleCount >= static_cast<std::ptrdiff_t>(kIndexedMatchParallelMinimum);
    const auto edges = static_cast<std::ptrdiff_t>(edgeCount);
    const auto vertices = static_cast<std::ptrdiff_t>(vertexCount);
    // Each record is made with its links in one pass, so that its memory is
    // written once. Vertices and edges point to faces made after them: a
    // record's address is its slot's.
    const NewRecords made = takeRecordSlots(faceCount, edgeCount, vertexCount);
    // The passes read and write through these: a record's store could
    // otherwise stand for any list's bounds, read again after every one.
    void* const* const faceSlots = made.faces.data();
    void* const* const vertexSlots = made.vertices.data();
    void* const* const edgeSlots = made.edges.data();
    const std::int32_t* const vertexPointOf = match.vertexPoint.data();
    const std::int32_t* const vertexFaceOf = match.vertexFace.data();
    const std::int32_t* const pointVertexOf = match.pointVertex.data();
    const std::int32_t* const makerOf = match.edgeSide.data();
    const std::int32_t* const cornerOf[3] = {corner0.data(), corner1.data(), corner2.data()};
    const std::int32_t* const faceOf = match.triangleFace.data();
    const Qx3DPoint* const pointAt = points.data();
    auto faceAt = [faceSlots](std::int32_t f) {
        return static_cast<Face*>(static_cast<QxPooledRecord<Face>*>(faceSlots[static_cast<std::size_t>(f)]));
    };
    // A corner's vertex by its slot: the slots are the vertex records.
    auto vertexOfCorner = [=](std::size_t t, std::size_t k) {
        const auto point = static_cast<std::size_t>(cornerOf[k][t]);
        return static_cast<Vertex*>(static_cast<QxPooledRecord<Vertex>*>(
            vertexSlots[static_cast<std::size_t>(pointVertexOf[point])]));
    };
    auto* const vertexList = vertices_.data();
    auto* const edgeList = edges_.data();
    auto* const faceList = faces_.data();
    const auto makeVertex = [=](std::ptrdiff_t v) {
        const auto i = static_cast<std::size_t>(v);
        auto* vertex = ::new (vertexSlots[i])
            QxPooledRecord<Vertex>(pointAt[static_cast<std::size_t>(vertexPointOf[i])]);
        vertex->face = faceAt(vertexFaceOf[i]);
        vertexList[i].reset(vertex);
    };
    // An edge links to its ends by their slots: it need not wait for them to
    // be made.
    // Edge i, made by side k of triangle t, whose face is faceA.
    const auto placeEdge = [=](std::size_t i, Face* faceA, std::size_t t, std::size_t k) {
        auto* edge = ::new (edgeSlots[i]) QxPooledRecord<Edge>();
        edge->faceA = faceA;
        edge->vertexA = vertexOfCorner(t, k);
        edge->vertexB = vertexOfCorner(t, k == 2 ? 0 : k + 1);
        edgeList[i].reset(edge);
        return static_cast<Edge*>(edge);
    };
    const auto makeEdge = [=](std::ptrdiff_t e) {
        const auto i = static_cast<std::size_t>(e);
        const auto side = static_cast<std::size_t>(makerOf[i]);
        const std::size_t t = side / 3;
        placeEdge(i, faceAt(faceOf[t]), t, side % 3);
    };
    // A face, once every edge is made, writes its own record and the faceB
    // of the edges it shares. Read through these: the attribute's store (a
    // byte with the usual attribute) could otherwise stand for any list's
    // bounds.
    const std::int32_t* const edgeOfSide = match.sideEdge.data();
    const std::uint8_t* const sideShares = match.sideShares.data();
    const A* const attributeOf = attributes;
    // Face f of triangle t, with the triangle's attribute (0 without
    // attributes); its edges are linked by the caller.
    const auto placeFace = [=](std::int32_t f, std::size_t t) {
        auto* face = ::new (faceSlots[static_cast<std::size_t>(f)]) QxPooledRecord<Face>();
        if (attributeOf != nullptr) {
            face->attribute = attributeOf[t];
        }
        return static_cast<Face*>(face);
    };
    const auto makeFace = [=](std::ptrdiff_t at) {
        const auto t = static_cast<std::size_t>(at);
        const std::int32_t f = faceOf[t];
        if (f < 0) {
            return;
        }
        Face* face = placeFace(f, t);
        for (std::size_t k = 0; k < 3; ++k) {
            Edge* edge = edgeList[static_cast<std::size_t>(edgeOfSide[3 * t + k])].get();
            face->edges[k] = edge;
            if (sideShares[3 * t + k] != 0) {
                edge->faceB = face;
            }
        }
        faceList[static_cast<std::size_t>(f)].reset(face);
    };
    // The passes copy the pointers above (a record's store could otherwise
    // stand for a captured one). On the calling thread alone they run as
    // plain loops, without starting any tasks.
    const int team = parallel ? QxParallelTeam::size() : 1;
    if (team == 1) {
        // A copy of its own: the team below takes the original's address.
        const auto vertexMaker = makeVertex;
        for (std::ptrdiff_t v = 0; v < vertices; ++v) {
            vertexMaker(v);
        }
        // Faces and edges in one pass over the triangles: the edges are
        // numbered in the order of the sides that make them, so each is made,
        // by its first side, before a later side shares it.
        for (std::size_t t = 0; t < static_cast<std::size_t>(triangleCount); ++t) {
            const std::int32_t f = faceOf[t];
            if (f < 0) {
                continue;
            }
            Face* face = placeFace(f, t);
            for (std::size_t k = 0; k < 3; ++k) {
                const auto e = static_cast<std::size_t>(edgeOfSide[3 * t + k]);
                Edge* edge = nullptr;
                if (sideShares[3 * t + k] != 0) {
                    edge = static_cast<QxPooledRecord<Edge>*>(edgeSlots[e]);
                    edge->faceB = face;
                } else {
                    edge = placeEdge(e, face, t, k);
                }
                face->edges[k] = edge;
            }
            faceList[static_cast<std::size_t>(f)].reset(face);
        }
        return;
    }
    // Each block's own copies, for the same reason. Every edge is made
    // before a face writes its faceB.
    QxParallelFor::blocks(vertices, true, [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        const auto vertexMaker = makeVertex;
        for (std::ptrdiff_t v = begin; v < end; ++v) {
            vertexMaker(v);
        }
    });
    QxParallelFor::blocks(edges, true, [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        const auto edgeMaker = makeEdge;
        for (std::ptrdiff_t e = begin; e < end; ++e) {
            edgeMaker(e);
        }
    });
    QxParallelFor::blocks(triangleCount, true, [&](std::ptrdiff_t begin, std::ptrdiff_t end) {
        const auto faceMaker = makeFace;
        for (std::ptrdiff_t t = begin; t < end; ++t) {
            faceMaker(t);
        }
    });
}

// ---- topology ------------------------------------------------------------------------

template <typename A>
void QxTriangleMeshT<A>::mergeCornerVertices(const std::vector<Vertex*>& seeds,
                                             const std::vector<std::pair<Vertex*, Vertex*>>& known,
                                             bool tagsClear) {
    structureStamp_.bump();
    // tag: 0 while a record stands for itself, else the record replacing it.
    const auto vertexCount = static_cast<std::ptrdiff_t>(tagsClear ? 0 : vertices_.size());
    QxParallelFor::each(vertexCount, vertexCount >= QxParallelWork::kRecordItems, [&](std::ptrdiff_t i) {
        vertices_[static_cast<std::size_t>(i)]->tag = 0;
    });
    // Whether some record was replaced: a welded soup mostly has none.
    bool anyReplaced = !known.empty();
    for (const auto& [replaced, by] : known) {
        replaced->tag = reinterpret_cast<std::intptr_t>(by);
    }
    const std::size_t faceCount = faces_.size();
    auto noneOpen = [](const Edge*) { return false; };
    auto seedCorner = [](Vertex* v) {
        for (int k = 0; k < 3; ++k) {
            if (getFaceCorner(v->face, k) == v) {
                return k;
            }
        }
        return -1;
    };
    // Per seed: whether its walk finds itself in every slot of its fan, so
    // that walking it in turn would rewrite nothing. Walks follow face and
    // edge links only, which merging leaves alone, and the first rewrite of
    // a slot in such a fan would replace the seed itself; so the answer,
    // found on all threads before any rewrite, still holds when the seed's
    // turn comes. A connected soup leaves most fans like this.
    const auto seedCount = static_cast<std::ptrdiff_t>(seeds.size());
    const bool parallel = seedCount >= QxParallelWork::kRecordItems;
    std::vector<std::uint8_t> settled(parallel ? seeds.size() : 0, 0);
    QxParallelFor::each((parallel ? seedCount : 0), parallel, [&](std::ptrdiff_t i) {
        Vertex* v = seeds[static_cast<std::size_t>(i)];
        if (v->face == nullptr) {
            return;
        }
        const int corner = seedCorner(v);
        if (corner < 0) {
            return;
        }
        bool alone = true;
        walkCorner(
            v->face, corner, faceCount,
            [&](Face* face, int j) {
                const Edge* entering = face->edges[(j + 2) % 3];
                const Edge* leaving = face->edges[j];
                alone = alone && (entering->faceA == face ? entering->vertexB : entering->vertexA) == v &&
                        (leaving->faceA == face ? leaving->vertexA : leaving->vertexB) == v;
            },
            noneOpen);
        settled[static_cast<std::size_t>(i)] = alone ? 1 : 0;
    });
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        Vertex* v = seeds[i];
        // A settled seed is passed over without reading its record.
        if ((parallel && settled[i] != 0) || v->tag != 0 || v->face == nullptr) {
            continue;
        }
        Face* start = v->face;
        const int corner = seedCorner(v);
        if (corner < 0) {
            continue;
        }
        walkCorner(
            start, corner, faceCount,
            [&](Face* face, int j) {
                Edge* entering = face->edges[(j + 2) % 3];
                Edge* leaving = face->edges[j];
                Vertex*& atEnd = entering->faceA == face ? entering->vertexB : entering->vertexA;
                Vertex*& atStart = leaving->faceA == face ? leaving->vertexA : leaving->vertexB;
                for (Vertex** slot : {&atEnd, &atStart}) {
                    if (*slot != v) {
                        (*slot)->tag = reinterpret_cast<std::intptr_t>(v);
                        *slot = v;
                        anyReplaced = true;
                    }
                }
            },
            noneOpen);
    }
    if (!anyReplaced) {
        return;
    }
    // A replaced record may still be named by an edge the walks did not reach
    // (a stitched copy, or a fan broken by disagreeing edges); point such
    // edges at the replacement so that no edge keeps a deleted vertex.
    auto resolve = [](Vertex* v) {
        for (std::size_t guard = 0; v != nullptr && v->tag != 0 && guard < 64; ++guard) {
            v = reinterpret_cast<Vertex*>(v->tag);
        }
        return v;
    };
    // Each edge writes only its own ends and reads only tags.
    const auto edgeCount = static_cast<std::ptrdiff_t>(edges_.size());
    QxParallelFor::each(edgeCount, edgeCount >= QxParallelWork::kRecordItems, [&](std::ptrdiff_t i) {
        Edge* e = edges_[static_cast<std::size_t>(i)].get();
        if (e->vertexA && e->vertexA->tag != 0) {
            e->vertexA = resolve(e->vertexA);
        }
        if (e->vertexB && e->vertexB->tag != 0) {
            e->vertexB = resolve(e->vertexB);
        }
    });
    // The records kept are those whose tag is 0 already.
    std::erase_if(vertices_, [](const std::unique_ptr<Vertex>& v) { return v->tag != 0; });
}

template <typename A> int QxTriangleMeshT<A>::buildTopology() {
    locked_ = true;
    openEdges_.clear();
    if (faces_.empty()) {
        return 0;
    }
    std::vector<Vertex*> seeds;
    seeds.reserve(vertices_.size());
    for (const auto& v : vertices_) {
        seeds.push_back(v.get());
    }
    mergeCornerVertices(seeds, {});
    updateBoundingBox();
    return 1;
}

template <typename A> int QxTriangleMeshT<A>::buildTopology(const QxSoupFans& fans) {
    if (!fans.known) {
        return buildTopology();
    }
    locked_ = true;
    openEdges_.clear();
    if (faces_.empty()) {
        return 0;
    }
    // The other seeds' walks would find themselves in every slot; these keep
    // their order of the list. The soup's records are fresh: no tag needs
    // clearing, and a soup without such fans reads no record here.
    std::vector<Vertex*> seeds;
    seeds.reserve(fans.mixed.size());
    for (const std::int32_t v : fans.mixed) {
        seeds.push_back(vertices_[static_cast<std::size_t>(v)].get());
    }
    mergeCornerVertices(seeds, {}, true);
    updateBoundingBox();
    return 1;
}

template <typename A> bool QxTriangleMeshT<A>::isClosed() const {
    if (edges_.empty()) {
        return false;
    }
    return std::all_of(edges_.begin(), edges_.end(),
                       [](const std::unique_ptr<Edge>& e) { return e->faceB != nullptr; });
}

template <typename A> bool QxTriangleMeshT<A>::hasSimpleBoundary() const {
    for (const auto& v : vertices_) {
        v->tag = 0;
    }
    for (const auto& e : edges_) {
        if (e->faceB == nullptr) {
            ++e->vertexA->tag;
            ++e->vertexB->tag;
        }
    }
    const bool simple = std::none_of(vertices_.begin(), vertices_.end(),
                                     [](const std::unique_ptr<Vertex>& v) { return v->tag > 2; });
    // Tags are scratch words: leave them null for the next operation.
    for (const auto& v : vertices_) {
        v->tag = 0;
    }
    return simple;
}

// ---- accessors -------------------------------------------------------------------------

template <typename A>
typename QxTriangleMeshT<A>::Vertex* QxTriangleMeshT<A>::getFaceCorner(const Face* face, int k) {
    if (face == nullptr || k < 0 || k > 2) {
        return nullptr;
    }
    const Edge* e = face->edges[k];
    return e->faceA == face ? e->vertexA : e->vertexB;
}

template <typename A> void QxTriangleMeshT<A>::getTriangle(int face, Qx3DTriangle& out) const {
    const Face* f = faces_[static_cast<std::size_t>(face)].get();
    out.setVertex0(*getFaceCorner(f, 0));
    out.setVertex1(*getFaceCorner(f, 1));
    out.setVertex2(*getFaceCorner(f, 2));
}

template <typename A> void QxTriangleMeshT<A>::getVertex(Qx3DPoint& out, int vertex) const {
    out.assign(*vertices_[static_cast<std::size_t>(vertex)]);
}

template <typename A> void QxTriangleMeshT<A>::getEdgeSegment(int edge, Qx3DSegment& out) const {
    const Edge* e = edges_[static_cast<std::size_t>(edge)].get();
    out.setStart(*e->vertexA);
    out.setEnd(*e->vertexB);
}

template <typename A>
typename QxTriangleMeshT<A>::EdgeRef QxTriangleMeshT<A>::getEdgeRef(int edge) {
    return EdgeRef(edges_[static_cast<std::size_t>(edge)].get(), this, edge);
}

template <typename A>
bool QxTriangleMeshT<A>::getEdgeFaces(const EdgeRef& edge, FaceRef& first, FaceRef& second) {
    first = FaceRef(edge.element ? edge.element->faceA : nullptr, this);
    Face* other = edge.element ? edge.element->faceB : nullptr;
    second = other ? FaceRef(other, this) : FaceRef();
    return true;
}

template <typename A>
void QxTriangleMeshT<A>::getFaceCorners(std::vector<std::int32_t>& c0,
                                        std::vector<std::int32_t>& c1,
                                        std::vector<std::int32_t>& c2) const {
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        vertices_[i]->tag = static_cast<std::intptr_t>(i);
    }
    c0.clear();
    c1.clear();
    c2.clear();
    c0.reserve(faces_.size());
    c1.reserve(faces_.size());
    c2.reserve(faces_.size());
    for (const auto& f : faces_) {
        c0.push_back(static_cast<std::int32_t>(getFaceCorner(f.get(), 0)->tag));
        c1.push_back(static_cast<std::int32_t>(getFaceCorner(f.get(), 1)->tag));
        c2.push_back(static_cast<std::int32_t>(getFaceCorner(f.get(), 2)->tag));
    }
    for (const auto& v : vertices_) {
        v->tag = 0;
    }
}

template <typename A>
void QxTriangleMeshT<A>::collectFacesAroundVertex(const VertexRef& vertex,
                                                  std::vector<FaceRef>& out) {
    const Vertex* v = vertex.element;
    if (v == nullptr || v->face == nullptr) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        if (getFaceCorner(v->face, k) == v) {
            walkCorner(
                v->face, k, faces_.size(), [&](Face* f, int) { out.push_back(FaceRef(f, this)); },
                [](const Edge*) { return false; });
            return;
        }
    }
}

// ---- removal -------------------------------------------------------------------------------

template <typename A> void QxTriangleMeshT<A>::removeVertex(Vertex* vertex) {
    structureStamp_.bump();
    auto it =
        std::find_if(vertices_.begin(), vertices_.end(),
                     [vertex](const std::unique_ptr<Vertex>& v) { return v.get() == vertex; });
    if (it != vertices_.end()) {
        vertices_.erase(it);
    }
}

template <typename A> bool QxTriangleMeshT<A>::removeFacelessEdge(Edge* edge) {
    structureStamp_.bump();
    if (edge->faceA != nullptr || edge->faceB != nullptr) {
        return false;
    }
    auto it = std::find_if(edges_.begin(), edges_.end(),
                           [edge](const std::unique_ptr<Edge>& e) { return e.get() == edge; });
    if (it == edges_.end()) {
        return false;
    }
    openEdges_.removeNear(*edge->vertexA + *edge->vertexB,
                              reinterpret_cast<QxPointIndexValue>(edge), meshTolerance);
    edges_.erase(it);
    return true;
}

template <typename A> bool QxTriangleMeshT<A>::removeFace(FaceRef& ref) {
    structureStamp_.bump();
    Face* face = ref.element;
    if (face == nullptr) {
        return false;
    }
    Vertex* corners[3];
    bool lone[3];
    for (int i = 0; i < 3; ++i) {
        corners[i] = getFaceCorner(face, i);
    }
    for (int i = 0; i < 3; ++i) {
        // The corner goes with the face when both edges there have no other face.
        lone[i] = face->edges[(i + 2) % 3]->faceB == nullptr && face->edges[i]->faceB == nullptr;
    }
    Edge* sides[3] = {face->edges[0], face->edges[1], face->edges[2]};
    for (Edge* e : sides) {
        if (e->faceB == face) {
            e->faceB = nullptr;
        } else if (e->faceA == face) {
            e->faceA = e->faceB;
            e->faceB = nullptr;
            std::swap(e->vertexA, e->vertexB);
        }
    }
    // Edges first: an edge's index key is made from its end vertices, so the
    // corners that go with the face are deleted only afterwards.
    bool deleted[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        if (removeFacelessEdge(sides[i])) {
            deleted[i] = true;
        } else if (sides[i]->faceB == nullptr && (i == 0 || sides[i] != sides[i - 1])) {
            insertOpenEdge(sides[i]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        Vertex* c = corners[i];
        if ((i > 0 && c == corners[0] && lone[0]) || (i > 1 && c == corners[1] && lone[1])) {
            continue; // a degenerate face naming one record twice
        }
        if (lone[i]) {
            // A record shared by a second fan at the same point (the indexed
            // build makes them) is still named by that fan's edges: keep it.
            const auto user =
                std::find_if(edges_.begin(), edges_.end(), [c](const std::unique_ptr<Edge>& e) {
                    return e->faceA != nullptr && (e->vertexA == c || e->vertexB == c);
                });
            if (user == edges_.end()) {
                removeVertex(c);
            } else {
                c->face = (*user)->faceA;
            }
            continue;
        }
        if (c->face != face) {
            continue;
        }
        // Hand the corner to the last other face around it.
        Face* last = nullptr;
        walkCorner(
            face, i, faces_.size(),
            [&](Face* f, int) {
                if (f != face) {
                    last = f;
                }
            },
            [&](const Edge* e) {
                for (int k = 0; k < 3; ++k) {
                    if (sides[k] == e) {
                        return deleted[k];
                    }
                }
                return false;
            });
        c->face = last;
    }
    // Before buildTopology a corner may still have several records, and one
    // that is not the corner by the corner rule can hold the face as its
    // incident face: hand it another face, or drop it when no edge names it.
    for (std::size_t v = 0; v < vertices_.size();) {
        Vertex* c = vertices_[v].get();
        if (c->face != face) {
            ++v;
            continue;
        }
        const auto user =
            std::find_if(edges_.begin(), edges_.end(), [c](const std::unique_ptr<Edge>& e) {
                return e->faceA != nullptr && (e->vertexA == c || e->vertexB == c);
            });
        if (user == edges_.end()) {
            vertices_.erase(vertices_.begin() + static_cast<std::ptrdiff_t>(v));
        } else {
            c->face = (*user)->faceA;
            ++v;
        }
    }
    auto it = std::find_if(faces_.begin(), faces_.end(),
                           [face](const std::unique_ptr<Face>& f) { return f.get() == face; });
    if (it != faces_.end()) {
        faces_.erase(it);
    }
    ref.element = nullptr;
    ref.cachedIndex = -1;
    updateBoundingBox();
    return true;
}

template <typename A> bool QxTriangleMeshT<A>::removeFaces(int first, int end) {
    for (int i = end - 1; i >= first; --i) {
        FaceRef ref(faces_[static_cast<std::size_t>(i)].get(), this, i);
        removeFace(ref);
    }
    return true;
}

template <typename A> void QxTriangleMeshT<A>::clear() {
    structureStamp_.bump();
    locked_ = false;
    faces_.clear();
    vertices_.clear();
    edges_.clear();
    openEdges_.clear();
    resetBox(box_);
}

template <typename A> double QxTriangleMeshT<A>::computeVolume() const {
    double sum = 0.0;
    for (const auto& f : faces_) {
        const Qx3DPoint& c0 = *getFaceCorner(f.get(), 0);
        const Qx3DPoint& c1 = *getFaceCorner(f.get(), 1);
        const Qx3DPoint& c2 = *getFaceCorner(f.get(), 2);
        sum += Qx3DPoint::dot(c0, Qx3DPoint::cross(c1 - c0, c2 - c0));
    }
    return sum / 6.0;
}

template class QxTriangleMeshT<std::uint8_t>;
template class QxTriangleMeshT<std::int32_t>;

QxTriangleMesh::~QxTriangleMesh() = default;
QxTriangleMeshShape::~QxTriangleMeshShape() = default;
QxTriangleMesh32::~QxTriangleMesh32() = default;

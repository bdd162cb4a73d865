/*
 * Shortens straight borders and creases by merging a vertex into its neighbour, one edge at a
 * time. EdgeVertexCollapser hangs a work record on the tag of each element and moves the elements
 * from the mesh's vectors onto linked lists, where one can be removed without shifting the rest.
 * run queues the edges that pass the check, takes the lowest key, lets acceptCollapse test the
 * surroundings and has collapse rewire them and queue the nearby edges again. Once the queue is
 * empty the lists go back into the vectors. If an exception cuts this short, the destructor cleans
 * up through abandon.
 */
#include "mesh/QxSuperfluousEdgeVertices.h"

#include "mesh/QxSuperfluousEdgeVertexCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace {

using HeapVertex = QxHeapMeshVertex;
using HeapEdge = QxHeapMeshEdge;
using HeapFace = QxHeapMeshFace;

// About 0.08 degrees, ten times tighter than the angle at which two triangles count as one plane.
constexpr double keepShapeDot = 0.999999; // a moved triangle must keep its facing
constexpr double collapsedNormal = 1e-9;  // a moved triangle shorter than this collapses
constexpr double lengthTolerance = 1e-9;  // queue lengths closer than this compare by area

// Queue order. Lengths are compared through their 1e-9 bucket, then by area,
// then by insertion: a strict weak order that ranks lengths more than 1e-9
// apart by length and equal lengths by area.
struct QxCollapseKey {
    // Comparing raw lengths with a tolerance would not be transitive: 0 ties with 0.8e-9 and that
    // with 1.6e-9, yet 0 and 1.6e-9 differ. Whole bucket numbers keep the order consistent, as the
    // multimap requires.
    double bucket;
    float area;
};

struct QxCollapseKeyLess {
    bool operator()(const QxCollapseKey& a, const QxCollapseKey& b) const {
        if (a.bucket != b.bucket) {
            return a.bucket < b.bucket;
        }
        return a.area < b.area;
    }
};

// NaN compares false with everything and would break the queue's order, so it becomes infinity and
// sorts last.
QxCollapseKey makeKey(float length, float area) {
    constexpr double last = std::numeric_limits<double>::infinity();
    const double bucket = std::floor(static_cast<double>(length) / lengthTolerance);
    return {std::isnan(bucket) ? last : bucket,
            std::isnan(area) ? std::numeric_limits<float>::infinity() : area};
}

struct QxCollapseCandidate {
    int moves; // 0: vertexA moves onto vertexB; 1: vertexB onto vertexA
    HeapEdge* edge;
};

using QxCollapseQueue = std::pmr::multimap<QxCollapseKey, QxCollapseCandidate, QxCollapseKeyLess>;

// Work data of a vertex. area is the sum of the cross product lengths of its triangles, which is
// twice their real area; that is enough for ranking. visited is a mark used within one collapse
// and must be false again when it ends.
struct QxCollapseVertexRecord : QxHeapWorkRecord {
    bool visited = false;
    float area = 0.0f;
    int degree = 0; // edges ending here, to tell a vertex whose walk missed some of them
    HeapVertex* prev = nullptr;
    HeapVertex* next = nullptr;
};

struct QxCollapseEdgeRecord : QxHeapWorkRecord {
    // Valid only while queued is true. Multimap iterators survive the insertion and removal of
    // other entries, so an edge can be taken out without a search.
    QxCollapseQueue::iterator queuePosition;
    bool queued = false;
    bool collected = false;
    HeapEdge* prev = nullptr;
    HeapEdge* next = nullptr;
};

struct QxCollapseFaceRecord : QxHeapWorkRecord {
    // Shared by acceptCollapse and collapse to handle a triangle once per pass; both clear it
    // before they finish.
    bool tested = false;
    HeapFace* prev = nullptr;
    HeapFace* next = nullptr;
};

template <typename Element> struct RecordOf;
template <> struct RecordOf<HeapVertex> { using Type = QxCollapseVertexRecord; };
template <> struct RecordOf<HeapEdge> { using Type = QxCollapseEdgeRecord; };
template <> struct RecordOf<HeapFace> { using Type = QxCollapseFaceRecord; };

// Needs a tag set by attachRecords, appendVertex or appendEdge. With tag 0 the result is null.
template <typename Element> typename RecordOf<Element>::Type* record(const Element* e) {
    return reinterpret_cast<typename RecordOf<Element>::Type*>(e->tag);
}

// A doubly linked list threaded through the elements' work records.
template <typename Element> struct ElementList {
    Element* first = nullptr;
    Element* last = nullptr;

    void append(Element* e) {
        auto* r = record(e);
        r->prev = last;
        r->next = nullptr;
        if (last != nullptr) {
            record(last)->next = e;
        } else {
            first = e;
        }
        last = e;
    }
    // Reads the links in e's own record, so the record must be deleted after this call, not
    // before.
    void unlink(Element* e) {
        auto* r = record(e);
        if (r->prev != nullptr) {
            record(r->prev)->next = r->next;
        } else {
            first = r->next;
        }
        if (r->next != nullptr) {
            record(r->next)->prev = r->prev;
        } else {
            last = r->prev;
        }
    }
};

Qx3DPoint superfluousEdgeVerticesCorner(const HeapFace* f, int k) {
    return *QxHeapTriangleMesh::getFaceCorner(f, k);
}

// (c0 - c2) x (c1 - c0), the normal whose length feeds the vertex areas.
Qx3DPoint areaNormal(const HeapFace* f) {
    // For corners (0,0,0), (2,0,0) and (0,3,0) the result is (0,0,6): length 6 for a triangle of
    // area 3.
    const Qx3DPoint c0 = superfluousEdgeVerticesCorner(f, 0);
    return Qx3DPoint::cross(c0 - superfluousEdgeVerticesCorner(f, 2), superfluousEdgeVerticesCorner(f, 1) - c0);
}

// A right triangle with both legs 0.0003 in a coordinate plane has a normal of length 9e-8, so it
// adds nothing to the vertex areas.
bool isDegenerate(const Qx3DPoint& n) {
    return std::fabs(n.x) < 1e-7 && std::fabs(n.y) < 1e-7 && std::fabs(n.z) < 1e-7;
}

HeapVertex* superfluousEdgeVerticesOtherEnd(const HeapEdge* e, const HeapVertex* v) {
    return e->vertexA == v ? e->vertexB : e->vertexA;
}

// Carries out one clean-up of one mesh; call run once. listsOwn_ and finished_ record how far it
// got, and abandon uses them to decide what has to be freed.
class EdgeVertexCollapser {
public:
    explicit EdgeVertexCollapser(QxHeapTriangleMesh& mesh) : mesh_(mesh) {}
    EdgeVertexCollapser(const EdgeVertexCollapser&) = delete;
    EdgeVertexCollapser& operator=(const EdgeVertexCollapser&) = delete;
    ~EdgeVertexCollapser() { abandon(); }

    void run();

private:
    void attachRecords();
    void computeAreas();
    bool chooseEdgeCollapse(HeapEdge* e, float& length, float& area, int& moves);
    void insertCollapseCandidate(HeapEdge* e);
    void dequeue(HeapEdge* e);
    bool acceptCollapse(HeapEdge* e, HeapVertex* c, HeapVertex* p);
    void collapse(HeapEdge* e, HeapVertex* p);
    HeapVertex* appendVertex(const Qx3DPoint& position);
    HeapEdge* appendEdge();
    void unlinkCollapseVertex(HeapVertex* v);
    void unlinkCollapseEdge(HeapEdge* e);
    void unlinkCollapseFace(HeapFace* f);
    void rename(HeapEdge* e, HeapVertex* from, HeapVertex* to);
    void rebuildLists();
    void abandon() noexcept;

    QxHeapTriangleMesh& mesh_;
    QxCollapseQueue queue_{QxMeshElementHeap::resource()};
    ElementList<HeapVertex> vertices_;
    ElementList<HeapEdge> edges_;
    ElementList<HeapFace> faces_;
    bool listsOwn_ = false; // the lists, not the mesh's vectors, own the elements
    bool finished_ = false;
    bool hadRegistry_ = false;
    // Scratch, reused from one collapse to the next.
    std::vector<const HeapFace*> walked_;
    // ring0_ holds the edges round the current edge's vertexA and ring1_ those round its vertexB,
    // whichever end moves. run fills both, and acceptCollapse and then collapse read them, so
    // neither may reuse them as scratch.
    std::vector<HeapEdge*> ring0_, ring1_, ringW_, around_, edgeSet_;
    std::vector<HeapFace*> faceWalk_, faceSet_;
    std::vector<HeapVertex*> neighbours_;
    std::vector<std::pair<HeapVertex*, HeapEdge*>> ends0_, ends1_;
};

// Tags must be 0 on entry: if an allocation fails midway, abandon deletes through the tags of all
// elements, including those not reached here.
void EdgeVertexCollapser::attachRecords() {
    for (const auto& v : mesh_.getVertices()) {
        v->tag = reinterpret_cast<std::intptr_t>(new QxCollapseVertexRecord());
    }
    for (const auto& f : mesh_.getFaces()) {
        f->tag = reinterpret_cast<std::intptr_t>(new QxCollapseFaceRecord());
    }
    for (const auto& e : mesh_.getEdges()) {
        e->tag = reinterpret_cast<std::intptr_t>(new QxCollapseEdgeRecord());
    }
}

void EdgeVertexCollapser::computeAreas() {
    for (HeapFace* f = faces_.first; f != nullptr; f = record(f)->next) {
        const Qx3DPoint n = areaNormal(f);
        if (isDegenerate(n)) {
            continue;
        }
        const auto len = static_cast<float>(n.length());
        for (int k = 0; k < 3; ++k) {
            record(QxHeapTriangleMesh::getFaceCorner(f, k))->area += len;
        }
    }
}

// vertexA is tried first, so it is the one that moves when both ends would pass. area is that of
// the moving vertex.
bool EdgeVertexCollapser::chooseEdgeCollapse(HeapEdge* e, float& length, float& area, int& moves) {
    if (evaluateEdgeCollapseWith(e, e->vertexA, e->vertexB, length, walked_)) {
        moves = 0;
        area = record(e->vertexA)->area;
        return true;
    }
    if (evaluateEdgeCollapseWith(e, e->vertexB, e->vertexA, length, walked_)) {
        moves = 1;
        area = record(e->vertexB)->area;
        return true;
    }
    return false;
}

// The edge must not be queued already, or the position of its older entry would be lost; callers
// dequeue it first.
void EdgeVertexCollapser::insertCollapseCandidate(HeapEdge* e) {
    float length = 0.0f;
    float area = 0.0f;
    int moves = 0;
    if (!chooseEdgeCollapse(e, length, area, moves)) {
        return;
    }
    // multimap places a new entry after the equal ones.
    auto* r = record(e);
    r->queuePosition = queue_.emplace(makeKey(length, area), QxCollapseCandidate{moves, e});
    r->queued = true;
}

// Does nothing for an edge that is not queued, so collapse can call it twice for e, which is in
// both rings.
void EdgeVertexCollapser::dequeue(HeapEdge* e) {
    auto* r = record(e);
    if (r->queued) {
        queue_.erase(r->queuePosition);
        r->queued = false;
    }
}

// Tests what the edge check does not look at: whether the links around both ends allow a merge,
// and whether the triangles that stay at the moving vertex keep their facing. Changes nothing in
// the mesh.
bool EdgeVertexCollapser::acceptCollapse(HeapEdge* e, HeapVertex* c, HeapVertex* p) {
    HeapVertex* va = e->vertexA;
    HeapVertex* vb = e->vertexB;
    // A vertex with edges the walk did not reach (a second fan at the same
    // vertex) cannot be replaced: those edges would keep naming it.
    if (static_cast<int>(ring0_.size()) != record(va)->degree ||
        static_cast<int>(ring1_.size()) != record(vb)->degree) {
        return false;
    }
    auto gatherEnds = [](std::vector<std::pair<HeapVertex*, HeapEdge*>>& ends,
                         const std::vector<HeapEdge*>& ring, const HeapVertex* v) {
        ends.clear();
        for (HeapEdge* x : ring) {
            ends.emplace_back(superfluousEdgeVerticesOtherEnd(x, v), x);
        }
        // Sorting by address brings double neighbours side by side and lets the two lists be
        // compared in one pass below. std::less gives a total order even for unrelated pointers,
        // which a plain < does not promise.
        std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) {
            return std::less<HeapVertex*>()(a.first, b.first);
        });
        for (std::size_t i = 1; i < ends.size(); ++i) {
            if (ends[i].first == ends[i - 1].first) {
                return false; // two edges join the same two vertices
            }
        }
        return true;
    };
    if (!gatherEnds(ends0_, ring0_, va) || !gatherEnds(ends1_, ring1_, vb)) {
        return false;
    }
    HeapFace* f0 = e->faceA;
    HeapFace* f1 = e->faceB;
    // Two triangles sharing more than the edge (a folded pair) cannot be merged away.
    for (HeapFace* f : {f0, f1}) {
        if (f == nullptr) {
            continue;
        }
        for (const HeapEdge* side : f->edges) {
            // side == e is left out because f0 and f1 are expected to meet there.
            const HeapFace* across = side == e ? nullptr : QxHeapTriangleMesh::getOtherFace(side, f);
            if (across != nullptr && (across == f0 || across == f1)) {
                return false;
            }
        }
    }
    // A common neighbour is allowed only across one of the two vanishing triangles.
    std::size_t j = 0;
    for (const auto& [v, u] : ends0_) {
        // Both lists are sorted, so j moves forward only and the pass is linear after the sort.
        while (j < ends1_.size() && std::less<HeapVertex*>()(ends1_[j].first, v)) {
            ++j;
        }
        if (j == ends1_.size()) {
            break;
        }
        if (ends1_[j].first != v || v == va || v == vb) {
            continue;
        }
        const HeapEdge* y = ends1_[j].second;
        const HeapFace* faces[4] = {u->faceA, u->faceB, y->faceA, y->faceB};
        bool touches = false;
        for (const HeapFace* f : faces) {
            touches = touches || (f != nullptr && f == f0) || f == f1;
        }
        if (!touches) {
            return false;
        }
    }
    // No other triangle at the moving vertex may turn over or collapse.
    bool keeps = true;
    faceSet_.clear();
    // The merged vertex takes p's position, so triangles that touch p but not c keep their shape
    // and need no test.
    const std::vector<HeapEdge*>& ringC = c == va ? ring0_ : ring1_;
    for (HeapEdge* x : ringC) {
        for (HeapFace* f : {x->faceA, x->faceB}) {
            if (f == nullptr || f == f0 || f == f1 || record(f)->tested) {
                continue;
            }
            record(f)->tested = true;
            faceSet_.push_back(f);
            Qx3DPoint before[3];
            Qx3DPoint after[3];
            for (int k = 0; k < 3; ++k) {
                const HeapVertex* v = QxHeapTriangleMesh::getFaceCorner(f, k);
                before[k] = *v;
                after[k] = v == c ? Qx3DPoint(*p) : Qx3DPoint(*v);
            }
            const Qx3DPoint n0 =
                Qx3DPoint::cross(before[1] - before[0], before[2] - before[0]).normalized();
            const Qx3DPoint n1 = Qx3DPoint::cross(after[1] - after[0], after[2] - after[0]);
            const double n1Length = n1.length();
            // The length is tested first, so the division is not reached for a normal of length
            // zero.
            if (n1Length < collapsedNormal ||
                Qx3DPoint::dot(n0, n1 * (1.0 / n1Length)) < keepShapeDot) {
                // Only noted here: returning at once would skip the loop below and leave tested
                // set on the triangles already seen.
                keeps = false;
            }
        }
    }
    for (HeapFace* f : faceSet_) {
        record(f)->tested = false;
    }
    return keeps;
}

HeapVertex* EdgeVertexCollapser::appendVertex(const Qx3DPoint& position) {
    // The unique_ptr frees the vertex if the record cannot be allocated. After append the list
    // owns it, and its degree starts at 0 for the caller to count up.
    auto v = std::make_unique<HeapVertex>(position);
    v->tag = reinterpret_cast<std::intptr_t>(new QxCollapseVertexRecord());
    vertices_.append(v.get());
    return v.release();
}

HeapEdge* EdgeVertexCollapser::appendEdge() {
    auto e = std::make_unique<HeapEdge>();
    e->tag = reinterpret_cast<std::intptr_t>(new QxCollapseEdgeRecord());
    edges_.append(e.get());
    return e.release();
}

// No remaining edge may name v: unlinkCollapseEdge still reads the records of both its ends.
void EdgeVertexCollapser::unlinkCollapseVertex(HeapVertex* v) {
    vertices_.unlink(v);
    delete record(v);
    v->tag = 0;
    delete v;
}

void EdgeVertexCollapser::unlinkCollapseEdge(HeapEdge* e) {
    edges_.unlink(e);
    for (HeapVertex* v : {e->vertexA, e->vertexB}) {
        if (v != nullptr) {
            --record(v)->degree;
        }
    }
    delete record(e);
    e->tag = 0;
    delete e;
}

void EdgeVertexCollapser::unlinkCollapseFace(HeapFace* f) {
    faces_.unlink(f);
    delete record(f);
    f->tag = 0;
    delete f;
}

// Moves the edge's end and its share of the degree together, so that degree stays equal to the
// number of edges naming a vertex. acceptCollapse relies on that count.
void EdgeVertexCollapser::rename(HeapEdge* e, HeapVertex* from, HeapVertex* to) {
    if (e->vertexA == from) {
        e->vertexA = to;
    } else if (e->vertexB == from) {
        e->vertexB = to;
    } else {
        return;
    }
    --record(from)->degree;
    ++record(to)->degree;
}

// Replaces both ends of e by a new vertex w at p's position. The triangles on e vanish, and the
// two other sides of each merge into one new edge. The links are rewired first, then areas and
// candidates around w are renewed, and the old elements are deleted last. ring0_ and ring1_ must
// still describe e's ends.
void EdgeVertexCollapser::collapse(HeapEdge* e, HeapVertex* p) {
    HeapVertex* va = e->vertexA;
    HeapVertex* vb = e->vertexB;
    HeapFace* sides[2] = {e->faceA, e->faceB};
    // The edges deleted at the end are all in these two rings, so none of them stays in the queue.
    for (HeapEdge* x : ring0_) {
        dequeue(x);
    }
    for (HeapEdge* x : ring1_) {
        dequeue(x);
    }
    HeapVertex* w = appendVertex(*p);
    HeapEdge* doomed[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int s = 0; s < 2; ++s) {
        HeapFace* f = sides[s];
        if (f == nullptr) {
            continue;
        }
        int k = 0;
        // The search has no end test: it relies on a triangle named by e listing e among its
        // edges.
        while (f->edges[k] != e) {
            ++k;
        }
        // For k = 1, en is edges[2], ep is edges[0] and r, the corner opposite e, is corner 0.
        HeapEdge* en = f->edges[(k + 1) % 3];
        HeapEdge* ep = f->edges[(k + 2) % 3];
        HeapVertex* r = QxHeapTriangleMesh::getFaceCorner(f, (k + 2) % 3);
        HeapFace* fn = QxHeapTriangleMesh::getOtherFace(en, f);
        HeapFace* fp = QxHeapTriangleMesh::getOtherFace(ep, f);
        doomed[2 * s] = en;
        doomed[2 * s + 1] = ep;
        // No triangle lies beyond either side, so no new edge is needed; both sides are still
        // deleted, while r stays in the vertex list.
        if (fn == nullptr && fp == nullptr) {
            if (r->face == f) {
                r->face = nullptr; // its only triangle goes
            }
            continue;
        }
        HeapFace* keep = fn != nullptr ? fn : fp;
        w->face = keep;
        // r may have named f, which is deleted below, so it is pointed at a triangle that stays.
        r->face = keep;
        HeapEdge* x = appendEdge();
        // faceA is filled in both branches, so an open edge has its empty place in faceB, as the
        // edge check and the registry code in run expect. The ends are ordered to run the way
        // faceA goes round, given that neighbouring triangles turn the same way.
        if (fp != nullptr) {
            x->vertexA = w;
            x->vertexB = r;
            x->faceA = fp;
            x->faceB = fn;
        } else {
            x->vertexA = r;
            x->vertexB = w;
            x->faceA = fn;
        }
        ++record(w)->degree;
        ++record(r)->degree;
        if (fn != nullptr) {
            std::replace(fn->edges.begin(), fn->edges.end(), en, x);
        }
        if (fp != nullptr) {
            std::replace(fp->edges.begin(), fp->edges.end(), ep, x);
        }
    }
    // The doomed sides are renamed too. Their share of w's degree is taken back when
    // unlinkCollapseEdge removes them.
    for (HeapEdge* x : ring0_) {
        if (x != e) {
            rename(x, va, w);
        }
    }
    for (HeapEdge* x : ring1_) {
        if (x != e) {
            rename(x, vb, w);
        }
    }

    // Areas of the new vertex and its neighbours, over all their triangles.
    collectHeapMeshEdgesAroundVertex(ringW_, mesh_, w);
    neighbours_.clear();
    faceSet_.clear();
    for (HeapEdge* x : ringW_) {
        HeapVertex* z = superfluousEdgeVerticesOtherEnd(x, w);
        auto* zr = record(z);
        if (zr->visited) {
            continue;
        }
        zr->visited = true;
        // Neighbour areas are summed again from zero, because triangles around them have changed
        // shape or gone.
        zr->area = 0.0f;
        neighbours_.push_back(z);
        collectHeapMeshFacesAroundVertex(faceWalk_, mesh_, z);
        for (HeapFace* f : faceWalk_) {
            if (!record(f)->tested) {
                record(f)->tested = true;
                faceSet_.push_back(f);
            }
        }
    }
    record(w)->visited = true;
    record(w)->area = 0.0f;
    for (HeapFace* f : faceSet_) {
        record(f)->tested = false;
        const Qx3DPoint n = areaNormal(f);
        if (isDegenerate(n)) {
            continue;
        }
        const auto len = static_cast<float>(n.length());
        for (int k = 0; k < 3; ++k) {
            auto* cr = record(QxHeapTriangleMesh::getFaceCorner(f, k));
            // Corners further out are not marked and keep their sums; adding here would count the
            // triangle a second time for them.
            if (cr->visited) {
                cr->area += len;
            }
        }
    }

    // Re-evaluate every edge at the neighbours and at the new vertex.
    neighbours_.push_back(w);
    edgeSet_.clear();
    for (HeapVertex* z : neighbours_) {
        record(z)->visited = false;
        collectHeapMeshEdgesAroundVertex(around_, mesh_, z);
        for (HeapEdge* x : around_) {
            if (!record(x)->collected) {
                record(x)->collected = true;
                edgeSet_.push_back(x);
            }
        }
    }
    for (HeapEdge* x : edgeSet_) {
        record(x)->collected = false;
        // An edge here may still be queued under a key from before the collapse; that entry has to
        // go before a new one is made.
        dequeue(x);
        insertCollapseCandidate(x);
    }

    // Edges go before vertices, because removing an edge lowers the degree in its ends' records.
    unlinkCollapseEdge(e);
    for (int i = 0; i < 4; ++i) {
        HeapEdge* x = doomed[i];
        // Looks through the earlier slots, so an edge held in two of them is deleted once.
        if (x != nullptr && std::find(doomed, doomed + i, x) == doomed + i) {
            unlinkCollapseEdge(x);
        }
    }
    for (HeapFace* f : sides) {
        if (f != nullptr) {
            unlinkCollapseFace(f);
        }
    }
    // p is one of these two, so the caller's pointer is dead after this.
    unlinkCollapseVertex(va);
    unlinkCollapseVertex(vb);
}

// Hands the elements back to the mesh's vectors, which run has emptied, in list order. If a
// reserve throws, the lists still own everything and abandon can free it.
void EdgeVertexCollapser::rebuildLists() {
    auto& vertices = mesh_.getVertices();
    auto& edges = mesh_.getEdges();
    auto& faces = mesh_.getFaces();
    std::size_t counts[3] = {0, 0, 0};
    for (HeapVertex* v = vertices_.first; v != nullptr; v = record(v)->next) {
        ++counts[0];
    }
    for (HeapEdge* e = edges_.first; e != nullptr; e = record(e)->next) {
        ++counts[1];
    }
    for (HeapFace* f = faces_.first; f != nullptr; f = record(f)->next) {
        ++counts[2];
    }
    // Reserve first: from here on nothing throws, so ownership moves in one go.
    vertices.reserve(counts[0]);
    edges.reserve(counts[1]);
    faces.reserve(counts[2]);
    for (HeapVertex* v = vertices_.first; v != nullptr;) {
        // The link is kept in the record, so it is read before the record is deleted.
        HeapVertex* next = record(v)->next;
        delete record(v);
        v->tag = 0;
        vertices.emplace_back(v);
        v = next;
    }
    for (HeapEdge* e = edges_.first; e != nullptr;) {
        HeapEdge* next = record(e)->next;
        delete record(e);
        e->tag = 0;
        edges.emplace_back(e);
        e = next;
    }
    for (HeapFace* f = faces_.first; f != nullptr;) {
        HeapFace* next = record(f)->next;
        delete record(f);
        f->tag = 0;
        faces.emplace_back(f);
        f = next;
    }
    // The records that held the links are gone, so the lists must not be walked again.
    vertices_ = {};
    edges_ = {};
    faces_ = {};
    listsOwn_ = false;
}

// Three cases: after a finished run there is nothing to do; while the lists own the elements,
// these are deleted with their records and the mesh is cleared; otherwise the vectors own them and
// just the records go. If rebuildLists has already run, the tags are 0 and deleting null has no
// effect.
void EdgeVertexCollapser::abandon() noexcept {
    if (finished_) {
        return;
    }
    queue_.clear();
    if (listsOwn_) {
        for (HeapFace* f = faces_.first; f != nullptr;) {
            HeapFace* next = record(f)->next;
            delete record(f);
            delete f;
            f = next;
        }
        for (HeapEdge* e = edges_.first; e != nullptr;) {
            HeapEdge* next = record(e)->next;
            delete record(e);
            delete e;
            e = next;
        }
        for (HeapVertex* v = vertices_.first; v != nullptr;) {
            HeapVertex* next = record(v)->next;
            delete record(v);
            delete v;
            v = next;
        }
        mesh_.clear();
        return;
    }
    // Records were being attached: drop those that exist, the mesh stays as it was.
    for (const auto& v : mesh_.getVertices()) {
        delete record(v.get());
        v->tag = 0;
    }
    for (const auto& e : mesh_.getEdges()) {
        delete record(e.get());
        e->tag = 0;
    }
    for (const auto& f : mesh_.getFaces()) {
        delete record(f.get());
        f->tag = 0;
    }
}

void EdgeVertexCollapser::run() {
    attachRecords();
    hadRegistry_ = !mesh_.getRegistry().isEmpty();
    // Thread the elements onto the lists; the vectors give up ownership.
    for (auto& v : mesh_.getVertices()) {
        vertices_.append(v.release());
    }
    for (auto& e : mesh_.getEdges()) {
        edges_.append(e.release());
    }
    for (auto& f : mesh_.getFaces()) {
        faces_.append(f.release());
    }
    mesh_.getVertices().clear();
    mesh_.getEdges().clear();
    mesh_.getFaces().clear();
    listsOwn_ = true;

    // Counted from the whole edge list, not by walking round vertices, so acceptCollapse can tell
    // when a walk missed some edges.
    for (HeapEdge* e = edges_.first; e != nullptr; e = record(e)->next) {
        ++record(e->vertexA)->degree;
        ++record(e->vertexB)->degree;
    }
    // Must come before the queue is filled, since the area is part of the key.
    computeAreas();
    for (HeapEdge* e = edges_.first; e != nullptr; e = record(e)->next) {
        insertCollapseCandidate(e);
    }

    // The loop ends because each round either drops a queue entry or leaves the mesh with one
    // vertex fewer. A refused edge returns to the queue only if a later collapse nearby evaluates
    // it again.
    while (!queue_.empty()) {
        // Copied, because collapse and dequeue erase the entry.
        const QxCollapseCandidate candidate = queue_.begin()->second;
        HeapEdge* e = candidate.edge;
        HeapVertex* c = candidate.moves == 0 ? e->vertexA : e->vertexB;
        HeapVertex* p = candidate.moves == 0 ? e->vertexB : e->vertexA;
        collectHeapMeshEdgesAroundVertex(ring0_, mesh_, e->vertexA);
        collectHeapMeshEdgesAroundVertex(ring1_, mesh_, e->vertexB);
        if (acceptCollapse(e, c, p)) {
            collapse(e, p);
        } else {
            dequeue(e);
        }
    }

    rebuildLists();
    if (hadRegistry_) {
        // Collapsed edges are gone: register the open edges afresh.
        QxPointIndex& registry = mesh_.getRegistry();
        registry.clear();
        for (const auto& e : mesh_.getEdges()) {
            if (e->faceB == nullptr && e->faceA != nullptr) {
                // The sum of the ends is the same in both directions: (0,0,0) and (2,0,0) give
                // (2,0,0) either way.
                const Qx3DPoint key = *e->vertexA + *e->vertexB;
                registry.insert(key.x, key.y, key.z, reinterpret_cast<QxPointIndexValue>(e.get()));
            }
        }
    }
    mesh_.updateBoundingBox();
    // Set last, so an exception from the registry or the bounding box still sends the destructor
    // through abandon.
    finished_ = true;
}

} // namespace

// If run throws, the collapser's destructor does the cleaning up before the exception reaches the
// caller.
void removeSuperfluousEdgeVertices(QxHeapTriangleMesh& mesh) {
    if (mesh.getVertices().empty()) {
        return;
    }
    EdgeVertexCollapser collapser(mesh);
    collapser.run();
}

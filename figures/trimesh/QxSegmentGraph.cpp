/*
 * Merges segment ends into shared vertices and keeps the links in both directions: a segment
 * points to its two vertices, and a vertex lists its segments. Both record lists own their
 * elements through unique_ptr, so raw pointers in links, references and the point index stay valid
 * while the lists grow or shift. addSegment builds all of this state, and removeSegmentAt takes it
 * apart through deleteVertex; the other adding and removing methods go through these two, except
 * clear, which drops everything at once. orientChains changes only segment directions, never the
 * vertex lists.
 */
#include "figures/trimesh/QxSegmentGraph.h"

#include "geometry/QxMaxMinBox.h"

#include <algorithm>

namespace {

// Linear search by address only; e is never dereferenced, so a pointer to a record already gone
// simply matches nothing unless its address is in use again.
template <typename Records, typename Element> int findRecord(const Records& records, Element* e) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].get() == e) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index stores the vertex's address as its value, and addSegment casts it back to a pointer.
// An entry must therefore not outlive its vertex.
QxPointIndexValue indexValue(QxGraphVertex* v) {
    return reinterpret_cast<QxPointIndexValue>(v);
}

// Removes one occurrence of s (a segment whose both ends snapped onto one
// vertex is listed there twice).
void removeOne(std::vector<QxGraphSegment*>& list, QxGraphSegment* s) {
    const auto it = std::find(list.begin(), list.end(), s);
    if (it != list.end()) {
        list.erase(it);
    }
}

// Both of the two segments start here, or both end here.
bool isConflict(const QxGraphVertex* v) {
    // With one segment there is nothing to pass through to, and with three or more no single
    // direction fits, so neither counts as a conflict. A segment with both ends on v fills both
    // places and always counts as one.
    if (v->segments.size() != 2) {
        return false;
    }
    const QxGraphSegment* a = v->segments[0];
    const QxGraphSegment* b = v->segments[1];
    return (a->startVertex == v && b->startVertex == v) || (a->endVertex == v && b->endVertex == v);
}

} // namespace

// The list is searched on the first call only, unless the creator supplied the position. A failed
// search leaves -1, so the next call searches again.
int QxGraphVertexRef::getIndex() {
    if (element_ != nullptr && position_ < 0) {
        position_ = findRecord(graph_->getVertexRecords(), element_);
    }
    return element_ != nullptr ? position_ : -1;
}

int QxGraphSegmentRef::getIndex() {
    if (element_ != nullptr && position_ < 0) {
        position_ = findRecord(graph_->getSegmentRecords(), element_);
    }
    return element_ != nullptr ? position_ : -1;
}

QxAttributedSegment QxGraphSegmentRef::getAttributedSegment() const {
    QxAttributedSegment out;
    if (element_ != nullptr) {
        out.segment = Qx3DSegment(*element_->startVertex, *element_->endVertex);
        // Higher bits are dropped: a user value of 300 yields attribute 44.
        out.attribute = static_cast<std::uint8_t>(element_->userValue & 0xFF);
    }
    return out;
}

QxGraphVertexRef QxGraphSegmentRef::getEndVertexRef(int end) const {
    if (element_ == nullptr || end < 0 || end > 1) {
        return {};
    }
    return QxGraphVertexRef(end == 0 ? element_->startVertex : element_->endVertex, graph_);
}

QxSegmentGraph::~QxSegmentGraph() {
    segments_.clear();
    vertices_.clear();
}

bool QxSegmentGraph::transform(const Qx3DTMatrix& m) {
    for (const auto& v : vertices_) {
        v->transform(m);
    }
    // An empty graph has no index entries to fall out of step, so the flag stays as it was.
    moved_ = moved_ || !vertices_.empty();
    return true;
}

void QxSegmentGraph::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                    double& minY, double& minZ) const {
    copyBox(box_, maxX, maxY, maxZ, minX, minY, minZ);
}

// Rebuilds through addSegment instead of copying links, so box and index follow the current vertex
// positions of the other graph. A segment there with both ends on one vertex is dropped, because
// its ends are equal. Without the self test, clear would empty the source first.
QxSegmentGraph& QxSegmentGraph::assign(const QxSegmentGraph& other) {
    if (&other == this) {
        return *this;
    }
    clear();
    for (const auto& s : other.segments_) {
        const std::int32_t value = s->userValue;
        addSegment(Qx3DSegment(*s->startVertex, *s->endVertex), &value);
    }
    return *this;
}

void QxSegmentGraph::attachEnd(QxGraphSegment* s, int end, QxGraphVertex* v) {
    (end == 0 ? s->startVertex : s->endVertex) = v;
    v->segments.push_back(s);
}

bool QxSegmentGraph::addSegment(const Qx3DSegment& segment, const std::int32_t* userValue) {
    const Qx3DPoint& a = segment.getStart();
    const Qx3DPoint& b = segment.getEnd();
    // Tested before anything is changed, so a rejected segment leaves the graph and its box
    // untouched.
    if (a == b) {
        return false;
    }
    segments_.push_back(std::make_unique<QxGraphSegment>());
    QxGraphSegment* s = segments_.back().get();
    s->userValue = userValue != nullptr ? *userValue : 0;
    growBox(box_, a);
    growBox(box_, b);

    // Consecutive segments of a chain usually share the vertex made last: a
    // cheap test before the index query.
    if (lastVertex_ != nullptr) {
        for (int end = 0; end < 2; ++end) {
            if ((end == 0 ? a : b) == *lastVertex_) {
                attachEnd(s, end, lastVertex_);
            }
        }
    }
    // Both ends are looked up before either new vertex is made. A segment shorter than the
    // tolerance, with no vertex nearby, therefore gets two vertices; creating the start first
    // would let the end snap onto it.
    for (int end = 0; end < 2; ++end) {
        if ((end == 0 ? s->startVertex : s->endVertex) != nullptr) {
            continue;
        }
        const QxPointIndexEntry* found =
            vertexIndex_.findFirstWithin(end == 0 ? a : b, geometricTolerance);
        if (found != nullptr) {
            attachEnd(s, end, reinterpret_cast<QxGraphVertex*>(found->value));
        }
    }
    for (int end = 0; end < 2; ++end) {
        if ((end == 0 ? s->startVertex : s->endVertex) != nullptr) {
            continue;
        }
        const Qx3DPoint& p = end == 0 ? a : b;
        vertices_.push_back(std::make_unique<QxGraphVertex>(p.x, p.y, p.z));
        QxGraphVertex* v = vertices_.back().get();
        attachEnd(s, end, v);
        vertexIndex_.insert(p.x, p.y, p.z, indexValue(v));
    }
    // This is the last vertex in the list, even when the segment only joined existing ones. It
    // also restores the pointer after deleteVertex has cleared it.
    lastVertex_ = vertices_.empty() ? nullptr : vertices_.back().get();
    return true;
}

bool QxSegmentGraph::removeSegment(QxGraphSegmentRef& ref) {
    if (ref.isNull() || ref.getGraph() != this) {
        return false;
    }
    // Searches afresh instead of using a position cached in the reference, since earlier removals
    // shift the positions behind them.
    const int index = findRecord(segments_, ref.getElement());
    if (index < 0) {
        return false;
    }
    removeSegmentAt(index);
    ref = QxGraphSegmentRef();
    return true;
}

bool QxSegmentGraph::removeSegments(int first, int end) {
    if (end > getSegmentCount() || end < first || first < 0) {
        return false;
    }
    // Going down keeps the indexes still to be removed valid. For [1, 3) it removes 2, then 1;
    // going up would remove 1 and then what had been segment 3. An empty range removes nothing and
    // returns true.
    for (int i = end - 1; i >= first; --i) {
        removeSegmentAt(i);
    }
    return true;
}

// The index is dealt with first because its lookup reads the position of v, which is destroyed
// when the record is erased at the end.
void QxSegmentGraph::deleteVertex(QxGraphVertex* v) {
    removeAllWithin(vertexIndex_, *v, geometricTolerance);
    if (moved_) {
        // After a transform the vertex's entry lies at its old position; it
        // must not outlive the record.
        for (const QxPointIndexEntry& e : vertexIndex_.getEntries()) {
            // A vertex is entered in the index once, when it is made, so the search ends at the
            // first match. Without a transform the removal by position has already taken this
            // entry.
            if (e.value == indexValue(v)) {
                vertexIndex_.erase(&e);
                break;
            }
        }
    }
    if (lastVertex_ == v) {
        lastVertex_ = nullptr;
    }
    const int i = findRecord(vertices_, v);
    if (i >= 0) {
        vertices_.erase(vertices_.begin() + i);
    }
}

bool QxSegmentGraph::removeSegmentAt(int index) {
    if (index < 0 || index >= getSegmentCount()) {
        return false;
    }
    QxGraphSegment* s = segments_[index].get();
    for (QxGraphVertex* v : {s->startVertex, s->endVertex}) {
        // Both ends may sit on one vertex: the first pass takes one listing
        // off, the second deletes the vertex once nothing else is left there.
        if (v->segments.size() >= 2) {
            removeOne(v->segments, s);
        } else {
            deleteVertex(v);
        }
    }
    // Erased only after both ends are detached, since the loop reads the vertices and compares
    // list entries through s.
    segments_.erase(segments_.begin() + index);
    // The box never shrinks while segments remain, so after a removal it may be larger than what
    // is left.
    if (segments_.empty()) {
        resetBox(box_);
    }
    return true;
}

void QxSegmentGraph::clear() {
    segments_.clear();
    vertices_.clear();
    vertexIndex_.clear();
    resetBox(box_);
    lastVertex_ = nullptr;
    // With the index empty, no entry can lie away from its vertex any more.
    moved_ = false;
}

int QxSegmentGraph::addSegments(const std::vector<Qx3DSegment>& segments,
                                const std::vector<std::int32_t>& userValues) {
    int added = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::int32_t value = i < userValues.size() ? userValues[i] : 0;
        // Segments rejected for equal ends are not counted, so the result can be smaller than the
        // list. Values still go by input index, so a rejected segment uses up its own.
        added += addSegment(segments[i], &value) ? 1 : 0;
    }
    return added;
}

QxTaggedSegment QxSegmentGraph::getSegment(int index) const {
    QxTaggedSegment out;
    if (index >= 0 && index < getSegmentCount()) {
        const QxGraphSegment& s = *segments_[index];
        out.segment = Qx3DSegment(*s.startVertex, *s.endVertex);
        out.userValue = s.userValue;
    }
    return out;
}

void QxSegmentGraph::getSegments(std::vector<Qx3DSegment>& segments,
                                 std::vector<std::int32_t>& userValues) const {
    for (const auto& s : segments_) {
        segments.emplace_back(*s->startVertex, *s->endVertex);
        userValues.push_back(s->userValue);
    }
}

bool QxSegmentGraph::getVertex(Qx3DPoint& out, int index) const {
    if (index < 0 || index >= getVertexCount()) {
        return false;
    }
    out.assign(*vertices_[index]);
    return true;
}

bool QxSegmentGraph::getSegmentGeometry(Qx3DSegment& out, int index) const {
    if (index < 0 || index >= getSegmentCount()) {
        return false;
    }
    const QxGraphSegment& s = *segments_[index];
    out = Qx3DSegment(*s.startVertex, *s.endVertex);
    return true;
}

bool QxSegmentGraph::getSegmentUserValue(std::int32_t& out, int index) const {
    if (index < 0 || index >= getSegmentCount()) {
        return false;
    }
    out = segments_[index]->userValue;
    return true;
}

QxGraphVertexRef QxSegmentGraph::getVertexRef(int index) const {
    if (index < 0 || index >= getVertexCount()) {
        return {};
    }
    // Passing the known index spares getIndex its search.
    return QxGraphVertexRef(vertices_[index].get(), this, index);
}

QxGraphSegmentRef QxSegmentGraph::getSegmentRef(int index) const {
    if (index < 0 || index >= getSegmentCount()) {
        return {};
    }
    return QxGraphSegmentRef(segments_[index].get(), this, index);
}

// The reference must name a segment still in the graph: only the graph pointer is compared, and
// the element is then dereferenced. Another segment with both ends on this vertex is appended
// twice, as it is listed twice.
bool QxSegmentGraph::collectSegmentsAtEnd(std::vector<QxGraphSegmentRef>& out,
                                          const QxGraphSegmentRef& ref, int end) const {
    if (end < 0 || end > 1 || ref.isNull() || ref.getGraph() != this) {
        return false;
    }
    const QxGraphSegment* s = ref.getElement();
    const QxGraphVertex* v = end == 0 ? s->startVertex : s->endVertex;
    for (QxGraphSegment* other : v->segments) {
        if (other != s) {
            out.emplace_back(other, this);
        }
    }
    return true;
}

bool QxSegmentGraph::collectVertexSegments(std::vector<QxGraphSegmentRef>& out,
                                           const QxGraphVertexRef& ref) const {
    if (ref.isNull() || ref.getGraph() != this) {
        return false;
    }
    for (QxGraphSegment* s : ref.getElement()->segments) {
        out.emplace_back(s, this);
    }
    return true;
}

// A segment with both ends on one vertex counts twice there, so on its own it makes a closed
// graph.
bool QxSegmentGraph::isClosed() const {
    return std::all_of(vertices_.begin(), vertices_.end(),
                       [](const auto& v) { return v->segments.size() >= 2; });
}

// Gathers the conflicts first, then walks from each one, reversing segments until the conflict is
// gone. For A to B, C to B, C to D, both B and C conflict. The walk from B turns the first segment
// into B to A and stops at A, which has one segment. The walk from C turns the second into B to C,
// which makes B conflict again, so it goes on and restores A to B. The result runs A, B, C, D.
void QxSegmentGraph::orientChains() {
    std::vector<QxGraphVertex*> conflicts;
    for (const auto& v : vertices_) {
        if (isConflict(v.get())) {
            conflicts.push_back(v.get());
        }
    }
    for (QxGraphVertex* start : conflicts) {
        if (!isConflict(start)) {
            continue; // mended by an earlier walk
        }
        // Reversing one segment moves the conflict to its far end; follow it
        // until it reaches a pass-through vertex, a branch or the start.
        QxGraphVertex* current = start;
        QxGraphSegment* previous = nullptr;
        QxGraphSegment* s = start->segments[0];
        for (;;) {
            std::swap(s->startVertex, s->endVertex);
            QxGraphVertex* far = s->startVertex == current ? s->endVertex : s->startVertex;
            current = far;
            previous = s;
            // The test against start is what ends the walk for a segment with both ends on one
            // vertex: reversing it changes nothing, the conflict stays, and the loop would
            // otherwise pick the same segment forever.
            if (current == start || current->segments.size() != 2 || !isConflict(current)) {
                break;
            }
            // Continues on the segment not just reversed; taking the same one again would undo the
            // step.
            s = current->segments[0] == previous ? current->segments[1] : current->segments[0];
        }
    }
}

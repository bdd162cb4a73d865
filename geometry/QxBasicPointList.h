#pragma once
// Chains of straight segments with shared end vertices and an attribute per
// segment, for every attribute width. Every vertex has one or two incident
// segments, so the segments form open chains and loops; a segment joins a
// chain only head to tail. The free ends of open chains are kept in a point
// index, so that a segment added later snaps onto an existing end within
// geometricTolerance. A free end lying within that tolerance of an end that is
// joined or deleted leaves the index with it.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxPointIndex.h"
#include "geometry/QxPointListReference.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

struct QxPointListVertex;

// Links of a segment record, shared by the point lists of every attribute width.
struct QxPointListSegmentBase {
    QxPointListSegmentBase() = default;
    QxPointListSegmentBase(const QxPointListSegmentBase&) = delete;
    QxPointListSegmentBase& operator=(const QxPointListSegmentBase&) = delete;
    virtual ~QxPointListSegmentBase() = default;

    std::uintptr_t scratch = 0; // free for the operation that walks the list
    QxPointListVertex* startVertex = nullptr;
    QxPointListVertex* endVertex = nullptr;
};

struct QxPointListVertex : Qx3DPoint {
    QxPointListVertex(double px, double py, double pz) : Qx3DPoint(px, py, pz) {}

    // Copies the position, both segment links and the degree.
    virtual void assignRecord(const QxPointListVertex& other) {
        x = other.x;
        y = other.y;
        z = other.z;
        seg1 = other.seg1;
        seg2 = other.seg2;
        degree = other.degree;
    }

    std::uintptr_t scratch = 0; // free for the operation that walks the list
    QxPointListSegmentBase* seg1 = nullptr;
    QxPointListSegmentBase* seg2 = nullptr; // null while the vertex is a free end
    // 1 or 2, set when the vertex is created or joined; segment removal leaves
    // it alone (the operations test seg2). Editing code may use 0 to mark a
    // vertex it is about to delete.
    std::int32_t degree = 0;
};

// A segment's geometry with its attribute.
template <typename AttributeT> struct QxAttributedSegmentT {
    Qx3DSegment segment;
    AttributeT attribute = 0;
};

// A structure generation no point list has had before (see
// QxBasicPointList::getStructureGeneration).
inline std::uint64_t nextPointListGeneration() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

template <typename SegmentT, typename AttributeT> class QxBasicPointList : public Qx3DFigure {
public:
    using Segment = SegmentT;
    using Attribute = AttributeT;
    using AttributedSegment = QxAttributedSegmentT<AttributeT>;
    using SegmentRef = QxPointListSegmentRefT<QxBasicPointList>;
    using VertexRef = QxPointListVertexRefT<QxBasicPointList>;
    using SegmentList = std::vector<std::unique_ptr<SegmentT>>;
    using VertexList = std::vector<std::unique_ptr<QxPointListVertex>>;

    QxBasicPointList() = default;
    QxBasicPointList(const QxBasicPointList&) = delete;
    QxBasicPointList& operator=(const QxBasicPointList&) = delete;
    // Deletes every segment, then every vertex, then the end index.
    ~QxBasicPointList() override {
        segments_.clear();
        vertices_.clear();
    }

    // Moves every vertex; the box and the end index are not updated. True.
    bool transform(const Qx3DTMatrix& m) override {
        for (const auto& v : vertices_) {
            v->transform(m);
        }
        return true;
    }

    // Box of the transformed vertices; the empty box when there are none.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ,
                                   const Qx3DTMatrix& m) const override {
        double box[6];
        resetBox(box);
        for (const auto& v : vertices_) {
            growBox(box, v->transformed(m));
        }
        copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
    }

    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        copyBox(box_, maxX, maxY, maxZ, minX, minY, minZ);
    }

    // Clears, then adds every segment of the other list in order.
    virtual QxBasicPointList& assign(const QxBasicPointList& other) {
        if (&other == this) {
            return *this;
        }
        clear();
        for (const auto& s : other.segments_) {
            const Qx3DSegment g(*s->startVertex, *s->endVertex);
            const AttributeT a = s->attribute;
            addSegment(g, &a);
        }
        return *this;
    }

    // One open chain through the points, or a loop when the last point equals
    // the first (1e-7 per coordinate; the last point is then dropped). False,
    // changing nothing, for fewer than two points or a loop of one point.
    virtual bool setPoints(const std::vector<Qx3DPoint>& points) {
        if (points.size() < 2) {
            return false;
        }
        const bool closed = points.back() == points.front();
        const std::size_t m = closed ? points.size() - 1 : points.size();
        if (m < 2) {
            return false;
        }
        clear();
        for (std::size_t i = 0; i < m; ++i) {
            vertices_.push_back(
                std::make_unique<QxPointListVertex>(points[i].x, points[i].y, points[i].z));
        }
        for (std::size_t i = 0; i + 1 < m; ++i) {
            segments_.push_back(std::make_unique<SegmentT>());
            SegmentT* s = segments_.back().get();
            s->startVertex = vertices_[i].get();
            s->endVertex = vertices_[i + 1].get();
        }
        for (std::size_t i = 1; i + 1 < m; ++i) {
            vertices_[i]->seg1 = segments_[i - 1].get();
            vertices_[i]->seg2 = segments_[i].get();
            vertices_[i]->degree = 2;
        }
        QxPointListVertex* first = vertices_.front().get();
        QxPointListVertex* last = vertices_.back().get();
        first->seg1 = segments_.front().get();
        last->seg1 = segments_.back().get();
        if (closed) {
            segments_.push_back(std::make_unique<SegmentT>());
            SegmentT* s = segments_.back().get();
            s->startVertex = last;
            s->endVertex = first;
            first->seg2 = s;
            last->seg2 = s;
            first->degree = 2;
            last->degree = 2;
        } else {
            for (QxPointListVertex* v : {first, last}) {
                v->degree = 1;
                endIndex_.insert(v->x, v->y, v->z, reinterpret_cast<QxPointIndexValue>(v));
            }
        }
        updateBoundingBox();
        return true;
    }

    // False, changing nothing, when the ends are equal (1e-7 per coordinate).
    // Otherwise appends a segment with the attribute (0 for null) and grows the
    // box. Each end, start first, joins the first free end found within
    // geometricTolerance when that chain runs the right way (the start joins a
    // chain's end vertex, the end joins a chain's start vertex); the joined
    // vertex and every other free end there leave the end index. An end that
    // joins nothing becomes a new free-end vertex.
    virtual bool addSegment(const Qx3DSegment& segment, const AttributeT* attribute) {
        const Qx3DPoint& a = segment.getStart();
        const Qx3DPoint& b = segment.getEnd();
        if (a == b) {
            return false;
        }
        noteStructureChange();
        segments_.push_back(std::make_unique<SegmentT>());
        SegmentT* s = segments_.back().get();
        s->attribute = attribute != nullptr ? *attribute : 0;
        growBox(box_, a);
        growBox(box_, b);

        for (int end = 0; end < 2; ++end) {
            const Qx3DPoint& p = end == 0 ? a : b;
            const QxPointIndexEntry* found = endIndex_.findFirstWithin(p, geometricTolerance);
            if (found == nullptr) {
                continue;
            }
            auto* v = reinterpret_cast<QxPointListVertex*>(found->value);
            // Head to tail only: the start continues a chain at its end vertex,
            // the end continues one at its start vertex.
            const bool joins = v->seg2 == nullptr && v->seg1 != nullptr &&
                               (end == 0 ? v->seg1->endVertex == v : v->seg1->startVertex == v);
            if (!joins) {
                continue;
            }
            (end == 0 ? s->startVertex : s->endVertex) = v;
            v->seg2 = s;
            ++v->degree;
            removeAllWithin(endIndex_, p, geometricTolerance);
        }

        for (int end = 0; end < 2; ++end) {
            QxPointListVertex*& slot = end == 0 ? s->startVertex : s->endVertex;
            if (slot != nullptr) {
                continue;
            }
            const Qx3DPoint& p = end == 0 ? a : b;
            vertices_.push_back(std::make_unique<QxPointListVertex>(p.x, p.y, p.z));
            QxPointListVertex* v = vertices_.back().get();
            v->seg1 = s;
            v->degree = 1;
            slot = v;
            endIndex_.insert(p.x, p.y, p.z, reinterpret_cast<QxPointIndexValue>(v));
        }
        return true;
    }

    // False for a null reference, one of another list or a segment no longer
    // here; otherwise removes the segment and empties the reference.
    virtual bool removeSegment(SegmentRef& ref) {
        if (ref.isNull() || ref.getList() != this) {
            return false;
        }
        const auto it = std::find_if(segments_.begin(), segments_.end(),
                                     [&](const auto& s) { return s.get() == ref.getElement(); });
        if (it == segments_.end()) {
            return false;
        }
        removeSegmentAt(static_cast<int>(it - segments_.begin()));
        ref = SegmentRef();
        return true;
    }

    // Removes the segments [first, end) from the last one down.
    virtual bool removeSegments(int first, int end) {
        if (end > getSegmentCount() || end < first || first < 0) {
            return false;
        }
        for (int i = end - 1; i >= first; --i) {
            removeSegmentAt(i);
        }
        return true;
    }

    // An end shared with another segment becomes a free end; an end of this
    // segment only is deleted, together with every free end within
    // geometricTolerance of it. The box is reset only when the list empties.
    virtual bool removeSegmentAt(int index) {
        if (index < 0 || index >= getSegmentCount()) {
            return false;
        }
        SegmentT* s = segments_[index].get();
        for (QxPointListVertex* v : {s->startVertex, s->endVertex}) {
            if (v == nullptr) {
                continue;
            }
            if (v->seg2 != nullptr) {
                if (v->seg1 == s) {
                    v->seg1 = v->seg2;
                }
                v->seg2 = nullptr;
                endIndex_.insert(v->x, v->y, v->z, reinterpret_cast<QxPointIndexValue>(v));
                continue;
            }
            removeAllWithin(endIndex_, *v, geometricTolerance);
            // A vertex moved by setVertex or transform has its entry elsewhere;
            // it must not outlive the record.
            for (const QxPointIndexEntry& e : endIndex_.getEntries()) {
                if (e.value == reinterpret_cast<QxPointIndexValue>(v)) {
                    endIndex_.erase(&e);
                    break;
                }
            }
            const auto vit = std::find_if(vertices_.begin(), vertices_.end(),
                                          [&](const auto& r) { return r.get() == v; });
            if (vit != vertices_.end()) {
                vertices_.erase(vit);
            }
        }
        segments_.erase(segments_.begin() + index);
        noteStructureChange();
        if (segments_.empty()) {
            resetBox(box_);
        }
        return true;
    }

    virtual void clear() {
        noteStructureChange();
        segments_.clear();
        vertices_.clear();
        endIndex_.clear();
        resetBox(box_);
    }

    // Adds each segment with the attribute of the same index (0 where the
    // attribute list is shorter); the number added.
    virtual int addSegments(const std::vector<Qx3DSegment>& segments,
                            const std::vector<AttributeT>& attributes) {
        int added = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const AttributeT a = i < attributes.size() ? attributes[i] : AttributeT(0);
            added += addSegment(segments[i], &a) ? 1 : 0;
        }
        return added;
    }

    // All zero for an index out of range.
    virtual AttributedSegment getSegment(int index) const {
        AttributedSegment out;
        if (index >= 0 && index < getSegmentCount()) {
            const SegmentT& s = *segments_[index];
            out.segment = Qx3DSegment(*s.startVertex, *s.endVertex);
            out.attribute = s.attribute;
        }
        return out;
    }

    int getVertexCount() const { return static_cast<int>(vertices_.size()); }
    int getSegmentCount() const { return static_cast<int>(segments_.size()); }

    virtual void getSegments(std::vector<Qx3DSegment>& segments,
                             std::vector<AttributeT>& attributes) const {
        for (const auto& s : segments_) {
            segments.emplace_back(*s->startVertex, *s->endVertex);
            attributes.push_back(s->attribute);
        }
    }

    virtual bool getVertex(Qx3DPoint& out, int index) const {
        if (index < 0 || index >= getVertexCount()) {
            return false;
        }
        const QxPointListVertex& v = *vertices_[index];
        out = Qx3DPoint(v.x, v.y, v.z);
        return true;
    }

    // Moves the vertex; neither the box nor the end index follows.
    virtual bool setVertex(const Qx3DPoint& p, int index) {
        if (index < 0 || index >= getVertexCount()) {
            return false;
        }
        QxPointListVertex& v = *vertices_[index];
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        return true;
    }

    // The index must be in range.
    QxPointListVertex* getVertexRecord(int index) const { return vertices_[index].get(); }

    // The index must be in range.
    bool getSegmentGeometry(Qx3DSegment& out, int index) const {
        const SegmentT& s = *segments_[index];
        out = Qx3DSegment(*s.startVertex, *s.endVertex);
        return true;
    }

    virtual bool getSegmentAttribute(AttributeT& out, int index) const {
        if (index < 0 || index >= getSegmentCount()) {
            return false;
        }
        out = segments_[index]->attribute;
        return true;
    }

    virtual bool setSegmentAttribute(const AttributeT* value, int index) {
        if (value == nullptr || index < 0 || index >= getSegmentCount()) {
            return false;
        }
        segments_[index]->attribute = *value;
        return true;
    }

    virtual VertexRef getVertexRef(int index) const {
        if (index < 0 || index >= getVertexCount()) {
            return {};
        }
        return VertexRef(vertices_[index].get(), this, index);
    }

    virtual SegmentRef getSegmentRef(int index) const {
        if (index < 0 || index >= getSegmentCount()) {
            return {};
        }
        return SegmentRef(segments_[index].get(), this, index);
    }

    virtual bool getSegmentEnds(VertexRef& start, VertexRef& end, const SegmentRef& ref) const {
        if (ref.isNull() || ref.getList() != this) {
            return false;
        }
        start = VertexRef(ref.getElement()->startVertex, this);
        end = VertexRef(ref.getElement()->endVertex, this);
        return true;
    }

    // The other segment at end 0 (start) or 1 (end) of the given one.
    virtual bool getAdjacentSegment(SegmentRef& out, const SegmentRef& ref, int end) const {
        if (end < 0 || end > 1 || ref.isNull() || ref.getList() != this) {
            return false;
        }
        const SegmentT* s = ref.getElement();
        const QxPointListVertex* v = end == 0 ? s->startVertex : s->endVertex;
        if (v == nullptr || v->seg2 == nullptr) {
            return false;
        }
        QxPointListSegmentBase* other = v->seg1 == s ? v->seg2 : v->seg1;
        out = SegmentRef(static_cast<SegmentT*>(other), this);
        return true;
    }

    virtual bool getVertexSegments(SegmentRef& first, SegmentRef& second, int& count,
                                   const VertexRef& ref) const {
        if (ref.isNull() || ref.getList() != this) {
            return false;
        }
        const QxPointListVertex* v = ref.getElement();
        first = SegmentRef(static_cast<SegmentT*>(v->seg1), this);
        if (v->seg2 != nullptr) {
            second = SegmentRef(static_cast<SegmentT*>(v->seg2), this);
            count = 2;
        } else {
            count = 1;
        }
        return true;
    }

    // Every chain is a loop: there is a segment and every vertex has a second
    // one. Answered from the vertices, since a free end near a joined end can
    // lose its index entry.
    virtual bool isClosed() const {
        if (segments_.empty()) {
            return false;
        }
        return std::all_of(vertices_.begin(), vertices_.end(),
                           [](const auto& v) { return v->seg2 != nullptr; });
    }

    // Every vertex within geometricTolerance of the plane through vertex 0, the
    // first vertex apart from it and the first vertex off their line. Lists
    // whose vertices all lie on one line are planar.
    virtual bool isPlanar() const {
        if (vertices_.size() < 2) {
            return true;
        }
        const Qx3DPoint p0 = *vertices_[0];
        const QxPointListVertex* p1 = nullptr;
        for (const auto& v : vertices_) {
            if (!(*v == p0)) {
                p1 = v.get();
                break;
            }
        }
        if (p1 == nullptr) {
            return true;
        }
        const Qx3DPoint axis = *p1 - p0;
        const double axisLength = std::sqrt(Qx3DPoint::dot(axis, axis));
        const QxPointListVertex* p2 = nullptr;
        for (const auto& v : vertices_) {
            const Qx3DPoint c = Qx3DPoint::cross(axis, *v - p0);
            if (std::sqrt(Qx3DPoint::dot(c, c)) / axisLength > geometricTolerance) {
                p2 = v.get();
                break;
            }
        }
        if (p2 == nullptr) {
            return true;
        }
        const Qx3DPoint n = Qx3DPoint::cross(axis, *p2 - p0);
        const double nLength = std::sqrt(Qx3DPoint::dot(n, n));
        if (nLength < 1e-14) {
            return true;
        }
        for (std::size_t i = 1; i < vertices_.size(); ++i) {
            if (std::fabs(Qx3DPoint::dot(*vertices_[i] - p0, n)) / nLength > geometricTolerance) {
                return false;
            }
        }
        return true;
    }

    // Resets the box and grows it over every vertex; the vertex count.
    int updateBoundingBox() {
        resetBox(box_);
        for (const auto& v : vertices_) {
            growBox(box_, *v);
        }
        return getVertexCount();
    }

    // Appends every chain as its segments in order, head first: the open chains
    // in the order of their free ends in the end index, then the loops in
    // segment order.
    void collectChains(std::vector<std::vector<SegmentRef>>& out) const {
        for (const auto& s : segments_) {
            s->scratch = 0;
        }
        auto walk = [&](SegmentT* start, bool forward) {
            std::vector<SegmentRef> chain;
            SegmentT* s = start;
            while (s != nullptr && s->scratch == 0) {
                s->scratch = 1;
                chain.emplace_back(s, this);
                QxPointListVertex* far = forward ? s->endVertex : s->startVertex;
                if (far == nullptr || far->seg2 == nullptr) {
                    break;
                }
                SegmentT* nextSegment =
                    static_cast<SegmentT*>(far->seg1 == s ? far->seg2 : far->seg1);
                if (nextSegment == start) {
                    break;
                }
                s = nextSegment;
            }
            if (chain.size() >= 2 &&
                chain[0].getElement()->endVertex != chain[1].getElement()->startVertex) {
                std::reverse(chain.begin(), chain.end());
            }
            out.push_back(std::move(chain));
        };
        for (const QxPointIndexEntry& e : endIndex_.getEntries()) {
            auto* v = reinterpret_cast<QxPointListVertex*>(e.value);
            auto* s = static_cast<SegmentT*>(v->seg1);
            if (s != nullptr && s->scratch == 0) {
                walk(s, s->startVertex == v);
            }
        }
        for (const auto& s : segments_) {
            if (s->scratch == 0) {
                walk(s.get(), true);
            }
        }
        for (const auto& s : segments_) {
            s->scratch = 0;
        }
    }

    // Changes whenever elements are freed, added or renumbered, and is never
    // a value another list had: a vertex or segment reference taken at one
    // generation is valid while the list still has it.
    std::uint64_t getStructureGeneration() const noexcept { return generation_; }
    // Code that edits the records in place calls this after freeing, adding
    // or reordering elements.
    void noteStructureChange() noexcept { generation_ = nextPointListGeneration(); }

    // The record lists in insertion order, for code that edits the graph in
    // place; it must keep the links consistent and note the change.
    SegmentList& getSegmentRecords() { return segments_; }
    VertexList& getVertexRecords() { return vertices_; }
    const SegmentList& getSegmentRecords() const { return segments_; }
    const VertexList& getVertexRecords() const { return vertices_; }
    const QxPointIndex& getEndIndex() const { return endIndex_; }
    // The index of free ends, for code that rebuilds it after editing records.
    QxPointIndex& getEndIndex() { return endIndex_; }

private:
    SegmentList segments_;
    VertexList vertices_;
    QxPointIndex endIndex_; // one entry per free end, the value is the vertex
    std::uint64_t generation_ = nextPointListGeneration();
    double box_[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                      emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
};

#pragma once
// Straight segments whose end points are merged into shared vertices. Unlike
// the point list, a vertex may carry any number of segments and segments join
// whatever their direction, wherever their ends meet within geometricTolerance.
// Every segment carries a 32-bit user value (for example the index of the
// figure it came from).

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointIndex.h"
#include "geometry/QxPointList.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxSegmentGraph;
struct QxGraphSegment;

struct QxGraphVertex : Qx3DPoint {
    QxGraphVertex(double px, double py, double pz) : Qx3DPoint(px, py, pz) {}
    ~QxGraphVertex() override = default;

    // Copies the position and the list of incident segments.
    virtual void assignRecord(const QxGraphVertex& other) {
        assign(other);
        segments = other.segments;
    }

    std::vector<QxGraphSegment*> segments; // incident segments in joining order
};

struct QxGraphSegment {
    QxGraphSegment() = default;
    QxGraphSegment(const QxGraphSegment&) = delete;
    QxGraphSegment& operator=(const QxGraphSegment&) = delete;
    virtual ~QxGraphSegment() = default;

    // Copies the user value and both vertex links.
    virtual void assign(const QxGraphSegment& other) {
        userValue = other.userValue;
        startVertex = other.startVertex;
        endVertex = other.endVertex;
    }

    std::int32_t userValue = 0;
    QxGraphVertex* startVertex = nullptr;
    QxGraphVertex* endVertex = nullptr;
};

// A segment's geometry with its user value.
struct QxTaggedSegment {
    Qx3DSegment segment;
    std::int32_t userValue = 0;
};

// Names one vertex of one graph; the position in the vertex list is looked up
// on demand and cached.
class QxGraphVertexRef {
public:
    QxGraphVertexRef() = default;
    QxGraphVertexRef(QxGraphVertex* element, const QxSegmentGraph* graph, int position = -1)
        : element_(element), graph_(element != nullptr ? graph : nullptr),
          position_(element != nullptr ? position : -1) {}

    QxGraphVertex* getElement() const { return element_; }
    const QxSegmentGraph* getGraph() const { return graph_; }
    bool isNull() const { return element_ == nullptr; }
    // -1 for a null reference or a vertex no longer in the graph.
    int getIndex();
    // The vertex's position; the origin for a null reference.
    Qx3DPoint getPosition() const {
        return element_ != nullptr ? Qx3DPoint(element_->x, element_->y, element_->z) : Qx3DPoint();
    }

private:
    QxGraphVertex* element_ = nullptr;
    const QxSegmentGraph* graph_ = nullptr;
    int position_ = -1;
};

// Names one segment of one graph.
class QxGraphSegmentRef {
public:
    QxGraphSegmentRef() = default;
    QxGraphSegmentRef(QxGraphSegment* element, const QxSegmentGraph* graph, int position = -1)
        : element_(element), graph_(element != nullptr ? graph : nullptr),
          position_(element != nullptr ? position : -1) {}

    QxGraphSegment* getElement() const { return element_; }
    const QxSegmentGraph* getGraph() const { return graph_; }
    bool isNull() const { return element_ == nullptr; }
    // -1 for a null reference or a segment no longer in the graph.
    int getIndex();

    // From the start vertex to the end vertex with the low 8 bits of the user
    // value; all zero for a null reference.
    QxAttributedSegment getAttributedSegment() const;
    // End 0 is the start vertex, end 1 the end vertex; null for any other end
    // or a null reference.
    QxGraphVertexRef getEndVertexRef(int end) const;

private:
    QxGraphSegment* element_ = nullptr;
    const QxSegmentGraph* graph_ = nullptr;
    int position_ = -1;
};

class QxSegmentGraph : public Qx3DFigure {
public:
    using SegmentList = std::vector<std::unique_ptr<QxGraphSegment>>;
    using VertexList = std::vector<std::unique_ptr<QxGraphVertex>>;

    QxSegmentGraph() = default;
    QxSegmentGraph(const QxSegmentGraph&) = delete;
    QxSegmentGraph& operator=(const QxSegmentGraph&) = delete;
    // Deletes every segment, then every vertex, then the index.
    ~QxSegmentGraph() override;

    // Moves every vertex; neither the box nor the vertex index follows. True.
    bool transform(const Qx3DTMatrix& m) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Clears, then adds every segment of the other graph in order.
    virtual QxSegmentGraph& assign(const QxSegmentGraph& other);
    // False for equal ends (1e-7 per coordinate). Otherwise appends the segment
    // with the user value (0 for null); each end attaches to the vertex made
    // last when it coincides with it, else to the first vertex found within
    // geometricTolerance, else to a new vertex.
    virtual bool addSegment(const Qx3DSegment& segment, const std::int32_t* userValue);
    // False for a null or foreign reference or a segment no longer here;
    // otherwise removes it and empties the reference.
    virtual bool removeSegment(QxGraphSegmentRef& ref);
    // Removes the segments [first, end) from the last one down.
    virtual bool removeSegments(int first, int end);
    // An end vertex shared with other segments keeps them; one left without
    // segments is deleted, and every index entry within geometricTolerance of
    // it goes with it.
    virtual bool removeSegmentAt(int index);
    virtual void clear();
    // Adds each segment with the value of the same index (0 where the value
    // list is shorter); the number added.
    virtual int addSegments(const std::vector<Qx3DSegment>& segments,
                            const std::vector<std::int32_t>& userValues);
    // All zero for an index out of range.
    virtual QxTaggedSegment getSegment(int index) const;
    virtual int getVertexCount() const { return static_cast<int>(vertices_.size()); }
    virtual int getSegmentCount() const { return static_cast<int>(segments_.size()); }
    virtual void getSegments(std::vector<Qx3DSegment>& segments,
                             std::vector<std::int32_t>& userValues) const;
    virtual bool getVertex(Qx3DPoint& out, int index) const;
    virtual bool getSegmentGeometry(Qx3DSegment& out, int index) const;
    virtual bool getSegmentUserValue(std::int32_t& out, int index) const;
    virtual QxGraphVertexRef getVertexRef(int index) const;
    virtual QxGraphSegmentRef getSegmentRef(int index) const;
    // Appends every other segment of the vertex at end 0 (start) or 1 (end).
    virtual bool collectSegmentsAtEnd(std::vector<QxGraphSegmentRef>& out,
                                      const QxGraphSegmentRef& ref, int end) const;
    // Appends every segment of the vertex.
    virtual bool collectVertexSegments(std::vector<QxGraphSegmentRef>& out,
                                       const QxGraphVertexRef& ref) const;
    // Every vertex has at least two segments (true for an empty graph).
    virtual bool isClosed() const;
    // Reverses segments so that every vertex with exactly two segments is
    // passed through: one segment ends there and the other starts there.
    virtual void orientChains();

    const SegmentList& getSegmentRecords() const { return segments_; }
    const VertexList& getVertexRecords() const { return vertices_; }

private:
    void attachEnd(QxGraphSegment* s, int end, QxGraphVertex* v);
    void deleteVertex(QxGraphVertex* v);

    SegmentList segments_;
    VertexList vertices_;
    QxPointIndex vertexIndex_; // every vertex; the value is the vertex
    double box_[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                      emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
    QxGraphVertex* lastVertex_ = nullptr;
    // Set by transform: index entries may then lie away from their vertices.
    bool moved_ = false;
};

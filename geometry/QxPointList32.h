#pragma once
// Chains of straight segments with shared end vertices and a signed 32-bit
// attribute per segment. Every vertex has one or two incident segments, so the
// segments form open chains and loops; a segment joins a chain only head to
// tail. The free ends of open chains are kept in a point index, so that a
// segment added later snaps onto an existing end within geometricTolerance.
//
// The trimmed-surface tessellation builds its trim loops in it (the attribute
// is the loop segment's id) and edits the records in place.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxPointIndex.h"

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

struct QxPointListSegment32 : QxPointListSegmentBase {
    // Copies the attribute and both vertex links.
    virtual void assign(const QxPointListSegment32& other) {
        attribute = other.attribute;
        startVertex = other.startVertex;
        endVertex = other.endVertex;
    }

    std::int32_t attribute = 0;
};

struct QxPointListVertex : Qx3DPoint {
    QxPointListVertex(double px, double py, double pz) : Qx3DPoint(px, py, pz) {}

    std::uintptr_t scratch = 0; // free for the operation that walks the list
    QxPointListSegmentBase* seg1 = nullptr;
    QxPointListSegmentBase* seg2 = nullptr; // null while the vertex is a free end
    // 1 or 2, set when the vertex is created or joined; editing code may use 0
    // to mark a vertex it is about to delete.
    std::int32_t degree = 0;
};

class QxPointList32 : public Qx3DFigure {
public:
    using SegmentList = std::vector<std::unique_ptr<QxPointListSegment32>>;
    using VertexList = std::vector<std::unique_ptr<QxPointListVertex>>;

    QxPointList32() = default;
    QxPointList32(const QxPointList32&) = delete;
    QxPointList32& operator=(const QxPointList32&) = delete;
    // Deletes every segment, then every vertex, then the end index.
    ~QxPointList32() override;

    // Moves every vertex; the box and the end index are not updated. True.
    bool transform(const Qx3DTMatrix& m) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // False, changing nothing, when the ends are equal (1e-7 per coordinate).
    // Otherwise appends a segment with the attribute (0 for null) and grows the
    // box. Each end, start first, joins the first free end found within
    // geometricTolerance when that chain runs the right way (the start joins a
    // chain's end vertex, the end joins a chain's start vertex); the joined
    // vertex and every other free end there leave the end index. An end that
    // joins nothing becomes a new free-end vertex.
    virtual bool addSegment(const Qx3DSegment& segment, const std::int32_t* attribute);

    int getVertexCount() const { return static_cast<int>(vertices_.size()); }
    int getSegmentCount() const { return static_cast<int>(segments_.size()); }
    // The index must be in range.
    QxPointListVertex* getVertexRecord(int index) const { return vertices_[index].get(); }

    // The record lists in insertion order, for code that edits the graph in
    // place; it must keep the links consistent.
    SegmentList& getSegmentRecords() { return segments_; }
    VertexList& getVertexRecords() { return vertices_; }
    const SegmentList& getSegmentRecords() const { return segments_; }
    const VertexList& getVertexRecords() const { return vertices_; }

private:
    SegmentList segments_;
    VertexList vertices_;
    QxPointIndex endIndex_; // one entry per free end, the value is the vertex
    double box_[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                      emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
};

#pragma once
// A work set of straight segments over shared vertices, for assembling one
// polyline out of the pieces of many line figures. Ends closer than the
// geometric tolerance share a vertex; the segments keep the order in which
// they were added. Unlike the polyline point list, any number of segments
// may meet at a vertex and segments may meet head to head.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class QxSegmentSet {
public:
    struct Segment {
        int start = 0;
        int end = 0;
    };

    // False, adding nothing, for a segment of zero length (both ends equal
    // within 1e-7 per coordinate, or both ending on one vertex). Each end
    // takes the vertex added last when it lies within the geometric
    // tolerance, else any vertex within that tolerance, else a new vertex.
    bool addSegment(const Qx3DPoint& start, const Qx3DPoint& end);

    // Along every run of vertices where exactly two segments meet, segments
    // meeting head to head or tail to tail are turned so that the run goes
    // head to tail. Each run keeps the direction of its first segment in set
    // order; vertices where one or three or more segments meet end runs.
    void orientStrands();

    int getSegmentCount() const noexcept { return static_cast<int>(segments_.size()); }
    int getVertexCount() const noexcept { return static_cast<int>(vertices_.size()); }
    const Segment& getSegment(int index) const { return segments_[static_cast<std::size_t>(index)]; }
    const Qx3DPoint& getVertex(int index) const { return vertices_[static_cast<std::size_t>(index)]; }
    Qx3DSegment getSegmentGeometry(int index) const;

    void reserve(std::size_t segments);

private:
    // The vertex an end takes, or -1 when it needs a new one.
    int findVertex(const Qx3DPoint& p) const;
    int addVertex(const Qx3DPoint& p);
    // Puts vertex `index` at the head of its cell's chain; the cell's count.
    int placeVertex(int index);
    // Makes the cells smaller and sorts every vertex in again.
    void refineGrid();
    std::int64_t cellOf(double coordinate) const;
    static std::uint64_t cellKey(std::int64_t i, std::int64_t j, std::int64_t k);

    std::vector<Qx3DPoint> vertices_;
    std::vector<Segment> segments_;
    // Vertices by grid cell: the first vertex of a cell, then a chain through
    // nextInCell_. The cells start at 1/64, much larger than the tolerance
    // so that a query box usually touches one cell, and become finer where
    // the model crowds them.
    struct Cell {
        int head = -1;
        int count = 0;
    };
    std::unordered_map<std::uint64_t, Cell> cellHeads_;
    std::vector<int> nextInCell_;
    double cellSize_ = 1.0 / 64.0;
    int lastVertex_ = -1;
};

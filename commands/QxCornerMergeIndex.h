#pragma once
// The vertex merge of the subdivision road, answered from a hash grid: the
// same vertex addBuilderVertex finds through QxMeshBuilder (of the vertices
// within the tolerance in every coordinate, bounds included, the one with
// the smallest coordinate along the builder's longest axis, the earliest on
// a tie), without walking a whole flat side of a solid at every corner.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxGeometryConstants.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class QxCornerMergeIndex {
public:
    explicit QxCornerMergeIndex(double tolerance);

    // The index of the vertex the point merges with, or a new vertex
    // appended to `vertices`.
    int addVertex(std::vector<Qx3DPoint>& vertices, const Qx3DPoint& point);
    // Room for about this many vertices.
    void reserve(std::size_t vertexCount) { cells_.reserve(vertexCount); }

private:
    struct CellKey {
        std::int64_t x, y, z;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const CellKey& k) const noexcept;
    };

    bool cellOf(double coordinate, std::int64_t& cell) const;
    // The axis QxMeshBuilder walks: x when its extent exceeds both others,
    // else y when it exceeds z, else z.
    int walkedAxis() const;

    double tolerance_;
    double cellSize_;
    // The box as QxMeshBuilder keeps it (NaN coordinates leave it as it was).
    double max_[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double min_[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    std::unordered_map<CellKey, std::vector<int>, CellHash> cells_;
    // Vertices too far out (or not finite) for a cell, searched one by one.
    std::vector<int> unindexed_;
};

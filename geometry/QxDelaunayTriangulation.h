#pragma once
// Delaunay triangulation of planar points by incremental insertion
// (Bowyer-Watson) on the input doubles, decided by the exact orientation and
// in-circle signs of geometry/QxRobustPredicates.h: the result is the exact
// Delaunay triangulation of the given coordinates (no point strictly inside a
// triangle's circumcircle), however close or clustered the points are.
//
// The outside of the convex hull is covered by "ghost" triangles that join a
// hull edge to a vertex at infinity, so a point beyond the hull is inserted
// like any other: the ghosts whose edge it sees belong to its conflict region.
//
// Insertion follows a biased randomised order (rounds of growing size, each
// along a Hilbert curve whose direction alternates between rounds); every
// point is located by a walk from the last triangle made, which that order
// keeps short.

#include "geometry/QxVectors.h"

#include <array>
#include <cstdint>
#include <vector>

// Working storage of one triangulation; a context may be reused for further
// calls, keeping its buffers.
class QxDelaunayContext {
public:
    // Vertices are numbered in insertion order; `vertexCount` stands for the
    // vertex at infinity.
    std::vector<Qx2DVector> position;  // by vertex
    std::vector<std::int32_t> input;   // by vertex: the input index
    // Triangle t has corners corner[3t ... 3t+2] counter-clockwise and
    // neighbour[3t + k] across the side opposite corner k.
    std::vector<std::int32_t> corner;
    std::vector<std::int32_t> neighbour;
    std::vector<std::int32_t> stamp; // by triangle: conflict search visits
    std::vector<std::int32_t> freeTriangles;
    std::int32_t vertexCount = 0;
    std::int32_t currentStamp = 0;
    std::int32_t lastTriangle = -1; // where the next walk starts
    std::uint32_t walkCounter = 0;  // varies the first side a walk tries

    // Per-insertion work lists.
    std::vector<std::int32_t> stack;
    std::vector<std::int32_t> cavity;
    std::vector<std::int32_t> boundary;  // 3 * triangle + side
    std::vector<std::int32_t> startsAt;  // by vertex: new triangle whose outer side starts there
};

// Triangles (input indices, counter-clockwise for x right and y up) of the
// Delaunay triangulation of `points`, appended to `triangles`. Points on the
// hull's sides are vertices, so no triangle is flat. Where four or more points
// lie on one circle, the choice among the valid triangulations follows the
// insertion order, which depends on the coordinates only. False with no
// triangles when there are fewer than four points, a coordinate is not
// finite, the points' spread overflows, all points coincide or all lie on one
// line. Of points with equal coordinates only the lowest index is a vertex.
bool triangulateDelaunay(QxDelaunayContext& context,
                         std::vector<std::array<std::int32_t, 3>>& triangles,
                         const std::vector<Qx2DVector>& points);

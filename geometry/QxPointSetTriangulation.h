#pragma once
// Delaunay triangulation of a planar point set into a QxMeshTopology2D, and
// incremental insertion of further points into such a triangulation.
//
// The insertion of further points draws its order from a per-thread
// pseudo-random generator. Every draw gives a valid triangulation; seed the
// calling thread's generator to reproduce one exactly.

#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxVectors.h"

#include <cstdint>
#include <vector>

// Seeds the calling thread's triangulation generator.
void seedTriangulationRandom(std::uint32_t seed);

// Draws the next value in 0 ... 32767 from the calling thread's generator.
int drawTriangulationRandom();

// Adds the Delaunay triangulation of `points` to `topology`: one vertex per used
// point (index = its position in `points`), triangular counter-clockwise faces
// with mark 0. Flat triangles along the hull are trimmed; points within 2^-31
// of the points' extent of a point of lower index are left out of the
// Delaunay step and inserted afterwards (which finds them at that vertex).
// False, with the topology unchanged, when the Delaunay step fails (fewer than
// four points, no extent, collinear points, a non-finite coordinate).
bool triangulatePointSet(QxMeshTopology2D& topology, const std::vector<Qx2DVector>& points);

// Inserts `points` one by one (random order) into a triangulation that holds
// at least three vertices and only triangular faces, restoring the Delaunay
// property by edge flips; the new vertices get `indices`. Points that coincide
// with a vertex or lie outside the triangulation are dropped. A face around a
// new vertex that comes out flat or clockwise by the exact test is flipped
// across its longest side where that mends it. False, with the
// topology unchanged, for no points, fewer than three vertices, arrays of
// unequal length, a face that is not a triangle, or points and vertices that
// share one x or one y coordinate or have a non-finite coordinate.
bool insertPointsIntoTriangulation(QxMeshTopology2D& topology,
                                   const std::vector<Qx2DVector>& points,
                                   const std::vector<std::int32_t>& indices);

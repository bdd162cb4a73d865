#pragma once
// Constrained triangulation of a planar straight-line graph: points and
// segments between them (outer boundaries, holes, trim loops). Every segment
// becomes an edge whose two half-edges carry the segment's identifier as mark
// (other half-edges carry -1). On request the triangles outside the loops are
// removed by an even-odd rule (a face is inside when the fewest segments
// between it and the outside are odd in number, so open chains remove
// nothing), and a far frame makes the outer boundary of the result independent
// of the points' convex hull. Once every segment is in, the triangulation is
// made constrained Delaunay by edge flips (exact in-circle test): no edge that
// carries no segment has a corner strictly inside the circle across it.

#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxVectors.h"

#include <cstdint>
#include <vector>

// Fills the empty `topology` with the triangulation of `points` in which the
// segment segmentStarts[i] -> segmentEnds[i] (indices into points) is an edge
// marked segmentIds[i]. Vertex indices are the points' positions (frame
// corners follow the last point; after the frame is removed they hold 0 or 1
// and mean nothing).
// False, creating nothing, when the three segment arrays differ in length, a
// segment index lies outside the points or a coordinate is not finite; false
// with an empty topology when the Delaunay step fails. Segments that cross or
// run through a point give the plain Delaunay triangulation (all marks -1)
// and true; a segment whose recovery fails ends the recovery and the outside
// removal, and the result is still true. With the outside removed and no
// frame asked for, a segment left out of the result (its stretch of hull was
// trimmed as flat, or its end point dropped) makes the call start again with
// the frame. With the outside removed and the segments closing loops (every
// point ends an even number of them), the faces kept must be bounded by
// exactly the sides that carry an odd number of segments; when they are not
// (a corner lost), the result is the triangulation on index arrays
// (triangulatePolygonInterior, no frame, vertex indices the points'), and
// where that declines, false with the faces kept left in the topology.
// Distances are fractions of the points' extent (the larger side of their
// box) and signs are exact, so a scaled or moved input gives the same
// triangles (up to exact ties among co-circular corners). With the outside
// kept, a segment end joins the first vertex within 1e-5 of the extent of it
// on both axes, which may be another point's, and a point within 1e-7 of the
// extent of a segment lies on it. With the outside removed only the end of an
// open chain (a point that ends no other segment) joins a vertex so far; other
// points are one, or on a segment, only within 2^-31 of the extent, so thin
// spikes and slits keep their corners however narrow.
bool triangulatePolygons(const std::vector<Qx2DVector>& points, QxMeshTopology2D& topology,
                         const std::vector<std::int32_t>& segmentStarts,
                         const std::vector<std::int32_t>& segmentEnds,
                         const std::vector<std::int32_t>& segmentIds, bool removeOutside,
                         bool addFrame);

// The triangles (point indices, counter-clockwise) that triangulatePolygons
// keeps with the outside removed, appended to c0, c1, c2: the constrained
// Delaunay triangulation inside the segment loops by the even-odd rule, built
// on index arrays without the mesh records. False, appending nothing, where
// that call takes one of its special ways: arrays of unequal length, an index
// outside the points, a non-finite coordinate, points that coincide or nearly
// coincide, a segment of one point, segments that cross or run through a
// point, or a failed Delaunay step (or one that gives only flat triangles).
bool triangulatePolygonInterior(const std::vector<Qx2DVector>& points,
                                const std::vector<std::int32_t>& segmentStarts,
                                const std::vector<std::int32_t>& segmentEnds,
                                std::vector<std::int32_t>& c0, std::vector<std::int32_t>& c1,
                                std::vector<std::int32_t>& c2);

// Numbers the vertices 0, 1, 2 ... in list order (writing their index) and
// appends their positions to outPoints; then appends, per triangular face in
// list order, the corners of its first edge and the next two, and the marks of
// those three edges (mark k belongs to the edge from corner k to corner k + 1).
// Faces with more corners are skipped. Always true.
bool collectMarkedTriangles(std::vector<Qx2DVector>& outPoints, QxMeshTopology2D& topology,
                            std::vector<std::int32_t>& corner0, std::vector<std::int32_t>& corner1,
                            std::vector<std::int32_t>& corner2, std::vector<std::int32_t>& mark0,
                            std::vector<std::int32_t>& mark1, std::vector<std::int32_t>& mark2);

// Appends, per face in list order, the stored vertex indices of the origins of
// its first edge and the next two. Always true.
bool collectTriangles(const QxMeshTopology2D& topology, std::vector<std::int32_t>& corner0,
                      std::vector<std::int32_t>& corner1, std::vector<std::int32_t>& corner2);

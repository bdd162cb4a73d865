#pragma once
// Read-only chain operations on a polyline's point list: splitting it into
// separate chains at given points, listing its open ends, and the mitre
// planes in which a segment's rendering tube is cut at its ends.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxPointList.h"

#include <memory>
#include <vector>

// Appends one new point list per chain piece: chains are cut at the vertices
// matching the split points (1e-7 per coordinate; each point marks the first
// unmarked match, points matching nothing are ignored). A split vertex
// belongs to both pieces. The source is not changed.
void splitPointListAtPoints(const QxPointList& list, std::vector<std::unique_ptr<QxPointList>>& out,
                            const std::vector<Qx3DPoint>& splitPoints);

// Appends, for every vertex with fewer than two segments, its index and its
// outward direction (vertex minus the other end of its segment, not
// normalised). A vertex without any segment is skipped.
void getPointListOpenEnds(const QxPointList& list, std::vector<int>& vertexIndices,
                          std::vector<Qx3DPoint>& directions);

// For the segment A -> B: at a free end the direction -d (start) or d (end),
// d = unit(B - A); at a joined end the unit normal of the plane bisecting the
// corner, pointing away from the segment. False (outputs untouched) for an
// index out of range.
bool getSegmentJoinDirections(int segment, const QxPointList& list, Qx3DPoint& startDirection,
                              bool& startIsFree, bool& endIsFree, Qx3DPoint& endDirection);

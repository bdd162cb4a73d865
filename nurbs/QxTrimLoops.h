#pragma once
// Trim-loop preparation of the trimmed-surface tessellation: every trim curve
// becomes a polyline in the parameter plane; points on collapsed edges (poles)
// and on the seams of closed directions are repaired, loose ends that belong
// together are joined, and the result is cleaned into a graph of vertices and
// segments without edges shorter than a tolerance.

#include "geometry/QxVectors.h"

#include <cstdint>
#include <vector>

class QxPointList32;
class QxTrimmedNurbsSurface;

// One trim curve in the parameter plane (x = u, y = v).
struct QxTrimLoop {
    std::vector<Qx2DVector> points;
    // Per point: 1 on the seam of the closed u direction, + 2 on that of the
    // closed v direction, 0 on neither.
    std::vector<std::uint8_t> seamFlags;
};

// The values the tessellation shares with the loop preparation.
struct QxTrimLoopSettings {
    double uMin = 0.0;
    double uMax = 0.0;
    double vMin = 0.0;
    double vMax = 0.0;
    bool closedU = false;
    bool closedV = false;
    double tolU = 0.0; // loose ends closer than tolU x tolV are joined
    double tolV = 0.0;
    double cosAngle = 1.0;         // cosine of the turn limit of the sampled pieces
    std::uint32_t sampleCount = 1; // samples of a curve given only in space
    // Collapsed domain edges: v = vMin, v = vMax, u = uMin, u = uMax.
    bool poleVMin = false;
    bool poleVMax = false;
    bool poleUMin = false;
    bool poleUMax = false;
};

// Samples trim curve `curve` of the surface into `loop` (replaced). A curve
// with a parameter curve is refined where the surface points of a step turn by
// more than the angle, until the step is shorter than tolU and tolV, and
// reduced to its ends when it is straight in space; its seam flags are 0. A
// curve given only in space takes sampleCount equal steps, projected onto the
// surface and flagged when within 0.0005 of a seam. An empty curve gives an
// empty loop.
void sampleTrimCurve(const QxTrimmedNurbsSurface& trimmed, std::size_t curve,
                     const QxTrimLoopSettings& settings, QxTrimLoop& loop);

// Points within 0.0005 of a collapsed u edge take the mean v, else points
// within 0.0005 of a collapsed v edge take the mean u, of the loop points that
// lie on no pole and no seam. Nothing changes when no pole is set or no point
// qualifies for the mean.
void correctPoles(std::vector<QxTrimLoop>& loops, const QxTrimLoopSettings& settings);

// Moves p's coordinate in each closed direction by one period when that brings
// it nearer to r's.
void snapAcrossSeam(const QxTrimmedNurbsSurface& trimmed, Qx2DVector& p, const Qx2DVector& r);

// Carries flagged points across the seam towards their unflagged neighbours:
// forward, then backward, each cleared point becoming the reference of the
// next.
void unwrapSeams(const QxTrimmedNurbsSurface& trimmed, QxTrimLoop& loop);

// Two sweeps that pair loop ends lying within tolU x tolV of each other
// (across the seam for ends on a seam): paired ends off the seams move to
// their midpoint, an end on a seam jumps to its partner. Each sweep ends with
// unwrapSeams over all loops. Empty loops are ignored.
void joinLoopEnds(const QxTrimmedNurbsSurface& trimmed, std::vector<QxTrimLoop>& loops,
                  const QxTrimLoopSettings& settings);

// Removes every edge shorter than `length`, shortest first: an edge with
// neighbours on both sides collapses to its midpoint, a loose end is dropped
// with its end vertex, and an isolated edge leaves its end vertex alone.
// The graph's end index is not updated; add no segment afterwards.
void collapseShortLoopEdges(QxPointList32& graph, double length);

// Numbers the vertices in list order (in their scratch words), appends their
// (x, y) to `points` and every edge's vertex numbers to `starts` and `ends`.
void extractLoopGraph(QxPointList32& graph, std::vector<Qx2DVector>& points,
                      std::vector<std::int32_t>& starts, std::vector<std::int32_t>& ends);

// The whole preparation: the loop points and the segments (start, end indices
// into points; their ids are their positions 0, 1, 2 ...). The outputs are
// replaced.
void prepareTrimLoops(const QxTrimmedNurbsSurface& trimmed, const QxTrimLoopSettings& settings,
                      std::vector<Qx2DVector>& points, std::vector<std::int32_t>& starts,
                      std::vector<std::int32_t>& ends);

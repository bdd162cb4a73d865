#pragma once
// The DXF HATCH reader: the closed loops of the edge-defined boundaries
// become a filled triangle mesh (the pattern is not drawn); polyline paths
// and elliptic edges are not built and are counted in the read's skipped
// elements. Entered after the name; false when the next code 0 was pushed
// back, true at the end of the file (nothing made).

#include "exchange/dxf/QxDxfReadState.h"
#include "geometry/Qx3DSegment.h"

#include <vector>

// Spline edges of higher degree add nothing: their samples grow with it.
constexpr int kDxfMaximumHatchSplineDegree = 16;

bool readDxfHatch(QxDxfReadState& state, QxDxfFigureList& out);

// Appends the segments of a circular arc edge in the plane z = 0 (angles in
// degrees; clockwise when `counterClockwise` is false). The sweep is at most
// one turn, an end below the start is raised by a turn, and every arc gives
// at least one segment.
void hatchArcToSegments(std::vector<Qx3DSegment>& segments, bool counterClockwise, double cx,
                        double cy, double radius, double start, double end);
// Appends the segments of a spline edge sampled per knot span; the weights
// stand in the place of z and take no part in x and y. Nothing when the
// lists differ in length, the degree is out of range or the curve cannot be
// built.
void hatchSplineToSegments(const std::vector<double>& xs, std::vector<Qx3DSegment>& segments,
                           int degree, bool periodic, const std::vector<double>& ys,
                           const std::vector<double>& weights, const std::vector<double>& knots);

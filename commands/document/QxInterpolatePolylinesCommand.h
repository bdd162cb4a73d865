#pragma once
// "曲線で補間(&C)..." (32886): for every selected polyline a new polyline of
// points sampled evenly in the parameter of a curve through each strand's
// points, split by "曲線で補間" (196); the sources stay. One history entry
// "ポリラインの曲線補間".

#include "geometry/Qx3DPoint.h"

#include <vector>

class CMy3DViewDoc;
class QxPointList;

void onInterpolatePolylinesByCurve(CMy3DViewDoc& document);

// Division counts are never above this (mode 1 derives them from lengths).
inline constexpr int maximumInterpolationDivisions = 10000;

// The division count of a strand: `count` in mode 0; in mode 1
// ceil(chordLength / parameter). Either is clamped to 1 … 10000.
int interpolationDivisionCount(int mode, unsigned count, double parameter, double chordLength);

// The strand's samples, appended to `out` as segments: a curve through its
// points, closed when the strand is, sampled at `divisions` equal parameter
// steps. False, nothing added, for a strand of fewer than two segments or
// when no curve passes through its points.
bool addInterpolatedStrand(QxPointList& out, const std::vector<Qx3DPoint>& strandPoints,
                           bool closed, int divisions);

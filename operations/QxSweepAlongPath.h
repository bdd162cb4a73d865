#pragma once
// The sweep along a path ("挿引"): every selected path (line segment,
// polyline chain, curve or arc) with every cross-section (point, line
// segment, polyline, curve or arc) gives new figures, all added as one
// step: triangle meshes for straight sections along straight paths,
// polylines and curves for points, NURBS surfaces otherwise.

#include <vector>

class CMy3DViewDoc;

struct QxSweepSettings {
    bool alignCentre = false;
    bool endFaces = false;
    // Degrees at the path's end.
    float twistDegrees = 0.0f;
    float scale = 1.0f;
};

inline constexpr char16_t sweepAlongPathUndoName[] = u"挿引";

// False, changing nothing, when no path is selected.
bool sweepAlongPaths(CMy3DViewDoc& document, const std::vector<int>& sectionIndices,
                     const QxSweepSettings& settings);

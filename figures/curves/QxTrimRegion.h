#pragma once
// The parameter-space trim curves of a surface cut into rational Bezier
// segments in normalised parameters (s, t in [0, 1] over the valid ranges),
// each with its box, for the renderer's in/out test of a hit. An open chain
// with exactly two loose ends gets a straight closing segment.

#include "geometry/Qx3DPoint.h"

#include <limits>
#include <memory>
#include <vector>

class QxBSplineCurve;
class QxNurbsSurface;

class QxTrimRegion {
public:
    // Overall box of the curve segments (the closing segment does not grow it).
    float maxU = -std::numeric_limits<float>::infinity();
    float maxV = -std::numeric_limits<float>::infinity();
    float minU = std::numeric_limits<float>::infinity();
    float minV = std::numeric_limits<float>::infinity();
    // Parallel per segment: its box and its degree + 1 control points as
    // homogeneous (w s, w t, w).
    std::vector<float> segmentMaxU;
    std::vector<float> segmentMaxV;
    std::vector<float> segmentMinU;
    std::vector<float> segmentMinV;
    std::vector<std::vector<Qx3DPoint>> segments;
};

// The region of the parameter curves (null entries skipped) over the
// surface's valid parameter ranges.
std::unique_ptr<QxTrimRegion> buildTrimRegion(const QxNurbsSurface& surface,
                                              const std::vector<const QxBSplineCurve*>& curves);

#pragma once
// The triangles of a sweep of segments ("挿引" of a line segment or polyline
// cross-section along a line segment or polyline path): the section's
// segments carried by the placement rule, consecutive copies joined by
// strips whose faces point along (B − A) × the path direction, and, when
// asked, the loops of the first and last copies filled as end faces.

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"

#include <vector>

// Along one line segment: start and end planes square to it, the twist
// and scale about its end.
void sweepSegmentsAlongSegment(const std::vector<Qx3DSegment>& section,
                               std::vector<Qx3DTriangle>& out, const Qx3DSegment& path,
                               bool centre, bool endFaces, const double& scale,
                               const double& twist);

// Along one chain of a polyline path; a closed chain whose last copy lands
// on the first gets no end faces.
void sweepSegmentsAlongChain(const std::vector<Qx3DSegment>& section,
                             std::vector<Qx3DTriangle>& out, const std::vector<Qx3DSegment>& chain,
                             bool centre, bool closed, bool endFaces, const double& scale,
                             const double& twist);

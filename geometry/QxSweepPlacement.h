#pragma once
// The placement rule of the sweep along a path ("挿引"): a cross-section is
// carried along a path of straight segments without a moving frame. Every
// section point is moved parallel to the current path segment onto the
// mitre plane of the next joint (normal: the sum of the two unit
// directions); the copies are then twisted about the mitre axis and scaled
// about the joint, both growing with the distance travelled. With centring,
// the section's centroid goes to the start of the path and its plane turns
// square to the first segment. A closed path is walked from the segment
// whose start is nearest to the section's centroid unless told to start at
// the first.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

#include <vector>

struct QxSweepOptions {
    // "中心を合わせる".
    bool centre = false;
    // The twist at the path's end, radians.
    double twist = 0.0;
    // The scale at the path's end.
    double scale = 1.0;
    // A closed path is walked from its first segment all the same.
    bool startAtFirst = false;
};

// A cross-section as the placement sees it: its points, centroid and
// normal (the normal is used only for centring).
struct QxSweepSection {
    std::vector<Qx3DPoint> points;
    Qx3DPoint centroid{0, 0, 0};
    Qx3DPoint normal{0, 0, 1};
};

// A section of points: centroid the mean; normal the sum of the cross
// products of consecutive points about it (cyclically), a two-point section
// lying square to Z-ward, and (0, 0, 1) whenever that leaves no direction.
QxSweepSection sweepPointSection(const std::vector<Qx3DPoint>& points);
// A section of segments: points A0, B0, A1, B1, …; the normal from the
// cross products of consecutive segment directions (cyclically); segments
// all parallel take the point rule over their end points.
QxSweepSection sweepSegmentSection(const std::vector<Qx3DSegment>& segments);

// The n + 1 stations of every section point (n path segments), point after
// point: station 0 on the start plane, station k on the k-th mitre plane,
// station n on the end plane. Empty for an empty path.
std::vector<Qx3DPoint> sweepStations(const QxSweepSection& section,
                                     const std::vector<Qx3DSegment>& path, bool closed,
                                     const QxSweepOptions& options);

// The stations of section points along a path (the point builder), appended
// point by point.
void sweepPointsAlongPath(const std::vector<Qx3DPoint>& sectionPoints,
                          std::vector<Qx3DPoint>& out, const std::vector<Qx3DSegment>& path,
                          bool centre, bool closed, bool startAtFirst, const double& scale,
                          const double& twist);

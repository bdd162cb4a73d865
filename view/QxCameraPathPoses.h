#pragma once
// Camera poses along camera paths for the walkthrough animation: positions
// 1 … N either a fixed number of divisions per path segment or at a speed
// and frame rate along the first path.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <vector>

class QxCameraPath;

// The most positions a walkthrough animation has.
inline constexpr std::int64_t maximumWalkthroughPositions = 1000000;

// Eye point, viewing direction and up vector (world).
struct QxCameraPose {
    Qx3DPoint eye;
    Qx3DPoint direction;
    Qx3DPoint up;
};

// The sum of the distances between consecutive vertices of all paths.
double cameraPathsLength(const std::vector<const QxCameraPath*>& paths);

// Each path of n vertices owns (n - 1) x divisions + 1 positions; counted in
// 64 bits (a sum past 2^61 stays at 2^61).
std::int64_t positionCountByDivisions(const std::vector<int>& vertexCounts,
                                      int divisions);
std::int64_t positionCountByDivisions(const std::vector<const QxCameraPath*>& paths,
                                      int divisions);

// trunc(length / (speed / frames per second)); a path of length 0 gives 1,
// a count past 2^61 (or no finite count) gives 2^61.
std::int64_t positionCountBySpeed(double length, double speed, double framesPerSecond);

// The pose of position p (from 1) with `divisions` positions per segment;
// false when p lies outside every path.
bool poseByDivisions(const std::vector<const QxCameraPath*>& paths, int divisions, int p,
                     QxCameraPose& pose);

// The pose at the distance speed / frames per second x (p - 1) along the
// path; on a segment of length 0 the pose of its first vertex. False for a
// path of fewer than two vertices or a distance beyond its end.
bool poseBySpeed(const QxCameraPath& path, double speed, double framesPerSecond, int p,
                 QxCameraPose& pose);

// The running lengths of a path's segments, summed once, so that a pass over
// all positions by speed costs a binary search per pose instead of a walk
// along the path. Gives exactly the poses of poseBySpeed. The path must
// outlive the table and stay unchanged.
class QxCameraPathLengths {
public:
    explicit QxCameraPathLengths(const QxCameraPath& path);
    bool poseBySpeed(double speed, double framesPerSecond, int p, QxCameraPose& pose) const;

private:
    const QxCameraPath& path_;
    // Length up to vertex i, summed vertex after vertex.
    std::vector<double> runningLength_;
};

/*
 * Counts the positions of a camera walkthrough and turns a position number into a pose. By
 * divisions, the numbers run through all paths one after another; by speed, they measure a
 * distance along a single path. Either way the position is reduced to a segment and a weight, from
 * which interpolateStations mixes the eye, direction and upper points. QxCameraPathLengths does
 * the speed lookup on lengths summed beforehand, and its arithmetic must stay the same as that of
 * the free poseBySpeed for both to give equal poses.
 */
#include "view/QxCameraPathPoses.h"

#include "figures/basic/QxCameraPath.h"

#include <algorithm>
#include <cmath>

namespace {

// The pose between stations k - 1 and k, weight w on station k.
QxCameraPose interpolateStations(const QxCameraPath& path, int k, double w) {
    // k must lie between 1 and the vertex count - 1, and the three lists are read at the same
    // indices.
    const auto& vertices = path.getVertices();
    const auto& directions = path.getDirectionPoints();
    const auto& uppers = path.getUpperPoints();
    const auto a = static_cast<std::size_t>(k - 1);
    const auto b = static_cast<std::size_t>(k);
    QxCameraPose pose;
    pose.eye = vertices[a] * (1.0 - w) + vertices[b] * w;
    // The lists hold points, not vectors, so the interpolated eye is subtracted after mixing.
    pose.direction = directions[a] * (1.0 - w) + directions[b] * w - pose.eye;
    pose.up = uppers[a] * (1.0 - w) + uppers[b] * w - pose.eye;
    return pose;
}

// Needs no following station, so it also serves the last vertex and a path of one vertex.
QxCameraPose stationPose(const QxCameraPath& path, int k) {
    const auto i = static_cast<std::size_t>(k);
    const Qx3DPoint& eye = path.getVertices()[i];
    return {eye, path.getDirectionPoints()[i] - eye, path.getUpperPoints()[i] - eye};
}

} // namespace

double cameraPathsLength(const std::vector<const QxCameraPath*>& paths) {
    double length = 0.0;
    for (const QxCameraPath* path : paths) {
        // Each path is summed by itself; the gap from the end of one path to the start of the next
        // is not counted.
        const auto& vertices = path->getVertices();
        for (std::size_t i = 1; i < vertices.size(); ++i)
            length += (vertices[i] - vertices[i - 1]).length();
    }
    return length;
}

namespace {

// Two values at this limit add up to 2^62, which still fits in 64 bits, so the sum can be clamped
// after the addition.
constexpr std::int64_t countCeiling = std::int64_t{1} << 61;

} // namespace

std::int64_t positionCountByDivisions(const std::vector<int>& vertexCounts, int divisions) {
    std::int64_t count = 0;
    for (const int n : vertexCounts) {
        // poseByDivisions skips empty paths too, which keeps the count and the numbering in step.
        if (n <= 0)
            continue;
        // Each term is below 2^62 and the sum stays at most 2^61 before it.
        const std::int64_t owned =
            static_cast<std::int64_t>(n - 1) * std::max(divisions, 0) + 1;
        count = std::min(count + std::min(owned, countCeiling), countCeiling);
    }
    return count;
}

std::int64_t positionCountByDivisions(const std::vector<const QxCameraPath*>& paths,
                                      int divisions) {
    std::vector<int> vertexCounts;
    vertexCounts.reserve(paths.size());
    for (const QxCameraPath* path : paths)
        vertexCounts.push_back(path->getVertexCount());
    return positionCountByDivisions(vertexCounts, divisions);
}

std::int64_t positionCountBySpeed(double length, double speed, double framesPerSecond) {
    const double count = length / (speed / framesPerSecond);
    // This test must come before the cast, since converting a double outside the integer range is
    // undefined. Length 100 at speed 50 and 25 frames per second gives 100 / 2 = 50.
    if (!(count < static_cast<double>(countCeiling)))
        return countCeiling; // also no count at all (NaN)
    return count < 1.0 ? 1 : static_cast<std::int64_t>(count);
}

bool poseByDivisions(const std::vector<const QxCameraPath*>& paths, int divisions, int p,
                     QxCameraPose& pose) {
    // Also keeps the divisions by `divisions` below from dividing by zero.
    if (divisions <= 0 || p < 1)
        return false;
    // The number of the current path's first position. With 10 divisions, paths of 3 and 2
    // vertices own 1 to 21 and 22 to 32.
    std::int64_t first = 1;
    for (const QxCameraPath* path : paths) {
        const int n = path->getVertexCount();
        if (n == 0)
            continue;
        const std::int64_t owned = static_cast<std::int64_t>(n - 1) * divisions + 1;
        if (p < first + owned) {
            const auto q = static_cast<int>(p - first);
            // The last position sits on the last vertex; interpolating there would ask for a
            // station past the end.
            if (q == owned - 1) {
                pose = stationPose(*path, n - 1);
                return true;
            }
            // With 10 divisions, p = 15 on the first path gives q = 14, so station 2 with weight
            // 0.4.
            pose = interpolateStations(*path, q / divisions + 1,
                                       static_cast<double>(q % divisions) / divisions);
            return true;
        }
        first += owned;
    }
    return false;
}

bool poseBySpeed(const QxCameraPath& path, double speed, double framesPerSecond, int p,
                 QxCameraPose& pose) {
    const auto& vertices = path.getVertices();
    if (vertices.size() < 2 || p < 1)
        return false;
    const double s = speed / framesPerSecond * (p - 1);
    double before = 0.0;
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const double segment = (vertices[i] - vertices[i - 1]).length();
        const double after = before + segment;
        // With vertices at lengths 0, 4 and 10, s = 6 falls in the second segment with t = 2 / 6.
        // A distance exactly on a vertex ends the earlier segment with t = 1.
        if (after >= s) {
            const double t = segment > 0.0 ? (s - before) / segment : 0.0;
            pose = interpolateStations(path, static_cast<int>(i), t);
            return true;
        }
        before = after;
    }
    return false;
}

QxCameraPathLengths::QxCameraPathLengths(const QxCameraPath& path) : path_(path) {
    const auto& vertices = path.getVertices();
    runningLength_.reserve(vertices.size());
    double length = 0.0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Adds in the same order as the walk in poseBySpeed, so rounding is identical.
        if (i > 0)
            length += (vertices[i] - vertices[i - 1]).length();
        runningLength_.push_back(length);
    }
}

bool QxCameraPathLengths::poseBySpeed(double speed, double framesPerSecond, int p,
                                      QxCameraPose& pose) const {
    const auto& vertices = path_.getVertices();
    // The search starts at the second entry, so there must be two. The size comparison rejects a
    // path whose vertex count has changed since the table was built.
    if (vertices.size() < 2 || runningLength_.size() != vertices.size() || p < 1)
        return false;
    const double s = speed / framesPerSecond * (p - 1);
    // Comparisons with NaN are false, so the search would stop at its first entry, whereas the
    // walk finds no segment.
    if (std::isnan(s))
        return false;
    // The first vertex from 1 whose running length reaches s, as the walk
    // along the path finds it.
    const auto found = std::lower_bound(runningLength_.begin() + 1, runningLength_.end(), s);
    if (found == runningLength_.end())
        return false;
    const auto i = static_cast<std::size_t>(found - runningLength_.begin());
    const double before = runningLength_[i - 1];
    const double segment = (vertices[i] - vertices[i - 1]).length();
    const double t = segment > 0.0 ? (s - before) / segment : 0.0;
    pose = interpolateStations(path_, static_cast<int>(i), t);
    return true;
}

/*
 * Collects segments, merging end points that lie within the geometric tolerance, and can then turn
 * them so that connected runs read head to tail. addSegment resolves each end to a vertex index
 * through a hash grid: a cell holds its newest vertex and a count, and nextInCell_ leads on to the
 * older ones. A crowded cell causes the grid to be rebuilt with smaller cells, while vertex
 * indices stay the same. orientStrands works on these indices and swaps ends only, so the order of
 * the segments is kept.
 */
#include "figures/basic/QxSegmentSet.h"

#include "geometry/QxGeometryConstants.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A cell holding more vertices than this makes the grid finer (a small
// model would otherwise put all its vertices in a few cells), down to cells
// of four tolerances, where a query box still touches at most two cells a side.
constexpr int segmentSetCrowdedCell = 64;
constexpr double segmentSetSmallestCellSize = 4.0 * geometricTolerance;

bool withinTolerance(const Qx3DPoint& a, const Qx3DPoint& b) {
    // Squares are compared to save the root; a distance equal to the tolerance still counts as the
    // same point.
    return (a - b).squaredLength() <= geometricTolerance * geometricTolerance;
}

} // namespace

Qx3DSegment QxSegmentSet::getSegmentGeometry(int index) const {
    const Segment& s = getSegment(index);
    return Qx3DSegment(getVertex(s.start), getVertex(s.end));
}

void QxSegmentSet::reserve(std::size_t segments) {
    segments_.reserve(segments);
    // One open chain of n segments has n + 1 vertices; separate segments need up to 2n, and the
    // containers then grow.
    vertices_.reserve(segments + 1);
    nextInCell_.reserve(segments + 1);
    cellHeads_.reserve(segments + 1);
}

std::int64_t QxSegmentSet::cellOf(double coordinate) const {
    // floor rather than a plain cast, which would round toward zero and put -0.5 and 0.5 in the
    // same cell for a cell size of 1. The limits below also keep the final cast within the range
    // of int64.
    const double cell = std::floor(coordinate / cellSize_);
    // Far-away or non-finite coordinates share the outermost cells.
    if (!(cell > -4.0e15))
        return -4'000'000'000'000'000LL;
    if (cell > 4.0e15)
        return 4'000'000'000'000'000LL;
    return static_cast<std::int64_t>(cell);
}

std::uint64_t QxSegmentSet::cellKey(std::int64_t i, std::int64_t j, std::int64_t k) {
    auto mix = [](std::uint64_t h, std::int64_t v) {
        h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        return h;
    };
    // Different cells can get the same key and then share a chain. That costs extra comparisons
    // but no wrong match, since findVertex measures the real distance.
    return mix(mix(mix(0, i), j), k);
}

int QxSegmentSet::findVertex(const Qx3DPoint& p) const {
    // The first vertex within tolerance is taken, not the nearest, and the last one used is tried
    // before the grid because chained segments usually continue from it.
    if (lastVertex_ >= 0 && withinTolerance(vertices_[static_cast<std::size_t>(lastVertex_)], p))
        return lastVertex_;
    const double t = geometricTolerance;
    // A match can lie across a cell border, so all cells touched by the box around p are searched.
    // With a cell size of 1 and a tolerance of 0.001, x = 2.9995 searches cells 2 and 3.
    const std::int64_t lo[3] = {cellOf(p.x - t), cellOf(p.y - t), cellOf(p.z - t)};
    const std::int64_t hi[3] = {cellOf(p.x + t), cellOf(p.y + t), cellOf(p.z + t)};
    for (std::int64_t i = lo[0]; i <= hi[0]; ++i) {
        for (std::int64_t j = lo[1]; j <= hi[1]; ++j) {
            for (std::int64_t k = lo[2]; k <= hi[2]; ++k) {
                const auto found = cellHeads_.find(cellKey(i, j, k));
                if (found == cellHeads_.end())
                    continue;
                for (int v = found->second.head; v >= 0; v = nextInCell_[static_cast<std::size_t>(v)]) {
                    if (withinTolerance(vertices_[static_cast<std::size_t>(v)], p))
                        return v;
                }
            }
        }
    }
    return -1;
}

int QxSegmentSet::addVertex(const Qx3DPoint& p) {
    const int index = static_cast<int>(vertices_.size());
    vertices_.push_back(p);
    // The chain entry must exist before placeVertex writes to it, and the vertex must be stored in
    // full before refineGrid places all vertices anew.
    nextInCell_.push_back(-1);
    if (placeVertex(index) > segmentSetCrowdedCell && cellSize_ > segmentSetSmallestCellSize)
        refineGrid();
    return index;
}

int QxSegmentSet::placeVertex(int index) {
    const Qx3DPoint& p = vertices_[static_cast<std::size_t>(index)];
    Cell& cell = cellHeads_[cellKey(cellOf(p.x), cellOf(p.y), cellOf(p.z))];
    // Puts the vertex at the front of its cell's chain. A vertex may be placed only once per grid,
    // as a second time would close the chain into an endless loop.
    nextInCell_[static_cast<std::size_t>(index)] = cell.head;
    cell.head = index;
    return ++cell.count;
}

void QxSegmentSet::refineGrid() {
    int crowded = segmentSetCrowdedCell + 1;
    while (crowded > segmentSetCrowdedCell && cellSize_ > segmentSetSmallestCellSize) {
        // A cell size of 1 becomes 0.125, then 0.015625, until no cell is crowded or the smallest
        // size is reached. From then on addVertex no longer refines and chains simply grow longer.
        cellSize_ = std::max(cellSize_ / 8.0, segmentSetSmallestCellSize);
        cellHeads_.clear();
        crowded = 0;
        // In index order, so every chain runs from the newest vertex as before.
        const int count = static_cast<int>(vertices_.size());
        for (int v = 0; v < count; ++v)
            crowded = std::max(crowded, placeVertex(v));
    }
}

bool QxSegmentSet::addSegment(const Qx3DPoint& start, const Qx3DPoint& end) {
    if (start == end)
        return false;
    int a = findVertex(start);
    if (a < 0)
        a = addVertex(start);
    // Set before the end is looked up, so an end within tolerance of the start always resolves to
    // the start, whatever other vertices are near.
    lastVertex_ = a;
    int b = findVertex(end);
    // Both ends merged into one vertex, so there is no segment to store; a start vertex added just
    // above remains in the set.
    if (b == a)
        return false;
    if (b < 0)
        b = addVertex(end);
    lastVertex_ = b;
    segments_.push_back({a, b});
    return true;
}

void QxSegmentSet::orientStrands() {
    const std::size_t vertexCount = vertices_.size();
    const std::size_t segmentCount = segments_.size();
    // Degree and the first two segments of every vertex.
    std::vector<int> degree(vertexCount, 0);
    // Two segments are enough, because a run continues only through vertices of degree 2 and stops
    // at free ends and branches.
    std::vector<std::pair<int, int>> incident(vertexCount, {-1, -1});
    for (std::size_t s = 0; s < segmentCount; ++s) {
        for (const int v : {segments_[s].start, segments_[s].end}) {
            const std::size_t vi = static_cast<std::size_t>(v);
            if (degree[vi] == 0)
                incident[vi].first = static_cast<int>(s);
            else if (degree[vi] == 1)
                incident[vi].second = static_cast<int>(s);
            ++degree[vi];
        }
    }
    const auto otherAt = [&](int vertex, int segment) {
        const std::pair<int, int>& both = incident[static_cast<std::size_t>(vertex)];
        return both.first == segment ? both.second : both.first;
    };
    const auto farEnd = [&](int segment, int vertex) {
        const Segment& s = segments_[static_cast<std::size_t>(segment)];
        return s.start == vertex ? s.end : s.start;
    };
    const auto runsThrough = [&](int vertex) { return degree[static_cast<std::size_t>(vertex)] == 2; };

    std::vector<char> visited(segmentCount, 0);
    // Each run is entered at its lowest unvisited segment, and that segment's direction decides
    // the direction of the whole run.
    for (std::size_t first = 0; first < segmentCount; ++first) {
        if (visited[first])
            continue;
        const int seed = static_cast<int>(first);
        // Walk back from the seed's start to the beginning of its run; a loop
        // leads back to the seed, which then begins the run itself.
        int head = seed;
        int back = segments_[first].start;
        std::size_t steps = 0;
        // The step count bounds the walk by the number of segments.
        while (runsThrough(back) && steps++ < segmentCount) {
            const int previous = otherAt(back, head);
            if (previous == seed || previous < 0) {
                head = seed;
                back = segments_[first].start;
                break;
            }
            back = farEnd(previous, back);
            head = previous;
        }
        // Walk forward, turning every segment to start where the last ended.
        int current = head;
        int at = back;
        while (current >= 0 && !visited[static_cast<std::size_t>(current)]) {
            Segment& s = segments_[static_cast<std::size_t>(current)];
            // For segments 0-1, 2-1 and 2-3 the walk starts at vertex 0, turns the second into 1-2
            // and leaves the third as it is.
            if (s.start != at)
                std::swap(s.start, s.end);
            visited[static_cast<std::size_t>(current)] = 1;
            at = s.end;
            // On a closed loop this does not stop the walk; the visited test ends it when the seed
            // comes round again.
            if (!runsThrough(at))
                break;
            current = otherAt(at, current);
        }
    }
}

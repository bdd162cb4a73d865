/*
 * Spans a strip of triangles between two polylines, which may have different numbers of segments.
 * Each shape is first flattened into a list of segments running in one direction per strand, and
 * closed shapes are rotated so that their lists begin close together. A walk along both lists then
 * consumes one segment per triangle, comparing the covered fractions of length to keep the two
 * sides abreast.
 */
#include "commands/document/QxPolylineBands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "geometry/QxPointList.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

constexpr double bandWeldTolerance = 1e-05;

std::size_t strandCount(const QxPointList& shape) {
    std::vector<std::vector<QxPointListSegmentRef>> strands;
    shape.collectChains(strands);
    return strands.size();
}

double totalLength(const QxPointList& shape) {
    double sum = 0.0;
    for (int i = 0; i < shape.getSegmentCount(); ++i) {
        const Qx3DSegment s = shape.getSegment(i).segment;
        sum += (s.getEnd() - s.getStart()).length();
    }
    return sum;
}

double squaredDistance(const Qx3DPoint& a, const Qx3DPoint& b) {
    const Qx3DPoint d = a - b;
    return Qx3DPoint::dot(d, d);
}

// Both lists start at the segments whose starts lie nearest (the first pair
// found wins a tie, scanning the first list, then the second).
void alignBandLists(std::vector<Qx3DSegment>& a, std::vector<Qx3DSegment>& b) {
    // Rotation keeps the cyclic order, so it suits closed shapes, where any segment may come
    // first. If a[2] and b[0] start nearest each other, a0 a1 a2 a3 becomes a2 a3 a0 a1 and b
    // stays. The strict comparison below lets the first pair found win.
    std::size_t bestI = 0;
    std::size_t bestJ = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            const double d = squaredDistance(a[i].getStart(), b[j].getStart());
            if (d < best) {
                best = d;
                bestI = i;
                bestJ = j;
            }
        }
    }
    std::rotate(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(bestI), a.end());
    std::rotate(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(bestJ), b.end());
}

double segmentLength(const Qx3DSegment& s) {
    return (s.getEnd() - s.getStart()).length();
}

} // namespace

std::vector<Qx3DSegment> polylineBandSegments(const QxPointList& shape) {
    std::vector<std::vector<QxPointListSegmentRef>> strands;
    shape.collectChains(strands);
    std::vector<Qx3DSegment> out;
    for (const std::vector<QxPointListSegmentRef>& strand : strands) {
        std::vector<Qx3DSegment> segments;
        segments.reserve(strand.size());
        for (const QxPointListSegmentRef& ref : strand)
            segments.push_back(ref.getSegment().segment);
        // A strand may be listed against the direction of its segments. If the first segment does
        // not end where the second starts, the order is reversed; the segments' own ends are not
        // swapped. A single segment needs no order.
        if (segments.size() >= 2 && !(segments[0].getEnd() == segments[1].getStart()))
            std::reverse(segments.begin(), segments.end());
        out.insert(out.end(), segments.begin(), segments.end());
    }
    return out;
}

bool addPolylineBand(QxTriangleMesh& mesh, const QxPointList& first, const QxPointList& second) {
    std::vector<Qx3DSegment> a = polylineBandSegments(first);
    std::vector<Qx3DSegment> b = polylineBandSegments(second);
    // Without segments on either side there is nothing to span, and the mesh is left untouched.
    if (a.empty() || b.empty())
        return false;
    if (first.isClosed() && second.isClosed() && strandCount(first) == strandCount(second))
        alignBandLists(a, b);

    const double lengthA = totalLength(first);
    const double lengthB = totalLength(second);
    // Taken after the alignment, which may have changed the last segments. Once one list is used
    // up, its final point serves as apex for the rest of the other.
    const Qx3DPoint lastA = a.back().getEnd();
    const Qx3DPoint lastB = b.back().getEnd();
    double progressA = 0.0;
    double progressB = 0.0;
    std::size_t u = 0;
    std::size_t s = 0;
    // Each pass consumes one segment, giving a.size() + b.size() triangles. The side behind in
    // length fraction advances, and a tie goes to b. With two equal segments in a and four in b
    // the order is b a b b a b, six triangles.
    while (u < a.size() || s < b.size()) {
        bool advanceA;
        if (u == a.size()) {
            mesh.addTriangle(Qx3DTriangle(b[s].getStart(), b[s].getEnd(), lastA), bandWeldTolerance);
            advanceA = false;
        } else if (s == b.size()) {
            mesh.addTriangle(Qx3DTriangle(a[u].getEnd(), a[u].getStart(), lastB), bandWeldTolerance);
            advanceA = true;
        } else if (progressB > progressA) {
            // Segments of a are entered end to start and those of b start to end, so neighbouring
            // triangles run through their shared edge in opposite directions and face the same
            // way.
            mesh.addTriangle(Qx3DTriangle(a[u].getEnd(), a[u].getStart(), b[s].getStart()),
                             bandWeldTolerance);
            advanceA = true;
        } else {
            mesh.addTriangle(Qx3DTriangle(b[s].getStart(), b[s].getEnd(), a[u].getStart()),
                             bandWeldTolerance);
            advanceA = false;
        }
        if (advanceA)
            progressA += segmentLength(a[u++]) / lengthA;
        else
            progressB += segmentLength(b[s++]) / lengthB;
    }
    return true;
}

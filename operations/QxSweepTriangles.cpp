/*
 * Makes the side strips and end faces of a swept set of segments. Both public functions go through
 * sweepSegments: a single segment is treated as a path of one piece, while a chain also gets the
 * test that drops end faces when its ends meet. The section's points are placed along the path by
 * sweepStations, and the triangles are appended to the caller's list.
 */
#include "operations/QxSweepTriangles.h"

#include "geometry/QxPointList.h"
#include "operations/QxOutlineTriangulation.h"
#include "geometry/QxSweepPlacement.h"

#include <cstddef>

namespace {

void sweepFillOutline(const std::vector<Qx3DSegment>& edges, std::vector<Qx3DTriangle>& out) {
    QxPointList outline;
    for (const Qx3DSegment& edge : edges)
        outline.addSegment(edge, nullptr);
    // Loops the filling cannot close give no faces.
    triangulateOutline(outline, out);
}

void sweepSegments(const std::vector<Qx3DSegment>& section, std::vector<Qx3DTriangle>& out,
                   const std::vector<Qx3DSegment>& path, bool centre, bool closed, bool endFaces,
                   bool endsMustDiffer, double scale, double twist) {
    // The code below reads segment 0 and path piece 0, so both lists need at least one entry.
    if (section.empty() || path.empty())
        return;
    QxSweepOptions options;
    options.centre = centre;
    options.scale = scale;
    options.twist = twist;
    const std::vector<Qx3DPoint> stations =
        sweepStations(sweepSegmentSection(section), path, closed, options);
    // A path of n pieces has n + 1 stations, and the stations of one section point lie next to
    // each other. For n = 3 a row is 4 long, so the end of segment 1 at station 2 is entry 3 * 4 +
    // 2 = 14.
    const std::size_t n = path.size();
    const std::size_t row = n + 1;
    // Point 2i is segment i's start A, point 2i + 1 its end B.
    const auto a = [&](std::size_t i, std::size_t j) -> const Qx3DPoint& {
        return stations[(2 * i) * row + j];
    };
    const auto b = [&](std::size_t i, std::size_t j) -> const Qx3DPoint& {
        return stations[(2 * i + 1) * row + j];
    };
    out.reserve(out.size() + section.size() * n * 2);
    for (std::size_t i = 0; i < section.size(); ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // The two triangles share the diagonal from b(i, j) to a(i, j + 1) and have the same
            // winding. For A = (0, 0, 0), B = (1, 0, 0) and a path along +z, both face -y.
            out.emplace_back(a(i, j), b(i, j), a(i, j + 1));
            out.emplace_back(a(i, j + 1), b(i, j), b(i, j + 1));
        }
    }
    if (!endFaces)
        return;
    // Only the section's first segment is compared, as a stand-for-all check that the last copy
    // lies on the first.
    if (endsMustDiffer && Qx3DSegment(a(0, 0), b(0, 0)) == Qx3DSegment(a(0, n), b(0, n)))
        return;
    std::vector<Qx3DSegment> first;
    std::vector<Qx3DSegment> last;
    for (std::size_t i = 0; i < section.size(); ++i) {
        // The first copy's segments run from B to A and the last copy's from A to B, so the two
        // end faces are wound oppositely and face away from each other.
        first.emplace_back(b(i, 0), a(i, 0));
        last.emplace_back(a(i, n), b(i, n));
    }
    sweepFillOutline(first, out);
    sweepFillOutline(last, out);
}

} // namespace

void sweepSegmentsAlongSegment(const std::vector<Qx3DSegment>& section,
                               std::vector<Qx3DTriangle>& out, const Qx3DSegment& path,
                               bool centre, bool endFaces, const double& scale,
                               const double& twist) {
    // One piece gives two stations, and the comparison of the ends is switched off.
    sweepSegments(section, out, {path}, centre, false, endFaces, false, scale, twist);
}

void sweepSegmentsAlongChain(const std::vector<Qx3DSegment>& section,
                             std::vector<Qx3DTriangle>& out, const std::vector<Qx3DSegment>& chain,
                             bool centre, bool closed, bool endFaces, const double& scale,
                             const double& twist) {
    sweepSegments(section, out, chain, centre, closed, endFaces, true, scale, twist);
}

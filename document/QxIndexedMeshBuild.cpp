#include "document/QxIndexedMeshBuild.h"

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/Qx3DTriangle.h"

#include <algorithm>
#include <cmath>

namespace {

// The mesh merges corners within 5e-05; a kept face's corners lie that close
// to the points it was given.
constexpr double cornerMatchTolerance = 1e-4;

bool near(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) <= cornerMatchTolerance &&
           std::fabs(a.y - b.y) <= cornerMatchTolerance &&
           std::fabs(a.z - b.z) <= cornerMatchTolerance;
}

// Whether face `face` of the mesh has the three corners, in this cyclic order.
bool faceMatches(const QxTriangleMesh& mesh, int face, const Qx3DPoint* corners[3]) {
    Qx3DTriangle t;
    mesh.getTriangle(face, t);
    const Qx3DPoint* faceCorners[3] = {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()};
    for (int shift = 0; shift < 3; ++shift) {
        bool all = true;
        for (int k = 0; k < 3 && all; ++k)
            all = near(*faceCorners[(k + shift) % 3], *corners[k]);
        if (all)
            return true;
    }
    return false;
}

} // namespace

std::vector<bool> buildIndexedTriangleMesh(QxTriangleMesh& mesh,
                                           const std::vector<Qx3DPoint>& points,
                                           const std::vector<std::int32_t>& c0,
                                           const std::vector<std::int32_t>& c1,
                                           const std::vector<std::int32_t>& c2) {
    const std::size_t count = std::min({c0.size(), c1.size(), c2.size()});
    std::vector<bool> kept(count, false);
    std::vector<std::size_t> candidates;
    std::vector<std::int32_t> f0, f1, f2;
    const auto inRange = [&](std::int32_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < points.size();
    };
    for (std::size_t t = 0; t < count; ++t) {
        if (!inRange(c0[t]) || !inRange(c1[t]) || !inRange(c2[t]) || c0[t] == c1[t] ||
            c1[t] == c2[t] || c0[t] == c2[t])
            continue;
        candidates.push_back(t);
        f0.push_back(c0[t]);
        f1.push_back(c1[t]);
        f2.push_back(c2[t]);
    }
    mesh.clear();
    std::vector<bool> accepted;
    if (candidates.empty() || !mesh.build(accepted, points, f0, f1, f2)) {
        mesh.clear();
        return kept;
    }
    std::size_t acceptedCount = 0;
    for (std::size_t i = 0; i < candidates.size() && i < accepted.size(); ++i) {
        kept[candidates[i]] = accepted[i];
        acceptedCount += accepted[i] ? 1 : 0;
    }
    const int faceCount = mesh.getFaceCount();
    if (acceptedCount == static_cast<std::size_t>(faceCount))
        return kept;

    // The build started over through the tolerant path, which drops
    // triangles whose corners merge: keep those the faces still show, in
    // order.
    int face = 0;
    for (std::size_t t = 0; t < count; ++t) {
        if (!kept[t])
            continue;
        const Qx3DPoint* corners[3] = {&points[c0[t]], &points[c1[t]], &points[c2[t]]};
        if (face < faceCount && faceMatches(mesh, face, corners))
            ++face;
        else
            kept[t] = false;
    }
    if (face != faceCount) {
        // Never expected; keep the counts equal so that the lists line up.
        int left = faceCount;
        for (std::size_t i = 0; i < candidates.size() && i < accepted.size(); ++i) {
            kept[candidates[i]] = accepted[i] && left > 0;
            left -= kept[candidates[i]] ? 1 : 0;
        }
    }
    return kept;
}

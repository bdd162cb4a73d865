/*
 * Tests the faces of one mesh against those faces of another that could carry them. The other
 * mesh's corners and boxes are computed in parallel, filtered in face order against this mesh's
 * box and put into a box tree. Each face then queries the tree with a small box round its centre
 * and runs the exact plane and side test on the hits. Tree ids are positions in the filtered
 * corner list, so the two must stay in step.
 */
#include "figures/trimesh/QxCoincidentFaces.h"

#include "geometry/QxBoxTree.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Mesh = QxTriangleMesh32;
using Face = Mesh::Face;

struct Corners {
    Qx3DPoint p[3];
};

Corners cornersOf(const Face* f) {
    return {{*Mesh::getFaceCorner(f, 0), *Mesh::getFaceCorner(f, 1), *Mesh::getFaceCorner(f, 2)}};
}

// Maxima come first, then minima, the order that the box tests and tree arrays below rely on. With
// count 1 the box is a cube round the point: (1, 2, 3) with tolerance 0.5 gives maxima 1.5, 2.5,
// 3.5 and minima 0.5, 1.5, 2.5.
QxFloatBox widenedBox(const Qx3DPoint* points, int count, double tolerance) {
    double hi[3] = {points[0].x, points[0].y, points[0].z};
    double lo[3] = {hi[0], hi[1], hi[2]};
    for (int i = 1; i < count; ++i) {
        const double c[3] = {points[i].x, points[i].y, points[i].z};
        for (int a = 0; a < 3; ++a) {
            hi[a] = std::max(hi[a], c[a]);
            lo[a] = std::min(lo[a], c[a]);
        }
    }
    return {static_cast<float>(hi[0] + tolerance), static_cast<float>(hi[1] + tolerance),
            static_cast<float>(hi[2] + tolerance), static_cast<float>(lo[0] - tolerance),
            static_cast<float>(lo[1] - tolerance), static_cast<float>(lo[2] - tolerance)};
}

// +1 or -1 when the face `f` lies on `g` (same or opposite facing), else 0.
int coincidence(const Corners& f, const Qx3DPoint& centre, const Corners& g, double tolerance) {
    const Qx3DPoint ng = Qx3DPoint::cross(g.p[1] - g.p[0], g.p[2] - g.p[0]);
    const double length = ng.length();
    // A face without area has no normal to divide by, so it carries nothing.
    if (length < 1e-300) {
        return 0;
    }
    const Qx3DPoint unit(ng.x / length, ng.y / length, ng.z / length);
    // The dot product with the unit normal is a distance and compares directly with the tolerance.
    // One corner off the plane rules the face out.
    for (const Qx3DPoint& p : f.p) {
        if (std::fabs(Qx3DPoint::dot(unit, p - g.p[0])) > tolerance) {
            return 0;
        }
    }
    // The centre on the inner side of every side of g (within the tolerance).
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint& a = g.p[k];
        const Qx3DPoint side = g.p[(k + 1) % 3] - a;
        const double inward = Qx3DPoint::dot(Qx3DPoint::cross(side, centre - a), unit);
        // The cross product grows with the side's length, so the tolerance is scaled alike instead
        // of dividing. For a side of length 2 and a centre 0.001 outside it, inward is -0.002; a
        // tolerance of 0.0015 sets the limit at -0.003, and the centre still counts as inside.
        if (inward < -tolerance * side.length()) {
            return 0;
        }
    }
    const Qx3DPoint nf = Qx3DPoint::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
    // The sign alone decides, so the normals need no unit length here. An f without area yields 0
    // and reports +1.
    return Qx3DPoint::dot(nf, ng) < 0.0 ? -1 : 1;
}

} // namespace

std::vector<std::int8_t> findCoincidentFaces(const QxTriangleMesh32& mesh,
                                             const QxTriangleMesh32& other, double tolerance) {
    const auto& faces = mesh.getFaces();
    std::vector<std::int8_t> result(faces.size(), 0);
    const auto& otherFaces = other.getFaces();
    if (faces.empty() || otherFaces.empty()) {
        return result;
    }
    // Only faces of the other mesh near this one can carry a face of it.
    double own[6];
    mesh.getBoundingBox(own[0], own[1], own[2], own[3], own[4], own[5]);
    auto overlapsOwnBox = [&](const QxFloatBox& b) {
        for (int a = 0; a < 3; ++a) {
            // In both boxes index a is a maximum and a + 3 its minimum. Since b is already
            // widened, faces up to about twice the tolerance away pass; the exact test sorts them
            // out later.
            if (b[static_cast<std::size_t>(a)] < own[a + 3] - tolerance ||
                b[static_cast<std::size_t>(a + 3)] > own[a] + tolerance) {
                return false;
            }
        }
        return true;
    };
    std::vector<Corners> otherCorners;
    std::vector<float> maxX, maxY, maxZ, minX, minY, minZ;
    std::vector<std::int32_t> ids;
    // Corners and boxes on all threads, then the near ones kept in face order.
    const std::size_t otherCount = otherFaces.size();
    std::vector<Corners> allCorners(otherCount);
    std::vector<QxFloatBox> allBoxes(otherCount);
    const auto otherItems = static_cast<std::int64_t>(otherCount);
    // Each item writes its own two slots, so both arrays need their full size beforehand. The
    // push_backs wait for the serial loop below.
    QxParallelFor::each(otherItems, otherItems >= QxParallelWork::kRecordItems,
                        [&](std::int64_t i) {
                            const auto g = static_cast<std::size_t>(i);
                            allCorners[g] = cornersOf(otherFaces[g].get());
                            allBoxes[g] = widenedBox(allCorners[g].p, 3, tolerance);
                        });
    for (std::size_t g = 0; g < otherCount; ++g) {
        const QxFloatBox& b = allBoxes[g];
        if (!overlapsOwnBox(b)) {
            continue;
        }
        // Taken before the push, the id is the position in otherCorners, not the face's index in
        // its mesh. If faces 0 and 2 of three pass the filter, face 2 gets id 1.
        ids.push_back(static_cast<std::int32_t>(otherCorners.size()));
        otherCorners.push_back(allCorners[g]);
        maxX.push_back(b[0]);
        maxY.push_back(b[1]);
        maxZ.push_back(b[2]);
        minX.push_back(b[3]);
        minY.push_back(b[4]);
        minZ.push_back(b[5]);
    }
    if (ids.empty()) {
        return result;
    }
    double box[6];
    other.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // Face boxes reach one tolerance beyond the mesh's box; padding by two leaves a margin inside
    // the tree's bounds.
    const double pad = 2.0 * tolerance;
    QxBoxTree<std::int32_t> index(
        static_cast<float>(box[0] + pad), static_cast<float>(box[1] + pad),
        static_cast<float>(box[2] + pad), static_cast<float>(box[3] - pad),
        static_cast<float>(box[4] - pad), static_cast<float>(box[5] - pad));
    index.build(maxX, maxY, maxZ, minX, minY, minZ, ids);
    auto insideOtherBox = [&](const Qx3DPoint& p) {
        const double c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            if (c[a] > box[a] + tolerance || c[a] < box[a + 3] - tolerance) {
                return false;
            }
        }
        return true;
    };

    const auto count = static_cast<std::int64_t>(faces.size());
    // Each face costs one box query: only large meshes are worth a team.
    QxParallelFor::each(count, count >= 4096, [&](std::int64_t i) {
        const auto f = static_cast<std::size_t>(i);
        const Corners corners = cornersOf(faces[f].get());
        Qx3DPoint centre = corners.p[0] + corners.p[1];
        centre += corners.p[2];
        centre *= 1.0 / 3.0;
        if (!insideOtherBox(centre)) {
            return;
        }
        std::vector<std::int32_t> found;
        index.queryBox(found, widenedBox(&centre, 1, tolerance), 2);
        // Sorting makes the lowest matching id decide, whatever order the query returns. This
        // matters where a centre touches several faces: if id 3 gives +1 and id 7 gives -1, the
        // result is +1.
        std::sort(found.begin(), found.end());
        for (std::int32_t g : found) {
            const int c =
                coincidence(corners, centre, otherCorners[static_cast<std::size_t>(g)], tolerance);
            if (c != 0) {
                // Neighbouring bytes are separate memory locations, so threads may write them at
                // the same time; the packed bits of a vector<bool> would not allow that.
                result[f] = static_cast<std::int8_t>(c);
                break;
            }
        }
    });
    return result;
}

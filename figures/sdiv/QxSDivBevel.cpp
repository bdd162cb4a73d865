#include "figures/sdiv/QxSDivBorderWalls.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

struct Accumulator {
    Qx3DPoint normal;
    Qx3DPoint inward;
};

// (inward, upward) share of ring vertex j (top first) of a wall of `rings`
// rings (2n for Step, n otherwise).
void ringShares(QxBevelSection section, unsigned n, std::size_t j, double& in, double& up) {
    const double dn = static_cast<double>(n);
    if (section == QxBevelSection::Step) {
        // Ring 2i-2 sits at (t2, t1), ring 2i-1 at (t1, t1), i = 1 .. n:
        // the steps go down first, then outward.
        const std::size_t i = j / 2 + 1;
        const double t1 = static_cast<double>(n - i) / dn;
        const double t2 = static_cast<double>(n - i + 1) / dn;
        in = (j % 2 == 0) ? t2 : t1;
        up = t1;
        return;
    }
    const double t = static_cast<double>(n - j - 1) / dn;
    up = t;
    switch (section) {
    case QxBevelSection::ConvexArc:
        in = 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
        break;
    case QxBevelSection::ConcaveArc:
        in = std::sqrt(std::max(0.0, 1.0 - (t - 1.0) * (t - 1.0)));
        break;
    default:
        in = t;
        break;
    }
}

// The corner of the two border lines next to b, each offset by one unit into
// the region; the mean of the two offsets when the lines are parallel.
Qx3DPoint inwardDirection(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c,
                          const Qx3DPoint& normal) {
    const Qx3DPoint toNext = c - b;
    const Qx3DPoint toPrev = a - b;
    const Qx3DPoint d1 = Qx3DPoint::cross(normal, toNext).normalized();
    const Qx3DPoint d2 = Qx3DPoint::cross(toPrev, normal).normalized();
    double s = 0.0;
    double u = 0.0;
    if (closestParametersOfLines(Qx3DSegment(d1, d1 + toNext), Qx3DSegment(d2, d2 + toPrev), s,
                                 u)) {
        return d1 + toNext * s;
    }
    return (d1 + d2) * 0.5;
}

} // namespace

void QxSDivSurfaceMesh::bevelFaces(std::vector<std::unique_ptr<QxSDivSurfaceMesh>>& results,
                                   QxBevelSection section, unsigned divisions,
                                   const std::vector<std::int32_t>& region, double inward,
                                   double upward) {
    const unsigned rings = section == QxBevelSection::Step ? 2 * divisions : divisions;
    const std::size_t ringSize = rings >= 2 ? rings - 1 : 0;
    // The region's valid numbers, each once; they survive the wall's detach
    // because the wall faces come after every old face.
    std::vector<std::int32_t> top;
    {
        std::unordered_set<std::int32_t> seen;
        for (std::int32_t index : region) {
            if (index >= 0 && index < static_cast<std::int32_t>(faces.size()) &&
                seen.insert(index).second) {
                top.push_back(index);
            }
        }
    }
    std::vector<std::int32_t> wall;
    std::vector<QxMeshFace*> wallFaces;
    {
        QxSDivBorderWalls walls(*this, ringSize);
        std::unordered_set<const QxMeshVertex*> moving;
        splitRegionBorder(*this, walls, top, moving);
        const std::int32_t faceCount0 = faceCount;
        walls.buildWalls(rings, true, wallFaces);
        attachLooseVertices(*this);

        std::unordered_map<const QxMeshVertex*, Accumulator> accumulators;
        for (QxMeshVertex* v = firstVertex; v; v = v->next) {
            if (moving.count(v) != 0) {
                Qx3DPoint n = ringNormalSum(v);
                n.normalize(); // a sum shorter than 1e-12 stays as it is
                accumulators[v].normal = n;
            }
        }
        for (const QxSDivBorderRecord& r : walls.borders) {
            const QxMeshVertex* b = r.edge->origin;
            const QxMeshVertex* a = r.hasPrev ? walls.borders[r.prevBorder].edge->origin : b;
            const QxMeshVertex* c = r.edge->next->origin;
            Accumulator& acc = accumulators[b];
            acc.inward = inwardDirection(positionOf(a), positionOf(b), positionOf(c), acc.normal);
        }
        // Ring vertices still stand at the old border, so each column's
        // offsets are taken from its top vertex before that one moves.
        for (QxSDivBorderRecord& r : walls.borders) {
            const Accumulator& acc = accumulators.at(r.edge->origin);
            for (std::size_t j = 0; j < r.ring.size(); ++j) {
                double in = 0.0;
                double up = 0.0;
                ringShares(section, divisions, j, in, up);
                positionOf(r.ring[j].get()) +=
                    acc.inward * (in * inward) + acc.normal * (up * upward);
            }
        }
        // The top vertices and the region's inner vertices: the whole top is
        // lifted, its border also pulled inward.
        for (QxMeshVertex* v = firstVertex; v; v = v->next) {
            if (auto it = accumulators.find(v); it != accumulators.end()) {
                positionOf(v) += it->second.inward * inward + it->second.normal * upward;
            }
        }
        walls.appendRingVertices();
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(wallFaces.size()); ++k) {
            wall.push_back(faceCount0 + k);
        }
    }
    rebuildArrays();
    updateBoundingBox();
    results.push_back(detachFaces(wall));
    results.push_back(detachFaces(top));
}

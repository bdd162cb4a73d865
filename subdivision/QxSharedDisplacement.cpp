/*
 * Gives the points that neighbouring faces share along edges and at vertices one common direction,
 * and later one common offset. prepare() mitres the normals across each edge, derives a direction
 * per vertex from the results, and turns the side directions into corrections in place. Once the
 * faces have written their offsets, shareOffsets() averages them over vertices and edge halves.
 * Normals and offsets occupy the same array, so the normals must be filled before prepare() and
 * are gone after it. Each parallel task writes only its own vertex, its own side or an edge pair
 * that it alone handles.
 */
#include "subdivision/QxSharedDisplacement.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxMeshTopology.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <cmath>

namespace {

bool sharedIsZero(const Qx3DPoint& p) {
    return std::fabs(p.x) < 1e-7 && std::fabs(p.y) < 1e-7 && std::fabs(p.z) < 1e-7;
}

bool sharedSameDirection(const Qx3DPoint& a, const Qx3DPoint& b) {
    // The difference is tested component by component, so opposite unit vectors count as different
    // directions.
    return sharedIsZero(a - b);
}

Qx3DPoint sharedUnitOrZero(const Qx3DPoint& v) {
    const double length = v.length();
    // Dividing by so small a length would give a meaningless direction; callers get a zero vector
    // that they can test for.
    return length < 1e-12 ? Qx3DPoint() : v * (1.0 / length);
}

std::size_t sharedEdgeNumber(const QxMeshEdge* e) {
    return static_cast<std::size_t>(e->mark);
}

// Rings and sides of a few hundred elements already pay for a team.
bool sharedWorthParallel(long count) {
    return count >= QxParallelWork::kEvaluationItems;
}

std::size_t sharedVertexNumber(const QxMeshVertex* v) {
    // The cast is unchecked: a vertex passed here must really be a QxSDivCacheVertex.
    return static_cast<std::size_t>(static_cast<const QxSDivCacheVertex*>(v)->number);
}

} // namespace

double displacementSmootherstep(double x) {
    // Maps 0 to 0, 0.5 to 0.125 * 4 = 0.5 and 1 to 1, with zero slope and curvature at both ends.
    // x is not clamped, so callers keep it between 0 and 1.
    return x * x * x * (x * (x * 6.0 - 15.0) + 10.0);
}

Qx3DPoint mitreDirection(const Qx3DPoint& nA, const Qx3DPoint& nB) {
    const Qx3DPoint e = sharedUnitOrZero(Qx3DPoint::cross(nA, nB));
    // Equal, opposite or zero normals span no plane and leave e zero. Opposite unit normals end in
    // the mean, which is itself zero.
    if (e.length() == 0.0) {
        if (sharedIsZero(nA))
            return nB;
        if (sharedIsZero(nB))
            return nA;
        return (nA + nB) * 0.5;
    }
    // The tangents of the unit circle in the normals' plane at nA and nB.
    const Qx3DPoint dA = sharedUnitOrZero(Qx3DPoint::cross(nA, e));
    const Qx3DPoint dB = sharedUnitOrZero(Qx3DPoint::cross(e, nB));
    double tA = 0.0;
    double tB = 0.0;
    // For nA = (1,0,0) and nB = (0,1,0), dA is (0,-1,0) and dB is (-1,0,0); the lines meet at tA =
    // tB = -1, which gives (1,1,0).
    if (!closestParametersOfLines(Qx3DSegment(nA, nA + dA), Qx3DSegment(nB, nB + dB), tA, tB))
        return (nA + nB) * 0.5;
    return nA + dA * tA;
}

// Only the list pointers are copied, so both lists must outlive this object and keep their size
// and numbering.
QxSharedDisplacement::QxSharedDisplacement(const QxDisplacementTopology& topology)
    : topology_(topology), n_(static_cast<std::size_t>(topology.n)) {
    const std::size_t edges = topology.edges->size();
    normal_.assign(edges * n_, Qx3DPoint());
    direction_.assign(edges * n_, Qx3DPoint());
    startTangent_.assign(edges, Qx3DPoint());
    endTangent_.assign(edges, Qx3DPoint());
    vertexDirection_.assign(topology.vertices->size(), Qx3DPoint());
    vertexOffset_.assign(topology.vertices->size(), Qx3DPoint());
}

// The order matters: the vertex directions read the mitred sides, and blending then overwrites
// those sides using normals that must still be there. Clearing comes last because the same storage
// next collects the offsets.
void QxSharedDisplacement::prepare() {
    computeSideDirections();
    computeVertexDirections();
    blendSideDirections();
    for (Qx3DPoint& p : normal_)
        p = Qx3DPoint();
}

void QxSharedDisplacement::computeSideDirections() {
    const std::vector<QxSDivEdge*>& edges = *topology_.edges;
    const long count = static_cast<long>(edges.size());
    // Each pair of halves is written by its lower half alone.
    QxParallelFor::each(count, sharedWorthParallel(count), [&](long index) {
        const QxSDivEdge* e = edges[static_cast<std::size_t>(index)];
        const std::size_t own = sharedEdgeNumber(e);
        const Qx3DPoint* nA = &normal_[own * n_];
        Qx3DPoint* dA = &direction_[own * n_];
        // A border side has no second face to agree with, so its direction is simply its own
        // normal.
        if (!e->twin) {
            for (std::size_t k = 0; k < n_; ++k)
                dA[k] = nA[k];
            return;
        }
        const std::size_t other = sharedEdgeNumber(e->twin);
        if (other < own)
            return; // the pair is done once, from its lower half
        const Qx3DPoint* nB = &normal_[other * n_];
        Qx3DPoint* dB = &direction_[other * n_];
        for (std::size_t k = 0; k < n_; ++k) {
            // The twin runs the opposite way: with n = 5, point 1 of this side is point 3 of the
            // other.
            const Qx3DPoint m = mitreDirection(nA[k], nB[n_ - 1 - k]);
            dA[k] = m;
            dB[n_ - 1 - k] = m;
        }
    });
}

void QxSharedDisplacement::computeVertexDirections() {
    const std::vector<QxSDivCacheVertex*>& vertices = *topology_.vertices;
    const long count = static_cast<long>(vertices.size());
    QxParallelFor::ranges(count, sharedWorthParallel(count), [&](long begin, long end) {
        // The scratch lists belong to one range, so tasks do not share them and their memory is
        // reused from vertex to vertex.
        std::vector<QxMeshEdge*> ring;
        std::vector<QxMeshEdge*> visit;
        std::vector<std::size_t> runStarts;
        for (long index = begin; index < end; ++index) {
            QxSDivCacheVertex* v = vertices[static_cast<std::size_t>(index)];
            collectVertexRing(ring, v);
            if (ring.empty())
                continue;
            const auto cornerNormal = [&](const QxMeshEdge* e) {
                return normal_[sharedEdgeNumber(e) * n_];
            };
            // Start where the corner normal changes (or at the ring's first edge).
            QxMeshEdge* start = ring.front();
            // A closed ring has no natural first edge. Corner normals A A B B A read from the
            // front would count as three runs, while starting at the first B gives B B A A A, two
            // runs. Without a twin the walk has to begin at the ring's front edge.
            if (start->twin) {
                for (QxMeshEdge* e : ring)
                    if (e->origin == v &&
                        !sharedSameDirection(cornerNormal(e), cornerNormal(ring.front()))) {
                        start = e;
                        break;
                    }
            }
            visit.clear();
            // Going to the previous side and across its twin reaches the next edge that leaves v.
            // The walk ends at a border or back at the start, and the size test bounds it should
            // the links never lead back.
            for (QxMeshEdge* e = start; e && visit.size() <= ring.size();) {
                visit.push_back(e);
                QxMeshEdge* next = e->prev->twin;
                if (!next || next == start)
                    break;
                e = next;
            }
            runStarts.clear();
            // Each normal is compared with the one that opened the run, not with its neighbour, so
            // a slow drift around the vertex still starts a new run in the end.
            for (std::size_t i = 0; i < visit.size(); ++i)
                if (i == 0 || !sharedSameDirection(cornerNormal(visit[i]),
                                                   cornerNormal(visit[runStarts.back()])))
                    runStarts.push_back(i);
            Qx3DPoint& direction = vertexDirection_[sharedVertexNumber(v)];
            // One run means a smooth vertex and two mean a single crease passing through it, so
            // neither needs the side lines used below.
            if (runStarts.size() == 1) {
                direction = cornerNormal(visit.front());
            } else if (runStarts.size() == 2) {
                direction = mitreDirection(cornerNormal(visit[runStarts[0]]),
                                           cornerNormal(visit[runStarts[1]]));
            } else {
                // A corner: per run, the point nearest both lines that leave the
                // run's bounding sides' directions along their tangents.
                Qx3DPoint sum;
                for (std::size_t r = 0; r < runStarts.size(); ++r) {
                    const QxMeshEdge* a = visit[runStarts[r]];
                    // b closes the run and ends at v, which is why its last point and end tangent
                    // are read. The next run's first edge was reached across a twin; the last run
                    // closes on the start edge's twin, or at a border on the ring's last edge.
                    const QxMeshEdge* b = r + 1 < runStarts.size() ? visit[runStarts[r + 1]]->twin
                                          : start->twin            ? start->twin
                                                                   : ring.back();
                    const Qx3DPoint& mA = direction_[sharedEdgeNumber(a) * n_];
                    const Qx3DPoint& mB = direction_[sharedEdgeNumber(b) * n_ + n_ - 1];
                    const Qx3DSegment lineB(mB, mB + endTangent_[sharedEdgeNumber(b)]);
                    const Qx3DSegment lineA(mA, mA + startTangent_[sharedEdgeNumber(a)]);
                    double tB = 0.0;
                    double tA = 0.0;
                    Qx3DPoint closest;
                    // When no finite distance comes back, the run contributes the midpoint of its
                    // two side directions. Otherwise, for example, lines through (0,1,1) along x
                    // and (1,0,1) along y come closest at (1,1,1).
                    if (std::isinf(segmentDistance(lineB, lineA, tB, tA, closest))) {
                        sum += (mA + mB) * 0.5;
                    } else {
                        const Qx3DPoint onB = mB + endTangent_[sharedEdgeNumber(b)] * tB;
                        const Qx3DPoint onA = mA + startTangent_[sharedEdgeNumber(a)] * tA;
                        sum += (onA + onB) * 0.5;
                    }
                }
                direction = sum * (1.0 / static_cast<double>(runStarts.size()));
            }
        }
    });
}

void QxSharedDisplacement::blendSideDirections() {
    const double span = static_cast<double>(n_ - 1);
    const std::vector<QxSDivEdge*>& edges = *topology_.edges;
    const long count = static_cast<long>(edges.size());
    QxParallelFor::each(count, sharedWorthParallel(count), [&](long index) {
        const QxSDivEdge* e = edges[static_cast<std::size_t>(index)];
        const std::size_t own = sharedEdgeNumber(e);
        Qx3DPoint* d = &direction_[own * n_];
        const Qx3DPoint* normal = &normal_[own * n_];
        // Both shifts are taken as copies before the loop, which overwrites d[0] and d[n_ - 1].
        const Qx3DPoint startShift = vertexDirection_[sharedVertexNumber(e->origin)] - d[0];
        const Qx3DPoint endShift = vertexDirection_[sharedVertexNumber(e->next->origin)] - d[n_ - 1];
        for (std::size_t k = 0; k < n_; ++k) {
            // The side needs at least two points, or span is zero. With n = 5, point 0 takes the
            // whole start shift, point 2 half of each and point 4 the whole end shift, so both
            // ends land exactly on the vertex directions.
            const double w = displacementSmootherstep(static_cast<double>(k) / span);
            d[k] = d[k] + startShift * (1.0 - w) + endShift * w - normal[k];
        }
    });
}

void QxSharedDisplacement::shareOffsets() {
    // Vertices first, from each face's own corner value: the mean over the
    // faces around the vertex, at a border as well as inside.
    const std::vector<QxSDivCacheVertex*>& vertices = *topology_.vertices;
    const long vertexCount = static_cast<long>(vertices.size());
    QxParallelFor::ranges(vertexCount, sharedWorthParallel(vertexCount), [&](long begin, long end) {
        std::vector<QxMeshEdge*> ring;
        for (long index = begin; index < end; ++index) {
            QxSDivCacheVertex* v = vertices[static_cast<std::size_t>(index)];
            collectVertexRing(ring, v);
            if (ring.empty())
                continue;
            Qx3DPoint sum;
            for (const QxMeshEdge* e : ring)
                if (e->origin == v)
                    sum += normal_[sharedEdgeNumber(e) * n_];
            // A face adds two ring entries, one side leaving v and one arriving, but only the
            // leaving one is summed. Four faces give eight entries, and 2 / 8 is the mean of four
            // values.
            vertexOffset_[sharedVertexNumber(v)] = sum * (2.0 / static_cast<double>(ring.size()));
        }
    });
    // Each side's end takes the next side's start (point 0, never written
    // here), then the two halves of an edge take their mean, written by the
    // lower half alone.
    const std::vector<QxSDivEdge*>& edges = *topology_.edges;
    const long edgeCount = static_cast<long>(edges.size());
    // The second pass reads what the first wrote: it starts once the first is over.
    QxParallelFor::each(edgeCount, sharedWorthParallel(edgeCount), [&](long index) {
        const QxSDivEdge* e = edges[static_cast<std::size_t>(index)];
        // Tasks write only last points and read only first points, so their order does not matter.
        normal_[sharedEdgeNumber(e) * n_ + n_ - 1] = normal_[sharedEdgeNumber(e->next) * n_];
    });
    QxParallelFor::each(edgeCount, sharedWorthParallel(edgeCount), [&](long index) {
        const QxSDivEdge* e = edges[static_cast<std::size_t>(index)];
        if (!e->twin || sharedEdgeNumber(e->twin) < sharedEdgeNumber(e))
            return;
        Qx3DPoint* a = &normal_[sharedEdgeNumber(e) * n_];
        Qx3DPoint* b = &normal_[sharedEdgeNumber(e->twin) * n_];
        for (std::size_t k = 0; k < n_; ++k) {
            // This rewrites the corner points too, which is why the vertex means had to be taken
            // beforehand. Sides without a twin keep their own offsets.
            const Qx3DPoint mean = (a[k] + b[n_ - 1 - k]) * 0.5;
            a[k] = mean;
            b[n_ - 1 - k] = mean;
        }
    });
}

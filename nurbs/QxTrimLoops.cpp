/*
 * Turns trim curves into a graph of points and segments in the parameter plane. prepareTrimLoops
 * drives it: each curve is sampled into its own loop, poles are corrected, seams unwrapped, loose
 * ends joined, and only then do the polylines enter a graph whose short edges collapse before it
 * is numbered. The seam flags are the state that links the steps: sampling a space curve sets
 * them, pole correction leaves flagged points out of its mean, and unwrapping and joining clear
 * them once a point has settled on one side. This is why the order of the steps matters.
 */
#include "nurbs/QxTrimLoops.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointIndex2D.h"
#include "geometry/QxPointList32.h"
#include "nurbs/QxSurfaceProjection.h"
#include "nurbs/QxTrimmedNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

// Distance within which a loop point counts as lying on a pole or a seam.
constexpr double edgeBand = 0.0005;

// Smallest power of two not below `degree`, compared in single precision.
int initialSteps(int degree) {
    // Degree 3 gives 4, degree 5 gives 8, and degree 0 or 1 gives 1.
    int n = 1;
    while (static_cast<float>(n) < static_cast<float>(degree)) {
        n *= 2;
    }
    return n;
}

// Samples are appended to one vector as they are found and put in curve order by their next
// indices, so a refinement never has to insert in the middle. A stack holds the neighbouring pairs
// still to test; a pair is split at its middle parameter when either half leaves the chord's
// direction too sharply.
void sampleParameterCurve(const QxNurbsSurface& surface, const QxBSplineCurve& curve,
                          int spaceDegree, const QxTrimLoopSettings& s, QxTrimLoop& loop) {
    double t0 = 0.0;
    double t1 = 0.0;
    if (curve.getDegree() == 0 || curve.getControlPointCount() == 0 ||
        !curve.getParameterRange(t0, t1)) {
        return;
    }
    // The highest degree involved sets the first step count, so that a curve bending within one
    // step is less likely to pass as straight.
    int n = initialSteps(
        std::max({curve.getDegree(), surface.getDegree(1), surface.getDegree(2), spaceDegree}));
    struct Sample {
        double t;
        Qx2DVector q;
        Qx3DPoint point;
        int next;
    };
    // Failed evaluations are not detected: the sample keeps (0, 0) or the zero point.
    auto evaluate = [&](double t, int next) {
        Sample sample{t, Qx2DVector(), Qx3DPoint(), next};
        curve.getPosition2D(t, sample.q);
        surface.getPosition3D(sample.q.x, sample.q.y, sample.point);
        return sample;
    };
    auto closeTogether = [&s](const Sample& a, const Sample& b) {
        return std::fabs(b.q.x - a.q.x) < s.tolU && std::fabs(b.q.y - a.q.y) < s.tolV;
    };
    // A closed loop taken in one step would be a single pair of equal points,
    // which is never refined: it starts with two steps instead.
    if (n == 1 && closeTogether(evaluate(t0, -1), evaluate(t1, -1))) {
        n = 2;
    }
    std::vector<Sample> samples;
    std::vector<std::pair<int, int>> work;
    for (int k = 0; k <= n; ++k) {
        samples.push_back(evaluate(t0 + k * (t1 - t0) / n, k < n ? k + 1 : -1));
        if (k < n) {
            work.emplace_back(k, k + 1);
        }
    }
    while (!work.empty()) {
        const auto [a, b] = work.back();
        work.pop_back();
        // Ends the refinement at a sharp corner, where the angle test alone could keep splitting;
        // both coordinates must be within tolerance.
        if (closeTogether(samples[a], samples[b])) {
            continue;
        }
        const Sample m = evaluate((samples[a].t + samples[b].t) / 2, b);
        const Qx3DPoint c = samples[b].point - samples[a].point;
        const double lc = c.length();
        int mid = -1;
        auto addMiddle = [&] {
            if (mid < 0) {
                mid = static_cast<int>(samples.size());
                samples.push_back(m);
                samples[a].next = mid;
            }
        };
        // A zero length gives a NaN quotient, which never subdivides.
        const Qx3DPoint da = m.point - samples[a].point;
        // Cosine of the angle between the chord and the first half. With a limit of 10 degrees
        // (0.9848), a half that turns by 12 degrees (0.9781) is below it and is split further.
        if (Qx3DPoint::dot(da, c) / (da.length() * lc) < s.cosAngle) {
            addMiddle();
            work.emplace_back(a, mid);
        }
        const Qx3DPoint db = m.point - samples[b].point;
        // db runs back from b, hence the sign. The two halves are judged apart, so one may be
        // refined while the other is kept as a single step.
        if (-Qx3DPoint::dot(db, c) / (db.length() * lc) < s.cosAngle) {
            addMiddle();
            work.emplace_back(mid, b);
        }
    }
    // Only a curve that no angle test split can still count as straight; its intermediate points
    // are bypassed when each lies within tolerance of the line between the ends.
    if (static_cast<int>(samples.size()) == n + 1) {
        const Qx3DSegment chord(samples[0].point, samples[n].point);
        bool straight = true;
        for (int k = 1; k < n && straight; ++k) {
            double distance = 0.0;
            // Without a line (a closed loop) the distance is the one from the
            // common end point, so that only a curve collapsed to a point is
            // reduced, never a whole loop.
            if (!pointToLineDistance(chord, distance, samples[k].point)) {
                distance = (samples[k].point - samples[0].point).length();
            }
            straight = distance <= geometricTolerance;
        }
        if (straight) {
            samples[0].next = n;
        }
    }
    for (int k = 0; k >= 0; k = samples[k].next) {
        loop.points.push_back(samples[k].q);
        loop.seamFlags.push_back(0);
    }
}

// Projects all sample points in one call, then flags each by its (u, v). The flag is needed
// because a point on a seam has two valid parameters, one period apart, and the projection gives
// just one of them.
void sampleSpaceCurve(const QxNurbsSurface& surface, const QxNurbsCurve& curve,
                      const QxTrimLoopSettings& s, QxTrimLoop& loop) {
    double t0 = 0.0;
    double t1 = 0.0;
    if (curve.isEmpty() || s.sampleCount < 1 || !curve.getParameterRange(t0, t1)) {
        return;
    }
    const double dt = (t1 - t0) / s.sampleCount;
    std::vector<Qx3DPoint> points(static_cast<std::size_t>(s.sampleCount) + 1);
    for (std::size_t k = 0; k < points.size(); ++k) {
        curve.getPosition3D(t0 + static_cast<double>(k) * dt, points[k]);
    }
    std::vector<double> u;
    std::vector<double> v;
    std::vector<bool> found;
    projectPointsOntoSurface(u, v, found, points, surface);
    // Without one parameter pair per point the loop stays empty, and prepareTrimLoops leaves it
    // out.
    if (u.size() != points.size()) {
        return;
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        std::uint8_t flag = 0;
        if (s.closedU &&
            (std::fabs(u[k] - s.uMin) < edgeBand || std::fabs(u[k] - s.uMax) < edgeBand)) {
            flag += 1;
        }
        if (s.closedV &&
            (std::fabs(v[k] - s.vMin) < edgeBand || std::fabs(v[k] - s.vMax) < edgeBand)) {
            // Adds to the u bit, so a point at the crossing of both seams carries 3, the case for
            // which joinLoopEnds tries three mirror images.
            flag += 2;
        }
        loop.points.emplace_back(u[k], v[k]);
        loop.seamFlags.push_back(flag);
    }
}

double squaredDistance(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).squaredLength();
}

// The other edge slot of v besides e (null when it has none).
QxPointListSegmentBase* otherEdge(const QxPointListVertex* v, const QxPointListSegmentBase* e) {
    return v->seg1 == e ? v->seg2 : v->seg1;
}

// Takes e out of v's slots, moving the second slot up.
void dropEdge(QxPointListVertex* v, const QxPointListSegmentBase* e) {
    if (v->seg1 == e) {
        v->seg1 = v->seg2;
    }
    v->seg2 = nullptr;
}

} // namespace

void sampleTrimCurve(const QxTrimmedNurbsSurface& trimmed, std::size_t curve,
                     const QxTrimLoopSettings& settings, QxTrimLoop& loop) {
    loop.points.clear();
    loop.seamFlags.clear();
    const QxNurbsSurface& surface = trimmed.getSurface();
    const std::uint8_t kind = trimmed.getKind(curve);
    const QxBSplineCurve* parameterCurve = trimmed.getParameterCurve(curve);
    const QxNurbsCurve* spaceCurve = trimmed.getSpaceCurve(curve);
    if ((kind == QxTrimmedNurbsSurface::ParameterCurveOnly ||
         kind == QxTrimmedNurbsSurface::BothCurves) &&
        parameterCurve != nullptr) {
        const int spaceDegree = kind == QxTrimmedNurbsSurface::BothCurves && spaceCurve != nullptr
                                    ? spaceCurve->getDegree()
                                    : 0;
        sampleParameterCurve(surface, *parameterCurve, spaceDegree, settings, loop);
    } else if (kind == QxTrimmedNurbsSurface::SpaceCurveOnly && spaceCurve != nullptr) {
        sampleSpaceCurve(surface, *spaceCurve, settings, loop);
    }
}

void correctPoles(std::vector<QxTrimLoop>& loops, const QxTrimLoopSettings& s) {
    if (!s.poleVMin && !s.poleVMax && !s.poleUMin && !s.poleUMax) {
        return;
    }
    // On a collapsed u edge each v names the same space point, so v is free to be replaced; the
    // same holds for u on a collapsed v edge.
    auto onPoleU = [&](const Qx2DVector& p) {
        return (s.poleUMin && std::fabs(p.x - s.uMin) < edgeBand) ||
               (s.poleUMax && std::fabs(p.x - s.uMax) < edgeBand);
    };
    auto onPoleV = [&](const Qx2DVector& p) {
        return (s.poleVMin && std::fabs(p.y - s.vMin) < edgeBand) ||
               (s.poleVMax && std::fabs(p.y - s.vMax) < edgeBand);
    };
    double sumU = 0.0;
    double sumV = 0.0;
    std::size_t count = 0;
    for (const QxTrimLoop& loop : loops) {
        for (std::size_t k = 0; k < loop.points.size(); ++k) {
            const Qx2DVector& p = loop.points[k];
            // Seam points are left out since their coordinate may be a whole period off and would
            // pull the mean away. This needs the flags as sampling set them, before unwrapping
            // clears them.
            if (loop.seamFlags[k] == 0 && !onPoleU(p) && !onPoleV(p)) {
                sumU += p.x;
                sumV += p.y;
                ++count;
            }
        }
    }
    if (count == 0) {
        return; // no point to take the mean from
    }
    const double meanU = sumU / static_cast<double>(count);
    const double meanV = sumV / static_cast<double>(count);
    // The mean is common to all loops, so loops ending at one pole get the same free coordinate
    // and can meet there.
    for (QxTrimLoop& loop : loops) {
        for (Qx2DVector& p : loop.points) {
            if (onPoleU(p)) {
                p.y = meanV;
            } else if (onPoleV(p)) {
                p.x = meanU;
            }
        }
    }
}

void snapAcrossSeam(const QxTrimmedNurbsSurface& trimmed, Qx2DVector& p, const Qx2DVector& r) {
    const QxNurbsSurface& surface = trimmed.getSurface();
    for (int direction = 1; direction <= 2; ++direction) {
        double start = 0.0;
        double end = 0.0;
        if (!surface.isClosed(direction) || !surface.getParameterRange(start, end, direction)) {
            continue;
        }
        const double period = end - start;
        const double a = direction == 1 ? r.x : r.y;
        double& b = direction == 1 ? p.x : p.y;
        // The only rival is one period towards r. With period 1, r at 0.95 and b at 0, c is 1; its
        // distance 0.05 beats 0.95, so b becomes 1. On a tie b stays.
        const double c = a < b ? b - period : b + period;
        if (std::fabs(b - a) > std::fabs(c - a)) {
            b = c;
        }
    }
}

void unwrapSeams(const QxTrimmedNurbsSurface& trimmed, QxTrimLoop& loop) {
    const std::size_t n = loop.points.size();
    std::vector<std::uint8_t>& f = loop.seamFlags;
    // With flags 1 1 0 0 1 1 this pass clears the last two and the backward pass the first two. A
    // loop with no unflagged point has no reference and stays as it is.
    for (std::size_t j = 1; j < n; ++j) {
        if (f[j] != 0 && f[j - 1] == 0) {
            snapAcrossSeam(trimmed, loop.points[j], loop.points[j - 1]);
            f[j] = 0;
        }
    }
    for (std::size_t j = n >= 2 ? n - 1 : 0; j-- > 0;) {
        if (f[j] != 0 && f[j + 1] == 0) {
            snapAcrossSeam(trimmed, loop.points[j], loop.points[j + 1]);
            f[j] = 0;
        }
    }
}

void joinLoopEnds(const QxTrimmedNurbsSurface& trimmed, std::vector<QxTrimLoop>& loops,
                  const QxTrimLoopSettings& s) {
    struct End {
        std::size_t loop;
        std::size_t index;
        int partner;
        Qx2DVector indexed; // where it was entered into the index
    };
    std::vector<End> ends;
    QxPointIndex2D<int> index;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].points.empty()) {
            continue;
        }
        // A loop of one point enters twice under the same loop and index; the partner search below
        // compares both, so that the point is not paired with itself.
        for (const std::size_t k : {std::size_t{0}, loops[i].points.size() - 1}) {
            const Qx2DVector& p = loops[i].points[k];
            index.insert(p.x, p.y, static_cast<int>(ends.size()));
            ends.push_back(End{i, k, -1, p});
        }
    }
    auto point = [&](const End& e) -> Qx2DVector& { return loops[e.loop].points[e.index]; };
    auto flag = [&](const End& e) -> std::uint8_t& { return loops[e.loop].seamFlags[e.index]; };

    std::vector<int> listed;
    // The first sweep clears flags at paired ends and by unwrapping, so the second can accept ends
    // that were refused as partners while flagged. Partners are reset, but ends already paired
    // have been taken out of the index.
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (End& e : ends) {
            e.partner = -1;
        }
        for (std::size_t ei = 0; ei < ends.size(); ++ei) {
            End& e = ends[ei];
            if (e.partner != -1) {
                continue;
            }
            const Qx2DVector p = point(e);
            const std::uint8_t f = flag(e);
            // The coordinate on the other side of the seam: with a range of 0 to 1, p.x = 0 gives
            // 1 and p.x = 1 gives 0.
            const double otherU = std::fabs(p.x - s.uMin) < 1e-6 ? s.uMax : s.uMin;
            const double otherV = std::fabs(p.y - s.vMin) < 1e-6 ? s.vMax : s.vMin;
            std::vector<Qx2DVector> candidates{p};
            if (f == 3) {
                candidates.insert(
                    candidates.end(),
                    {Qx2DVector(otherU, p.y), Qx2DVector(p.x, otherV), Qx2DVector(otherU, otherV)});
            } else if (f == 1) {
                candidates.emplace_back(otherU, p.y);
            } else if (f == 2) {
                candidates.emplace_back(p.x, otherV);
            }
            listed.clear();
            for (const Qx2DVector& c : candidates) {
                index.collectInBox(listed, c.x + s.tolU, c.y + s.tolV, c.x - s.tolU, c.y - s.tolV);
            }
            // The list holds e itself unless it was paired before.
            if ((f == 0 && listed.size() < 2) || listed.empty()) {
                continue;
            }
            int best = -1;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (const int m : listed) {
                const End& candidate = ends[m];
                // A flagged end cannot be chosen as a partner, as its own side of the seam is not
                // settled yet.
                if (candidate.partner != -1 || flag(candidate) != 0 ||
                    (candidate.loop == e.loop && candidate.index == e.index)) {
                    continue;
                }
                // Measured from p itself, not from its mirror image, so a partner on the same side
                // counts as nearer than one across the seam.
                const Qx2DVector d = point(candidate) - p;
                const double distance = d.x * d.x + d.y * d.y;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = m;
                }
            }
            if (best < 0) {
                continue;
            }
            End& m = ends[best];
            e.partner = best;
            m.partner = static_cast<int>(ei);
            // Entries are looked up by the position they were inserted at, since the ends
            // themselves may have moved in the meantime.
            index.removeNear(e.indexed.x, e.indexed.y, static_cast<int>(ei));
            index.removeNear(m.indexed.x, m.indexed.y, best);
            if (f == 0) {
                const Qx2DVector middle = (point(e) + point(m)) * 0.5;
                point(e) = middle;
                point(m) = middle;
            } else {
                // Once unflagged, the end serves unwrapSeams as the reference that draws its
                // flagged neighbours to the same side.
                flag(e) = 0;
                point(e) = point(m);
            }
        }
        for (QxTrimLoop& loop : loops) {
            unwrapSeams(trimmed, loop);
        }
    }
}

void collapseShortLoopEdges(QxPointList32& graph, double length) {
    using Key = std::multimap<double, QxPointListSegmentBase*>;
    // Keyed by squared length so that the shortest edge is always first. Multimap iterators
    // survive other insertions and erasures, which lets position keep one for each live edge.
    Key byLength;
    std::unordered_map<const QxPointListSegmentBase*, Key::iterator> position;
    auto enter = [&](QxPointListSegmentBase* e) {
        position[e] = byLength.emplace(squaredDistance(*e->startVertex, *e->endVertex), e);
    };
    auto rekey = [&](QxPointListSegmentBase* e) {
        byLength.erase(position.at(e));
        enter(e);
    };
    for (const auto& e : graph.getSegmentRecords()) {
        enter(e.get());
    }
    const double limit = length * length;
    while (!byLength.empty() && byLength.begin()->first < limit) {
        QxPointListSegmentBase* e = byLength.begin()->second;
        byLength.erase(byLength.begin());
        position.erase(e);
        QxPointListVertex* a = e->startVertex;
        QxPointListVertex* b = e->endVertex;
        // A null start vertex marks the edge as removed; the record itself goes after the loop.
        e->startVertex = nullptr;
        e->endVertex = nullptr;
        if (a == b) {
            // What is left of a collapsed two-edge loop: an isolated vertex.
            a->seg1 = a->seg2 = nullptr;
            a->degree = 1;
            continue;
        }
        QxPointListSegmentBase* eA = otherEdge(a, e);
        QxPointListSegmentBase* eB = otherEdge(b, e);
        if (eA != nullptr && eB != nullptr) {
            // Vertex a takes over the midpoint and b's remaining edge, while b is marked by degree
            // 0. Both neighbours change length and must be keyed again. In a two-edge loop eA and
            // eB are the same edge, which becomes a to a with length 0 and is handled by the
            // branch above on a later turn.
            a->set((a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2);
            if (eB->startVertex == b) {
                eB->startVertex = a;
            }
            if (eB->endVertex == b) {
                eB->endVertex = a;
            }
            (a->seg1 == e ? a->seg1 : a->seg2) = eB;
            b->degree = 0;
            rekey(eA);
            if (eB != eA) {
                rekey(eB);
            }
        } else if (eA != nullptr) {
            dropEdge(a, e);
            a->degree = 1;
            b->degree = 0;
        } else {
            // Also reached when neither side has a neighbour; then b is the vertex that stays.
            dropEdge(b, e);
            b->degree = 1;
            a->degree = 0;
        }
    }
    auto& segments = graph.getSegmentRecords();
    std::erase_if(segments, [](const auto& s) { return s->startVertex == nullptr; });
    auto& vertices = graph.getVertexRecords();
    std::erase_if(vertices, [](const auto& v) { return v->degree == 0; });
    graph.noteStructureChange();
}

void extractLoopGraph(QxPointList32& graph, std::vector<Qx2DVector>& points,
                      std::vector<std::int32_t>& starts, std::vector<std::int32_t>& ends) {
    std::uintptr_t number = 0;
    // Numbers start at 0 whatever points holds, so they are valid indices only if points comes in
    // empty, as prepareTrimLoops ensures. Vertices without edges are listed too.
    for (const auto& v : graph.getVertexRecords()) {
        v->scratch = number++;
        points.emplace_back(v->x, v->y);
    }
    for (const auto& e : graph.getSegmentRecords()) {
        starts.push_back(static_cast<std::int32_t>(e->startVertex->scratch));
        ends.push_back(static_cast<std::int32_t>(e->endVertex->scratch));
    }
}

void prepareTrimLoops(const QxTrimmedNurbsSurface& trimmed, const QxTrimLoopSettings& settings,
                      std::vector<Qx2DVector>& points, std::vector<std::int32_t>& starts,
                      std::vector<std::int32_t>& ends) {
    points.clear();
    starts.clear();
    ends.clear();
    std::vector<QxTrimLoop> loops;
    for (std::size_t i = 0; i < trimmed.getCurveCount(); ++i) {
        QxTrimLoop loop;
        sampleTrimCurve(trimmed, i, settings, loop);
        if (!loop.points.empty()) {
            loops.push_back(std::move(loop));
        }
    }
    correctPoles(loops, settings);
    for (QxTrimLoop& loop : loops) {
        unwrapSeams(trimmed, loop);
    }
    joinLoopEnds(trimmed, loops, settings);

    QxPointList32 graph;
    std::int32_t id = 0;
    for (const QxTrimLoop& loop : loops) {
        for (std::size_t k = 0; k + 1 < loop.points.size(); ++k, ++id) {
            const Qx2DVector& p = loop.points[k];
            const Qx2DVector& q = loop.points[k + 1];
            graph.addSegment(Qx3DSegment(Qx3DPoint(p.x, p.y, 0.0), Qx3DPoint(q.x, q.y, 0.0)), &id);
        }
    }
    // The limit is a thousandth of the shorter range: ranges of 1 and 10 give 0.001.
    collapseShortLoopEdges(
        graph, 0.001 * std::min(settings.uMax - settings.uMin, settings.vMax - settings.vMin));
    extractLoopGraph(graph, points, starts, ends);
}

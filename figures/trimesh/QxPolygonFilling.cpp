#include "figures/trimesh/QxPolygonFilling.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxMeshTopology2D.h"
#include "geometry/QxPlaneFitting.h"
#include "geometry/QxPolygonTriangulation.h"
#include "geometry/QxSegmentBoxSearch.h"
#include "geometry/QxVectors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

namespace {

// A corner is usable when the sine of its turn exceeds this.
constexpr double straightLimit = 1e-8;
// The triangulation engine only pays off beyond this many vertices.
constexpr std::size_t earClippingLimit = 5;
// Parameters strictly inside (crossingMargin, 1 - crossingMargin) make a crossing.
constexpr double crossingMargin = 0.00005;

float floatBelow(double d) {
    return std::nextafter(static_cast<float>(d), -std::numeric_limits<float>::infinity());
}
float floatAbove(double d) {
    return std::nextafter(static_cast<float>(d), std::numeric_limits<float>::infinity());
}

double cross2(const Qx2DVector& a, const Qx2DVector& b) {
    return a.x * b.y - a.y * b.x;
}

Qx2DVector minus(const Qx2DVector& a, const Qx2DVector& b) {
    return {a.x - b.x, a.y - b.y};
}

// The caller asked the fill to stop.
bool stopSeen(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Loops poll the stop request once per this many steps.
constexpr std::size_t stopPollSteps = 1024;

// The outline in the best-fit plane: positions and, per segment, its corners.
struct Outline {
    std::vector<Qx2DVector> points;
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ends;
};

// Projects the vertices onto the best-fit plane so that the outline runs
// counter-clockwise. False for an empty or (nearly) collinear vertex set.
bool projectOutline(const QxPointList& list, Outline& outline) {
    const auto& vertices = list.getVertexRecords();
    const auto& segments = list.getSegmentRecords();
    std::vector<Qx3DPoint> positions;
    positions.reserve(vertices.size());
    std::unordered_map<const QxPointListVertex*, std::int32_t> indexOf;
    indexOf.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QxPointListVertex& v = *vertices[i];
        positions.emplace_back(v.x, v.y, v.z);
        indexOf.emplace(&v, static_cast<std::int32_t>(i));
    }
    Qx3DPoint centre;
    Qx3DPoint n;
    Qx3DPoint u;
    Qx3DPoint v;
    double lambdaMin = 0.0;
    double lambdaMid = 0.0;
    double lambdaMax = 0.0;
    if (!fitPlaneToPoints(positions, centre, n, u, v, lambdaMin, lambdaMid, lambdaMax)) {
        return false;
    }
    // Collinear vertices span no plane, and the projection below would divide
    // by zero.
    if (!(lambdaMid > geometricTolerance * geometricTolerance)) {
        return false;
    }

    outline.starts.reserve(segments.size());
    outline.ends.reserve(segments.size());
    Qx3DPoint area;
    for (const auto& s : segments) {
        const auto a = indexOf.find(s->startVertex);
        const auto b = indexOf.find(s->endVertex);
        if (a == indexOf.end() || b == indexOf.end()) {
            return false;
        }
        outline.starts.push_back(a->second);
        outline.ends.push_back(b->second);
        area += Qx3DPoint::cross(*s->startVertex, *s->endVertex);
    }
    if (Qx3DPoint::dot(area, n) < 0.0) {
        n = -n;
        v = -v;
    }
    const double sx = 100.0 / lambdaMax;
    const double sy = 100.0 / lambdaMid;
    outline.points.reserve(positions.size());
    for (const Qx3DPoint& p : positions) {
        const Qx3DPoint d = p - centre;
        outline.points.emplace_back(Qx3DPoint::dot(d, v) * sx, Qx3DPoint::dot(d, u) * sy);
    }
    return true;
}

// True when two segments cross away from their shared ends (also when told
// to stop, so that no triangulation follows).
bool crossesItself(const Outline& outline, const std::atomic<bool>* stop) {
    const std::size_t count = outline.starts.size();
    double maxX = -emptyBoxValue, maxY = -emptyBoxValue;
    double minX = emptyBoxValue, minY = emptyBoxValue;
    for (const Qx2DVector& p : outline.points) {
        growOutRect(p, maxX, maxY, minX, minY);
    }
    using Box = QxSegmentBoxSearch::Box;
    std::vector<Box> boxes(count);
    for (std::size_t k = 0; k < count; ++k) {
        const Qx2DVector& a = outline.points[outline.starts[k]];
        const Qx2DVector& b = outline.points[outline.ends[k]];
        boxes[k] = {floatAbove(std::max(a.x, b.x)), floatAbove(std::max(a.y, b.y)),
                    floatBelow(std::min(a.x, b.x)), floatBelow(std::min(a.y, b.y))};
    }
    QxSegmentBoxSearch search(boxes, Box{floatAbove(maxX), floatAbove(maxY), floatBelow(minX),
                                         floatBelow(minY)});
    for (std::size_t k = 0; k < count; ++k) {
        if (k % stopPollSteps == 0 && stopSeen(stop)) {
            return true;
        }
        const Qx2DVector& p0 = outline.points[outline.starts[k]];
        const Qx2DVector& p1 = outline.points[outline.ends[k]];
        const auto crosses = [&](std::int32_t j) {
            if (static_cast<std::size_t>(j) == k) {
                return false;
            }
            const Qx2DVector& q0 = outline.points[outline.starts[j]];
            const Qx2DVector& q1 = outline.points[outline.ends[j]];
            double tk = 0.0;
            double tj = 0.0;
            if (!intersect2DSegments(p0.x, p0.y, p1.x, p1.y, q0.x, q0.y, q1.x, q1.y, tk, tj)) {
                return false;
            }
            auto inner = [](double t) { return t > crossingMargin && t < 1.0 - crossingMargin; };
            return inner(tk) || inner(tj);
        };
        if (search.anyOverlapping(boxes[k], crosses)) {
            return true;
        }
    }
    return false;
}

// Constrained triangulation with the segments as constraints: on index arrays,
// or through the mesh records where that declines (coinciding points and the
// like). False when the engine fails or leaves some segment out of its result
// (it then falls back to an unconstrained triangulation, which would fill the
// convex hull).
bool triangulateOutline(const Outline& outline, std::vector<std::int32_t>& c0,
                        std::vector<std::int32_t>& c1, std::vector<std::int32_t>& c2) {
    if (triangulatePolygonInterior(outline.points, outline.starts, outline.ends, c0, c1, c2)) {
        return true;
    }
    std::vector<std::int32_t> ids(outline.starts.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        ids[k] = static_cast<std::int32_t>(k);
    }
    QxMeshTopology2D topology;
    if (!triangulatePolygons(outline.points, topology, outline.starts, outline.ends, ids, true,
                             false)) {
        return false;
    }
    std::vector<bool> present(ids.size(), false);
    for (const QxMeshEdge* e = topology.firstEdge; e != nullptr; e = e->listNext) {
        if (e->mark >= 0 && static_cast<std::size_t>(e->mark) < present.size()) {
            present[static_cast<std::size_t>(e->mark)] = true;
        }
    }
    if (std::find(present.begin(), present.end(), false) != present.end()) {
        return false;
    }
    const auto pointCount = static_cast<std::int32_t>(outline.points.size());
    for (const QxMeshVertex* v = topology.firstVertex; v != nullptr; v = v->next) {
        const std::int32_t index = planarVertex(v)->index;
        if (index < 0 || index >= pointCount) {
            return false;
        }
    }
    collectTriangles(topology, c0, c1, c2);
    return true;
}

// Ear clipping on a copy of the outline. Every boundary side runs from one
// working corner to the next; a corner keeps the vertex index it stands for,
// so that bridge duplicates emit the index of their original.
class EarClipper {
public:
    EarClipper(const Outline& outline, std::vector<std::int32_t>& c0, std::vector<std::int32_t>& c1,
               std::vector<std::int32_t>& c2, const std::atomic<bool>* stop)
        : c0_(c0), c1_(c1), c2_(c2), stop_(stop) {
        double maxX = -emptyBoxValue, maxY = -emptyBoxValue;
        double minX = emptyBoxValue, minY = emptyBoxValue;
        for (std::size_t i = 0; i < outline.points.size(); ++i) {
            const Qx2DVector& p = outline.points[i];
            corners_.push_back({p, static_cast<std::int32_t>(i), -1, -1});
            growOutRect(p, maxX, maxY, minX, minY);
        }
        const double margin = 2.0 * geometricTolerance;
        tree_ = std::make_unique<QxBoxTree<std::int32_t>>(
            floatAbove(maxX + margin), floatAbove(maxY + margin), 1.0f, floatBelow(minX - margin),
            floatBelow(minY - margin), -1.0f);
        for (std::size_t i = 0; i < corners_.size(); ++i) {
            insertCorner(static_cast<std::int32_t>(i));
        }
        for (std::size_t k = 0; k < outline.starts.size(); ++k) {
            addSide(outline.starts[k], outline.ends[k]);
        }
    }

    // False when a corner has two incoming or two outgoing sides: the chains
    // do not run head to tail.
    bool linksAreConsistent() const { return consistent_; }

    // Number of closed loops of the boundary.
    int countLoops() const {
        std::vector<bool> seen(sides_.size(), false);
        int loops = 0;
        for (std::size_t k = 0; k < sides_.size(); ++k) {
            if (seen[k]) {
                continue;
            }
            ++loops;
            for (std::int32_t s = static_cast<std::int32_t>(k); s >= 0 && !seen[s];
                 s = corners_[sides_[s].to].out) {
                seen[s] = true;
            }
        }
        return loops;
    }

    // False when the clipping stalls or is told to stop.
    bool run(bool severalLoops) {
        severalLoops_ = severalLoops;
        bridgeLimit_ = static_cast<int>(corners_.size()) + 8;
        while (aliveSides_ >= 3) {
            bool progress = false;
            for (std::size_t k = 0; k < sides_.size() && aliveSides_ >= 3; ++k) {
                if (k % stopPollSteps == 0 && stopSeen(stop_)) {
                    return false;
                }
                if (sides_[k].alive && clipAt(static_cast<std::int32_t>(k), true)) {
                    progress = true;
                }
            }
            // A single outline that crosses itself has lobes running clockwise:
            // their corners are clipped without the convexity and containment
            // tests, one at a time.
            if (!progress && !severalLoops_) {
                for (std::size_t k = 0; k < sides_.size() && !progress; ++k) {
                    if (k % stopPollSteps == 0 && stopSeen(stop_)) {
                        return false;
                    }
                    progress = sides_[k].alive && clipAt(static_cast<std::int32_t>(k), false);
                }
            }
            if (!progress) {
                return false;
            }
        }
        return true;
    }

private:
    struct Corner {
        Qx2DVector p;
        std::int32_t index; // the point-list vertex it stands for
        std::int32_t in;    // side ending here, -1 once clipped away
        std::int32_t out;   // side starting here
    };
    struct Side {
        std::int32_t from;
        std::int32_t to;
        bool alive;
    };

    void insertCorner(std::int32_t c) {
        const Qx2DVector& p = corners_[c].p;
        const double d = geometricTolerance;
        tree_->insert({floatAbove(p.x + d), floatAbove(p.y + d), floatAbove(d), floatBelow(p.x - d),
                       floatBelow(p.y - d), floatBelow(-d)},
                      c);
    }

    std::int32_t addSide(std::int32_t from, std::int32_t to) {
        const auto k = static_cast<std::int32_t>(sides_.size());
        sides_.push_back({from, to, true});
        consistent_ = consistent_ && corners_[from].out < 0 && corners_[to].in < 0;
        corners_[from].out = k;
        corners_[to].in = k;
        ++aliveSides_;
        return k;
    }

    void killSide(std::int32_t k) {
        sides_[k].alive = false;
        --aliveSides_;
    }

    // Sine of the turn at b on the way a -> b -> c, 0 for a zero-length side.
    double turn(std::int32_t a, std::int32_t b, std::int32_t c) const {
        const Qx2DVector d1 = minus(corners_[b].p, corners_[a].p);
        const Qx2DVector d2 = minus(corners_[c].p, corners_[b].p);
        const double l1 = std::hypot(d1.x, d1.y);
        const double l2 = std::hypot(d2.x, d2.y);
        if (l1 < 1e-12 || l2 < 1e-12) {
            return 0.0;
        }
        return cross2(d1, d2) / (l1 * l2);
    }

    Qx3DPoint point3(std::int32_t c) const { return {corners_[c].p.x, corners_[c].p.y, 0.0}; }

    double smallestAngle(std::int32_t a, std::int32_t b, std::int32_t c) const {
        const Qx3DPoint pa = point3(a);
        const Qx3DPoint pb = point3(b);
        const Qx3DPoint pc = point3(c);
        double angles[3] = {0.0, 0.0, 0.0};
        angleBetween(pb - pa, pc - pa, angles[0]);
        angleBetween(pa - pb, pc - pb, angles[1]);
        angleBetween(pa - pc, pb - pc, angles[2]);
        return std::min({angles[0], angles[1], angles[2]});
    }

    // The live corners inside the triangle a, b, c other than its own.
    void collectBlocking(std::int32_t a, std::int32_t b, std::int32_t c,
                         std::vector<std::int32_t>& out) const {
        out.clear();
        const Qx2DVector& pa = corners_[a].p;
        const Qx2DVector& pb = corners_[b].p;
        const Qx2DVector& pc = corners_[c].p;
        const double d = geometricTolerance;
        const QxFloatBox box{floatAbove(std::max({pa.x, pb.x, pc.x}) + d),
                             floatAbove(std::max({pa.y, pb.y, pc.y}) + d),
                             floatAbove(d),
                             floatBelow(std::min({pa.x, pb.x, pc.x}) - d),
                             floatBelow(std::min({pa.y, pb.y, pc.y}) - d),
                             floatBelow(-d)};
        near_.clear();
        tree_->queryBox(near_, box, 2);
        const Qx3DTriangle triangle(point3(a), point3(b), point3(c));
        for (const std::int32_t w : near_) {
            if (corners_[w].in < 0) {
                continue;
            }
            const Qx3DPoint p = point3(w);
            if (p == point3(a) || p == point3(b) || p == point3(c)) {
                continue;
            }
            if (isPointInTriangle(p, triangle)) {
                out.push_back(w);
            }
        }
    }

    // Joins b to the blocking corner farthest from the line a-c by a bridge
    // there and back, through duplicates of both corners. The diagonal splits
    // the boundary into two loops, or merges the loop of w into b's.
    void bridge(std::int32_t a, std::int32_t b, std::int32_t c,
                const std::vector<std::int32_t>& blocking) {
        const Qx3DSegment base(point3(a), point3(c));
        std::int32_t best = -1;
        double bestDistance = -1.0;
        double bestToB = 0.0;
        for (const std::int32_t w : blocking) {
            double distance = 0.0;
            pointToLineDistance(base, distance, point3(w));
            const Qx2DVector d = minus(corners_[w].p, corners_[b].p);
            const double toB = d.x * d.x + d.y * d.y;
            if (distance > bestDistance || (distance == bestDistance && toB < bestToB)) {
                best = w;
                bestDistance = distance;
                bestToB = toB;
            }
        }
        const std::int32_t w = best;
        const std::int32_t bOut = corners_[b].out;
        const std::int32_t wIn = corners_[w].in;
        const auto b2 = static_cast<std::int32_t>(corners_.size());
        corners_.push_back({corners_[b].p, corners_[b].index, -1, -1});
        const auto w2 = static_cast<std::int32_t>(corners_.size());
        corners_.push_back({corners_[w].p, corners_[w].index, -1, -1});
        insertCorner(b2);
        insertCorner(w2);
        // b keeps its incoming side and w its outgoing one; the duplicates take
        // the other two.
        sides_[bOut].from = b2;
        corners_[b2].out = bOut;
        sides_[wIn].to = w2;
        corners_[w2].in = wIn;
        corners_[b].out = -1;
        corners_[w].in = -1;
        addSide(b, w);
        addSide(w2, b2);
        --bridgeLimit_;
    }

    // A blocking corner lying on one of the ear's two sides touches the
    // boundary there: the side is split at it, which joins the corner's loop
    // to the side's loop (or splits their common loop) without a new side of
    // any length.
    bool splitAtTouchingCorner(std::int32_t side1, std::int32_t side2,
                               const std::vector<std::int32_t>& blocking) {
        for (const std::int32_t w : blocking) {
            for (const std::int32_t k : {side1, side2}) {
                const Qx3DSegment side(point3(sides_[k].from), point3(sides_[k].to));
                if (!isPointOnSegment(side, point3(w))) {
                    continue;
                }
                const std::int32_t y = sides_[k].to;
                const std::int32_t wIn = corners_[w].in;
                const auto w2 = static_cast<std::int32_t>(corners_.size());
                corners_.push_back({corners_[w].p, corners_[w].index, -1, -1});
                insertCorner(w2);
                sides_[k].to = w;
                corners_[w].in = k;
                sides_[wIn].to = w2;
                corners_[w2].in = wIn;
                corners_[y].in = -1;
                addSide(w2, y);
                --bridgeLimit_;
                return true;
            }
        }
        return false;
    }

    void emit(std::int32_t a, std::int32_t b, std::int32_t c) {
        c0_.push_back(corners_[a].index);
        c1_.push_back(corners_[b].index);
        c2_.push_back(corners_[c].index);
    }

    // Clips the ear a -> b -> c made of the sides ab and bc.
    void clip(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t ab, std::int32_t bc) {
        emit(a, b, c);
        killSide(ab);
        killSide(bc);
        corners_[b].in = -1;
        corners_[b].out = -1;
        const std::int32_t ca = corners_[c].out;
        if (sides_[ca].to == a) {
            // The last three sides of a loop.
            killSide(ca);
            corners_[a].in = corners_[a].out = -1;
            corners_[c].in = corners_[c].out = -1;
            return;
        }
        corners_[a].out = -1;
        corners_[c].in = -1;
        addSide(a, c);
    }

    // Tries the two ears at side k (at its start and at its end corner).
    bool clipAt(std::int32_t k, bool strict) {
        const std::int32_t l = sides_[k].from;
        const std::int32_t m = sides_[k].to;
        const std::int32_t p = corners_[l].in;
        const std::int32_t n = corners_[m].out;
        if (p < 0 || n < 0) {
            return false;
        }
        const std::int32_t before = sides_[p].from;
        const std::int32_t after = sides_[n].to;
        if (before == m) {
            // A loop of two sides encloses nothing.
            killSide(k);
            killSide(p);
            corners_[l].in = corners_[l].out = corners_[m].in = corners_[m].out = -1;
            return true;
        }
        const double turnL = turn(before, l, m);
        const double turnM = turn(l, m, after);
        auto usable = [&](double t) {
            return strict ? t > straightLimit : std::fabs(t) > straightLimit;
        };
        const bool atL = usable(turnL);
        const bool atM = usable(turnM);
        if (!atL && !atM) {
            return false;
        }
        bool takeL = atL;
        if (atL && atM) {
            takeL = smallestAngle(before, l, m) >= smallestAngle(l, m, after);
        }
        if (!strict) {
            takeL ? clip(before, l, m, p, k) : clip(l, m, after, k, n);
            return true;
        }
        std::vector<std::int32_t> blocking;
        collectBlocking(takeL ? before : l, takeL ? l : m, takeL ? m : after, blocking);
        if (blocking.empty()) {
            takeL ? clip(before, l, m, p, k) : clip(l, m, after, k, n);
            return true;
        }
        if (severalLoops_ && bridgeLimit_ > 0) {
            if (splitAtTouchingCorner(takeL ? p : k, takeL ? k : n, blocking)) {
                return true;
            }
            bridge(takeL ? before : l, takeL ? l : m, takeL ? m : after, blocking);
            return true;
        }
        // A single loop always has a free ear elsewhere; try the other corner.
        if (atL && atM) {
            collectBlocking(takeL ? l : before, takeL ? m : l, takeL ? after : m, blocking);
            if (blocking.empty()) {
                takeL ? clip(l, m, after, k, n) : clip(before, l, m, p, k);
                return true;
            }
        }
        return false;
    }

    std::vector<std::int32_t>& c0_;
    std::vector<std::int32_t>& c1_;
    std::vector<std::int32_t>& c2_;
    const std::atomic<bool>* stop_;
    std::vector<Corner> corners_;
    std::vector<Side> sides_;
    std::unique_ptr<QxBoxTree<std::int32_t>> tree_;
    mutable std::vector<std::int32_t> near_; // scratch of collectBlocking
    int aliveSides_ = 0;
    int bridgeLimit_ = 0;
    bool severalLoops_ = false;
    bool consistent_ = true;
};

} // namespace

bool fillPolygonsWithTriangles(const QxPointList& list, std::vector<std::int32_t>& c0,
                               std::vector<std::int32_t>& c1, std::vector<std::int32_t>& c2,
                               const std::atomic<bool>* stop) {
    if (stopSeen(stop) || !list.isClosed()) {
        return false;
    }
    Outline outline;
    if (!projectOutline(list, outline)) {
        return false;
    }
    const std::size_t size0 = c0.size();
    const std::size_t size1 = c1.size();
    const std::size_t size2 = c2.size();
    if (outline.points.size() > earClippingLimit && !crossesItself(outline, stop) &&
        !stopSeen(stop) && triangulateOutline(outline, c0, c1, c2)) {
        return true;
    }
    EarClipper clipper(outline, c0, c1, c2, stop);
    if (!stopSeen(stop) && clipper.linksAreConsistent() && clipper.run(clipper.countLoops() > 1)) {
        return true;
    }
    // A caller takes false to mean that nothing was added.
    c0.resize(size0);
    c1.resize(size1);
    c2.resize(size2);
    return false;
}

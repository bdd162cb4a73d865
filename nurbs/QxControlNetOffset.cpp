/*
 * Shifts the control points of a surface or a planar polygon so that the faces or edges between
 * them move sideways by a distance. For a surface, each net edge is first placed where the shifted
 * planes of its neighbouring cells meet, and each control point is then averaged from the places
 * where its edges meet. A polygon first needs the normal of its plane, which decides the side its
 * edges move to, and its points are then set where neighbouring shifted edges meet. Wherever no
 * such meeting exists, a simpler shift takes over.
 */
#include "nurbs/QxControlNetOffset.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"

#include <cmath>
#include <cstddef>
#include <optional>

namespace {

// ---- surface nets ----------------------------------------------------------

class OffsetNet {
public:
    // Points with a vanishing weight cannot be divided by it. They keep their raw coordinates and
    // are marked as unplaced, which makes the normal of any cell triangle using them zero.
    OffsetNet(const QxNurbsSurface& surface, double distance)
        : nu_(surface.getControlPointCount(1)), nv_(surface.getControlPointCount(2)),
          closedU_(surface.isClosed(1)), closedV_(surface.isClosed(2)), distance_(distance) {
        const std::vector<Qx4DPoint>& grid = surface.getControlPoints();
        points_.reserve(grid.size());
        placed_.reserve(grid.size());
        for (const Qx4DPoint& p : grid) {
            const bool placed = std::fabs(p.w) >= geometricTolerance;
            placed_.push_back(placed);
            points_.push_back(placed ? p.to3DPoint() : Qx3DPoint(p.x, p.y, p.z));
        }
    }

    bool valid() const {
        return nu_ > 0 && nv_ > 0 &&
               points_.size() == static_cast<std::size_t>(nu_) * static_cast<std::size_t>(nv_);
    }

    // The edges must be built before any position is computed, since newPosition reads only the
    // finished edge lists. All positions come from the original points, so the order of the loop
    // does not matter.
    std::vector<Qx3DPoint> offsetPositions() {
        const std::size_t count = points_.size();
        uForward_.assign(count, {});
        uBackward_.assign(count, {});
        vForward_.assign(count, {});
        vBackward_.assign(count, {});
        buildEdges();
        std::vector<Qx3DPoint> positions(count);
        for (int j = 0; j < nv_; ++j)
            for (int i = 0; i < nu_; ++i)
                positions[index(i, j)] = newPosition(i, j);
        return positions;
    }

private:
    // Indices may lie outside the grid in a closed direction, e.g. i = nu_ for the column after
    // the last; at() and placedAt() wrap them.
    struct Corner {
        int i;
        int j;
    };

    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(nu_) +
               static_cast<std::size_t>(i);
    }
    // The second modulo handles negative values: with 5 columns, -1 gives (-1 + 5) % 5 = 4.
    int wrapI(int i) const { return (i % nu_ + nu_) % nu_; }
    int wrapJ(int j) const { return (j % nv_ + nv_) % nv_; }
    bool hasI(int i) const { return closedU_ || (i >= 0 && i < nu_); }
    bool hasJ(int j) const { return closedV_ || (j >= 0 && j < nv_); }
    const Qx3DPoint& at(Corner c) const { return points_[index(wrapI(c.i), wrapJ(c.j))]; }
    bool placedAt(Corner c) const { return placed_[index(wrapI(c.i), wrapJ(c.j))]; }

    // The triangle with its corners counter-clockwise in the index plane
    // (indices before wrapping).
    Qx3DTriangle orientedTriangle(Corner a, Corner b, Corner c) const {
        // With a = (0,0) and b = (1,0), c = (0,1) gives turn 1 and keeps the order, while c =
        // (0,-1) gives -1 and swaps b and c. All normals thus point to the same side of the net,
        // and the distance has one sign everywhere. Wrapped indices would reverse the turn at a
        // seam.
        const long turn = static_cast<long>(b.i - a.i) * (c.j - a.j) -
                          static_cast<long>(b.j - a.j) * (c.i - a.i);
        if (turn < 0)
            return Qx3DTriangle(at(a), at(c), at(b));
        return Qx3DTriangle(at(a), at(b), at(c));
    }

    // The unnormalised normal; zero when a corner has no place.
    Qx3DPoint rawNormal(Corner a, Corner b, Corner c) const {
        if (!placedAt(a) || !placedAt(b) || !placedAt(c))
            return {};
        return orientedTriangle(a, b, c).getNormal();
    }

    // The edge from anchor a to b with the cells towards up and down.
    Qx3DSegment offsetEdge(Corner a, Corner b, std::optional<Corner> up,
                           std::optional<Corner> down) const {
        const Qx3DPoint& pa = at(a);
        const Qx3DPoint& pb = at(b);
        if (up && down) {
            const Qx3DPoint upper = rawNormal(a, b, *up);
            const Qx3DPoint lower = rawNormal(*down, b, a);
            const Qx3DPoint zero;
            // A cell without a normal leaves the edge undetermined; the empty result is filled in
            // from the opposite direction by complete() where possible.
            if (upper == zero || lower == zero)
                return {};
            const Qx3DPoint oUp = upper.normalized() * distance_;
            const Qx3DPoint oDown = lower.normalized() * distance_;
            const Qx3DTriangle plane(pa + oUp, pb + oUp, at(*up) + oUp);
            // This point and both shifted edge ends lie in the shifted lower plane, so wherever a
            // line through two of them cuts the upper plane, the hit lies in both planes.
            const Qx3DPoint c = at(*down) + oDown;
            Qx3DPoint start = pa + oDown;
            Qx3DPoint end = pb + oDown;
            Qx3DPoint hit;
            // Parallel planes have no cut, as when both cells are coplanar; the end then keeps its
            // shift along the lower normal, which in that case is right for both cells.
            if (lineTrianglePlaneIntersection(Qx3DSegment(c, pa + oDown), hit, plane))
                start = hit;
            if (lineTrianglePlaneIntersection(Qx3DSegment(c, pb + oDown), hit, plane))
                end = hit;
            return {start, end};
        }
        // On the border of an open direction only one cell exists and the edge simply follows its
        // normal.
        if (up) {
            const Qx3DPoint o = rawNormal(a, b, *up).normalized() * distance_;
            return {pa + o, pb + o};
        }
        if (down) {
            const Qx3DPoint o = rawNormal(*down, b, a).normalized() * distance_;
            return {pa + o, pb + o};
        }
        return {};
    }

    // Equal ends mark an edge that could not be placed.
    static bool missing(const Qx3DSegment& s) { return s.getStart() == s.getEnd(); }

    // The two directions of an edge use different third corners, so one can fail alone. It then
    // takes over the other with its ends swapped, which keeps its start at its own anchor.
    static void complete(Qx3DSegment& forward, Qx3DSegment& backward) {
        const bool f = missing(forward);
        const bool b = missing(backward);
        if (f && !b)
            forward = Qx3DSegment(backward.getEnd(), backward.getStart());
        else if (b && !f)
            backward = Qx3DSegment(forward.getEnd(), forward.getStart());
    }

    std::optional<Corner> corner(int i, int j) const {
        if (!hasI(i) || !hasJ(j))
            return std::nullopt;
        return Corner{i, j};
    }

    void buildEdges() {
        // A closed direction has one edge more, from the last column back to the first: 5 columns
        // give 5 edges closed and 4 open.
        const int lastU = closedU_ ? nu_ : nu_ - 1;
        for (int j = 0; j < nv_; ++j) {
            for (int i = 0; i < lastU; ++i) {
                const std::size_t k = index(i, j);
                // Upper side: the next row; lower side: the previous row.
                uForward_[k] = offsetEdge({i, j}, {i + 1, j}, corner(i, j + 1), corner(i, j - 1));
                // The backward edge is stored under the index of its lower end, next to the
                // forward one, though it starts at the upper end.
                uBackward_[k] =
                    offsetEdge({i + 1, j}, {i, j}, corner(i + 1, j + 1), corner(i + 1, j - 1));
                complete(uForward_[k], uBackward_[k]);
            }
        }
        const int lastV = closedV_ ? nv_ : nv_ - 1;
        for (int i = 0; i < nu_; ++i) {
            for (int j = 0; j < lastV; ++j) {
                const std::size_t k = index(i, j);
                // Upper side: the next column; lower side: the previous one.
                vForward_[k] = offsetEdge({i, j}, {i, j + 1}, corner(i + 1, j), corner(i - 1, j));
                vBackward_[k] =
                    offsetEdge({i, j + 1}, {i, j}, corner(i + 1, j + 1), corner(i - 1, j + 1));
                complete(vForward_[k], vBackward_[k]);
            }
        }
    }

    Qx3DPoint newPosition(int i, int j) const {
        std::optional<Qx3DSegment> left;
        std::optional<Qx3DSegment> right;
        std::optional<Qx3DSegment> down;
        std::optional<Qx3DSegment> up;
        // Of the edges towards lower indices the backward versions are taken, so all four
        // candidates start at this control point. That is why getStart() can stand in for a
        // meeting point below.
        if ((i > 0 || closedU_) && !missing(uBackward_[index(wrapI(i - 1), j)]))
            left = uBackward_[index(wrapI(i - 1), j)];
        if ((i < nu_ - 1 || closedU_) && !missing(uForward_[index(i, j)]))
            right = uForward_[index(i, j)];
        if ((j > 0 || closedV_) && !missing(vBackward_[index(i, wrapJ(j - 1))]))
            down = vBackward_[index(i, wrapJ(j - 1))];
        if ((j < nv_ - 1 || closedV_) && !missing(vForward_[index(i, j)]))
            up = vForward_[index(i, j)];

        Qx3DPoint sum;
        int count = 0;
        // (first, second): the point of second's line nearest to first's;
        // the fallback is `fallback`'s start.
        auto meet = [&](const std::optional<Qx3DSegment>& first,
                        const std::optional<Qx3DSegment>& second, const Qx3DSegment* fallback) {
            // Each neighbouring pair contributes one candidate, so an inner point averages up to
            // four and a corner of an open net has just one.
            if (!first || !second)
                return;
            Qx3DPoint x;
            if (!intersectSegments(*first, *second, x))
                x = fallback->getStart();
            sum += x;
            ++count;
        };
        if (left && down)
            meet(down, left, &*left);
        if (right && down)
            meet(right, down, &*down);
        if (right && up)
            meet(up, right, &*right);
        if (left && up)
            meet(left, up, &*up);
        if (count > 0)
            return sum * (1.0 / count);
        // Without a single pair, the starts of whatever edges exist are averaged.
        int present = 0;
        for (const std::optional<Qx3DSegment>* edge : {&left, &right, &down, &up}) {
            if (*edge) {
                sum += (*edge)->getStart();
                ++present;
            }
        }
        if (present > 0)
            return sum * (1.0 / present);
        // With no edge at all the point stays where it was.
        return points_[index(i, j)];
    }

    int nu_;
    int nv_;
    bool closedU_;
    bool closedV_;
    double distance_;
    std::vector<Qx3DPoint> points_;
    std::vector<bool> placed_;
    std::vector<Qx3DSegment> uForward_;
    std::vector<Qx3DSegment> uBackward_;
    std::vector<Qx3DSegment> vForward_;
    std::vector<Qx3DSegment> vBackward_;
};

// ---- planar polygons ----------------------------------------------------------

bool polygonPointPlaced(const std::vector<bool>& placed, std::size_t k) {
    // An empty list means that every point has its place; an index past the end of a shorter list
    // counts as unplaced.
    return placed.empty() || (k < placed.size() && placed[k]);
}

// The turn at point k (zero when one of its three points has no place).
Qx3DPoint polygonTurn(const std::vector<Qx3DPoint>& p, const std::vector<bool>& placed,
                      std::size_t k) {
    // Needs 1 <= k and k + 1 < p.size(), which the loops of controlPolygonNormal keep to.
    if (!polygonPointPlaced(placed, k - 1) || !polygonPointPlaced(placed, k) ||
        !polygonPointPlaced(placed, k + 1))
        return {};
    return Qx3DPoint::cross(p[k] - p[k - 1], p[k + 1] - p[k]);
}

} // namespace

// Returns an empty list when the grid does not hold exactly nu * nv points; otherwise the order of
// the positions is that of the control points, u running fastest.
std::vector<Qx3DPoint> offsetSurfaceControlNet(const QxNurbsSurface& surface, double distance) {
    OffsetNet net(surface, distance);
    if (!net.valid())
        return {};
    return net.offsetPositions();
}

// The first measurable turn gives the normal, and the others must agree with it for the polygon to
// count as planar. On false, normal is left untouched.
bool controlPolygonNormal(const std::vector<Qx3DPoint>& points, const Qx3DPoint axes[3],
                          Qx3DPoint& normal, const std::vector<bool>& placed) {
    const std::size_t m = points.size();
    const Qx3DPoint zero;
    Qx3DPoint n;
    for (std::size_t k = 1; k + 1 < m; ++k) {
        const Qx3DPoint c = polygonTurn(points, placed, k);
        if (!(c == zero)) {
            n = c.normalized();
            break;
        }
    }
    if (n == zero) {
        // A straight polygon lies in many planes: pick one from the axes.
        const Qx3DPoint along = m > 0 ? points[m - 1] - points[0] : Qx3DPoint();
        // With the usual x, y, z axes a polygon along x gives x cross z = -y. One along z gives
        // zero here, so axes[1] is tried and yields -x. When both ends coincide the two products
        // vanish and axes[0] is used.
        n = Qx3DPoint::cross(along, axes[2]);
        if (n == zero)
            n = Qx3DPoint::cross(along, axes[1]);
        if (n == zero)
            n = axes[0];
        normal = n.normalized();
        return true;
    }
    for (std::size_t k = 1; k + 1 < m; ++k) {
        const Qx3DPoint c = polygonTurn(points, placed, k);
        const double length = c.length();
        // A nearly straight point has no reliable turn direction and says nothing about the plane.
        if (length < geometricTolerance)
            continue;
        // The inner absolute value accepts turns the other way, so a polygon may bend left and
        // right as long as it stays in one plane.
        if (std::fabs(std::fabs(Qx3DPoint::dot(n, c)) / length - 1.0) > geometricTolerance)
            return false;
    }
    int positive = 0;
    int negative = 0;
    for (const double v : {n.x, n.y, n.z}) {
        if (v > geometricTolerance)
            ++positive;
        else if (v < -geometricTolerance)
            ++negative;
    }
    // The sign is chosen by majority, so that the walking direction of the polygon matters less:
    // (0,0,-1) becomes (0,0,1). A tie such as (0.7,-0.7,0) keeps the direction of the first turn.
    normal = negative > positive ? n * -1.0 : n;
    return true;
}

std::vector<Qx3DPoint> offsetControlPolygon(const std::vector<Qx3DPoint>& points, bool closed,
                                            const Qx3DPoint& normal, double distance) {
    const std::size_t m = points.size();
    if (m < 2)
        return points;
    const std::size_t edges = closed ? m : m - 1;
    std::vector<Qx3DSegment> moved(edges);
    std::vector<Qx3DPoint> side(edges);
    for (std::size_t k = 0; k < edges; ++k) {
        const Qx3DPoint& a = points[k];
        const Qx3DPoint& b = points[(k + 1) % m];
        // A positive distance moves an edge to the right as seen with the normal pointing up:
        // along x with normal z the side is -y.
        Qx3DPoint s = Qx3DPoint::cross(b - a, normal);
        // An edge of almost no length has no side; its tiny product is kept as it is instead of
        // being blown up to unit length.
        if (s.length() >= 1e-12)
            s = s.normalized();
        side[k] = s;
        moved[k] = Qx3DSegment(a + s * distance, b + s * distance);
    }
    std::vector<Qx3DPoint> result(m);
    for (std::size_t k = 0; k < edges; ++k) {
        const Qx3DPoint shifted = points[k] + side[k] * distance;
        if (closed || k > 0) {
            // For the first point of a closed polygon this is the last edge, (0 + edges - 1) %
            // edges.
            const Qx3DSegment& previous = moved[(k + edges - 1) % edges];
            double tA = 0;
            double tB = 0;
            Qx3DPoint nearest;
            // For (0,0), (2,0), (2,2) with normal z and distance -1 the edges move to y = 1 and x
            // = 1, and the middle point becomes (1,1). Parallel edges have no single meeting
            // point, so the point follows its own edge.
            if (!areSegmentsParallel(previous, moved[k]) &&
                segmentDistance(previous, moved[k], tA, tB, nearest) <= geometricTolerance)
                result[k] = nearest;
            else
                result[k] = shifted;
        } else {
            result[k] = shifted;
        }
        // An open polygon has one point more than edges, so the last point is set here from the
        // final edge alone.
        if (!closed && k == edges - 1)
            result[m - 1] = points[m - 1] + side[k] * distance;
    }
    return result;
}

/*
 * Rounds or chamfers the corners of a polyline by building a new point list segment by segment and
 * giving it to the figure. A corner is treated when both segments meeting there are marked, either
 * by their own selection or by that of the whole figure. The shared rebuild decides which corners
 * qualify, and the derived classes compute the cut points. The segment starting at a corner adds
 * the arc or chamfer, and the one ending there is merely shortened, so the two must compute the
 * same cut point.
 */
#include "figures/basic/QxPolylineCorners.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxPolylinePointLists.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxTransforms.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint8_t markSelected = 3;
constexpr std::uint8_t markWhole = 1;

// Every component within 1e-7 of zero.
bool polylineCornersIsNull(const Qx3DPoint& v) {
    return v == Qx3DPoint(0.0, 0.0, 0.0);
}

Qx3DPoint scaledTo(Qx3DPoint v, double length) {
    v.setLength(length);
    return v;
}

// The rebuild shared by both operations; Corners supplies the treatment of the
// corner at the start (which may add segments) and at the end of a segment.
class CornerRebuild {
public:
    // The figure must have a point list, which hasSelection checks beforehand. The source is the
    // figure's own list and not a copy.
    CornerRebuild(QxPolylineFigure& f) : figure(f), source(*f.getPointList()) {}
    virtual ~CornerRebuild() = default;

    void run() {
        const int count = source.getSegmentCount();
        const auto segmentIndex = makeSegmentIndexMap(source);
        marks.assign(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            // A segment's own selection takes precedence, because it alone is carried over to the
            // new segments; markWhole just makes the corner eligible.
            if (figure.isSegmentSelected(i))
                marks[static_cast<std::size_t>(i)] = markSelected;
            else if (figure.isSelected())
                marks[static_cast<std::size_t>(i)] = markWhole;
        }
        // The marks above have to be read first, as this drops the selection bits that add then
        // builds up anew.
        figure.clearSegmentSelection();
        result = std::make_unique<QxPointListShape>();

        const auto& segments = source.getSegmentRecords();
        for (int i = 0; i < count; ++i) {
            const QxPointListSegment& s = *segments[static_cast<std::size_t>(i)];
            const Qx3DPoint a = *s.startVertex;
            const Qx3DPoint b = *s.endVertex;
            const std::uint8_t mark = marks[static_cast<std::size_t>(i)];
            ownSelected = mark == markSelected;
            // An unmarked segment is copied whole. Its neighbours see mark 0 and leave the shared
            // corner alone as well.
            if (mark == 0) {
                add(a, b);
                continue;
            }
            // A marked neighbour at a vertex shared with this segment.
            const auto neighbour = [&](const QxPointListVertex* v) -> const QxPointListSegment* {
                if (v->seg2 == nullptr)
                    return nullptr;
                const QxPointListSegmentBase* other = v->seg1 == &s ? v->seg2 : v->seg1;
                if (marks[static_cast<std::size_t>(segmentIndex.at(other))] == 0)
                    return nullptr;
                return static_cast<const QxPointListSegment*>(other);
            };
            Qx3DPoint trimmedStart = a;
            Qx3DPoint trimmedEnd = b;
            // Runs before the segment itself is added, so the corner pieces precede it in the new
            // list. They also take over its selection state.
            if (const QxPointListSegment* n = neighbour(s.startVertex))
                trimmedStart = cornerAtStart(a, b, *n->startVertex, *n->endVertex);
            if (const QxPointListSegment* n = neighbour(s.endVertex))
                trimmedEnd = cornerAtEnd(a, b, *n->startVertex, *n->endVertex);
            add(trimmedStart, trimmedEnd);
        }
        // The source belongs to the shape being replaced, so reading from it must be finished by
        // now.
        figure.setShape(result.release());
        if (QxGroupNode* group = figure.getGroup())
            group->updateMemberEntry(&figure);
    }

protected:
    // Segment a -> b whose start meets neighbour na -> nb: adds the corner
    // segments and returns the new start.
    virtual Qx3DPoint cornerAtStart(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& na,
                                    const Qx3DPoint& nb) = 0;
    // The new end where the segment's end meets its neighbour; adds nothing.
    virtual Qx3DPoint cornerAtEnd(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& na,
                                  const Qx3DPoint& nb) = 0;

    // Adds a segment of the result, with a selection bit when it was added.
    void add(const Qx3DPoint& from, const Qx3DPoint& to) {
        const std::uint8_t mark = 0;
        // The bit is stored only for a segment the list accepted, which keeps bits and segments
        // aligned by index.
        if (result->addSegment(Qx3DSegment(from, to), &mark))
            figure.segmentSelectionBits().push_back(ownSelected);
    }

private:
    QxPolylineFigure& figure;
    const QxPointList& source;
    std::vector<std::uint8_t> marks;
    std::unique_ptr<QxPointList> result;
    bool ownSelected = false;
};

class Rounding : public CornerRebuild {
public:
    Rounding(QxPolylineFigure& f, double r, int n) : CornerRebuild(f), radius(r), divisions(n) {}

protected:
    Qx3DPoint cornerAtStart(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& na,
                            const Qx3DPoint& nb) override {
        const Qx3DPoint dS = b - a;
        const Qx3DPoint dN = nb - na;
        // Later segment times earlier one; cornerAtEnd swaps the operands to get the same order.
        // Both calls for a corner thus find the same centre.
        const Qx3DPoint k = Qx3DPoint::cross(dS, dN);
        Qx3DPoint c;
        // Parallel segments have no corner plane. Here and in cornerAtEnd the old vertex is then
        // returned and the corner stays sharp.
        if (polylineCornersIsNull(k) || !centre(a, b, na, nb, k, c))
            return a;
        Qx3DPoint tN;
        Qx3DPoint tS;
        // The tangent points are the feet of the centre on both segments. With (0,0,0) to (10,0,0)
        // to (10,10,0) and radius 2, the centre is (8,2,0) and the points are (8,0,0) and
        // (10,2,0).
        if (!intersectSegmentWithPlane(Qx3DSegment(na, nb), tN, c, dN) ||
            !intersectSegmentWithPlane(Qx3DSegment(a, b), tS, c, dS))
            return a;
        const Qx3DPoint rN = tN - c;
        const Qx3DPoint rS = tS - c;
        double phi = 0.0;
        angleBetween(rN, rS, phi);
        // The angle is turned negative when going from rN to rS runs against k. In the example k
        // points along -z, so the quarter turn becomes negative.
        if (Qx3DPoint::dot(Qx3DPoint::cross(rN, rS), k) < 0.0)
            phi = -phi;
        Qx3DTMatrix m;
        if (!makeAxisRotationMatrix(m, phi / divisions, k))
            return a;
        // Starts at the neighbour's tangent point and turns by phi / divisions per step, so the
        // chords lead to tS, where the trimmed segment begins.
        Qx3DPoint v = rN;
        for (int i = 0; i < divisions; ++i) {
            // The 3x3 part only: v is a direction from the centre.
            const Qx3DPoint next = v.transformed(m) - Qx3DPoint(0.0, 0.0, 0.0).transformed(m);
            add(c + v, c + next);
            v = next;
        }
        return tS;
    }

    Qx3DPoint cornerAtEnd(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& na,
                          const Qx3DPoint& nb) override {
        const Qx3DPoint dS = b - a;
        const Qx3DPoint dN = nb - na;
        const Qx3DPoint k = Qx3DPoint::cross(dN, dS);
        Qx3DPoint c;
        if (polylineCornersIsNull(k) || !centre(a, b, na, nb, k, c))
            return b;
        Qx3DPoint tS;
        if (!intersectSegmentWithPlane(Qx3DSegment(a, b), tS, c, dS))
            return b;
        return tS;
    }

private:
    // The arc centre: where the two lines offset by the radius towards the
    // inside of the corner meet.
    bool centre(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& na, const Qx3DPoint& nb,
                const Qx3DPoint& k, Qx3DPoint& out) const {
        // Crossing a direction with k gives a vector in the corner's plane, at right angles to the
        // segment and towards the inside. In the example these are (0,2,0) and (-2,0,0), so the
        // lines y = 2 and x = 8 meet at (8,2,0).
        const Qx3DPoint uN = scaledTo(Qx3DPoint::cross(nb - na, k), radius);
        const Qx3DPoint uS = scaledTo(Qx3DPoint::cross(b - a, k), radius);
        return intersectSegments(Qx3DSegment(na + uN, nb + uN), Qx3DSegment(a + uS, b + uS), out);
    }

    double radius;
    int divisions;
};

class Chamfering : public CornerRebuild {
public:
    Chamfering(QxPolylineFigure& f, double d) : CornerRebuild(f), length(d) {}

protected:
    Qx3DPoint cornerAtStart(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& na,
                            const Qx3DPoint& nb) override {
        const Qx3DPoint trimmed = a + (b - a).normalized() * length;
        // The same point that cornerAtEnd returns for the neighbour, so the chamfer joins on. For
        // the corner at (10,0,0) between (0,0,0) and (10,10,0), length 2 gives a chamfer from
        // (8,0,0) to (10,2,0).
        const Qx3DPoint e = nb - (nb - na).normalized() * length;
        add(e, trimmed);
        return trimmed;
    }

    Qx3DPoint cornerAtEnd(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint&,
                          const Qx3DPoint&) override {
        return b - (b - a).normalized() * length;
    }

private:
    double length;
};

bool hasSelection(const QxPolylineFigure& figure) {
    // The list is tested as well, because the rebuild dereferences it.
    return figure.getPointList() != nullptr && (figure.isSelected() || figure.arePartsSelected());
}

} // namespace

bool roundPolylineCorners(QxPolylineFigure& figure, double radius, int divisions) {
    // The angle is divided by divisions, so zero must be refused. True means that the rebuild ran,
    // even if no corner qualified.
    if (radius < 0.0 || divisions <= 0 || !hasSelection(figure))
        return false;
    Rounding(figure, radius, divisions).run();
    return true;
}

bool chamferPolylineCorners(QxPolylineFigure& figure, double length) {
    if (length < 0.0 || !hasSelection(figure))
        return false;
    Chamfering(figure, length).run();
    return true;
}

/*
 * Boxes every item, stores the boxes in a tree and intersects the pairs the tree proposes, writing
 * the results into both items. Callers build items through the factories, gather them in one
 * vector and then run the search, which identifies items by their position in that vector. Arcs
 * are intersected through their NURBS curve but record angles, so each hit on an arc is evaluated
 * to a point and measured back on the arc.
 */
#include "commands/document/QxLineCrossings.h"

#include "commands/document/QxLinePieces.h"
#include "geometry/QxArc.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxGeometricQueries.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxCurveIntersections.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using CrossingBox = std::array<double, 6>; // maximum x, y, z, minimum x, y, z

// Starts inside out, so that the first merged box replaces the bounds: a box from 2 to 5 on x
// turns them into maximum 5 and minimum 2.
CrossingBox emptyCrossingBox() {
    return {-9999999999.0, -9999999999.0, -9999999999.0, 9999999999.0, 9999999999.0, 9999999999.0};
}

CrossingBox crossingItemBox(const QxLineCrossingItem& item) {
    CrossingBox b{};
    switch (item.kind) {
    case QxLineCrossingItem::Kind::straight:
        item.segment.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        break;
    case QxLineCrossingItem::Kind::curve:
        item.curve->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        break;
    case QxLineCrossingItem::Kind::arc:
        item.arc->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        break;
    }
    return b;
}

// What a curve or arc item records for its curve parameter t: t itself, or
// the angle of the arc's point there.
void recordOnCurveItem(QxLineCrossingItem& item, double t) {
    if (item.kind == QxLineCrossingItem::Kind::curve) {
        item.parameters.push_back(t);
        return;
    }
    // The parameter of an arc's curve need not equal the swept angle, hence the detour through the
    // point. If the point cannot be evaluated, nothing is recorded.
    Qx3DPoint p;
    if (item.curve->getPosition3D(t, p))
        item.parameters.push_back(arcAngleAlongSweep(*item.arc, p));
}

// Straight item s against the curve or arc item c.
bool crossStraightWithCurve(QxLineCrossingItem& s, QxLineCrossingItem& c,
                            std::vector<double>& found) {
    found.clear();
    if (c.curve == nullptr || !findCurveSegmentIntersections(found, *c.curve, s.segment))
        return false;
    bool any = false;
    for (double t : found) {
        Qx3DPoint p;
        if (!c.curve->getPosition3D(t, p))
            continue;
        // Both items record the same hit, one as a point and the other as a parameter or angle; a
        // hit without a point is dropped from both.
        s.points.push_back(p);
        recordOnCurveItem(c, t);
        any = true;
    }
    return any;
}

bool crossLineItems(QxLineCrossingItem& a, QxLineCrossingItem& b, std::vector<double>& foundA,
                    std::vector<double>& foundB) {
    using Kind = QxLineCrossingItem::Kind;
    const bool aStraight = a.kind == Kind::straight;
    const bool bStraight = b.kind == Kind::straight;
    if (aStraight && bStraight) {
        Qx3DPoint p;
        if (!segmentsTouch(a.segment, b.segment, p))
            return false;
        a.points.push_back(p);
        b.points.push_back(p);
        return true;
    }
    // The straight item has to be passed first, whichever side it came from; foundA is only
    // scratch space in these two calls.
    if (aStraight)
        return crossStraightWithCurve(a, b, foundA);
    if (bStraight)
        return crossStraightWithCurve(b, a, foundA);
    foundA.clear();
    foundB.clear();
    if (a.curve == nullptr || b.curve == nullptr ||
        !findCurveCurveIntersections(foundA, foundB, *a.curve, *b.curve))
        return false;
    // Entries with the same k describe one crossing, so the walk stops at the shorter list.
    for (std::size_t k = 0; k < foundA.size() && k < foundB.size(); ++k) {
        recordOnCurveItem(a, foundA[k]);
        recordOnCurveItem(b, foundB[k]);
    }
    return !foundA.empty();
}

} // namespace

QxLineCrossingItem QxLineCrossingItem::straightItem(int owner, int segmentIndex,
                                                    const Qx3DSegment& segment) {
    QxLineCrossingItem item;
    item.kind = Kind::straight;
    item.owner = owner;
    item.segmentIndex = segmentIndex;
    item.segment = segment;
    return item;
}

QxLineCrossingItem QxLineCrossingItem::curveItem(int owner, const QxNurbsCurve& curve) {
    QxLineCrossingItem item;
    item.kind = Kind::curve;
    item.owner = owner;
    item.curve = &curve;
    return item;
}

QxLineCrossingItem QxLineCrossingItem::arcItem(int owner, const QxArc& arc) {
    QxLineCrossingItem item;
    item.kind = Kind::arc;
    item.owner = owner;
    item.arc = &arc;
    auto curve = std::make_shared<QxNurbsCurve>();
    if (makeArcCurve(arc.getStartVector(), *curve, arc.getCentre(), arc.getNormal(),
                     arc.getAngle())) {
        // arcCurve owns the curve and curve points at the same object, so the raw pointer stays
        // valid when the item is copied or moved into a vector.
        item.arcCurve = curve;
        item.curve = curve.get();
    }
    return item;
}

void findLineCrossings(std::vector<QxLineCrossingItem>& items) {
    if (items.empty())
        return;
    std::vector<QxFloatBox> boxes;
    boxes.reserve(items.size());
    CrossingBox overall = emptyCrossingBox();
    for (const QxLineCrossingItem& item : items) {
        const CrossingBox b = crossingItemBox(item);
        for (int k = 0; k < 3; ++k) {
            overall[k] = std::max(overall[k], b[k]);
            overall[k + 3] = std::min(overall[k + 3], b[k + 3]);
        }
        // boxes[i] belongs to items[i], and the tree stores i; both vectors must keep this order
        // throughout the search.
        boxes.push_back(grownFloatBox(b));
    }
    // The tree's root is fixed on construction, so the box around all items has to be complete
    // before the first insertion.
    const QxFloatBox root = octreeRootBox(grownFloatBox(overall));
    QxBoxTree<int> index(root[0], root[1], root[2], root[3], root[4], root[5]);
    for (std::size_t i = 0; i < items.size(); ++i)
        index.insert(boxes[i], static_cast<int>(i));

    std::vector<int> candidates;
    std::vector<double> foundA;
    std::vector<double> foundB;
    for (std::size_t i = 0; i < items.size(); ++i) {
        QxLineCrossingItem& a = items[i];
        const int self = static_cast<int>(i);
        candidates.clear();
        index.queryBox(candidates, boxes[i], 2);
        for (int j : candidates) {
            if (j == self)
                continue;
            QxLineCrossingItem& b = items[static_cast<std::size_t>(j)];
            // Keeps a crossing from being recorded twice. If items 2 and 5 meet, item 2 notes 5 in
            // met; when item 5 is processed later, it finds itself in that list and skips the
            // pair. A pair that did not meet leaves no note.
            if (b.owner == a.owner || std::find(b.met.begin(), b.met.end(), self) != b.met.end())
                continue;
            if (crossLineItems(a, b, foundA, foundB))
                a.met.push_back(j);
        }
    }
}

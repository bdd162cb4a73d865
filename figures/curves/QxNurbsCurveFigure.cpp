/*
 * Wraps one NURBS curve as an editable figure and keeps the data derived from it: a float polyline
 * for drawing and tubes, crease flags for each part, and a selection for each part. Parts stand
 * for the knots inside the curve's domain, and selected parts are mapped to nearby control points
 * when handles or a centre are asked for. Edits change the curve first and then rebuild what
 * depends on it: refresh after control points move, and updateCreaseParts as well when the knots
 * change. Control points are stored multiplied by their weight, so edits go through Cartesian
 * space and multiply the weight back in. The offset edits can be reversed from the lists they
 * leave behind, while transformWithUndo and cutByLine return an undo record.
 */
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxParallelWork.h"

#include "figures/core/QxActiveViewCamera.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/curves/QxNurbsControlPoint.h"
#include "figures/curves/QxNurbsCurveDrawer.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/core/QxWidenedBox.h"
#include "geometry/QxBSplineBasis.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNewtonIntersections.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Knots closer than this are the same knot.
constexpr double nurbsCurveFigureKnotTolerance = 0.00005;

// These three helpers answer 0 for a null curve, so callers can test a count without testing the
// pointer first.
int degreeOf(const QxNurbsCurve* c) {
    return c ? c->getDegree() : 0;
}
int knotCountOf(const QxNurbsCurve* c) {
    return c ? static_cast<int>(c->getKnotCount()) : 0;
}
int pointCountOf(const QxNurbsCurve* c) {
    return c ? static_cast<int>(c->getControlPointCount()) : 0;
}

Qx3DPoint cartesian(const Qx4DPoint& p) {
    if (std::fabs(p.w) < geometricTolerance)
        return {0, 0, 0};
    return p.to3DPoint();
}

// Inverse of cartesian for a usable weight: (1, 2, 3) with weight 2 is stored as (2, 4, 6, 2).
Qx4DPoint weighted(const Qx3DPoint& p, double w) {
    return {p.x * w, p.y * w, p.z * w, w};
}

// Moves control point i by d in Cartesian space, keeping its weight.
void offsetControlPoint(QxNurbsCurve& curve, int i, const Qx3DPoint& d) {
    const Qx4DPoint& p = curve.getControlPoints()[static_cast<std::size_t>(i)];
    // The offset is added to the divided point and the weight multiplied back in. Adding d to the
    // stored x, y and z directly would move a point of weight 2 by only half of d.
    curve.setControlPoint(weighted(cartesian(p) + d, p.w), static_cast<unsigned>(i));
}

// Maps every control point by the first three rows of m, keeping its weight.
void mapControlPoints(QxNurbsCurve& curve, const Qx3DTMatrix& m) {
    const std::size_t n = curve.getControlPointCount();
    for (std::size_t i = 0; i < n; ++i) {
        const Qx4DPoint& p = curve.getControlPoints()[i];
        curve.setControlPoint(weighted(cartesian(p).transformed(m), p.w), static_cast<unsigned>(i));
    }
}

bool isNearZero(const Qx3DPoint& v) {
    return std::fabs(v.x) < 1e-7 && std::fabs(v.y) < 1e-7 && std::fabs(v.z) < 1e-7;
}

// The box is inside out, with maxima below minima, so joining it to another box by minimum and
// maximum leaves the other one unchanged.
void emptyBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY, double& minZ) {
    maxX = maxY = maxZ = -emptyBoxValue;
    minX = minY = minZ = emptyBoxValue;
}

} // namespace

// ---- construction -----------------------------------------------------------

QxNurbsCurveFigure::QxNurbsCurveFigure() : QxModelFigure() {}

QxNurbsCurveFigure::QxNurbsCurveFigure(QxNurbsCurve* curve, QxMaterial* m)
    : QxModelFigure(m, curve) {
    updateDrawPoints();
    updateCreaseParts();
}

// The display attributes are copied before updateDrawPoints because the number of points per span
// comes from drawPrecision.
QxNurbsCurveFigure::QxNurbsCurveFigure(const QxNurbsCurveFigure& other) : QxModelFigure() {
    assignBase(other);
    copyDisplayAttributes(other);
    updateDrawPoints();
    updateCreaseParts();
}

QxNurbsCurveFigure::~QxNurbsCurveFigure() = default;

// A copy starts outside any edit and with no selected parts, whatever state the source is in.
// copyAttributes, by contrast, leaves the edit flags and the selection alone.
void QxNurbsCurveFigure::copyDisplayAttributes(const QxNurbsCurveFigure& other) {
    inChange = false;
    interactiveEdit = false;
    showCurve = other.showCurve;
    showControlPolygon = other.showControlPolygon;
    drawPrecision = other.drawPrecision;
    radius = other.radius;
    hasCentre = other.hasCentre;
    centre = other.centre;
    partSelection.clear();
}

// The unchecked cast relies on shape holding a QxNurbsCurve or nothing; setShape refuses other
// types for this reason.
QxNurbsCurve* QxNurbsCurveFigure::getCurve() const {
    return static_cast<QxNurbsCurve*>(shape.get());
}

void QxNurbsCurveFigure::assignCurveData(const QxNurbsCurve& curve) {
    QxNurbsCurve* own = getCurve();
    // Assigning the curve to itself would hand init references to the very vectors it is filling,
    // so that case is left out.
    if (own == nullptr || own == &curve)
        return;
    own->init(curve.getDegree(), curve.getKnotVector(), curve.getControlPoints(), curve.isClosed(),
              false);
    own->updateBoundingBox();
}

// Crease flags are not rebuilt here since they depend on the knots, which do not change when
// control points move. Between beginChange and endChange the box is left as it is, and endChange
// updates it once.
void QxNurbsCurveFigure::refresh() {
    updateDrawPoints();
    if (!inChange)
        if (QxNurbsCurve* c = getCurve())
            c->updateBoundingBox();
}

// ---- parts ------------------------------------------------------------------

int QxNurbsCurveFigure::getPartCount() const {
    const QxNurbsCurve* c = getCurve();
    if (c == nullptr)
        return 0;
    // Counts the knots from index p to K - p - 1, the ends of the domain. An open cubic with 11
    // knots has 11 - 6 = 5 parts. A closed curve has one less, because its last domain knot is the
    // same place as the first.
    const int count = knotCountOf(c) - 2 * degreeOf(c) - (c->isClosed() ? 1 : 0);
    return std::max(count, 0);
}

// Selects or deselects a part together with every part on an equal knot, so that a multiple knot
// acts as one point. For an open cubic with knots 0 0 0 0 1 1 2 2 2 2, choosing part 1 (knot 4)
// also sets part 2 (knot 5). Returns false, changing nothing, when the group is locked or the
// index is out of range.
bool QxNurbsCurveFigure::selectPart(int index, bool select) {
    if (group != nullptr && group->selectionLocked)
        return false;
    const QxNurbsCurve* curve = getCurve();
    const int c = getPartCount();
    if (index < 0 || index >= c)
        return false;
    // A list of another length belongs to an earlier knot vector, so its flags mean nothing now
    // and the selection starts afresh.
    if (static_cast<int>(partSelection.size()) != c)
        partSelection.assign(static_cast<std::size_t>(c), false);

    const std::vector<double>& knot = curve->getKnotVector();
    const int p = curve->getDegree();
    const int K = static_cast<int>(knot.size());
    const bool closed = curve->isClosed();
    const double t = knot[static_cast<std::size_t>(p + index)];

    // Walks up through the equal knots. j is the knot index and k the part that goes with it; on a
    // closed curve k wraps past the last part to part 0.
    for (int j = p + index + 1, k = index + 1;
         j < K && std::fabs(t - knot[static_cast<std::size_t>(j)]) < nurbsCurveFigureKnotTolerance; ++j, ++k) {
        // On an open curve the knots past part c - 1 are the repeated end knots, which have no
        // part of their own.
        if (!closed && j >= c + p)
            break;
        partSelection[static_cast<std::size_t>(k % c)] = select;
    }
    // j >= 0 is tested before the knot is read: the leading knots of a
    // closed curve may all equal t.
    for (int j = p + index - 1, k = index - 1;
         j >= 0 && std::fabs(t - knot[static_cast<std::size_t>(j)]) < nurbsCurveFigureKnotTolerance &&
         (closed || j >= p);
         --j, --k) {
        // Stepping below part 0 on a closed curve continues at the far end: with 4 parts, -1
        // becomes 3.
        if (k < 0)
            k += c;
        partSelection[static_cast<std::size_t>(k)] = select;
    }
    partSelection[static_cast<std::size_t>(index)] = select;
    return true;
}

// The index is checked against the list as well as the part count, since the list may be empty or
// may still have the length of an earlier curve.
bool QxNurbsCurveFigure::isPartSelected(int index) const {
    return index >= 0 && index < getPartCount() &&
           static_cast<std::size_t>(index) < partSelection.size() &&
           partSelection[static_cast<std::size_t>(index)];
}

void QxNurbsCurveFigure::updatePartSelection() {
    partSelection.assign(static_cast<std::size_t>(getPartCount()), false);
}

// A selection whose length does not match the part count is treated as no selection.
bool QxNurbsCurveFigure::arePartsSelected() const {
    const int c = getPartCount();
    if (partSelection.empty() || static_cast<int>(partSelection.size()) != c)
        return false;
    return std::find(partSelection.begin(), partSelection.end(), true) != partSelection.end();
}

// Marks the parts where a knot is repeated at least p times, which is where a curve of degree p
// may have a corner. The flags are read by the drawer for colour and by markOnCurveControlPoints.
void QxNurbsCurveFigure::updateCreaseParts() {
    const QxNurbsCurve* curve = getCurve();
    const int c = getPartCount();
    if (curve == nullptr || c == 0)
        return;
    creaseParts.assign(static_cast<std::size_t>(c), false);
    const std::vector<double>& knot = curve->getKnotVector();
    const int p = curve->getDegree();
    const int K = static_cast<int>(knot.size());

    // A run of p equal knots from i (using knots below `limit`) marks its parts.
    auto scan = [&](int end, int limit) {
        // For an open quadratic with knots 0 0 0 1 1 2 2 2, the run starting at i = 3 reaches m =
        // 2 = p, and parts i - p = 1 to i - 1 = 2 are marked.
        int i = p;
        while (i < end) {
            const double t = knot[static_cast<std::size_t>(i)];
            int j = i + 1;
            bool counts = true;
            // At degree 1 a single knot is already a corner, so no run has to be counted.
            if (p > 1) {
                int m = 1;
                while (m < p && j < limit &&
                       knot[static_cast<std::size_t>(j)] - t <= nurbsCurveFigureKnotTolerance) {
                    ++m;
                    ++j;
                }
                counts = m == p;
            }
            if (counts)
                for (int b = std::max(i - p, 0); b < i && b < c; ++b)
                    creaseParts[static_cast<std::size_t>(b)] = true;
            // Resuming at j passes over the knots just counted, and since j is at least i + 1 the
            // loop moves on each time.
            i = j;
        }
    };
    if (curve->isClosed()) {
        // A closed curve may count knots beyond its domain, up to K, so that a run starting near
        // the seam is seen whole. Parts past the last one are dropped by the b < c test.
        scan(K - p, K);
    } else {
        // The two ends of an open curve are marked whatever their knots, and the scan stops before
        // the end knot's run.
        creaseParts[0] = true;
        creaseParts[static_cast<std::size_t>(c - 1)] = true;
        scan(K - p - 1, K - p - 1);
    }
}

// Finds the control points that the curve passes through, from the crease flags.
// setControlPointPositions uses them to tell such points from the tangent handles beside them, so
// creaseParts must be up to date first.
void QxNurbsCurveFigure::markOnCurveControlPoints() {
    const QxNurbsCurve* curve = getCurve();
    const int n = pointCountOf(curve);
    onCurveFlags.assign(static_cast<std::size_t>(n), false);
    if (n == 0)
        return;
    const int p = curve->getDegree();
    int a = 1;
    if (!curve->isClosed()) {
        onCurveFlags[0] = true;
    } else if (!creaseParts.empty() && creaseParts[0]) {
        // A crease on the seam puts point p - 1 on the curve. Its parts are then finished with, so
        // the search goes on from part p.
        if (p - 1 >= 0 && p - 1 < n)
            onCurveFlags[static_cast<std::size_t>(p - 1)] = true;
        a = p;
    }
    const int size = static_cast<int>(creaseParts.size());
    while (a < size) {
        if (creaseParts[static_cast<std::size_t>(a)]) {
            // A crease beginning at part a puts control point a + p - 1 on the curve. For the
            // quadratic with knots 0 0 0 1 1 2 2 2, part 1 gives point 2 and the end part 3 gives
            // point 4, the last of five.
            const int c = a + p - 1;
            if (c >= n)
                break;
            onCurveFlags[static_cast<std::size_t>(c)] = true;
            // One crease fills p successive parts but has a single point, so the rest of the run
            // is jumped. The minimum of 1 keeps the loop moving at degree 0.
            a += std::max(p, 1);
        } else {
            ++a;
        }
    }
}

// ---- drawing points ---------------------------------------------------------

void QxNurbsCurveFigure::updateDrawPoints() {
    const QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    drawPoints.clear();
    if (getPartCount() == 0)
        return;
    const int p = curve->getDegree();
    const int S = static_cast<int>(curve->getKnotCount()) - 2 * p - 1;
    if (S <= 0)
        return;
    // At least one point per span, because D is a divisor further down.
    const int D = std::max(drawPrecision, 1);
    // Neighbouring spans share their end point, so only the last span needs one extra: 4 spans at
    // 10 points make 41 points, or 123 floats. Spans of zero length get their D points too, so
    // that span s always starts at point s * D, as the drawer expects.
    const std::size_t total = (static_cast<std::size_t>(S) * D + 1) * 3;
    // The buffer gets its full size before the work is divided. Workers then write to separate
    // spans of it, and no reallocation can move it under them.
    drawPoints.assign(total, 0.0f);

    const std::vector<double>& knots = curve->getKnotVector();
    const double* knot = knots.data();
    // With ordered knots a point inside its span's interval takes that span
    // without a search.
    const bool ordered = isOrderedKnotVector(knots, p);
    float* out = drawPoints.data();
    // Points written per span; a failed evaluation leaves the span short.
    std::vector<int> written(static_cast<std::size_t>(S), 0);
    int* writtenOut = written.data();

    // Small curves stay below the threshold, where sharing out the work would not pay.
    const bool worthTeam = static_cast<long>(S) * D >= QxParallelWork::kEvaluationItems;
    QxParallelFor::ranges(S, worthTeam, [&](int firstSpan, int endSpan) {
        // The spans' points a run of parameters at a time; a run may cross
        // spans, each point going to its own span's slots.
        constexpr int run = 32;
        double ts[run];
        int spans[run];
        int owners[run];
        double xyz[3 * run];
        bool found[run];
        int length = 0;
        const auto evaluate = [&] {
            // Evaluates the collected parameters in one call. ts, spans and owners are parallel
            // arrays, and only their first length entries hold data.
            curve->getPositions3D(ts, spans, length, xyz, found);
            for (int k = 0; k < length; ++k) {
                if (!found[k])
                    continue;
                const int s = owners[k];
                // The slot follows the number of points written so far, not k, so a span with
                // failures stays packed at its front and its gaps gather at its end, where the
                // last loop fills them.
                float* slot = out + (static_cast<std::size_t>(s) * D + writtenOut[s]) * 3;
                slot[0] = static_cast<float>(xyz[3 * k]);
                slot[1] = static_cast<float>(xyz[3 * k + 1]);
                slot[2] = static_cast<float>(xyz[3 * k + 2]);
                ++writtenOut[s];
            }
            length = 0;
        };
        for (int s = firstSpan; s < endSpan; ++s) {
            const double ta = knot[p + s];
            const double tb = knot[p + s + 1];
            const int count = s == S - 1 ? D + 1 : D;
            for (int k = 0; k < count; ++k) {
                // For a span from 1 to 2 with D = 10, k = 3 gives 1.3. Only the last span reaches
                // k = D, its end knot.
                const double t = k * (tb - ta) / D + ta;
                ts[length] = t;
                spans[length] = ordered ? findKnotSpanNear(knots, t, p, p + s)
                                        : findKnotSpan(knots, t, p);
                owners[length] = s;
                // A full run is evaluated at once, which sets length back to 0 before the next
                // entry is stored.
                if (++length == run)
                    evaluate();
            }
        }
        // The remainder, shorter than a full run, must be evaluated too or the last points of this
        // worker's range would be missing.
        if (length > 0)
            evaluate();
    });

    // Slots left by failed evaluations repeat the point before them, so no
    // drawn or rendered point is left unset.
    for (int s = 0; s < S; ++s) {
        const int count = s == S - 1 ? D + 1 : D;
        const std::size_t first = static_cast<std::size_t>(s) * D;
        for (int k = written[static_cast<std::size_t>(s)]; k < count; ++k) {
            const std::size_t at = first + static_cast<std::size_t>(k);
            // The first point of all has none before it and keeps the zeros from assign. Going
            // upwards means each later gap copies a slot that is already filled.
            if (at == 0)
                continue;
            std::copy_n(out + (at - 1) * 3, 3, out + at * 3);
        }
    }
}

// The number of segments, one less than the number of stored points: 40 for 41 points. It is
// worked out from the current drawPrecision, so it agrees with drawPoints only when
// updateDrawPoints has run with that value.
int QxNurbsCurveFigure::getDrawPointCount() const {
    const QxNurbsCurve* curve = getCurve();
    if (curve == nullptr || drawPoints.empty())
        return 0;
    const int S = static_cast<int>(curve->getKnotCount()) - 2 * curve->getDegree() - 1;
    return S > 0 ? S * std::max(drawPrecision, 1) : 0;
}

void QxNurbsCurveFigure::getControlPointPositions3D(std::vector<Qx3DPoint>& out) const {
    out.clear();
    if (const QxNurbsCurve* curve = getCurve())
        for (const Qx4DPoint& p : curve->getControlPoints())
            out.push_back(cartesian(p));
}

// ---- boxes ------------------------------------------------------------------

void QxNurbsCurveFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    const QxNurbsCurve* curve = getCurve();
    if (curve == nullptr) {
        emptyBox(maxX, maxY, maxZ, minX, minY, minZ);
        return;
    }
    // The radius is added after the transformation, so a scale in m changes the curve's box but
    // not the margin around it.
    curve->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, radius);
}

void QxNurbsCurveFigure::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    const QxNurbsCurve* curve = getCurve();
    if (curve == nullptr) {
        emptyBox(maxX, maxY, maxZ, minX, minY, minZ);
        return;
    }
    curve->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, radius);
}

// Figures hold world coordinates (a member's world matrix is the identity),
// so the world box is the figure's own box, tube radius included.
void QxNurbsCurveFigure::updateWorldRenderBox() {
    auto box = std::make_unique<std::array<float, 6>>();
    double b[6];
    // The six values are stored as the three maxima followed by the three minima, the layout
    // getWorldBoundingBox reads back.
    getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 6; ++k)
        (*box)[static_cast<std::size_t>(k)] = static_cast<float>(b[k]);
    worldBoxCache = std::move(box);
}

void QxNurbsCurveFigure::releaseCache() {
    worldBoxCache.reset();
}

void QxNurbsCurveFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    // The stored box is returned without a check against the curve, and refresh does not renew it.
    // After a change, updateWorldRenderBox or releaseCache has to run before this gives the new
    // extent.
    if (worldBoxCache) {
        for (int k = 0; k < 3; ++k) {
            max[k] = (*worldBoxCache)[static_cast<std::size_t>(k)];
            min[k] = (*worldBoxCache)[static_cast<std::size_t>(k + 3)];
        }
        return;
    }
    double b[6];
    getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 3; ++k) {
        max[k] = static_cast<float>(b[k]);
        min[k] = static_cast<float>(b[k + 3]);
    }
}

// ---- QxModelFigure ----------------------------------------------------------

void QxNurbsCurveFigure::setShape(Qx3DFigure* newShape) {
    // Ownership is taken at once, so a shape of the wrong type is deleted when it is refused. The
    // figure is then left without a curve, just as after passing null.
    std::unique_ptr<Qx3DFigure> owned(newShape);
    if (owned && dynamic_cast<QxNurbsCurve*>(owned.get()) == nullptr)
        owned.reset();
    shape = std::move(owned);
    // Part numbers refer to the knots of the old curve and cannot be carried over to the new one.
    partSelection.clear();
    updateDrawPoints();
    updateCreaseParts();
}

void QxNurbsCurveFigure::copyAttributes(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxNurbsCurveFigure*>(&source);
    if (other == nullptr)
        return;
    showCurve = other->showCurve;
    showControlPolygon = other->showControlPolygon;
    drawPrecision = other->drawPrecision;
    radius = other->radius;
    hasCentre = other->hasCentre;
    centre = other->centre;
}

// Delays the box updates in refresh while many edits follow one another. It is a flag and not a
// counter, so with nested pairs the first endChange ends the delay.
void QxNurbsCurveFigure::beginChange() {
    inChange = true;
}

void QxNurbsCurveFigure::endChange() {
    inChange = false;
    if (QxNurbsCurve* c = getCurve())
        c->updateBoundingBox();
}

void QxNurbsCurveFigure::updateShape() {}

bool QxNurbsCurveFigure::transform(const Qx3DTMatrix& m) {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return false;
    curve->transform(m);
    refresh();
    return true;
}

// The flags are computed once for the whole edit. They come from the knots, so moving control
// points does not make them out of date, and setControlPointPositions reuses them on each step.
void QxNurbsCurveFigure::beginInteractiveEdit() {
    interactiveEdit = true;
    markOnCurveControlPoints();
}

void QxNurbsCurveFigure::endInteractiveEdit() {
    interactiveEdit = false;
    onCurveFlags.clear();
}

// Turns the part selection into one flag per control point. An open cubic with 7 points has 5
// parts: part 0 marks points 0 and 1, parts 1 to 3 mark points 2 to 4, and part 4 marks points 5
// and 6.
std::vector<bool> QxNurbsCurveFigure::markSelectedControlPoints() const {
    const QxNurbsCurve* curve = getCurve();
    const int n = pointCountOf(curve);
    std::vector<bool> marked(static_cast<std::size_t>(n), false);
    if (n == 0)
        return marked;
    const int p = curve->getDegree();
    const int c = getPartCount();
    const bool closed = curve->isClosed();
    // Wraps the index in both directions, since C++ gives a negative remainder for a negative
    // index. On a closed curve of degree 1, part 0 gives -1, which becomes n - 1.
    auto mark = [&](int index) { marked[static_cast<std::size_t>(((index % n) + n) % n)] = true; };
    // The shorter of the two lengths is used, so a selection list that is empty or out of date is
    // never read past its end.
    const int size = std::min(c, static_cast<int>(partSelection.size()));
    for (int i = 0; i < size; ++i) {
        if (!partSelection[static_cast<std::size_t>(i)])
            continue;
        if (closed) {
            mark(i + p - 2);
        } else if (i == 0) {
            mark(0);
            mark(1);
        } else if (i == c - 1) {
            mark(c + p - 3);
            mark(c + p - 2);
        } else {
            mark(i + p - 2);
        }
    }
    return marked;
}

bool QxNurbsCurveFigure::getSelectedControlPoints(std::vector<QxControlPoint*>& points,
                                                  bool option) {
    // A figure selected as a whole gives handles for all its points, added to whatever the list
    // already holds. The part route below clears the list first.
    if (isSelected()) {
        collectControlPoints(points, option);
        return true;
    }
    if (!isVisible())
        return false;
    points.clear();
    QxNurbsCurve* curve = getCurve();
    const int n = pointCountOf(curve);
    if (n == 0)
        return false;
    const int p = curve->getDegree();
    const int c = getPartCount();
    const bool closed = curve->isClosed();
    // Two parts can lead to the same point: on an open quadratic of one span, part 0 gives points
    // 0 and 1 and part 1 gives points 1 and 2. The flags keep point 1 from getting two handles.
    std::vector<bool> handed(static_cast<std::size_t>(n), false);
    const std::vector<Qx4DPoint>& cps = curve->getControlPoints();
    auto hand = [&](int index) {
        const int i = ((index % n) + n) % n;
        if (handed[static_cast<std::size_t>(i)])
            return;
        handed[static_cast<std::size_t>(i)] = true;
        // The handle is created with new and passed out as a raw pointer; this figure keeps no
        // record of it. It is given the address of an element in the curve's own point vector.
        points.push_back(new QxNurbsControlPoint(i, this, &cps[static_cast<std::size_t>(i)]));
    };
    const int size = std::min(c, static_cast<int>(partSelection.size()));
    for (int i = 0; i < size; ++i) {
        if (!partSelection[static_cast<std::size_t>(i)])
            continue;
        if (closed) {
            hand(i + p - 2);
        } else if (i == 0) {
            hand(0);
            hand(1);
        } else if (i == c - 1) {
            hand(c + p - 3);
            hand(c + p - 2);
        } else {
            hand(i + p - 2);
        }
    }
    return !points.empty();
}

// Replaces the list with one handle per control point in index order, each flagged as selected or
// not from the part selection. collectControlPoints adds to the list instead and sets no flags.
void QxNurbsCurveFigure::getControlPoints(std::vector<QxControlPoint*>& points) {
    points.clear();
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    const std::vector<bool> marked = markSelectedControlPoints();
    const std::vector<Qx4DPoint>& cps = curve->getControlPoints();
    for (std::size_t i = 0; i < cps.size(); ++i) {
        auto* handle = new QxNurbsControlPoint(static_cast<int>(i), this, &cps[i]);
        handle->setSelected(marked[i]);
        points.push_back(handle);
    }
}

void QxNurbsCurveFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    const std::vector<Qx4DPoint>& cps = curve->getControlPoints();
    for (std::size_t i = 0; i < cps.size(); ++i)
        points.push_back(new QxNurbsControlPoint(static_cast<int>(i), this, &cps[i]));
}

bool QxNurbsCurveFigure::canSelectParts() const {
    return !isSelected();
}

bool QxNurbsCurveFigure::hasParts() const {
    return true;
}

// Averages only the border of the marked points, not all of them. With points 2, 3 and 4 marked,
// point 3 has two marked neighbours and is left out, so the result is the middle of 2 and 4.
// result is written only when true is returned.
bool QxNurbsCurveFigure::getSelectedPartsCentre(Qx3DPoint& result) const {
    if (isSelected())
        return false;
    const QxNurbsCurve* curve = getCurve();
    const int n = pointCountOf(curve);
    if (n == 0)
        return false;
    const std::vector<bool> marked = markSelectedControlPoints();
    const bool closed = curve->isClosed();
    Qx3DPoint sum(0, 0, 0);
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        if (!marked[static_cast<std::size_t>(i)])
            continue;
        // A missing neighbour at an open end counts as marked.
        const bool prevMarked = i > 0 ? marked[static_cast<std::size_t>(i - 1)]
                                      : (closed ? marked[static_cast<std::size_t>(n - 1)] : true);
        const bool nextMarked =
            i < n - 1 ? marked[static_cast<std::size_t>(i + 1)] : (closed ? marked[0] : true);
        if (prevMarked && nextMarked)
            continue;
        sum += cartesian(curve->getControlPoints()[static_cast<std::size_t>(i)]);
        ++counted;
    }
    // When every point is marked there is no border, so there is no centre to give.
    if (counted == 0)
        return false;
    result = sum * (1.0 / counted);
    return true;
}

// Adds to the list without clearing it, unlike getControlPointPositions3D.
void QxNurbsCurveFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    if (const QxNurbsCurve* curve = getCurve())
        for (const Qx4DPoint& p : curve->getControlPoints())
            vertices.push_back(cartesian(p));
}

// The copy is created with new and is not kept here, so it belongs to the caller.
Qx3DFigure* QxNurbsCurveFigure::newShapeCopy() const {
    const QxNurbsCurve* curve = getCurve();
    return curve ? new QxNurbsCurve(*curve) : nullptr;
}

QxDrawer* QxNurbsCurveFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxNurbsCurveDrawer>(0, this);
    return drawer.get();
}

// One drawer, owned by the figure, serves this method and getDrawer. A change of mode therefore
// shows in pointers handed out earlier, and getDrawer returns the drawer with the mode last set.
QxDrawer* QxNurbsCurveFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxNurbsCurveDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxNurbsCurveFigure::move(const Qx3DPoint& d) {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    curve->transform(translationMatrix(d));
    // The stored centre is separate from the curve data, so it has to be shifted along with it.
    if (hasCentre)
        centre += d;
    refresh();
}

void QxNurbsCurveFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    // The same matrix turns the curve and the centre, which keeps the two in step.
    const Qx3DTMatrix m = rotationAboutPivot(r, pivot);
    curve->transform(m);
    if (hasCentre)
        centre = centre.transformed(m);
    refresh();
}

QxUndoRecord* QxNurbsCurveFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The backup is created before the points are mapped, because it has to hold the shape as it
    // was.
    auto* record = new QxShapeBackupRecord(this);
    if (QxNurbsCurve* curve = getCurve())
        mapControlPoints(*curve, m);
    if (hasCentre)
        centre = centre.transformed(m);
    refresh();
    return record;
}

void QxNurbsCurveFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                             const std::vector<int>& indices, bool carryLinked) {
    // setControlPointPositions may replace the lists it is given, so it works on copies and the
    // caller's constant lists stay as they are.
    std::vector<Qx3DPoint> o = offsets;
    std::vector<int> i = indices;
    setControlPointPositions(o, i, carryLinked);
}

// Adds offsets to control points; the values are moves, not absolute positions. With keepTangents,
// handles beside on-curve points are carried along and both lists are replaced by the full set of
// moves, which unmoveControlPoints needs in order to reverse the edit.
void QxNurbsCurveFigure::setControlPointPositions(std::vector<Qx3DPoint>& offsets,
                                                  std::vector<int>& indices, bool keepTangents) {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    // Outside an interactive edit nobody has prepared the flags, so they are made for this call
    // and dropped at its end.
    if (!interactiveEdit)
        markOnCurveControlPoints();
    const int n = pointCountOf(curve);

    // This block only works out the moves and changes nothing in the curve. Each rotation is thus
    // measured from the old positions, whatever the order of the points.
    if (keepTangents && n > 0) {
        const bool closed = curve->isClosed();
        // Entry of each moved point; a later entry for the same index wins.
        std::vector<int> entry(static_cast<std::size_t>(n), -1);
        const std::size_t entries = std::min(offsets.size(), indices.size());
        for (std::size_t k = 0; k < entries; ++k)
            if (indices[k] >= 0 && indices[k] < n)
                entry[static_cast<std::size_t>(indices[k])] = static_cast<int>(k);
        auto moved = [&](int j) { return entry[static_cast<std::size_t>(j)] >= 0; };
        auto offsetOf = [&](int j) {
            return offsets[static_cast<std::size_t>(entry[static_cast<std::size_t>(j)])];
        };
        auto onCurve = [&](int j) {
            return static_cast<std::size_t>(j) < onCurveFlags.size() &&
                   onCurveFlags[static_cast<std::size_t>(j)];
        };
        auto position = [&](int j) {
            return cartesian(curve->getControlPoints()[static_cast<std::size_t>(j)]);
        };
        // The offset that turns handle h about q as q -> f turns into q -> f + d.
        // False when the turn has no axis: the handle stays.
        auto rotationOffset = [&](int h, int q, int f, Qx3DPoint& out) {
            // With q at (0, 0), f at (1, 0) and an offset of (0, 1), the direction turns by 45
            // degrees. A handle at (-1, 0) then goes to about (-0.707, -0.707), so out is about
            // (0.293, -0.707). The handle keeps its distance from q.
            const Qx3DPoint pq = position(q);
            const Qx3DPoint u = position(f) - pq;
            const Qx3DPoint v = position(f) + offsetOf(f) - pq;
            const Qx3DPoint axis = Qx3DPoint::cross(u, v);
            // A zero cross product means f moved along its own line through q, or one of the two
            // directions has no length.
            if (isNearZero(axis))
                return false;
            // Rounding can push the product of two unit vectors slightly past 1, where acos would
            // return NaN.
            const double c = std::clamp(Qx3DPoint::dot(u.normalized(), v.normalized()), -1.0, 1.0);
            Qx3DTMatrix r;
            if (!makeAxisRotationMatrix(r, std::acos(c), axis.normalized()))
                return false;
            const Qx3DPoint ph = position(h);
            out = ph.transformed(rotationAboutPivot(r, pq)) - ph;
            return true;
        };

        std::vector<Qx3DPoint> newOffsets;
        std::vector<int> newIndices;
        auto append = [&](const Qx3DPoint& d, int j) {
            newOffsets.push_back(d);
            newIndices.push_back(j);
        };
        for (int j = 0; j < n; ++j) {
            if (moved(j)) {
                append(offsetOf(j), j);
                continue;
            }
            // An on-curve point that was not moved stays put; it is the pivot for its handles.
            if (onCurve(j))
                continue;
            const int prev = j == 0 ? n - 1 : j - 1;
            const int next = j == n - 1 ? 0 : j + 1;
            // On an open curve point 0 has no point before it, and the wrapped prev must not be
            // used.
            if ((j > 0 || closed) && onCurve(prev)) {
                // The on-curve point moved, so its handle takes the same offset and the tangent
                // keeps its direction and length.
                if (moved(prev)) {
                    append(offsetOf(prev), j);
                    continue;
                }
                const int far = prev == 0 ? n - 1 : prev - 1;
                // The handle on the other side of the on-curve point moved, so this one turns with
                // it. For j = 1 on an open curve, far would wrap to the last point, which the j >
                // 1 test rules out.
                if ((j > 1 || closed) && moved(far)) {
                    Qx3DPoint d;
                    if (rotationOffset(j, prev, far, d))
                        append(d, j);
                    // The preceding side has settled this handle, even if no turn was found, so
                    // the following side is not tried as well.
                    continue;
                }
            }
            if (!(j == n - 1 && !closed) && onCurve(next)) {
                if (moved(next)) {
                    append(offsetOf(next), j);
                    continue;
                }
                const int far = next == n - 1 ? 0 : next + 1;
                // Mirror of the case above: for the last two points of an open curve, far would
                // lie beyond the end.
                if (!(j >= n - 2 && !closed) && moved(far)) {
                    Qx3DPoint d;
                    if (rotationOffset(j, next, far, d))
                        append(d, j);
                }
            }
        }
        // The caller gets the enlarged lists back, with one entry per moved point in rising index
        // order.
        offsets = std::move(newOffsets);
        indices = std::move(newIndices);
    }

    const std::size_t entries = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < entries; ++k) {
        // The first bad index ends the whole pass. unmoveControlPoints stops at the same entry, so
        // both treat the same points.
        if (indices[k] < 0 || indices[k] >= n)
            break;
        offsetControlPoint(*curve, indices[k], offsets[k]);
    }
    refresh();
    if (!interactiveEdit)
        onCurveFlags.clear();
}

// Reverses setControlPointPositions when given the lists as that call left them. The carried
// handles have entries of their own there, so no tangent work is repeated.
void QxNurbsCurveFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                             const std::vector<int>& indices) {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    const int n = pointCountOf(curve);
    const std::size_t entries = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < entries; ++k) {
        if (indices[k] < 0 || indices[k] >= n)
            break;
        offsetControlPoint(*curve, indices[k], -offsets[k]);
    }
    refresh();
}

// Moves points with a fall-off: every control point gets the summed influence of the given moves
// at its own position. On return the lists hold the points really moved and their summed offsets,
// which unmoveControlPoints can take back.
void QxNurbsCurveFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                           std::vector<int>& indices,
                                           const QxInfluenceFunction& influence) {
    QxNurbsCurve* curve = getCurve();
    if (curve == nullptr)
        return;
    const int n = pointCountOf(curve);
    // The moved points' positions before anything moves.
    std::vector<Qx3DPoint> origins;
    std::vector<Qx3DPoint> moves;
    const std::size_t entries = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < entries; ++k) {
        // A bad index is skipped here and later entries still count, whereas the two methods above
        // stop at it.
        if (indices[k] < 0 || indices[k] >= n)
            continue;
        origins.push_back(
            cartesian(curve->getControlPoints()[static_cast<std::size_t>(indices[k])]));
        moves.push_back(offsets[k]);
    }
    std::vector<Qx3DPoint> resultOffsets;
    std::vector<int> resultIndices;
    const QxInfluenceSum spread(influence, moves, origins);
    for (int i = 0; i < n; ++i) {
        const Qx3DPoint position =
            cartesian(curve->getControlPoints()[static_cast<std::size_t>(i)]);
        // The sum is taken at the point's old position, since point i is moved only after this.
        // The origins are copies, so earlier moves in this loop do not disturb them.
        const Qx3DPoint sum = spread.at(position);
        if (isNearZero(sum))
            continue;
        offsetControlPoint(*curve, i, sum);
        resultOffsets.push_back(sum);
        resultIndices.push_back(i);
    }
    offsets = std::move(resultOffsets);
    indices = std::move(resultIndices);
    refresh();
}

QxModelFigure* QxNurbsCurveFigure::clone() const {
    return new QxNurbsCurveFigure(*this);
}

void QxNurbsCurveFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxNurbsCurveFigure*>(&source);
    // Assigning to itself is left out because copyDisplayAttributes would otherwise clear this
    // figure's selection and edit state.
    if (other == nullptr || other == this)
        return;
    assignBase(source);
    copyDisplayAttributes(*other);
    updateDrawPoints();
    updateCreaseParts();
}

void QxNurbsCurveFigure::reverse() {
    // Part numbers run the other way after a reversal, so the old selection would point at
    // different knots.
    partSelection.clear();
    if (QxNurbsCurve* curve = getCurve())
        curve->reverse();
    updateDrawPoints();
    updateCreaseParts();
}

// ---- cut by knot insertion --------------------------------------------------

QxCompoundUndoRecord* QxNurbsCurveFigure::cutByLine(std::vector<int>&, int,
                                                    const std::vector<Qx3DPoint>& cuttingSegments,
                                                    bool, QxFigureViewServices*,
                                                    QxDocumentServices*) {
    // Inserts a knot where the curve crosses a drawn line on the screen. The crossings are sought
    // on a projected copy and the knots inserted in the real curve afterwards. Returns null, with
    // the figure unchanged, when there is no crossing, no camera or no usable curve.
    QxNurbsCurve* curve = getCurve();
    const QxCamera* camera = getActiveViewCamera();
    // Points come in pairs and the first point of each pair is a corner of the line. Six points
    // give corners 0, 2 and 4 and so two segments; fewer than two pairs give none.
    const std::size_t lineCount = cuttingSegments.size() / 2;
    if (curve == nullptr || curve->isEmpty() || camera == nullptr || lineCount < 2)
        return nullptr;

    // The curve as seen on the screen: projected control points, same knots.
    const int n = pointCountOf(curve);
    const int p = curve->getDegree();
    const std::vector<double>& knot = curve->getKnotVector();
    const int K = static_cast<int>(knot.size());
    std::vector<Qx4DPoint> screenPoints;
    screenPoints.reserve(static_cast<std::size_t>(n));
    for (const Qx4DPoint& cp : curve->getControlPoints()) {
        double x = 0.0;
        double y = 0.0;
        camera->worldToScreen(cartesian(cp), x, y);
        // The weight is multiplied in again so that the projected curve has the same weights and
        // knots. A parameter found on it is then used on the real curve as it is.
        screenPoints.emplace_back(x * cp.w, y * cp.w, 0.0, cp.w);
    }
    QxNurbsCurve screen;
    if (!screen.init(p, knot, screenPoints, curve->isClosed(), false))
        return nullptr;
    screen.updateBoundingBox();
    double bMaxX, bMaxY, bMaxZ, bMinX, bMinY, bMinZ;
    screen.getBoundingBox(bMaxX, bMaxY, bMaxZ, bMinX, bMinY, bMinZ);
    // The domain runs from knot p to knot K - p - 1; the search starts are spread over it.
    const double t0 = knot[static_cast<std::size_t>(p)];
    const double t1 = knot[static_cast<std::size_t>(K - p - 1)];

    std::vector<double> cuts;
    for (std::size_t k = 0; k + 1 < lineCount; ++k) {
        double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
        camera->worldToScreen(cuttingSegments[2 * k], ax, ay);
        camera->worldToScreen(cuttingSegments[2 * k + 2], bx, by);
        const Qx3DPoint a(ax, ay, 0.0);
        const Qx3DPoint b(bx, by, 0.0);
        // Integer pixel rectangle of the segment against the screen curve's box.
        const double rMinX = std::min(std::trunc(ax), std::trunc(bx));
        const double rMaxX = std::max(std::trunc(ax), std::trunc(bx));
        const double rMinY = std::min(std::trunc(ay), std::trunc(by));
        const double rMaxY = std::max(std::trunc(ay), std::trunc(by));
        if (rMaxX < bMinX || rMinX > bMaxX || rMaxY < bMinY || rMinY > bMaxY)
            continue;
        const Qx3DSegment segment(a, b);
        double best = emptyBoxValue;
        double bestT = 0.0;
        bool found = false;
        // Refinement finds one crossing near its start, so it is tried from n + 1 evenly spaced
        // parameters. With n = 4 on a domain from 0 to 2 these are 0, 0.5, 1, 1.5 and 2.
        for (int s = 0; s <= n; ++s) {
            double t = t0 + s * (t1 - t0) / n;
            if (!refineCurveLineIntersection(segment, screen, t))
                continue;
            Qx3DPoint q;
            if (!screen.getPosition3D(t, q))
                continue;
            q.z = 0.0;
            // The refinement may end on the segment's line but outside its two ends, and such a
            // point is no crossing.
            if (!isPointOnSegment(segment, q))
                continue;
            // Of several crossings on one segment only the one nearest its start a is kept, so a
            // segment adds at most one knot.
            const double d = (q - a).length();
            if (d < best) {
                best = d;
                bestT = t;
                found = true;
            }
        }
        if (found)
            cuts.push_back(bestT);
    }
    if (cuts.empty())
        return nullptr;

    auto* record = new QxCompoundUndoRecord();
    // The backup goes into the record before the first insertion, while the curve still has its
    // old knots and points.
    record->addRecord(new QxShapeBackupRecord(this));
    // Inserting a knot leaves the form of the curve as it is and adds a part and a control point.
    // This waits until the search is over because the search reads the curve's own knot vector by
    // reference.
    for (double t : cuts)
        insertKnot(*curve, t, 1);
    curve->updateBoundingBox();
    // The new knots shift the part numbers, so the old selection no longer fits.
    partSelection.clear();
    updateDrawPoints();
    updateCreaseParts();
    if (group != nullptr)
        group->updateMemberEntry(this);
    return record;
}

// ---- rendering tubes --------------------------------------------------------

void QxNurbsCurveFigure::setupTubeSegment(QxCurveTubeSegment& tube, bool& startOpen, bool& endOpen,
                                          Qx3DPoint& startNormal, Qx3DPoint& endNormal,
                                          std::uint8_t& flags, int a) const {
    // Prepares segment a of the polyline as a tube piece: its two ends and the normals of the
    // planes that cut it there. An index out of range leaves only flags set.
    flags = 3;
    const QxNurbsCurve* curve = getCurve();
    const int N = getDrawPointCount();
    if (curve == nullptr || a < 0 || a >= N)
        return;
    auto point = [&](int i) {
        const float* f = drawPoints.data() + static_cast<std::size_t>(i) * 3;
        return Qx3DPoint(f[0], f[1], f[2]);
    };
    const Qx3DPoint pa = point(a);
    const Qx3DPoint pb = point(a + 1);
    tube.start = pa;
    tube.end = pb;
    // A segment of no length has no direction, so only its ends are given; the open flags and the
    // normals are not written.
    if (pa == pb)
        return;
    const bool closed = curve->isClosed();
    auto coincide = [](const Qx3DPoint& x, const Qx3DPoint& y) {
        return x.equals(y, geometricTolerance);
    };

    // Previous distinct point before a.
    startOpen = !closed && a == 0;
    Qx3DPoint previous;
    if (!startOpen) {
        // On a closed curve point N is the same place as point 0, so the point before segment 0 is
        // N - 1 and not N.
        int i = a == 0 ? N - 1 : a - 1;
        previous = point(i);
        if (coincide(previous, pa) && N > 1) {
            // Points that coincide give no direction, so the search goes further back. The step
            // limit ends it even when all points lie in one place.
            for (int step = 0; step < N - 1; ++step) {
                if (i == 0) {
                    if (!closed)
                        break;
                    i = N - 1;
                } else {
                    --i;
                }
                previous = point(i);
                if (!coincide(previous, pa))
                    break;
            }
        }
    }
    // Next distinct point after a + 1.
    endOpen = !closed && a == N - 1;
    Qx3DPoint next;
    if (!endOpen) {
        // From the last segment of a closed curve the next point is 1, because its end N already
        // stands for point 0.
        int i = a == N - 1 ? 1 : a + 2;
        next = point(i);
        if (coincide(next, pb)) {
            flags &= static_cast<std::uint8_t>(~2u);
            for (int step = 0; step < N - 1; ++step) {
                // Reaching N wraps to 1 for the same reason; going to 0 would visit the same place
                // twice.
                if (i == N) {
                    if (!closed)
                        break;
                    i = 1;
                } else {
                    ++i;
                }
                next = point(i);
                if (!coincide(next, pb))
                    break;
            }
        }
    }
    // Each normal points out of the segment along the bisector at the joint. For points (0, 0),
    // (1, 0), (1, 1) the first segment's end normal is about (0.707, 0.707) and the second's start
    // normal its opposite, so both tubes are cut by one plane. At an open end the cut is square to
    // the segment.
    const Qx3DPoint m = (pb - pa).normalized();
    startNormal = startOpen ? -m : ((previous - pa).normalized() - m).normalized();
    endNormal = endOpen ? m : ((next - pb).normalized() + m).normalized();
}

/*
 * Keeps a curve metaball and the document's field in step while the curve is edited. Whole-figure
 * changes go through changeCurve and control-point moves through moveWithRegion, which reports
 * just the box it touches. Both take the old shape out of the field first, then change the curve,
 * refresh its draw points, box and arcs, and put it back. While inChange is set, the box, the arcs
 * and the return to the field wait for endChange. Corner flags on break points are derived from
 * the knots, and the corner marks on control points are derived from those flags.
 */
#include "metaball/QxMetaCurveFigure.h"
#include "geometry/QxParallelWork.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/curves/QxNurbsControlPoint.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaCurveDrawer.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurvePropertyForm.h"
#include "metaball/QxMetaCurveUndoRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// Knots no further than this from the first knot of a run count as the same knot when corners are
// looked for.
constexpr double knotRunTolerance = 5e-05;

Qx3DPoint controlPoint3D(const QxNurbsCurve& curve, int index) {
    Qx3DPoint p;
    curve.getControlPoint3D(static_cast<unsigned>(index), p);
    return p;
}

} // namespace

QxMetaCurveFigure::QxMetaCurveFigure() = default;

// The base is built empty and copyFrom fills it, so construction and assignment share one path.
QxMetaCurveFigure::QxMetaCurveFigure(const QxMetaCurveFigure& other) : QxMetaFigure() {
    copyFrom(other);
}

QxMetaCurveFigure::~QxMetaCurveFigure() = default;

QxMetaCurveElement* QxMetaCurveFigure::getElement() const {
    // The unchecked cast relies on setShape, which adopts nothing but curve elements; null stays
    // null.
    return static_cast<QxMetaCurveElement*>(shape.get());
}

QxMetaElement* QxMetaCurveFigure::getMetaElement() const {
    return getElement();
}

void QxMetaCurveFigure::setShape(Qx3DFigure* newShape) {
    // The old element must leave the field while it still exists, before the base takes the new
    // one.
    withdrawIf(isRegistered());
    auto* element = dynamic_cast<QxMetaCurveElement*>(newShape);
    if (element == nullptr && newShape != nullptr)
        delete newShape; // ownership was passed; only curve elements are adopted
    // For null or a figure of another type this passes null, so the figure ends up without an
    // element.
    QxModelFigure::setShape(element);
    if (element != nullptr)
        element->owner = this;
    // A change or suspension begun with the former shape must not hold back the new one.
    inChange = false;
    suspended = false;
    updateDrawPoints();
    updateCornerBreakPoints();
    readdIf(isRegistered());
}

// Takes over the sampling density alone; drawPoints follows at the next updateDrawPoints.
void QxMetaCurveFigure::copyAttributes(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const QxMetaCurveFigure*>(&source))
        divisions = other->divisions;
}

void QxMetaCurveFigure::copyFrom(const QxMetaCurveFigure& other) {
    // Copying onto itself would replace the shape being read.
    if (&other == this)
        return;
    withdrawIf(isRegistered());
    assignBase(other);
    // An element copy carries the owner of its source, so it has to be pointed at this figure
    // before it is put back into the field.
    if (QxMetaCurveElement* element = getElement())
        element->owner = this;
    inChange = false;
    suspended = false;
    divisions = other.divisions;
    drawCurve = other.drawCurve;
    drawControlPolygon = other.drawControlPolygon;
    updateDrawPoints();
    updateCornerBreakPoints();
    readdIf(isRegistered());
}

// A source of another type is ignored without notice.
void QxMetaCurveFigure::assign(const QxModelFigure& source) {
    if (const auto* other = dynamic_cast<const QxMetaCurveFigure*>(&source))
        copyFrom(*other);
}

QxModelFigure* QxMetaCurveFigure::clone() const {
    return new QxMetaCurveFigure(*this);
}

// The caller owns the result. The element's copy constructor also fits its arcs, so the copy can
// be sampled at once.
Qx3DFigure* QxMetaCurveFigure::newShapeCopy() const {
    const QxMetaCurveElement* element = getElement();
    return element ? new QxMetaCurveElement(*element) : nullptr;
}

// Made at the first request and kept; the figure owns it, so callers must not delete it.
QxDrawer* QxMetaCurveFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxMetaCurveDrawer>(0, this);
    return drawer.get();
}

QxDrawer* QxMetaCurveFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxMetaCurveDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

// Sets inField even while suspended, so the wish to take part is remembered although nothing is
// sent yet. The colour is taken first so that the element joins with the current material.
void QxMetaCurveFigure::addToMetaSurface(QxDocumentServices* document) {
    takeMaterialColour();
    inField = true;
    // An approximation that cannot be made again for want of memory: the
    // element joins with its last one (a figure put back has not changed),
    // and the failure goes on to the caller.
    try {
        if (QxMetaCurveElement* element = getElement())
            element->rebuildApproximation();
    } catch (...) {
        if (!suspended)
            sendToField(1, document);
        throw;
    }
    if (!suspended)
        sendToField(1, document);
}

// Does the work that edits put off while inChange was set, once for all of them. Without an open
// change it does nothing.
void QxMetaCurveFigure::endChange() {
    if (!inChange)
        return;
    // Lowered first so that the steps below see a figure with no change open.
    inChange = false;
    withdrawIf(isRegistered());
    if (QxMetaCurveElement* element = getElement()) {
        // The box and the arcs must both match the new curve before the field reads them again.
        element->updateBoundingBox();
        element->rebuildApproximation();
    }
    readdIf(isRegistered());
}

// Runs an edit on the curve between leaving and rejoining the field; without an element the edit
// is not called. Draw points are refreshed even inside an open change, so the view follows a drag
// while the costlier arc fitting waits.
template <class Change> void QxMetaCurveFigure::changeCurve(Change&& change) {
    QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    // Read once, before anything changes, so that the figure is put back on the same condition on
    // which it was taken out.
    const bool registered = isRegisteredForGeometry();
    withdrawIf(registered);
    change(*element);
    updateDrawPoints();
    if (!inChange) {
        element->updateBoundingBox();
        element->rebuildApproximation();
        readdIf(registered);
    }
}

// Returns true even if there is no element and nothing moved.
bool QxMetaCurveFigure::transform(const Qx3DTMatrix& m) {
    changeCurve([&](QxMetaCurveElement& element) { element.transform(m); });
    return true;
}

// Moves the control points one by one and returns an undo record for the caller to own, or null
// without an element.
QxUndoRecord* QxMetaCurveFigure::transformWithUndo(const Qx3DTMatrix& m) {
    QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return nullptr;
    QxUndoRecord* record = nullptr;
    changeCurve([&](QxMetaCurveElement& e) {
        // Has to be made before the loop, while the figure still holds the old positions.
        record = new QxMetaCurveUndoRecord(*this);
        const int count = static_cast<int>(e.getControlPointCount());
        for (int i = 0; i < count; ++i)
            e.setControlPoint3D(static_cast<unsigned>(i), controlPoint3D(e, i).transformed(m));
    });
    return record;
}

void QxMetaCurveFigure::move(const Qx3DPoint& d) {
    transform(translationMatrix(d));
}

void QxMetaCurveFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

void QxMetaCurveFigure::reverse() {
    QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    // The direction has no bearing on the swept field, so the figure stays in it and keeps its
    // arcs. Draw points and corner flags are stored in curve order and must be renewed.
    element->reverse();
    updateDrawPoints();
    updateCornerBreakPoints();
}

// Corner marks made here last for the whole drag, so the repeated calls of
// setControlPointPositions share them instead of making their own each time.
void QxMetaCurveFigure::beginInteractiveEdit() {
    editing = true;
    markCornerControlPoints();
}

void QxMetaCurveFigure::endInteractiveEdit() {
    editing = false;
    cornerControlPoints.clear();
}

// Appends to the list without clearing it.
void QxMetaCurveFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    const QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    const int count = static_cast<int>(element->getControlPointCount());
    for (int i = 0; i < count; ++i)
        vertices.push_back(controlPoint3D(*element, i));
}

// The handles are new objects for the caller to take over. Each is given the address of its entry
// in the element's own array, so that array must stay in place while they are in use.
void QxMetaCurveFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    const QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    const std::vector<Qx4DPoint>& cps = element->getControlPoints();
    for (std::size_t i = 0; i < cps.size(); ++i)
        points.push_back(new QxNurbsControlPoint(static_cast<int>(i), this, &cps[i]));
}

// Lists the control points that belong to the break points, in part order and with repeats. An
// open cubic with 5 control points has 3 break points and gives 0, 1, 2, 3, 4, 3. A closed curve
// gives one index per break point.
std::vector<int> QxMetaCurveFigure::getPartControlPoints() const {
    std::vector<int> list;
    const QxMetaCurveElement* element = getElement();
    const int n = getBreakPointCount();
    if (element == nullptr || n <= 0)
        return list;
    const int d = element->getDegree();
    const int c = static_cast<int>(element->getControlPointCount());
    // Wraps in both directions: with 6 control points an index of -1 becomes 5 and 6 becomes 0.
    const auto add = [&](int index) { list.push_back(((index % c) + c) % c); };
    for (int p = 0; p < n; ++p) {
        if (!element->isClosed()) {
            if (p == 0) {
                add(0);
                add(1);
            }
            if (p == n - 1 && p > 0) {
                add(n + d - 3);
                add(n + d - 2);
            }
            if (p > 0)
                add(p + d - 2);
        } else {
            add(p + d - 2);
        }
    }
    return list;
}

bool QxMetaCurveFigure::getSelectedControlPoints(std::vector<QxControlPoint*>& points,
                                                 bool option) {
    // A figure selected as a whole hands out all its control points; otherwise it must be visible
    // and just the part points are given.
    if (selected) {
        collectControlPoints(points, option);
        return true;
    }
    const QxMetaCurveElement* element = getElement();
    if (!visible || element == nullptr)
        return false;
    // The part list names some control points twice; each gets one handle so
    // that a move tool does not move it twice.
    const std::vector<Qx4DPoint>& cps = element->getControlPoints();
    std::set<int> given;
    for (int index : getPartControlPoints())
        if (given.insert(index).second)
            points.push_back(new QxNurbsControlPoint(index, this, &cps[index]));
    return true;
}

void QxMetaCurveFigure::getControlPoints(std::vector<QxControlPoint*>& points) {
    // The list may already hold other figures' points, so part indices are counted from here.
    const std::size_t first = points.size();
    collectControlPoints(points, false);
    // No part selection of its own: every part counts as selected.
    for (int index : getPartControlPoints())
        if (first + index < points.size())
            points[first + index]->setSelected(true);
}

// Averages the control points at the edges of the listed runs and skips those with both neighbours
// listed. An open curve of degree 4 with 7 control points lists all but 2, so the centre is the
// mean of points 1 and 3. If nothing is left to average it returns false and leaves the centre
// alone.
bool QxMetaCurveFigure::getSelectedPartsCentre(Qx3DPoint& centre) const {
    const QxMetaCurveElement* element = getElement();
    if (selected || element == nullptr)
        return false;
    const std::vector<int> list = getPartControlPoints();
    const std::set<int> members(list.begin(), list.end());
    const int c = static_cast<int>(element->getControlPointCount());
    const bool closed = element->isClosed();
    const auto isMember = [&](int k) {
        if (k < 0 || k >= c) {
            if (!closed)
                return true; // beyond an open end
            k = ((k % c) + c) % c;
        }
        return members.count(k) > 0;
    };
    Qx3DPoint sum;
    int count = 0;
    for (int k : members) {
        if (isMember(k - 1) && isMember(k + 1))
            continue;
        sum += controlPoint3D(*element, k);
        ++count;
    }
    if (count == 0)
        return false;
    centre = sum * (1.0 / count);
    return true;
}

namespace {

// Figures hold world coordinates, so the group's world matrix is the
// identity here and the element's own box is its world box (zeros without
// an element).
std::array<float, 6> elementWorldBox(const QxMetaCurveElement* element) {
    std::array<float, 6> box{};
    if (element != nullptr) {
        double b[6];
        // Maxima come first and minima after them, the order in which getWorldBoundingBox takes
        // the array apart.
        element->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int k = 0; k < 6; ++k)
            box[k] = static_cast<float>(b[k]);
    }
    return box;
}

} // namespace

// Stores a snapshot that later edits do not alter; it holds until the next update or releaseCache.
void QxMetaCurveFigure::updateWorldRenderBox() {
    worldBoxCache = elementWorldBox(getElement());
}

void QxMetaCurveFigure::releaseCache() {
    worldBoxCache.reset();
}

void QxMetaCurveFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    // Outside a render there is no cache: the same box, computed now.
    const std::array<float, 6> box =
        worldBoxCache ? *worldBoxCache : elementWorldBox(getElement());
    for (int k = 0; k < 3; ++k) {
        max[k] = box[k];
        min[k] = box[3 + k];
    }
}

// Counts the knots of the usable range, repeats included. An open cubic with 8 knots has 2, its
// ends; with knots 0000 111 2222 it has 5. On a closed curve the last one coincides with the first
// and is left out.
int QxMetaCurveFigure::getBreakPointCount() const {
    const QxMetaCurveElement* element = getElement();
    if (element == nullptr || element->isEmpty())
        return 0;
    const int n = static_cast<int>(element->getKnotCount()) - 2 * element->getDegree() -
                  (element->isClosed() ? 1 : 0);
    return std::max(n, 0);
}

// Samples the curve into one strip of x, y, z floats, with divisions steps for each knot span.
// Repeated knots make spans of zero length that still get their points, so span s starts at point
// s * divisions unless an evaluation fails. Without a curve or with divisions below 1 the strip is
// empty.
void QxMetaCurveFigure::updateDrawPoints() {
    drawPoints.clear();
    const QxMetaCurveElement* element = getElement();
    if (element == nullptr || element->isEmpty() || divisions < 1)
        return;
    const int degree = element->getDegree();
    const std::vector<double>& k = element->getKnotVector();
    const int spans = static_cast<int>(k.size()) - 2 * degree - 1;
    if (spans < 1)
        return;
    // One extra point closes the strip: 3 spans of 4 divisions give 13 points.
    const int total = spans * divisions + 1;
    std::vector<float> points(static_cast<std::size_t>(total) * 3);
    std::vector<int> written(static_cast<std::size_t>(spans), 0);
    const int steps = divisions;
    // Spans can run at the same time because each writes to its own stretch of points and its own
    // counter, and merely reads the element.
    QxParallelFor::each(spans, total >= QxParallelWork::kEvaluationItems, [&](int s) {
        const double a = k[degree + s];
        const double b = k[degree + s + 1];
        // A span leaves its end point to the next one, which starts there; the last span has to
        // write it itself.
        const int last = s == spans - 1 ? steps : steps - 1;
        int out = s * steps;
        for (int j = 0; j <= last; ++j) {
            Qx3DPoint p;
            if (!element->getPosition3D(a + j * (b - a) / steps, p))
                continue;
            float* target = &points[static_cast<std::size_t>(out) * 3];
            target[0] = static_cast<float>(p.x);
            target[1] = static_cast<float>(p.y);
            target[2] = static_cast<float>(p.z);
            ++out;
        }
        written[s] = out - s * steps;
    });
    // A failed evaluation leaves its span one point short: close the gaps so
    // that the drawer sees a contiguous strip.
    drawPoints.reserve(points.size());
    for (int s = 0; s < spans; ++s) {
        // Each span's stretch starts at a fixed place, but just the points it really wrote are
        // copied.
        const auto begin = points.begin() + static_cast<std::ptrdiff_t>(s) * steps * 3;
        drawPoints.insert(drawPoints.end(), begin, begin + written[s] * 3);
    }
}

// Sets one flag per break point, with flag b standing for knot b + degree. A run of at least
// degree equal knots is a corner, and all the flags of that run are set.
void QxMetaCurveFigure::updateCornerBreakPoints() {
    cornerBreakPoints.clear();
    const QxMetaCurveElement* element = getElement();
    const int n = getBreakPointCount();
    if (element == nullptr || n <= 0)
        return;
    cornerBreakPoints.assign(static_cast<std::size_t>(n), false);
    const int degree = element->getDegree();
    const std::vector<double>& k = element->getKnotVector();
    const int m = static_cast<int>(k.size());
    const bool closed = element->isClosed();
    if (!closed) {
        // The ends of an open curve count as corners whatever their knots are.
        cornerBreakPoints[0] = true;
        cornerBreakPoints[n - 1] = true;
    }
    // The end knot of an open curve is left out because its flag is already set. For knots 0000
    // 111 2222 the search covers indices 3 to 6.
    const int last = closed ? m - degree - 1 : m - degree - 2;
    for (int i = degree; i <= last;) {
        int j = i + 1;
        // Compares with the first knot of the run, not the previous one, so a chain of tiny steps
        // cannot stretch a run without limit.
        while (j <= last && k[j] - k[i] <= knotRunTolerance)
            ++j;
        if (j - i >= degree)
            for (int bit = i - degree; bit < i; ++bit)
                if (bit >= 0 && bit < n)
                    cornerBreakPoints[bit] = true;
        i = j;
    }
}

// Translates corner flags on break points into marks on control points, so updateCornerBreakPoints
// must have run for the present knots. An open cubic with knots 0000 111 2222 and 7 control points
// gets marks at 0, 3 and 6.
void QxMetaCurveFigure::markCornerControlPoints() {
    cornerControlPoints.clear();
    const QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    const int c = static_cast<int>(element->getControlPointCount());
    cornerControlPoints.assign(static_cast<std::size_t>(c), 0);
    const int bits = static_cast<int>(cornerBreakPoints.size());
    if (c == 0 || bits == 0)
        return;
    const int degree = element->getDegree();
    int a = 1;
    if (!element->isClosed()) {
        cornerControlPoints[0] = 1;
    } else if (cornerBreakPoints[0]) {
        if (degree - 1 < c)
            cornerControlPoints[degree - 1] = 1;
        a = degree;
    }
    while (a < bits) {
        if (cornerBreakPoints[a]) {
            // The first flag of a run gives the control point on which the corner sits: flag 1 in
            // a cubic gives 1 + 3 - 1 = 3. The step by degree then passes the other flags of the
            // same run.
            const int index = a + degree - 1;
            if (index >= c)
                break;
            cornerControlPoints[index] = 1;
            a += degree;
        } else {
            ++a;
        }
    }
}

// Finds the control points that share a curve span with a moved one by growing the set one
// neighbour each way, degree times. In a long cubic, index 5 grows to 2 through 8. The result is
// ascending and free of repeats; indices out of range are ignored.
std::vector<int>
QxMetaCurveFigure::collectAffectedControlPoints(const std::vector<int>& indices) const {
    std::vector<int> result;
    const QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return result;
    const int c = static_cast<int>(element->getControlPointCount());
    const bool closed = element->isClosed();
    std::vector<char> in(static_cast<std::size_t>(c), 0);
    for (int index : indices)
        if (index >= 0 && index < c)
            in[index] = 1;
    for (int round = 0; round < element->getDegree(); ++round) {
        // Growth is written to a copy. In place, one pass could run along the entire curve, since
        // a point just added would add the next.
        std::vector<char> grown = in;
        for (int k = 0; k < c; ++k) {
            const int previous = k > 0 ? k - 1 : (closed ? c - 1 : -1);
            const int next = k < c - 1 ? k + 1 : (closed ? 0 : -1);
            if ((previous >= 0 && in[previous]) || (next >= 0 && in[next]))
                grown[k] = 1;
        }
        in = std::move(grown);
    }
    for (int k = 0; k < c; ++k)
        if (in[k])
            result.push_back(k);
    return result;
}

// Encloses the given control points and widens the box by the influence radius. With positive
// weights the curve spans they control lie inside their hull. An empty list leaves an inverted,
// infinite box.
void QxMetaCurveFigure::getAffectedBox(const std::vector<int>& indices, double max[3],
                                       double min[3]) const {
    const double inf = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        max[k] = -inf;
        min[k] = inf;
    }
    const QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    for (int index : indices) {
        const Qx3DPoint p = controlPoint3D(*element, index);
        const double v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            max[k] = std::max(max[k], v[k]);
            min[k] = std::min(min[k], v[k]);
        }
    }
    const double r = element->getRadius();
    for (int k = 0; k < 3; ++k) {
        max[k] += r;
        min[k] -= r;
    }
}

void QxMetaCurveFigure::sendRegion(int mode, const double max[3], const double min[3]) {
    QxMetaCurveElement* element = getElement();
    QxDocumentServices* document = getCurrentDocument();
    if (element == nullptr || document == nullptr)
        return;
    // Set just before the call so that the document finds the figure's present group on the
    // element.
    element->group = getGroup();
    document->changeMetaSurface(element, mode, max, min);
}

// Moves control points and reports two boxes: the old one with mode 0 while the old shape still
// stands, the new one with mode 1 once the arcs are rebuilt. A sign of -1 takes a former move
// back. Inside an open change neither box is sent.
void QxMetaCurveFigure::moveWithRegion(const std::vector<Qx3DPoint>& displacements,
                                       const std::vector<int>& indices, double sign, bool unite) {
    QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    // The same indices serve before and after the move, so both boxes describe the same stretch of
    // curve.
    const std::vector<int> affected = collectAffectedControlPoints(indices);
    double beforeMax[3], beforeMin[3];
    getAffectedBox(affected, beforeMax, beforeMin);
    const bool registered = !inChange && inField && !suspended;
    if (registered)
        sendRegion(0, beforeMax, beforeMin);
    const int c = static_cast<int>(element->getControlPointCount());
    // Surplus entries in the longer list are ignored.
    const std::size_t count = std::min(displacements.size(), indices.size());
    for (std::size_t j = 0; j < count; ++j) {
        const int index = indices[j];
        if (index < 0 || index >= c)
            continue;
        element->setControlPoint3D(static_cast<unsigned>(index),
                                   controlPoint3D(*element, index) + displacements[j] * sign);
    }
    updateDrawPoints();
    if (inChange)
        return;
    element->updateBoundingBox();
    element->rebuildApproximation();
    if (!inField || suspended)
        return;
    double max[3], min[3];
    getAffectedBox(affected, max, min);
    // Joining the boxes includes the place the curve has left. If an axis ran from 0 to 4 before
    // and runs from 6 to 9 now, the region is 0 to 9.
    if (unite)
        for (int k = 0; k < 3; ++k) {
            max[k] = std::max(max[k], beforeMax[k]);
            min[k] = std::min(min[k], beforeMin[k]);
        }
    if (registered)
        sendRegion(1, max, min);
}

// With keepCorners, neighbours of a corner are carried or turned along so that the curve keeps its
// shape there. Both lists are then replaced by the moves really made, in index order, which is
// what unmoveControlPoints needs to take them back.
void QxMetaCurveFigure::setControlPointPositions(std::vector<Qx3DPoint>& displacements,
                                                 std::vector<int>& indices, bool keepCorners) {
    QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    // Outside an interactive edit no marks are held, so they are made for this call and dropped at
    // its end.
    const bool ownMarks = !editing;
    if (ownMarks)
        markCornerControlPoints();
    if (keepCorners) {
        const int c = static_cast<int>(element->getControlPointCount());
        const bool closed = element->isClosed();
        // Maps a control point to its place in the input, or -1. If an index is given twice, the
        // later entry wins.
        std::vector<int> listedAt(static_cast<std::size_t>(c), -1);
        const std::size_t given = std::min(displacements.size(), indices.size());
        for (std::size_t j = 0; j < given; ++j)
            if (indices[j] >= 0 && indices[j] < c)
                listedAt[indices[j]] = static_cast<int>(j);
        const auto listed = [&](int k) { return k >= 0 && listedAt[k] >= 0; };
        const auto corner = [&](int k) {
            return k >= 0 && k < static_cast<int>(cornerControlPoints.size()) &&
                   cornerControlPoints[k] != 0;
        };
        const auto previous = [&](int k) { return k > 0 ? k - 1 : (closed ? c - 1 : -1); };
        const auto next = [&](int k) { return k < c - 1 ? k + 1 : (closed ? 0 : -1); };
        // Nothing is written to the element until moveWithRegion, so each rule below works from
        // the positions before the move.
        const auto old = [&](int k) { return controlPoint3D(*element, k); };

        std::vector<Qx3DPoint> newDisplacements;
        std::vector<int> newIndices;
        const auto take = [&](int k, const Qx3DPoint& d) {
            newDisplacements.push_back(d);
            newIndices.push_back(k);
        };
        // k turned about the corner x as far as x's other neighbour o moved.
        const auto turn = [&](int k, int x, int o) {
            const Qx3DPoint a = old(o) - old(x);
            const Qx3DPoint b = old(o) + displacements[listedAt[o]] - old(x);
            const Qx3DPoint axis = Qx3DPoint::cross(a, b);
            // The arm from the corner to o has kept its line or has no length, so there is no axis
            // to turn about.
            if (axis == Qx3DPoint(0, 0, 0))
                return;
            // Rounding can carry the cosine slightly past 1, where acos would return NaN.
            const double cosine =
                std::clamp(Qx3DPoint::dot(a.normalized(), b.normalized()), -1.0, 1.0);
            Qx3DTMatrix r;
            if (!makeAxisRotationMatrix(r, std::acos(cosine), axis))
                return;
            // Turning about the corner keeps k's distance from it; the result is stored as a
            // displacement like the other moves.
            const Qx3DTMatrix m = rotationAboutPivot(r, old(x));
            take(k, old(k).transformed(m) - old(k));
        };
        for (int k = 0; k < c; ++k) {
            if (listed(k)) {
                take(k, displacements[listedAt[k]]);
                continue;
            }
            // A corner moves when it is listed itself and is not pulled by its neighbours.
            if (corner(k))
                continue;
            const int p = previous(k);
            // With corner 3 in a cubic, moving 3 carries 2 and 4 by the same displacement, while
            // moving 2 alone turns 4 about 3. The previous side is tried first and settles the
            // matter, so a point gets at most one move.
            if (p >= 0 && corner(p)) {
                if (listed(p)) {
                    take(k, displacements[listedAt[p]]);
                    continue;
                }
                const int o = previous(p);
                // On a very small closed curve the far neighbour can be k itself, which must not
                // be turned by its own move.
                if (o >= 0 && o != k && listed(o)) {
                    turn(k, p, o);
                    continue;
                }
            }
            const int q = next(k);
            if (q >= 0 && corner(q)) {
                if (listed(q)) {
                    take(k, displacements[listedAt[q]]);
                    continue;
                }
                const int o = next(q);
                if (o >= 0 && o != k && listed(o))
                    turn(k, q, o);
            }
        }
        displacements = std::move(newDisplacements);
        indices = std::move(newIndices);
    }
    moveWithRegion(displacements, indices, 1.0, true);
    if (ownMarks)
        cornerControlPoints.clear();
}

// Works on copies, so the caller's lists do not receive the extra moves made for corners.
void QxMetaCurveFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                            const std::vector<int>& indices, bool keepCorners) {
    std::vector<Qx3DPoint> displacements = offsets;
    std::vector<int> moved = indices;
    setControlPointPositions(displacements, moved, keepCorners);
}

// Applies the lists with the sign reversed and adds no corner rule of its own. They must therefore
// hold the moves as they were carried out.
void QxMetaCurveFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                            const std::vector<int>& indices) {
    moveWithRegion(offsets, indices, -1.0, true);
}

// Spreads the given offsets over the whole curve by the influence function. Both lists are
// replaced by the resulting moves, ready for unmoveControlPoints.
void QxMetaCurveFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                          std::vector<int>& indices,
                                          const QxInfluenceFunction& influence) {
    QxMetaCurveElement* element = getElement();
    if (element == nullptr)
        return;
    const int c = static_cast<int>(element->getControlPointCount());
    std::vector<Qx3DPoint> origins;
    std::vector<Qx3DPoint> targets;
    const std::size_t given = std::min(offsets.size(), indices.size());
    for (std::size_t j = 0; j < given; ++j) {
        // An invalid index is dropped together with its offset, which keeps origins and targets
        // paired.
        if (indices[j] < 0 || indices[j] >= c)
            continue;
        origins.push_back(controlPoint3D(*element, indices[j]));
        targets.push_back(offsets[j]);
    }
    std::vector<Qx3DPoint> moves;
    std::vector<int> moved;
    const Qx3DPoint zero(0, 0, 0);
    // Built from the starting positions, and the moves are applied after the loop, so the order of
    // the control points does not matter.
    const QxInfluenceSum spread(influence, targets, origins);
    for (int k = 0; k < c; ++k) {
        // Listed control points get their move from this sum as well, not directly from their own
        // offset.
        const Qx3DPoint total = spread.at(controlPoint3D(*element, k));
        if (total == zero)
            continue;
        moves.push_back(total);
        moved.push_back(k);
    }
    offsets = std::move(moves);
    indices = std::move(moved);
    moveWithRegion(offsets, indices, 1.0, false);
}

bool QxMetaCurveFigure::editAttributes(const std::vector<QxMetaCurveFigure*>& figures,
                                       QxCompoundUndoRecord& record, QxDocumentServices& document) {
    QxMetaCurvePropertyDialog* dialog = installedDialog<QxMetaCurvePropertyDialog>();
    // With no dialog installed the figures stay unchanged and the caller is told so.
    if (dialog == nullptr)
        return false;
    return editMetaCurveAttributes(figures, record, document, *dialog);
}

/*
 * Draws the animation curves of the selected items into a display list and turns mouse gestures
 * into edits. The edit mode at the press decides the left button's gesture: 1 drags a control
 * point, 2 inserts knots where a drawn line crosses curves, and other modes select knots with a
 * band. pressPoint, lastCorner and the drag flags carry the gesture from press to release. Curves
 * are read and replaced through the editor, and curve edits are grouped in compound undo records
 * before it receives them.
 */
#include "animation/QxAnimationCurveWindow.h"

#include "animation/QxAnimationCurveDrawing.h"
#include "animation/QxAnimationCurveWindowSource.h"
#include "animation/QxAnimationKnotOperations.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "geometry/Qx3DSegment.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveIntersections.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int curveWindowComponentLimit = 6;
// Time distance the clamps leave between neighbouring points. Between neighbours at 0.2 and 0.5 a
// free point can reach 0.2001 to 0.4999.
constexpr double curveWindowTimeGap = 0.0001;

// The curve of a component to draw: the item's own, or its default curve
// when the item carries no animation (held in `scratch`).
const QxBSplineCurve* curveWindowDrawnCurve(const QxAnimationCurveWindowSource& editor, int s,
                                            int c, bool animated, QxBSplineCurve& scratch,
                                            float& rangeMax, float& rangeMin) {
    if (animated) {
        const QxCurveComponentView view = editor.componentCurve(s, c);
        rangeMax = view.rangeMax;
        rangeMin = view.rangeMin;
        return view.curve;
    }
    if (!editor.makeDefaultCurve(s, c, scratch, rangeMax, rangeMin)) {
        return nullptr;
    }
    return &scratch;
}

// Unsigned angle from 0 to π. The fabs drops the turning direction, so a caller that needs it must
// take the sign of the cross product itself.
double curveWindowAngle(const Qx2DVector& a, const Qx2DVector& b) {
    return std::atan2(std::fabs(a.x * b.y - a.y * b.x), a.x * b.x + a.y * b.y);
}

Qx2DVector curveWindowRotate(const Qx2DVector& v, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Qx2DVector curveWindowPoint(const QxBSplineCurve& curve, int index) {
    Qx2DVector point;
    curve.getControlPoint2D(static_cast<unsigned>(index), point);
    return point;
}

// When lo exceeds hi, as between points closer than two gaps, lo wins; std::clamp would be
// undefined for such bounds.
double curveWindowClampTime(double t, double lo, double hi) {
    return std::max(lo, std::min(t, hi));
}

}  // namespace

QxAnimationCurveWindow::QxAnimationCurveWindow() = default;
QxAnimationCurveWindow::~QxAnimationCurveWindow() = default;

void QxAnimationCurveWindow::setSize(int clientWidth, int clientHeight, int outerWidth,
                                     int outerHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    outerWidth_ = outerWidth;
    outerHeight_ = outerHeight;
}

// Drawing, hit tests and drags all get their mapping here, so a point is picked where it is drawn.
// The mapping takes the outer size, while fills, sample count and frame line take the client size.
QxCurveWindowMapping QxAnimationCurveWindow::mappingFor(float rangeMax, float rangeMin) const {
    return QxCurveWindowMapping(outerWidth_, outerHeight_, rangeMax, rangeMin);
}

void QxAnimationCurveWindow::repaint() {
    if (repaintRequest) {
        repaintRequest();
    }
}

QxCurveDrawList QxAnimationCurveWindow::paint() const {
    QxCurveDrawList list;
    list.width = clientWidth_;
    list.height = clientHeight_;
    if (editor == nullptr || !editor->hasViewManager()) {
        return list;
    }
    if (editor->refreshPending()) {
        list.paint = true;
        list.fill(0, 0, clientWidth_, clientHeight_, curveWindowWhite);
        return list;
    }
    if (clientWidth_ < 2 || clientHeight_ < 2) {
        return list;
    }
    list.paint = true;
    list.fill(0, 0, clientWidth_, clientHeight_, curveWindowWhite);
    // One sample for every two pixels: a width of 800 gives 400. The size check above keeps this
    // from becoming 0.
    const int sampleCount = clientWidth_ / 2;
    const unsigned selectedColour = editor->selectedKnotColour();
    const unsigned markerColour = editor->controlPointColour();
    const bool showPolygons = editor->editMode() == 1;
    bool hasData = false;
    QxBSplineCurve scratch;
    const int itemCount = editor->selectedItemCount();
    for (int s = 0; s < itemCount; ++s) {
        const QxCurveItemKind kind = editor->itemKind(s);
        if (kind == QxCurveItemKind::other ||
            (kind == QxCurveItemKind::joint && editor->itemJointKind(s) == 0)) {
            continue;
        }
        const bool animated = editor->itemIsAnimated(s);
        // One animated item is enough to keep the picture. With none, the default curves drawn
        // below are thrown away again for the grey panel.
        hasData = hasData || animated;
        const int components = std::min(editor->componentCount(s), curveWindowComponentLimit);
        for (int c = 0; c < components; ++c) {
            float rangeMax = 1.0f;
            float rangeMin = 0.0f;
            const QxBSplineCurve* curve =
                curveWindowDrawnCurve(*editor, s, c, animated, scratch, rangeMax, rangeMin);
            if (curve == nullptr) {
                continue;
            }
            const QxCurveWindowMapping mapping = mappingFor(rangeMax, rangeMin);
            unsigned colour = curveWindowBlack;
            if (kind == QxCurveItemKind::joint) {
                colour = jointCurveColour(editor->itemJointKind(s), c);
            } else if (kind == QxCurveItemKind::colourParameter) {
                if (c == 0) {
                    drawAnimationGuideLines(list, mapping, clientWidth_);
                }
                colour = colourComponentCurveColour(c);
            }
            // knotSelection takes the component before the item position, the reverse of
            // componentCurve and makeDefaultCurve.
            drawAnimationCurve(list, mapping, *curve, sampleCount, colour, colour, selectedColour,
                               editor->knotSelection(c, s));
            if (showPolygons) {
                drawAnimationControlPolygon(list, mapping, *curve, markerColour);
            }
        }
    }
    // For a width of 800, position 1.0 gives 798.99, which is cut to 798 and so stays inside the
    // client area.
    const int frameX =
        static_cast<int>(editor->animationPosition() * (clientWidth_ - 1.01));
    list.invertLine(frameX, 0, frameX, clientHeight_);
    if (itemCount > 0 && !hasData) {
        // The grey panel covers everything drawn so far.
        list.items.clear();
        list.fill(0, 0, clientWidth_, clientHeight_, curveWindowGrey);
        list.text(0, 0, clientWidth_, clientHeight_, u"アニメーションデータがありません。",
                  curveWindowBlack);
    } else if (itemCount == 0) {
        list.items.clear();
        list.fill(0, 0, clientWidth_, clientHeight_, curveWindowGrey);
    }
    return list;
}

QxCurveGestureOverlay QxAnimationCurveWindow::overlay() const {
    QxCurveGestureOverlay result;
    // lastCorner.x holds the marker until mouseMove stores a corner, so a press alone shows
    // nothing. A control-point drag stores no corner and gets no overlay.
    if (!isCapturing() || lastCorner.x == curveWindowNoCorner) {
        return result;
    }
    result.kind = leftGestureMode == 2 && leftDragActive ? QxCurveGestureOverlay::Kind::line
                                                         : QxCurveGestureOverlay::Kind::band;
    result.from = pressPoint;
    result.to = lastCorner;
    return result;
}

// ---- mouse ---------------------------------------------------------------------

void QxAnimationCurveWindow::leftButtonDown(int x, int y) {
    if (editor == nullptr || isCapturing()) {
        return;
    }
    // The mode is stored at the press, so move and release finish the same gesture even if the
    // editor's mode changes meanwhile.
    leftGestureMode = editor->editMode();
    if (leftGestureMode == 1) {
        pickControlPoint(x, y);
        return;
    }
    pressPoint = {x, y};
    leftDragActive = true;
}

void QxAnimationCurveWindow::rightButtonDown(int x, int y) {
    // The right button has a gesture only in mode 0, the band that deselects. Ignoring the press
    // during another gesture keeps pressPoint from being overwritten.
    if (editor == nullptr || isCapturing() || editor->editMode() != 0) {
        return;
    }
    pressPoint = {x, y};
    rightBandActive = true;
}

void QxAnimationCurveWindow::mouseMove(int x, int y, bool independent) {
    if (!isCapturing()) {
        return;
    }
    if (leftDragActive && leftGestureMode == 1) {
        dragControlPoint(x, y, independent);
        return;
    }
    lastCorner = {x, y};
}

void QxAnimationCurveWindow::leftButtonUp(int x, int y) {
    if (!leftDragActive) {
        return;
    }
    if (leftGestureMode == 1) {
        endControlPointDrag();
    } else if (leftGestureMode == 2) {
        insertKnotsAlongLine(x, y);
    } else {
        endBand(x, y, true);
    }
}

void QxAnimationCurveWindow::rightButtonUp(int x, int y) {
    if (rightBandActive) {
        endBand(x, y, false);
    }
}

// ---- knot band -------------------------------------------------------------------

std::vector<QxCurveKnotHits> QxAnimationCurveWindow::collectKnotsInRect(int left, int top,
                                                                        int right,
                                                                        int bottom) const {
    std::vector<QxCurveKnotHits> hits;
    if (editor == nullptr) {
        return hits;
    }
    for (int s = 0; s < editor->selectedItemCount(); ++s) {
        const int components = std::min(editor->componentCount(s), curveWindowComponentLimit);
        for (int c = 0; c < components; ++c) {
            const QxCurveComponentView view = editor->componentCurve(s, c);
            // Only an item's own curves are tested; a component without one is passed over, even
            // when paint draws a default curve for it.
            if (view.curve == nullptr) {
                continue;
            }
            const QxCurveWindowMapping mapping = mappingFor(view.rangeMax, view.rangeMin);
            const std::vector<double>& k = view.curve->getKnotVector();
            const int p = view.curve->getDegree();
            const int m = static_cast<int>(k.size());
            QxCurveKnotHits entry{s, c, {}};
            // Visits the knots of the curve's valid range, leaving out p knots at each end. A
            // cubic with knots 0 0 0 0 0.5 1 1 1 1 has m = 9, so j runs from 3 to 5, stored as
            // positions 0, 1 and 2.
            for (int j = p; p > 0 && j <= m - p - 1; ++j) {
                Qx2DVector point;
                if (!view.curve->getPosition2D(k[j], point)) {
                    continue;
                }
                const Qx2DVector w = mapping.timeValueToWindow(point.x, point.y);
                const int px = static_cast<int>(w.x);
                const int py = static_cast<int>(w.y);
                if (left <= px && px <= right && top <= py && py <= bottom) {
                    entry.knotPositions.push_back(j - p);
                }
            }
            if (!entry.knotPositions.empty()) {
                hits.push_back(std::move(entry));
            }
        }
    }
    return hits;
}

// Ends either band: the left button sets the bits of the knots inside, the right button clears
// them. Knots outside keep their state, so several bands add up.
void QxAnimationCurveWindow::endBand(int x, int y, bool select) {
    leftDragActive = false;
    rightBandActive = false;
    lastCorner.x = curveWindowNoCorner;
    int left = std::min(pressPoint.x, x);
    int right = std::max(pressPoint.x, x);
    int top = std::min(pressPoint.y, y);
    int bottom = std::max(pressPoint.y, y);
    // Widens a plain click so that it can hit a knot: press and release at x = 50 give 49 to 51.
    if (right - left < 2) {
        --left;
        ++right;
    }
    if (bottom - top < 2) {
        --top;
        ++bottom;
    }
    const std::vector<QxCurveKnotHits> hits = collectKnotsInRect(left, top, right, bottom);
    for (const QxCurveKnotHits& hit : hits) {
        std::vector<bool>& bits = editor->knotSelection(hit.component, hit.position);
        for (int b : hit.knotPositions) {
            if (b < static_cast<int>(bits.size())) {
                bits[static_cast<std::size_t>(b)] = select;
            }
        }
    }
    repaint();
    if (!hits.empty()) {
        editor->updateButtons();
    }
}

// ---- control-point drag ------------------------------------------------------------

void QxAnimationCurveWindow::pickControlPoint(int x, int y) {
    dragUndo = std::make_unique<QxCompoundUndoRecord>();
    dragUndo->name = u"制御点の変更（アニメーション曲線）";
    moveUndo.reset();
    dragItem = -1;
    dragPosition = -1;
    const int itemCount = editor->selectedItemCount();
    for (int s = 0; s < itemCount && dragItem < 0; ++s) {
        const int components = std::min(editor->componentCount(s), curveWindowComponentLimit);
        bool animated = editor->itemIsAnimated(s);
        std::vector<QxBSplineCurve> defaults(static_cast<std::size_t>(std::max(components, 0)));
        std::vector<float> maxima(defaults.size(), 1.0f);
        std::vector<float> minima(defaults.size(), 0.0f);
        std::vector<const QxBSplineCurve*> curves(defaults.size(), nullptr);
        for (int c = 0; c < components; ++c) {
            const QxCurveComponentView view = editor->componentCurve(s, c);
            curves[c] = view.curve;
            maxima[c] = view.rangeMax;
            minima[c] = view.rangeMin;
            if (curves[c] == nullptr &&
                editor->makeDefaultCurve(s, c, defaults[c], maxima[c], minima[c])) {
                curves[c] = &defaults[c];
                // A single default curve is enough to treat the item as not yet animated, so that
                // a hit installs the full set of curves below.
                animated = false;
            }
        }
        for (int c = 0; c < components; ++c) {
            if (curves[c] == nullptr) {
                continue;
            }
            const QxCurveWindowMapping mapping = mappingFor(maxima[c], minima[c]);
            for (int i = 0; i < static_cast<int>(curves[c]->getControlPointCount()); ++i) {
                const Qx2DVector point = curveWindowPoint(*curves[c], i);
                const Qx2DVector w = mapping.timeValueToWindow(point.x, point.y);
                // The reach is five whole pixels each way: a point drawn at 105.9 is cut to 105
                // and hit by a click at 100, one at 106.0 is not.
                if (std::abs(static_cast<int>(w.x) - x) >= 6 ||
                    std::abs(static_cast<int>(w.y) - y) >= 6) {
                    continue;
                }
                // Taken before setItemCurves, so that undoing it returns to the state without the
                // installed default curves.
                if (std::unique_ptr<QxUndoRecord> snapshot = editor->makeCurveUndoRecord(s)) {
                    dragUndo->addRecord(snapshot.release());
                }
                if (!animated) {
                    // Copies are installed because some curves live in the local defaults, which
                    // end with this pass, and others already belong to the item. The ranges are
                    // not moved out, since later components still read them.
                    std::vector<std::unique_ptr<QxBSplineCurve>> installed;
                    for (int d = 0; d < components; ++d) {
                        installed.push_back(curves[d] != nullptr
                                                ? std::make_unique<QxBSplineCurve>(*curves[d])
                                                : nullptr);
                    }
                    editor->setItemCurves(s, std::move(installed), maxima, minima);
                    animated = true;
                    // The item's own curves from now on.
                    for (int d = 0; d < components; ++d) {
                        curves[d] = editor->componentCurve(s, d).curve;
                    }
                }
                dragItem = editor->itemRecordIndex(s);
                dragPosition = s;
                dragComponent = c;
                dragPoint = i;
                break;
            }
        }
    }
    if (dragItem < 0) {
        dragUndo.reset();
        return;
    }
    editor->setCurveDragging(true);
    leftDragActive = true;
    editor->updateItemMark(dragPosition);
    const QxBSplineCurve* curve = editor->componentCurve(dragPosition, dragComponent).curve;
    if (curve == nullptr) {
        return;
    }
    const int i = dragPoint;
    const int n = static_cast<int>(curve->getControlPointCount());
    dragKind = classifyControlPoint(*curve, i);
    // Each move is computed from these press positions, not from the previous move. Around a
    // vertex the points run incoming handle, vertex, outgoing handle: a dragged incoming handle 4
    // has its vertex at 5 and its partner at 6, a dragged outgoing handle 4 has them at 3 and 2.
    vertexStart = beforeStart = afterStart = Qx2DVector();
    switch (dragKind) {
    case QxControlPointRole::free:
        vertexStart = curveWindowPoint(*curve, i);
        break;
    case QxControlPointRole::incomingHandle:
        vertexStart = curveWindowPoint(*curve, i + 1);
        beforeStart = curveWindowPoint(*curve, i);
        // The last vertex has no handle after it. afterStart then stays zero, and dragControlPoint
        // leaves it unread by the same bounds test.
        if (i + 2 < n) {
            afterStart = curveWindowPoint(*curve, i + 2);
        }
        break;
    case QxControlPointRole::vertex:
        vertexStart = curveWindowPoint(*curve, i);
        if (i > 0) {
            beforeStart = curveWindowPoint(*curve, i - 1);
        }
        if (i + 1 < n) {
            afterStart = curveWindowPoint(*curve, i + 1);
        }
        break;
    case QxControlPointRole::outgoingHandle:
        vertexStart = curveWindowPoint(*curve, i - 1);
        if (i >= 2) {
            beforeStart = curveWindowPoint(*curve, i - 2);
        }
        afterStart = curveWindowPoint(*curve, i);
        break;
    }
}

void QxAnimationCurveWindow::dragControlPoint(int x, int y, bool independent) {
    // Takes back the previous move first, so that each move starts from the curve as pressed and
    // only the last one remains to be recorded.
    if (moveUndo) {
        moveUndo->undo();
        moveUndo.reset();
    }
    moveUndo = std::make_unique<QxCompoundUndoRecord>();
    QxBSplineCurve* curve = editor->editableCurve(dragPosition, dragComponent);
    if (curve == nullptr) {
        return;
    }
    const QxCurveComponentView view = editor->componentCurve(dragPosition, dragComponent);
    const QxCurveWindowMapping mapping = mappingFor(view.rangeMax, view.rangeMin);
    const int i = dragPoint;
    const int n = static_cast<int>(curve->getControlPointCount());
    const Qx2DVector mouse = mapping.windowToTimeValue(x, y);
    double t = mouse.x;
    const double v = mouse.y;
    if (i == 0) {
        t = 0.0;
    } else if (i == n - 1) {
        t = 1.0;
    }
    auto pointAt = [&](int j) { return curveWindowPoint(*curve, j); };
    auto setPoint = [&](int j, const Qx2DVector& point) {
        curve->setControlPoint2D(static_cast<unsigned>(j), point);
    };
    // Keeps the dragged point between its two neighbours in time; at an end of the curve 0 or 1
    // takes the missing neighbour's place.
    auto clampBetweenNeighbours = [&](double time) {
        const double lo = i > 0 ? pointAt(i - 1).x + curveWindowTimeGap : 0.0;
        const double hi = i + 1 < n ? pointAt(i + 1).x - curveWindowTimeGap : 1.0;
        return curveWindowClampTime(time, lo, hi);
    };
    const Qx2DVector a = vertexStart;
    switch (dragKind) {
    case QxControlPointRole::free:
        t = clampBetweenNeighbours(t);
        break;
    case QxControlPointRole::incomingHandle:
    case QxControlPointRole::outgoingHandle: {
        t = clampBetweenNeighbours(t);
        const bool incoming = dragKind == QxControlPointRole::incomingHandle;
        const int opposite = incoming ? i + 2 : i - 2;
        // A handle of the first or last vertex has no partner and moves alone.
        if (opposite < 0 || opposite >= n) {
            break;
        }
        const Qx2DVector oppositeStart = incoming ? afterStart : beforeStart;
        const Qx2DVector draggedStart = incoming ? beforeStart : afterStart;
        // Puts the partner back where it was at the press, so only the dragged handle turns and
        // the vertex may become a corner.
        if (independent) {
            setPoint(opposite, oppositeStart);
            break;
        }
        // Angles are measured in window units because time and value have different scales, and a
        // turn in curve units would not be a plain rotation on screen. d1 is the handle at the
        // press, d2 the handle now, both seen from the vertex.
        const Qx2DVector d1 = mapping.deltaToWindow(draggedStart.x - a.x, draggedStart.y - a.y);
        const Qx2DVector d2 = mapping.deltaToWindow(t - a.x, v - a.y);
        if ((d1.x == 0.0 && d1.y == 0.0) || (d2.x == 0.0 && d2.y == 0.0)) {
            break;
        }
        double theta = curveWindowAngle(d1, d2);
        // The cross product gives the turn its direction: d1 = (10, 0) and d2 = (10, -10) give
        // -π/4.
        if (d1.x * d2.y - d1.y * d2.x < 0.0) {
            theta = -theta;
        }
        // The partner turns by the same angle and keeps its window length, so handles that lay on
        // one line still do, unless a limit below cuts in.
        Qx2DVector d3 = mapping.deltaToWindow(oppositeStart.x - a.x, oppositeStart.y - a.y);
        const Qx2DVector down(0.001, 1.0);
        const Qx2DVector up(0.001, -1.0);
        // The two angles stop the partner near the vertical through the vertex, since a larger
        // turn would carry it to the other side in time. For an incoming drag with d3 = (10, 0),
        // alpha1 is about 89.94 degrees, so a turn of 120 degrees is cut to that.
        const double alpha1 = curveWindowAngle(d3, incoming ? down : up);
        const double alpha2 = curveWindowAngle(d3, incoming ? up : down);
        theta = std::max(-alpha2, std::min(theta, alpha1));
        d3 = curveWindowRotate(d3, theta);
        d3 = mapping.deltaFromWindow(d3.x, d3.y);
        const int further = incoming ? i + 3 : i - 3;
        // Stops the partner short of the next point beyond it, scaling both parts by one factor to
        // keep its direction. With a.x = 0.4, d3.x = 0.25 and limit 0.6, f = 0.1999 / 0.25 =
        // 0.7996 and the partner ends at time 0.5999.
        if (further >= 0 && further < n && d3.x != 0.0) {
            const double limit = pointAt(further).x;
            if (incoming && a.x + d3.x >= limit) {
                const double f = (limit - a.x - curveWindowTimeGap) / d3.x;
                d3 = {d3.x * f, d3.y * f};
            } else if (!incoming && a.x + d3.x <= limit) {
                const double f = (limit - a.x + curveWindowTimeGap) / d3.x;
                d3 = {d3.x * f, d3.y * f};
            }
        }
        setPoint(opposite, {a.x + d3.x, a.y + d3.y});
        break;
    }
    case QxControlPointRole::vertex: {
        if (curve->getDegree() <= 1) {
            // Every point of a polyline is a vertex: its neighbours stay.
            t = clampBetweenNeighbours(t);
            break;
        }
        const Qx2DVector b = beforeStart;
        const Qx2DVector c = afterStart;
        double lo = 0.0;
        double hi = 1.0;
        // The handles travel with the vertex, so the room is measured for the handle. With a at
        // 0.5, b at 0.4 and point i - 2 at 0.2, lo is 0.3001, which puts the handle at 0.2001,
        // just after that point.
        if (i > 0) {
            lo = (i >= 2 ? pointAt(i - 2).x : 0.0) + (a.x - b.x) + curveWindowTimeGap;
        }
        if (i < n - 1) {
            hi = (i + 2 < n ? pointAt(i + 2).x : 1.0) - (c.x - a.x) - curveWindowTimeGap;
        }
        t = curveWindowClampTime(t, lo, hi);
        // With a zero shift the handles are written back at their press positions and only the
        // vertex moves; the time limits above apply either way.
        const Qx2DVector shift = independent ? Qx2DVector() : Qx2DVector(t - a.x, v - a.y);
        if (i > 0) {
            setPoint(i - 1, {b.x + shift.x, b.y + shift.y});
        }
        if (i < n - 1) {
            setPoint(i + 1, {c.x + shift.x, c.y + shift.y});
        }
        break;
    }
    }
    // Only the time is limited. The value follows the mouse even beyond the shown range, and
    // endControlPointDrag has the range fitted afterwards.
    setPoint(i, {t, v});
    curve->updateBoundingBox();
    editor->applyCurveChange(dragPosition, *moveUndo);
    repaint();
}

void QxAnimationCurveWindow::endControlPointDrag() {
    leftDragActive = false;
    editor->setCurveDragging(false);
    // moveUndo exists once the mouse has moved. The press record receives the last move after its
    // snapshot, so the whole drag becomes one undo step.
    if (moveUndo) {
        dragUndo->addRecord(moveUndo.release());
        editor->addUndoRecord(std::move(dragUndo));
        editor->redrawViews();
        editor->fitRangeOfItem(dragPosition);
        repaint();
    } else if (dragUndo) {
        // A click: put back what the press installed (default curves of an
        // unanimated item), so it leaves no trace.
        dragUndo->undo();
        dragUndo.reset();
        editor->updateItemMark(dragPosition);
        repaint();
    }
    dragItem = -1;
    dragPosition = -1;
}

// ---- knot insertion ----------------------------------------------------------------

void QxAnimationCurveWindow::insertKnotsAlongLine(int x, int y) {
    leftDragActive = false;
    lastCorner.x = curveWindowNoCorner;
    auto record = std::make_unique<QxCompoundUndoRecord>();
    record->name = u"区切りの追加（アニメーション曲線）";
    const int itemCount = editor->selectedItemCount();
    for (int s = 0; s < itemCount; ++s) {
        std::unique_ptr<QxUndoRecord> snapshot = editor->makeCurveUndoRecord(s);
        const int components = editor->componentCount(s);
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        std::vector<float> maxima;
        std::vector<float> minima;
        bool inserted = false;
        for (int c = 0; c < components; ++c) {
            const QxCurveComponentView view = editor->componentCurve(s, c);
            maxima.push_back(view.rangeMax);
            minima.push_back(view.rangeMin);
            if (view.curve == nullptr) {
                curves.emplace_back();
                continue;
            }
            const QxCurveWindowMapping mapping = mappingFor(view.rangeMax, view.rangeMin);
            // The line is converted anew for each component, because the same pixels stand for
            // other values when the value range differs.
            const Qx2DVector from = mapping.windowToTimeValue(pressPoint.x, pressPoint.y);
            const Qx2DVector to = mapping.windowToTimeValue(x, y);
            QxNurbsCurve work = animationCurveToNurbs(*view.curve);
            std::vector<double> parameters;
            findCurveSegmentIntersections(parameters, work,
                                          Qx3DSegment(Qx3DPoint(from.x, from.y, 0.0),
                                                      Qx3DPoint(to.x, to.y, 0.0)));
            // Knot insertion changes neither the curve's shape nor its parameters, so crossings
            // found beforehand stay valid while knots go in. A crossing on an existing knot is
            // skipped, which also covers a repeated parameter: of 0.3 and 0.3 the second finds
            // multiplicity 1.
            for (double u : parameters) {
                if (work.getKnotMultiplicity(u) == 0 && insertKnot(work, u, 1)) {
                    inserted = true;
                }
            }
            curves.push_back(std::make_unique<QxBSplineCurve>(nurbsToAnimationCurve(work)));
        }
        // An item that gained no knot keeps its curves and its snapshot is dropped. Otherwise
        // every curve of the item is replaced by its converted copy.
        if (!inserted) {
            continue;
        }
        if (snapshot) {
            record->addRecord(snapshot.release());
        }
        editor->setItemCurves(s, std::move(curves), std::move(maxima), std::move(minima));
    }
    repaint();
    // All items changed by one line share one undo step; with no snapshot recorded, nothing is
    // added.
    if (record->getRecordCount() > 0) {
        editor->addUndoRecord(std::move(record));
        editor->refreshCurveWindow();
    }
}

/*
 * Moves the open ends of line segments, polylines, NURBS curves and arcs along their own course,
 * by dragging, by a typed value or up to the plane of a picked face. Each end gets a marker, and
 * the marker's index is the key into several parallel vectors. A press selects an end and stores
 * its starting state; later moves measure from that state and set pending_. The accumulated move
 * becomes one undo step when a marker is next pressed or the handler is destroyed. A NURBS curve
 * shows only a guide line until then, while the other figures change at once.
 */
#include "operations/QxExtendLineHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcEndControlPoint.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineChains.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationSupport.h"
#include "operations/QxCurveEndExtension.h"
#include "operations/QxExtendLineShapeRecord.h"
#include "geometry/QxOperationMatrices.h"
#include "operations/QxOperationStart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double extendFullTurn = 6.28318530717959;
constexpr double extendToDegrees = 57.2957795130823;
constexpr double extendToRadians = 0.0174532925199433;
constexpr std::uint32_t extendWhite = 0xFFFFFF;

// Into [−2π, 2π] by one turn at most.
double extendWrapOnce(double angle) {
    // Exactly one full turn is left alone, so a closed circle stays possible. 370° becomes 10°,
    // while 800° would still be 440°.
    if (angle > extendFullTurn)
        return angle - extendFullTurn;
    if (angle < -extendFullTurn)
        return angle + extendFullTurn;
    return angle;
}

// Unlike the wrap above, this stops at a full turn: 370° becomes 360°, so a typed value that is
// too large closes the circle instead of starting again from a short arc.
double extendClamp(double angle) { return std::clamp(angle, -extendFullTurn, extendFullTurn); }

Qx3DPoint extendTurn(const Qx3DPoint& v, const Qx3DPoint& axis, double angle) {
    Qx3DTMatrix m;
    // Without a usable rotation matrix the vector comes back unturned.
    if (!makeAxisRotationMatrix(m, angle, axis))
        return v;
    // A turn about the origin: the point's image is the vector's.
    return transformPoint(m, v);
}

// The signed angle from s to u about m.
double extendSignedAngle(const Qx3DPoint& s, const Qx3DPoint& u, const Qx3DPoint& m) {
    double angle = 0.0;
    angleBetween(s, u, angle);
    // angleBetween gives the size only; the side comes from the cross product measured against the
    // normal m. Opposite vectors have a zero cross product and so count as positive.
    return Qx3DPoint::dot(Qx3DPoint::cross(s, u), m) < 0.0 ? -angle : angle;
}

// While it lives, every view places points on figures alone (with the main
// view's figure mode), so that a pick finds a face whatever the user's
// placement settings are; each view gets its own settings back at the end.
class ExtendLineFacePickSettings {
public:
    // The view list is held as a member, so the destructor pairs the same views with their saved
    // settings by position.
    explicit ExtendLineFacePickSettings(QxViewManagerServices& views)
        : views_(views.getInteractionViews()) {
        QxPointInputSettings facesOnly;
        QxInteractionView* main = views.getMainInteractionView();
        facesOnly.figureMode = main != nullptr ? main->pointInputSettings().figureMode : 0;
        facesOnly.onFigures = true;
        facesOnly.onDrawingPlane = false;
        facesOnly.on3DCursor = false;
        saved_.reserve(views_.size());
        for (QxInteractionView* view : views_) {
            saved_.push_back(view->pointInputSettings());
            view->setPointInputSettings(facesOnly);
        }
    }
    ~ExtendLineFacePickSettings() {
        for (std::size_t i = 0; i < views_.size(); ++i)
            views_[i]->setPointInputSettings(saved_[i]);
    }
    // A copy would put the settings back a second time when it is destroyed, hence no copying.
    ExtendLineFacePickSettings(const ExtendLineFacePickSettings&) = delete;
    ExtendLineFacePickSettings& operator=(const ExtendLineFacePickSettings&) = delete;

private:
    std::vector<QxInteractionView*> views_;
    std::vector<QxPointInputSettings> saved_;
};

} // namespace

QxExtendLineHandler::QxExtendLineHandler(QxViewManagerServices& views)
    : views_(views), document_(*views.document()) {
    // The callbacks must be in place before the window is opened on the form.
    form_.apply = [this] { applyDialogValue(); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form_.modeChanged = [&views] { views.showInteractionHelp(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    window_ = openOptionWindow(form_);
    document_.undoHistory().setUndoFloor();
    // The history stays switched off until the first commit turns it on again; the destructor
    // turns it on in any case.
    document_.undoHistory().enableUndoHistory(false);
    // Owned by the handler, while the curve guides receive it as a plain pointer.
    guideMaterial_.reset(document_.getMaterialByColor(extendWhite, false, false));
}

QxExtendLineHandler::~QxExtendLineHandler() {
    band_.remove();
    // An extension that is still pending is recorded here, so ending the operation keeps it. This
    // has to come before the undo floor is cleared and while the markers, guides and selection
    // still exist.
    if (selected_ >= 0)
        commitExtension();
    form_.windowClosed();
    window_.reset();
    document_.undoHistory().clearUndoFloor();
    document_.undoHistory().enableUndoHistory(true);
    // The views drop their drawers here, in the destructor body, because the markers and guides
    // behind them are destroyed with the members right afterwards.
    views_.clearHandleDrawers();
    views_.clearTemporaryDrawers();
    views_.redraw(false);
}

// Appends one entry to each parallel vector; all of them must grow together, since one index
// serves for all. The guide may be null, and its slot is still filled. endNumber is 0 or 1 for
// segments, curves and arcs, but the vertex index for polylines.
void QxExtendLineHandler::addMarker(std::unique_ptr<QxControlPoint> marker, int endNumber,
                                    const Qx3DPoint& direction, int figurePosition,
                                    std::unique_ptr<QxLineSegmentFigure> guide) {
    // The mode is the marker's future index. A pick returns this number, and press() uses it
    // directly to find the marker.
    marker->setMode(static_cast<int>(markers_.size()));
    markers_.push_back(std::move(marker));
    endNumbers_.push_back(endNumber);
    directions_.push_back(direction.normalized());
    markerFigures_.push_back(figurePosition);
    if (guide)
        views_.addTemporaryDrawer(guide->getDrawer());
    guides_.push_back(std::move(guide));
}

// Builds the markers from positions in the document's figure list. Indices out of range, null
// entries and other figure types are skipped, so some listed figures may get no marker at all.
void QxExtendLineHandler::createEndMarkers(const std::vector<int>& figureIndices) {
    figures_ = figureIndices;
    {
        QxDrawingLock lock(&views_);
        const std::vector<QxModelFigure*>& list = document_.getFigureList();
        for (std::size_t k = 0; k < figures_.size(); ++k) {
            const int index = figures_[k];
            if (index < 0 || static_cast<std::size_t>(index) >= list.size())
                continue;
            QxModelFigure* figure = list[static_cast<std::size_t>(index)];
            const int position = static_cast<int>(k);
            switch (figure == nullptr ? -1 : figure->getType()) {
            case kFigureLineSegment: {
                Qx3DSegment& s = static_cast<QxLineSegmentFigure*>(figure)->getSegment();
                // The marker refers to the segment's own end point, so it follows that end when
                // the figure is changed. The direction points away from the opposite end, which
                // makes a positive distance a lengthening.
                addMarker(std::make_unique<QxControlPoint>(0, &s.getStart(), figure, 0), 0,
                          s.getStart() - s.getEnd(), position, nullptr);
                addMarker(std::make_unique<QxControlPoint>(1, &s.getEnd(), figure, 0), 1,
                          s.getEnd() - s.getStart(), position, nullptr);
                break;
            }
            case kFigurePolyline: {
                const QxPointList* outline = static_cast<QxPolylineFigure*>(figure)->getPointList();
                if (outline == nullptr)
                    break;
                std::vector<int> ends;
                std::vector<Qx3DPoint> outward;
                getPointListOpenEnds(*outline, ends, outward);
                // A polyline without open ends offers nothing to extend.
                if (ends.empty())
                    break;
                std::vector<QxControlPoint*> points;
                figure->collectControlPoints(points, false);
                // Ownership is taken of every collected point at once; the ones not moved into a
                // marker below are freed at the end of this case.
                std::vector<std::unique_ptr<QxControlPoint>> owned;
                for (QxControlPoint* p : points)
                    owned.emplace_back(p);
                for (std::size_t e = 0; e < ends.size(); ++e) {
                    const auto vertex = static_cast<std::size_t>(ends[e]);
                    // The point at index v is taken as the marker of vertex v, and that vertex
                    // index is also the end number used later to move it.
                    if (vertex < owned.size() && owned[vertex])
                        addMarker(std::move(owned[vertex]), ends[e], outward[e], position, nullptr);
                }
                break;
            }
            case kFigureNurbsCurve: {
                const QxNurbsCurve* curve = static_cast<QxNurbsCurveFigure*>(figure)->getCurve();
                const std::size_t n = curve == nullptr ? 0 : curve->getControlPointCount();
                // The outward direction needs the end point and its neighbour, hence at least two
                // control points.
                if (n < 2)
                    break;
                Qx3DPoint p0, p1, pn, pm;
                curve->getControlPoint3D(0, p0);
                curve->getControlPoint3D(1, p1);
                curve->getControlPoint3D(static_cast<unsigned>(n - 1), pn);
                curve->getControlPoint3D(static_cast<unsigned>(n - 2), pm);
                for (const bool atEnd : {false, true}) {
                    const Qx3DPoint& end = atEnd ? pn : p0;
                    // The guide starts with zero length on the curve's end. The marker refers to
                    // the guide's end point and not to the curve, so moving the guide carries the
                    // marker along while the curve stays as it is.
                    auto guide = std::make_unique<QxLineSegmentFigure>(Qx3DSegment(end, end),
                                                                       guideMaterial_.get());
                    auto marker = std::make_unique<QxControlPoint>(
                        atEnd ? 1 : 0, &guide->getSegment().getEnd(), figure, 0);
                    addMarker(std::move(marker), atEnd ? 1 : 0, atEnd ? pn - pm : p0 - p1, position,
                              std::move(guide));
                }
                break;
            }
            case kFigureArc: {
                auto* arc = static_cast<QxArcFigure*>(figure);
                // Arc ends travel on their circle, so the direction is a zero placeholder; the arc
                // branches never read it.
                addMarker(std::make_unique<QxArcEndControlPoint>(0, arc), 0, Qx3DPoint(0, 0, 0),
                          position, nullptr);
                addMarker(std::make_unique<QxArcEndControlPoint>(1, arc), 1, Qx3DPoint(0, 0, 0),
                          position, nullptr);
                break;
            }
            default:
                break;
            }
        }
        // The drawers are registered once all figures have been visited, in the same order as the
        // indices.
        for (const std::unique_ptr<QxControlPoint>& marker : markers_)
            views_.addHandleDrawer(marker.get());
    }
    views_.redraw(false);
}

// Asks the marker each time instead of using a stored position, so the result includes moves
// already made.
Qx3DPoint QxExtendLineHandler::markerPosition(std::size_t k) const {
    Qx3DPoint p;
    return markers_[k]->getPosition(p);
}

QxModelFigure* QxExtendLineHandler::selectedFigure() const {
    return selected_ < 0 ? nullptr : markers_[static_cast<std::size_t>(selected_)]->getOwner();
}

int QxExtendLineHandler::selectedType() const {
    const QxModelFigure* figure = selectedFigure();
    return figure == nullptr ? -1 : figure->getType();
}

QxArc* QxExtendLineHandler::selectedArc() const {
    return selectedType() == kFigureArc ? static_cast<QxArcFigure*>(selectedFigure())->getArc()
                                        : nullptr;
}

bool QxExtendLineHandler::isStartMarker() const {
    // Decides which arc end is handled: the start turns the start vector and changes the angle,
    // while the end changes the angle alone.
    return selected_ >= 0 && endNumbers_[static_cast<std::size_t>(selected_)] == 0;
}

// Measured from where the end stood at its selection, not from the latest press, so several drags
// add up. With the direction (1,0,0), going from x = 5 to x = 3 gives −2, a shortening. A marker
// must be selected.
double QxExtendLineHandler::signedDistance(const Qx3DPoint& target) const {
    const Qx3DPoint d = target - positionAtSelection_;
    const double length = d.length();
    return Qx3DPoint::dot(d, directions_[static_cast<std::size_t>(selected_)]) < 0.0 ? -length
                                                                                   : length;
}

// Takes an absolute target. Line and polyline ends are moved by the difference from
// currentPosition_, which must therefore always hold the end's present place.
void QxExtendLineHandler::moveSelectedEnd(const Qx3DPoint& target) {
    if (selected_ < 0)
        return;
    const auto k = static_cast<std::size_t>(selected_);
    {
        QxDrawingLock lock(&views_);
        QxModelFigure* figure = selectedFigure();
        if (guides_[k]) {
            // For a curve only the guide is stretched; the curve itself is rebuilt in
            // commitExtension().
            guides_[k]->getSegment().setEnd(target);
        } else {
            std::vector<Qx3DPoint> offsets{target - currentPosition_};
            std::vector<int> indices{endNumbers_[k]};
            figure->setControlPointPositions(offsets, indices, false);
        }
    }
    // Updated last, because the offset above needs the old place. Otherwise the next move would
    // add this one again.
    currentPosition_ = target;
}

// Sets both values together and then rebuilds the figure's shape under one drawing lock. It does
// nothing when the selected end is not an arc's.
void QxExtendLineHandler::setArc(const Qx3DPoint& start, double angle) {
    QxArc* arc = selectedArc();
    if (arc == nullptr)
        return;
    QxDrawingLock lock(&views_);
    arc->setStartVector(start);
    arc->setAngle(angle);
    selectedFigure()->updateShape();
}

// Works from the state at selection, so the typed value is a total and not an addition to what was
// dragged before.
void QxExtendLineHandler::applyDialogValue() {
    if (selected_ < 0)
        return;
    const double v = form_.value;
    if (QxArc* arc = selectedArc()) {
        const double alpha0 = arcAtSelection_.getAngle();
        if (isStartMarker()) {
            // Turning the start by phi and taking phi off the angle leaves the far end in place.
            // On an arc of 90°, −30 turns the start back and gives 120°, while 30 gives 60°.
            const double phi = v * extendToRadians;
            setArc(extendTurn(arcAtSelection_.getStartVector(), arc->getNormal(), phi),
                   extendClamp(alpha0 - phi));
        } else {
            setArc(arc->getStartVector(), extendClamp(alpha0 + v * extendToRadians));
        }
    } else {
        moveSelectedEnd(positionAtSelection_ +
                        directions_[static_cast<std::size_t>(selected_)] * v);
    }
    views_.redraw(false);
    pending_ = true;
}

// Turns everything done since the selection into one undo step. Returns true only when a curve's
// shape was replaced, which tells press() to redraw everything instead of just the markers. It
// must run before selected_ and the stored starting state change.
bool QxExtendLineHandler::commitExtension() {
    if (!pending_ || selected_ < 0)
        return false;
    pending_ = false;
    const auto k = static_cast<std::size_t>(selected_);
    QxModelFigure* figure = selectedFigure();
    const Qx3DPoint position = markerPosition(k);
    auto record = std::make_unique<QxCompoundUndoRecord>();
    record->name = u"線の延長";
    bool shapeReplaced = false;
    switch (figure->getType()) {
    case kFigureLineSegment:
    case kFigurePolyline: {
        auto moved = std::make_unique<QxMoveControlPointsUndoRecord>();
        // The figure already stands in its new place, so only the total offset since the selection
        // is recorded, however many drags made it up.
        moved->addFigure(figure, {position - positionAtSelection_}, {endNumbers_[k]}, false);
        record->addRecord(moved.release());
        break;
    }
    case kFigureNurbsCurve: {
        QxDrawingLock lock(&views_);
        auto* curveFigure = static_cast<QxNurbsCurveFigure*>(figure);
        // The record is created before setShape(), while the figure still holds the old curve.
        record->addRecord(new QxExtendLineShapeRecord(figure, &views_));
        // A value of 0 can be applied too, which leaves no distance; the lower bound keeps the
        // span passed on above zero.
        const double span = std::max(0.001, (position - positionAtSelection_).length());
        curveFigure->setShape(new QxNurbsCurve(
            extendCurveEnd(*curveFigure->getCurve(), endNumbers_[k] == 1, position, span)));
        // The guide shrinks to zero length at the new end, since the curve now reaches that far
        // itself.
        guides_[k]->getSegment().setStart(position);
        document_.setModified();
        shapeReplaced = true;
        break;
    }
    case kFigureArc: {
        QxDrawingLock lock(&views_);
        QxArc* arc = selectedArc();
        // The arc was changed live, but the backup must hold the earlier shape. So the stored arc
        // is put back just while the record is built, and then the changed one returns, all under
        // the drawing lock.
        const QxArc changed = *arc;
        *arc = arcAtSelection_;
        record->addRecord(new QxShapeBackupRecord(figure));
        *static_cast<QxArcFigure*>(figure)->getArc() = changed;
        figure->updateShape();
        break;
    }
    default:
        return false;
    }
    // Ownership of the record passes to the document.
    document_.addUndoRecord(record.release());
    document_.undoHistory().enableUndoHistory(true);
    document_.setModified();
    return shapeReplaced;
}

// Puts the curve guides back to zero length on the curve's present end points. Their markers move
// along, because they refer to the guides' end points.
void QxExtendLineHandler::refreshCurveGuides() {
    for (std::size_t k = 0; k < markers_.size(); ++k) {
        // Only NURBS curves are given a guide, which is what makes the cast below valid.
        if (!guides_[k])
            continue;
        const auto* figure = static_cast<const QxNurbsCurveFigure*>(markers_[k]->getOwner());
        const QxNurbsCurve* curve = figure->getCurve();
        if (curve == nullptr || curve->getControlPointCount() == 0)
            continue;
        Qx3DPoint end;
        curve->getControlPoint3D(
            endNumbers_[k] == 1 ? static_cast<unsigned>(curve->getControlPointCount() - 1) : 0u, end);
        QxDrawingLock lock(&views_);
        guides_[k]->getSegment().setStart(end);
        guides_[k]->getSegment().setEnd(end);
    }
}

// Handles both mouse buttons. A press on a marker finishes the previous extension and selects that
// end anew; a press elsewhere goes on with the end already selected, or does nothing without one.
void QxExtendLineHandler::press(const QxMousePoint& point, QxInteractionView& view) {
    // A second button pressed during a drag must not change the selection or the origin.
    if (dragging_)
        return;
    std::vector<std::int32_t> hits;
    view.pickControlPoints(hits, 10, 10, point.x, point.y);
    int hit = -1;
    // The first hit that is a valid marker index wins; other numbers are passed over.
    for (const std::int32_t mode : hits)
        if (mode >= 0 && static_cast<std::size_t>(mode) < markers_.size()) {
            hit = mode;
            break;
        }
    if (hit >= 0) {
        bool redrawAll = false;
        std::vector<QxDrawer*> changed;
        if (selected_ >= 0) {
            markers_[static_cast<std::size_t>(selected_)]->setSelected(false);
            changed.push_back(markers_[static_cast<std::size_t>(selected_)].get());
            // Must come before selected_ changes, as the commit reads the old selection and its
            // starting state. Pressing the same marker again also closes the step and starts
            // counting at 0.
            redrawAll = commitExtension();
        }
        selected_ = hit;
        const auto k = static_cast<std::size_t>(hit);
        // Read after the commit, so the new base includes the extension just finished.
        positionAtSelection_ = markerPosition(k);
        dragOrigin_ = positionAtSelection_;
        markers_[k]->setSelected(true);
        changed.push_back(markers_[k].get());
        form_.angleLabel = selectedType() == kFigureArc;
        if (QxArc* arc = selectedArc())
            arcAtSelection_ = *arc;
        form_.setValue(0.0);
        form_.valueEnabled = true;
        if (window_)
            window_->showFormValues();
        if (redrawAll)
            views_.redraw(false);
        else
            views_.redrawFigures(changed);
    } else {
        if (selected_ < 0)
            return;
        // Only the drag origin is renewed. positionAtSelection_ stays, so the displayed value
        // keeps counting and both drags end up in one undo step.
        dragOrigin_ = markerPosition(static_cast<std::size_t>(selected_));
    }
    currentPosition_ = dragOrigin_;
    view.captureMouse();
    pressPoint_ = point;
    dragging_ = true;
}

void QxExtendLineHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

void QxExtendLineHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    press(point, view);
}

// Slides the end along its own direction to the place nearest the line of sight under the mouse.
void QxExtendLineHandler::dragLineEnd(const QxMousePoint& point, QxInteractionView& view) {
    const Qx3DSegment ray = view.camera().getScreenLine(point.x, point.y);
    const Qx3DPoint& direction = directions_[static_cast<std::size_t>(selected_)];
    const Qx3DSegment extension(dragOrigin_, dragOrigin_ + direction);
    double ta = 0.0;
    double tb = 0.0;
    Qx3DPoint target = dragOrigin_;
    // When the line of sight runs parallel to the extension there is no single nearest place, so
    // the end keeps its last position.
    if (!std::isfinite(segmentDistance(ray, extension, ta, tb, target)) ||
        areSegmentsParallel(ray, extension))
        return;
    form_.setValue(signedDistance(target));
    if (window_)
        window_->showFormValues();
    moveSelectedEnd(target);
    pending_ = true;
    views_.redraw(false);
}

void QxExtendLineHandler::dragArcEnd(const QxMousePoint& point, QxInteractionView& view) {
    QxArc* arc = selectedArc();
    const Qx3DSegment ray = view.camera().getScreenLine(point.x, point.y);
    Qx3DPoint hit;
    // The mouse is projected onto the arc's plane; if that fails, the arc stays unchanged.
    if (!intersectSegmentWithPlane(ray, hit, arc->getCentre(), arc->getNormal()))
        return;
    const Qx3DPoint s = arc->getStartVector();
    const Qx3DPoint m = arc->getNormal();
    const Qx3DPoint v = hit - arc->getCentre();
    double phi = 0.0;
    if (!angleBetween(s, v, phi))
        return;
    const double alpha = arc->getAngle();
    const double alpha0 = arcAtSelection_.getAngle();
    const double step = view.rotationStep * extendToRadians;
    // Stepping needs Ctrl mode and a step that is not practically zero, because the step is a
    // divisor below.
    const bool stepping = view.isCtrlModeActive() && view.rotationStep >= 5e-5;
    const bool negative = Qx3DPoint::dot(Qx3DPoint::cross(s, v), m) < 0.0;
    if (!isStartMarker()) {
        // phi is unsigned, so a mouse on the other side of the start vector is counted the long
        // way round: 100° becomes 260°.
        if (negative)
            phi = extendFullTurn - phi;
        const double other = phi - extendFullTurn;
        // The same place can be reached in either sense, and the value nearer the current angle
        // wins. With the arc at −90° and phi at 260°, the other value −100° is taken, so the arc
        // keeps its sense.
        double angle = std::abs(other - alpha) < std::abs(phi - alpha) ? other : phi;
        angle = extendClamp(angle);
        if (stepping) {
            const double turns = (angle - alpha0) / step;
            // Steps count from the angle at selection and not from zero. From 90° with steps of
            // 15°, a mouse at 128° gives 2.53 steps, cut to 2, hence 120°.
            angle = alpha0 + (angle > 0.0 ? std::floor(turns) : std::ceil(turns)) * step;
        }
        form_.setValue((angle - alpha0) * extendToDegrees);
        setArc(s, angle);
    } else {
        if (stepping)
            phi = std::floor(phi / step) * step;
        if (negative)
            phi = -phi;
        // The angle loses what the start gains, which holds the far end still. Passing a full turn
        // starts again: 350° with phi at −20° gives 370°, wrapped to 10°.
        const double angle = extendWrapOnce(alpha - phi);
        // The sign matches applyDialogValue(), where a positive value at the start takes away from
        // the angle, so "適用" can continue from a dragged value.
        form_.setValue((alpha0 - angle) * extendToDegrees);
        setArc(extendTurn(s, m, phi), angle);
    }
    if (window_)
        window_->showFormValues();
    pending_ = true;
    views_.redraw(false);
}

void QxExtendLineHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_ || selected_ < 0)
        return;
    // In face mode a drag only draws a line from the end to the mouse; the figure is changed on
    // release.
    if (form_.mode == QxExtendLineForm::faceMode) {
        const auto [x, y] = screenPixel(view, dragOrigin_);
        band_.showLine(view, x, y, point.x, point.y);
        return;
    }
    if (selectedType() == kFigureArc)
        dragArcEnd(point, view);
    else
        dragLineEnd(point, view);
}

// Extends the selected end up to the plane of the face under the mouse. The face counts as its
// whole plane, so the end may arrive outside the face's outline.
void QxExtendLineHandler::releaseOnFace(const QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint onFace;
    Qx3DPoint normal;
    int figure = -1;
    int part = 0;
    // Only a point on a figure's face counts.
    bool found = false;
    {
        // The inner block ends the changed placement settings right after the pick, before any
        // figure is moved or view redrawn.
        const ExtendLineFacePickSettings facesOnly(views_);
        found = view.get3DPointByMouse(onFace, normal, figure, part, point.x, point.y);
    }
    if (!found || figure < 0) {
        views_.redraw(false);
        return;
    }
    if (QxArc* arc = selectedArc()) {
        Qx3DSegment line;
        // The arc can meet the face's plane only on the line where that plane cuts the arc's own
        // plane.
        if (intersectPlanes(arc->getCentre(), arc->getNormal(), onFace, normal, line)) {
            const Qx3DPoint c = arc->getCentre();
            Qx3DPoint foot = c;
            projectPointOntoSegment(c, foot, line);
            const double h = (foot - c).length();
            const double r = arc->getStartVector().length();
            std::vector<Qx3DPoint> candidates;
            if (r <= h) {
                candidates = {(foot - c).normalized(), (foot - c).normalized()};
            } else {
                Qx3DPoint e = line.getDirection();
                e.setLength(std::sqrt(r * r - h * h));
                candidates = {(foot + e - c).normalized(), (foot - e - c).normalized()};
            }
            const Qx3DPoint s = arc->getStartVector();
            const Qx3DPoint m = arc->getNormal();
            const double alpha = arc->getAngle();
            const double alpha0 = arcAtSelection_.getAngle();
            double angles[2];
            for (int i = 0; i < 2; ++i)
                angles[i] = extendSignedAngle(s, candidates[static_cast<std::size_t>(i)], m);
            if (!isStartMarker()) {
                // Both angles are brought to the sense of the current arc, so that it is not
                // flipped over: at 90°, a candidate of −60° becomes 300°. The one nearer the
                // current angle is then used.
                for (double& a : angles) {
                    if (alpha > 0.0 && a < 0.0)
                        a += extendFullTurn;
                    else if (alpha <= 0.0 && a > 0.0)
                        a -= extendFullTurn;
                }
                const double angle = extendWrapOnce(
                    std::abs(angles[0] - alpha) < std::abs(angles[1] - alpha) ? angles[0]
                                                                              : angles[1]);
                form_.setValue((angle - alpha0) * extendToDegrees);
                setArc(s, angle);
            } else {
                // The start takes the smaller turn in either direction, so the signed angles are
                // compared as they are.
                const double phi =
                    std::abs(angles[0]) < std::abs(angles[1]) ? angles[0] : angles[1];
                const double angle = extendWrapOnce(alpha - phi);
                form_.setValue((alpha0 - angle) * extendToDegrees);
                setArc(extendTurn(s, m, phi), angle);
            }
        }
    } else {
        const Qx3DPoint& direction = directions_[static_cast<std::size_t>(selected_)];
        Qx3DPoint target;
        // The line runs from the position at selection; the result may lie behind it, which
        // shortens the figure and shows a negative value.
        if (!intersectSegmentWithPlane(Qx3DSegment(positionAtSelection_,
                                                   positionAtSelection_ + direction),
                                       target, onFace, normal)) {
            views_.redraw(false);
            return;
        }
        form_.setValue(signedDistance(target));
        moveSelectedEnd(target);
    }
    if (window_)
        window_->showFormValues();
    pending_ = true;
    views_.redraw(false);
}

void QxExtendLineHandler::release(const QxMousePoint& point, QxInteractionView& view) {
    // Removed before the check, so the line goes away even if the drag has already ended.
    band_.remove();
    if (!dragging_)
        return;
    // Cleared before the capture is released, so a capture-lost notice caused by that call finds
    // the drag already over.
    dragging_ = false;
    view.releaseMouseCapture();
    if (form_.mode == QxExtendLineForm::faceMode && selected_ >= 0)
        releaseOnFace(point, view);
}

void QxExtendLineHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    release(point, view);
}

void QxExtendLineHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    release(point, view);
}

// Ends the drag without taking anything back. What was moved so far stays pending and is recorded
// by the next commit.
void QxExtendLineHandler::onCaptureLost(QxInteractionView&) {
    dragging_ = false;
    band_.remove();
}

void QxExtendLineHandler::getHelpText(std::u16string& text) {
    if (form_.mode == QxExtendLineForm::faceMode)
        text = u"左クリック、ドラッグ：動かす端点の上で左ボタンを押し、伸ばしたい平面の真上でボタンを離します。";
    else
        text = u"左クリック、ドラッグ：動かす端点の上で左ボタンを押し、ドラッグすることで延長する長さ（角度）を指定します。";
}

bool startExtendLine(QxViewManagerServices& views, const std::vector<int>& figureIndices) {
    // The indices are captured by value, so the callback does not depend on the caller's vector.
    return startPreparedOperation<QxExtendLineHandler>(
        views, [figureIndices](QxExtendLineHandler& handler) { handler.createEndMarkers(figureIndices); });
}

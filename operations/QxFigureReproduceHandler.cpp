/*
 * Runs the interactive side of the reproduction: mouse picks and drags become values in the form,
 * and the form's callbacks come back here to change drawers or make the copies. pickState_ counts
 * the points already held on the move, rotate and mirror pages, while the scale page uses
 * dragging_ instead. Picked points are kept in world coordinates and converted to the current user
 * system when they are stored in the form. refreshMode swaps the drawers and drops a half-finished
 * pick whenever the page changes.
 */
#include "operations/QxFigureReproduceHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxDrawer.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "operations/QxFigureReproduce.h"
#include "operations/QxFigureReproduceBoxDrawer.h"
#include "operations/QxOperationCommands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double reproduceRadianDegrees = 57.2957795130823;
// Points closer than this in every coordinate are the same point.
constexpr double reproduceSamePointTolerance = 1e-7;

// The drawers' box of the figures in user coordinates.
std::array<double, 6> reproduceSelectionBox(CMy3DViewDoc& document,
                                            const std::vector<QxModelFigure*>& figures) {
    // Maxima come first, then minima, starting inside out. If no figure has a drawer the box stays
    // that way: its centre is then 0 and its extents are negative, which scaleDragTo treats like a
    // flat box.
    std::array<double, 6> box{-9999999999.0, -9999999999.0, -9999999999.0,
                              9999999999.0,  9999999999.0,  9999999999.0};
    const Qx3DTMatrix& toUcs = document.getWorldToUcsMatrix();
    for (QxModelFigure* figure : figures) {
        QxDrawer* drawer = figure != nullptr ? figure->getDrawer() : nullptr;
        if (drawer == nullptr)
            continue;
        double own[6];
        drawer->getTransformedBoundingBox(own[0], own[1], own[2], own[3], own[4], own[5], toUcs);
        for (std::size_t k = 0; k < 3; ++k) {
            if (own[k] > box[k])
                box[k] = own[k];
            if (own[k + 3] < box[k + 3])
                box[k + 3] = own[k + 3];
        }
    }
    return box;
}

// Rounding remains below 1e-8 become 0, so the form's centres do not start with values such as
// -3e-17.
Qx3DPoint reproduceBoxCentre(const std::array<double, 6>& box) {
    double c[3];
    for (std::size_t k = 0; k < 3; ++k) {
        c[k] = (box[k] + box[k + 3]) / 2.0;
        if (std::fabs(c[k]) < 1e-8)
            c[k] = 0.0;
    }
    return {c[0], c[1], c[2]};
}

// The same centre without the rounding to 0, used for the manipulator and as the reference point
// of a scale drag.
Qx3DPoint reproducePlainCentre(const std::array<double, 6>& box) {
    return {(box[0] + box[3]) / 2.0, (box[1] + box[4]) / 2.0, (box[2] + box[5]) / 2.0};
}

bool reproduceSamePoint(const Qx3DPoint& a, const Qx3DPoint& b) {
    return std::fabs(a.x - b.x) < reproduceSamePointTolerance && std::fabs(a.y - b.y) < reproduceSamePointTolerance &&
           std::fabs(a.z - b.z) < reproduceSamePointTolerance;
}

// The rubber band works in whole pixels; the cast drops the fraction.
std::pair<int, int> reproduceScreenPoint(QxInteractionView& view, const Qx3DPoint& world) {
    double x = 0;
    double y = 0;
    view.camera().worldToScreen(world, x, y);
    return {static_cast<int>(x), static_cast<int>(y)};
}

} // namespace

// The selection box is measured once, here. The form's centres, the box drawer and the scale drags
// all start from it, so the drags do not add up rounding.
QxFigureReproduceHandler::QxFigureReproduceHandler(QxViewManagerServices& views,
                                                   std::vector<QxModelFigure*> figures)
    : views_(views), document_(*views.document()), figures_(std::move(figures)),
      selectionBox_(reproduceSelectionBox(document_, figures_)),
      material_(document_.getMaterialByColor(0xFFFFFFu, false, false)),
      box_(std::make_unique<QxFigureReproduceBoxDrawer>(document_, material_.get(), selectionBox_)),
      manipulator_(std::make_unique<QxAxisManipulator>(views.getMainInteractionView())),
      form_(reproduceBoxCentre(selectionBox_)) {
    // Marker 0 belongs to the move page, 1 and 2 to the two arms of the rotation, 3 to the mirror
    // page. They have zero length until a pick gives them a segment.
    for (int k = 0; k < 4; ++k) {
        markers_[static_cast<std::size_t>(k)] = std::make_unique<QxPointMarkerDrawer>(
            Qx3DSegment({0, 0, 0}, {0, 0, 0}), k + 1, material_.get());
    }
    markers_[3]->drawStartHead = true;
    markers_[3]->drawMidCross = true;
    manipulator_->origin = reproducePlainCentre(selectionBox_);

    // The callbacks hold `this` or the view services, so the destructor clears them before it
    // takes anything down.
    form_.refreshMode = [this] { refreshMode(); };
    form_.showHelp = [&views] { views.showInteractionHelp(); };
    form_.run = [this](const QxFigureReproduceValues& values) { run(values); };
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    views_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    // The pages' refreshes while the window is made do nothing.
    window_ = openOptionWindow(form_);
    // Must be set before the call below, which returns at once while it is false.
    windowMade_ = true;
    refreshMode();
}

// The order matters. The callbacks go first, so that closing the window cannot call back into a
// handler being destroyed. The drawers are taken out of the views before the members that own them
// are freed, and the page and layout are remembered while the form still exists. The last redraw
// shows the scene without them.
QxFigureReproduceHandler::~QxFigureReproduceHandler() {
    form_.refreshMode = nullptr;
    form_.showHelp = nullptr;
    form_.run = nullptr;
    form_.endOperation = nullptr;
    views_.deleteTemporaryDrawers();
    rubberBand_.remove();
    form_.windowClosing();
    window_.reset();
    views_.clearOverlayDrawers();
    views_.redraw(false);
}

const QxPointMarkerDrawer& QxFigureReproduceHandler::marker(int index) const {
    return *markers_[static_cast<std::size_t>(std::clamp(index, 0, 3))];
}

Qx3DPoint QxFigureReproduceHandler::getFigureCentre() const {
    return reproduceBoxCentre(selectionBox_);
}

// The window may not exist yet, for example while the constructor is still opening it.
void QxFigureReproduceHandler::showValues() {
    if (window_)
        window_->showFormValues();
}

void QxFigureReproduceHandler::refreshMode() {
    if (!windowMade_)
        return;
    // Everything of the previous page is taken off first, so a page never shows the drawers of
    // another and repeated calls do not add a drawer twice.
    views_.deleteTemporaryDrawers();
    rubberBand_.remove();
    views_.clearOverlayDrawers();
    switch (form_.mode) {
    case QxFigureReproduceForm::moveMode:
        views_.addTemporaryDrawer(markers_[0].get());
        break;
    case QxFigureReproduceForm::rotateMode:
        views_.addTemporaryDrawer(markers_[1].get());
        views_.addTemporaryDrawer(markers_[2].get());
        break;
    case QxFigureReproduceForm::scaleMode:
        views_.addTemporaryDrawer(box_.get());
        views_.addOverlayDrawer(manipulator_.get());
        break;
    case QxFigureReproduceForm::mirrorMode:
        views_.addTemporaryDrawer(markers_[3].get());
        break;
    default:
        break;
    }
    views_.redraw(false);
    // A point held for one page has no meaning on the next, so picking starts again.
    pickState_ = 0;
    // The refresh from the constructor shows no help; later ones do, as the text depends on the
    // mode.
    if (firstRefresh_)
        firstRefresh_ = false;
    else
        views_.showInteractionHelp();
}

void QxFigureReproduceHandler::onViewRepainted(QxInteractionView& view) {
    rubberBand_.forget(view);
}

void QxFigureReproduceHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    // A scale drag needs just the mouse position; the other pages need a point under the mouse,
    // and a click that finds none leaves the pick as it was.
    if (form_.activePage == QxFigureReproduceForm::scaleMode) {
        startScaleDrag(point, view);
        return;
    }
    Qx3DPoint p{0, 0, 0};
    if (pointUnderMouse(view, point, p))
        onPointPicked(p);
}

void QxFigureReproduceHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    switch (form_.activePage) {
    case QxFigureReproduceForm::moveMode:
    case QxFigureReproduceForm::mirrorMode:
        // These pages hold one point at most, so a right click returns to the start.
        if (pickState_ > 0) {
            rubberBand_.remove();
            pickState_ = 0;
        }
        break;
    case QxFigureReproduceForm::rotateMode:
        // Goes back one point: from 2 to 1, then from 1 to 0. The rotation centre already written
        // to the form by the first click stays there.
        if (pickState_ > 0) {
            rubberBand_.remove();
            --pickState_;
        }
        break;
    case QxFigureReproduceForm::scaleMode:
        startScaleDrag(point, view);
        break;
    default:
        break;
    }
}

void QxFigureReproduceHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) {
    endScaleDrag(view);
}

void QxFigureReproduceHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) {
    endScaleDrag(view);
}

void QxFigureReproduceHandler::onCaptureLost(QxInteractionView& view) { endScaleDrag(view); }

void QxFigureReproduceHandler::startScaleDrag(const QxMousePoint& point, QxInteractionView& view) {
    pressPoint_ = point;
    dragging_ = true;
    // The factors at the press are kept because scaleDragTo computes from the start of the drag on
    // every mouse move.
    dragStartScale_ = form_.values.scale;
    view.captureMouse();
}

void QxFigureReproduceHandler::endScaleDrag(QxInteractionView& view) {
    if (!dragging_ || form_.activePage != QxFigureReproduceForm::scaleMode)
        return;
    // Cleared before the capture is released: if the release leads to onCaptureLost, endScaleDrag
    // finds no drag and returns.
    dragging_ = false;
    view.releaseMouseCapture();
}

void QxFigureReproduceHandler::showMarker(int index, const Qx3DPoint& from, const Qx3DPoint& to) {
    QxPointMarkerDrawer& marker = *markers_[static_cast<std::size_t>(index)];
    marker.setSegment(Qx3DSegment(from, to));
    views_.redrawMovingFigures({&marker});
}

// A small state machine per page: early clicks store a point and return, the last one writes the
// values, shows them and sets pickState_ back to 0 for the next pick. `p` is a world point.
void QxFigureReproduceHandler::onPointPicked(const Qx3DPoint& p) {
    QxFigureReproduceValues& values = form_.values;
    switch (form_.activePage) {
    case QxFigureReproduceForm::moveMode:
        if (pickState_ == 0) {
            point1_ = p;
            pickState_ = 1;
            return;
        }
        rubberBand_.remove();
        showMarker(0, point1_, p);
        // The difference is converted as a vector, so the user system's origin does not enter.
        // With axes parallel to the world, (10, 0, 0) then (10, 5, 0) gives a move of (0, 5, 0).
        values.move = QxFormCoordinates::toFloats(document_.worldToUcsVector(p - point1_));
        showValues();
        pickState_ = 0;
        return;
    case QxFigureReproduceForm::rotateMode: {
        if (pickState_ == 0) {
            point1_ = p;
            // The centre is a position and so uses worldToUcs, unlike the directions below.
            values.rotationCentre = QxFormCoordinates::toFloats(document_.worldToUcs(p));
            showValues();
            pickState_ = 1;
            return;
        }
        if (pickState_ == 1) {
            // A second point on the centre gives no direction for the first arm; the click is
            // ignored and the pick goes on.
            if (reproduceSamePoint(p, point1_))
                return;
            point2_ = p;
            pickState_ = 2;
            return;
        }
        rubberBand_.remove();
        markers_[1]->setSegment(Qx3DSegment(point1_, point2_));
        showMarker(2, point1_, p);
        // The arms run from the centre to the second and third points. Their cross product is the
        // rotation axis, and its direction carries the sense of the turn.
        const Qx3DPoint u = point2_ - point1_;
        const Qx3DPoint w = p - point1_;
        const Qx3DPoint n = Qx3DPoint::cross(u, w);
        double angles[3] = {0.0, 0.0, 0.0};
        bool found = true;
        // Arms on one line have no cross product to serve as axis. The same direction leaves all
        // angles 0; otherwise a half turn about the user Z axis is taken. Example: u = (1, 0, 0),
        // w = (-2, 0, 0) has dot product -2 and gives (0, 0, 180).
        if (reproduceSamePoint(n, {0, 0, 0})) {
            if (Qx3DPoint::dot(u, w) <= 0.0)
                angles[2] = 180.0;
        } else {
            // The axis is turned into the user system before it is split into angles. Example with
            // axes parallel to the world: u = (1, 0, 0), w = (0, 1, 0) gives axis (0, 0, 1) and
            // phi = π/2, so the page gets 90 degrees about Z.
            double phi = 0.0;
            angleBetween(u, w, phi);
            // An axis too short for the angles keeps the page's angles.
            found = axisAngleToRotationAngles(document_.worldToUcsVector(n), phi, angles[0],
                                              angles[1], angles[2]);
            // The form keeps degrees, the geometry functions work in radians.
            for (double& a : angles)
                a *= reproduceRadianDegrees;
        }
        if (found) {
            // Magnitudes below 1e-6 degrees are stored as a plain 0.
            for (std::size_t k = 0; k < 3; ++k)
                values.angles[k] =
                    static_cast<float>(std::fabs(angles[k]) < 1e-6 ? 0.0 : angles[k]);
        }
        showValues();
        pickState_ = 0;
        return;
    }
    case QxFigureReproduceForm::mirrorMode:
        if (pickState_ == 0) {
            point1_ = p;
            pickState_ = 1;
            return;
        }
        // Equal points would leave a zero vector to normalize below; the first point is kept and
        // another click awaited.
        if (reproduceSamePoint(p, point1_))
            return;
        rubberBand_.remove();
        showMarker(3, point1_, p);
        // The centre is the midpoint of the two picks and the direction the unit vector from the
        // first to the second. With the user system equal to the world, (0, 0, 0) and (4, 0, 0)
        // give centre (2, 0, 0) and direction (1, 0, 0).
        values.mirrorCentre =
            QxFormCoordinates::toFloats(document_.worldToUcs((point1_ + p) * 0.5));
        values.mirrorDirection =
            QxFormCoordinates::toFloats(document_.worldToUcsVector((p - point1_).normalized()));
        showValues();
        pickState_ = 0;
        return;
    default:
        return;
    }
}

void QxFigureReproduceHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    switch (form_.activePage) {
    case QxFigureReproduceForm::moveMode:
    case QxFigureReproduceForm::mirrorMode:
        if (pickState_ > 0) {
            const auto from = reproduceScreenPoint(view, point1_);
            rubberBand_.showLine(view, from.first, from.second, point.x, point.y);
        }
        return;
    case QxFigureReproduceForm::rotateMode:
        if (pickState_ == 1) {
            const auto from = reproduceScreenPoint(view, point1_);
            rubberBand_.showLine(view, from.first, from.second, point.x, point.y);
        } else if (pickState_ == 2) {
            // The strip runs from the second point through the centre to the mouse, so both arms
            // of the angle are visible.
            rubberBand_.showStrip(view, {reproduceScreenPoint(view, point2_),
                                         reproduceScreenPoint(view, point1_),
                                         {point.x, point.y}});
        }
        return;
    case QxFigureReproduceForm::scaleMode:
        // No hit test is made during a drag, so the part highlighted at the press stays in force
        // until the button is released.
        if (dragging_) {
            scaleDragTo(point, view);
            return;
        }
        {
            int part = QxAxisManipulator::noPart;
            if (!manipulator_->hitTest(point, view, part))
                part = QxAxisManipulator::noPart;
            // The overlays are drawn again only when the highlighted part changes, not on every
            // mouse move.
            if (part != manipulator_->highlightedPart) {
                manipulator_->highlightedPart = part;
                views_.drawOverlaysNow();
            }
        }
        return;
    default:
        return;
    }
}

void QxFigureReproduceHandler::scaleDragTo(const QxMousePoint& point, QxInteractionView& view) {
    // The distance is measured from the press, not from the last mouse move.
    const int dx = point.x - pressPoint_.x;
    const int dy = point.y - pressPoint_.y;
    const bool same = form_.values.sameRatio;
    const int highlighted = manipulator_->highlightedPart;
    const int restriction = view.moveRestriction;
    // The highlighted part limits the movement for this one query; the view's own restriction is
    // put back right after it. With equal ratios the part is not used, since all three axes change
    // together.
    if (!same && highlighted != QxAxisManipulator::noPart)
        view.moveRestriction = highlighted;
    Qx3DPoint movement{0, 0, 0};
    view.get3DVectorByMouseMove(movement, dx, dy, reproducePlainCentre(selectionBox_));
    view.moveRestriction = restriction;
    Qx3DPoint v = document_.worldToUcsVector(movement);
    if (same) {
        // Takes the component of largest magnitude with its sign: v = (1, -3, 2) gives s = 3, then
        // -3, and all three axes move by -3. On a tie between 3 and -3 the negative one wins.
        double s = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
        for (const double component : {v.x, v.y, v.z})
            if (std::fabs(component) == s && component == -s)
                s = -s;
        v = {s, s, s};
    }
    const double moved[3] = {v.x, v.y, v.z};
    std::array<double, 6> extents{};
    for (std::size_t a = 0; a < 3; ++a) {
        const double extent = selectionBox_[a] - selectionBox_[a + 3];
        const double start = dragStartScale_[a];
        // The box grows about its centre, so a side moves by half the growth; the factor 2 keeps
        // it with the mouse. Extent 10, start 1 and movement 2 give 1.4, and the side goes from 5
        // to 7. An extent below 5e-5 keeps its start factor, which also avoids dividing by zero.
        const double factor = extent < 5e-5 ? start : start + 2.0 * moved[a] / extent;
        form_.values.scale[a] = static_cast<float>(factor);
        const double centre = (selectionBox_[a] + selectionBox_[a + 3]) / 2.0;
        // Uses the stored float, so the box shows the very factor the run will get.
        const double half = extent / 2.0 * form_.values.scale[a];
        extents[a] = centre + half;
        extents[a + 3] = centre - half;
    }
    showValues();
    {
        // The drawer's corners change under the lock; the block releases it before the redraw.
        QxDrawingLock lock(&views_);
        box_->setExtents(extents);
    }
    views_.redraw(false);
}

void QxFigureReproduceHandler::run(const QxFigureReproduceValues& values) {
    // The result is not needed: the form ends the operation after the run in either case. The
    // centre passed is that of the selection, not the one typed on the rotate or mirror page.
    reproduceFigures(document_, figures_, values, getFigureCentre());
    views_.redraw(false);
}

// A mode outside the four leaves `text` as the caller set it.
void QxFigureReproduceHandler::getHelpText(std::u16string& text) {
    switch (form_.mode) {
    case QxFigureReproduceForm::moveMode:
        text = u"左クリック：2点で図形の移動量を指定します。右クリック：始点を解除します。";
        break;
    case QxFigureReproduceForm::rotateMode:
        text = u"左クリック：3点で図形の回転量を指定します。右クリック：前の点を解除します。";
        break;
    case QxFigureReproduceForm::scaleMode:
        text = u"左ドラッグ：図形の拡大量を指定します。";
        break;
    case QxFigureReproduceForm::mirrorMode:
        text = u"左クリック：2点で図形の反転先と反転中心を指定します。右クリック：始点を解除します。";
        break;
    default:
        break;
    }
}

int QxFigureReproduceHandler::getCursor() {
    switch (form_.mode) {
    case QxFigureReproduceForm::moveMode:
    case QxFigureReproduceForm::rotateMode:
    case QxFigureReproduceForm::mirrorMode:
        return placementCursorId;
    case QxFigureReproduceForm::scaleMode:
        return scaleCursorId;
    default:
        return arrowCursorId;
    }
}

// The handler is not made here but requested through its command id; without a document nothing
// happens.
void startFigureReproduce(QxViewManagerServices& views) {
    if (CMy3DViewDoc* document = views.document())
        runOperationCommand(*document, views, QxFigureReproduceHandler::commandId);
}

/*
 * Turns mouse drags on a two-arrow handle and entries in an option window into horizontal,
 * vertical and range amounts, which the subclass's deformVertex applies to a vertex. The concrete
 * constructors connect their form and open the window; setUp then collects the figures, computes a
 * frame from their positions and places the handle. A left drag runs from startDrag through
 * amountDragStep, displacement and handleDragged to the form and the figures, and dragEnded makes
 * its result the start of the next drag. Window entries arrive through setAmounts instead.
 */
#include "operations/QxHandleDeformHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"
#include "geometry/QxOperationMatrices.h"

#include <cmath>

// With step 0.5, 2.7 becomes 2.5 and -2.7 becomes -2.5, so a drag shorter than one step gives zero
// in either direction. The negated test also returns the value unchanged for a NaN step.
double deformStepTowardZero(double value, double step) {
    if (!(step > 0.0))
        return value;
    return value > 0.0 ? std::floor(value / step) * step : std::ceil(value / step) * step;
}

QxHandleDeformHandler::QxHandleDeformHandler(QxViewManagerServices& views, bool animated,
                                             const std::u16string& name, QxHandleDeformForm& form)
    : QxDragDeformHandler(views, animated, name), form_(form) {
    handle_.coordinateView = views.getMainInteractionView();
}

// The form, a member of the subclass, is gone by now.
QxHandleDeformHandler::~QxHandleDeformHandler() = default;

// Called from the body of the subclass's constructor: form_ refers to a member of the subclass,
// which is not yet constructed while the base constructor runs. endOperation captures the view
// manager alone, not this handler.
void QxHandleDeformHandler::connectForm() {
    form_.setAmounts = [this](double h, double v, double range) { setAmounts(h, v, range); };
    QxViewManagerServices* views = &views_;
    form_.endOperation = [views] { views->resetToDefaultInteraction(); };
}

// The plane is kept in world coordinates and the drawn handle in user coordinates. handleDragged
// gets the two directions back as vertex 1 or 2 minus vertex 0.
void QxHandleDeformHandler::placeHandle(const Qx3DPoint& point, const Qx3DPoint& first,
                                        const Qx3DPoint& second) {
    plane_ = Qx3DTriangle(point, point + first, point + second);
    handle_.origin = document_.worldToUcs(point);
    handle_.axes[0] = document_.worldToUcsVector(first);
    handle_.axes[1] = document_.worldToUcsVector(second);
    views_.addOverlayDrawer(&handle_);
}

// The amounts are totals, not increments, so the old deformation is undone before the new one is
// applied. They have to be stored first, because deformVertex reads them; the start values are set
// too, so that the next drag continues from here.
void QxHandleDeformHandler::setAmounts(double horizontal, double vertical, double range) {
    horizontalStart_ = horizontal_ = horizontal;
    verticalStart_ = vertical_ = vertical;
    rangeStart_ = range_ = range;
    beginTargetsChange();
    undoAppliedDeformation();
    applyDeformation();
    amountsChanged();
    endTargetsChange();
    views_.redraw(false);
}

void QxHandleDeformHandler::hoverStep(const QxMousePoint& point, QxInteractionView& view) {
    int part = QxTwoAxisManipulator::noPart;
    handle_.hitTest(point, view, part);
    if (part != handle_.highlightedPart) {
        handle_.highlightedPart = part;
        views_.drawOverlaysNow();
    }
}

void QxHandleDeformHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging() && form_.readFields)
        form_.readFields();
    QxDragDeformHandler::onRButtonDown(point, view);
}

void QxHandleDeformHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    if (form_.readFields)
        form_.readFields();
    const Qx3DSegment ray = view.camera().getScreenLine(point.x, point.y);
    pressMissedPlane_ = !lineTrianglePlaneIntersection(ray, grab_, plane_);
    // The part is fixed at the press, so a later change of highlight cannot switch the direction
    // in mid-drag.
    pressedPart_ = handle_.highlightedPart;
    beginDrag(DragKind::move, point, view);
}

// Measures from the press, not from the previous step, so errors do not add up. Returns false when
// the mouse ray misses the plane, and amountDragStep then keeps the last amounts.
bool QxHandleDeformHandler::displacement(const QxDragStep& step, QxInteractionView& view,
                                         Qx3DPoint& d) const {
    const QxCamera& camera = view.camera();
    const Qx3DSegment ray = camera.getScreenLine(step.current.x, step.current.y);
    if (!pressMissedPlane_) {
        Qx3DPoint hit;
        if (!lineTrianglePlaneIntersection(ray, hit, plane_))
            return false;
        d = hit - grab_;
        return true;
    }
    // The plane is seen edge-on: measure in the plane facing the viewer
    // through the handle, then drop the part across the handle's plane.
    const Qx3DPoint corner = plane_.getVertex0();
    double sx = 0, sy = 0;
    camera.worldToScreen(corner, sx, sy);
    const Qx3DSegment through = camera.getScreenLine(sx, sy);
    const Qx3DPoint facing = through.getDirection();
    const Qx3DSegment pressRay = camera.getScreenLine(step.press.x, step.press.y);
    Qx3DPoint atPress, atCurrent;
    if (!intersectSegmentWithPlane(pressRay, atPress, corner, facing) ||
        !intersectSegmentWithPlane(ray, atCurrent, corner, facing))
        return false;
    const Qx3DPoint moved = atCurrent - atPress;
    Qx3DPoint n = plane_.getNormal();
    if (n.length() < 1e-12) {
        d = moved;
        return true;
    }
    // With the normal (0, 0, 1), a movement of (3, 2, 5) has 5 across the plane and leaves (3, 2,
    // 0).
    n = n.normalized();
    d = moved - n * Qx3DPoint::dot(moved, n);
    return true;
}

void QxHandleDeformHandler::amountDragStep(const QxDragStep& step, QxInteractionView& view) {
    Qx3DPoint d;
    if (!displacement(step, view, d))
        return;
    handleDragged(d, pressedPart_, view);
    form_.setValues(horizontal_, vertical_);
    showWindowValues();
    reapplyInLock();
    amountsChanged();
}

void QxHandleDeformHandler::setDraggedRange(double range) {
    range_ = range;
    form_.range = static_cast<float>(range);
}

void QxHandleDeformHandler::dragEnded(DragKind kind) {
    if (kind == DragKind::move) {
        horizontalStart_ = form_.horizontal;
        verticalStart_ = form_.vertical;
    } else if (kind == DragKind::secondary) {
        rangeStart_ = form_.range;
    }
}

// ---- Shear ---------------------------------------------------------------------------

QxShearHandler::QxShearHandler(QxViewManagerServices& views, bool animated)
    : QxHandleDeformHandler(views, animated, u"せん断", shearForm_) {
    // The window opens before setUp runs, and amountsChanged transforms through fromFrame, so the
    // frame gets valid matrices from the start.
    setIdentityMatrix(shear_.frame.toFrame);
    setIdentityMatrix(shear_.frame.fromFrame);
    connectForm();
    openWindow(shearForm_);
}

// Finishing belongs here and not in the base destructor: shearForm_ and this class's deformVertex
// are out of reach once the subclass is destroyed.
QxShearHandler::~QxShearHandler() {
    finishOperation();
}

void QxShearHandler::setUp(const std::vector<QxModelFigure*>& figures, const Qx3DPoint& cross,
                           const Qx3DPoint& axis) {
    collectTargets(figures);
    shear_ = makeShearFrame(collectedPositions(), cross, axis);
    placeHandle(shear_.handle, shear_.yAxis, shear_.zAxis);
    // Taken after placeHandle, which sets the origin; amountsChanged counts its shifts from this
    // point.
    handleBase_ = handle_.origin;
}

void QxShearHandler::deformVertex(Qx3DPoint& point) const {
    point = shearVertex(point, shear_, horizontal_, vertical_, range_, shearForm_.profile);
}

void QxShearHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：図形をせん断変形させます。　右ドラッグ：変形する範囲を指定します。";
}

// Amounts are fractions of the clamped width and height. With width 4 and a direction of length 1,
// a drag of 2.7 gives 0.675; with Ctrl and a moveStep of 0.5 it is cut to 2.5, giving 0.625. The
// rounding covers the drag alone, so a start amount of 0.1 leads to 0.725.
void QxShearHandler::handleDragged(const Qx3DPoint& d, int part, QxInteractionView& view) {
    const double width = shear_.clampedWidth();
    const double height = shear_.clampedHeight();
    double hor = Qx3DPoint::dot(d, plane_.getVertex1() - plane_.getVertex0()) / width;
    double ver = Qx3DPoint::dot(d, plane_.getVertex2() - plane_.getVertex0()) / height;
    if (part == QxTwoAxisManipulator::axisX)
        ver = 0.0;
    else if (part == QxTwoAxisManipulator::axisY)
        hor = 0.0;
    if (view.isCtrlModeActive()) {
        hor = deformStepTowardZero(hor * width, view.moveStep) / width;
        ver = deformStepTowardZero(ver * height, view.moveStep) / height;
    }
    horizontal_ = horizontalStart_ + hor;
    vertical_ = verticalStart_ + ver;
}

// The reverse of the drag: an amount of 0.5 at width 4 shifts the handle by 2. The total shift is
// added to handleBase_, so repeated calls do not accumulate.
void QxShearHandler::amountsChanged() {
    const Qx3DPoint shift = transformPoint(shear_.frame.fromFrame,
                                           Qx3DPoint(0, shear_.clampedWidth() * horizontal_,
                                                     shear_.clampedHeight() * vertical_));
    handle_.origin = handleBase_ + document_.worldToUcsVector(shift);
}

// ---- Taper and squeeze ---------------------------------------------------------------

QxNarrowingHandler::QxNarrowingHandler(QxViewManagerServices& views, bool animated,
                                       const std::u16string& name, QxHandleDeformForm& form,
                                       double handleHeight)
    : QxHandleDeformHandler(views, animated, name, form), handleHeight_(handleHeight) {
    setIdentityMatrix(taper_.frame.toFrame);
    setIdentityMatrix(taper_.frame.fromFrame);
}

// The frame needs the positions gathered by collectTargets. handleHeight_ scales the length: at
// length 8 the taper's 1.0 puts the handle at 8 and the squeeze's 0.5 puts it at 4.
void QxNarrowingHandler::setUp(const std::vector<QxModelFigure*>& figures,
                               const Qx3DPoint& reference, const Qx3DPoint& cross) {
    collectTargets(figures);
    taper_ = makeTaperFrame(collectedPositions(), reference, cross);
    placeHandle(taper_.axisPoint(taper_.length * handleHeight_), taper_.xAxis, taper_.yAxis);
}

void QxNarrowingHandler::handleDragged(const Qx3DPoint& d, int part, QxInteractionView& view) {
    // The minus sign makes an inward drag raise the amount: with halfWidth 2, moving 1 against the
    // first direction gives 0.5.
    double hor = -Qx3DPoint::dot(d, plane_.getVertex1() - plane_.getVertex0()) / taper_.halfWidth;
    double ver = -Qx3DPoint::dot(d, plane_.getVertex2() - plane_.getVertex0()) / taper_.halfDepth;
    if (part == QxTwoAxisManipulator::axisX)
        ver = 0.0;
    else if (part == QxTwoAxisManipulator::axisY)
        hor = 0.0;
    if (view.isCtrlModeActive()) {
        hor = deformStepTowardZero(hor * taper_.halfWidth, view.moveStep) / taper_.halfWidth;
        ver = deformStepTowardZero(ver * taper_.halfDepth, view.moveStep) / taper_.halfDepth;
    }
    horizontal_ = horizontalStart_ + hor;
    vertical_ = verticalStart_ + ver;
    // The triangle between the arrows drives both directions alike: totals of 0.6 and 0.2 both
    // become 0.4, even if the drag began with unequal amounts.
    if (part == QxTwoAxisManipulator::plane)
        horizontal_ = vertical_ = (horizontal_ + vertical_) / 2.0;
}

QxTaperHandler::QxTaperHandler(QxViewManagerServices& views, bool animated)
    : QxNarrowingHandler(views, animated, u"先細り", taperForm_, 1.0) {
    connectForm();
    openWindow(taperForm_);
}

QxTaperHandler::~QxTaperHandler() {
    finishOperation();
}

void QxTaperHandler::deformVertex(Qx3DPoint& point) const {
    point = taperVertex(point, taper_, horizontal_, vertical_, range_, taperForm_.profile);
}

void QxTaperHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：図形の先を細くします。　右ドラッグ：変形する範囲を指定します。";
}

QxSqueezeHandler::QxSqueezeHandler(QxViewManagerServices& views, bool animated)
    : QxNarrowingHandler(views, animated, u"絞る", squeezeForm_, 0.5) {
    connectForm();
    openWindow(squeezeForm_);
}

QxSqueezeHandler::~QxSqueezeHandler() {
    finishOperation();
}

void QxSqueezeHandler::deformVertex(Qx3DPoint& point) const {
    point = squeezeVertex(point, taper_, horizontal_, vertical_, range_, squeezeForm_.profile);
}

void QxSqueezeHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：図形を絞ります。　右ドラッグ：変形する範囲を指定します。";
}

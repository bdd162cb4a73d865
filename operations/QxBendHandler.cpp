/*
 * Bends the selected figures by an angle, a range and a direction taken from mouse drags or from
 * the option window. setUp must come first, since it collects the targets and builds the frame and
 * the plane on which drags are measured. Each change of the amounts is passed on to the handle
 * drawer and the window as needed, and then the deformation is applied again through deformVertex.
 * bend_.base stays unturned, while frame_ is that base turned by direction_. angleStart_ and
 * rangeStart_ hold the amounts from which the next drag counts.
 */
#include "operations/QxBendHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxBendHandleDrawer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double bendRadiansPerDegree = 0.0174532925199433;
constexpr double bendDegreesPerRadian = 57.2957795130823;

// Rounded toward zero to a whole multiple of step.
double bendTowardZero(double value, double step) {
    // A zero, negative or NaN step means no snapping, which also avoids the division. With step
    // 15, 37 becomes 30 and -37 becomes -30.
    if (!(step > 0.0))
        return value;
    return value > 0.0 ? std::floor(value / step) * step : std::ceil(value / step) * step;
}
} // namespace

QxBendHandler::QxBendHandler(QxViewManagerServices& views, bool animated)
    : QxDragDeformHandler(views, animated, u"曲げる"), form_(*this),
      drawer_(std::make_unique<QxBendHandleDrawer>()) {
    setIdentityMatrix(frame_.toFrame);
    setIdentityMatrix(frame_.fromFrame);
    drawer_->coordinateView = views.getMainInteractionView();
    // The lambda keeps a reference to views, so the view manager must outlive form_.
    form_.endOperation = [&views] { views.resetToDefaultInteraction(); };
    openWindow(form_);
}

QxBendHandler::~QxBendHandler() {
    // Called here and not left to the base destructor, because form_ and drawer_ still exist at
    // this point and overrides still resolve to this class.
    finishOperation();
}

void QxBendHandler::setUp(const std::vector<QxModelFigure*>& figures,
                                const Qx3DPoint& second, const Qx3DPoint& first) {
    collectTargets(figures);
    // setUp takes second before first, while makeBendFrame takes first before second; both are
    // plain points, so the compiler would not notice a swap.
    bend_ = makeBendFrame(collectedPositions(), first, second);
    frame_ = bend_.base;
    // The plane stays in world coordinates for the ray test, whereas the drawer's fields below are
    // converted to user coordinates.
    plane_ = Qx3DTriangle(bend_.axisEnd, bend_.axisEnd + bend_.yAxis, bend_.axisEnd + bend_.zAxis);
    drawer_->axisEnd = document_.worldToUcs(bend_.axisEnd);
    drawer_->yDirection = document_.worldToUcsVector(bend_.yAxis);
    drawer_->axisDirection =
        document_.worldToUcsVector(Qx3DPoint::cross(bend_.yAxis, bend_.zAxis));
    drawer_->handleVector = Qx3DPoint(0, 0, 0);
    views_.addOverlayDrawer(drawer_.get());
}

void QxBendHandler::setAmounts(float angle, float range, float direction) {
    // Typed amounts also become the start values, so the next drag continues from them.
    angleStart_ = angle_ = angle;
    rangeStart_ = range_ = range;
    direction_ = direction;
    updateDirection();
    beginTargetsChange();
    // The earlier bend is undone first because amounts are absolute: 30 followed by 45 gives 45,
    // not 75.
    undoAppliedDeformation();
    applyDeformation();
    endTargetsChange();
    updateHandle();
    views_.redraw(false);
}

void QxBendHandler::deformVertex(Qx3DPoint& point) const {
    point = bendVertex(point, frame_, bend_.xMax - bend_.xMin, angle_, range_);
}

void QxBendHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：図形を曲げます。　右ドラッグ：曲がる範囲を指定します。";
}

double QxBendHandler::dragLength() const {
    // A flat selection has no usable thickness, so its extent along the axis is used, and at the
    // least deformTolerance. This keeps the divisor in amountDragStep away from zero.
    if (bend_.thickness >= deformTolerance)
        return bend_.thickness;
    const double axial = bend_.xMax - bend_.xMin;
    return axial >= deformTolerance ? axial : deformTolerance;
}

void QxBendHandler::updateHandle() {
    const double phi = direction_ * bendRadiansPerDegree;
    const Qx3DPoint b = bend_.yAxis * std::cos(phi) + bend_.zAxis * std::sin(phi);
    // With a drag length of 2, an angle of 45 gives a handle of length 1. A negative angle makes
    // it point against the bend direction.
    drawer_->handleVector = document_.worldToUcsVector(b * (dragLength() * angle_ / 90.0));
}

void QxBendHandler::updateDirection() {
    // Turning starts from the base each time, so direction_ is an absolute angle and repeated
    // steps do not add up.
    frame_ = turnBendFrame(bend_.base, direction_);
}

bool QxBendHandler::hitPlane(const QxMousePoint& point, QxInteractionView& view,
                                   Qx3DPoint& hit) const {
    const Qx3DSegment ray = view.camera().getScreenLine(point.x, point.y);
    return lineTrianglePlaneIntersection(ray, hit, plane_);
}

void QxBendHandler::hoverStep(const QxMousePoint& point, QxInteractionView& view) {
    const int part = drawer_->hitTest(point, view);
    if (part != drawer_->hoveredPart) {
        drawer_->hoveredPart = part;
        views_.drawOverlaysNow();
    }
}

void QxBendHandler::startDrag(const QxMousePoint& point, QxInteractionView& view) {
    Qx3DPoint hit;
    if (!hitPlane(point, view, hit))
        return;
    // The world point where the drag began; the angle change is measured from here.
    grab_ = hit;
    beginDrag(DragKind::move, point, view);
}

void QxBendHandler::amountDragStep(const QxDragStep& step, QxInteractionView& view) {
    Qx3DPoint hit;
    if (!hitPlane(step.current, view, hit))
        return;
    // A highlighted cross bar means the drag turns the direction; otherwise it changes the angle.
    if (drawer_->hoveredPart != QxBendHandleDrawer::noPart) {
        Qx3DPoint n = hit - bend_.axisEnd;
        // At the axis end itself the mouse gives no direction, so the step is dropped.
        if (n.length() < 1e-12)
            return;
        n = n.normalized();
        // For a negative angle the handle lies opposite the bend direction, so the mouse direction
        // is reversed to keep the handle under the mouse.
        if (angle_ < 0.0)
            n = n * -1.0;
        // The clamp stops rounding just past 1 from turning acos into NaN. acos gives only 0 to
        // 180°, so the side of zAxis supplies the sign: a hit towards -zAxis gives -90°.
        double theta = std::acos(std::clamp(Qx3DPoint::dot(n, bend_.yAxis), -1.0, 1.0));
        if (Qx3DPoint::dot(n, bend_.zAxis) < 0.0)
            theta = -theta;
        if (view.isCtrlModeActive())
            theta = bendTowardZero(theta, view.rotationStep * bendRadiansPerDegree);
        direction_ = theta * bendDegreesPerRadian;
        form_.amounts.setBend(static_cast<float>(angle_), static_cast<float>(direction_));
        showWindowValues();
        updateHandle();
        updateDirection();
    } else {
        const double phi = direction_ * bendRadiansPerDegree;
        const Qx3DPoint b = bend_.yAxis * std::cos(phi) + bend_.zAxis * std::sin(phi);
        // Only movement along the bend direction counts: with a drag length of 2, moving by 1 adds
        // 45°. The change is taken from the grab point and not from the previous step, so rounding
        // does not build up.
        double change = Qx3DPoint::dot(hit - grab_, b) / dragLength() * 90.0;
        // Snapping applies to the change, not to the total: from 10 with step 15, a change of 37
        // ends at 40.
        if (view.isCtrlModeActive())
            change = bendTowardZero(change, view.rotationStep);
        angle_ = angleStart_ + change;
        form_.amounts.setBend(static_cast<float>(angle_), static_cast<float>(direction_));
        showWindowValues();
        updateHandle();
    }
    reapplyInLock();
}

void QxBendHandler::setDraggedRange(double range) {
    range_ = range;
    form_.amounts.range = static_cast<float>(range);
}

void QxBendHandler::dragEnded(DragKind kind) {
    // The start values are taken back from the window's amounts, so the next drag continues from
    // the value held there.
    if (kind == DragKind::move)
        angleStart_ = form_.amounts.angle;
    else if (kind == DragKind::secondary)
        rangeStart_ = form_.amounts.range;
}

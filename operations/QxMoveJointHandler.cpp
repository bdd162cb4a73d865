/*
 * Moves a joint of kind 1 to 5 by a drag with either button, by the window's sliders or by its
 * zero button. Each of these builds a full set of values, calls replacePending to take back the
 * previous step and open a new record, and then calls pose. The record stays open while the drag
 * or scroll goes on, and commit hands it to the document at the end, so one action gives one
 * history entry. A drag also brackets the affected figures between beginChange and endChange.
 * After each step updateDialog reads the joint back into the window.
 */
#include "operations/QxMoveJointHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointStateUndoRecord.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOptionWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double moveJointFullTurn = 6.28318530717959;
constexpr double moveJointToDegrees = 57.2957795130823;
constexpr double moveJointToRadians = 0.0174532925199433;
constexpr double moveJointTolerance = 5e-5;
constexpr const char16_t* moveJointUndoName = u"関節の移動";

// "%.<decimals>f" of the value as text.
std::u16string moveJointText(int decimals, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// Rounded half away from zero, plus 180.
int moveJointSliderOf(double radians) {
    return static_cast<int>(std::lround(radians * moveJointToDegrees)) + 180;
}

// Kind 5 never counts as a bone here, whatever its isBone flag says, so a chain of bones ends at
// such a node.
bool moveJointIsBone(const QxGroupNode* node) {
    const int kind = node->getKind();
    return kind >= 1 && kind <= 6 && kind != 5 && node->isBone;
}

} // namespace

QxMoveJointHandler::QxMoveJointHandler(QxViewManagerServices& views, QxGroupNode& joint)
    : views_(views), document_(*views.document()), joint_(&joint) {
    form_.name = joint.name;
    switch (joint.getKind()) {
    case 1:
        form_.type = u"移動";
        break;
    case 2:
        form_.type = u"回転";
        form_.sliderCount = 1;
        break;
    case 3:
        form_.type = u"拡大";
        break;
    case 4:
        form_.type = u"自由回転";
        form_.sliderCount = 2;
        break;
    case 5:
        form_.type = u"移動経路";
        break;
    default:
        break;
    }
    form_.slidersScrolled = [this] { applySliders(); };
    form_.scrollEnded = [this] { commit(); };
    form_.zeroPressed = [this] { resetToZero(); };
    form_.closePressed = [this] { views_.resetToDefaultInteraction(); };
    form_.views = &views_;
    window_ = openOptionWindow(form_);
    form_.window = window_.get();

    document_.undoHistory().setUndoFloor();
    document_.undoHistory().enableUndoHistory(false);

    // The value count depends on the joint, and a joint without values leaves both vectors empty.
    // Code that reads startValues_[0] relies on the kind having at least one value.
    initialValues_.resize(static_cast<std::size_t>(joint.getJointParameterCount()));
    if (!initialValues_.empty())
        joint.getJointParameters(initialValues_.data());
    startValues_ = initialValues_;
    updateDialog();
}

// The view was stored at the press because the destructor is given none. A record without a drag
// comes from a slider scroll whose end has not been reported yet, and it only needs the commit.
QxMoveJointHandler::~QxMoveJointHandler() {
    // An action still running ends as its release would end it.
    if (dragging_)
        finishDrag(dragView_);
    else if (pending_)
        commit();
    form_.window = nullptr;
    window_.reset();
    document_.undoHistory().clearUndoFloor();
    document_.undoHistory().enableUndoHistory(true);
}

// ---- Affected figures ------------------------------------------------------------------

std::vector<QxModelFigure*> QxMoveJointHandler::collectAffectedFigures() const {
    QxGroupNode* top = joint_;
    // The climb goes on while both the node and its parent are bones. With bones A, B and C in a
    // chain, moving C starts from A, so the figures of the whole chain and of everything below it
    // are collected. A joint that is no bone starts from itself.
    while (moveJointIsBone(top) && top->getParent() != nullptr &&
           moveJointIsBone(top->getParent()))
        top = top->getParent();
    std::vector<QxGroupNode*> nodes;
    top->getDescendants(nodes);
    nodes.push_back(top);
    std::vector<QxModelFigure*> out;
    std::vector<QxModelFigure*> members;
    for (const QxGroupNode* node : nodes) {
        node->getMembers(members);
        out.insert(out.end(), members.begin(), members.end());
    }
    return out;
}

// ---- Mouse ------------------------------------------------------------------------------

void QxMoveJointHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    buttonDown(point, view);
}

void QxMoveJointHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    buttonDown(point, view);
}

void QxMoveJointHandler::onLButtonUp(QxMousePoint&, QxInteractionView& view) { buttonUp(view); }

void QxMoveJointHandler::onRButtonUp(QxMousePoint&, QxInteractionView& view) { buttonUp(view); }

void QxMoveJointHandler::buttonDown(const QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    views_.notifyOnFigureRemoval = false;
    // The values are read again at each press, since an earlier drag, a slider or the zero button
    // may have changed them since the handler was created.
    if (!startValues_.empty())
        joint_->getJointParameters(startValues_.data());
    {
        QxDrawingLock lock(&views_);
        document_.invalidateMetaSurface();
        // finishDrag collects the figures anew for endChange, so the groups must not change during
        // the drag or the two calls would not pair up.
        for (QxModelFigure* figure : collectAffectedFigures())
            figure->beginChange();
    }
    dragging_ = true;
    dragStart_ = point;
    lastPoint_ = point;
    dragView_ = &view;
    view.updateViewCursor();
    view.captureMouse();
}

void QxMoveJointHandler::buttonUp(QxInteractionView& view) {
    if (dragging_)
        finishDrag(&view);
}

void QxMoveJointHandler::finishDrag(QxInteractionView* view) {
    commit();
    {
        QxDrawingLock lock(&views_);
        document_.updateMetaSurface();
        for (QxModelFigure* figure : collectAffectedFigures())
            figure->endChange();
        views_.notifyOnFigureRemoval = true;
    }
    views_.redraw(false);
    announceJoint();
    // The drag state is cleared before the capture is released, so a call that comes back into the
    // handler from the release finds no drag to finish.
    dragging_ = false;
    dragView_ = nullptr;
    if (view != nullptr && view->hasMouseCapture())
        view->releaseMouseCapture();
}

void QxMoveJointHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (!dragging_)
        return;
    const double w = view.clientWidth();
    const double h = view.clientHeight();
    if (w <= 0 || h <= 0)
        return;
    // The ratio is the drag's share of the view's height plus its share of the width, positive
    // downwards and to the right. In a view of 800 by 600, moving 200 right and 150 down gives
    // 0.25 + 0.25 = 0.5, which adds 1.0 for kinds 1 and 3 and half a turn for kind 2. The size
    // check above keeps the divisions from dividing by zero.
    const double ratio = (point.y - dragStart_.y) / h + (point.x - dragStart_.x) / w;
    {
        QxDrawingLock lock(&views_);
        // The previous move is undone first, and the new values are counted from startValues_, so
        // the result depends on the distance from the press and not on the number of moves.
        replacePending();
        std::vector<double> values = startValues_;
        switch (joint_->getKind()) {
        case 1:
        case 3:
            values[0] = startValues_[0] + static_cast<float>(2.0 * ratio);
            break;
        case 2:
            values[0] = startValues_[0] + static_cast<float>(moveJointFullTurn * ratio);
            break;
        case 4:
            freeRotationValues(point, view, values.data());
            break;
        case 5:
            values[0] = pathValue(ratio, view);
            break;
        default:
            break;
        }
        if (!values.empty())
            pose(values.data());
    }
    views_.redraw(false);
    updateDialog();
}

// The two values, tilt and direction, are treated as a unit vector in the joint's frame. The
// vector is turned into world axes, rotated by the mouse rotation, brought back into the frame and
// read as two angles again.
void QxMoveJointHandler::freeRotationValues(const QxMousePoint& point, QxInteractionView& view,
                                            double out[2]) {
    const Qx3DPoint a1 = joint_->unitAxis;
    const Qx3DPoint a2 = joint_->unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(a2, a1);
    // A: world to the joint frame (rows a1, c, a2); B its transpose.
    const double a[3][3] = {{a1.x, a1.y, a1.z}, {c.x, c.y, c.z}, {a2.x, a2.y, a2.z}};
    const double t = startValues_[0];
    const double r = startValues_[1];
    // The tilt is measured from a1 and the direction around it from c. A tilt of 90 degrees with
    // direction 0 gives (0, 1, 0), which lies along c.
    const double d[3] = {std::cos(t), std::sin(t) * std::cos(r), std::sin(t) * std::sin(r)};

    double ax = 0, ay = 0, az = 0;
    const Qx3DPoint pivot = document_.worldToUcs(joint_->position);
    view.get3DRotationByMouseDrag(ax, ay, az, dragStart_.x, dragStart_.y, point.x, point.y,
                                  lastPoint_.x, lastPoint_.y, pivot);
    // This must follow the rotation call, which needs the point of the previous move.
    lastPoint_ = point;
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, ax * moveJointToRadians, ay * moveJointToRadians,
                       az * moveJointToRadians);

    double bd[3];
    for (int i = 0; i < 3; ++i)
        bd[i] = a[0][i] * d[0] + a[1][i] * d[1] + a[2][i] * d[2];
    double rbd[3];
    for (int i = 0; i < 3; ++i)
        rbd[i] = rotation(i, 0) * bd[0] + rotation(i, 1) * bd[1] + rotation(i, 2) * bd[2];
    double v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = a[i][0] * rbd[0] + a[i][1] * rbd[1] + a[i][2] * rbd[2];

    // This is the sine of the tilt. Near zero the vector lies on the axis and has no direction,
    // and v[1] / side would divide by almost nothing, so the direction becomes 0 and the tilt 0 or
    // half a turn.
    const double side = std::sqrt(v[1] * v[1] + v[2] * v[2]);
    double tilt = 0.0;
    double direction = 0.0;
    if (side < 1e-6) {
        tilt = v[0] > 0 ? 0.0 : 3.1415927;
    } else {
        // Rounding can push a component slightly past 1, where acos gives NaN, hence the clamps.
        // acos covers only 0 to 180 degrees, so the sign of v[2] picks the half: (0, 0, -1) gives
        // tilt 90 and direction -90.
        tilt = std::acos(std::clamp(v[0], -1.0, 1.0));
        direction = std::acos(std::clamp(v[1] / side, -1.0, 1.0));
        if (v[2] < 0)
            direction = -direction;
    }
    out[0] = static_cast<float>(tilt);
    out[1] = static_cast<float>(direction);
    // Free rotation composes move by move from the last values.
    if (view.rotationRestriction == 14) {
        startValues_[0] = out[0];
        startValues_[1] = out[1];
    }
}

double QxMoveJointHandler::pathValue(double ratio, QxInteractionView& view) const {
    const double start = startValues_[0];
    if (!joint_->movePath)
        return start;
    double maxX = 0, minX = 0, maxY = 0, minY = 0, maxZ = 0, minZ = 0;
    view.getViewBounds(maxX, minX, maxY, minY, maxZ, minZ);
    double size = std::min({maxX - minX, maxY - minY, maxZ - minZ});
    if (view.camera().perspective)
        size *= 20.0;
    double t0 = 0, t1 = 0;
    if (!joint_->movePath->getParameterRange(t0, t1))
        return start;
    // Nineteen chords over the first nineteen twentieths of the range.
    double length = 0.0;
    Qx3DPoint previous;
    joint_->movePath->getPosition3D(t0, previous);
    for (int i = 1; i < 20; ++i) {
        Qx3DPoint p;
        joint_->movePath->getPosition3D(t0 + i * (t1 - t0) / 20.0, p);
        length += (p - previous).length();
        previous = p;
    }
    // A path without length leaves the value where it is.
    if (length < moveJointTolerance)
        return start;
    // Dividing by the length makes a long path advance less for the same drag. With size 10,
    // length 40, ratio 0.5 and start 0.2 the value becomes 0.2 + 0.125 = 0.325. The clamp keeps it
    // between the path's ends.
    return std::clamp(start + static_cast<float>(size / length * ratio), 0.0, 1.0);
}

// ---- Records ----------------------------------------------------------------------------

void QxMoveJointHandler::replacePending() {
    if (pending_) {
        // Sliders come here with the flag on and drags with it off, so the former value is
        // restored.
        const bool announcing = views_.notifyOnFigureRemoval;
        views_.notifyOnFigureRemoval = false;
        pending_->undo();
        views_.notifyOnFigureRemoval = announcing;
        pending_.reset();
    }
    pending_ = std::make_unique<QxJointStateUndoRecord>(std::vector<QxGroupNode*>{joint_}, &views_);
    pending_->name = moveJointUndoName;
}

void QxMoveJointHandler::pose(const double* values) {
    // pending_ is dereferenced, so replacePending must have run before.
    joint_->poseJoint(*pending_, values, true, document_.getAnimationPosition(), &document_);
}

void QxMoveJointHandler::commit() {
    if (pending_) {
        document_.addUndoRecord(pending_.release());
        document_.setModified();
    }
    announceJoint();
}

void QxMoveJointHandler::announceJoint() { views_.notifyGroupsChanged({joint_}); }

void QxMoveJointHandler::onJointsChanged() {
    // The record is dropped, not undone, so the joint keeps the values it has now.
    pending_.reset();
    updateDialog();
}

// ---- Window -----------------------------------------------------------------------------

void QxMoveJointHandler::updateDialog() {
    std::vector<double> values(static_cast<std::size_t>(joint_->getJointParameterCount()));
    if (values.empty())
        return;
    // The values come from the joint, not from the request, so the window shows what the pose
    // really gave. For kind 4, 0.5236 and -1.5708 radians show as 30.0 and -90.0 degrees with the
    // sliders at 210 and 90.
    joint_->getJointParameters(values.data());
    switch (joint_->getKind()) {
    case 1:
    case 5:
        form_.value = moveJointText(3, values[0]);
        break;
    case 2:
        form_.value = moveJointText(1, values[0] * moveJointToDegrees) + u"度";
        form_.sliders[0] = moveJointSliderOf(values[0]);
        break;
    case 3:
        form_.value = moveJointText(3, values[0]) + u"倍";
        break;
    case 4:
        form_.value = u"傾き" + moveJointText(1, values[0] * moveJointToDegrees) +
                      u"度　方向" + moveJointText(1, values[1] * moveJointToDegrees) +
                      u"度";
        form_.sliders[0] = moveJointSliderOf(values[0]);
        form_.sliders[1] = moveJointSliderOf(values[1]);
        break;
    default:
        break;
    }
    form_.show();
}

void QxMoveJointHandler::applySliders() {
    const int kind = joint_->getKind();
    if (kind != 2 && kind != 4)
        return;
    std::vector<double> values(static_cast<std::size_t>(joint_->getJointParameterCount()));
    joint_->getJointParameters(values.data());
    for (int i = 0; i < form_.sliderCount && i < static_cast<int>(values.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        double angle = (form_.sliders[k] - 180) * moveJointToRadians;
        // The limits are in radians like the angle, and std::clamp needs lower not above upper.
        // Slider 270 means 90 degrees or 1.5708; with an upper limit of 0.7854 the angle becomes
        // 0.7854 and the slider goes back to 225.
        double lower = 0, upper = 0;
        if (joint_->limitsEnabled && joint_->getJointParameterLimits(i, lower, upper))
            angle = std::clamp(angle, lower, upper);
        form_.sliders[k] = static_cast<int>(angle * moveJointToDegrees + 180.0);
        values[k] = angle;
    }
    form_.show();
    {
        QxDrawingLock lock(&views_);
        // No commit follows here: each scroll step replaces the last one, and scrollEnded commits
        // the final record.
        replacePending();
        pose(values.data());
    }
    views_.redraw(false);
    updateDialog();
}

void QxMoveJointHandler::resetToZero() {
    std::vector<double> values(static_cast<std::size_t>(joint_->getJointParameterCount()), 0.0);
    if (values.empty())
        return;
    // Kind 3 is a scale factor, whose neutral value is 1; a factor of 0 would flatten the figures.
    if (joint_->getKind() == 3)
        values[0] = 1.0;
    {
        QxDrawingLock lock(&views_);
        replacePending();
        pose(values.data());
        commit();
    }
    views_.redraw(false);
    updateDialog();
}

void QxMoveJointHandler::getHelpText(std::u16string& text) {
    text = joint_->getKind() == 4 ? u"ドラッグ：指定の回転方向に従って関節を動かします。"
                                  : u"ドラッグ：関節を動かします。";
}

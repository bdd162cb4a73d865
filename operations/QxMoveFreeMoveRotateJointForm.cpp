/*
 * Edits the six parameters of a joint, three translations and three rotations, from typed fields
 * or mouse drags. Fields show degrees, while the joint's values are radians. Typed values pass
 * through apply() and applyValues() to the handler; a drag computes new parameters in the joint's
 * own frame, hands them to the handler and then reloads the fields from the joint.
 * beginRotationDrag() has to run before the first rotateByMouse() of a drag, which builds on the
 * angles it stores.
 */
#include "operations/QxMoveFreeMoveRotateJointForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveFreeMoveRotateJointHandler.h"

#include <cmath>

namespace {

constexpr double freeJointToDegrees = 57.29577951308230155;
constexpr double freeJointToRadians = 0.0174532925199433;
constexpr double freeJointTwoPi = 6.28318530717959;
constexpr double freeJointPi = 3.14159265358979;

struct FreeJointRemembered {
    bool compact = true;
    int mode = QxMoveFreeMoveRotateJointForm::moveMode;
};

// The static local outlives the forms: the destructor writes the window size and mode here and the
// next constructor reads them back.
FreeJointRemembered& freeJointRemembered() {
    static FreeJointRemembered values;
    return values;
}

float freeJointShownDegrees(double radians) {
    const double degrees = radians * freeJointToDegrees;
    // Tiny remainders of the conversion are shown as a plain 0.
    return std::fabs(degrees) < 1e-6 ? 0.0f : static_cast<float>(degrees);
}

double freeJointReduced(double angle) {
    // fmod keeps the sign of the angle, so r lies within one turn either way and a single
    // correction brings it into -pi to pi. For example, 4.712 (270 degrees) becomes -1.571 (-90
    // degrees).
    double r = std::fmod(angle, freeJointTwoPi);
    if (r < -freeJointPi)
        r += freeJointTwoPi;
    else if (r > freeJointPi)
        r -= freeJointTwoPi;
    return r;
}

// Columns of the joint frame: a1, c = a2 x a1, a2.
Qx3DTMatrix freeJointFrame(const QxGroupNode& joint) {
    // With perpendicular unit axes the three columns form a right-handed rotation matrix, which is
    // why its transpose can serve as its inverse in rotateByMouse().
    const Qx3DPoint& a1 = joint.unitAxis;
    const Qx3DPoint& a2 = joint.unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(a2, a1);
    Qx3DTMatrix f;
    setIdentityMatrix(f);
    const Qx3DPoint columns[3] = {a1, c, a2};
    for (int k = 0; k < 3; ++k) {
        f(0, k) = columns[k].x;
        f(1, k) = columns[k].y;
        f(2, k) = columns[k].z;
    }
    return f;
}

Qx3DTMatrix freeJointTransposed(const Qx3DTMatrix& m) {
    Qx3DTMatrix t;
    setIdentityMatrix(t);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t(r, c) = m(c, r);
    return t;
}

Qx3DPoint freeJointColumnImage(const Qx3DTMatrix& m, int column) {
    return {m(0, column), m(1, column), m(2, column)};
}

} // namespace

QxMoveFreeMoveRotateJointForm::QxMoveFreeMoveRotateJointForm(
    QxMoveFreeMoveRotateJointHandler& handler)
    : handler_(handler) {
    loadFromJoint(true);
    compact = freeJointRemembered().compact;
    mode = freeJointRemembered().mode;
}

QxMoveFreeMoveRotateJointForm::~QxMoveFreeMoveRotateJointForm() {
    freeJointRemembered().compact = compact;
    freeJointRemembered().mode = mode;
}

void QxMoveFreeMoveRotateJointForm::resetRemembered() { freeJointRemembered() = {}; }

// Without a reader the call succeeds and the values already in edits are used.
bool QxMoveFreeMoveRotateJointForm::readFields() { return fieldReader ? fieldReader() : true; }

void QxMoveFreeMoveRotateJointForm::show() const {
    if (window != nullptr)
        window->showFormValues();
}

void QxMoveFreeMoveRotateJointForm::loadFromJoint(bool setRemembered) {
    const QxGroupNode& joint = handler_.joint();
    // A joint that does not have exactly six parameters is shown as all zeros.
    jointValues = {};
    if (joint.getJointParameterCount() == 6)
        joint.getJointParameters(jointValues.data());
    for (std::size_t i = 0; i < 3; ++i) {
        edits[i] = static_cast<float>(jointValues[i]);
        edits[3 + i] = freeJointShownDegrees(jointValues[3 + i]);
    }
    if (setRemembered) {
        for (std::size_t i = 0; i < 6; ++i)
            applied[i] = stepValues[i] = edits[i];
    }
}

void QxMoveFreeMoveRotateJointForm::apply() {
    if (!readFields())
        return;
    std::array<double, 6> typed{};
    for (std::size_t i = 0; i < 6; ++i)
        typed[i] = i < 3 ? edits[i] : edits[i] * freeJointToRadians;
    bool edited = false;
    // Fields that still match the applied values mean "repeat the last step". Typing 10 in the
    // first field applies 10 and stores 10 as the step; pressing again finds 10 unchanged and
    // applies 20, then 30.
    for (std::size_t i = 0; i < 6; ++i)
        if (std::fabs(typed[i] - applied[i]) > 5e-5)
            edited = true;
    if (edited) {
        applied = typed;
        stepValues = typed;
    } else {
        for (std::size_t i = 0; i < 6; ++i)
            applied[i] += stepValues[i];
    }
    applyValues(applied);
}

void QxMoveFreeMoveRotateJointForm::zeroTranslation() {
    readFields();
    edits[0] = edits[1] = edits[2] = 0.0f;
    // The zeros must reach the window first, because apply() reads the fields again.
    show();
    // Makes the first field count as edited (0 against 0.1, beyond the 5e-5 tolerance), so apply()
    // sets the zeros instead of adding the last step.
    applied[0] = edits[0] + 0.1;
    apply();
}

void QxMoveFreeMoveRotateJointForm::zeroRotation() {
    readFields();
    edits[3] = edits[4] = edits[5] = 0.0f;
    show();
    // The same forced edit as in zeroTranslation(), here on the first angle.
    applied[3] = edits[3] + 0.1;
    apply();
}

void QxMoveFreeMoveRotateJointForm::applyValues(const std::array<double, 6>& values) {
    readFields();
    for (std::size_t i = 0; i < 3; ++i) {
        edits[i] = static_cast<float>(values[i]);
        jointValues[i] = values[i];
    }
    // The angle fields are rewritten only when an angle really changed, so typed degrees are not
    // replaced by their own round trip through radians. The handler gets the full set of values
    // either way.
    bool turned = false;
    for (std::size_t i = 3; i < 6; ++i)
        if (std::fabs(values[i] - jointValues[i]) > 1e-5)
            turned = true;
    if (turned) {
        for (std::size_t i = 3; i < 6; ++i) {
            edits[i] = freeJointShownDegrees(values[i]);
            jointValues[i] = values[i];
        }
    }
    show();
    handler_.applyAll(values);
}

void QxMoveFreeMoveRotateJointForm::beginRotationDrag() {
    for (std::size_t i = 0; i < 3; ++i)
        rotationAtDragStart[i] = jointValues[3 + i];
}

void QxMoveFreeMoveRotateJointForm::translateByMouse(int dx, int dy, int part,
                                                     QxInteractionView& view) {
    QxGroupNode& joint = handler_.joint();
    std::array<double, 6> current{};
    joint.getJointParameters(current.data());
    // A grabbed manipulator part overrides the view's restriction for this one call only; the
    // view's own setting is put back straight afterwards.
    const int restriction = view.moveRestriction;
    if (part != QxAxisManipulator::noPart)
        view.moveRestriction = part;
    const Qx3DPoint base = handler_.translatedPoint({current[0], current[1], current[2]});
    Qx3DPoint delta{0, 0, 0};
    view.get3DVectorByMouseMove(delta, dx, dy, base);
    view.moveRestriction = restriction;

    const Qx3DPoint& a1 = joint.unitAxis;
    const Qx3DPoint& a2 = joint.unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(a2, a1);
    // The parameters are lengths along a1, c and a2, so they are turned into a vector, the mouse
    // movement is added and the sum is projected back. With a1 = (0,1,0) and a2 = (0,0,1), c is
    // (-1,0,0); parameters (1,0,0) plus a movement of (2,0,0) give the vector (2,1,0) and new
    // parameters (1,-2,0).
    const Qx3DPoint u = a1 * current[0] + c * current[1] + a2 * current[2] + delta;
    handler_.applyTranslation(
        {Qx3DPoint::dot(u, a1), Qx3DPoint::dot(u, c), Qx3DPoint::dot(u, a2)});
    // Passing false keeps the applied values and the step, so after a drag that moved the joint
    // the next apply() finds the fields different and takes them as typed.
    loadFromJoint(false);
    show();
}

void QxMoveFreeMoveRotateJointForm::rotateByMouse(const QxMousePoint& start,
                                                  const QxMousePoint& current,
                                                  const QxMousePoint& previous, int part,
                                                  QxInteractionView& view) {
    QxGroupNode& joint = handler_.joint();
    CMy3DViewDoc& document = handler_.document();
    const int restriction = view.rotationRestriction;
    const int forced = QxAxisManipulator::rotationModeOfPart(part);
    // A negative mode means the part forces no rotation, and the view's own restriction stays in
    // force.
    if (forced >= 0)
        view.rotationRestriction = forced;
    const Qx3DPoint pivot = handler_.manipulator().origin;
    double angles[3] = {0, 0, 0};
    view.get3DRotationByMouseDrag(angles[0], angles[1], angles[2], start.x, start.y, current.x,
                                  current.y, previous.x, previous.y, pivot);
    // Must be restored before the check for mode 14 below, which asks for the view's own mode.
    view.rotationRestriction = restriction;
    for (double& a : angles)
        a *= freeJointToRadians;
    document.ucsToWorldAngles(angles);

    const Qx3DTMatrix f = freeJointFrame(joint);
    Qx3DTMatrix r0;
    makeRotationMatrix(r0, rotationAtDragStart[0], rotationAtDragStart[1], rotationAtDragStart[2]);
    Qx3DTMatrix rm;
    makeRotationMatrix(rm, angles[0], angles[1], angles[2]);
    // Applies the rotation at the drag's start, then the mouse rotation, and brings the result
    // back into the joint frame. Leaving out f would turn about the world axes as if they were the
    // joint's.
    const Qx3DTMatrix m = freeJointTransposed(f) * (rm * (f * r0));
    // The images of the first and third axes fix the whole rotation, so the second column is not
    // needed to recover the angles.
    const Qx3DPoint x = freeJointColumnImage(m, 0);
    const Qx3DPoint z = freeJointColumnImage(m, 2);
    double r[3] = {0, 0, 0};
    getFrameRotationAngles(x, z, r[0], r[1], r[2]);
    // Compared with the joint as the step found it (the last step is undone
    // already), so a step that repeats the last angles still poses them.
    std::array<double, 6> now{};
    joint.getJointParameters(now.data());
    std::array<double, 3> turned{};
    bool changed = false;
    for (std::size_t i = 0; i < 3; ++i) {
        turned[i] = freeJointReduced(r[i]);
        if (std::fabs(turned[i] - now[3 + i]) > 1e-5)
            changed = true;
    }
    if (changed)
        handler_.applyRotation(turned);
    // Free turning in the view's own mode composes move by move.
    if (part == QxAxisManipulator::noPart && view.rotationRestriction == 14)
        rotationAtDragStart = turned;
    loadFromJoint(false);
    show();
}

// Joint kinds, parameters, frames and the cached transforms of a group node.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointMatrices.h"
#include "geometry/QxRotationAngles.h"

#include <cmath>
#include <utility>

namespace {

constexpr double pi = QxGroupNode::pi;

// A scale factor in (-0.001, 0.001) would make the inverse or a relative
// scaling infinite; it is used as +-0.001 ([0, 0.001) counts as positive).
double safeScale(double v) {
    if (v >= 0.0 && v < 0.001) {
        return 0.001;
    }
    if (v < 0.0 && v > -0.001) {
        return -0.001;
    }
    return v;
}

// Spherical direction around +X: tilt is the angle away from +X, and direction turns the result
// about X starting at +Y. Tilt 0 gives (1, 0, 0) for every direction; tilt pi/2 with direction 0
// gives +Y.
Qx3DPoint freeRotateDirection(double tilt, double direction) {
    return {std::cos(tilt), std::sin(tilt) * std::cos(direction),
            std::sin(tilt) * std::sin(direction)};
}

// The shortest rotation between two unit vectors as the relative transform of
// a free-rotate joint takes it: acos of the dot product, snapped at +-0.9999.
Qx3DTMatrix shortestRotation(const Qx3DPoint& from, const Qx3DPoint& to) {
    const Qx3DPoint n = Qx3DPoint::cross(from, to);
    // A zero cross product offers no axis to turn about, so the result is identity, also for
    // exactly opposite vectors.
    if (n == Qx3DPoint(0, 0, 0)) {
        return identityMatrix();
    }
    const double d = Qx3DPoint::dot(from, to);
    // The clamp keeps acos from returning NaN when rounding pushes the dot product of two unit
    // vectors slightly past 1 or -1.
    double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, d)));
    if (d > 0.9999) {
        angle = 0.0;
    } else if (d < -0.9999) {
        angle = pi;
    }
    return axisRotationMatrix(angle, n);
}

// Path parameter of a move-along-path value: the range is covered by 0..1 and
// larger values wrap.
double pathParameter(const QxNurbsCurve& path, double v) {
    double t0 = 0.0;
    double t1 = 1.0;
    path.getParameterRange(t0, t1);
    // The modulus lies just above 1 so that v = 1 reaches the end of the path instead of wrapping
    // to its start. With a range of 2..6, v = 0.5 gives 4, v = 1 gives 6 and v = 1.25 wraps to
    // about 3.
    return t0 + std::fmod(v, 1.000000001) * (t1 - t0);
}

// The rotation turning +X onto the path's tangent at t, and its inverse.
void pathRotation(const QxNurbsCurve& path, double t, Qx3DTMatrix& r, Qx3DTMatrix& rInverse) {
    Qx3DPoint tangent;
    double ay = 0.0;
    double az = 0.0;
    // Without a derivative both angles stay 0, and the two matrices are built from zero angles.
    if (path.getDerivative3D(tangent, t, 1)) {
        directionToRotationAngles(tangent, ay, az);
    }
    makeRotationMatrix(r, 0.0, ay, az);
    makeInverseRotationMatrix(rInverse, 0.0, ay, az);
}

// The transform from the pose at value v0 to the pose at v1 in the joint's
// frame. With aboutOrigin the rotation turns about the joint's origin before
// the path offset is added (the exported pose matrix); both agree when the
// path starts at the origin.
Qx3DTMatrix pathTransform(const QxNurbsCurve* path, bool orient, double v0, double v1,
                          bool aboutOrigin = false) {
    // A path joint can exist before its path is set; until then it behaves as if it never moved.
    if (!path || path->isEmpty()) {
        return identityMatrix();
    }
    const double t0 = pathParameter(*path, v0);
    const double t1 = pathParameter(*path, v1);
    Qx3DPoint p0;
    Qx3DPoint p1;
    path->getPosition3D(t0, p0);
    path->getPosition3D(t1, p1);
    if (!orient) {
        return translationMatrix(p1 - p0);
    }
    Qx3DTMatrix r1;
    Qx3DTMatrix r1Inverse;
    Qx3DTMatrix r0;
    Qx3DTMatrix r0Inverse;
    pathRotation(*path, t1, r1, r1Inverse);
    pathRotation(*path, t0, r0, r0Inverse);
    if (aboutOrigin) {
        // The origin lands on p1 - p0 here, because the rotation is applied before the offset.
        return translationMatrix(p1 - p0) * r1 * r0Inverse;
    }
    // Read from right to left: bring p0 to the origin, undo the orientation at t0, apply the one
    // at t1, then move to p1. A point at p0 therefore lands exactly on p1.
    return translationMatrix(p1) * r1 * r0Inverse * translationMatrix(-p0);
}

Qx3DTMatrix rotationZ(double a) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, 0.0, 0.0, a);
    return m;
}

Qx3DTMatrix scaleX(double s) {
    Qx3DTMatrix m;
    makeScaleMatrix(m, s, 1.0, 1.0);
    return m;
}

// A joint direction and its unit vector; false (both kept) for a vector too
// short to give a direction.
bool setWithUnit(const Qx3DPoint& v, Qx3DPoint& direction, Qx3DPoint& unit) {
    const double l = v.length();
    if (l < 5e-5) {
        return false;
    }
    // The vector keeps its given length beside the unit copy, because the axis length of a kind 1
    // joint is the distance travelled per unit of its value.
    direction = v;
    unit = v * (1.0 / l);
    return true;
}

} // namespace

// These counts size the value and limit arrays in initParameters, while the pose methods index
// v[0] to v[5] by kind without a bounds check. A kind that reads more values needs its count
// raised here too.
int QxGroupNode::parameterCountOf(int kind) {
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 5:
        return 1;
    case 4:
        return 2;
    case 6:
        return 6;
    default:
        return 0;
    }
}

// The caller's buffer must hold at least as many doubles as the kind has parameters; no size is
// passed.
void QxGroupNode::getJointParameters(double* out) const {
    for (std::size_t i = 0; i < values.size(); ++i) {
        out[i] = values[i];
    }
}

// Stores the raw values and lets the joint figure reload them. Limits are not applied, and neither
// frames, cached transforms nor members follow; poseJoint does that work.
void QxGroupNode::setJointParameters(const double* in) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = in[i];
    }
    if (jointFigure && getJointFigureHook()) {
        getJointFigureHook()->reloadParameters(*jointFigure);
    }
}

// On failure both outputs are left as the caller had them.
bool QxGroupNode::getJointParameterLimits(int index, double& lower, double& upper) const {
    if (kind == 0 || index < 0 || index >= getJointParameterCount()) {
        return false;
    }
    lower = lowerLimits[index];
    upper = upperLimits[index];
    return true;
}

bool QxGroupNode::setJointParameterLimits(double lower, double upper, int index) {
    if (kind == 0 || index < 0 || index >= getJointParameterCount()) {
        return false;
    }
    // The current value is not pulled into the new range. The limits take effect when poseJoint or
    // applyPoseToFrames clamps, and there only with limitsEnabled set.
    lowerLimits[index] = lower;
    upperLimits[index] = upper;
    updateJointFigure();
    return true;
}

// Gives the current kind fresh arrays with default values and limits. Kind 6 keeps limits of 0..0,
// which have no effect while limitsEnabled is false.
void QxGroupNode::initParameters() {
    const int n = getJointParameterCount();
    values.assign(n, 0.0);
    lowerLimits.assign(n, 0.0);
    upperLimits.assign(n, 0.0);
    limitsEnabled = false;
    switch (kind) {
    case 1:
    case 5:
        upperLimits[0] = 1.0;
        break;
    case 2:
        lowerLimits[0] = -pi;
        upperLimits[0] = pi;
        break;
    case 3:
        // A scale joint rests at 1, since 0 would flatten everything along its axis.
        values[0] = 1.0;
        lowerLimits[0] = 1.0;
        upperLimits[0] = 10.0;
        break;
    case 4:
        // Value 0 is the tilt, 0..pi, and value 1 the direction around the axis, -pi..pi; together
        // they reach every direction once.
        upperLimits[0] = pi;
        lowerLimits[1] = -pi;
        upperLimits[1] = pi;
        break;
    default:
        break;
    }
}

void QxGroupNode::freeAnimation() {
    animationCurves.clear();
    displayMax.clear();
    displayMin.clear();
}

void QxGroupNode::freeParameters() {
    freeAnimation();
    values.clear();
    lowerLimits.clear();
    upperLimits.clear();
}

void QxGroupNode::setKind(const int& newKind) {
    if (newKind == kind) {
        return;
    }
    // The order matters: initParameters chooses sizes and defaults from kind, so kind must change
    // before it runs. Values, limits and animation of the old kind are lost, while setting the
    // same kind again returned above and keeps them.
    freeParameters();
    kind = newKind;
    initParameters();
    if (kind == 0 && jointFigure) {
        // The node owns the figure from here on (the caller has taken it out
        // of the document's list): it goes whether or not a hook is installed.
        QxModelFigure* figure = std::exchange(jointFigure, nullptr);
        // The member is already null here, so code run by the deletion cannot reach the dying
        // figure through this node.
        if (QxJointFigureHook* hook = getJointFigureHook()) {
            hook->deleteJointFigure(figure);
        } else {
            delete figure;
        }
    }
}

bool QxGroupNode::setJointAxis(const Qx3DPoint& v) {
    if (!setWithUnit(v, axis, unitAxis)) {
        return false;
    }
    updateJointFigure();
    return true;
}

bool QxGroupNode::setJointReferenceDirection(const Qx3DPoint& v) {
    if (!setWithUnit(v, referenceDirection, unitReferenceDirection)) {
        return false;
    }
    updateJointFigure();
    return true;
}

// Builds the rotation from joint to world coordinates: X is the axis, Z the reference direction
// and Y their cross product. Callers use the transpose as the inverse, which holds only while axis
// and reference direction are perpendicular. Axis (1, 0, 0) with reference (0, 0, 1) gives Y = (0,
// 1, 0), the identity.
void QxGroupNode::getFrame(Qx3DTMatrix& f, Qx3DTMatrix& fTransposed) const {
    const Qx3DPoint& a = unitAxis;
    const Qx3DPoint& r = unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(r, a);
    f = identityMatrix();
    const Qx3DPoint* columns[3] = {&a, &c, &r};
    for (int k = 0; k < 3; ++k) {
        f(0, k) = columns[k]->x;
        f(1, k) = columns[k]->y;
        f(2, k) = columns[k]->z;
    }
    f.getTranspose(fTransposed);
}

// Pose in the joint's own frame for the values passed in, not the stored ones. For kind 1, an axis
// of length 2 and a value of 3 shift by 6 along X.
void QxGroupNode::getPoseMatrix(Qx3DTMatrix& out, const double* v) const {
    switch (kind) {
    case 1:
        out = translationMatrix({axis.length() * v[0], 0, 0});
        break;
    case 2:
        out = rotationZ(v[0]);
        break;
    case 3:
        out = scaleX(v[0]);
        break;
    case 4: {
        const Qx3DPoint d = freeRotateDirection(v[0], v[1]);
        const Qx3DPoint x(1, 0, 0);
        // At tilt 0 the direction equals X and there is no axis for a rotation between the two, so
        // identity is set directly.
        if (Qx3DPoint::cross(x, d) == Qx3DPoint(0, 0, 0)) {
            out = identityMatrix();
        } else {
            makeRotationMatrixBetweenVectors(out, x, d);
        }
        break;
    }
    case 5:
        out = pathTransform(movePath.get(), orientAlongPath, 0.0, v[0], true);
        break;
    case 6: {
        Qx3DTMatrix r;
        makeRotationMatrix(r, v[3], v[4], v[5]);
        out = translationMatrix({v[0], v[1], v[2]}) * r;
        break;
    }
    default:
        out = identityMatrix();
        break;
    }
}

// Pose of the stored values together with its inverse. Simple kinds write the inverse in closed
// form; kinds 4 and 5 invert the matrix and fall back to identity if that fails.
void QxGroupNode::computePose(Qx3DTMatrix& p, Qx3DTMatrix& pInverse) const {
    const double* v = values.data();
    switch (kind) {
    case 1:
        p = translationMatrix({axis.length() * v[0], 0, 0});
        pInverse = translationMatrix({-axis.length() * v[0], 0, 0});
        break;
    case 2:
        p = rotationZ(v[0]);
        pInverse = rotationZ(-v[0]);
        break;
    case 3:
        p = scaleX(v[0]);
        // The limit on small factors is applied to the inverse alone: a value of 0 gives a pose
        // scale of 0 and an inverse scale of 1000, not infinity.
        pInverse = scaleX(1.0 / safeScale(v[0]));
        break;
    case 4:
    case 5:
        if (kind == 5) {
            p = pathTransform(movePath.get(), orientAlongPath, 0.0, v[0]);
        } else {
            getPoseMatrix(p, v);
        }
        if (!invertMatrix(p, pInverse)) {
            pInverse = identityMatrix();
        }
        break;
    case 6: {
        getPoseMatrix(p, v);
        Qx3DTMatrix r;
        makeInverseRotationMatrix(r, v[3], v[4], v[5]);
        // The pose rotates and then translates, so the inverse must translate back first and
        // rotate back second.
        pInverse = r * translationMatrix({-v[0], -v[1], -v[2]});
        break;
    }
    default:
        p = identityMatrix();
        pInverse = identityMatrix();
        break;
    }
}

// Rebuilds the four cached matrices from position, directions and values. They do not follow
// changes by themselves, so this must run after any of those inputs change. The rightmost factor
// acts first: a world point is shifted to the joint origin, turned into its frame, and then has
// the pose undone.
void QxGroupNode::updateTransforms() {
    Qx3DTMatrix f;
    Qx3DTMatrix ft;
    getFrame(f, ft);
    Qx3DTMatrix p;
    Qx3DTMatrix pInverse;
    computePose(p, pInverse);
    worldToJoint = ft * translationMatrix(-position);
    worldToPosed = pInverse * worldToJoint;
    jointToWorld = translationMatrix(position) * f;
    posedToWorld = jointToWorld * p;
}

// D = P(new) * P(current)^-1 in the joint's frame. For a scale joint the
// members are really scaled (scaleMembers) while other points only slide along
// the axis.
void QxGroupNode::getRelativeD(Qx3DTMatrix& d, const Qx3DPoint& point, const double* n,
                               bool scaleMembers) const {
    // The stored values serve as the current pose, so this must run before they are overwritten;
    // applyJointParameters assigns them last for that reason.
    const double* v = values.data();
    switch (kind) {
    case 1:
        d = translationMatrix({axis.length() * (n[0] - v[0]), 0, 0});
        break;
    case 2:
        d = rotationZ(n[0] - v[0]);
        break;
    case 3: {
        const double factor = n[0] / safeScale(v[0]);
        if (scaleMembers) {
            d = scaleX(factor);
        } else {
            // k is the point's distance from the joint along the axis. Going from value 2 to 3
            // gives a factor of 1.5, so a point at k = 4 slides by 2 to 6, without any change of
            // size.
            const double k = Qx3DPoint::dot(point - position, unitAxis);
            d = translationMatrix({k * factor - k, 0, 0});
        }
        break;
    }
    case 4: {
        const Qx3DPoint x(1, 0, 0);
        // The turn goes through the rest direction: from the current direction back to X, then
        // from X to the new one.
        const Qx3DTMatrix back = shortestRotation(freeRotateDirection(v[0], v[1]), x);
        const Qx3DTMatrix forth = shortestRotation(x, freeRotateDirection(n[0], n[1]));
        d = forth * back;
        break;
    }
    case 5:
        d = pathTransform(movePath.get(), orientAlongPath, v[0], n[0]);
        break;
    case 6: {
        Qx3DTMatrix r;
        Qx3DTMatrix rInverse;
        makeRotationMatrix(r, n[3], n[4], n[5]);
        makeInverseRotationMatrix(rInverse, v[3], v[4], v[5]);
        // Undoes the current translation and rotation, then applies the new rotation and
        // translation.
        d = translationMatrix({n[0], n[1], n[2]}) * r * rInverse *
            translationMatrix({-v[0], -v[1], -v[2]});
        break;
    }
    default:
        d = identityMatrix();
        break;
    }
}

bool QxGroupNode::getRelativeTransform(Qx3DTMatrix& out, const double* newValues) const {
    relativeTransformAbout(out, position, newValues, true);
    return true;
}

// The point matters to scale joints alone, where it sets how far a child slides; the other kinds
// ignore it.
bool QxGroupNode::getRelativeChildTransform(Qx3DTMatrix& out, const Qx3DPoint& point,
                                            const double* newValues) const {
    relativeTransformAbout(out, point, newValues, false);
    return true;
}

void QxGroupNode::relativeTransformAbout(Qx3DTMatrix& out, const Qx3DPoint& point,
                                         const double* newValues, bool scaleMembers) const {
    if (kind == 0) {
        out = identityMatrix();
        return;
    }
    Qx3DTMatrix f;
    Qx3DTMatrix ft;
    getFrame(f, ft);
    Qx3DTMatrix d;
    getRelativeD(d, point, newValues, scaleMembers);
    // Carries the world into the joint's frame, applies the change there and carries it back, so
    // the result can be applied directly to world points.
    out = translationMatrix(position) * f * d * ft * translationMatrix(-position);
}

// The curve is taken in the joint's own frame. Position, directions and value stay as they are and
// no member moves.
void QxGroupNode::setMovePath(const QxNurbsCurve& curve) {
    if (kind != 5) {
        return;
    }
    if (movePath) {
        *movePath = curve;
    } else {
        movePath = std::make_unique<QxNurbsCurve>(curve);
    }
    updateJointFigure();
}

// Takes a curve in world coordinates: the joint moves to the curve's start and its frame is lined
// up with the world axes, so subtracting the start is enough to express the path in the joint's
// frame.
void QxGroupNode::setMovePathFromCurve(const QxNurbsCurve& curve) {
    if (kind != 5) {
        return;
    }
    QxNurbsCurve copy(curve);
    double t0 = 0.0;
    double t1 = 0.0;
    Qx3DPoint start;
    if (copy.getParameterRange(t0, t1)) {
        copy.getPosition3D(t0, start);
    }
    position = start;
    axis = unitAxis = Qx3DPoint(1, 0, 0);
    referenceDirection = unitReferenceDirection = Qx3DPoint(0, 0, 1);
    std::vector<Qx4DPoint> points = copy.getControlPoints();
    for (Qx4DPoint& p : points) {
        const double w = p.w;
        // Control points are stored multiplied by their weight, so each is divided out, shifted
        // and multiplied again. With start x = 1, a stored x of 6 at weight 2 means 3, becomes 2
        // and is stored as 4.
        p = Qx4DPoint(w * (p.x / w - start.x), w * (p.y / w - start.y), w * (p.z / w - start.z), w);
    }
    copy.setControlPoints(points);
    copy.updateBoundingBox();
    if (movePath) {
        *movePath = copy;
    } else {
        movePath = std::make_unique<QxNurbsCurve>(std::move(copy));
    }
    updateJointFigure();
}

void QxGroupNode::setMovePathKeepingPose(const QxNurbsCurve& curve, QxDocumentServices* document) {
    if (kind != 5) {
        return;
    }
    // Copied because the first poseJoint call overwrites the stored value. A relative move is
    // measured along a single path, so the joint goes back to 0 on the old path, the path is
    // swapped, and the joint is posed again on the new one. The scratch records go out of scope,
    // so the caller gets no undo record.
    const double current = values[0];
    if (current != 0.0) {
        QxCompoundUndoRecord scratch;
        const double zero = 0.0;
        poseJoint(scratch, &zero, false, 0.0, document);
    }
    setMovePath(curve);
    if (current != 0.0) {
        QxCompoundUndoRecord scratch;
        poseJoint(scratch, &current, false, poseTime, document);
    }
}

void QxGroupNode::updateJointFigure() {
    if (jointFigure && getJointFigureHook()) {
        getJointFigureHook()->updateShapeFromNode(*jointFigure, *this);
    }
}

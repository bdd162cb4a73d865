/*
 * Mirrors a joint node's data in a shape and carries edits back to the node. A full load from the
 * node also sets the owner, after which the two narrower reloads refresh only the parameters or
 * only the frame. Setters change the shape first and then the owner, while writeToNode pushes the
 * whole state at once. A transform is split into a rigid move of the frame and a remainder that
 * goes into the paths. The path samples are derived data, rebuilt after the code here replaces or
 * transforms the path.
 */
#include "figures/groups/QxJointShape.h"

#include "figures/core/QxActiveDocument.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

// Shorter vectors are refused by both direction setters, which keeps a zero length out of the
// division that makes the unit vector.
constexpr double shortDirection = 5e-5;

void includePoint(const Qx3DPoint& p, double& maxX, double& maxY, double& maxZ, double& minX,
                  double& minY, double& minZ) {
    growOutBox(p, maxX, maxY, maxZ, minX, minY, minZ);
}

void boxOfPoints(const Qx3DPoint* points, int count, double& maxX, double& maxY, double& maxZ,
                 double& minX, double& minY, double& minZ) {
    // The first point seeds both corners, so count must be at least 1; a single point gives a box
    // of zero size.
    maxX = minX = points[0].x;
    maxY = minY = points[0].y;
    maxZ = minZ = points[0].z;
    for (int i = 1; i < count; ++i)
        includePoint(points[i], maxX, maxY, maxZ, minX, minY, minZ);
}

// Columns a, c, r and the translation p.
Qx3DTMatrix frameMatrix(const Qx3DPoint& a, const Qx3DPoint& c, const Qx3DPoint& r,
                        const Qx3DPoint& p) {
    Qx3DTMatrix f;
    setIdentityMatrix(f);
    // Points are column vectors, so this matrix carries joint coordinates to world coordinates,
    // with p as the image of the joint's origin.
    const Qx3DPoint* columns[4] = {&a, &c, &r, &p};
    for (int k = 0; k < 4; ++k) {
        f(0, k) = columns[k]->x;
        f(1, k) = columns[k]->y;
        f(2, k) = columns[k]->z;
    }
    return f;
}

// The inverse of a rigid frame: rows a, c, r, then the translation by -p.
Qx3DTMatrix inverseFrameMatrix(const Qx3DPoint& a, const Qx3DPoint& c, const Qx3DPoint& r,
                               const Qx3DPoint& p) {
    // Writing the axes as rows gives the transpose, which is the inverse only while the three axes
    // are unit length and perpendicular.
    Qx3DTMatrix rows;
    setIdentityMatrix(rows);
    const Qx3DPoint* axes[3] = {&a, &c, &r};
    for (int k = 0; k < 3; ++k) {
        rows(k, 0) = axes[k]->x;
        rows(k, 1) = axes[k]->y;
        rows(k, 2) = axes[k]->z;
    }
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, -p.x, -p.y, -p.z);
    // The shift acts first: the point is moved relative to p, then measured along each axis.
    return rows * shift;
}

// Deep copy that keeps null entries in place, because an element's index is its parameter number.
std::vector<std::unique_ptr<QxBSplineCurve>>
copyCurves(const std::vector<std::unique_ptr<QxBSplineCurve>>& curves) {
    std::vector<std::unique_ptr<QxBSplineCurve>> out;
    out.reserve(curves.size());
    for (const auto& curve : curves)
        out.push_back(curve ? std::make_unique<QxBSplineCurve>(*curve) : nullptr);
    return out;
}

// The target ends up with its own copy, or empty for a null source; an existing curve object is
// assigned to rather than replaced.
void copyPath(std::unique_ptr<QxNurbsCurve>& target, const QxNurbsCurve* source) {
    if (source == nullptr)
        target.reset();
    else if (target)
        *target = *source;
    else
        target = std::make_unique<QxNurbsCurve>(*source);
}

} // namespace

QxJointShape::QxJointShape(QxGroupNode* ownerNode) {
    if (ownerNode != nullptr)
        updateJointShapeFromNode(*ownerNode);
}

// The owner is not copied and stays null, so setters called on the copy reach no node.
QxJointShape::QxJointShape(const QxJointShape& other) : Qx3DFigure(other) {
    copyDataFrom(other);
}

QxJointShape& QxJointShape::operator=(const QxJointShape& other) {
    if (&other == this)
        return *this;
    copyDataFrom(other);
    // This shape keeps its own owner, and that node receives the data just taken over.
    if (owner != nullptr)
        writeToNode(*owner);
    return *this;
}

QxJointShape::~QxJointShape() = default;

void QxJointShape::copyDataFrom(const QxJointShape& other) {
    kind = other.kind;
    axis = other.axis;
    referenceDirection = other.referenceDirection;
    unitAxis = other.unitAxis;
    unitReferenceDirection = other.unitReferenceDirection;
    position = other.position;
    parameterCount = other.parameterCount;
    values = other.values;
    lowerLimits = other.lowerLimits;
    upperLimits = other.upperLimits;
    isBone = other.isBone;
    ikLocked = other.ikLocked;
    boneWeightOrigin = other.boneWeightOrigin;
    boneWeightTip = other.boneWeightTip;
    limitsEnabled = other.limitsEnabled;
    copyPath(movePath, other.movePath.get());
    // Samples follow from the path, so they are computed again instead of copied.
    samplePath();
    metaballFusion = other.metaballFusion;
    nodeFlag = other.nodeFlag;
    animationCurves = copyCurves(other.animationCurves);
    displayMax = other.displayMax;
    displayMin = other.displayMin;
    poseValue = other.poseValue;
}

// Has unit length only while the two directions are perpendicular. With reference (1,0,0) and axis
// (0,0,1) it is (0,-1,0), and axis, cross, reference then form a right-handed frame.
Qx3DPoint QxJointShape::getUnitCrossAxis() const {
    return Qx3DPoint::cross(unitReferenceDirection, unitAxis);
}

void QxJointShape::updateJointShapeFromNode(QxGroupNode& node) {
    // Must come first: reloadParameters below reads from the owner, not from the argument.
    owner = &node;
    kind = node.getKind();
    axis = node.axis;
    referenceDirection = node.referenceDirection;
    unitAxis = node.unitAxis;
    unitReferenceDirection = node.unitReferenceDirection;
    position = node.position;
    reloadParameters();
    isBone = node.isBoneJoint();
    boneWeightOrigin = node.originWeight;
    boneWeightTip = node.tipWeight;
    limitsEnabled = node.limitsEnabled;
    ikLocked = node.ikLocked;
    nodeFlag = node.orientAlongPath;
    // For another kind the null source drops a path left from an earlier load.
    copyPath(movePath, kind == 5 ? node.movePath.get() : nullptr);
    samplePath();
    // A joint that is not animated keeps these three lists empty; otherwise they get one element
    // per parameter.
    animationCurves.clear();
    displayMax.clear();
    displayMin.clear();
    if (node.isAnimated()) {
        animationCurves = copyCurves(node.animationCurves);
        // Needs the count set by reloadParameters above. With three parameters and one curve, the
        // other two entries become null, and missing display ranges become 0 to 1.
        animationCurves.resize(parameterCount);
        displayMax = node.displayMax;
        displayMin = node.displayMin;
        displayMax.resize(parameterCount, 1.0f);
        displayMin.resize(parameterCount, 0.0f);
    }
    metaballFusion = node.metaballFusion;
    poseValue = node.poseTime;
}

void QxJointShape::reloadParameters() {
    if (owner == nullptr)
        return;
    // The count comes from the node's current kind, not from this shape's kind field, which only
    // the full load brings up to date.
    parameterCount = static_cast<std::uint32_t>(QxGroupNode::parameterCountOf(owner->getKind()));
    values.assign(parameterCount, 0.0);
    lowerLimits.assign(parameterCount, 0.0);
    upperLimits.assign(parameterCount, 0.0);
    // The node's lists follow its kind; a short one leaves zeros.
    for (std::uint32_t i = 0; i < parameterCount; ++i) {
        if (i < owner->values.size())
            values[i] = owner->values[i];
        if (i < owner->lowerLimits.size())
            lowerLimits[i] = owner->lowerLimits[i];
        if (i < owner->upperLimits.size())
            upperLimits[i] = owner->upperLimits[i];
    }
}

// Refreshes the frame alone; parameters, path and curves keep their values.
void QxJointShape::reloadReferencePoints() {
    if (owner == nullptr)
        return;
    axis = owner->axis;
    referenceDirection = owner->referenceDirection;
    unitAxis = owner->unitAxis;
    unitReferenceDirection = owner->unitReferenceDirection;
    position = owner->position;
}

void QxJointShape::writeToNode(QxGroupNode& node) const {
    // The node's setters refresh its joint figure, whose shape may be this
    // one: write from a detached copy so no refresh overwrites what is still
    // to be written.
    const QxJointShape s(*this);
    // An empty shape (kind 0) would turn the joint into a plain group and
    // delete the figure that holds it.
    if (s.kind == 0)
        return;
    // The kind goes first because the lengths of the node's lists depend on it, and the code below
    // sizes its data from those lists.
    node.setKind(s.kind);
    node.setJointAxis(s.axis);
    node.setJointReferenceDirection(s.referenceDirection);
    node.position = s.position;
    // Sized to the node's list, so the setter gets a full array: with three node values and two
    // here, the third is written as 0.
    std::vector<double> v(node.values.size(), 0.0);
    std::copy_n(s.values.begin(), std::min(v.size(), s.values.size()), v.begin());
    node.setJointParameters(v.data());
    node.isBone = s.isBone;
    node.originWeight = s.boneWeightOrigin;
    node.tipWeight = s.boneWeightTip;
    node.updateJointFigure();
    node.limitsEnabled = s.limitsEnabled;
    // The shortest of the three lists bounds the loop, so no index runs past the shape's limits or
    // the node's.
    const std::size_t limits =
        std::min({s.lowerLimits.size(), s.upperLimits.size(), node.lowerLimits.size()});
    for (std::size_t i = 0; i < limits; ++i)
        node.setJointParameterLimits(s.lowerLimits[i], s.upperLimits[i], static_cast<int>(i));
    node.ikLocked = s.ikLocked;
    node.orientAlongPath = s.nodeFlag;
    // Without a path in the shape, the node keeps the one it has.
    if (s.kind == 5 && s.movePath)
        copyPath(node.movePath, s.movePath.get());
    node.setAnimationCurves(copyCurves(s.animationCurves), s.displayMax, s.displayMin);
    node.metaballFusion = s.metaballFusion;
    node.poseTime = s.poseValue;
    // Plain field writes do not refresh the figure by themselves, so this last call passes on
    // those made since the previous refresh.
    node.updateJointFigure();
}

bool QxJointShape::setJointAxis(const Qx3DPoint& v) {
    const double l = v.length();
    if (l < shortDirection)
        return false;
    // The full vector is kept beside the unit one, since its length sets the bounding box: (0,0,2)
    // is stored as given, with unit axis (0,0,1). The owner also receives the full vector.
    axis = v;
    unitAxis = v * (1.0 / l);
    if (owner != nullptr)
        owner->setJointAxis(v);
    return true;
}

// The shape's own fields are not made perpendicular to the axis here; transform does that before
// it calls.
bool QxJointShape::setJointReferenceDirection(const Qx3DPoint& v) {
    const double l = v.length();
    if (l < shortDirection)
        return false;
    referenceDirection = v;
    unitReferenceDirection = v * (1.0 / l);
    if (owner != nullptr)
        owner->setJointReferenceDirection(v);
    return true;
}

void QxJointShape::setPosition(const Qx3DPoint& p) {
    position = p;
    if (owner != nullptr) {
        owner->position = p;
        // Position is a plain field of the node, so the refresh has to be asked for explicitly.
        owner->updateJointFigure();
    }
}

void QxJointShape::getParameters(double* out) const {
    std::copy(values.begin(), values.end(), out);
}

void QxJointShape::setParameters(const double* in) {
    // The input must hold as many values as the shape has now; its length cannot be checked here.
    std::copy_n(in, values.size(), values.begin());
    // The node reads as many values as its own list holds, so it is left alone when the sizes
    // differ.
    if (owner != nullptr && owner->values.size() == values.size())
        owner->setJointParameters(values.data());
}

bool QxJointShape::setParameterLimits(double lower, double upper, int index) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= parameterCount)
        return false;
    // Stored as given; the order of lower and upper is not checked.
    lowerLimits[index] = lower;
    upperLimits[index] = upper;
    if (owner != nullptr)
        owner->setJointParameterLimits(lower, upper, index);
    return true;
}

bool QxJointShape::getParameterLimits(int index, double& lower, double& upper) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= parameterCount)
        return false;
    lower = lowerLimits[index];
    upper = upperLimits[index];
    return true;
}

void QxJointShape::setMovePath(const QxNurbsCurve& curve) {
    if (kind != 5)
        return;
    copyPath(movePath, &curve);
    samplePath();
}

void QxJointShape::samplePath() {
    pathX.clear();
    pathY.clear();
    pathZ.clear();
    if (!movePath)
        return;
    const std::vector<double>& knots = movePath->getKnotVector();
    const long m = static_cast<long>(knots.size());
    const long p = movePath->getDegree();
    // A path without a whole knot span (files, extensions) has no samples.
    const long count = 10 * m - 20 * p - 9;
    if (count <= 0)
        return;
    pathX.reserve(static_cast<std::size_t>(count));
    pathY.reserve(static_cast<std::size_t>(count));
    pathZ.reserve(static_cast<std::size_t>(count));
    // Only spans between knot p and knot m - p - 1 are sampled, the range in which the curve is
    // fully defined.
    const long last = m - p - 2;
    for (long i = p; i <= last; ++i) {
        const double k0 = knots[static_cast<std::size_t>(i)];
        const double k1 = knots[static_cast<std::size_t>(i + 1)];
        // A span's end is the next span's start, so only the last span takes the eleventh point;
        // otherwise joints between spans would appear twice.
        const int steps = i == last ? 10 : 9;
        for (int j = 0; j <= steps; ++j) {
            Qx3DPoint q;
            // A parameter that cannot be evaluated is skipped in all three lists together, so they
            // stay equally long but may hold fewer points than reserved.
            if (!movePath->getPosition3D(k0 + j * (k1 - k0) / 10.0, q))
                continue;
            pathX.push_back(static_cast<float>(q.x));
            pathY.push_back(static_cast<float>(q.y));
            pathZ.push_back(static_cast<float>(q.z));
        }
    }
}

bool QxJointShape::getAnimationCurve(int index, const QxBSplineCurve*& curve, float& max,
                                     float& min) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= parameterCount)
        return false;
    // A valid index without curves still returns true, with a null curve and with max and min
    // untouched, so callers must test the curve before using the range.
    curve = nullptr;
    if (static_cast<std::size_t>(index) < animationCurves.size()) {
        curve = animationCurves[index].get();
        max = displayMax[index];
        min = displayMin[index];
    }
    return true;
}

void QxJointShape::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                  double& minY, double& minZ) const {
    if (kind == 5) {
        if (movePath)
            movePath->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        else
            boxOfPoints(&position, 1, maxX, maxY, maxZ, minX, minY, minZ);
        return;
    }
    // The box spans the joint and the tips of its two full-length directions. Position (1,1,1),
    // axis (0,0,2) and reference (1,0,0) give x 1 to 2, y 1 to 1 and z 1 to 3.
    const Qx3DPoint points[3] = {position, position + axis, position + referenceDirection};
    boxOfPoints(points, 3, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxJointShape::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                             double& minY, double& minZ,
                                             const Qx3DTMatrix& m) const {
    if (kind == 5) {
        if (movePath) {
            movePath->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        } else {
            const Qx3DPoint p = position.transformed(m);
            boxOfPoints(&p, 1, maxX, maxY, maxZ, minX, minY, minZ);
        }
        return;
    }
    // The points are transformed before the box is taken, which fits tighter than transforming a
    // finished box under rotation.
    const Qx3DPoint points[3] = {position.transformed(m), (position + axis).transformed(m),
                                 (position + referenceDirection).transformed(m)};
    boxOfPoints(points, 3, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxJointShape::transform(const Qx3DTMatrix& m) {
    // The old frame is saved first because the setters below overwrite it, and the remainder q
    // needs it.
    const Qx3DPoint oldA = unitAxis;
    const Qx3DPoint oldR = unitReferenceDirection;
    const Qx3DPoint oldP = position;

    const Qx3DPoint mp = position.transformed(m);
    // Directions are carried as tip points and the moved position is subtracted later, so the
    // matrix's translation cancels out. All three points are taken before setPosition changes the
    // position they start from.
    const Qx3DPoint ma = (position + axis).transformed(m);
    const Qx3DPoint mb = (position + referenceDirection).transformed(m);
    setPosition(mp);
    const Qx3DPoint a = ma - mp;
    Qx3DPoint b = mb - mp;

    // Shear or uneven scale can tilt the directions towards each other. Crossing twice keeps the
    // part of b perpendicular to a, then b gets its length back: a (1,0,0) and b (1,1,0) give n
    // (0,0,-1) and b (0,1.414,0).
    if (std::fabs(Qx3DPoint::dot(a, b)) > 1e-6) {
        Qx3DPoint n = Qx3DPoint::cross(b, a);
        if (n == Qx3DPoint(0, 0, 0))
            n = Qx3DPoint::dot(a, Qx3DPoint(1, 0, 0)) > 0.9999999 ? Qx3DPoint(0, 1, 0)
                                                                  : Qx3DPoint(1, 0, 0);
        const double lengthB = b.length();
        b = Qx3DPoint::cross(a, n);
        b.setLength(lengthB);
    }
    setJointAxis(a);
    setJointReferenceDirection(b);

    const Qx3DTMatrix oldFrame = frameMatrix(oldA, Qx3DPoint::cross(oldR, oldA), oldR, oldP);
    const Qx3DTMatrix newInverse =
        inverseFrameMatrix(unitAxis, getUnitCrossAxis(), unitReferenceDirection, position);
    // Read from the right: old joint coordinates to world, through m, then into the new joint
    // frame. A rigid motion leaves the identity, since the frame took all of it; a uniform scale
    // by 2 leaves a scale by 2.
    const Qx3DTMatrix q = newInverse * m * oldFrame;

    if (movePath) {
        movePath->transform(q);
        movePath->updateBoundingBox();
        if (owner != nullptr) {
            // Re-posing refreshes this shape from the node: hand over a copy.
            // The open document's part figures stay where their parts put them.
            const QxNurbsCurve path(*movePath);
            owner->setMovePathKeepingPose(path, activeFigureDocument());
        }
        // Sampled after the owner's update, which may have reloaded the path.
        samplePath();
    }
    if (owner != nullptr) {
        // The members' control-point paths take the same remainder as the move path. Entries
        // without such paths are passed over, and a shape without an owner has no members to
        // reach.
        for (const auto& [figure, entry] : owner->getMemberMap()) {
            if (!entry || !entry->controlPointPaths)
                continue;
            for (const auto& path : *entry->controlPointPaths)
                if (path)
                    path->transform(q);
        }
    }
    return true;
}

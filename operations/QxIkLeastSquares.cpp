/*
 * Moves a chain of joints so that a marker comes nearer to a target by damped least-squares steps.
 * ikLeastSquaresDescent builds an IkChainModel from the joints and then loops on plain vectors:
 * evaluate carries the marker through the links, jacobian derives its columns from that same pose,
 * ikSolveNormal yields a step, and a closer trial pose replaces the current one. The joints are
 * read during the loop and written in the final apply. Links run from the first joint towards the
 * root, and the flat arrays of variables follow that order.
 */
#include "operations/QxIkLeastSquares.h"

#include "figures/groups/QxGroupNode.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxTransforms.h"
#include "operations/QxIkJointMarker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int ikMaximumIterations = 200;
// Tries per iteration; each failed one multiplies the damping factor by ten, so a full round
// raises it by twelve powers of ten.
constexpr int ikMaximumRetries = 12;
// Half the width of the central difference in derivative, in the parameter's own unit.
constexpr double ikDifferenceStep = 1e-6;
// Size of the fixed parameter arrays. The constructor leaves out joints with more values, which
// keeps the copy in parameters within bounds.
constexpr std::size_t ikMostParameters = 6;

// An affine map: linear part (rows) and shift.
struct IkAffine {
    double a[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Qx3DPoint t;

    // For directions and derivatives, which a shift must not affect; apply is for points.
    Qx3DPoint linear(const Qx3DPoint& d) const {
        return {a[0][0] * d.x + a[0][1] * d.y + a[0][2] * d.z,
                a[1][0] * d.x + a[1][1] * d.y + a[1][2] * d.z,
                a[2][0] * d.x + a[2][1] * d.y + a[2][2] * d.z};
    }
    Qx3DPoint apply(const Qx3DPoint& p) const { return linear(p) + t; }
};

IkAffine ikShift(const Qx3DPoint& d) {
    IkAffine m;
    m.t = d;
    return m;
}

// The turn by `angle` about the unit direction u through the point c.
IkAffine ikTurn(const Qx3DPoint& c, const Qx3DPoint& u, double angle) {
    const double s = std::sin(angle);
    const double k = 1.0 - std::cos(angle);
    IkAffine m;
    const double x = u.x;
    const double y = u.y;
    const double z = u.z;
    // Rodrigues' formula with k = 1 - cos(angle); it gives a pure rotation only while u has unit
    // length.
    m.a[0][0] = 1.0 - k * (y * y + z * z);
    m.a[0][1] = k * x * y - s * z;
    m.a[0][2] = k * x * z + s * y;
    m.a[1][0] = k * x * y + s * z;
    m.a[1][1] = 1.0 - k * (x * x + z * z);
    m.a[1][2] = k * y * z - s * x;
    m.a[2][0] = k * x * z - s * y;
    m.a[2][1] = k * y * z + s * x;
    m.a[2][2] = 1.0 - k * (x * x + y * y);
    // Choosing the shift as c minus the turned c keeps c in place. For a quarter turn about z
    // through (1, 0, 0) the shift is (1, -1, 0), and (2, 0, 0) goes to (1, 1, 0).
    m.t = c - m.linear(c);
    return m;
}

IkAffine ikAffineOf(const Qx3DTMatrix& m) {
    IkAffine out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.a[i][j] = m(i, j);
    out.t = {m(0, 3), m(1, 3), m(2, 3)};
    return out;
}

// Linear parts only: a * b.
void ikMultiplyLinear(const IkAffine& a, const IkAffine& b, IkAffine& out) {
    // out must be a different object from a and b, since its entries are written while theirs are
    // still being read. Its shift is left as it was.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.a[i][j] = a.a[i][0] * b.a[0][j] + a.a[i][1] * b.a[1][j] + a.a[i][2] * b.a[2][j];
}

// Keeps a scale factor at least 0.001 away from zero on its own side, because motion and
// derivative divide by it: 0 becomes 0.001 and -0.0004 becomes -0.001.
double ikScaleBase(double v) {
    if (v >= 0.0 && v < 0.001)
        return 0.001;
    if (v < 0.0 && v > -0.001)
        return -0.001;
    return v;
}

// One joint of the chain that takes part, the first joint first.
struct IkLink {
    QxGroupNode* node = nullptr;
    int kind = 0;
    // The first joint carrying the dragged end marker: it moves the marker
    // itself rather than the part below it.
    bool own = false;
    // Where its child transform is taken (the shift of a scale joint).
    Qx3DPoint childPoint;
    // Index of the first solved value in the joint's own list. It is 3 for kind 6, whose first
    // three values, the marker's offset, are not solved here.
    int firstParameter = 0;
    int count = 0;
    // Index of the link's first entry in the model's flat variable arrays.
    int firstVariable = 0;
    // Scale joints: the present factor (kept off zero) and the child
    // point's reach along the axis.
    double scaleBase = 1.0;
    double scaleReach = 0.0;
};

// One evaluation of the model: the variables, each link's motion and the
// marker after each link.
struct IkPose {
    std::vector<double> values;
    std::vector<IkAffine> motions;
    // points[j] is the marker after link j, so the last entry equals effector. The caller sizes
    // motions and points before evaluate writes to them.
    std::vector<Qx3DPoint> points;
    Qx3DPoint effector;
};

class IkChainModel {
public:
    IkChainModel(QxGroupNode& node, int end, QxGroupNode& first);

    bool empty() const { return links_.empty(); }
    std::size_t variableCount() const { return lower_.size(); }
    const std::vector<IkLink>& links() const { return links_; }
    void startValues(std::vector<double>& values) const;
    // Keeps a trial value inside its limits (rotations by their remainder).
    void settle(std::size_t variable, double& value) const;
    // An infinite limit is not met by a finite value. A value already outside its limit counts as
    // being at it.
    bool atLower(std::size_t variable, double value) const { return value <= lower_[variable]; }
    bool atUpper(std::size_t variable, double value) const { return value >= upper_[variable]; }
    void evaluate(IkPose& pose) const;
    // The marker's derivative by each variable, in world directions.
    void jacobian(IkPose& pose, std::vector<Qx3DPoint>& columns) const;
    // Sets the variables on the joints; false when none changed.
    bool apply(const std::vector<double>& values) const;

private:
    void parameters(const IkLink& link, const std::vector<double>& values,
                    std::array<double, ikMostParameters>& out) const;
    IkAffine motion(const IkLink& link, const std::vector<double>& values) const;
    Qx3DPoint ownMarker(const IkLink& link, const std::vector<double>& values) const;
    // The derivative of the link's output point by its k-th variable; `in`
    // is the point entering the link, `out` the point leaving it.
    Qx3DPoint derivative(const IkLink& link, int k, std::vector<double>& values,
                         const Qx3DPoint& in, const Qx3DPoint& out) const;

    std::vector<IkLink> links_;
    // lower_, upper_ and variableKind_ hold one entry per variable and grow together in the
    // constructor.
    std::vector<double> lower_;
    std::vector<double> upper_;
    std::vector<int> variableKind_;
    // The marker when the first joint does not carry it.
    Qx3DPoint fixedStart_;
    // Scratch space of jacobian, sized once so that the loop does not allocate. A const call
    // writes to it, so one model must not be used by two threads at once.
    mutable std::vector<IkAffine> above_;
};

IkChainModel::IkChainModel(QxGroupNode& node, int end, QxGroupNode& first)
    : fixedStart_(ikMarkerPosition(node, end)) {
    // Walk up from the marker's node; joints below the first one are groups.
    QxGroupNode* child = &node;
    bool reachedFirst = false;
    // The step expression also runs on continue, so child is the node directly below joint even
    // when joints in between were left out.
    for (QxGroupNode* joint = &node; joint != nullptr; child = joint, joint = joint->getParent()) {
        if (joint == &first)
            reachedFirst = true;
        if (!reachedFirst || joint->ikLocked)
            continue;
        IkLink link;
        link.node = joint;
        link.kind = joint->getKind();
        // The walk starts at the marker's node, so a link that is its own marker can only be the
        // first in the list.
        link.own = joint == &node && end == 1;
        if (!link.own)
            link.childPoint = child->getKind() == 0 ? joint->position : child->position;
        switch (link.kind) {
        case 1:
        case 2:
        case 3: link.count = 1; break;
        case 4: link.count = 2; break;
        // A path joint takes part only as the first joint and with a curve; otherwise its count of
        // 0 drops it below.
        case 5: link.count = joint == &first && joint->movePath ? 1 : 0; break;
        case 6:
            link.firstParameter = 3;
            link.count = 3;
            break;
        default: link.count = 0; break;
        }
        // Drops joints with nothing to solve, and those whose value list is too short for the
        // indices used or too long for the fixed arrays.
        if (link.count == 0 ||
            joint->values.size() < static_cast<std::size_t>(link.firstParameter + link.count) ||
            joint->values.size() > ikMostParameters)
            continue;
        if (link.kind == 3) {
            link.scaleBase = ikScaleBase(joint->values[0]);
            // Signed distance of the child point from the joint along the axis, as it is at the
            // present factor.
            link.scaleReach = Qx3DPoint::dot(link.childPoint - joint->position, joint->unitAxis);
        }
        link.firstVariable = static_cast<int>(lower_.size());
        for (int k = 0; k < link.count; ++k) {
            double lo = -std::numeric_limits<double>::infinity();
            double hi = std::numeric_limits<double>::infinity();
            double l = 0.0;
            double h = 0.0;
            if (joint->limitsEnabled &&
                joint->getJointParameterLimits(link.firstParameter + k, l, h)) {
                lo = l;
                hi = h;
            }
            if (link.kind == 5) {
                // A path variable is a fraction of the curve's range, so joint limits are cut to 0
                // to 1: limits of -0.2 and 0.6 become 0 and 0.6.
                lo = std::max(lo, 0.0);
                hi = std::min(hi, 1.0);
            }
            lower_.push_back(lo);
            upper_.push_back(hi);
            variableKind_.push_back(link.kind);
        }
        links_.push_back(link);
    }
    above_.resize(links_.size());
}

void IkChainModel::startValues(std::vector<double>& values) const {
    // The present values are taken without clamping. A joint outside its limits is brought inside
    // by the first accepted step, through settle.
    values.resize(lower_.size());
    for (const IkLink& link : links_)
        for (int k = 0; k < link.count; ++k)
            values[static_cast<std::size_t>(link.firstVariable + k)] =
                link.node->values[static_cast<std::size_t>(link.firstParameter + k)];
}

void IkChainModel::settle(std::size_t variable, double& value) const {
    if (variableKind_[variable] == 2)
        value = std::fmod(value, 2.0 * QxGroupNode::pi);
    value = std::max(lower_[variable], std::min(upper_[variable], value));
    // As posing takes a scale factor.
    if (variableKind_[variable] == 3)
        value = ikScaleBase(value);
}

void IkChainModel::parameters(const IkLink& link, const std::vector<double>& values,
                              std::array<double, ikMostParameters>& out) const {
    const std::vector<double>& present = link.node->values;
    // Starts from the joint's present values and then overwrites the solved ones, so the offsets
    // of a kind 6 joint pass through unchanged.
    std::copy(present.begin(), present.end(), out.begin());
    for (int k = 0; k < link.count; ++k)
        out[static_cast<std::size_t>(link.firstParameter + k)] =
            values[static_cast<std::size_t>(link.firstVariable + k)];
}

IkAffine IkChainModel::motion(const IkLink& link, const std::vector<double>& values) const {
    const QxGroupNode& joint = *link.node;
    // Motions are relative to the joint as it stands: n is the trial value and v the present one.
    // For kinds 1 and 2, n = v gives no motion.
    const double n = values[static_cast<std::size_t>(link.firstVariable)];
    const double v = joint.values[static_cast<std::size_t>(link.firstParameter)];
    switch (link.kind) {
    case 1: return ikShift(joint.axis * (n - v));
    case 2: return ikTurn(joint.position, joint.unitReferenceDirection, n - v);
    // Children of a scale joint are shifted, not stretched. With reach 6 at factor 2, a trial
    // factor of 3 shifts them by 6 * (3 / 2 - 1) = 3 along the axis, to 9.
    case 3: return ikShift(joint.unitAxis * (link.scaleReach * (n / link.scaleBase - 1.0)));
    default: {
        std::array<double, ikMostParameters> p{};
        parameters(link, values, p);
        Qx3DTMatrix m;
        joint.getRelativeChildTransform(m, link.childPoint, p.data());
        return ikAffineOf(m);
    }
    }
}

// The joint's own end marker as an absolute position, where motion gives a change. Kinds 1 to 3
// restate ikMarkerPositionFor without building a matrix, and the others call it.
Qx3DPoint IkChainModel::ownMarker(const IkLink& link, const std::vector<double>& values) const {
    const QxGroupNode& joint = *link.node;
    const double n = values[static_cast<std::size_t>(link.firstVariable)];
    switch (link.kind) {
    case 1: return joint.position + joint.axis * (1.0 + n);
    case 2:
        // Without a reference direction there is nothing to turn about, so the marker stays on the
        // axis tip whatever the angle.
        if (joint.referenceDirection.length() < 1e-9)
            return joint.position + joint.axis;
        return joint.position +
               ikTurn({0, 0, 0}, joint.unitReferenceDirection, n).linear(joint.axis);
    case 3: return joint.position + joint.axis * n;
    default: {
        std::array<double, ikMostParameters> p{};
        parameters(link, values, p);
        // The span covers the joint's real number of values, not the padded array, so missing
        // values are treated as they are for the joint itself.
        return ikMarkerPositionFor(joint, 1, std::span<const double>(p.data(), joint.values.size()));
    }
    }
}

void IkChainModel::evaluate(IkPose& pose) const {
    // Links are applied from the first joint upwards. Each motion is expressed in world space
    // about the joint's present frame, so a lower joint's motion has to act before those of its
    // ancestors.
    Qx3DPoint s = fixedStart_;
    for (std::size_t j = 0; j < links_.size(); ++j) {
        const IkLink& link = links_[j];
        if (link.own) {
            // The marker is set outright here. The identity merely fills the slot, as jacobian
            // does not read the motion of link 0.
            pose.motions[j] = IkAffine();
            s = ownMarker(link, pose.values);
        } else {
            pose.motions[j] = motion(link, pose.values);
            s = pose.motions[j].apply(s);
        }
        pose.points[j] = s;
    }
    pose.effector = s;
}

Qx3DPoint IkChainModel::derivative(const IkLink& link, int k, std::vector<double>& values,
                                   const Qx3DPoint& in, const Qx3DPoint& out) const {
    const QxGroupNode& joint = *link.node;
    switch (link.kind) {
    case 1: return joint.axis;
    // A point turning about an axis moves by the axis crossed with its arm. The arm runs to the
    // point after the turn, hence out and not in.
    case 2: return Qx3DPoint::cross(joint.unitReferenceDirection, out - joint.position);
    // The factor moves the joint's own marker by the whole axis per unit, but a child by its reach
    // over the present factor: reach 6 at factor 2 gives 3 per unit.
    case 3: return link.own ? joint.axis : joint.unitAxis * (link.scaleReach / link.scaleBase);
    default: {
        // The variable is nudged in place both ways and then put back exactly, which is why values
        // is not const. Limits are not applied to these probes.
        double& value = values[static_cast<std::size_t>(link.firstVariable + k)];
        const double kept = value;
        value = kept + ikDifferenceStep;
        const Qx3DPoint ahead = link.own ? ownMarker(link, values) : motion(link, values).apply(in);
        value = kept - ikDifferenceStep;
        const Qx3DPoint behind = link.own ? ownMarker(link, values) : motion(link, values).apply(in);
        value = kept;
        return (ahead - behind) * (0.5 / ikDifferenceStep);
    }
    }
}

void IkChainModel::jacobian(IkPose& pose, std::vector<Qx3DPoint>& columns) const {
    // above_[j]: the linear part of every link above j.
    const std::size_t count = links_.size();
    // Needs at least one link, since count - 1 would wrap round on an empty model, and a pose
    // already filled by evaluate.
    above_[count - 1] = IkAffine();
    // Builds the products from the root down. With three links, above_[2] is the identity,
    // above_[1] is M2 and above_[0] is M2 * M1. This avoids multiplying the chain anew for each
    // link.
    for (std::size_t j = count - 1; j > 0; --j)
        ikMultiplyLinear(above_[j], pose.motions[j], above_[j - 1]);
    for (std::size_t j = 0; j < count; ++j) {
        const IkLink& link = links_[j];
        const Qx3DPoint in = j == 0 ? fixedStart_ : pose.points[j - 1];
        for (int k = 0; k < link.count; ++k)
            columns[static_cast<std::size_t>(link.firstVariable + k)] =
                above_[j].linear(derivative(link, k, pose.values, in, pose.points[j]));
    }
}

bool IkChainModel::apply(const std::vector<double>& values) const {
    // The new parameters of the joints that change, the first joint first.
    std::vector<std::pair<QxGroupNode*, std::array<double, ikMostParameters>>> changes;
    for (const IkLink& link : links_) {
        std::array<double, ikMostParameters> p{};
        parameters(link, values, p);
        // The comparison is exact, so joints whose values came out unchanged are neither rewritten
        // nor counted.
        if (!std::equal(link.node->values.begin(), link.node->values.end(), p.begin()))
            changes.emplace_back(link.node, p);
    }
    if (changes.empty())
        return false;
    // Each child's motion by its changing parent, all taken from the joints
    // as they stand, as posing the joints one by one would take them.
    std::unordered_map<const QxGroupNode*, Qx3DTMatrix> childMotions;
    for (const auto& [joint, p] : changes) {
        if (const std::vector<QxGroupNode*>* children = joint->getChildren())
            for (QxGroupNode* child : *children) {
                Qx3DTMatrix m;
                // All motions are gathered before the loop below writes any values, because they
                // are measured from the joint's old parameters to the new ones in p.
                joint->getRelativeChildTransform(
                    m, child->getKind() == 0 ? joint->position : child->position, p.data());
                childMotions.emplace(child, std::move(m));
            }
    }
    for (const auto& [joint, p] : changes) {
        std::copy_n(p.begin(), joint->values.size(), joint->values.begin());
        joint->updateJointFigure();
    }
    // Every node below the topmost changing joint moves once, by the product
    // of the motions of its changing ancestors.
    std::vector<std::pair<QxGroupNode*, Qx3DTMatrix>> stack;
    const auto pushChildren = [&](const QxGroupNode& parent, const Qx3DTMatrix* above) {
        if (const std::vector<QxGroupNode*>* children = parent.getChildren())
            for (QxGroupNode* child : *children) {
                const auto own = childMotions.find(child);
                if (own == childMotions.end())
                    stack.emplace_back(child, above ? *above : identityMatrix());
                else
                    stack.emplace_back(child, above ? *above * own->second : own->second);
            }
    };
    // The links run towards the root, so the last change is the topmost one and the other changing
    // joints lie below it. That joint itself is not reframed, only what hangs from it.
    pushChildren(*changes.back().first, nullptr);
    while (!stack.empty()) {
        // Taken off the stack before the children are pushed, since growing the vector would
        // invalidate a reference into it. The children's entries hold their own products, so m may
        // end with this pass.
        auto [node, m] = std::move(stack.back());
        stack.pop_back();
        node->reframeBy(m);
        pushChildren(*node, &m);
    }
    return true;
}

// Solves (J J^T + damping I) y = r for the symmetric 3 x 3 J J^T; false when
// it is singular.
bool ikSolveNormal(const double g[3][3], double damping, const Qx3DPoint& r, Qx3DPoint& y) {
    // Solves by cofactors. The matrix is symmetric, so six cofactors are enough, and it stays 3 x
    // 3 however many joints the chain has.
    const double a = g[0][0] + damping;
    const double b = g[0][1];
    const double c = g[0][2];
    const double d = g[1][1] + damping;
    const double e = g[1][2];
    const double f = g[2][2] + damping;
    const double c00 = d * f - e * e;
    const double c01 = c * e - b * f;
    const double c02 = b * e - c * d;
    const double det = a * c00 + b * c01 + c * c02;
    // Written as a negated comparison so that a NaN determinant is refused along with zero.
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det))
        return false;
    const double c11 = a * f - c * c;
    const double c12 = b * c - a * e;
    const double c22 = a * d - b * b;
    y = Qx3DPoint(c00 * r.x + c01 * r.y + c02 * r.z, c01 * r.x + c11 * r.y + c12 * r.z,
                  c02 * r.x + c12 * r.y + c22 * r.z) *
        (1.0 / det);
    // A tiny determinant can still overflow the quotient; this turns it into a failed solve, which
    // the caller answers with more damping.
    return std::isfinite(y.x) && std::isfinite(y.y) && std::isfinite(y.z);
}

} // namespace

QxIkDescentResult ikLeastSquaresDescent(QxGroupNode& node, int end, QxGroupNode& first,
                                        const Qx3DPoint& target) {
    const IkChainModel model(node, end, first);
    QxIkDescentResult result;
    result.distance = (target - ikMarkerPosition(node, end)).length();
    if (model.empty())
        return result;
    const std::size_t n = model.variableCount();
    const std::size_t links = model.links().size();
    IkPose pose;
    IkPose trial;
    // Both poses get their full size here, so evaluate never has to grow them and a swap can
    // exchange the buffers.
    for (IkPose* p : {&pose, &trial}) {
        p->motions.resize(links);
        p->points.resize(links);
        model.startValues(p->values);
    }
    std::vector<Qx3DPoint> columns(n);
    model.evaluate(pose);
    Qx3DPoint r = target - pose.effector;
    double error = r.length();
    // Distances below this are the model's rounding.
    const double tolerance =
        1e-12 * (1.0 + target.length() + pose.effector.length() + (pose.effector - first.position).length());
    double mu = 1e-3;
    bool improved = false;
    for (int iteration = 0; iteration < ikMaximumIterations && error > tolerance; ++iteration) {
        model.jacobian(pose, columns);
        double g[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        double gradient = 0.0;
        double trace = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            Qx3DPoint& c = columns[k];
            // The sign tells which way the variable would go to shorten the distance, which
            // decides the limit that matters.
            const double push = Qx3DPoint::dot(c, r);
            // A parameter held at a limit that the step would push beyond.
            if ((push < 0.0 && model.atLower(k, pose.values[k])) ||
                (push > 0.0 && model.atUpper(k, pose.values[k]))) {
                // A zero column gives this variable no share in the matrix and a step of exactly
                // zero below.
                c = Qx3DPoint(0, 0, 0);
                continue;
            }
            gradient += push * push;
            const double v[3] = {c.x, c.y, c.z};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    g[i][j] += v[i] * v[j];
        }
        trace = g[0][0] + g[1][1] + g[2][2];
        // The gradient has vanished: nothing the joints can do brings the
        // marker closer to first order.
        if (!(std::sqrt(gradient) > 1e-9 * error * std::sqrt(trace))) {
            result.stalled = true;
            break;
        }
        bool accepted = false;
        bool moved = false;
        for (int retry = 0; retry < ikMaximumRetries && !accepted; ++retry) {
            // Damping falls with the squared distance: at mu = 0.001 it is 0.1 at distance 10 and
            // 0.00001 at distance 0.1, giving nearly full steps close by. The trace term keeps the
            // matrix solvable when the joints can move the marker only in a line or plane.
            const double damping = mu * error * error + 1e-12 * trace;
            Qx3DPoint y;
            if (!ikSolveNormal(g, damping, r, y)) {
                mu *= 10.0;
                continue;
            }
            moved = false;
            for (std::size_t k = 0; k < n; ++k) {
                // The dot product is this variable's entry of J^T y.
                double value = pose.values[k] + Qx3DPoint::dot(columns[k], y);
                model.settle(k, value);
                moved = moved || value != pose.values[k];
                trial.values[k] = value;
            }
            // Nothing changed after settling, so another evaluation would give the same pose.
            // moved is false here, and the result is then not reported as stalled.
            if (!moved)
                break;
            model.evaluate(trial);
            const Qx3DPoint rTrial = target - trial.effector;
            const double errorTrial = rTrial.length();
            // Only a strictly smaller distance is accepted, which also turns down NaN.
            if (errorTrial < error) {
                // The old pose becomes the next trial's buffer; its values, motions and points are
                // all overwritten before they are read.
                std::swap(pose, trial);
                r = rTrial;
                error = errorTrial;
                // Success eases the damping for the next iteration. The floor keeps mu from
                // dwindling so far that twelve increases could not restore it.
                mu = std::max(mu * 0.1, 1e-12);
                accepted = true;
                improved = true;
            } else {
                mu *= 10.0;
            }
        }
        if (!accepted) {
            // No damping makes headway: at a minimum to working precision.
            result.stalled = moved;
            break;
        }
    }
    if (improved)
        model.apply(pose.values);
    // Measured again on the joints themselves, so the caller gets their real distance and not the
    // model's.
    result.distance = (target - ikMarkerPosition(node, end)).length();
    return result;
}

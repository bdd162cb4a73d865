/*
 * Maps points through an element's deformation by turning the public parameters into stage objects
 * and running the point through the stages that exist. Shear, expand, rotation and move collapse
 * into one affine stage, while taper, twist, bend and wring each get their own; a neutral group
 * leaves its pointer null. The mapping methods read only the stages, so a parameter or size
 * written directly does not affect points until a rebuild. The static methods take the owning
 * pointer because they may reset it when no stage is left.
 */
#include "metaball/QxMetaWarp.h"
#include "figures/core/QxObjectLifetime.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <cmath>

namespace {

constexpr double degreesToRadians = 0.0174532925199433;
// Below this |1 + a*b*c| the shear's inverse is too large for the float
// stages to stay inverse to the forward map.
constexpr double singularShearLimit = geometricTolerance;

// A NaN compares false here and so counts as inactive, like a value within the tolerance of 0.
bool isActive(float value) {
    return std::fabs(value) > geometricTolerance;
}

bool anyActive(const QxMetaWarp::Triple& t) {
    return isActive(t[0]) || isActive(t[1]) || isActive(t[2]);
}

template <typename T> std::unique_ptr<T> cloneStage(const std::unique_ptr<T>& stage) {
    return stage ? std::make_unique<T>(*stage) : nullptr;
}

QxAffineWarpStep::Rows topRows(const Qx3DTMatrix& m) {
    QxAffineWarpStep::Rows rows{};
    for (int i = 0; i < 12; ++i) {
        rows[i] = static_cast<float>(m.data()[i]);
    }
    return rows;
}

Qx3DTMatrix identity() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

} // namespace

// Clones the stages instead of rebuilding them, so the copy maps points as the source does, even
// when the source's parameters were changed after its last rebuild.
QxMetaWarp::QxMetaWarp(const QxMetaWarp& other)
    : QxDeformer(other), size(other.size), move(other.move), rotation(other.rotation),
      expand(other.expand), shear(other.shear), twist(other.twist), taper(other.taper),
      bend(other.bend), wring(other.wring), affine_(cloneStage(other.affine_)),
      taper_(cloneStage(other.taper_)), twist_(cloneStage(other.twist_)),
      bend_(cloneStage(other.bend_)), wring_(cloneStage(other.wring_)) {}

QxMetaWarp::~QxMetaWarp() { notifyObjectDeleted(this); }

QxMetaWarp& QxMetaWarp::operator=(const QxMetaWarp& other) {
    if (this != &other) {
        // The stages are allocated in this copy, so if that throws, the target still has its old
        // parameters and stages; the assignments below only copy floats and move pointers.
        QxMetaWarp copy(other);
        size = copy.size;
        move = copy.move;
        rotation = copy.rotation;
        expand = copy.expand;
        shear = copy.shear;
        twist = copy.twist;
        taper = copy.taper;
        bend = copy.bend;
        wring = copy.wring;
        affine_ = std::move(copy.affine_);
        taper_ = std::move(copy.taper_);
        twist_ = std::move(copy.twist_);
        bend_ = std::move(copy.bend_);
        wring_ = std::move(copy.wring_);
    }
    return *this;
}

// Undoes the stages last to first; this order must stay the mirror of forward, or a point sent
// through both would not return to its start.
void QxMetaWarp::inverse(float& x, float& y, float& z) const {
    if (wring_) {
        wring_->inverse(x, y, z);
    }
    if (bend_) {
        bend_->inverse(x, y, z);
    }
    if (twist_) {
        twist_->inverse(x, y, z);
    }
    if (taper_) {
        taper_->inverse(x, y, z);
    }
    if (affine_) {
        affine_->inverse(x, y, z);
    }
}

void QxMetaWarp::forward(float& x, float& y, float& z) const {
    if (affine_) {
        affine_->forward(x, y, z);
    }
    if (taper_) {
        taper_->forward(x, y, z);
    }
    if (twist_) {
        twist_->forward(x, y, z);
    }
    if (bend_) {
        bend_->forward(x, y, z);
    }
    if (wring_) {
        wring_->forward(x, y, z);
    }
}

std::unique_ptr<QxDeformer> QxMetaWarp::clone() const {
    return std::make_unique<QxMetaWarp>(*this);
}

void QxMetaWarp::setSize(float x, float y, float z) {
    size = {x, y, z};
    rebuild();
}

// A shear of 0.5 on sizes x = 4 and y = 2 gives a = 2 * 0.5 * 4 / 2 = 2, so a point at half height
// y = 1 moves by 2 in x, which is 0.5 of the x size. A divisor size near 0 yields factor 0 rather
// than a huge quotient.
void QxMetaWarp::shearFactors(double& a, double& b, double& c) const {
    // Compared signed: a negative size gives no factor either.
    a = size[1] < geometricTolerance ? 0.0 : 2.0 * shear[0] * double(size[0]) / size[1];
    b = size[2] < geometricTolerance ? 0.0 : 2.0 * shear[1] * double(size[1]) / size[2];
    c = size[0] < geometricTolerance ? 0.0 : 2.0 * shear[2] * double(size[2]) / size[0];
}

bool QxMetaWarp::hasSingularShear() const {
    if (!anyActive(shear)) {
        return false;
    }
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    shearFactors(a, b, c);
    Qx3DTMatrix inverseShear;
    // 1 + a*b*c is the determinant of the shear matrix: a = b = 1 with c = -1 gives 0, while a
    // single zero factor leaves it at 1. The negated comparison also reports a NaN as singular.
    return !(std::fabs(1.0 + a * b * c) >= singularShearLimit) ||
           !makeInverseShearMatrix(inverseShear, a, b, c);
}

void QxMetaWarp::rebuildAffine() {
    // F = T * R * E * S and G = S^-1 * E^-1 * R^-1 * T^-1: a point is sheared
    // first, then expanded, rotated and moved.
    Qx3DTMatrix f = identity();
    Qx3DTMatrix g = identity();
    bool any = false;
    if (anyActive(move)) {
        Qx3DTMatrix t;
        makeTranslationMatrix(t, -double(move[0]), -double(move[1]), -double(move[2]));
        g = t * g;
        makeTranslationMatrix(t, move[0], move[1], move[2]);
        f = f * t;
        any = true;
    }
    if (anyActive(rotation)) {
        const double ax = rotation[0] * degreesToRadians;
        const double ay = rotation[1] * degreesToRadians;
        const double az = rotation[2] * degreesToRadians;
        Qx3DTMatrix r;
        makeInverseRotationMatrix(r, ax, ay, az);
        g = r * g;
        makeRotationMatrix(r, ax, ay, az);
        f = f * r;
        any = true;
    }
    if (isActive(expand[0] - 1.0f) || isActive(expand[1] - 1.0f) || isActive(expand[2] - 1.0f)) {
        Qx3DTMatrix e;
        makeScaleMatrix(e, 1.0 / expand[0], 1.0 / expand[1], 1.0 / expand[2]);
        g = e * g;
        makeScaleMatrix(e, expand[0], expand[1], expand[2]);
        f = f * e;
        any = true;
    }
    // A singular shear has no inverse: it is left out of both matrices so the
    // two directions stay inverse to each other.
    if (anyActive(shear) && !hasSingularShear()) {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        shearFactors(a, b, c);
        Qx3DTMatrix s;
        makeInverseShearMatrix(s, a, b, c);
        g = s * g;
        const double rows[16] = {1, a, 0, 0, 0, 1, b, 0, c, 0, 1, 0, 0, 0, 0, 1};
        f = f * Qx3DTMatrix(rows);
        any = true;
    }
    if (any) {
        affine_ = std::make_unique<QxAffineWarpStep>(topRows(g), topRows(f));
    } else {
        affine_.reset();
    }
}

// Active stages are replaced by new objects and inactive ones deleted, so pointers taken earlier
// from the stage getters must not be used afterwards.
void QxMetaWarp::rebuild() {
    if (anyActive(taper)) {
        taper_ = std::make_unique<QxTaperWarp>(taper[0], taper[1], taper[2]);
    } else {
        taper_.reset();
    }
    if (anyActive(twist)) {
        twist_ = std::make_unique<QxTwistWarp>(static_cast<float>(twist[0] * degreesToRadians),
                                               static_cast<float>(twist[1] * degreesToRadians),
                                               static_cast<float>(twist[2] * degreesToRadians));
    } else {
        twist_.reset();
    }
    // Bend and wring work on the half sizes, so a size change reaches them only through a rebuild;
    // taper and twist are per unit length and are built without a size.
    const float hx = size[0] / 2.0f;
    const float hy = size[1] / 2.0f;
    const float hz = size[2] / 2.0f;
    if (anyActive(bend)) {
        bend_ = std::make_unique<QxBendWarp>(static_cast<float>(bend[0] * degreesToRadians),
                                             static_cast<float>(bend[1] * degreesToRadians),
                                             static_cast<float>(bend[2] * degreesToRadians));
        bend_->setHalfSizes(hx, hy, hz);
    } else {
        bend_.reset();
    }
    if (anyActive(wring)) {
        wring_ = std::make_unique<QxWringWarp>(wring[0], wring[1], wring[2]);
        wring_->setHalfSizes(hx, hy, hz);
    } else {
        wring_.reset();
    }
    rebuildAffine();
}

void QxMetaWarp::rebuildOrDrop(std::unique_ptr<QxMetaWarp>& warp) {
    if (!warp) {
        return;
    }
    warp->rebuild();
    if (!warp->hasStages()) {
        warp.reset();
    }
}

// A twist of 9 degrees per unit on size 10 totals 90; at size 20 the ratio is 10 / 20 = 0.5,
// giving 4.5 per unit and again 90. The warp may be null afterwards, so callers must test the
// pointer again.
void QxMetaWarp::resize(std::unique_ptr<QxMetaWarp>& warp, float x, float y, float z) {
    if (!warp) {
        return;
    }
    const float newSize[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        const float oldSize = warp->size[k];
        // An axis whose old or new size is about 0 has no usable ratio, so its twist and taper per
        // unit stay as they are.
        const bool keep =
            std::fabs(newSize[k]) < geometricTolerance || std::fabs(oldSize) < geometricTolerance;
        const float ratio = keep ? 1.0f : oldSize / newSize[k];
        warp->twist[k] *= ratio;
        warp->taper[k] *= ratio;
    }
    // The bend and wring stages take the new half sizes in the rebuild.
    warp->size = {x, y, z};
    rebuildOrDrop(warp);
}

/*
 * Keeps start direction, normal and radius of the arc dialog consistent, with one pair of
 * functions per kind of field: a test on the mixed flags, then the change itself. Vectors are
 * loaded into doubles, computed on and stored back as floats.
 */
#include "figures/basic/QxArcDialogRules.h"

#include <cmath>

namespace {

struct Vec {
    double x, y, z;
};

Vec load(const float v[3]) {
    return {v[0], v[1], v[2]};
}

void store(const Vec& v, float out[3]) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}

Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Vec& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The unit vector, or zero when shorter than 1e-12.
Vec normalised(const Vec& v) {
    const double l = length(v);
    if (l < 1e-12)
        return {0.0, 0.0, 0.0};
    return {v.x / l, v.y / l, v.z / l};
}

// Tests each component against 1e-7, a much coarser limit than the 1e-12 length in normalised.
bool isZero(const Vec& v) {
    return std::fabs(v.x) < 1e-7 && std::fabs(v.y) < 1e-7 && std::fabs(v.z) < 1e-7;
}

Vec scaledTo(const Vec& v, double l) {
    const Vec u = normalised(v);
    return {u.x * l, u.y * l, u.z * l};
}

} // namespace

bool arcNormalRuleApplies(const QxArcDialogFields& fields, int axis) {
    for (int k = 0; k < 3; ++k) {
        // The field being left is exempt from the normal test, but all three start components must
        // be known.
        if (fields.startMixed[k] || (k != axis && fields.normalMixed[k]))
            return false;
    }
    return true;
}

bool applyArcNormalLeft(QxArcDialogFields& fields) {
    Vec n = load(fields.normal);
    bool changed = false;
    if (isZero(n)) {
        n.z = 1.0;
        fields.normal[2] = 1.0f;
        changed = true;
    }
    fields.radiusMixed = false;
    const Vec s = load(fields.startDirection);
    const double radius = length(s);
    fields.radius = static_cast<float>(radius);
    const Vec t = normalised(cross(n, s));
    // t is either a unit vector or exactly zero, so this catches a start direction that is zero or
    // parallel to the normal, where no projection direction exists.
    if (isZero(t))
        return changed;
    // With n = (0, 0, 1) and s = (3, 0, 4) the radius is 5, t is (0, 1, 0) and t x n is (1, 0, 0),
    // so the start becomes (5, 0, 0).
    store(scaledTo(cross(t, n), radius), fields.startDirection);
    return true;
}

bool arcRadiusRuleApplies(const QxArcDialogFields& fields) {
    return !fields.startMixed[0] && !fields.startMixed[1] && !fields.startMixed[2];
}

bool applyArcRadiusLeft(QxArcDialogFields& fields) {
    double radius = fields.radius;
    // Zero and negative entries are raised too, so the rescaling below cannot flip the direction.
    if (radius < 1e-8) {
        radius = 1e-8;
        fields.radius = static_cast<float>(radius);
    }
    const Vec s = load(fields.startDirection);
    if (isZero(s)) {
        const Vec n = load(fields.normal);
        // Crossing with the x axis fails when the normal lies along it, hence the y axis as
        // substitute. A normal of (0, 0, 1) gives u = (0, 1, 0) and a start along +x; a normal of
        // (1, 0, 0) gives a start along -z.
        Vec u = cross(n, {1.0, 0.0, 0.0});
        if (isZero(u))
            u = {0.0, 1.0, 0.0};
        u = normalised(u);
        store(scaledTo(cross(u, n), radius), fields.startDirection);
    } else {
        // Only the length changes: (3, 0, 4) with radius 10 becomes (6, 0, 8).
        store(scaledTo(s, radius), fields.startDirection);
    }
    return true;
}

bool arcStartRuleApplies(const QxArcDialogFields& fields, int axis) {
    for (int k = 0; k < 3; ++k) {
        if (k != axis && fields.startMixed[k])
            return false;
    }
    return true;
}

bool applyArcStartLeft(QxArcDialogFields& fields) {
    // The length is a single value for the whole selection of fields, so the radius no longer
    // counts as mixed.
    fields.radiusMixed = false;
    fields.radius = static_cast<float>(length(load(fields.startDirection)));
    return true;
}

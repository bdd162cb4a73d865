/*
 * Intersects view rays and light rays with a capped cylinder around a segment. Both ray tests pass
 * the figure's current end points to one shared search, which clips the ray between the two cap
 * planes, then solves for the wall and fills a set of crossings. The view test walks from the
 * first crossing to the leaving one when a material's cross call rejects the first. The light test
 * takes the first crossing and hands it to the material's light calls.
 */
#include "render/primitives/QxCylinderRayPrimitive.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "geometry/QxRayPlane.h"
#include "render/primitives/QxCappedCrossings.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"

#include <cmath>

namespace {

// Compares axis by axis, so the tolerance is a box and not a distance; a NaN coordinate makes the
// points differ.
bool cylinderSameWithin(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// The crossings of the ray origin + t ray with the capped cylinder A-B of the
// squared radius r2; u is the unit ray direction, tMin the strict lower bound.
// keepExitWall: look for the leaving wall even when the entering wall stands.
// False when nothing can be hit (also a perpendicular ray beside the segment).
[[gnu::always_inline]] inline bool findCylinderCrossings(const Qx3DPoint& a, const Qx3DPoint& b, double r2,
                           const Qx3DPoint& origin, const Qx3DPoint& ray, const Qx3DPoint& u,
                           double tMin, bool keepExitWall, QxCappedCrossings& out) {
    const Qx3DPoint d = b - a;
    const double length = d.length();
    if (length < 1e-12) {
        return false;
    }
    // The division is by the segment's length alone, so u has to be a unit vector, while ray may
    // have any length and sets the scale of t.
    const double cosine = Qx3DPoint::dot(d, u) / length;
    // Used further down only when |cosine| is below 0.9999, so a root argument rounded below zero
    // for a parallel ray has no effect.
    const double sine = std::sqrt(1.0 - cosine * cosine);
    const bool perpendicular = std::fabs(cosine) < 1e-6;
    double tEnter = rayHitTolerance;
    double tExit = noRayCrossing;
    bool entryPlaneCrossed = false;
    bool exitPlaneCrossed = false;

    // The cap planes: through A with normal -D, through B with +D.
    const Qx3DPoint* ends[2] = {&a, &b};
    for (int k = 0; k < 2; ++k) {
        const Qx3DPoint& centre = *ends[k];
        double t = 0.0;
        if (!intersectRayPlane(d.x, d.y, d.z, ray, origin, -Qx3DPoint::dot(d, centre), t)) {
            continue;
        }
        // A ray running from A towards B enters through A's plane and leaves through B's; with a
        // cosine of zero or less the roles swap.
        const bool entering = (k == 0) == (cosine > 0.0);
        (entering ? tEnter : tExit) = t;
        (entering ? entryPlaneCrossed : exitPlaneCrossed) = true;
        // The plane's parameter bounds the walls even when the point misses the cap's disc; the
        // cap itself counts only strictly inside the radius and beyond tMin.
        const Qx3DPoint p = origin + ray * t - centre;
        if (t > tMin && Qx3DPoint::dot(p, p) < r2) {
            QxCappedCrossing& cap = entering ? out.entryCap : out.exitCap;
            cap.set(t, d * ((k == 0 ? -1.0 : 1.0) / length));
        }
    }
    // The ray has left the slab between the cap planes before it starts, so the whole body lies
    // behind it.
    if (tExit < rayHitTolerance) {
        return false;
    }
    if (!perpendicular && !entryPlaneCrossed && !exitPlaneCrossed) {
        return false;
    }

    // Within about 0.8 degrees of the axis the walls are skipped and the caps alone decide,
    // because the cross product and the denominator below shrink towards zero there.
    if (std::fabs(cosine) < 0.9999) {
        const Qx3DPoint w = a - origin;
        const Qx3DPoint n = Qx3DPoint::cross(d, ray);
        const double wn = Qx3DPoint::dot(w, n);
        // Squared distance between the ray's line and the axis line; at r2 or more the ray passes
        // the infinite cylinder by.
        const double d2 = wn * wn / Qx3DPoint::dot(n, n);
        if (d2 < r2) {
            // Closest approach of the ray line and the axis line.
            const Qx3DPoint w0 = origin - a;
            const double rr = Qx3DPoint::dot(ray, ray);
            const double rd = Qx3DPoint::dot(ray, d);
            const double dd = Qx3DPoint::dot(d, d);
            const double rw = Qx3DPoint::dot(ray, w0);
            const double dw = Qx3DPoint::dot(d, w0);
            const double denominator = rr * dd - rd * rd;
            const double tc = (rd * dw - dd * rw) / denominator;
            const double s = (rr * dw - rd * rw) / denominator;
            const double h = std::sqrt(r2 - d2);
            // Half the chord seen along the axis is h; dividing by the sine tilts it back onto the
            // ray and dividing by the ray's length turns it into a parameter. With r2 = 25, d2 = 9
            // and a perpendicular ray of length 2, h is 4 and dt is 2.
            const double dt = h / (std::sqrt(rr) * sine);
            const double t1 = tc - dt;
            const double t2 = tc + dt;
            // A wall's normal, worked out only for a wall that stands:
            // outward from the axis's nearest point to the ray's line.
            const auto wallNormal = [&](bool leaving) {
                const Qx3DPoint q = a + d * s;
                const Qx3DPoint pc = origin + ray * tc;
                // A ray through the axis leaves no offset to build the cross product from, so the
                // ray's own direction serves as the normal.
                if (cylinderSameWithin(pc, q, 1e-7))
                    return leaving ? u : -u;
                // m is perpendicular to both the axis and the offset pc - q, and is turned to
                // point along the ray. Adding m * h to the offset reaches the leaving wall,
                // subtracting it the entering one: an offset of 3 and an h of 4 give a vector of
                // length 5, the radius.
                Qx3DPoint m = Qx3DPoint::cross(d, pc - q).normalized();
                if (Qx3DPoint::dot(m, u) < 0.0) {
                    m = -m;
                }
                return leaving ? ((pc - q) + m * h).normalized() : ((pc - q) - m * h).normalized();
            };
            // The cap planes do not bound a perpendicular ray, so its place along the segment, s
            // from 0 at A to 1 at B, is checked instead.
            const bool outsideExtent = perpendicular && (s < 0.0 || s > 1.0);
            if (!out.entryCap.present && tEnter < t1 && t1 < tExit && t1 > tMin) {
                if (outsideExtent) {
                    return false;
                }
                // Raising the lower bound makes the leaving wall lie strictly after the entering
                // one.
                tEnter = t1;
                out.entryWall.set(t1, wallNormal(false));
            }
            // A ray leaves by one surface, so a cap already found rules the wall out. After an
            // entering wall the leaving wall matters only to a caller that may pass through a
            // hole.
            const bool skipExit = out.exitCap.present || (out.entryWall.present && !keepExitWall);
            if (!skipExit && tEnter < t2 && t2 < tExit && t2 > tMin) {
                if (outsideExtent) {
                    return false;
                }
                out.exitWall.set(t2, wallNormal(true));
            }
        }
    }
    return out.first() != nullptr;
}

} // namespace

// Moves the end points in the figure itself; the stored squared radius stays as it is, even under
// a scaling matrix.
bool QxCylinderRayPrimitive::transform(const Qx3DTMatrix& m) {
    return figure->getSegment().transform(m);
}

void QxCylinderRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ) const {
    figure->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}

QxRayShape QxCylinderRayPrimitive::getRayShape() const {
    const Qx3DSegment& segment = figure->getSegment();
    QxRayShape shape;
    shape.kind = QxRayShape::Kind::segment;
    shape.points[0] = segment.getStart();
    shape.points[1] = segment.getEnd();
    shape.radius = std::sqrt(static_cast<double>(radiusSquared));
    shape.firstRead = &segment;
    return shape;
}

QxMaterial* QxCylinderRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

bool QxCylinderRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    material = figure->getMaterial();
    const Qx3DSegment& segment = figure->getSegment();
    // Settles two things: whether the leaving wall must be kept for a hole, and whether the
    // material is asked about the crossing at all.
    const bool crossMaterials = hasMaterialEntry(material, &QxFunctionalMaterial::getCrossMaterial);
    QxCappedCrossings crossings;
    if (!findCylinderCrossings(segment.getStart(), segment.getEnd(), radiusSquared, origin,
                               direction, direction.normalized(), rayHitTolerance, crossMaterials,
                               crossings)) {
        return false;
    }
    const QxCappedCrossing* reported = crossings.first();
    // Two attempts are enough: an entering crossing, then the leaving one behind it. The sample is
    // copied afresh each time, so changes made at a rejected crossing do not carry over. The hit's
    // fields may have been written even when the result is false.
    for (int attempt = 0; attempt < 2 && reported != nullptr; ++attempt) {
        t = reported->t;
        geometricNormal = reported->normal();
        shadingNormal = reported->normal();
        copyRenderSample(material, sample);
        // Without a cross-material binding applyCrossMaterials leaves the
        // hit as it is.
        if (!crossMaterials) {
            return true;
        }
        if (applyCrossMaterials(*figure, material, origin + direction * t, origin, direction,
                                sample, shadingNormal)) {
            return true;
        }
        reported = crossings.afterHole(reported);
    }
    return false;
}

bool QxCylinderRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                               QxLightCrossing& lightCrossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = lightCrossing;
    const auto& [origin, segmentVector, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    const Qx3DSegment& segment = figure->getSegment();
    QxCappedCrossings crossings;
    // On entry t is the strict lower bound for the search; on success it is overwritten with the
    // crossing's parameter along segmentVector.
    if (!findCylinderCrossings(segment.getStart(), segment.getEnd(), radiusSquared, origin,
                               segmentVector, lightDirection, t, false, crossings)) {
        return false;
    }
    // The search returns true only with a crossing present, so first() is not null here.
    const QxCappedCrossing& crossing = *crossings.first();
    t = crossing.t;
    geometricNormal = crossing.normal();
    shadingNormal = crossing.normal();
    QxMaterial* material = figure->getMaterial();
    const QxSurfaceSample sample = copyRenderSample(material);
    QxLightCrossState state = startLightCross(sample, shadingNormal);
    crossLightAt(*figure, material, sample, state, query, lightCrossing,
                 origin + segmentVector * t);
    return true;
}

bool QxCylinderRayPrimitive::stopsLightAtEveryCrossing() const {
    return materialStopsCrossingLight(figure->getMaterial());
}

QxRecordHeadSource QxCylinderRayPrimitive::recordHead() const {
    return *figure;
}

#include "render/primitives/QxTubeRayPrimitive.h"

#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "geometry/QxRayPlane.h"
#include "render/primitives/QxCappedCrossings.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"

#include <algorithm>
#include <cmath>

namespace {

bool tubeSameWithin(const Qx3DPoint& a, const Qx3DPoint& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

QxRecordHeadSource tubeHead(const QxModelFigure& figure) {
    return {figure, QxRecordBox::worldRenderBox};
}

// A spike reaching more than tubeSpikeDepth radii past its joint is filed
// as capsules of about tubeSpikeStep radii each, at most tubeMostSpikePieces
// of them (fewer, smaller pieces gave the nearest walks more node tests than
// their tighter boxes saved, on a random walk's polyline).
constexpr double tubeSpikeDepth = 4.0;
constexpr double tubeSpikeStep = 8.0;
constexpr int tubeMostSpikePieces = 32;

} // namespace

// The piece as plain values for one ray test: d the segment, length and
// dd its length and squared length, offset the cut planes' offsets.
struct QxTubeRayPrimitive::Geometry {
    Qx3DPoint s, e, ns, ne;
    double r2;
    bool startFree, endFree;
    Qx3DPoint d;
    double length, dd;
    double offset[2];

    bool insideSlab(const Qx3DPoint& p) const {
        return Qx3DPoint::dot(ns, p - s) < 0.0 && Qx3DPoint::dot(ne, p - e) < 0.0;
    }
};

namespace {

using TubeGeometry = QxTubeRayPrimitive::Geometry;

// The crossings of origin + t ray with the piece; u is the unit ray
// direction, tMin the strict lower bound. keepExitWall: look for the leaving
// wall even when the entering one stands.
[[gnu::always_inline]] inline bool findTubeCrossings(const TubeGeometry& g, const Qx3DPoint& origin, const Qx3DPoint& ray,
                       const Qx3DPoint& u, double tMin, bool keepExitWall, QxCappedCrossings& out) {
    const Qx3DPoint& d = g.d;
    const double length = g.length;
    if (length < 1e-12) {
        return false;
    }
    const double cosine = Qx3DPoint::dot(d, u) / length;
    const double sine = std::sqrt(1.0 - cosine * cosine);
    double tEnter = rayHitTolerance;
    double tExit = noRayCrossing;

    const Qx3DPoint* normals[2] = {&g.ns, &g.ne};
    const bool free[2] = {g.startFree, g.endFree};
    for (int k = 0; k < 2; ++k) {
        const Qx3DPoint& n = *normals[k];
        double t = 0.0;
        if (!intersectRayPlane(n.x, n.y, n.z, ray, origin, g.offset[k], t)) {
            continue;
        }
        const bool leaving = Qx3DPoint::dot(u, n) > 0.0;
        (leaving ? tExit : tEnter) = t;
        if (t > tMin && free[k]) {
            const Qx3DPoint p = origin + ray * t;
            if (Qx3DPoint::dot(p - g.s, p - g.e) < g.r2) {
                (leaving ? out.exitCap : out.entryCap).set(t, n);
            }
        }
    }
    if (tExit < rayHitTolerance) {
        return false;
    }
    if (std::fabs(cosine) < 0.9999) {
        const Qx3DPoint n = Qx3DPoint::cross(d, ray);
        const double wn = Qx3DPoint::dot(g.s - origin, n);
        const double d2 = wn * wn / Qx3DPoint::dot(n, n);
        if (d2 < g.r2) {
            const Qx3DPoint w0 = origin - g.s;
            const double rr = Qx3DPoint::dot(ray, ray);
            const double rd = Qx3DPoint::dot(ray, d);
            const double dd = g.dd;
            const double rw = Qx3DPoint::dot(ray, w0);
            const double dw = Qx3DPoint::dot(d, w0);
            const double denominator = rr * dd - rd * rd;
            const double tc = (rd * dw - dd * rw) / denominator;
            const double s = (rr * dw - rd * rw) / denominator;
            const double h = std::sqrt(g.r2 - d2);
            const double dt = h / (std::sqrt(rr) * sine);
            const double t1 = tc - dt;
            const double t2 = tc + dt;
            // A wall's normal, worked out only for a wall that stands:
            // outward from the axis's nearest point to the ray's line.
            const auto wallNormal = [&](bool leaving) {
                const Qx3DPoint q = g.s + d * s;
                const Qx3DPoint pc = origin + ray * tc;
                if (tubeSameWithin(pc, q, 1e-7))
                    return leaving ? u : -u;
                Qx3DPoint m = Qx3DPoint::cross(d, pc - q).normalized();
                if (Qx3DPoint::dot(m, u) < 0.0) {
                    m = -m;
                }
                return leaving ? ((pc - q) + m * h).normalized() : ((pc - q) - m * h).normalized();
            };
            if (!out.entryCap.present && tEnter < t1 && t1 < tExit && t1 > tMin &&
                g.insideSlab(origin + ray * t1)) {
                tEnter = t1;
                out.entryWall.set(t1, wallNormal(false));
            }
            const bool skipExit = out.exitCap.present || (out.entryWall.present && !keepExitWall);
            if (!skipExit && tEnter < t2 && t2 < tExit && t2 > tMin &&
                g.insideSlab(origin + ray * t2)) {
                out.exitWall.set(t2, wallNormal(true));
            }
        }
    }
    return out.first() != nullptr;
}

} // namespace

QxTubeRayPrimitive::QxTubeRayPrimitive(const Qx3DPoint& startDirection_, QxModelFigure& figure_,
                                       const Qx3DSegment& segment, float radius_, bool startFree_,
                                       bool endFree_, const Qx3DPoint& endDirection_,
                                       std::uint8_t endStyle_)
    : figure(&figure_), start{static_cast<float>(segment.getStart().x),
                              static_cast<float>(segment.getStart().y),
                              static_cast<float>(segment.getStart().z)},
      end{static_cast<float>(segment.getEnd().x), static_cast<float>(segment.getEnd().y),
          static_cast<float>(segment.getEnd().z)},
      radiusSquared(radius_ * radius_), startFree(startFree_), endFree(endFree_),
      endStyle(endStyle_), startDirection{startDirection_.x, startDirection_.y, startDirection_.z},
      endDirection{endDirection_.x, endDirection_.y, endDirection_.z}, radius(radius_) {
    const Qx3DPoint s = getStart();
    const Qx3DPoint e = getEnd();
    const Qx3DPoint d = e - s;
    segmentLength = d.length();
    startOffset = -Qx3DPoint::dot(startDirection_, s);
    endOffset = -Qx3DPoint::dot(endDirection_, e);
}

static_assert(sizeof(QxTubeRayPrimitive) == 192, "two lines a ray test reads, one it does not");

inline QxMaterial* QxTubeRayPrimitive::hitMaterial() const {
    return settled ? settledMaterial : figure->getMaterial();
}

void QxTubeRayPrimitive::settle() {
    settledMaterial = figure->getMaterial();
    settled = true;
}

void QxTubeRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    const double r = radius;
    Qx3DPoint a, b;
    coveredSegment(a, b);
    maxX = std::max(a.x, b.x) + r;
    maxY = std::max(a.y, b.y) + r;
    maxZ = std::max(a.z, b.z) + r;
    minX = std::min(a.x, b.x) - r;
    minY = std::min(a.y, b.y) - r;
    minZ = std::min(a.z, b.z) - r;
}

void QxTubeRayPrimitive::coveredSegment(Qx3DPoint& a, Qx3DPoint& b) const {
    const Qx3DPoint s = getStart();
    const Qx3DPoint e = getEnd();
    const Qx3DPoint u = (e - s).normalized();
    const double r = radius;
    const double c1 = Qx3DPoint::dot(-u, getStartDirection());
    const double c2 = Qx3DPoint::dot(u, getEndDirection());
    a = s - u * (r * std::sqrt(std::max(0.0, 1.0 - c1 * c1)) / c1);
    b = e + u * (r * std::sqrt(std::max(0.0, 1.0 - c2 * c2)) / c2);
}

QxRayShape QxTubeRayPrimitive::getRayShape() const {
    // A wall point inside the start's cut plane lies at most r sin / cos of
    // the plane's tilt behind the start along the segment (and the same at
    // the end); the caps lie within r of the free ends. A polyline's corner
    // that nearly turns back cuts nearly along the segment: its capsule
    // reaches far past the joint (about r / cos), yet it still spares the
    // tube's own test for nearly every ray that meets its long box. Only
    // cuts within 1e-6 of along the segment get no shape: there the
    // cosine's rounding would come near the margins below.
    const Qx3DPoint s = getStart();
    const Qx3DPoint e = getEnd();
    const Qx3DPoint d = e - s;
    const double length = d.length();
    const Qx3DPoint startNormal = getStartDirection();
    const Qx3DPoint endNormal = getEndDirection();
    const double startSize = startNormal.length();
    const double endSize = endNormal.length();
    if (!(length >= 1e-12 && startSize > 0.0 && endSize > 0.0))
        return {};
    const Qx3DPoint u = d * (1.0 / length);
    const double c1 = std::min(1.0, Qx3DPoint::dot(-u, startNormal) / startSize);
    const double c2 = std::min(1.0, Qx3DPoint::dot(u, endNormal) / endSize);
    if (!(c1 >= 1e-6 && c2 >= 1e-6))
        return {};
    const double r = std::sqrt(static_cast<double>(radiusSquared)) * (1.0 + 1e-9);
    // Lengthened a little more than the tilt asks, for the rounding.
    const double before = r * std::sqrt(1.0 - c1 * c1) / c1 * (1.0 + 1e-9);
    const double after = r * std::sqrt(1.0 - c2 * c2) / c2 * (1.0 + 1e-9);
    QxRayShape shape;
    shape.kind = QxRayShape::Kind::segment;
    shape.points[0] = s - u * before;
    shape.points[1] = e + u * after;
    shape.radius = r;
    // Settled, the test reads the piece's two lines alone; before, it asks
    // the figure for its material first.
    shape.firstRead = settled ? static_cast<const void*>(reinterpret_cast<const char*>(this) + 64)
                              : static_cast<const void*>(figure);
    return shape;
}

void QxTubeRayPrimitive::addRayPieces(std::vector<QxRayPiece>& pieces) const {
    const QxRayShape whole = getRayShape();
    if (whole.kind != QxRayShape::Kind::segment)
        return;
    const Qx3DPoint s = getStart();
    const Qx3DPoint e = getEnd();
    const Qx3DPoint u = (e - s).normalized();
    const double r = whole.radius;
    // The spike past an end P, along w (-u at the start, u at the end), of
    // a cut of unit normal n with c = n . w: a point P + x w + q (q square
    // to the segment, |q| < r) is inside the cut when x c + n . q < 0, so
    // at the depth x the spike's section is the part of the tube's disc
    // beyond the chord at x c / sin from the axis, away from n's slant m;
    // it ends at the depth r sin / cos (where getRayShape's capsule ends).
    // The section's part beyond the chord at h lies within the circle of
    // radius sqrt(r^2 - h^2) about the chord's middle, so the spike from
    // depth a on lies in the capsule about the axis moved by -h(a) m.
    struct End {
        Qx3DPoint at, w, m;
        double depth, slope;
    };
    End ends[2];
    const Qx3DPoint startNormal = getStartDirection();
    const Qx3DPoint endNormal = getEndDirection();
    const Qx3DPoint* normals[2] = {&startNormal, &endNormal};
    const bool free[2] = {startFree, endFree};
    const Qx3DPoint points[2] = {s, e};
    const Qx3DPoint w[2] = {-u, u};
    const Qx3DPoint reach[2] = {whole.points[0], whole.points[1]};
    // The piece's extreme points lie on its cut planes, within the tube:
    // on the two ellipses, each P + r (cos f A + sin f B) for A, B the
    // unit vectors square to the segment slid along it onto the plane, of
    // extent r sqrt(A_k^2 + B_k^2) on axis k. A free end's cap stays within
    // r of its end (as getRayShape's capsule promises).
    const Qx3DPoint helper = std::fabs(u.x) < 0.6 ? Qx3DPoint(1, 0, 0) : Qx3DPoint(0, 1, 0);
    const Qx3DPoint e1 = Qx3DPoint::cross(u, helper).normalized();
    const Qx3DPoint e2 = Qx3DPoint::cross(u, e1);
    double hull[6] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    bool spiky = false;
    for (int k = 0; k < 2; ++k) {
        const Qx3DPoint n = normals[k]->normalized();
        const double c = std::min(1.0, Qx3DPoint::dot(n, w[k]));
        const Qx3DPoint slant = n - w[k] * c;
        const double sine = slant.length();
        End& end = ends[k];
        end.at = points[k];
        end.w = w[k];
        end.depth = Qx3DPoint::dot(reach[k] - points[k], w[k]);
        end.slope = sine > 0.0 ? c / sine : 0.0;
        end.m = sine > 0.0 ? slant * (1.0 / sine) : Qx3DPoint();
        spiky = spiky || (sine > 0.0 && end.depth > tubeSpikeDepth * r);
        double extent[3] = {r, r, r};
        if (!free[k]) {
            // c >= 1e-6 here (getRayShape states a capsule).
            const double along = Qx3DPoint::dot(n, u);
            const Qx3DPoint a = e1 - u * (Qx3DPoint::dot(n, e1) / along);
            const Qx3DPoint b = e2 - u * (Qx3DPoint::dot(n, e2) / along);
            extent[0] = r * std::sqrt(a.x * a.x + b.x * b.x) * (1.0 + 1e-7);
            extent[1] = r * std::sqrt(a.y * a.y + b.y * b.y) * (1.0 + 1e-7);
            extent[2] = r * std::sqrt(a.z * a.z + b.z * b.z) * (1.0 + 1e-7);
        }
        const double centre[3] = {end.at.x, end.at.y, end.at.z};
        for (int j = 0; j < 3; ++j) {
            hull[j] = std::max(hull[j], centre[j] + extent[j]);
            hull[j + 3] = std::min(hull[j + 3], centre[j] - extent[j]);
        }
    }
    const auto add = [&](const QxRayShape& shape) {
        QxRayPiece piece;
        piece.shape = shape;
        const Qx3DPoint& p = shape.points[0];
        const Qx3DPoint& q = shape.points[1];
        const double high[3] = {std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)};
        const double low[3] = {std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)};
        for (int j = 0; j < 3; ++j) {
            piece.box[j] = std::min(high[j] + shape.radius, hull[j]);
            piece.box[j + 3] = std::max(low[j] - shape.radius, hull[j + 3]);
        }
        pieces.push_back(piece);
    };
    if (!spiky) {
        add(whole);
        return;
    }
    QxRayShape core = whole;
    for (int k = 0; k < 2; ++k) {
        const End& end = ends[k];
        if (end.depth <= tubeSpikeDepth * r)
            continue;
        core.points[k] = end.at;
        const int count = std::min(
            tubeMostSpikePieces, static_cast<int>(std::ceil(end.depth / (tubeSpikeStep * r))));
        for (int j = 0; j < count; ++j) {
            const double from = end.depth * j / count;
            const double to = j + 1 == count ? end.depth : end.depth * (j + 1) / count;
            // The chord's offset a little short of its value, the radius a
            // little above, for the rounding.
            const double h = std::max(0.0, from * end.slope * (1.0 - 1e-6) - 1e-9 * r);
            QxRayShape piece = whole;
            piece.radius = std::sqrt(std::max(0.0, r * r - h * h)) * (1.0 + 1e-7);
            piece.points[0] = end.at + end.w * from - end.m * h;
            piece.points[1] = end.at + end.w * to - end.m * h;
            add(piece);
        }
    }
    add(core);
}

bool QxTubeRayPrimitive::stopsLightAtEveryCrossing() const {
    return materialStopsCrossingLight(figure->getMaterial());
}

QxMaterial* QxTubeRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

Qx3DPoint QxTubeRayPrimitive::blendedNormal(const Qx3DPoint& hit, const Qx3DPoint& radial) const {
    if (endStyle == kTubeBlendNone) {
        return radial;
    }
    const Qx3DPoint s = getStart();
    const Qx3DPoint e = getEnd();
    const Qx3DPoint startNormal = getStartDirection();
    const Qx3DPoint endNormal = getEndDirection();
    const Qx3DPoint fromStart = hit - s;
    const Qx3DPoint fromEnd = hit - e;
    const double alongStart = Qx3DPoint::dot(fromStart, startNormal);
    const double alongEnd = Qx3DPoint::dot(fromEnd, endNormal);
    const Qx3DPoint m = fromStart - startNormal * alongStart;
    const Qx3DPoint p = fromEnd - endNormal * alongEnd;
    const double j = std::fabs(alongStart);
    const double k = std::fabs(alongEnd);
    switch (endStyle) {
    case kTubeBlendStart:
        return (m * (k / m.length()) + radial * j).normalized();
    case kTubeBlendEnd:
        return (radial * k + p * (j / p.length())).normalized();
    default:
        return (m * (k / m.length()) + p * (j / p.length())).normalized();
    }
}

// Inlined into both tests, so that the copy is made in registers. The
// segment's vector and squared length as the constructor would have kept
// them (the same operations on the same floats).
[[gnu::always_inline]] inline QxTubeRayPrimitive::Geometry QxTubeRayPrimitive::geometry() const {
    const Qx3DPoint s = getStart();
    const Qx3DPoint e = getEnd();
    const Qx3DPoint d = e - s;
    return {s,
            e,
            getStartDirection(),
            getEndDirection(),
            static_cast<double>(radiusSquared),
            startFree,
            endFree,
            d,
            segmentLength,
            Qx3DPoint::dot(d, d),
            {startOffset, endOffset}};
}

bool QxTubeRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    material = hitMaterial();
    const TubeGeometry g = geometry();
    const bool crossMaterials = hasMaterialEntry(material, &QxFunctionalMaterial::getCrossMaterial);
    QxCappedCrossings crossings;
    if (!findTubeCrossings(g, origin, direction, direction.normalized(), rayHitTolerance,
                           crossMaterials, crossings)) {
        return false;
    }
    const QxCappedCrossing* reported = crossings.first();
    bool firstReport = true;
    while (reported != nullptr) {
        t = reported->t;
        geometricNormal = reported->normal();
        const bool wall = reported == &crossings.entryWall || reported == &crossings.exitWall;
        shadingNormal = firstReport && wall
                            ? blendedNormal(origin + direction * t, reported->normal())
                            : reported->normal();
        copyRenderSample(material, sample);
        // Without a cross-material binding applyCrossMaterials leaves the
        // hit as it is.
        if (!crossMaterials) {
            return true;
        }
        if (applyCrossMaterials(tubeHead(*figure), material, origin + direction * t, origin,
                                direction, sample, shadingNormal)) {
            return true;
        }
        if (!firstReport) {
            return false;
        }
        firstReport = false;
        reported = crossings.afterHole(reported);
    }
    return false;
}

bool QxTubeRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                           QxLightCrossing& lightCrossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = lightCrossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    const TubeGeometry g = geometry();
    QxCappedCrossings crossings;
    if (!findTubeCrossings(g, origin, segment, lightDirection, t, false, crossings)) {
        return false;
    }
    const QxCappedCrossing& crossing = *crossings.first();
    t = crossing.t;
    geometricNormal = crossing.normal();
    shadingNormal = crossing.normal();
    QxMaterial* material = hitMaterial();
    const QxSurfaceSample sample = copyRenderSample(material);
    QxLightCrossState state = startLightCross(sample, shadingNormal);
    crossLightAt(tubeHead(*figure), material, sample, state, query, lightCrossing,
                 origin + segment * t);
    return true;
}

QxRecordHeadSource QxTubeRayPrimitive::recordHead() const {
    return tubeHead(*figure);
}

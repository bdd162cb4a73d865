/*
 * Turns a NURBS curve into a field source by reducing it to arcs and points whose distances are
 * cheap to measure. rebuildApproximation does the costly work: it cuts at corners, fits arcs and
 * gathers joint points. evaluate then reads nothing but that store, picks the smallest squared
 * distance and feeds it to the shared falloff. Changing the control points leaves the store as it
 * was, so a rebuild must follow before the field is sampled again. The radius and its square are
 * kept in step by setRadius and the copy operations.
 */
#include "metaball/QxMetaCurveElement.h"

#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "metaball/QxBiarcFitting.h"
#include "metaball/QxMetaFalloff.h"
#include "nurbs/QxCurveCutting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace {

// The kernel shared by every curve element.
constinit const QxMetaCubicFalloff curveFalloff;

// Softness closer to 1 than this is hard; the softness never divides by less.
constexpr double smallValue = 5e-05;
// An arc shorter than this becomes a joint point.
constexpr double shortestArc = 1e-05;

// The negated test also catches NaN, which fails any comparison and so ends as 0.
double clampSoftness(double k) {
    if (!(k >= 0.0))
        return 0.0;
    return std::min(k, 1.0);
}

void widen(double& maxX, double& maxY, double& maxZ, double& minX, double& minY, double& minZ,
           double by) {
    maxX += by;
    maxY += by;
    maxZ += by;
    minX -= by;
    minY -= by;
    minZ -= by;
}

// Interior knot indices where the curve has a corner: a knot of multiplicity
// equal to the degree.
std::vector<int> cornerKnotIndices(const QxNurbsCurve& curve) {
    std::vector<int> corners;
    const int p = curve.getDegree();
    const std::vector<double>& k = curve.getKnotVector();
    // A closed curve has its closing knot searched as well. For an open cubic with knots 0000 111
    // 2222 the indices 4 to 7 are tried: index 4 has multiplicity 3 and is a corner, index 7 has
    // multiplicity 4 and is not.
    const int end = static_cast<int>(k.size()) - p + (curve.isClosed() ? 1 : 0);
    for (int i = p + 1; i < end && i < static_cast<int>(k.size());) {
        const int multiplicity = curve.getKnotMultiplicity(k[i]);
        if (multiplicity == p)
            corners.push_back(i);
        // Jumping over the whole run reports a corner once; the step of one keeps the loop moving
        // if the count comes back as zero.
        i += multiplicity > 0 ? multiplicity : 1;
    }
    return corners;
}

Qx3DPoint controlPoint3D(const QxNurbsCurve& curve, std::size_t index) {
    Qx3DPoint point;
    curve.getControlPoint3D(static_cast<unsigned>(index), point);
    return point;
}

} // namespace

void QxMetaCurveApproximation::clear() {
    arcIndex.clear();
    startPoint.clear();
    endPoint.clear();
    startTangent.clear();
    endTangent.clear();
    startOffset.clear();
    endOffset.clear();
    straight.clear();
    segmentStart.clear();
    segmentEnd.clear();
    centre.clear();
    axis.clear();
    arcRadius.clear();
    jointPoints.clear();
}

// Pushes one item onto each parallel array, separators included, so one index fits them all. The
// offsets are plane constants: with tangent (1,0,0) and start (2,0,0) the offset is 2, and a point
// lies past the start when its dot product exceeds 2. The arc's shape is filled in later by
// rebuildApproximation.
void QxMetaCurveApproximation::appendEntry(std::int32_t index, const Qx3DPoint& start,
                                           const Qx3DPoint& end, const Qx3DPoint& tangentAtStart,
                                           const Qx3DPoint& tangentAtEnd) {
    arcIndex.push_back(index);
    startPoint.push_back(start);
    endPoint.push_back(end);
    startTangent.push_back(tangentAtStart);
    endTangent.push_back(tangentAtEnd);
    startOffset.push_back(Qx3DPoint::dot(tangentAtStart, start));
    endOffset.push_back(Qx3DPoint::dot(tangentAtEnd, end));
    straight.push_back(false);
    segmentStart.emplace_back();
    segmentEnd.emplace_back();
    centre.emplace_back();
    axis.emplace_back();
    arcRadius.push_back(0.0);
}

QxMetaCurveElement::QxMetaCurveElement(const QxMetaCurveShape& shape, const QxNurbsCurve& curve,
                                       QxMetaColour8 colour)
    : QxNurbsCurve(curve), weight(shape.weight) {
    setRadius(shape.radius);
    softness = clampSoftness(shape.softness);
    red = colour.red;
    green = colour.green;
    blue = colour.blue;
    falloff = &curveFalloff;
    updateBoundingBox();
}

QxMetaCurveElement::QxMetaCurveElement(const QxMetaCurveElement& other)
    : QxNurbsCurve(other), QxMetaElement(other), weight(other.weight), radius(other.radius),
      radiusSquared(other.radius * other.radius), softness(other.softness) {
    // The arcs are fitted afresh, not copied, so a copy costs a full fit and can have arcs where
    // its source had none yet.
    updateBoundingBox();
    rebuildApproximation();
}

QxMetaCurveElement& QxMetaCurveElement::operator=(const QxMetaCurveElement& other) {
    if (this == &other)
        return *this;
    QxNurbsCurve::operator=(other);
    updateBoundingBox();
    weight = other.weight;
    radius = other.radius;
    radiusSquared = radius * radius;
    softness = other.softness;
    // The owner comes from the source, so a figure that takes over the copy has to point it back
    // to itself. The group is not assigned here and stays as it was.
    owner = other.owner;
    red = other.red;
    green = other.green;
    blue = other.blue;
    falloff = other.falloff;
    rebuildApproximation();
    return *this;
}

QxMetaCurveElement::~QxMetaCurveElement() = default;

void QxMetaCurveElement::setRadius(double value) {
    // NaN fails the comparison and takes the minimum, which keeps the divisors in evaluate above
    // zero.
    radius = value >= minimumRadius ? value : minimumRadius;
    radiusSquared = radius * radius;
}

void QxMetaCurveElement::setSoftness(double value) {
    softness = clampSoftness(value);
}

void QxMetaCurveElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    QxNurbsCurve::getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    // The margin follows the radius: with R = 2 each side moves out by 3.
    widen(maxX, maxY, maxZ, minX, minY, minZ, 1.5 * radius);
}

void QxMetaCurveElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                   double& minX, double& minY, double& minZ,
                                                   const Qx3DTMatrix& m) const {
    QxNurbsCurve::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    // The matrix acts on the curve alone. The margin is added afterwards from the unscaled radius.
    widen(maxX, maxY, maxZ, minX, minY, minZ, 1.5 * radius);
}

bool QxMetaCurveElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

// Halves the parameter range, not the length: a range of 0 to 4 is evaluated at 2. The outputs are
// untouched when it returns false.
bool QxMetaCurveElement::getCentre(double& x, double& y, double& z) const {
    double t0 = 0.0;
    double t1 = 0.0;
    Qx3DPoint p;
    if (isEmpty() || !getParameterRange(t0, t1) || !getPosition3D((t0 + t1) * 0.5, p))
        return false;
    x = p.x;
    y = p.y;
    z = p.z;
    return true;
}

double QxMetaCurveElement::evaluate(double x, double y, double z) const {
    const Qx3DPoint p(x, y, z);
    const QxMetaCurveApproximation& a = approximation;
    double d2 = std::numeric_limits<double>::infinity();
    const std::size_t entries = a.arcIndex.size();
    for (std::size_t i = 0; i < entries; ++i) {
        const std::int32_t arc = a.arcIndex[i];
        if (arc < 0)
            continue;
        // Open at the start and closed at the end, so a point on the plane between two smoothly
        // joined arcs counts for the first one. The negated form also skips NaN.
        if (!(Qx3DPoint::dot(a.startTangent[i], p) > a.startOffset[i]) ||
            !(Qx3DPoint::dot(a.endTangent[i], p) <= a.endOffset[i]))
            continue;
        double arcD2;
        if (a.straight[arc]) {
            const Qx3DPoint& s = a.segmentStart[arc];
            const Qx3DPoint along = a.segmentEnd[arc] - s;
            // Squared distance to the line through the segment; the slab test has already ruled
            // out points beyond its ends. From (0,0,0) to (4,0,0) with p = (1,3,0) this is 144 /
            // 16 = 9. The divisor is not zero because very short arcs became joint points.
            arcD2 = Qx3DPoint::cross(s - p, along).squaredLength() / along.squaredLength();
        } else {
            const Qx3DPoint v = p - a.centre[arc];
            // Splits the offset into height h above the circle's plane and distance from its axis.
            // With radius 5, axis distance 3 and h = 2 the result is 4 + 4 = 8. Both slab planes
            // pass through the centre, so inside the slab the nearest point of the circle lies on
            // the arc.
            const double h = Qx3DPoint::dot(v, a.axis[arc]);
            // Rounding can push the difference just below zero, and its root would then be NaN.
            const double rho2 = std::max(v.squaredLength() - h * h, 0.0);
            const double radial = a.arcRadius[arc] - std::sqrt(rho2);
            arcD2 = radial * radial + h * h;
        }
        d2 = std::min(d2, arcD2);
    }
    for (const Qx3DPoint& q : a.jointPoints)
        d2 = std::min(d2, (p - q).squaredLength());
    // Still infinite when there is no approximation, or when no slab holds the point and there are
    // no joint points.
    if (!std::isfinite(d2))
        return 0.0;
    // At softness 1 the shift below vanishes and the divisor is R, so the squared distance serves
    // directly and the root is saved.
    if (std::fabs(1.0 - softness) < smallValue)
        return weight * falloff->valueOfSquare(d2 / radiusSquared);
    const double k = std::max(softness, smallValue);
    // At distance R * metaSurfaceRatio the argument comes to metaSurfaceRatio whatever the
    // softness, down to smallValue. Softness thus changes how steeply the field falls there, not
    // where that value is reached.
    return weight * falloff->value((std::sqrt(d2) - radius * metaSurfaceRatio * (1.0 - softness)) /
                                   (k * radius));
}

void QxMetaCurveElement::rebuildApproximation() {
    if (isEmpty()) {
        approximation.clear();
        return;
    }
    // Made on the side: a failure keeps the last approximation.
    QxMetaCurveApproximation a;

    const std::vector<int> corners = cornerKnotIndices(*this);
    // Owns the cut pieces, while the list below holds plain pointers to them; it must live until
    // the fitting is done.
    std::vector<std::unique_ptr<QxNurbsCurve>> cut;
    if (!corners.empty())
        cutCurveAtKnots(cut, corners, *this);
    std::vector<const QxNurbsCurve*> pieces;
    for (const auto& piece : cut)
        if (piece && !piece->isEmpty())
            pieces.push_back(piece.get());
    const bool whole = pieces.empty();
    if (whole)
        pieces.push_back(this);

    // An open curve gets each piece's start and the final end: two interior corners give three
    // pieces and four joint points. A closed curve has no free end, so the starts suffice, and
    // without corners it gets none here.
    if (!isClosed()) {
        for (const QxNurbsCurve* piece : pieces)
            a.jointPoints.push_back(controlPoint3D(*piece, 0));
        const QxNurbsCurve& last = *pieces.back();
        a.jointPoints.push_back(controlPoint3D(last, last.getControlPointCount() - 1));
    } else if (!whole) {
        for (const QxNurbsCurve* piece : pieces)
            a.jointPoints.push_back(controlPoint3D(*piece, 0));
    }

    std::vector<QxBiarcArc> kept;
    for (const QxNurbsCurve* piece : pieces) {
        for (const QxBiarcArc& arc : fitBiarcs(*piece)) {
            // Too short for reliable tangents or for a division by its length, so its midpoint
            // stands in for it.
            if ((arc.start - arc.end).length() < shortestArc) {
                a.jointPoints.push_back((arc.start + arc.end) * 0.5);
                continue;
            }
            // The index equals the entry's own position because separators use up a slot too: two
            // arcs and a separator give 0, 1, -1, and the next piece begins at 3.
            a.appendEntry(static_cast<std::int32_t>(a.entryCount()), arc.start, arc.end,
                          (arc.control - arc.start).normalized(),
                          (arc.end - arc.control).normalized());
            kept.push_back(arc);
        }
        // The separator's zero tangents give a dot product of 0, so the turn-back test below does
        // not link arcs across a corner. A smooth closed curve goes without one so that its last
        // arc can be compared with its first.
        if (!(whole && isClosed()))
            a.appendEntry(-1, Qx3DPoint(), Qx3DPoint(), Qx3DPoint(), Qx3DPoint());
    }

    // Where consecutive arcs turn back, their slabs overlap on one side and
    // leave a gap on the other: the joint point closes it.
    const std::size_t entries = a.entryCount();
    if (entries >= 2) {
        for (std::size_t j = 0; j + 1 < entries; ++j)
            if (a.arcIndex[j] >= 0 && Qx3DPoint::dot(a.endTangent[j], a.startTangent[j + 1]) < 0.0)
                a.jointPoints.push_back(a.endPoint[j]);
        const std::size_t last = entries - 1;
        if (a.arcIndex[last] >= 0 && Qx3DPoint::dot(a.endTangent[last], a.startTangent[0]) < 0.0)
            a.jointPoints.push_back(a.endPoint[last]);
    }

    // The kept arcs have no separators, so this counter advances for real arcs alone and must
    // follow the order in which they were appended.
    std::size_t next = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        if (a.arcIndex[i] < 0)
            continue;
        const QxBiarcArc& arc = kept[next++];
        const Qx3DPoint& s = arc.start;
        const Qx3DPoint& c = arc.control;
        const Qx3DPoint& e = arc.end;
        a.segmentStart[i] = s;
        a.segmentEnd[i] = e;
        const Qx3DPoint t = (c - s).normalized();
        const Qx3DPoint u = (e - s).normalized();
        // The control point lies almost on the chord, within about 0.08 degrees; a circle through
        // such an arc would have a huge, unstable radius.
        if (std::fabs(Qx3DPoint::dot(t, u) - 1.0) < 1e-6) {
            a.straight[i] = true;
            continue;
        }
        const Qx3DPoint t2 = (e - c).normalized();
        const Qx3DPoint n = Qx3DPoint::cross(t, t2).normalized();
        // Both directions lie in the arc's plane and point from the ends towards the centre. For a
        // quarter circle from (1,0) to (0,1) the tangents are (0,1) and (-1,0), and the directions
        // (-1,0) and (0,-1) meet at the origin.
        const Qx3DPoint dirS = Qx3DPoint::cross(n, t);
        const Qx3DPoint dirE = Qx3DPoint::cross(n, t2);
        double tS = 0.0;
        double tE = 0.0;
        if (!closestParametersOfLines(Qx3DSegment(s, s + dirS), Qx3DSegment(e, e + dirE), tS, tE)) {
            a.straight[i] = true;
            continue;
        }
        // Rounding can keep the two lines from meeting exactly, so the centre and the radius are
        // averaged from both ends.
        const Qx3DPoint centre = ((s + dirS * tS) + (e + dirE * tE)) * 0.5;
        a.centre[i] = centre;
        a.arcRadius[i] = ((s - centre).length() + (e - centre).length()) * 0.5;
        a.axis[i] = Qx3DPoint::cross(s - centre, e - centre).normalized();
    }
    approximation = std::move(a);
}

#pragma once
// The curve metaball element: the cubic falloff swept along a NURBS curve with
// one influence radius R, with spherical caps at the ends of an open curve and
// spherical joints at corners.
//
// The element is the curve itself (its shape part). While the field is
// sampled it never evaluates the curve: it keeps an approximation by biarcs
// and measures the distance to the arc whose slab holds the point (the points
// between the planes normal to the arc's end tangents), plus the distance to
// the joint points that no slab covers (ends, corners, degenerate arcs and
// turn-backs). The approximation is empty, and the element contributes
// nothing, until rebuildApproximation runs.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaColour8.h"
#include "nurbs/QxNurbsCurve.h"

#include <cstdint>
#include <vector>

// The arcs fitted to the curve, in world coordinates. Entries follow the curve;
// a separator (arc index -1, zero vectors and offsets) closes every piece
// between corners, except the one piece of a closed curve without corners.
// Arc slots run parallel to the entries.
struct QxMetaCurveApproximation {
    std::vector<std::int32_t> arcIndex;
    std::vector<Qx3DPoint> startPoint;
    std::vector<Qx3DPoint> endPoint;
    std::vector<Qx3DPoint> startTangent;
    std::vector<Qx3DPoint> endTangent;
    std::vector<double> startOffset; // startTangent . startPoint
    std::vector<double> endOffset;   // endTangent . endPoint
    std::vector<bool> straight;
    std::vector<Qx3DPoint> segmentStart;
    std::vector<Qx3DPoint> segmentEnd;
    std::vector<Qx3DPoint> centre;
    std::vector<Qx3DPoint> axis;
    std::vector<double> arcRadius;
    std::vector<Qx3DPoint> jointPoints;

    void clear();
    std::size_t entryCount() const noexcept { return arcIndex.size(); }
    // Appends an entry with its arc slot (zero for a separator).
    void appendEntry(std::int32_t index, const Qx3DPoint& start, const Qx3DPoint& end,
                     const Qx3DPoint& tangentAtStart, const Qx3DPoint& tangentAtEnd);
};

// What a curve metaball is made from beside its curve: the influence radius,
// the weight and the softness.
struct QxMetaCurveShape {
    double radius = 0.0;
    double weight = 1.0;
    double softness = 1.0;
};

class QxMetaCurveElement final : public QxNurbsCurve, public QxMetaElement {
public:
    // The curve is copied; R is the radius raised to 5e-05 (NaN too), the
    // weight is stored unchanged and the softness clamped to [0, 1]. The
    // approximation stays empty.
    QxMetaCurveElement(const QxMetaCurveShape& shape, const QxNurbsCurve& curve,
                       QxMetaColour8 colour);
    // Copies rebuild the approximation at once.
    QxMetaCurveElement(const QxMetaCurveElement& other);
    QxMetaCurveElement& operator=(const QxMetaCurveElement& other);
    ~QxMetaCurveElement() override;

    // Shape part: the curve's boxes widened by 1.5 R on every side.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Field part.
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    double evaluate(double x, double y, double z) const override;
    // The curve point in the middle of the parameter range; false for a curve
    // without control points or when the evaluation fails.
    bool getCentre(double& x, double& y, double& z) const override;
    QxGroupNode* getGroup() const override { return group; }

    // Recomputes the approximation from the current curve; a failure keeps
    // the last one.
    void rebuildApproximation();

    // R below 5e-05 (or NaN) becomes 5e-05.
    void setRadius(double radius);
    void setWeight(double value) { weight = value; }
    // Clamped to [0, 1].
    void setSoftness(double value);

    double getRadius() const noexcept { return radius; }
    double getRadiusSquared() const noexcept { return radiusSquared; }
    double getWeight() const noexcept { return weight; }
    double getSoftness() const noexcept { return softness; }
    // The values the element would be made from again with its curve.
    QxMetaCurveShape getShapeValues() const noexcept { return {radius, weight, softness}; }
    const QxMetaCurveApproximation& getApproximation() const noexcept { return approximation; }

    // The smallest influence radius.
    static constexpr double minimumRadius = 5e-05;

private:
    double weight = 1.0;
    double radius = minimumRadius;
    double radiusSquared = minimumRadius * minimumRadius;
    double softness = 1.0;
    QxMetaCurveApproximation approximation;
};

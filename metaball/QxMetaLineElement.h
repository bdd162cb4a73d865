#pragma once
// The segment metaball element: the cubic falloff swept along a line segment
// with its own influence radius at each end (a capsule for equal radii,
// otherwise a cone capped by two spheres).
//
// The falloff has the constant width Rmin = the smaller radius: the visible
// surface of an isolated element (weight 1, softness 1) lies
// metaSurfaceRatio * Rmin outside the core, so the visible radius at an end is
// r - (1 - metaSurfaceRatio) * Rmin.

#include "metaball/QxMetaBoundedElement.h"
#include "metaball/QxMetaColour8.h"

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"

// What a segment is made from: both end points, the influence radius at each,
// the weight and the softness.
struct QxMetaLineShape {
    Qx3DPoint start;
    Qx3DPoint end;
    double radiusStart = 0.0;
    double radiusEnd = 0.0;
    double weight = 1.0;
    double softness = 1.0;
};

class QxMetaLineElement final : public QxMetaBoundedElement {
public:
    // Radii and weight stored unchanged, softness clamped to [0, 1]; no warp.
    // Throws std::invalid_argument when a value or an end point is not finite.
    QxMetaLineElement(const QxMetaLineShape& shape, QxMetaColour8 colour,
                      QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp).
    QxMetaLineElement(const QxMetaLineElement&) = default;
    QxMetaLineElement& operator=(const QxMetaLineElement&) = default;

    // Shape part. transform moves both end points; the radii stay.
    bool transform(const Qx3DTMatrix& m) override;

    // Field part.
    double evaluate(double x, double y, double z) const override;
    // The warped midpoint.
    bool getCentre(double& x, double& y, double& z) const override;

    // Setters refuse non-finite values (false, element unchanged). Radii have
    // no lower limit; the point and radius setters recompute the box.
    bool setStart(const Qx3DPoint& point);
    bool setEnd(const Qx3DPoint& point);
    bool setRadiusStart(double radius);
    bool setRadiusEnd(double radius);
    bool setSoftness(double softness);
    // The warp is not owned; null removes it. Recomputes the box.
    void setWarp(const QxMetaWarp* warp);

    const Qx3DPoint& getStart() const { return segment.getStart(); }
    const Qx3DPoint& getEnd() const { return segment.getEnd(); }
    double getRadiusStart() const { return radiusStart; }
    double getRadiusEnd() const { return radiusEnd; }
    // The values the element would be made from again.
    QxMetaLineShape getShapeValues() const {
        return {getStart(), getEnd(), radiusStart, radiusEnd, weight, softness};
    }
    double getSoftness() const { return softness; }
    double getLength() const { return length; }
    bool hasEqualRadii() const { return equalRadii; }
    const Qx3DPoint& getMidpoint() const { return midpoint; }
    const Qx3DPoint& getWarpedMidpoint() const { return warpedMidpoint; }

    // Visible radius at an end with influence radius r (the other end's radius
    // `other`): r - (1 - metaSurfaceRatio) * min(r, other).
    static double visibleRadius(double r, double other);

    // The influence radii whose visible radii are vs and ve (the inverse of
    // visibleRadius for both ends).
    static void radiiFromVisible(double vs, double ve, double& radiusStart, double& radiusEnd);

    // Recomputes the derived lengths, the field box and the warped midpoint.
    void updateBounds();

private:
    void getShapeBox(double box[6], const Qx3DTMatrix& m) const override;

    double radiusStart = 0.0;
    double radiusEnd = 0.0;
    double softness = 1.0;
    double oneMinusSoftness = 0.0;
    Qx3DSegment segment;
    bool equalRadii = true;
    double length = 0.0;
    double lengthSquared = 0.0;
    double twiceLength = 0.0;
    double radiusSquared = 0.0;
    Qx3DPoint midpoint;
    Qx3DPoint warpedMidpoint;
};

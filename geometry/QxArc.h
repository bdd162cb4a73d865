#pragma once
// The arc shape: a circular arc (or full circle) given by its centre, the unit
// normal of its plane (the rotation axis), the vector from the centre to the
// start point (its length is the radius) and a signed sweep in radians about
// the normal (right-hand rule), between -2*pi and 2*pi. The end point is the
// centre plus the start vector turned by the angle.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

// The stored value of a full turn.
inline constexpr double arcFullTurn = 6.28318530717959;

class QxArc : public Qx3DFigure {
public:
    // Stored unchanged: the angle is not clamped and the normal not normalised.
    QxArc(const Qx3DPoint& centre, const Qx3DPoint& normal, const Qx3DPoint& startVector,
          double angle)
        : centre_(centre), normal_(normal), startVector_(startVector), angle_(angle) {}
    QxArc(const QxArc&) = default;
    QxArc& operator=(const QxArc&) = default;
    ~QxArc() override = default;

    // Maps centre, start point and axis point; the normal is renormalised and
    // the start vector made perpendicular to it, so the shape stays a circular
    // arc under non-uniform scaling. Always true.
    bool transform(const Qx3DTMatrix& m) override;
    // The box of the transformed arc.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // An enclosing box: centre +- radius (exact on the normal's main axis) for a
    // full circle, else the box of four points around the arc.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    Qx3DPoint& getCentre() { return centre_; }
    Qx3DPoint& getNormal() { return normal_; }
    Qx3DPoint& getStartVector() { return startVector_; }
    const Qx3DPoint& getCentre() const { return centre_; }
    const Qx3DPoint& getNormal() const { return normal_; }
    const Qx3DPoint& getStartVector() const { return startVector_; }
    double getAngle() const { return angle_; }
    double getRadius() const { return startVector_.length(); }

    Qx3DPoint& setCentre(const Qx3DPoint& p) { return centre_.assign(p); }
    // Not normalised.
    Qx3DPoint& setNormal(const Qx3DPoint& p) { return normal_.assign(p); }
    Qx3DPoint& setStartVector(const Qx3DPoint& p) { return startVector_.assign(p); }
    // Clamped to [-arcFullTurn, arcFullTurn].
    void setAngle(double angle);

    // |angle| within 1e-5 of a full turn.
    bool isFullCircle() const;

private:
    Qx3DPoint centre_;
    Qx3DPoint normal_;
    Qx3DPoint startVector_;
    double angle_ = 0.0;
};

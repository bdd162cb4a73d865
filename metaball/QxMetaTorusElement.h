#pragma once
// The torus metaball element: a ring in the local XY plane around the local z
// axis, given by an outer and an inner influence radius, placed by a centre and
// turned by three angles (degrees, local frame Rz * Ry * Rx). The tube radius
// is half the difference of the radii, the ring radius half their sum.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cmath>

class QxMetaWarp;

class QxMetaTorusElement final : public Qx3DFigure, public QxMetaElement {
public:
    // Softness clamped to [0, 1]; no warp; radii kept as given. Throws
    // std::invalid_argument when the weight or softness is not finite.
    QxMetaTorusElement(double weight, double outerRadius, double innerRadius, double angleX,
                       double angleY, double angleZ, double softness, const Qx3DPoint& centre,
                       unsigned char red8, unsigned char green8, unsigned char blue8,
                       QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp); the group is
    // not copied.
    QxMetaTorusElement(const QxMetaTorusElement& other);
    QxMetaTorusElement& operator=(const QxMetaTorusElement& other);

    void setParameters(double outerRadius, double innerRadius, double angleX, double angleY,
                       double angleZ, const Qx3DPoint& centre);
    // Recomputes the world-to-local map, the field box and the ring values.
    void update();

    // Shape part. transform moves the centre only.
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Field part.
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    double evaluate(double x, double y, double z) const override;
    // A quasi-random point of the ring circle (a different one per call).
    bool getCentre(double& x, double& y, double& z) const override;
    // The ring circle's point on the local x axis.
    bool getSeedPoint(double& x, double& y, double& z) const override;
    QxGroupNode* getGroup() const override { return group; }

    // The warp is not owned; null removes it. Runs update.
    void setWarp(const QxMetaWarp* warp);
    // The weight and softness setters refuse a value that is not finite
    // (false, element unchanged).
    bool setWeight(double value) {
        if (!std::isfinite(value))
            return false;
        weight = value;
        return true;
    }
    // Clamped to [0, 1], complement kept in step.
    bool setSoftness(double value);

    double getWeight() const { return weight; }
    double getOuterRadius() const { return outerRadius; }
    double getInnerRadius() const { return innerRadius; }
    double getSoftness() const { return softness; }
    double getSoftnessComplement() const { return softnessComplement; }
    double getAngleX() const { return angleX; }
    double getAngleY() const { return angleY; }
    double getAngleZ() const { return angleZ; }
    const Qx3DPoint& getCentrePoint() const { return centre; }
    double getRingRadius() const { return ringRadius; }
    const QxMetaWarp* getWarp() const { return warp; }
    // The stored field box: maximum x, y, z, then minimum x, y, z.
    const float* getBox() const { return fieldBounds; }
    // T(centre) * R: local frame to world.
    Qx3DTMatrix getPlacement() const;

private:
    void copyValues(const QxMetaTorusElement& other);
    // The world point of the ring circle at a local angle (radians).
    void ringPoint(double theta, double& x, double& y, double& z) const;

    double weight = 1.0;
    double outerRadius = 1.0;
    double innerRadius = 1.0;
    double softness = 1.0;
    double softnessComplement = 0.0;
    double angleX = 0.0;
    double angleY = 0.0;
    double angleZ = 0.0;
    float fieldBounds[6] = {0, 0, 0, 0, 0, 0};
    double worldToLocal[12] = {};
    Qx3DPoint centre;
    double ringRadius = 1.0;
    // 0 for a tube of zero thickness, which then contributes nothing.
    double inverseTubeRadiusSquared = 0.0;
    const QxMetaWarp* warp = nullptr;
};

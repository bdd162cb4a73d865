#pragma once
// The ellipsoid metaball element: a super-ellipsoid with three influence
// radii, three roundness exponents (2..12; 2 on every axis is a plain
// ellipsoid), placed by a centre and turned by three angles (degrees, local
// frame Rz * Ry * Rx).

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>

#include <cmath>

class QxMetaWarp;

class QxMetaEllipsoidElement final : public Qx3DFigure, public QxMetaElement {
public:
    // Softness clamped to [0, 1]; no warp; then update. Throws
    // std::invalid_argument when the weight or softness is not finite.
    QxMetaEllipsoidElement(double weight, double radiusX, double radiusY, double radiusZ,
                           std::uint32_t exponentX, std::uint32_t exponentY,
                           std::uint32_t exponentZ, double angleX, double angleY, double angleZ,
                           double softness, const Qx3DPoint& centre, unsigned char red8,
                           unsigned char green8, unsigned char blue8, QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp); the group is
    // not copied.
    QxMetaEllipsoidElement(const QxMetaEllipsoidElement& other);
    QxMetaEllipsoidElement& operator=(const QxMetaEllipsoidElement& other);

    // Weight and softness are not touched. Runs update.
    void setParameters(double radiusX, double radiusY, double radiusZ, std::uint32_t exponentX,
                       std::uint32_t exponentY, std::uint32_t exponentZ, double angleX,
                       double angleY, double angleZ, const Qx3DPoint& centre);
    // Clamps exponents (as unsigned values) to 2..12 and radii (NaN too) to at
    // least 5e-05, then recomputes the world-to-local map, the field box and
    // the seed.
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
    // The warped centre.
    bool getCentre(double& x, double& y, double& z) const override;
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
    double getRadius(int axis) const { return radius[axis]; }
    std::uint32_t getExponent(int axis) const { return exponent[axis]; }
    double getSoftness() const { return softness; }
    double getSoftnessComplement() const { return softnessComplement; }
    double getAngleX() const { return angleX; }
    double getAngleY() const { return angleY; }
    double getAngleZ() const { return angleZ; }
    bool isPlain() const { return plainEllipsoid; }
    const Qx3DPoint& getCentrePoint() const { return centre; }
    const Qx3DPoint& getWarpedCentre() const { return warpedCentre; }
    const QxMetaWarp* getWarp() const { return warp; }
    // The stored field box: maximum x, y, z, then minimum x, y, z.
    const float* getBox() const { return fieldBounds; }
    // T(centre) * R: local frame to world.
    Qx3DTMatrix getPlacement() const;

private:
    void copyValues(const QxMetaEllipsoidElement& other);

    double weight = 1.0;
    double radius[3] = {1.0, 1.0, 1.0};
    double softness = 1.0;
    double softnessComplement = 0.0;
    std::uint32_t exponent[3] = {2, 2, 2};
    double powerScale = 0.0;
    double angleX = 0.0;
    double angleY = 0.0;
    double angleZ = 0.0;
    float fieldBounds[6] = {0, 0, 0, 0, 0, 0};
    float worldToLocal[12] = {};
    bool plainEllipsoid = true;
    Qx3DPoint centre;
    Qx3DPoint warpedCentre;
    const QxMetaWarp* warp = nullptr;
};

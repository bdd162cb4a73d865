#pragma once
// The pyramid metaball element: a solid pyramid on a rectangular base whose
// faces fall off over a band of width `corner`, rounding its edges and apex.
// The local z axis runs through the apex; the origin lies halfway between the
// base plane and the apex.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <cmath>

class QxMetaWarp;

class QxMetaPyramidElement final : public Qx3DFigure, public QxMetaElement {
public:
    // The smallest size the element evaluates with; smaller sizes are raised.
    static constexpr double minimumSize = 5e-05;
    // 1 - (1 / 0.454202018947407)^3: below this sum no face lets anything through.
    static constexpr double fieldCutoff = -9.672172072454716;

    // Softness clamped to [0, 1]; corner limited to half the smallest size.
    // Throws std::invalid_argument when the weight or softness is not finite.
    // Angles in degrees. No warp.
    QxMetaPyramidElement(double softness, double weight, double bottomWidth, double bottomHeight,
                         double height, double corner, double angleX, double angleY, double angleZ,
                         const Qx3DPoint& centre, unsigned char red8, unsigned char green8,
                         unsigned char blue8, QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp) and clamp nothing.
    QxMetaPyramidElement(const QxMetaPyramidElement&) = default;
    QxMetaPyramidElement& operator=(const QxMetaPyramidElement&) = default;

    // Stores the values unchanged (sizes below minimumSize are still raised).
    void setParameters(double bottomWidth, double bottomHeight, double height, double corner,
                       double angleX, double angleY, double angleZ, const Qx3DPoint& centre);
    // Recomputes every cached value, the field box and the warped centre.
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
    // The world image of the (warped) local origin.
    bool getCentre(double& x, double& y, double& z) const override;
    QxGroupNode* getGroup() const override { return group; }

    // The warp is not owned; null removes it.
    void setWarp(const QxMetaWarp* warp);
    // The weight and softness setters refuse a value that is not finite
    // (false, element unchanged).
    bool setWeight(double value) {
        if (!std::isfinite(value))
            return false;
        weight = value;
        return true;
    }
    // Clamped to [0, 1].
    bool setSoftness(double value);

    const QxMetaWarp* getWarp() const { return warp; }
    double getWeight() const { return weight; }
    double getSoftness() const { return softness; }
    double getBottomWidth() const { return bottomWidth; }
    double getBottomHeight() const { return bottomHeight; }
    double getHeight() const { return height; }
    // Bottom width, bottom height, height for axis 0, 1, 2.
    double getSize(int axis) const {
        return axis == 0 ? bottomWidth : axis == 1 ? bottomHeight : height;
    }
    double getCorner() const { return corner; }
    double getAngleX() const { return angleX; }
    double getAngleY() const { return angleY; }
    double getAngleZ() const { return angleZ; }
    const Qx3DPoint& getCentrePoint() const { return centre; }
    const Qx3DPoint& getWarpedCentre() const { return warpedCentre; }
    double getRoundingRadius() const { return roundingRadius; }
    double getCoreHalfWidth() const { return coreHalfWidth; }
    double getCoreHalfDepth() const { return coreHalfDepth; }
    double getCoreHalfHeight() const { return coreHalfHeight; }

private:
    // The local-to-world matrix T(centre) * R(angles).
    Qx3DTMatrix localToWorld() const;

    double weight = 1.0;
    double bottomWidth = minimumSize;
    double bottomHeight = minimumSize;
    double height = minimumSize;
    double corner = 0.0;
    double softness = 1.0;
    double softnessComplement = 0.0;
    double coreHalfWidth = 0.0;
    double coreHalfDepth = 0.0;
    double coreHalfHeight = 0.0;
    double angleX = 0.0;
    double angleY = 0.0;
    double angleZ = 0.0;
    double box[6] = {0, 0, 0, 0, 0, 0}; // maximum x, y, z, then minimum x, y, z
    double worldToLocal[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    double roundingRadius = 0.0;
    double roundingRadiusInverse = 0.0;
    Qx3DPoint centre;
    Qx3DPoint warpedCentre;
    // Face coefficients: index 0 for the x faces, 1 for the y faces.
    double sideRadial[2] = {0, 0};
    double sideAxial[2] = {0, 0};
    double sideOffset[2] = {0, 0};
    const QxMetaWarp* warp = nullptr;
};

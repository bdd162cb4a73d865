#pragma once
// What the cone and cylinder elements share: a solid around the local z axis
// given by a radius, a height and a corner (the rounding band), placed by a
// centre and three angles (degrees, local frame Rz * Ry * Rx), with a weight,
// a softness and an optional warp. The field box is the local box (+-radius,
// +-radius, +-height / 2) under the placement (and the warp), not every point
// where the contribution is positive. A kind adds its own cached values in
// update() and its field in evaluate().

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

class QxMetaWarp;

class QxMetaAxialElement : public Qx3DFigure, public QxMetaElement {
public:
    // Stores the values unchanged (the corner is not limited), then update.
    void setParameters(double radius, double height, double corner, double angleX, double angleY,
                       double angleZ, const Qx3DPoint& centre);
    // Recomputes the placement, the rounding radius and the field box; the
    // kinds add their own values.
    virtual void update();

    // Shape part. transform moves the centre only.
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Field part: the stored field box.
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    QxGroupNode* getGroup() const override { return group; }

    // The warp is not owned; null removes it. Updates.
    void setWarp(const QxMetaWarp* warp);
    // The weight and softness setters refuse a value that is not finite
    // (false, element unchanged). Softness: not below 1 gives 1, negative
    // gives 0; the complement follows.
    bool setWeight(double value);
    bool setSoftness(double value);

    const QxMetaWarp* getWarp() const { return warp; }
    double getWeight() const { return weight; }
    double getSoftness() const { return softness; }
    double getRadius() const { return radius; }
    double getHeight() const { return height; }
    double getCorner() const { return corner; }
    double getAngleX() const { return angle[0]; }
    double getAngleY() const { return angle[1]; }
    double getAngleZ() const { return angle[2]; }
    const Qx3DPoint& getCentrePoint() const { return centre; }
    double getRoundingRadius() const { return roundingRadius; }
    // T(centre) * Rz * Ry * Rx.
    Qx3DTMatrix localToWorld() const;

protected:
    // Throws std::invalid_argument (naming the kind) when the weight or
    // softness is not finite. Softness clamped as in setSoftness; the corner
    // limited to the smallest of corner, radius and height / 2. No warp. The
    // kind runs update once its own values are set.
    QxMetaAxialElement(const char* kind, const QxMetaFalloff& kernel, double weight,
                       double softness, double radius, double height, double corner, double angleX,
                       double angleY, double angleZ, const Qx3DPoint& centre, unsigned char red8,
                       unsigned char green8, unsigned char blue8, QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing; the kind runs update.
    QxMetaAxialElement(const QxMetaAxialElement& other);
    QxMetaAxialElement& operator=(const QxMetaAxialElement& other);

    // The local point of a world point, in float as the field is evaluated,
    // the warp undone.
    void toLocal(double wx, double wy, double wz, float& lx, float& ly, float& lz) const;
    // The contribution for the blend sum s of the rounding bands (1 deep
    // inside, falling towards the shown surface and beyond), with the
    // softness applied.
    double softValue(double s) const;

    double weight = 1.0;
    double radius = 0.0;
    double height = 0.0;
    double corner = 0.0;
    double softness = 1.0;
    double softnessComplement = 0.0;
    double angle[3] = {0, 0, 0};
    double fieldBox[6] = {0, 0, 0, 0, 0, 0}; // maximum x, y, z, then minimum x, y, z
    double roundingRadius = 0.0;
    double roundingRadiusInverse = 0.0;
    double worldToLocal[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    Qx3DPoint centre;
    const QxMetaWarp* warp = nullptr;

private:
    void copyValues(const QxMetaAxialElement& other);
};

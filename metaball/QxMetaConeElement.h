#pragma once
// The cone metaball element: a solid circular cone along its local z axis,
// base plane below and apex above the centre, with its rim and apex rounded.
// The core cone (base radius radius - 0.5458 x corner, half height
// height / 2 - 0.5458 x corner) is the 0.5 level of a lone cone of weight 1;
// deeper than the rounding radius 0.4542 x corner inside it the field is the
// weight.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

class QxMetaWarp;

class QxMetaConeElement final : public Qx3DFigure, public QxMetaElement {
public:
    // Softness: not below 1 or not a number gives 1, negative gives 0. The
    // corner is limited to the smallest of corner, radius and height / 2.
    // Angles in degrees. No warp.
    QxMetaConeElement(double softness, double weight, double radius, double height, double corner,
                      double angleX, double angleY, double angleZ, const Qx3DPoint& centre,
                      unsigned char red8, unsigned char green8, unsigned char blue8,
                      QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing.
    QxMetaConeElement(const QxMetaConeElement& other);
    QxMetaConeElement& operator=(const QxMetaConeElement& other);

    // Stores the values unchanged, then update.
    void setParameters(double radius, double height, double corner, double angleX, double angleY,
                       double angleZ, const Qx3DPoint& centre);
    // Recomputes the cached frame, core and side-line values and the field box.
    void update();

    // Shape part. transform moves the centre only.
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Field part. The field box is the stored local box (+-radius, +-radius,
    // +-height / 2) under the placement (and the warp), not every point where
    // the contribution is positive.
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    double evaluate(double x, double y, double z) const override;
    QxGroupNode* getGroup() const override { return group; }

    // The warp is not owned; null removes it. Updates.
    void setWarp(const QxMetaWarp* warp);
    void setWeight(double value) { weight = value; }
    // Clamped as in the constructor; the complement follows.
    void setSoftness(double value);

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
    double getCoreHalfHeight() const { return coreHalfHeight; }
    double getCoreBaseRadius() const { return coreBaseRadius; }
    // T(centre) * Rz * Ry * Rx.
    Qx3DTMatrix localToWorld() const;

private:
    void copyValues(const QxMetaConeElement& other);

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
    double coreHalfHeight = 0.0;
    double coreBaseRadius = 0.0;
    double worldToLocal[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    Qx3DPoint centre;
    double sideRadial = 1.0;
    double sideAxial = 0.0;
    double sideOffset = 0.0;
    const QxMetaWarp* warp = nullptr;
};

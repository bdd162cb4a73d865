#pragma once
// The cylinder metaball element: a cylinder along its local z axis with its
// edges rounded, solid when both ends are closed, otherwise a tube whose wall
// (2 x 0.4542 x corner thick, centred on radius - corner) is closed by a plate
// at a capped end. The shown cylinder (radius - 0.5458 x corner, height
// - 2 x 0.5458 x corner) is the 0.5 level of a lone element of weight 1.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

class QxMetaWarp;

class QxMetaCylinderElement final : public Qx3DFigure, public QxMetaElement {
public:
    // Softness clamped to [0, 1] (not a number gives 1); corner limited to the
    // smallest of corner, radius and height / 2. Angles in degrees. No warp.
    QxMetaCylinderElement(double weight, double softness, double radius, double height,
                          double corner, double angleX, double angleY, double angleZ,
                          const Qx3DPoint& centre, bool capTop, bool capBottom, unsigned char red8,
                          unsigned char green8, unsigned char blue8, QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing.
    QxMetaCylinderElement(const QxMetaCylinderElement& other);
    QxMetaCylinderElement& operator=(const QxMetaCylinderElement& other);

    // Stores the values unchanged (the corner is not limited), then update.
    void setParameters(double radius, double height, double corner, double angleX, double angleY,
                       double angleZ, const Qx3DPoint& centre);
    // Recomputes the cached frame, core and cavity values and the field box.
    void update();

    // Shape part. transform moves the centre only.
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Field part; the field box is the stored local box under the placement
    // (and the warp).
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    double evaluate(double x, double y, double z) const override;
    // Closed: the centre of the field box. A tube's centre lies in its hollow,
    // so the point is taken on the wall's middle circle at an angle drawn from
    // the shared quasi-random sequence: a different point on every call.
    bool getCentre(double& x, double& y, double& z) const override;
    QxGroupNode* getGroup() const override { return group; }

    // The warp is not owned; null removes it. Updates.
    void setWarp(const QxMetaWarp* warp);
    void setWeight(double value) { weight = value; }
    // Clamped as in the constructor; the complement follows.
    void setSoftness(double value);
    void setCaps(bool top, bool bottom) {
        capTop = top;
        capBottom = bottom;
    }

    const QxMetaWarp* getWarp() const { return warp; }
    double getWeight() const { return weight; }
    double getSoftness() const { return softness; }
    double getRadius() const { return radius; }
    double getHeight() const { return height; }
    double getCorner() const { return corner; }
    double getAngleX() const { return angle[0]; }
    double getAngleY() const { return angle[1]; }
    double getAngleZ() const { return angle[2]; }
    bool hasCapTop() const { return capTop; }
    bool hasCapBottom() const { return capBottom; }
    const Qx3DPoint& getCentrePoint() const { return centre; }
    double getRoundingRadius() const { return roundingRadius; }
    double getCoreRadius() const { return coreRadius; }
    double getCoreHalfHeight() const { return coreHalfHeight; }
    // T(centre) * Rz * Ry * Rx.
    Qx3DTMatrix localToWorld() const;

private:
    void copyValues(const QxMetaCylinderElement& other);

    double weight = 1.0;
    double radius = 0.0;
    double height = 0.0;
    double corner = 0.0;
    double softness = 1.0;
    double softnessComplement = 0.0;
    double angle[3] = {0, 0, 0};
    double fieldBox[6] = {0, 0, 0, 0, 0, 0}; // maximum x, y, z, then minimum x, y, z
    bool capTop = true;
    bool capBottom = true;
    double roundingRadius = 0.0;
    double roundingRadiusInverse = 0.0;
    double coreHalfHeight = 0.0;
    double coreRadius = 0.0;
    double cavityRadius = 0.0;
    double cavityHalfHeight = 0.0;
    double worldToLocal[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    Qx3DPoint centre;
    const QxMetaWarp* warp = nullptr;
};

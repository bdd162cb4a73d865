#pragma once
// The box metaball element: a box with edges and corners rounded in the cubic
// norm, turned freely in space. Inside the inner box (half extents
// width / 2 - corner) the field is the weight; the shown surface (0.5 x weight
// for a lone box) runs through the faces of the shown box, whose half extents
// are width / 2 - corner + 0.454202018947407 x corner.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"

#include <cmath>

class QxMetaWarp;

class QxMetaBoxElement final : public Qx3DFigure, public QxMetaElement {
public:
    // The smallest width the element evaluates with; smaller widths are raised.
    static constexpr double minimumWidth = 5e-05;
    // 1 - (1 / 0.454202018947407)^3: below this sum no face lets anything through.
    static constexpr double fieldCutoff = -9.672172072454716;

    // Softness clamped to [0, 1]; corner limited to half the smallest width.
    // Throws std::invalid_argument when the weight or softness is not finite.
    // Angles in degrees. No warp.
    QxMetaBoxElement(double softness, double weight, double widthX, double widthY, double widthZ,
                     double corner, double angleX, double angleY, double angleZ,
                     const Qx3DPoint& centre, unsigned char red8, unsigned char green8,
                     unsigned char blue8, QxModelFigure* ownerFigure);
    // Copies share the warp pointer (the figure owns the warp), start without
    // a group and clamp nothing.
    QxMetaBoxElement(const QxMetaBoxElement& other);
    QxMetaBoxElement& operator=(const QxMetaBoxElement& other);

    // Stores the values unchanged (widths below minimumWidth are still raised).
    void setParameters(double widthX, double widthY, double widthZ, double corner, double angleX,
                       double angleY, double angleZ, const Qx3DPoint& centre);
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
    double getWidthX() const { return width[0]; }
    double getWidthY() const { return width[1]; }
    double getWidthZ() const { return width[2]; }
    double getSize(int axis) const { return width[axis]; }
    double getCorner() const { return corner; }
    double getAngleX() const { return angle[0]; }
    double getAngleY() const { return angle[1]; }
    double getAngleZ() const { return angle[2]; }
    const Qx3DPoint& getCentrePoint() const { return centre; }
    const Qx3DPoint& getWarpedCentre() const { return warpedCentre; }

private:
    void copyValues(const QxMetaBoxElement& other);

    double weight = 1.0;
    double width[3] = {minimumWidth, minimumWidth, minimumWidth};
    double corner = 0.0;
    double softness = 1.0;
    double softnessComplement = 0.0;
    double surfaceHalf[3] = {0, 0, 0};
    double angle[3] = {0, 0, 0};
    double fieldBox[6] = {0, 0, 0, 0, 0, 0}; // maximum x, y, z, then minimum x, y, z
    double worldToLocal[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    double surfaceCorner = 0.0;
    double inverseSurfaceCorner = 0.0;
    Qx3DPoint centre;
    Qx3DPoint warpedCentre;
    const QxMetaWarp* warp = nullptr;
};

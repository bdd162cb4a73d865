#pragma once
// What every metaball kind's element shares: the figure and field parts, a
// weight, an optional warp and the stored field box (maximum x, y, z, then
// minimum x, y, z). A kind supplies the box of its unwarped shape under a
// matrix; with a warp the figure's general estimate from the stored box is
// used instead.

#include "figures/metafield/QxMetaElement.h"
#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DTMatrix.h"
#include "metaball/QxMetaColour8.h"

class QxMetaWarp;

class QxMetaBoundedElement : public Qx3DFigure, public QxMetaElement {
public:
    // Shape part.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Field part: the stored field box.
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    QxGroupNode* getGroup() const override { return group; }

    // Refuses a value that is not finite (false, element unchanged).
    bool setWeight(double value);

    double getWeight() const { return weight; }
    const QxMetaWarp* getWarp() const { return warp; }
    // The stored field box.
    const double* getBox() const { return fieldBox; }

protected:
    // The weight, the colour, the owner and the kind's kernel (shared, not
    // owned); no warp.
    QxMetaBoundedElement(const QxMetaFalloff& kernel, double weight, QxMetaColour8 colour,
                         QxModelFigure* ownerFigure);
    QxMetaBoundedElement(const QxMetaBoundedElement&) = default;
    QxMetaBoundedElement& operator=(const QxMetaBoundedElement&) = default;

    // The box of the shape without its warp, mapped by m.
    virtual void getShapeBox(double box[6], const Qx3DTMatrix& m) const = 0;

    double weight = 1.0;
    // The ball, segment, ellipsoid and torus kinds store it rounded to float:
    // the field's grid is laid out from these values.
    double fieldBox[6] = {0, 0, 0, 0, 0, 0};
    const QxMetaWarp* warp = nullptr;
};

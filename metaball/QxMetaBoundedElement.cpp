/*
 * Holds the box and weight handling common to the metaball elements. Bounds without a matrix come
 * from the stored field box; bounds under a matrix come from the kind's getShapeBox, unless a warp
 * is set.
 */
#include "metaball/QxMetaBoundedElement.h"

#include "geometry/QxMaxMinBox.h"
#include "metaball/QxMetaLocalFrame.h"

#include <cmath>

QxMetaBoundedElement::QxMetaBoundedElement(const QxMetaFalloff& kernel, double weightValue,
                                           QxMetaColour8 colour, QxModelFigure* ownerFigure)
    : weight(weightValue) {
    owner = ownerFigure;
    red = colour.red;
    green = colour.green;
    blue = colour.blue;
    // Only the address is kept, so the kernel must outlive the element, as a static object does.
    falloff = &kernel;
}

void QxMetaBoundedElement::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                     double& minX, double& minY, double& minZ,
                                                     const Qx3DTMatrix& m) const {
    // getShapeBox knows nothing of the warp, so its box could miss the bent shape.
    if (warp != nullptr) {
        Qx3DFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        return;
    }
    double box[6];
    getShapeBox(box, m);
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxMetaBoundedElement::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    copyBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxMetaBoundedElement::getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    copyBox(fieldBox, maxX, maxY, maxZ, minX, minY, minZ);
    return true;
}

bool QxMetaBoundedElement::setWeight(double value) {
    // Zero and negative weights pass; NaN or infinity would otherwise end up in the field values.
    if (!std::isfinite(value))
        return false;
    weight = value;
    return true;
}

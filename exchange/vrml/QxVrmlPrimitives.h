#pragma once
// The VRML primitives as triangle-mesh figures with fixed tessellations
// (36 segments per circle) and fixed texture coordinates.

#include "exchange/vrml/QxVrmlParseContext.h"

class QxMaterial;

struct QxVrmlPrimitiveInputs {
    QxMaterial* material;
    QxVrmlTexture* texture;             // may be null
    QxVrmlTextureTransform* transform;  // may be null
    const Qx3DTMatrix& m;
};

void convertVrmlBox(const QxVrmlBox& box, const QxVrmlPrimitiveInputs& in,
                    QxVrmlParseContext& context);
void convertVrmlCone(const QxVrmlCone& cone, const QxVrmlPrimitiveInputs& in,
                     QxVrmlParseContext& context);
void convertVrmlCylinder(const QxVrmlCylinder& cylinder, const QxVrmlPrimitiveInputs& in,
                         QxVrmlParseContext& context);
void convertVrmlSphere(const QxVrmlSphere& sphere, const QxVrmlPrimitiveInputs& in,
                       QxVrmlParseContext& context);

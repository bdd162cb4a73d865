#pragma once
// Sweeps an Extrusion's cross-section along its spine into one subdivision
// surface: a quadrilateral per cross-section segment between neighbouring
// spine points, triangles for the end caps, texture coordinates per corner.

#include "exchange/vrml/QxVrmlParseContext.h"

class QxMaterial;
struct QxVrmlExtrusion;
struct QxVrmlTexture;

void convertVrmlExtrusion(const QxVrmlExtrusion& extrusion, QxMaterial* material,
                          QxVrmlTexture* textureRecord, const Qx3DTMatrix& m,
                          QxVrmlParseContext& context);

#pragma once
// Turns one geometry record into figures appended to the read's batch:
// point, line and face sets, elevation grids, texts, the primitives Cube/Box,
// Cone, Cylinder and Sphere with their fixed tessellations, and extrusions.
// `m` is the accumulated matrix of the shape's place in the tree. Missing or inconsistent data makes nothing
// (or a figure without textures); only the figure bound raises an error.

#include "exchange/vrml/QxVrmlParseContext.h"

class QxModelFigure;

void convertVrmlScene(QxVrmlNode* geometry, QxVrmlNode* material, QxVrmlNode* texture,
                      QxVrmlNode* textureTransform, const Qx3DTMatrix& m,
                      QxVrmlParseContext& context);

// Appends a finished figure to the batch, counting it against the bound.
void appendVrmlFigure(QxVrmlParseContext& context, std::unique_ptr<QxModelFigure> figure);

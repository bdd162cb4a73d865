#pragma once
// The node parser: turns the words of a VRML file into the record tree.
// parseVrmlNode is given a keyword just read and parses the node it starts,
// body included, under `parent`; nodes it does not keep are passed over and
// give no record. Nesting deeper than vrmlMaxNesting raises the syntax
// error.

#include "exchange/vrml/QxVrmlParseContext.h"

#include <memory>
#include <string>

std::unique_ptr<QxVrmlNode> parseVrmlNode(QxVrmlNode* parent, const std::string& keyword,
                                          QxVrmlParseContext& context);

// Body routines (each reads its own braces unless the syntax ends it
// early, as the node types say).
void parseVrmlMaterialBody(QxVrmlMaterial& record, QxVrmlParseContext& context);
void parseVrmlTexture2Body(QxVrmlTexture& record, QxVrmlParseContext& context);
void parseVrmlImageTextureBody(QxVrmlTexture& record, QxVrmlParseContext& context);
void parseVrmlTextureTransformBody(QxVrmlTextureTransform& record, QxVrmlParseContext& context);
void parseVrmlAppearanceBody(QxVrmlAppearance& record, QxVrmlParseContext& context);
void parseVrmlShapeBody(QxVrmlShape& record, QxVrmlParseContext& context);
void parseVrmlCoordinateBody(QxVrmlCoordinate& record, QxVrmlParseContext& context);
void parseVrmlTextureCoordinateBody(QxVrmlTextureCoordinate& record, QxVrmlParseContext& context);
void parseVrmlPointSetBody(QxVrmlPointSet& record, QxVrmlParseContext& context);
void parseVrmlIndexedLineSetBody(QxVrmlIndexedLineSet& record, QxVrmlParseContext& context);
void parseVrmlIndexedFaceSetBody(QxVrmlIndexedFaceSet& record, QxVrmlParseContext& context);
void parseVrmlCubeBody(QxVrmlBox& record, QxVrmlParseContext& context);
void parseVrmlBoxBody(QxVrmlBox& record, QxVrmlParseContext& context);
void parseVrmlConeBody(QxVrmlCone& record, QxVrmlParseContext& context);
void parseVrmlCylinderBody(QxVrmlCylinder& record, QxVrmlParseContext& context);
void parseVrmlSphereBody(QxVrmlSphere& record, QxVrmlParseContext& context);
void parseVrmlElevationGridBody(QxVrmlElevationGrid& record, QxVrmlParseContext& context);
void parseVrmlExtrusionBody(QxVrmlExtrusion& record, QxVrmlParseContext& context);
void parseVrmlTextBody(QxVrmlText& record, QxVrmlParseContext& context);
void parseVrmlFontStyleBody(QxVrmlFontStyle& record, QxVrmlParseContext& context);
void parseVrmlNavigationInfoBody(QxVrmlNavigationInfo& record, QxVrmlParseContext& context);
void parseVrmlWorldInfoBody(QxVrmlWorldInfo& record, QxVrmlParseContext& context);
void parseVrmlViewpointBody(QxVrmlViewpoint& record, QxVrmlParseContext& context);
void parseVrmlBackgroundBody(QxVrmlBackground& record, QxVrmlParseContext& context);
void parseVrmlPointLightBody(QxVrmlPointLight& record, QxVrmlParseContext& context);
void parseVrmlDirectionalLightBody(QxVrmlDirectionalLight& record, QxVrmlParseContext& context);
void parseVrmlSpotLightBody(QxVrmlSpotLight& record, QxVrmlParseContext& context);
void parseVrmlTransformBody(QxVrmlNode& record, QxVrmlParseContext& context);
void parseVrmlMatrixTransformBody(QxVrmlNode& record, QxVrmlParseContext& context);

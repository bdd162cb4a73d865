#pragma once
// The element readers of the Collada libraries. Each fills the parse
// context; none makes a figure. Malformed content throws std::runtime_error,
// a stop request the integer 1.

#include <cstdint>
#include <string>

class QxColladaParseContext;
class TiXmlNode;

// Whether a node is an element named `name`.
bool isColladaElement(const TiXmlNode* node, const char* name);

void parseColladaAsset(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaPhysicsScenes(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaImages(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaMaterials(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaEffects(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaGeometries(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaLibraryNodes(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaCameras(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaLights(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaAnimationClips(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaAnimations(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaControllers(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaVisualScenes(const TiXmlNode* element, QxColladaParseContext& context);
void parseColladaScene(const TiXmlNode* element, QxColladaParseContext& context);

// The packed colour byte of a material component: c × 255.1 truncated,
// clamped to 0 … 255.
std::uint32_t colladaMaterialByte(double c);
// The packed colour byte of a light component: floor(c × 255.9), clamped.
std::uint32_t colladaLightByte(double c);
// Three components packed with red in the low byte.
std::uint32_t colladaPackColor(std::uint32_t r, std::uint32_t g, std::uint32_t b);

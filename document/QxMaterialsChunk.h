#pragma once
// The materials chunk 0x2000 of the native file: one material record 0x2100
// per material, in list order (figure records refer to material n as the n-th
// record). The record carries the material's values, the animation curves of
// its built-in parameters, its functional-material effects with their
// parameter blocks and curves, and its extra data.
//
// Reading appends new materials to the batch; an effect whose plug-in is not
// registered is kept unbound (identifier, block and curves), and one message
// of the batch names every such plug-in.

#include <cstdint>
#include <string>
#include <vector>

class QxMaterial;
class QxWqzFileIO;
struct QxChunkHeader;
struct QxNativeReadBatch;
struct QxNativeWriteContext;

inline constexpr std::uint16_t wqzChunkMaterials = 0x2000;

enum : std::uint16_t {
    wqzChunkMaterial = 0x2100,
    wqzChunkMaterialName = 0x2110,
    wqzChunkMaterialAmbient = 0x2120,
    wqzChunkMaterialDiffuse = 0x2130,
    wqzChunkMaterialSpecular = 0x2140,
    wqzChunkMaterialEmission = 0x2150,
    wqzChunkMaterialOpacity = 0x2160,
    wqzChunkMaterialReflection = 0x2170,
    wqzChunkMaterialReflectionColor = 0x2178,
    wqzChunkMaterialRefraction = 0x2180,
    wqzChunkMaterialRoughness = 0x2190,
    wqzChunkMaterialShadowing = 0x2200,
    wqzChunkMaterialSeparateAmbient = 0x2201,
    wqzChunkMaterialAuxFlag = 0x2202,
    wqzChunkMaterialPreviewRadius = 0x2210,
    wqzChunkMaterialPreviewBackground = 0x2211,
    wqzChunkMaterialEffect = 0x2500,
    wqzChunkEffectIdentifier = 0x2510,
    wqzChunkEffectParameters = 0x2520,
    wqzChunkAnimationList = 0x2530,
    wqzChunkAnimatedParameter = 0x2531,
    wqzChunkAnimationComponent = 0x2532,
    wqzChunkAnimationKeys = 0x2533,
    wqzChunkAnimationKey = 0x2534,
    wqzChunkAnimationRange = 0x2535,
    wqzChunkAnimationCurveDegree = 0x5430,
    wqzChunkAnimationCurveKnots = 0x5450,
};

// Writes the whole 0x2000 chunk (an empty one for an empty list).
void writeMaterialsChunk(QxWqzFileIO& io, const std::vector<QxMaterial*>& materials,
                         const QxNativeWriteContext& context);
// Reads the content of a 0x2000 chunk whose header was just read; each
// material is appended to batch.materials, so file material n is
// batch.materials[n - 1]. Damage raises QxWqzFileIO's damaged-file error.
void readMaterialsChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch);
// The message of an open that found effects of plug-ins not installed: the
// program's own plug-ins by display name and file, others by identifier.
std::u16string missingPluginsMessage(const std::vector<std::u16string>& identifiers);

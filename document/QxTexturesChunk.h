#pragma once
// The textures chunk 0x3000 of the native file: one texture record 0x3100 per
// texture, in list order (figure records refer to texture n as the n-th
// record): name, colour image, optional alpha plane, sampling options,
// transparent and clipping colours, strength, bump displacement, extra data.

#include <cstdint>
#include <vector>

class QxTexture;
class QxWqzFileIO;
struct QxChunkHeader;
struct QxNativeReadBatch;
struct QxNativeWriteContext;

inline constexpr std::uint16_t wqzChunkTextures = 0x3000;

enum : std::uint16_t {
    wqzChunkTexture = 0x3100,
    wqzChunkTextureName = 0x3110,
    wqzChunkTextureImage = 0x3120,
    wqzChunkTextureAlpha = 0x3125,
    wqzChunkTextureInterpolation = 0x3130,
    wqzChunkTextureDisplacement = 0x3138,
    wqzChunkTextureTransparentColor = 0x3140,
    wqzChunkTextureClipColor = 0x3150,
    wqzChunkTextureStrength = 0x3160,
};

// Writes the whole 0x3000 chunk.
void writeTexturesChunk(QxWqzFileIO& io, const std::vector<QxTexture*>& textures,
                        const QxNativeWriteContext& context);
// Reads the content of a 0x3000 chunk whose header was just read. Every
// record gets an entry in batch.textureByNumber (file texture n is entry
// n - 1). With batch.mergeTextures, a texture named like one of
// batch.documentTextures maps to the document's texture and is not created;
// any other new texture is appended to batch.textures.
void readTexturesChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch);

#pragma once
// The material entries of one Collada export: one per (material, texture)
// pair, named after the material and the texture.

#include "exchange/collada/QxColladaWriteText.h"

#include <string>
#include <vector>

class QxMaterial;
class QxTexture;

struct ColladaMaterialRegistry {
    std::vector<const QxMaterial*> materials;
    std::vector<const QxTexture*> textures; // null: no texture
    std::vector<std::string> names;
};

// The entry name of a pair: the translated material name, with a texture
// "_" and its name ("テクスチャ" becoming "Texture"), both made id-safe.
std::string colladaMaterialEntryName(const QxMaterial& material, const QxTexture* texture);
// Always appends an entry (the document's own materials each get one).
void colladaAppendMaterialEntry(const QxMaterial& material, const QxTexture* texture,
                                ColladaMaterialRegistry& registry, ColladaIdSet& issued);
// Appends an entry unless the pair is registered already.
void colladaRegisterMaterialTexture(const QxMaterial& material, const QxTexture* texture,
                                    ColladaMaterialRegistry& registry, ColladaIdSet& issued);
// The index of the pair's entry; 0 when it is not registered.
std::size_t colladaFindMaterialTexture(const ColladaMaterialRegistry& registry,
                                       const QxMaterial* material, const QxTexture* texture);

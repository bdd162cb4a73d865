/*
 * Builds and searches the table of material and texture pairs, in which three parallel vectors
 * share one index; registration searches before it appends, and names pass through the export's id
 * set so that they can serve as element ids.
 */
#include "exchange/collada/QxColladaWriteMaterials.h"

#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"

std::string colladaMaterialEntryName(const QxMaterial& material, const QxTexture* texture) {
    std::u16string name = material.name;
    colladaTranslateMaterialName(name);
    std::string text = colladaWriteUtf8(colladaIdSafeName(name));
    if (texture != nullptr)
        text += "_" + colladaWriteUtf8(colladaIdSafeName(colladaWriteReplaceAll(texture->name, u"テクスチャ", u"Texture")));
    return text;
}

void colladaAppendMaterialEntry(const QxMaterial& material, const QxTexture* texture,
                                ColladaMaterialRegistry& registry, ColladaIdSet& issued) {
    // The name may be altered to make it unique, so look an entry up by its pair, not by a rebuilt
    // name.
    std::string name = colladaMaterialEntryName(material, texture);
    colladaMakeUniqueId(issued, name);
    registry.materials.push_back(&material);
    registry.textures.push_back(texture);
    registry.names.push_back(std::move(name));
}

void colladaRegisterMaterialTexture(const QxMaterial& material, const QxTexture* texture,
                                    ColladaMaterialRegistry& registry, ColladaIdSet& issued) {
    // Pairs match by address: two materials with equal names remain separate entries.
    for (std::size_t i = 0; i < registry.materials.size(); ++i)
        if (registry.materials[i] == &material && registry.textures[i] == texture)
            return;
    colladaAppendMaterialEntry(material, texture, registry, issued);
}

std::size_t colladaFindMaterialTexture(const ColladaMaterialRegistry& registry,
                                       const QxMaterial* material, const QxTexture* texture) {
    // The first match wins. A result of 0 can also mean the first entry, and is no valid index in
    // an empty registry.
    for (std::size_t i = 0; i < registry.materials.size(); ++i)
        if (registry.materials[i] == material && registry.textures[i] == texture)
            return i;
    return 0;
}

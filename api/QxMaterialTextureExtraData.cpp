#include "api/QxMaterialTextureExtraData.h"

#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"

const QxExtraDataStore* QxExtraDataAccess<QxMaterial>::get(const QxMaterial& material) {
    return material.extraData.get();
}

bool QxExtraDataAccess<QxMaterial>::set(QxMaterial& material, const std::u16string& name,
                                        const void* bytes, int size) {
    return ::setExtraData(material.extraData, name, bytes, size);
}

const QxExtraDataStore* QxExtraDataAccess<QxTexture>::get(const QxTexture& texture) {
    return texture.getExtraData();
}

bool QxExtraDataAccess<QxTexture>::set(QxTexture& texture, const std::u16string& name,
                                       const void* bytes, int size) {
    return texture.setExtraData(name, bytes, size);
}

#pragma once
// A texture of the document: a texture image with the document's own data,
// the extensions' named extra data and the vertex-displacement option of bump
// textures.

#include "figures/core/QxExtraDataStore.h"
#include "figures/materials/QxTextureImage.h"

#include <memory>
#include <string>

class QxTexture : public QxTextureImage {
public:
    // Document textures are filtered by default.
    QxTexture();
    // A copy of the image (empty name, strength 1, no colours switched on),
    // filtered. The mask becomes the alpha plane only when it has the image's
    // width and height; otherwise it is ignored.
    QxTexture(const QxImageBuffer& image, const QxGrayImage* maskImage);
    // Copies carry everything: the image data, an independent copy of the
    // extra data and bumpDisplacement (so undoing a texture change restores it).
    QxTexture(const QxTexture& other);
    QxTexture& operator=(const QxTexture& other);
    ~QxTexture() override;

    // The clipping colour is on or a mask is present (the upload then builds
    // an RGBA image).
    bool hasAlpha() const { return hasTransparency(); }

    QxExtraDataStore* getExtraData() const noexcept { return extraData.get(); }
    // The owner rules of the store: made by the first block, gone with the last.
    bool setExtraData(const std::u16string& name, const void* bytes, int size);
    bool readExtraData(const std::u16string& name, void* buffer, int capacity,
                       int& sizeNeeded) const;
    int getExtraDataSize(const std::u16string& name) const;
    // The file reader replaces the whole store (null or empty: none).
    void setExtraDataStore(std::unique_ptr<QxExtraDataStore> store);

    // Bump textures may also displace the surface's vertices.
    bool bumpDisplacement = false;

private:
    std::unique_ptr<QxExtraDataStore> extraData;
};

/*
 * Adds the document's own data to the image base class: construction and assignment let the base
 * handle the picture first, and the extra-data calls are passed on to free functions working on
 * the store.
 */
#include "figures/core/QxObjectLifetime.h"
#include "figures/materials/QxTexture.h"

QxTexture::QxTexture() {
    interpolation = true;
}

QxTexture::QxTexture(const QxImageBuffer& source, const QxGrayImage* maskImage) {
    // The pixels must be in place before the mask, because setImage compares the two sizes.
    getImage().assign(source);
    interpolation = true;
    if (maskImage)
        setImage(*maskImage);
}

QxTexture::QxTexture(const QxTexture& other)
    : QxTextureImage(other), bumpDisplacement(other.bumpDisplacement),
      extraData(copyExtraData(other.extraData.get())) {}

QxTexture& QxTexture::operator=(const QxTexture& other) {
    if (&other == this)
        return *this;
    QxTextureImage::operator=(other);
    extraData = copyExtraData(other.extraData.get());
    bumpDisplacement = other.bumpDisplacement;
    return *this;
}

QxTexture::~QxTexture() { notifyObjectDeleted(this); }

bool QxTexture::setExtraData(const std::u16string& name, const void* bytes, int size) {
    // Without the leading :: the name would find this member and hide the free function.
    return ::setExtraData(extraData, name, bytes, size);
}

bool QxTexture::readExtraData(const std::u16string& name, void* buffer, int capacity,
                              int& sizeNeeded) const {
    return ::readExtraData(extraData, name, buffer, capacity, sizeNeeded);
}

int QxTexture::getExtraDataSize(const std::u16string& name) const {
    return ::getExtraDataSize(extraData, name);
}

void QxTexture::setExtraDataStore(std::unique_ptr<QxExtraDataStore> store) {
    // An empty store is turned into null, so getExtraData has one way to say "none".
    if (store && store->isEmpty())
        store.reset();
    extraData = std::move(store);
}

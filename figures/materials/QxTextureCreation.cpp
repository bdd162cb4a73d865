/*
 * Builds a texture from a picture and an optional alpha image, and turns std::bad_alloc into a
 * null result; other exceptions pass through to the caller.
 */
#include "figures/materials/QxTextureCreation.h"

#include "figures/materials/QxTexture.h"

#include <new>

std::unique_ptr<QxTexture> createTextureImage(const QxImageBuffer& colour,
                                              const QxGrayImage* alpha) {
    try {
        auto texture = std::make_unique<QxTexture>(colour, alpha);
        texture->releaseDisplayCopy();
        return texture;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<QxTexture> createTextureFromPixels(QxImageBuffer&& colour, QxGrayImage&& alpha) {
    try {
        auto texture = std::make_unique<QxTexture>();
        // Moved in before the alpha, which setImage accepts only if it matches this image's size.
        texture->getImage() = std::move(colour);
        if (!alpha.isEmpty())
            texture->setImage(std::move(alpha));
        texture->releaseDisplayCopy();
        return texture;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

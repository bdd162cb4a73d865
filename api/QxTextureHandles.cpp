/*
 * Ends and compares texture handles, and turns a handle value from an extension into the live
 * handle or its texture.
 */
#include "api/QxTextureHandles.h"

#include "api/QxApiContext.h"
#include "figures/materials/QxTexture.h"

#include <cstdint>

QxTextureHandle::~QxTextureHandle() {
    if (!registeredInDB)
        delete texture;
}

bool QxTextureHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* textureHandle = dynamic_cast<const QxTextureHandle*>(&other);
    return textureHandle != nullptr && texture != nullptr && textureHandle->texture == texture;
}

QxTextureHandle* findApiTextureHandle(const QxApiContext& context, km_handle value) {
    const auto token = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value));
    // The cast is unchecked and relies on findHandle being asked for the texture kind.
    return static_cast<QxTextureHandle*>(context.findHandle(token, KM_KIND_TEXTURE));
}

QxTexture* findApiTexture(QxApiContext& context, km_handle value) {
    QxTextureHandle* handle = findApiTextureHandle(context, value);
    if (handle == nullptr)
        return nullptr;
    // Watched before it is handed out, so no caller can keep a texture that is not being watched.
    context.watchTexture(handle->texture);
    return handle->texture;
}

#include "api/QxTextureHandles.h"

#include "api/exports/QxExportSupport.h"
#include "figures/materials/QxTexture.h"

QxTextureHandle::~QxTextureHandle() {
    if (!registeredInDB)
        delete texture;
}

bool QxTextureHandle::refersToSameObject(const QxObjectHandle& other) const {
    const auto* textureHandle = dynamic_cast<const QxTextureHandle*>(&other);
    return textureHandle != nullptr && texture != nullptr && textureHandle->texture == texture;
}

QxTextureHandle* findApiTextureHandle(const QxApiContext& context, km_handle value) {
    return kmApiExport::find<QxTextureHandle>(context, value, KM_KIND_TEXTURE);
}

QxTexture* findApiTexture(QxApiContext& context, km_handle value) {
    QxTextureHandle* handle = findApiTextureHandle(context, value);
    if (handle == nullptr)
        return nullptr;
    context.watchTexture(handle->texture);
    return handle->texture;
}

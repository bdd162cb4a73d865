#pragma once
// Kind 3: a document texture. The handle borrows a texture of the document's
// list (registered) or owns one an extension made (unregistered); releasing
// the last reference of an unregistered handle deletes its texture.
//
// Other families that take a texture handle (figure textures) look it up with
// findApiTexture, which also watches the texture: figures of unregistered
// handles drop it once it is deleted.

#include "api/QxObjectHandle.h"
#include "api/public/km_api.h"

class QxApiContext;
class QxTexture;

class QxTextureHandle final : public QxObjectHandle {
public:
    QxTextureHandle(QxTexture* wrapped, bool registered)
        : QxObjectHandle(registered), texture(wrapped) {}
    // Deletes an unregistered texture.
    ~QxTextureHandle() override;
    int getKind() const override { return 3; }
    const void* watchedObject() const override { return texture; }
    void forgetObject() override { texture = nullptr; }
    bool refersToSameObject(const QxObjectHandle& other) const override;

    QxTexture* texture;
};

// The live texture handle behind the value; null for null, released, forged,
// deleted and other-kind handles.
QxTextureHandle* findApiTextureHandle(const QxApiContext& context, km_handle value);
// Its texture, watched (QxApiContext::watchTexture); null likewise.
QxTexture* findApiTexture(QxApiContext& context, km_handle value);

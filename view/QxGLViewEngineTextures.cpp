// The texture-name table: GL names for the document's textures and the
// background and sky pictures, uploaded at the first bind after a change.
#include "view/QxGLViewEngine.h"

#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureImage.h"
#include "geometry/QxImageBuffer.h"

#include <GL/gl.h>

#include <algorithm>

void QxGLViewEngine::rebuildTextureNames() {
    // Runs with the context current, or without a context (no GL names then).
    const bool withGL = isDrawingThread();
    // The document's textures take the first slots in list order, then the background, then the
    // sky. With three textures and both pictures n is 5, the background gets slot 3 and the sky
    // slot 4. No name counts as uploaded yet, so pixels are sent to GL at the first bind. Without
    // a context the name table stays empty.
    if (!textureNames.empty() && withGL) {
        glDeleteTextures(static_cast<GLsizei>(textureNames.size()), textureNames.data());
    }
    textureNames.clear();
    textureUploaded.clear();
    boundTexture = nullptr;
    textureCount = 0;
    backgroundTextureSlot = -1;
    skyTextureSlot = -1;
    const std::size_t n =
        textures.size() + (backgroundImage != nullptr ? 1 : 0) + (skyImage != nullptr ? 1 : 0);
    if (n >= 1 && withGL) {
        textureNames.assign(n, 0);
        glGenTextures(static_cast<GLsizei>(n), textureNames.data());
        textureUploaded.assign(n, false);
        const int last = static_cast<int>(n) - 1;
        if (backgroundImage != nullptr && skyImage != nullptr) {
            backgroundTextureSlot = last - 1;
            skyTextureSlot = last;
        } else if (backgroundImage != nullptr) {
            backgroundTextureSlot = last;
        } else if (skyImage != nullptr) {
            skyTextureSlot = last;
        }
    }
    // The two pictures are left out of this count, so the search in bindTextureImage stays within
    // the document's textures.
    textureCount = static_cast<int>(textures.size());
}

void QxGLViewEngine::setTextures(const std::vector<QxTexture*>& list) {
    stopAndLock();
    textures.assign(list.begin(), list.end());
    // The names belong to a GL context, so the rebuild is offered to the drawing thread first;
    // when that returns false it runs here, and isDrawingThread inside it decides whether GL is
    // called.
    if (!runOnDrawingThread([this] { rebuildTextureNames(); })) {
        rebuildTextureNames();
    }
    unlockDrawing();
}

bool QxGLViewEngine::bindTexture(QxTexture* texture) {
    return bindTextureImage(texture);
}

// Returns true only when this call switches to a texture with transparency; a repeat of the bound
// one returns false before GL is touched.
bool QxGLViewEngine::bindTextureImage(QxTextureImage* texture) {
    if (texture == boundTexture) {
        return false;
    }
    const bool transparent = texture != nullptr && texture->hasTransparency();
    if (transparent) {
        glEnable(GL_ALPHA_TEST);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    boundTexture = texture;
    if (texture == nullptr) {
        return false;
    }
    const auto end = textures.begin() + std::min<std::ptrdiff_t>(textureCount, textures.size());
    const auto found = std::find(textures.begin(), end, texture);
    const auto index = static_cast<std::size_t>(found - textures.begin());
    // While no names exist, textureNames is empty and even a listed texture takes this branch. It
    // has no uploaded bit, so its pixels are sent at each switch to it.
    if (found == end || index >= textureNames.size()) {
        // Not in the table: load it into the default texture, never over the
        // pixels of a named one that happens to be bound.
        glBindTexture(GL_TEXTURE_2D, 0);
        texture->uploadToGL(*this);
        ++textureUploadCount;
        return transparent;
    }
    glBindTexture(GL_TEXTURE_2D, textureNames[index]);
    if (!textureUploaded[index]) {
        texture->uploadToGL(*this);
        ++textureUploadCount;
        textureUploaded[index] = true;
    }
    return transparent;
}

// Keeps the names and clears the uploaded bit of every slot that holds this texture, since the
// list may contain it twice. While no names exist textureUploaded is empty, and the smallest of
// the three sizes makes the loop do nothing.
void QxGLViewEngine::invalidateTexture(const QxTextureImage* texture) {
    const auto clearBits = [this, texture] {
        const std::size_t count =
            std::min<std::size_t>(static_cast<std::size_t>(textureCount),
                                  std::min(textures.size(), textureUploaded.size()));
        for (std::size_t i = 0; i < count; ++i) {
            if (textures[i] == texture) {
                textureUploaded[i] = false;
            }
        }
    };
    if (isDrawingThread()) {
        clearBits();
        return;
    }
    // A frame reads the bits: change them only between frames.
    stopAndLock();
    clearBits();
    unlockDrawing();
}

void QxGLViewEngine::setImageWrapper(std::unique_ptr<QxTextureImage>& wrapper,
                                     const QxImageBuffer* image, bool smooth, bool sky) {
    stopAndLock();
    // Must be read before the reset. Only a change between having and not having a picture alters
    // the slots; replacing one picture by another keeps its name and clears its uploaded bit, and
    // null over null changes nothing.
    const bool hadImage = wrapper != nullptr;
    wrapper.reset();
    if (image != nullptr) {
        wrapper = QxTextureImage::copyFrom(*image);
        wrapper->interpolation = smooth;
    }
    if (hadImage != (wrapper != nullptr)) {
        // A slot appeared or disappeared: every name is made anew.
        if (!runOnDrawingThread([this] { rebuildTextureNames(); })) {
            rebuildTextureNames();
        }
    } else if (wrapper != nullptr && !textureNames.empty()) {
        const int slot = sky ? skyTextureSlot : backgroundTextureSlot;
        if (slot >= 0 && static_cast<std::size_t>(slot) < textureUploaded.size()) {
            textureUploaded[static_cast<std::size_t>(slot)] = false;
        }
        boundTexture = nullptr;
    }
    unlockDrawing();
}

void QxGLViewEngine::setBackgroundImage(const QxImageBuffer* image) {
    setImageWrapper(backgroundImage, image, backgroundSmooth, false);
}

void QxGLViewEngine::setSkySphereImage(const QxImageBuffer* image) {
    setImageWrapper(skyImage, image, skySmooth, true);
}

// Zero means the background and any other value the sky. False means there is no picture, and then
// neither the GL binding nor boundTexture has changed.
bool QxGLViewEngine::bindImageSlot(int which) {
    QxTextureImage* image = which == 0 ? backgroundImage.get() : skyImage.get();
    if (image == nullptr) {
        return false;
    }
    // GL's bound texture changes here, so the next bindTexture must bind again.
    boundTexture = nullptr;
    const int slot = which == 0 ? backgroundTextureSlot : skyTextureSlot;
    // A table of one name is not used for a picture: a background with no document textures gives
    // n = 1 and slot 0, yet it goes to the default texture and is uploaded at each call.
    if (textureNames.size() < 2 || slot < 0 ||
        static_cast<std::size_t>(slot) >= textureNames.size()) {
        glBindTexture(GL_TEXTURE_2D, 0);
        image->uploadToGL(*this);
        ++textureUploadCount;
        return true;
    }
    const auto index = static_cast<std::size_t>(slot);
    glBindTexture(GL_TEXTURE_2D, textureNames[index]);
    if (!textureUploaded[index]) {
        image->uploadToGL(*this);
        ++textureUploadCount;
        textureUploaded[index] = true;
    }
    return true;
}

void QxGLViewEngine::getBackgroundImageSize(int& width, int& height) const {
    width = backgroundImage != nullptr ? backgroundImage->getImage().width() : 0;
    height = backgroundImage != nullptr ? backgroundImage->getImage().height() : 0;
}

bool QxGLViewEngine::hasSkyImage() const {
    return skyImage != nullptr;
}

bool QxGLViewEngine::hasBackgroundImage() const {
    return backgroundImage != nullptr;
}

// Calls GL without checking the thread, so the context must be current. The textures and pictures
// themselves stay; until the next rebuild, binds find no names and load into the default texture.
void QxGLViewEngine::releaseTextures() {
    if (!textureNames.empty()) {
        glDeleteTextures(static_cast<GLsizei>(textureNames.size()), textureNames.data());
    }
    textureNames.clear();
    textureUploaded.clear();
    boundTexture = nullptr;
    backgroundTextureSlot = -1;
    skyTextureSlot = -1;
}

#pragma once
// Reading back what a view engine's GL holds of a texture: level 0 of its
// image as BGRA rows (bottom row first), with the size GL reports.

#include "figures/materials/QxTexture.h"
#include "view/Qx3DViewManagerEngineAccess.h"
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Empty, with w and h untouched, when the engine has no usable context.
inline std::vector<std::uint8_t> readEngineTexture(QxGLViewEngine& engine, QxTexture* texture,
                                                   int& w, int& h) {
    std::vector<std::uint8_t> bytes;
    QxGLViewEngineAccess::runWithContext(engine, [&] {
        engine.bindTextureImage(texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        bytes.assign(static_cast<std::size_t>(w * h * 4), 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        QxGLViewEngineAccess::forgetBoundTexture(engine);
    });
    return bytes;
}

#pragma once
// A texture of the document: a texture image with the vertex-displacement
// option of bump textures.

#include "figures/QxTextureImage.h"

class QxTexture : public QxTextureImage {
public:
    // Document textures are filtered by default.
    QxTexture();

    // Bump textures may also displace the surface's vertices.
    bool bumpDisplacement = false;
};

#pragma once
// New document textures from pictures (image loaders, the paint windows, the
// texture list and the texture properties dialog).

#include <memory>

class QxGrayImage;
class QxImageBuffer;
class QxTexture;

// A texture holding a copy of `colour`; a grey copy of `alpha` becomes its
// transparency image when it has exactly the colour image's width and
// height, otherwise (and without one) the texture has none. Null only when
// memory runs out.
std::unique_ptr<QxTexture> createTextureImage(const QxImageBuffer& colour,
                                              const QxGrayImage* alpha);
// As above, taking the pixels of `colour` and `alpha` over instead of
// copying them (both are left empty). Null only when memory runs out.
std::unique_ptr<QxTexture> createTextureFromPixels(QxImageBuffer&& colour, QxGrayImage&& alpha);

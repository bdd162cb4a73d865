#pragma once
// PNG files through libpng. Grey, palette and 16-bit pictures read as 8-bit
// colour; an alpha channel or a transparency chunk fills the alpha plane.

#include "geometry/QxImageBuffer.h"

#include <string>

struct QxImageReadControl;

// Throws QxException<int> (targets unchanged): "ファイルが開けません。" when the
// file cannot be opened (or memory runs out), "ファイルの形式が違います。" when
// its content is refused.
// `control` (may be null) stops the decoding between rows and has a say on
// the picture's size.
void readPngFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                 QxImageReadControl* control = nullptr);

// With an alpha plane of the image's size a colour-and-alpha file, else an
// opaque colour file. The old file is replaced only on success.
bool writePngFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha);

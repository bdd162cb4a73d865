#pragma once
// GIF files through giflib: the first frame read (interlaced rows put in
// order, a transparent index fills the alpha plane); written opaque with the
// picture's own colours when it has at most 256, else one quantised
// 256-colour palette.

#include "geometry/QxImageBuffer.h"

#include <string>

struct QxImageReadControl;

// Throws QxException<int> (targets unchanged): "ファイルが開けません。" when the
// file cannot be opened (or memory runs out), "ファイルの形式が違います。" when
// its content is refused.
// `control` (may be null) stops the decoding between rows and has a say on
// the picture's size.
void readGifFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                 QxImageReadControl* control = nullptr);

// The old file is replaced only on success.
bool writeGifFile(const std::string& path, const QxImageBuffer& image);

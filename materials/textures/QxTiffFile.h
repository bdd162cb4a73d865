#pragma once
// TIFF files through libtiff: the first page read as 8-bit colour (an alpha
// sample fills the alpha plane); written LZW-compressed.

#include "geometry/QxImageBuffer.h"

#include <string>

struct QxImageReadControl;

// Throws QxException<int> (targets unchanged): "ファイルが開けません。" when the
// file cannot be opened (or memory runs out), "ファイルの形式が違います。" when
// its content is refused.
// `control` (may be null) stops the decoding between rows and has a say on
// the picture's size.
void readTiffFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                  QxImageReadControl* control = nullptr);

// With an alpha plane of the image's size colour and alpha, else colour. The
// old file is replaced only on success.
bool writeTiffFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha);

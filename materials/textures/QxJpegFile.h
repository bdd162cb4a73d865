#pragma once
// JPEG files through libjpeg-turbo. Grey and CMYK pictures read as colour;
// a JPEG never carries alpha. Written at the library's default quality.

#include "geometry/QxImageBuffer.h"

#include <string>

struct QxImageReadControl;

// Throws QxException<int> "ファイルが開けません。" (image unchanged) when the file
// cannot be read.
// `control` (may be null) stops the decoding between rows and has a say on
// the picture's size.
void readJpegFile(const std::string& path, QxImageBuffer& image,
                  QxImageReadControl* control = nullptr);

// The old file is replaced only on success.
bool writeJpegFile(const std::string& path, const QxImageBuffer& image);

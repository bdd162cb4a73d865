#pragma once
// JPEG files through libjpeg-turbo. Grey and CMYK pictures read as colour;
// a JPEG never carries alpha. Written at the library's default quality.

#include "geometry/QxImageBuffer.h"

#include <string>

struct QxImageReadControl;

// Throws QxException<int> (image unchanged): "ファイルが開けません。" when the
// file cannot be opened, "ファイルの形式が違います。" when its content is refused,
// "ファイルが途中で終わっていて、画像が不完全です。" when it ends inside the picture.
// `control` (may be null) stops the decoding between rows and has a say on
// the picture's size.
void readJpegFile(const std::string& path, QxImageBuffer& image,
                  QxImageReadControl* control = nullptr);

// The old file is replaced only on success.
bool writeJpegFile(const std::string& path, const QxImageBuffer& image);

#pragma once
// BMP files by the program's own code: 1, 4, 8, 16 (5-5-5), 24 and 32 bits
// read; 24-bit colour and 8-bit grey written.

#include "geometry/QxImageBuffer.h"

#include <string>

struct QxImageReadControl;

// Reads the file into image (the alpha plane is never touched). The
// picture's size is put to `control` (and to the memory budget) from the
// headers, before its pixels are allocated, and its stop flag is polled
// between rows. Throws QxException<int>: "ファイルが開けません。" or
// "ファイルの形式が違います。"; image unchanged then.
void readBmpFile(const std::string& path, QxImageBuffer& image, QxImageReadControl* control = nullptr);

// Writes a 24-bit file, or with greyscale an 8-bit file whose grey palette
// is indexed by each pixel's red byte. The old file is replaced only when
// every byte was written; false otherwise.
bool writeBmpFile(const QxImageBuffer& image, bool greyscale, const std::string& path);

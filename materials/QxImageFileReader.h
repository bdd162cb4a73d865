#pragma once
// Reading an image file into 24-bit pixels. The readers of the individual
// formats are installed by the program; until one is, every read fails with
// "この形式のファイルは読み込めません。".

#include "geometry/QxImageBuffer.h"

#include <functional>
#include <string>

// Path (UTF-8) to image; throws QxException<int> with a message text when the
// file cannot be read.
using QxImageFileReader = std::function<QxImageBuffer(const std::string& path)>;

// Reads the file with the installed reader.
QxImageBuffer readImageFile(const std::string& path);

// Replaces the reader (an empty one restores the refusing default) and
// returns the previous one.
QxImageFileReader installImageFileReader(QxImageFileReader reader);

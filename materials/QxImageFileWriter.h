#pragma once
// Writing 24-bit pixels to an image file whose format the extension picks.
// The writers of the individual formats are installed by the program; until
// one is, every write fails with "この形式では書き出せません。".

#include "geometry/QxImageBuffer.h"

#include <functional>
#include <string>

// Path (UTF-8), image, alpha plane (empty when none; used by formats that
// keep one) and whether BMP files are written as 8-bit grey. Throws
// QxException<int> with a message text when the file cannot be written.
using QxImageFileWriter = std::function<void(const std::string& path, const QxImageBuffer& image,
                                             const QxGrayImage& alpha, bool greyscale)>;

// Writes the file with the installed writer.
void writeImageFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha,
                    bool greyscale);

// Replaces the writer (an empty one restores the refusing default) and
// returns the previous one.
QxImageFileWriter installImageFileWriter(QxImageFileWriter writer);

#pragma once
// Reading and writing every raster file the program uses. The format comes
// from the extension of the file name (the text from the name's last "."
// on, letter case ignored; a dot in a folder name does not count): BMP and
// Targa by the program's own code, PNG, JPEG, GIF and TIFF through their
// libraries. Pictures are 24-bit buffers with rows bottom-up; transparency
// travels in a separate 8-bit plane.

#include "geometry/QxImageBuffer.h"

#include <cstdint>
#include <string>

struct QxImageReadControl;

// Reads path (UTF-8) into image and, for files that carry transparency, into
// alpha. Throws QxException<int> (code 0) with "この形式のファイルは読み込めません。",
// "ファイルが開けません。", "ファイルの形式が違います。" or (a JPEG that ends inside
// its picture) "ファイルが途中で終わっていて、画像が不完全です。"; the targets are
// unchanged then.
void readImageFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha);
// As above, under `control`: every reader polls its stop flag between rows
// and lets it refuse the picture's size before it allocates the picture; it
// notes which of the two ended the read.
void readImageFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                   QxImageReadControl& control);

// The size the header of the picture at path declares, read without
// decoding it: each reader stops where it would allocate the pixels. False
// when the file gives no size (not a picture, damaged, of a kind not read,
// past the caps).
bool readImageFileSize(const std::string& path, int& width, int& height);

// Writes image to path (UTF-8). greyscale makes BMP files 8-bit grey; an
// alpha plane of the image's size is kept by PNG and TIFF. Throws
// QxException<int> (code 0) with "この形式では書き出せません。",
// "ディスク容量が足りません。" or, when the memory budget cannot hold what the
// coder needs, "メモリが不足しています。必要なメモリは …"; an existing file is
// left as it was then.
void writeImageFile(const std::string& path, const QxImageBuffer& image, const QxGrayImage& alpha,
                    bool greyscale);

// The bytes writeImageFile takes beyond the picture itself to write a
// picture of width x height to path (its coder's rows, palette or strips),
// as the extension chooses the format; writeImageFile asks the memory budget
// for them before it opens the file.
std::uint64_t imageFileWriteBytes(const std::string& path, int width, int height);

// The extension of the file name in path, lower case with its dot ("" when
// the name has none).
std::string imageFileExtension(const std::string& path);

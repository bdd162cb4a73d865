#pragma once
// Targa files by the program's own decoder (read only): types 1, 2 and 3,
// raw or run-length encoded, 8 to 32 bits.

#include "geometry/QxImageBuffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct QxImageReadControl;

// Decodes the file's bytes into width x height pixels of red, green, blue,
// alpha, top row first. Empty when the header is refused or the colour map
// lies past the end; bytes missing at the end of the pixels read as 0.
std::vector<std::uint8_t> decodeTga(std::span<const std::uint8_t> file, int& width, int& height,
                                    int& bytesPerPixel);

// Reads the file into image and, when any alpha value is not 255, into
// alpha. The picture's size is put to `control` (and to the memory budget)
// from the header, before its pixels are allocated, and its stop flag is
// polled between rows. Throws QxException<int> ("ファイルが開けません。",
// "ファイルの形式が違います。"); the targets are unchanged then.
void readTgaFile(const std::string& path, QxImageBuffer& image, QxGrayImage& alpha,
                 QxImageReadControl* control = nullptr);

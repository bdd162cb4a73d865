#pragma once
// JPEG encoding and decoding of thumbnails, in memory. Images are handled in
// the layout of captures: row 0 is the bottom row of the picture, pixels blue,
// green, red.

#include <cstddef>
#include <cstdint>
#include <vector>

class QxImageBuffer;

// Default quality; false when the image is empty or cannot be encoded.
bool encodeJpeg(const QxImageBuffer& image, std::vector<std::uint8_t>& out);
// False for data that is not a JPEG image, or an image wider or higher than
// maxSide (checked from the header before any pixel memory is reserved).
bool decodeJpeg(const std::uint8_t* data, std::size_t size, QxImageBuffer& out, int maxSide = 4096);

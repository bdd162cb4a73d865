#pragma once
// The document-level chunks of the native file that belong to no other
// record: the version, the background image and the sky-sphere image.

#include <cstdint>

class QxImageBuffer;
class QxWqzFileIO;
struct QxChunkHeader;

inline constexpr char16_t wqzProductName[] = u"KalvenModeller";

enum : std::uint16_t {
    wqzChunkVersion = 0x0901,
    wqzChunkBackgroundImage = 0x1300,
    wqzChunkSkySphereImagePixels = 0x126A,
};

// 0x1300: width, height and a 24-bit pixel block.
void writeBackgroundImageChunk(QxWqzFileIO& io, const QxImageBuffer& image);
// The content of a 0x1300 chunk whose header was just read.
void readBackgroundImageChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxImageBuffer& image);

// The content of the sky-sphere chunk 0x1268: 0x126A with the pixels, then
// the start position, the image count and the two flags.
void writeSkySphereImageContent(QxWqzFileIO& io, const QxImageBuffer& image, float start,
                                float count, bool interpolated, bool reflected);
// Reads that content (the 0x1268 chunk is entered).
void readSkySphereImageContent(QxWqzFileIO& io, QxImageBuffer& image, float& start, float& count,
                               bool& interpolated, bool& reflected);

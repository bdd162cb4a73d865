#pragma once
// The eye positions chunk 0xA000 of the native file: one 0xA100 chunk per
// eye position, in list order.

#include "document/QxViewpoint.h"

#include <memory>
#include <vector>

class QxWqzFileIO;
struct QxChunkHeader;

inline constexpr std::uint16_t wqzChunkEyePositions = 0xA000;

void writeEyePositionsChunk(QxWqzFileIO& io, const std::vector<std::unique_ptr<QxViewpoint>>& eyes);
// Appends one eye position per sub-chunk of the 0xA000 chunk whose header was
// just read; unknown fields are skipped, a short value is damage.
void readEyePositionsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                           std::vector<std::unique_ptr<QxViewpoint>>& eyes);

#pragma once
// The parts chunk 0x4500 of the native document: the part definitions, each
// with its name, its member figures as figure records and its extra data.

#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"

#include <cstdint>
#include <vector>

class QxPart;

inline constexpr std::uint16_t wqzChunkParts = 0x4500;

// Writes every part in list order (numbered 1.. in that order, as
// context.partNumbers must say). The selection writer (context.selectionWriter)
// writes no extra data for the parts.
void writePartsChunk(QxWqzFileIO& io, const std::vector<QxPart*>& parts,
                     const QxNativeWriteContext& context);

// Reads the chunk whose header was just read and appends the parts to
// batch.parts. Part figures among the members refer to parts of the chunk by
// their number, also to parts stored after them; a part that places itself,
// directly or through other parts, is damage. Members of kinds a part cannot
// hold (metaballs, camera paths) are dropped.
void readPartsChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch);

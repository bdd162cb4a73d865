#pragma once
// The user-coordinate-system chunk 0x4700 of the native document: name,
// system-to-world matrix (12 doubles) and extra data of every system but
// World.

#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"

#include <cstdint>
#include <vector>

class QxUserCoordinateSystem;

inline constexpr std::uint16_t wqzChunkCoordinateSystems = 0x4700;

// `systems` starts with World, which is not written; nothing at all is
// written when there is no other system.
void writeCoordinateSystemsChunk(QxWqzFileIO& io,
                                 const std::vector<QxUserCoordinateSystem*>& systems);

// Appends the systems of the chunk whose header was just read to
// batch.coordinateSystems. A record without a name or a matrix takes the one
// of the record before it.
void readCoordinateSystemsChunk(QxWqzFileIO& io, const QxChunkHeader& header,
                                QxNativeReadBatch& batch);

#pragma once
// Records of the nine metaball figure kinds and the warp chunk that every
// kind but the curve metaball may carry. The kinds' rows for the figure-record
// dispatcher come from metaballFigureRecordKinds() (document/QxFigureRecords.h).
//
// Reading builds each figure with its element and warp but never touches a
// metaball field: the figures join the document's field when the read batch is
// applied (QxModelFigure::addToMetaSurface).

#include "metaball/QxMetaWarp.h"

#include <cstdint>
#include <memory>

class QxWqzFileIO;
struct QxChunkHeader;

// Record tags of the metaball kinds.
enum : std::uint16_t {
    wqzRecordMetaBall = 0x5150,
    wqzRecordMetaEllipsoid = 0x5158,
    wqzRecordMetaLine = 0x5160,
    wqzRecordMetaBox = 0x5168,
    wqzRecordMetaPyramid = 0x516C,
    wqzRecordMetaTorus = 0x5170,
    wqzRecordMetaCylinder = 0x5178,
    wqzRecordMetaCone = 0x517C,
    wqzRecordMetaCurve = 0x517D,
};

// The warp's eight parameter chunks inside chunk 0x0600.
enum : std::uint16_t {
    wqzChunkWarpMove = 0x0610,
    wqzChunkWarpRotation = 0x0620,
    wqzChunkWarpExpand = 0x0630,
    wqzChunkWarpShear = 0x0640,
    wqzChunkWarpTaper = 0x0650,
    wqzChunkWarpTwist = 0x0660,
    wqzChunkWarpBend = 0x0670,
    wqzChunkWarpWring = 0x0680,
};

// The factors of a metaball's visible extent: the shown surface of a lone
// element lies metaWarpCoreRatio of the falloff width outside its core.
inline constexpr float metaWarpCoreRatio = 0.454202018947407f;
inline constexpr float metaWarpBandRatio = 0.545797981052593f;

// Chunk 0x0600 with all eight parameters in their fixed order. The size is
// not stored.
void writeMetaWarp(QxWqzFileIO& io, const QxMetaWarp& warp);
// The content of a 0x0600 chunk whose header was just read: a warp with the
// default values and every parameter chunk found (any order; other chunks
// skipped). The size stays 0 for the caller to derive. A parameter cut short
// or a value that is not a finite number is damage.
std::unique_ptr<QxMetaWarp> readMetaWarp(QxWqzFileIO& io, const QxChunkHeader& header);

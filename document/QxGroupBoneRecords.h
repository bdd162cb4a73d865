#pragma once
// The bone data (0x4200) and member curves (0x4400) of a node record in the
// groups chunk. Both name member figures by their number in the file, so the
// reader only collects them; installPendingMemberRecords (QxGroupsChunk.h)
// installs them once the figures are read.

#include "document/QxNativeFileContext.h"
#include "document/QxPendingMemberRecords.h"
#include "document/QxWqzFileIO.h"

#include <cstdint>
#include <vector>

class QxGroupNode;

enum : std::uint16_t {
    wqzChunkBoneData = 0x4200,
    wqzChunkMemberCurves = 0x4400,
};

// The 0x4200 chunk (weights and, for member figures that are written and have
// element influences, their bindings).
void writeBoneData(QxWqzFileIO& io, const QxGroupNode& node, const QxNativeWriteContext& context);
// Whether the node has member curves for a written figure.
bool hasMemberCurvesToWrite(const QxGroupNode& node, const QxNativeWriteContext& context);
void writeMemberCurves(QxWqzFileIO& io, const QxGroupNode& node,
                       const QxNativeWriteContext& context);

// Readers of the content of an entered 0x4200 / 0x4400 chunk. nodeNumber is
// the node's 1-based place in its groups chunk; joint and figure numbers are
// kept as the file gives them.
void readBoneData(QxWqzFileIO& io, QxGroupNode& node, std::int32_t nodeNumber,
                  std::vector<QxPendingBoneBinding>& bindings);
void readMemberCurves(QxWqzFileIO& io, std::int32_t nodeNumber,
                      std::vector<QxPendingMemberCurves>& curves);

#pragma once
// The groups chunk 0x4000 of the native document: one record per node of the
// group/joint tree with its joint frame, parameters, limits, path, animation
// curves, bone data and member curves.

#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"

#include <cstdint>
#include <vector>

class QxGroupNode;

inline constexpr std::uint16_t wqzChunkGroups = 0x4000;

// Writes every node (numbered by context.groupNumbers; a parent without a
// number is not written). Bone bindings and member curves are written for
// the member figures that have a place in context.figurePositions.
void writeGroupsChunk(QxWqzFileIO& io, const std::vector<QxGroupNode*>& groups,
                      const QxNativeWriteContext& context);

// Reads the chunk whose header was just read: appends the nodes to
// batch.groups, one joint figure per joint to batch.figures, and collects the
// bone bindings and member curves; then batch.figureBase becomes the number
// of batch figures. A parent number beyond the chunk's nodes or a cycle of
// parents is damage; a binding or member-curve record naming a joint outside
// the chunk's nodes is dropped.
void readGroupsChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch);

// Once every figure is read: installs the collected bindings and member
// curves into the batch's nodes. Records whose figure number is 0 or beyond
// the figures read after the groups chunk, or whose figure is not a member
// of the node, are dropped.
void installPendingMemberRecords(QxNativeReadBatch& batch);

#pragma once
// Inflates a large pixel stream on the parallel team when it is made of
// independently deflated pieces, as qxDeflatePieces writes it: pieces of
// `qxDeflatePieceBytes` of output (the last one the rest), each starting on a
// block boundary at a byte, with no reference back into an earlier piece, and
// each but the last closed by an empty stored block.
//
// Nothing in the stream says where a piece starts; the byte after each
// empty stored block's marker (00 00 ff ff) is taken for a start, and each
// piece is then inflated from there with zlib, block by block, on its own.
// The split is used only when every piece checks out: it starts on a block
// boundary, ends exactly where the next one starts, at a block boundary and
// on a byte, gives exactly its bytes and refers to nothing before its own
// start; the last one ends the stream, and the checksum of the whole output
// is the stream's. A whole-stream decoder then reads the same bits in the
// same order with the same result, so the output is the same to the bit.
// Any other stream (another writer's, one marker too many, damage) is left to
// the caller's whole-stream inflate, which also gives the verdict on damage.

#include <cstddef>

// Inflates the zlib stream `in` (`inBytes`, bytes after its end ignored) into
// exactly `size` bytes at `out` across the team. False when the stream is not
// split in that way or fails a check: `out` then holds anything, and the
// caller inflates the stream whole. Throws std::bad_alloc when out of memory.
bool qxInflatePiecesOnTeam(unsigned char* out, std::size_t size, const unsigned char* in,
                           std::size_t inBytes);

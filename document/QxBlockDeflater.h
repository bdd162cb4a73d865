#pragma once
// Deflates the native container's blocks and its large pixel streams into
// zlib streams that every reader of the format reads.
//
// - A block goes through libdeflate at level 6 when the build found it (a
//   few times zlib's speed, output no larger than zlib's level 6), else
//   through zlib's `compress`.
// - A pixel stream is cut into pieces of `qxDeflatePieceBytes` that deflate
//   at once on the parallel layer (libdeflate when found, else zlib): each
//   piece is a raw deflate stream that ends on an empty stored block, as a
//   zlib sync flush does, the last one final, behind one zlib header and
//   followed by the adler32 of the whole data. Pieces are cut by size, never
//   by thread count, so the output is the same on any team.
// - A block that lies inside a deflated pixel stream is stored
//   (`qxStoreBlock`): deflating it again would cost time and save nothing.

#include <cstddef>
#include <vector>

// Uncompressed bytes of one piece of a pixel stream.
inline constexpr std::size_t qxDeflatePieceBytes = std::size_t{1} << 20;

// A zlib stream at level 6, as zlib's `compress` makes one: `destination`
// holds `*destinationLength` bytes and receives the stream's length there.
// Returns a zlib status code. Keeps no state between calls; safe on several
// threads at once.
int qxDeflateBlock(unsigned char* destination, unsigned long* destinationLength,
                   const unsigned char* source, unsigned long sourceLength);

// A zlib stream of stored blocks, for bytes deflated already; otherwise as
// `qxDeflateBlock`.
int qxStoreBlock(unsigned char* destination, unsigned long* destinationLength,
                 const unsigned char* source, unsigned long sourceLength);

// `n` bytes at `data` as one zlib stream made of independently deflated
// pieces. Throws std::bad_alloc when out of memory and a std::runtime_error
// when the compressor fails.
std::vector<unsigned char> qxDeflatePieces(const unsigned char* data, std::size_t n);

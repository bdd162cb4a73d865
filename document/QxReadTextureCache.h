#pragma once
// The pictures one read has decoded, by the file they came from: every
// reader of the read asks here first, so that a picture many materials name
// (through whatever spelling, link or folder path) is decoded once.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class QxTexture;

struct QxReadTextureCache {
    // A file: its device and inode.
    using FileKey = std::pair<std::uint64_t, std::uint64_t>;
    // The texture made of each file decoded so far (owned by the batch);
    // null when the file could not be read as a picture.
    std::map<FileKey, QxTexture*> files;
    // Pixels taken from the read's budget ahead of decoding, from the
    // pictures' headers, for files not decoded yet: their decoding spends
    // these instead of asking the budget again.
    std::map<FileKey, std::uint64_t> reservedPixels;
    // Pictures decoded in this read (each file at most once).
    std::uint64_t decodes = 0;
    // Called after each decoding (tests watch the read with it).
    std::function<void()> afterDecode;
};

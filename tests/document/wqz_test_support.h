/*
 * Gives tests a scratch folder that lives as long as its object, plus helpers that move bytes
 * between files, compressed containers and plain streams. makeContainer packs a stream into
 * length-prefixed zlib blocks behind a small header, and containerBlocks walks the same layout
 * back for the 12-byte header. documentStreamBytes instead goes through QxWqzFileIO, so a
 * hand-made container and the program's own reader can be checked against each other. All
 * multi-byte numbers go through putLe32 and getLe32.
 */
#pragma once
// A private folder per test and helpers to write a container by hand.

#include "document/QxTemporaryFiles.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxImageBuffer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class WqzTestFolder {
public:
    WqzTestFolder() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = temporaryDirectory() + "/km-doc-test-XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    ~WqzTestFolder() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    // Every entry of the folder (to find left-over temporary files).
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

// A file that cannot be opened reads as an empty vector, just like an empty file.
inline std::vector<std::uint8_t> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Lowest byte first: 0x8ffff is stored as ff ff 08 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::uint32_t getLe32(const std::uint8_t* in) {
    // The cast keeps a top byte of 0x80 or more from being shifted into an int's sign bit.
    return in[0] | in[1] << 8 | in[2] << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// A "kme" container around `stream`, cut into slices of blockSize.
inline std::vector<std::uint8_t> makeContainer(const std::vector<std::uint8_t>& stream,
                                               std::uint32_t blockSize = 0x8ffff,
                                               std::uint8_t version = 1,
                                               const char* magic = "kme") {
    std::vector<std::uint8_t> file(magic, magic + 3);
    file.push_back(version);
    // Only "kme" carries this extra field: its header is 3 + 1 + 4 + 4 = 12 bytes, with another
    // magic 8.
    if (std::string(magic) == "kme")
        putLe32(file, 12345);
    putLe32(file, blockSize);
    // With blockSize 4, 10 bytes become slices of 4, 4 and 2; an empty stream leaves the header
    // alone. blockSize must be above zero, since it is the step.
    for (std::size_t offset = 0; offset < stream.size(); offset += blockSize) {
        const std::size_t n = std::min<std::size_t>(blockSize, stream.size() - offset);
        std::vector<std::uint8_t> packed(compressBound(n));
        // Holds the buffer's capacity on entry to compress and the packed size afterwards.
        uLongf length = packed.size();
        compress(packed.data(), &length, stream.data() + offset, n);
        putLe32(file, static_cast<std::uint32_t>(length));
        file.insert(file.end(), packed.begin(), packed.begin() + length);
    }
    return file;
}

// The uncompressed blocks of a container written with the product magic.
inline std::vector<std::vector<std::uint8_t>> containerBlocks(const std::vector<std::uint8_t>& file) {
    std::vector<std::vector<std::uint8_t>> blocks;
    // Skips the header that makeContainer writes for "kme".
    std::size_t offset = 12;
    while (offset + 4 <= file.size()) {
        const std::uint32_t length = getLe32(file.data() + offset);
        std::vector<std::uint8_t> block(0x8ffff);
        uLongf size = block.size();
        uncompress(block.data(), &size, file.data() + offset + 4, length);
        block.resize(size);
        blocks.push_back(std::move(block));
        offset += 4 + length;
    }
    return blocks;
}

// The uncompressed chunk stream of a document (the container's header and
// block layout may differ between two saves of the same scene).
inline std::vector<char> documentStreamBytes(const std::string& path) {
    QxWqzFileIO io(true);
    io.openForReading(path);
    std::vector<char> out;
    char byte = 0;
    while (io.readBytes(&byte, 1))
        out.push_back(byte);
    return out;
}

// Whether two colour images hold the same pixels (their rows' padding aside).
inline bool samePixels(const QxImageBuffer& a, const QxImageBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    // Rows are compared one by one because the two strides may differ; each pixel takes 3 bytes.
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.pixels() + y * a.stride(), a.pixels() + y * a.stride() + a.width() * 3,
                        b.pixels() + y * b.stride()))
            return false;
    return true;
}

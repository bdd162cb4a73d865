#pragma once
// The bytes of a 3DS file being written. A chunk is begun with its id and a
// length to come; ending it writes the length (everything from its id to the
// current end) into its header. Numbers are little-endian; names are
// code page 932 with their NUL.

#include <cstdint>
#include <string>
#include <vector>

class Qx3dsOutputBuffer {
public:
    // Writes the id and room for the length; the chunk's start for end3dsChunk.
    std::size_t begin3dsChunk(std::uint16_t id);
    // Throws std::length_error for a chunk the 32-bit length cannot hold.
    void end3dsChunk(std::size_t start);

    void write3dsByte(std::uint8_t value) { bytes_.push_back(value); }
    void write3dsWord(std::uint16_t value);
    void write3dsDword(std::uint32_t value);
    void write3dsFloat(float value);
    // The name in code page 932 and its NUL; never cut. A name code page 932
    // cannot hold is written as the NUL alone.
    void write3dsString(const std::u16string& text);

    // A chunk 0x0011 with red, green and blue of a packed colour (red in the
    // low byte).
    void write3dsColorChunk(std::uint32_t colour);
    // A chunk 0x0031 with one float.
    void write3dsPercentageChunk(float value);
    // A chunk of one 16-bit value.
    void write3dsWordChunk(std::uint16_t id, std::uint16_t value);

    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// The prefix followed by the number in decimal ("PMESH%d", "LIGHT%d").
std::u16string numbered3dsName(const std::u16string& prefix, int number);

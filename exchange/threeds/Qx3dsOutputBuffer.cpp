/*
 * Appends 3DS data to one growing byte vector, in which chunks nest like brackets. begin3dsChunk
 * returns the offset of a header whose length is still zero, and end3dsChunk patches that header
 * once the content stands behind it. The colour, percentage and word chunk calls do both around
 * their value, so they can be used inside an open chunk. An inner chunk has to be ended before its
 * outer one.
 */
#include "exchange/threeds/Qx3dsOutputBuffer.h"

#include "exchange/common/QxCodePageText.h"
#include "exchange/threeds/Qx3dsChunkIds.h"

#include <cstring>
#include <limits>
#include <stdexcept>

std::size_t Qx3dsOutputBuffer::begin3dsChunk(std::uint16_t id) {
    // An offset, not a pointer, because later writes may reallocate the vector.
    const std::size_t start = bytes_.size();
    write3dsWord(id);
    write3dsDword(0);
    return start;
}

void Qx3dsOutputBuffer::end3dsChunk(std::size_t start) {
    // The 6-byte header counts too: a chunk holding one word has length 8.
    const std::size_t length = bytes_.size() - start;
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("3DS chunk too long");
    // The length field sits 2 bytes after the start, behind the id; 0x0102 is stored as 02 01 00
    // 00.
    for (int i = 0; i < 4; ++i)
        bytes_[start + 2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
}

void Qx3dsOutputBuffer::write3dsWord(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Qx3dsOutputBuffer::write3dsDword(std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Qx3dsOutputBuffer::write3dsFloat(float value) {
    std::uint32_t bits;
    // Copies the bit pattern: 1.0f goes out as 0x3F800000, where a cast would give 1.
    std::memcpy(&bits, &value, sizeof bits);
    write3dsDword(bits);
}

void Qx3dsOutputBuffer::write3dsString(const std::u16string& text) {
    if (const std::optional<std::string> bytes = wideToMultiByte(text)) {
        // A NUL inside the text would end the name early: the name ends there.
        for (const char c : *bytes) {
            if (c == '\0')
                break;
            bytes_.push_back(static_cast<std::uint8_t>(c));
        }
    }
    bytes_.push_back(0);
}

void Qx3dsOutputBuffer::write3dsColorChunk(std::uint32_t colour) {
    const std::size_t chunk = begin3dsChunk(Qx3dsChunk::colourBytes);
    write3dsByte(static_cast<std::uint8_t>(colour));
    write3dsByte(static_cast<std::uint8_t>(colour >> 8));
    write3dsByte(static_cast<std::uint8_t>(colour >> 16));
    end3dsChunk(chunk);
}

void Qx3dsOutputBuffer::write3dsPercentageChunk(float value) {
    const std::size_t chunk = begin3dsChunk(Qx3dsChunk::percentFloat);
    write3dsFloat(value);
    end3dsChunk(chunk);
}

void Qx3dsOutputBuffer::write3dsWordChunk(std::uint16_t id, std::uint16_t value) {
    const std::size_t chunk = begin3dsChunk(id);
    write3dsWord(value);
    end3dsChunk(chunk);
}

std::u16string numbered3dsName(const std::u16string& prefix, int number) {
    const std::string digits = std::to_string(number);
    std::u16string name = prefix;
    name.append(digits.begin(), digits.end());
    return name;
}

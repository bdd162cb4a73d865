#pragma once
// The parameter blocks functional materials and backgrounds hand their
// plug-ins: owned copies of the bytes, compared byte for byte.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// A copy of the bytes; null for no bytes or a size of 0 or less.
inline std::unique_ptr<std::uint8_t[]> copyParameterBlock(const void* bytes, int size) {
    if (!bytes || size <= 0) {
        return nullptr;
    }
    auto block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
    std::memcpy(block.get(), bytes, static_cast<std::size_t>(size));
    return block;
}

// Equal sizes and bytes; empty blocks of equal size are the same.
inline bool sameParameterBlock(const std::uint8_t* a, int sizeA, const std::uint8_t* b, int sizeB) {
    if (sizeA != sizeB) {
        return false;
    }
    if (sizeA <= 0 || a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    return std::memcmp(a, b, static_cast<std::size_t>(sizeA)) == 0;
}

#pragma once
// Digests that pin a result bit for bit: FNV-1a over the bytes of each value,
// and a mesh's counts with the hash, printed as the initialiser a test
// records.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace test_digest {

// The eight bytes of `value`, lowest first.
inline void mix(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
}

// The bits of a float or double, zero-extended.
template <typename T> std::uint64_t bitsOf(T value) {
    static_assert(sizeof(T) <= sizeof(std::uint64_t));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

struct MeshDigest {
    int vertices = 0;
    int edges = 0;
    int faces = 0;
    std::uint64_t hash = 0;
    bool operator==(const MeshDigest&) const = default;
};

inline std::string text(const MeshDigest& d) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{%d, %d, %d, 0x%016llxull}", d.vertices, d.edges, d.faces,
                  static_cast<unsigned long long>(d.hash));
    return buffer;
}

} // namespace test_digest

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Sorts n keys by their upper half (a Morton code of three axes of codeBits
// bits each; the item number in the lower half), stably, least significant
// digit first, radixBits bits a pass. scratch holds as many keys; the sorted
// keys end up in one of the two, which is returned.
template <int codeBits, int radixBits>
const std::uint64_t* sortMortonKeys(std::uint64_t* keys, std::uint64_t* scratch, std::size_t n) {
    constexpr int buckets = 1 << radixBits;
    for (int shift = 32; shift < 32 + 3 * codeBits; shift += radixBits) {
        std::size_t start[buckets] = {};
        for (std::size_t i = 0; i < n; ++i) {
            ++start[(keys[i] >> shift) & (buckets - 1)];
        }
        std::size_t sum = 0;
        for (std::size_t& s : start) {
            const std::size_t c = s;
            s = sum;
            sum += c;
        }
        for (std::size_t i = 0; i < n; ++i) {
            scratch[start[(keys[i] >> shift) & (buckets - 1)]++] = keys[i];
        }
        std::swap(keys, scratch);
    }
    return keys;
}

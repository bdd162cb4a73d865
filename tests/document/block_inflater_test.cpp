// The container's inflater accepts exactly the streams zlib's uncompress
// accepts, whichever library the build decodes with.

#include "document/QxBlockInflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<unsigned char> sampleBytes(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        // Runs and noise, so that the stream has both matches and literals.
        bytes[i] = static_cast<unsigned char>(i % 7 == 0 ? state >> 24 : i / 64);
    }
    return bytes;
}

std::vector<unsigned char> packed(const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> out(compressBound(bytes.size()));
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress(out.data(), &length, bytes.data(), bytes.size()), Z_OK);
    out.resize(length);
    return out;
}

struct StreamCase {
    const char* name;
    // Applied to a good stream of `sampleBytes(size)`.
    void (*damage)(std::vector<unsigned char>& stream);
    std::size_t capacity; // room offered to inflateUpTo; the exact size is 5000
    bool upTo;            // inflateUpTo accepts it
    bool exactly;         // inflateExactly(5000) accepts it
};

constexpr std::size_t size = 5000;

const StreamCase streamCases[] = {
    {"whole", [](std::vector<unsigned char>&) {}, size, true, true},
    {"room to spare", [](std::vector<unsigned char>&) {}, size + 100, true, true},
    {"one byte short of room", [](std::vector<unsigned char>&) {}, size - 1, false, true},
    {"bytes after the end", [](std::vector<unsigned char>& s) { s.push_back(0x55); s.push_back(1); },
     size, true, true},
    {"cut in the data", [](std::vector<unsigned char>& s) { s.resize(s.size() / 2); }, size, false,
     false},
    {"cut in the check value", [](std::vector<unsigned char>& s) { s.pop_back(); }, size, false,
     false},
    {"wrong check value", [](std::vector<unsigned char>& s) { s.back() ^= 1; }, size, false, false},
    {"wrong header", [](std::vector<unsigned char>& s) { s[0] = 0x79; }, size, false, false},
    {"empty", [](std::vector<unsigned char>& s) { s.clear(); }, size, false, false},
};

} // namespace

TEST(BlockInflater, AcceptsWhatUncompressAccepts) {
    const std::vector<unsigned char> bytes = sampleBytes(size);
    QxBlockInflater inflater;
    for (const StreamCase& c : streamCases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> stream = packed(bytes);
        c.damage(stream);
        // The reference: zlib's uncompress into the same room.
        std::vector<unsigned char> reference(c.capacity + 1);
        uLongf referenceLength = static_cast<uLongf>(c.capacity);
        const bool zlibAccepts = uncompress(reference.data(), &referenceLength, stream.data(),
                                            static_cast<uLong>(stream.size())) == Z_OK;
        EXPECT_EQ(zlibAccepts, c.upTo);

        std::vector<unsigned char> out(c.capacity + 1, 0xee);
        std::size_t produced = 0;
        EXPECT_EQ(inflater.inflateUpTo(out.data(), c.capacity, stream.data(), stream.size(),
                                       produced),
                  c.upTo);
        if (c.upTo) {
            ASSERT_EQ(produced, size);
            EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + size), bytes);
            EXPECT_EQ(out[c.capacity], 0xee); // nothing written past the room
        }

        std::vector<unsigned char> exact(size + 1, 0xee);
        EXPECT_EQ(inflater.inflateExactly(exact.data(), size, stream.data(), stream.size()),
                  c.exactly);
        if (c.exactly) {
            EXPECT_EQ(std::vector<unsigned char>(exact.begin(), exact.begin() + size), bytes);
        }
        EXPECT_EQ(exact[size], 0xee);
    }
    // A stream of one byte more or less than the size asked for.
    for (const std::size_t other : {size - 1, size + 1}) {
        const std::vector<unsigned char> stream = packed(sampleBytes(other));
        std::vector<unsigned char> exact(size + 1, 0xee);
        EXPECT_FALSE(inflater.inflateExactly(exact.data(), size, stream.data(), stream.size()));
        EXPECT_EQ(exact[size], 0xee);
    }
}

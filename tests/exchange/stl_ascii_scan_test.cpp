// The windowed, parallel facet scan of large ASCII STL files against the
// line reader's facet loop (QxStlReadBuffer + readStlAsciiFacets), which
// defines what a text file holds: both must give the same facets, bit for
// bit, whatever the line ends, blank lines, cut or NUL-holding lines, broken
// corner lines and unended last lines, and wherever windows, threads' parts
// and the line reader's refills fall.

#include "exchange/stl/QxStlAsciiFacetScan.h"
#include "exchange/stl/QxStlReadBuffer.h"
#include "exchange/stl/QxStlReader.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// unique_ptr does not call its deleter for a null pointer, so a failed open never reaches fclose,
// which must not be given null.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using MemoryFile = std::unique_ptr<std::FILE, FileCloser>;

// The stream reads the caller's string in place, so the string must outlive the returned file and
// must not be changed meanwhile. Both callers take the bytes by value and open the file
// afterwards, which gives the right order of destruction.
MemoryFile openBytes(std::string& bytes) {
    // fmemopen refuses an empty buffer on some C libraries: give it one byte
    // and read none of it.
    if (bytes.empty())
        return MemoryFile(std::fopen("/dev/null", "rb"));
    return MemoryFile(fmemopen(bytes.data(), bytes.size(), "rb"));
}

// Gives the reference result. The capacity is the size of the reader's buffer, so a small one
// moves the refills into the middle of lines and numbers. The facets arrive in batches and are
// joined in order; the second callback returns false to let the reading go on.
std::vector<Qx3DTriangle> byLineReader(std::string bytes, std::size_t capacity,
                                       bool* broken = nullptr) {
    MemoryFile file = openBytes(bytes);
    std::vector<Qx3DTriangle> out;
    QxStlReadBuffer buffer(file.get(), capacity);
    const bool read = readStlAsciiFacets(
        buffer,
        [&](std::vector<Qx3DTriangle>&& batch) {
            out.insert(out.end(), batch.begin(), batch.end());
        },
        [](std::uint64_t) { return false; }, broken);
    EXPECT_TRUE(read);
    return out;
}

std::vector<Qx3DTriangle> byScan(std::string bytes, const QxStlScanSizes& sizes,
                                 bool* broken = nullptr) {
    MemoryFile file = openBytes(bytes);
    // Starts with three stale triangles, so a scan that appended instead of clearing would fail
    // the comparison of sizes.
    std::vector<Qx3DTriangle> out(3); // cleared by the scan
    EXPECT_TRUE(scanStlAsciiFacets(
        file.get(), out, [](std::uint64_t) { return false; }, sizes, broken));
    return out;
}

// Compares bits because == takes -0 for 0 and no NaN for equal to itself. facetText with i = 0
// writes "-0e-3", where such a sign could get lost. The coordinates are copied to arrays so that
// nothing else in the point takes part.
bool sameBits(const Qx3DPoint& a, const Qx3DPoint& b) {
    const double x[3] = {a.x, a.y, a.z};
    const double y[3] = {b.x, b.y, b.z};
    return std::memcmp(x, y, sizeof x) == 0;
}

void expectSameFacets(const std::vector<Qx3DTriangle>& expected,
                      const std::vector<Qx3DTriangle>& got, const std::string& what) {
    // Must come before the loop, which indexes both vectors by the expected size. A failed ASSERT
    // leaves only this helper; the calling test goes on with its next combination.
    ASSERT_EQ(expected.size(), got.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(sameBits(expected[i].getVertex0(), got[i].getVertex0()) &&
                    sameBits(expected[i].getVertex1(), got[i].getVertex1()) &&
                    sameBits(expected[i].getVertex2(), got[i].getVertex2()))
            << what << ": facet " << i;
    }
}

// Compares both readers on `bytes` for several windows, parts and threads.
void expectScanMatches(const std::string& bytes, const std::string& what) {
    bool expectedBroken = false;
    // Seven bytes are less than most lines here, so nearly every line crosses a refill. The
    // comparison below with the full buffer shows first that the reference does not depend on
    // where refills fall.
    const std::vector<Qx3DTriangle> expected = byLineReader(bytes, 7, &expectedBroken);
    expectSameFacets(expected, byLineReader(bytes, kStlReadBufferBytes), what + " (one refill)");
    for (const int threads : {1, 3, 4}) {
        const QxParallelTeam::ScopedLimit limit(threads);
        // Each pair is the window's bytes and a part's bytes. The first has the smallest window
        // and one-byte parts, to ask for as many cuts as possible; 9000 and 700 put the borders at
        // odd places; 1 MiB takes a hand-made file in one window; the last is the default.
        for (const QxStlScanSizes sizes : {QxStlScanSizes{8192, 1}, QxStlScanSizes{9000, 700},
                                           QxStlScanSizes{1 << 20, 64}, QxStlScanSizes{}}) {
            const std::string where = what + ", " + std::to_string(threads) + " threads, window " +
                                      std::to_string(sizes.windowBytes) + ", part " +
                                      std::to_string(sizes.partBytes);
            // Starts as the opposite of the expected value, so a scan that never sets the flag
            // fails too.
            bool broken = !expectedBroken;
            expectSameFacets(expected, byScan(bytes, sizes, &broken), where);
            EXPECT_EQ(broken, expectedBroken) << where;
        }
    }
}

// The index goes into every corner, so a lost, doubled or misplaced facet shows up as different
// numbers. For i = 2 the corners are "2 0 0", "0 2.5 0" and "0 0 -2e-3", which covers a whole
// number, a fraction and an exponent.
std::string facetText(const char* end, int i) {
    const std::string n = std::to_string(i);
    return std::string("facet normal 0 0 1") + end + " outer loop" + end + "  vertex " + n +
           " 0 0" + end + "  vertex 0 " + n + ".5 0" + end + "  vertex 0 0 -" + n + "e-3" + end +
           " endloop" + end + "endfacet" + end;
}

std::string facets(const char* end, int count) {
    std::string out = std::string("solid s") + end;
    for (int i = 0; i < count; ++i)
        out += facetText(end, i);
    return out + "endsolid s" + end;
}

TEST(StlAsciiScanTest, HandMadeFilesReadAsTheLineReaderReadsThem) {
    // This line and longTail are longer than the 4095 characters kept of a line. cutNumber is
    // built on that limit: "vertex 1 2 " has 11 characters, 4084 zeros fill the line to 4095, and
    // the final 1 is the first character dropped.
    const std::string longBlank(5000, ' ');
    const std::string longTail = "  vertex 1 2 3" + std::string(5000, '7');
    // "1 2 0…01" cut to "1 2 0…0".
    const std::string cutNumber = "vertex 1 2 " + std::string(4095 - 11, '0') + "1";
    // Lines count by position: facet, loop, three corners, then the closing lines; blank ones are
    // skipped. A corner line with fewer than four fields ends the facets, so "v 7 8" before a NUL
    // gives none. In the last case "solidly" is no solid line and takes the facet line's place,
    // which puts "outer loop", with two fields, where a corner is due.
    const struct {
        const char* name;
        std::string bytes;
        // Written out by hand, so an error that both readers share is noticed as well.
        std::size_t facets;
    } cases[] = {
        {"empty", "", 0},
        {"header only", "solid x\n", 0},
        {"LF", facets("\n", 5), 5},
        {"CR", facets("\r", 5), 5},
        {"CR LF", facets("\r\n", 5), 5},
        {"LF CR makes blank lines", facets("\n\r", 5), 5},
        {"unended last line", "solid\nf\no\nv 1 2 3\nv 4 5 6\nv 7 8 9", 0},
        {"unended after the corners", "solid\nf\no\nv 1 2 3\nv 4 5 6\nv 7 8 9\ne", 1},
        {"blank lines and tabs", "\n \t\nsolid\n\n f\n\t\no\nv\t1 2\t3\n \nv 4 5 6\nv 7 8 9\n", 1},
        {"three fields end the facets",
         "solid\n" + facetText("\n", 0) + facetText("\n", 1) +
             "f\no\nvertex 1 2\nv 1 1 1\nv 2 2 2\ne\ne\n" + facetText("\n", 2),
         2},
        {"NUL cuts a line", "solid\nf\no\nv 1 2 3\nv 4 5 6\nv 7 8\0 9\ne\ne\n"s, 0},
        {"NUL makes a line blank", "solid\n\0f\nf\no\nv 1 2 3\nv 4 5 6\nv 7 8 9\n"s, 1},
        {"long blank line", "solid\n" + longBlank + "\nf\no\nv 1 2 3\nv 4 5 6\nv 7 8 9\n", 1},
        {"long corner line", "solid\nf\no\n" + longTail + "\nv 4 5 6\nv 7 8 9\n", 1},
        {"cut number", "solid\nf\no\n" + cutNumber + "\nv 4 5 6\nv 7 8 9\n", 1},
        {"extra fields", "solid\nf\no\nv 1 2 3 4 5\nv 4 5 6 x\nv 7 8 9\n", 1},
        {"words as numbers", "solid\nf\no\nv a b c\nv 4 5 6\nv 7 8 9\n", 1},
        {"two solids", facets("\n", 3) + facets("\n", 2), 5},
        {"three solids, CR LF, blank lines between", facets("\r\n", 2) + "\r\n \r\n" +
                                                          facets("\r\n", 1) + facets("\r\n", 4), 7},
        {"solids of any case and unnamed", "SOLID\n" + facetText("\n", 1) + "EndSolid\n \tsolid\t\n" +
                                               facetText("\n", 2) + "endsolid", 2},
        {"a solid line as the first line only", "endsolid\nsolid\n" + facetText("\n", 1), 1},
        {"a word that starts like solid", "solid\nsolidly\n" + facetText("\n", 1), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byLineReader(c.bytes, kStlReadBufferBytes).size(), c.facets) << c.name;
        expectScanMatches(c.bytes, c.name);
    }
}

// Lines over window borders: a file of many facets read through the smallest
// window, with every line end, plus a CR LF split by each window border.
TEST(StlAsciiScanTest, ManyWindowsAndParts) {
    // With LF a facet takes 97 bytes plus three for each digit of its index, so 2000 facets make
    // about 215,000 bytes, over 26 times the smallest window.
    for (const char* end : {"\n", "\r", "\r\n"})
        expectScanMatches(facets(end, 2000),
                          std::string("2000 facets, end ") + (end[0] == '\r' ? "CR" : "LF"));
    // A long line of each length around the window's, ended by CR LF.
    for (const std::size_t length : {8190u, 8191u, 8192u, 8193u, 16383u, 16384u, 20000u}) {
        // The fives lengthen the last number of the first corner. Even with length 8190 that line
        // has 8197 characters, more than the smallest window, so its start and its CR LF cannot be
        // in the same one.
        std::string text =
            "solid\r\nf\r\no\r\nv 1 2 3" + std::string(length, '5') + "\r\nv 4 5 6\r\nv 7 8 9\r\n";
        expectScanMatches(text + facets("\r\n", 30), "line of " + std::to_string(length));
    }
}

// Files made of random pieces: facets with random line ends, blank lines,
// broken, cut and NUL-holding lines, and a random tail.
TEST(StlAsciiScanTest, RandomFilesReadAsTheLineReaderReadsThem) {
    const char* const pieces[] = {"\n",   "\r",   "\r\n", " ",  "\t",    "v",    "vertex", "1",
                                  "-2.5", "3e-2", "x",    "\0", "facet", "\n\n", "\r\r\n",
                                  "endsolid r\n", "solid r\n", "\nsolid\n"};
    // The seed is part of the failure text, so a failing file can be built again from it.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::string bytes = "solid r\n";
        const int count = static_cast<int>(random() % 3000);
        for (int i = 0; i < count; ++i) {
            const int kind = static_cast<int>(random() % 100);
            // Of 100 draws 85 give a whole facet, 13 a loose piece and 2 a very long run. Pieces
            // can break the pattern at any place, and both readers must then stop at the same
            // facet.
            if (kind < 85) {
                const char* ends[] = {"\n", "\r", "\r\n"};
                bytes += facetText(ends[random() % 3], i);
            } else if (kind < 98) {
                const std::size_t p = random() % std::size(pieces);
                // Index 11 is the NUL. Made from a C string it would be empty and add nothing, so
                // it is built by length; the index must follow any change to the order of pieces.
                bytes += p == 11 ? std::string(1, '\0') : std::string(pieces[p]);
            } else {
                // Between 4000 and 12999 characters, so runs fall on both sides of the
                // 4095-character line limit and of the 8192-byte window.
                bytes += std::string(4000 + random() % 9000, random() % 2 ? ' ' : '9');
            }
        }
        // Drops up to 39 bytes, which often leaves the last line unended or cut in a number. The
        // text begins with eight fixed bytes, so the divisor is never 0 and at least one byte
        // remains.
        bytes.resize(bytes.size() - random() % std::min<std::size_t>(bytes.size(), 40));
        expectScanMatches(bytes, "seed " + std::to_string(seed));
    }
}

TEST(StlAsciiScanTest, StopAfterAWindowGivesFalse) {
    std::string bytes = facets("\n", 3000);
    MemoryFile file = openBytes(bytes);
    std::vector<Qx3DTriangle> out;
    std::vector<std::uint64_t> steps;
    EXPECT_FALSE(scanStlAsciiFacets(
        file.get(), out,
        [&](std::uint64_t consumed) {
            steps.push_back(consumed);
            // True asks the scan to stop, where the other tests return false. It must end after
            // this first call and report false, although most of the file is still unread.
            return true;
        },
        QxStlScanSizes{8192, 64}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_GT(steps[0], 0u);
    // The count is in bytes of the file and cannot exceed the one window read so far.
    EXPECT_LE(steps[0], 8192u);
}

} // namespace

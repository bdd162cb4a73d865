// Damaged STL files, binary and ASCII, from a fixed-seed corpus of
// mutations of valid files: cuts at many points, the count field set to 0,
// -1, maxima and near values, bytes flipped, numbers that are no numbers or
// beyond range, and lines of 10^6 characters. Every variant either reads
// one mesh or fails with nothing appended; no request exceeds the cap. A
// failed allocation anywhere in a read fails it with "メモリが不足しています。" and
// nothing appended.

#include "document/QxWqzFileIO.h"
#include "exchange/stl/QxStlReader.h"
#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"
#include "tests/exchange/stl_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using StlBytes = std::vector<std::uint8_t>;

// Reads one variant and checks the outcome; true when it read.
class StlHostileReader {
public:
    bool check(const StlBytes& bytes, const std::string& kind, std::size_t maxFaces) {
        const std::string path = folder_.file("hostile.stl");
        writeWholeFile(path, bytes);
        StlReadRun run(path, bytes.size());
        hostileAllocation::resetRecord();
        const bool read = readStlFile(run.context);
        EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u)
            << kind << ": largest request " << hostileAllocation::largestRequest();
        if (!read) {
            EXPECT_TRUE(run.batch.figures.empty()) << kind;
            // Only the damaged-file message may be said.
            EXPECT_LE(run.messages.size(), 1u) << kind;
            for (const auto& message : run.messages)
                EXPECT_EQ(message.text, wqzDamagedMessage) << kind;
            ++failures;
            return false;
        }
        EXPECT_TRUE(run.messages.empty()) << kind;
        ++reads;
        // A read of no facet appends nothing (the loader says so).
        EXPECT_LE(run.batch.figures.size(), 1u) << kind;
        if (run.figure() != nullptr) {
            EXPECT_LE(static_cast<std::size_t>(run.figure()->getMesh()->getFaceCount()), maxFaces) << kind;
        }
        return true;
    }

    int reads = 0;
    int failures = 0;

private:
    WqzTestFolder folder_;
};

StlBytes stlHostileCut(const StlBytes& valid, std::size_t length) {
    return StlBytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
}

// Cut points: every one of the first 100 bytes, then about 150 more.
std::vector<std::size_t> stlHostileCutPoints(std::size_t size) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < size; at += at < 100 ? 1 : 1 + size / 150)
        cuts.push_back(at);
    return cuts;
}

// A valid file's facets: a fan with varied numbers.
std::vector<StlCorners> stlHostileFacets() {
    std::vector<StlCorners> facets;
    for (int i = 0; i < 24; ++i)
        facets.push_back({Qx3DPoint(0, 0, 0), Qx3DPoint(std::cos(i * 0.26), std::sin(i * 0.26), 0.5 * i),
                          Qx3DPoint(std::cos(i * 0.26 + 0.26), std::sin(i * 0.26 + 0.26), -1e-3 * i)});
    return facets;
}

TEST(StlBinaryHostileFileTest, DamagedBinaryFilesReadOrFailCleanly) {
    const std::vector<StlCorners> facets = stlHostileFacets();
    const StlBytes valid = makeBinaryStl(facets);
    StlHostileReader reader;
    ASSERT_TRUE(reader.check(valid, "valid", facets.size()));

    // The count: 0, -1, maxima and neighbours; a count that claims the whole
    // file in 32 bits only.
    for (const std::uint32_t count : {0u, 0xffffffffu, 0x7fffffffu, 0x80000000u, 23u, 25u, 1u,
                                      85899346u + 24u}) {
        StlBytes bytes = valid;
        for (int i = 0; i < 4; ++i)
            bytes[80 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
        reader.check(bytes, "count " + std::to_string(count), facets.size() * 2);
    }
    // Cuts, and cuts whose count was set to fit the shorter file.
    for (const std::size_t cut : stlHostileCutPoints(valid.size())) {
        reader.check(stlHostileCut(valid, cut), "cut " + std::to_string(cut), facets.size());
        if (cut >= 84 && (cut - 84) % 50 == 0) {
            StlBytes fitted = stlHostileCut(valid, cut);
            const auto n = static_cast<std::uint32_t>((cut - 84) / 50);
            for (int i = 0; i < 4; ++i)
                fitted[80 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
            EXPECT_TRUE(reader.check(fitted, "fitted cut " + std::to_string(cut), n));
        }
    }
    // Corners that are no numbers or huge, and random flips.
    for (const std::uint32_t bits : {0x7fc00000u, 0x7f800000u, 0xff800000u, 0x7f7fffffu, 0x00000001u}) {
        StlBytes bytes = valid;
        for (std::size_t at = 96; at + 4 <= bytes.size(); at += 50 * 5 + 4)
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
        reader.check(bytes, "corner bits " + std::to_string(bits), facets.size());
    }
    std::mt19937 random(6010);
    for (int i = 0; i < 300; ++i) {
        StlBytes bytes = valid;
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < flips; ++k)
            bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        reader.check(bytes, "flip " + std::to_string(i), facets.size() * 2);
    }
    EXPECT_GT(reader.reads, 0);
    EXPECT_GT(reader.failures + reader.reads, 400);
}

TEST(StlAsciiHostileFileTest, DamagedTextFilesReadOrFailCleanly) {
    const std::vector<StlCorners> facets = stlHostileFacets();
    const std::string text = makeAsciiStl(facets, "\r\n");
    const StlBytes valid(text.begin(), text.end());
    StlHostileReader reader;
    ASSERT_TRUE(reader.check(valid, "valid", facets.size()));

    // A cut inside a facet fails the read as damaged; elsewhere the facets
    // before it read.
    for (const std::size_t cut : stlHostileCutPoints(valid.size()))
        reader.check(stlHostileCut(valid, cut), "cut " + std::to_string(cut), facets.size());

    // Lines of 10^6 characters at the start, inside a facet and at the end,
    // with and without blanks (one field of 10^6 characters, or 10^5 fields).
    const std::string longField(1'000'000, '7');
    std::string manyFields;
    for (int i = 0; i < 100'000; ++i)
        manyFields += "1e3 -";
    manyFields.resize(1'000'000, ' ');
    const std::string* const longLines[] = {&longField, &manyFields};
    for (const std::string* line : longLines)
        for (const std::size_t at : {std::size_t{0}, text.find("vertex"), text.size() / 2, text.size()}) {
            std::string damaged = text;
            damaged.insert(at, "vertex " + *line + "\r\n");
            reader.check(StlBytes(damaged.begin(), damaged.end()), "long line", facets.size() + 1);
        }

    // Numbers that are none, or beyond range, or the count-like maxima.
    for (const char* number : {"nan", "-inf", "1e999", "-1e-999", "4294967295", "-1", "0x1p3", "", "\t",
                               "1e", "--1", "1.7976931348623157e308"}) {
        std::string damaged = text;
        for (std::size_t at = damaged.find("vertex "); at != std::string::npos;
             at = damaged.find("vertex ", at + 40)) {
            const std::size_t end = damaged.find(' ', at + 7);
            damaged.replace(at + 7, end - at - 7, number);
        }
        reader.check(StlBytes(damaged.begin(), damaged.end()), std::string("number ") + number,
                     facets.size());
    }

    // Random flips, NUL bytes and lone line ends.
    std::mt19937 random(6011);
    const std::uint8_t specials[] = {0, '\r', '\n', ' ', '\t', '-', 'e', '.'};
    for (int i = 0; i < 300; ++i) {
        StlBytes bytes = valid;
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < flips; ++k) {
            const std::size_t at = random() % bytes.size();
            bytes[at] = random() % 2 == 0 ? specials[random() % std::size(specials)]
                                          : static_cast<std::uint8_t>(bytes[at] ^ (1 + random() % 255));
        }
        reader.check(bytes, "flip " + std::to_string(i), facets.size() + 3);
    }
    // Cuts and flips inside a facet now refuse the file as damaged.
    EXPECT_GT(reader.reads, 200);
    EXPECT_GT(reader.failures, 100);
}

// A failed allocation at any point of a read: "メモリが不足しています。" and
// nothing appended, never a partial mesh (or, for the worker's start, a whole
// read on the reader's thread); the reads after it are whole.
TEST(StlAllocationFailureTest, EveryFailedRequestFailsTheReadWithNothingAppended) {
    WqzTestFolder folder;
    const std::vector<StlCorners> facets = stlStrip(1500);
    for (const bool binary : {true, false}) {
        const std::string path = folder.file(binary ? "binary.stl" : "ascii.stl");
        if (binary) {
            writeWholeFile(path, makeBinaryStl(facets));
        } else {
            writeStlText(path, makeAsciiStl(facets));
        }
        int failed = 0;
        int wholeWithoutWorker = 0;
        for (long n = 1;; n += n < 40 ? 1 : n / 3) {
            StlReadRun run(path);
            hostileAllocation::failRequestAfter(n);
            const bool read = readStlFile(run.context);
            const bool struck = hostileAllocation::requestsLeft() <= 0;
            hostileAllocation::failRequestAfter(0);
            if (!struck) {
                // The read needed fewer requests: it is whole.
                ASSERT_TRUE(read);
                EXPECT_EQ(run.figure()->getMesh()->getFaceCount(), 1500);
                break;
            }
            if (read) {
                // Only the start of the pool's worker may fail without failing
                // the read: the pool then runs the jobs on the reader's thread,
                // and the mesh is whole.
                ++wholeWithoutWorker;
                EXPECT_EQ(run.figure()->getMesh()->getFaceCount(), 1500) << "request " << n;
                EXPECT_TRUE(run.messages.empty()) << "request " << n;
                continue;
            }
            ++failed;
            EXPECT_TRUE(run.batch.figures.empty()) << "request " << n;
            EXPECT_EQ(run.messages.size(), 1u) << "request " << n;
            if (!run.messages.empty()) {
                EXPECT_EQ(run.messages[0].text, u"メモリが不足しています。");
            }
        }
        EXPECT_GT(failed, 10) << binary;
        EXPECT_LE(wholeWithoutWorker, 2) << binary;
    }
}

} // namespace

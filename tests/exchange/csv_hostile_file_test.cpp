// Damaged and hostile CSV files: from small valid files, cuts at many
// points, random byte changes (fixed seed), fields of huge and odd numbers
// and lines of a million characters. Every variant reads or fails without a
// message, makes at most one figure per line, and never allocates a block
// beyond the cap.

#include "document/QxWqzFileIO.h"
#include "exchange/csv/QxCsvReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/materials/QxMaterial.h"
#include "tests/document/largest_allocation.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <random>
#include <string>
#include <vector>

namespace {

// No single block of a CSV read may come near this.
constexpr std::size_t kCsvAllocationCap = std::size_t{64} << 20;

class CsvHostileFiles {
public:
    void check(const std::string& bytes, const std::string& label) {
        const std::string path = writeExchangeFile(folder_, "hostile.csv", bytes);
        QxMaterial material(u"m");
        QxNativeReadBatch batch;
        std::vector<QxLoaderMessage> messages;
        std::any data;
        std::atomic<bool> stop{false};
        QxFileReadContext context{batch, path,     bytes.size(), "", nullptr, &stop,
                                  true,  messages, &material,    {}, data};
        bool result = false;
        {
            LargestAllocationProbe probe;
            result = readCsvFile(context);
            EXPECT_LT(probe.largest(), kCsvAllocationCap) << label;
        }
        (result ? reads : failures) += 1;
        // Only a refused file says why: that it is damaged.
        EXPECT_EQ(messages.size(), result ? 0u : messages.size()) << label;
        EXPECT_LE(messages.size(), 1u) << label;
        for (const auto& message : messages)
            EXPECT_EQ(message.text, wqzDamagedMessage) << label;
        const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        // A line over the length limit may give a record per 4094 characters.
        EXPECT_LE(batch.figures.size(), lines + 1 + bytes.size() / 4094) << label;
        if (!result) {
            EXPECT_TRUE(batch.figures.empty()) << label;
        }
    }

    int reads = 0;
    int failures = 0;

private:
    WqzTestFolder folder_;
};

TEST(CsvHostileFileTest, DamagedFilesReadOrFailCleanly) {
    ASSERT_TRUE(LargestAllocationProbe::available()) << "the test needs the sanitizer build";
    const std::vector<std::string> valid = {
        "1,2,3\r\n4.5,-6e2,7\r\n8 9 10\r\n",
        "0,0,0,1,1,1\r\n2,2,2,3,3,3\r\n",
        "0,0,0,1,0,0,0,1,0\n1,1,1,2,1,1,1,2,1\n",
    };
    CsvHostileFiles hostile;
    std::mt19937 random(2604);
    const char replacements[] = {'\0', '\r', '\n', ',', ' ', '\t', 'e', '-', '.', '\x83', 'x'};
    for (const std::string& file : valid) {
        for (std::size_t cut = 0; cut <= file.size(); ++cut)
            hostile.check(file.substr(0, cut), "cut");
        for (int i = 0; i < 300; ++i) {
            std::string bytes = file;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < changes; ++k) {
                const std::size_t at = random() % bytes.size();
                if (random() % 2 == 0)
                    bytes[at] = replacements[random() % sizeof replacements];
                else
                    bytes[at] = static_cast<char>(random() % 256);
            }
            hostile.check(bytes, "change");
        }
    }
    EXPECT_GT(hostile.reads, 0);
    EXPECT_GT(hostile.failures, 0);
}

TEST(CsvHostileFileTest, HugeNumbersAndMillionCharacterLines) {
    const std::string million(1000000, '9');
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"million digits", million + ",1,2\n3,4,5\n"},
        {"huge exponent", "1e999999999999,1e-999999999,-1e400\n"},
        {"million separators", std::string(1000000, ',') + "1,2,3\n"},
        {"million-character first line", std::string(1000000, 'a') + "\n1,2,3\n"},
        {"million-character later line", "1,2,3\n" + std::string(1000000, 'b') + "\n4,5,6\n"},
        {"million fields",
         [] {
             std::string s;
             for (int i = 0; i < 500000; ++i)
                 s += "1,";
             return s + "\n";
         }()},
        {"no line ends", std::string(1000000, '1')},
        {"lone carriage returns", "1,2,3\r4,5,6\r7,8,9\r"},
        {"nul bytes", std::string("1,2,3\n\0\0\0\n4,5,6\n", 16)},
        {"nan and inf", "nan,inf,-infinity\n"},
    };
    CsvHostileFiles hostile;
    for (const auto& c : cases)
        hostile.check(c.bytes, c.label);
}

} // namespace

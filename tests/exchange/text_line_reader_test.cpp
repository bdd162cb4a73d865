/*
 * Writes small text files, reads them back through QxTextLineReader and compares the lines with
 * lists worked out by hand. One helper drains a file under given options, so the table of line
 * ends and the length tests differ only in bytes, options and expected lines. The last test covers
 * which paths open at all.
 */
#include "exchange/common/QxTextLineReader.h"

#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A failed open comes back as one marker line, so it shows up as a mismatch in the caller's
// comparison. After the last line the reader must report no failure and have counted the file's
// full size, including line ends it dropped and text it cut.
std::vector<std::string> readAllLines(const std::string& path, QxTextLineOptions options) {
    QxTextLineReader reader(options);
    std::vector<std::string> lines;
    if (!reader.open(path))
        return {"<not opened>"};
    std::string line;
    while (reader.readLine(line))
        lines.push_back(line);
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.bytesRead(), reader.fileSize());
    return lines;
}

using LineReaderLines = std::vector<std::string>;
using LineReaderEnds = QxTextLineOptions::LineEnds;

// A line end closes a line and opens no new one, so "a\nb\n" gives two lines, while the "\r\r" of
// the mixed case gives an empty one. In the split case the CR is byte 65,536 and the LF the next,
// so a read of 64 KiB ends between them.
TEST(TextLineReaderTest, LineEndsOfTextModeAndOfAnySystem) {
    const struct {
        const char* label;
        std::string bytes;
        LineReaderEnds ends;
        bool keepLineEnd;
        LineReaderLines lines;
    } cases[] = {
        {"LF", "a\nb\n", LineReaderEnds::textMode, false, {"a", "b"}},
        {"CR LF folded", "a\r\nb\r\n", LineReaderEnds::textMode, false, {"a", "b"}},
        {"CR LF kept as LF", "a\r\nb", LineReaderEnds::textMode, true, {"a\n", "b"}},
        {"CR alone is text", "a\rb\n", LineReaderEnds::textMode, false, {"a\rb"}},
        {"CR ends a line", "a\rb\rc", LineReaderEnds::anyLineEnd, false, {"a", "b", "c"}},
        {"mixed ends",
         "a\r\nb\nc\r\rd",
         LineReaderEnds::anyLineEnd,
         false,
         {"a", "b", "c", "", "d"}},
        {"empty lines", "\n\nx", LineReaderEnds::textMode, false, {"", "", "x"}},
        {"no line end at the end", "last", LineReaderEnds::textMode, false, {"last"}},
        {"empty file", "", LineReaderEnds::textMode, false, {}},
        {"CR LF split over reads",
         std::string(65535, 'x') + "\r\ny",
         LineReaderEnds::textMode,
         false,
         {std::string(65535, 'x'), "y"}},
    };
    WqzTestFolder folder;
    for (const auto& c : cases) {
        QxTextLineOptions options;
        options.lineEnds = c.ends;
        options.keepLineEnd = c.keepLineEnd;
        EXPECT_EQ(readAllLines(writeExchangeFile(folder, "lines.txt", c.bytes), options), c.lines)
            << c.label;
    }
}

// The cap counts a kept LF: with 4, "abc\n" fits whole. With a cap of 3 and cutting, "abcdef"
// loses "def", and "abc" exactly fills the cap without leaving an empty line behind.
TEST(TextLineReaderTest, LongLinesAreSplitLikeFgetsOrCut) {
    WqzTestFolder folder;
    QxTextLineOptions fgets;
    fgets.keepLineEnd = true;
    fgets.maxLineLength = 4;
    // "abcd" fills the buffer: its LF comes alone, as fgets gives it.
    EXPECT_EQ(readAllLines(writeExchangeFile(folder, "a.txt", "abc\nabcd\nabcdefghij\n"), fgets),
              (LineReaderLines{"abc\n", "abcd", "\n", "abcd", "efgh", "ij\n"}));

    QxTextLineOptions cut;
    cut.maxLineLength = 3;
    cut.longLines = QxTextLineOptions::LongLines::cut;
    EXPECT_EQ(readAllLines(writeExchangeFile(folder, "b.txt", "abcdef\nxy\r\nabc\n"), cut),
              (LineReaderLines{"abc", "xy", "abc"}));

    // A line of a million characters never grows past the cap.
    QxTextLineReader reader(cut);
    ASSERT_TRUE(reader.open(writeExchangeFile(folder, "c.txt", std::string(1000000, '7') + "\nz")));
    std::string line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "777");
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "z");
    EXPECT_FALSE(reader.readLine(line));
}

TEST(TextLineReaderTest, OnlyRegularFilesOpen) {
    WqzTestFolder folder;
    QxTextLineReader reader;
    EXPECT_FALSE(reader.open(folder.path()));
    EXPECT_FALSE(reader.open(folder.file("missing.txt")));
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did so
    // would hang here instead of failing.
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(reader.open(fifo));
    // The same reader must still open a regular file after three refusals.
    EXPECT_TRUE(reader.open(writeExchangeFile(folder, "ok.txt", "12345")));
    EXPECT_EQ(reader.fileSize(), 5u);
}

} // namespace

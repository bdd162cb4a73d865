// Damaged files for every reader: from a small valid file, each header field
// set to 0, -1, one more and one less than its value and its type's maximum
// (signed and unsigned), the file cut short at many points, and bytes flipped
// at random (fixed seed). Every variant either reads or fails with the reader's messages, and
// a failure leaves the targets as they were.

#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

// Names an integer inside a file's bytes by place, width and byte order. Little-endian is the
// default, so {18, 4} means bytes 18 to 21, lowest first.
struct FuzzField {
    std::size_t offset;
    int size; // 1, 2 or 4 bytes
    bool bigEndian = false;
};

// Builds the value from its most significant byte down, so a little-endian field is walked from
// its last byte: 34 12 gives 0x12, then 0x1234. The range is not checked here; run() does that
// first.
std::uint64_t fuzzGet(const ImageBytes& b, const FuzzField& f) {
    std::uint64_t v = 0;
    for (int i = 0; i < f.size; ++i) {
        const std::size_t at = f.offset + static_cast<std::size_t>(f.bigEndian ? i : f.size - 1 - i);
        v = v << 8 | b[at];
    }
    return v;
}

void fuzzPut(ImageBytes& b, const FuzzField& f, std::uint64_t v) {
    for (int i = 0; i < f.size; ++i) {
        const std::size_t at = f.offset + static_cast<std::size_t>(f.bigEndian ? f.size - 1 - i : i);
        b[at] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Sends variants of one valid file through readImageFile() and holds each outcome to a fixed set
// of messages. The variants share one file name, rewritten before each read.
class ImageReaderFuzz {
public:
    ImageReaderFuzz(std::string extension, std::set<std::u16string> messages)
        : extension_(std::move(extension)), messages_(std::move(messages)) {}

    // Random flips leave the bytes of `steady` alone (the picture's size in a
    // format that reads a short file as complete, so that a flip cannot ask
    // for a huge picture that then reads).
    void run(const ImageBytes& valid, const std::vector<FuzzField>& fields, unsigned seed,
             const std::set<std::size_t>& steady = {}) {
        // The valid file reads.
        ASSERT_TRUE(check(valid, "valid")) << "the fixture itself must read";
        for (const FuzzField& f : fields) {
            // fuzzFind() gives the file's size when a marker is absent, so fields placed from it
            // can lie past the end; they are passed over rather than read out of range.
            if (f.offset + static_cast<std::size_t>(f.size) > valid.size())
                continue;
            const std::uint64_t value = fuzzGet(valid, f);
            // Shifting a 64-bit value by 64 is undefined, hence the separate case for 8 bytes. For
            // 2 bytes the mask is 0xFFFF and all >> 1 is 0x7FFF.
            const std::uint64_t all = f.size == 8 ? ~0ull : (1ull << (8 * f.size)) - 1;
            // For a value of 0, value - 1 wraps to 64 one bits; the mask below cuts that to the
            // field's width, 0xFFFF for 2 bytes.
            for (const std::uint64_t v : {std::uint64_t{0}, all, value + 1, value - 1, all >> 1}) {
                ImageBytes bytes = valid;
                fuzzPut(bytes, f, v & all);
                check(bytes, "field");
            }
        }
        // Lengths 0 to 64 are tried one by one to cover the start of the headers; after that the
        // step grows with the file, 11 for 970 bytes, which keeps the number of cuts bounded.
        for (std::size_t cut = 0; cut < valid.size(); cut += cut < 64 ? 1 : 1 + valid.size() / 97)
            check(ImageBytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut)), "cut");
        // The standard fixes mt19937's sequence for a seed, and plain remainders avoid
        // distributions, whose results may differ between libraries, so a failing variant comes
        // back on the next run.
        std::mt19937 random(seed);
        for (int i = 0; i < 400; ++i) {
            ImageBytes bytes = valid;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < flips; ++k) {
                const std::size_t at = random() % bytes.size();
                const auto mask = static_cast<std::uint8_t>(1 + random() % 255);
                if (!steady.count(at))
                    bytes[at] ^= mask;
            }
            check(bytes, "flip");
        }
    }

    int reads = 0;
    int failures = 0;

private:
    // Returns whether the file read; an empty message counts as success. The EXPECT checks let the
    // run go on to the next variant after a mismatch.
    bool check(const ImageBytes& bytes, const char* kind) {
        const std::string path = folder_.file("fuzz" + extension_);
        writeImageBytes(path, bytes);
        ImageTestTargets targets;
        const std::u16string message =
            imageErrorOf([&] { readImageFile(path, targets.image, targets.alpha); });
        if (message.empty()) {
            ++reads;
            EXPECT_FALSE(targets.image.isEmpty()) << kind;
            // Widened to 64 bits before multiplying, so a wrong, huge size fails here instead of
            // overflowing int.
            EXPECT_LE(std::int64_t{targets.image.width()} * targets.image.height(), std::int64_t{1} << 28);
            // Width 3 is the alpha plane the targets start with, so it stands for a file that
            // brought no alpha.
            if (!targets.alpha.isEmpty() && targets.alpha.width() != 3) {
                EXPECT_EQ(targets.alpha.width(), targets.image.width()) << kind;
                EXPECT_EQ(targets.alpha.height(), targets.image.height()) << kind;
            }
            return true;
        }
        ++failures;
        // A picture past the size caps is named with its size.
        const bool tooLarge = message.rfind(u"画像が大きすぎます。この画像は幅 ", 0) == 0;
        // The size message is matched by its beginning, because the digits after it vary with the
        // damage.
        EXPECT_TRUE(messages_.count(message) || tooLarge) << kind;
        EXPECT_TRUE(targets.untouched()) << kind;
        return false;
    }

    std::string extension_;
    std::set<std::u16string> messages_;
    ImageTestFolder folder_;
};

// In order: the file's format is wrong; the file cannot be opened. The library set below adds that
// the file ends midway and the picture is incomplete.
const std::set<std::u16string> kOwnReaderMessages = {u"ファイルの形式が違います。", u"ファイルが開けません。"};
const std::set<std::u16string> kLibraryReaderMessages = {
    u"ファイルの形式が違います。", u"ファイルが開けません。", u"ファイルが途中で終わっていて、画像が不完全です。"};

// A valid file of the given format written by the program.
ImageBytes fuzzFixture(const std::string& extension, bool withAlpha, bool greyscale = false) {
    ImageTestFolder folder;
    const std::string path = folder.file("fixture" + extension);
    QxGrayImage alpha;
    if (withAlpha) {
        alpha = QxGrayImage(6, 4);
        for (int i = 0; i < 4 * alpha.stride(); ++i)
            alpha.pixels()[i] = static_cast<std::uint8_t>(40 * i);
    }
    writeImageFile(path, imageTestPicture(6, 4), alpha, greyscale);
    return readImageBytes(path);
}

std::size_t fuzzFind(const ImageBytes& b, std::initializer_list<std::uint8_t> marker) {
    const auto at = std::search(b.begin(), b.end(), marker.begin(), marker.end());
    return static_cast<std::size_t>(at - b.begin());
}

TEST(BmpReaderFuzz, DamagedFilesReadOrFailCleanly) {
    const std::vector<FuzzField> fields = {{2, 4}, {10, 4}, {14, 4}, {18, 4}, {22, 4},
                                           {26, 2}, {28, 2}, {30, 4}, {34, 4}, {46, 4}};
    for (const bool grey : {false, true}) {
        // A flipped compression field names a kind of file not read.
        std::set<std::u16string> messages = kOwnReaderMessages;
        messages.insert(u"この形式のファイルは読み込めません。");
        ImageReaderFuzz fuzz(".bmp", messages);
        fuzz.run(fuzzFixture(".bmp", false, grey), fields, 53);
        EXPECT_GT(fuzz.failures, 0);
    }
}

TEST(TgaReaderFuzz, DamagedFilesReadOrFailCleanly) {
    // Run-length, colour-mapped: a run of 3 and two raw pixels.
    ImageBytes mapped = {0, 1, 9, 0, 0, 3, 0, 24, 0, 0, 0, 0, 5, 0, 1, 0, 8, 0x20};
    // Nine bytes of palette, three entries of three, come first. Then 0x82 repeats index 1 for
    // (0x82 & 0x7F) + 1 = 3 pixels, and 0x01 announces two raw indices, 2 and 0, which fills the
    // width of 5.
    mapped.insert(mapped.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x82, 1, 0x01, 2, 0});
    ImageBytes trueColour = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0};
    for (int i = 0; i < 16; ++i)
        trueColour.push_back(static_cast<std::uint8_t>(17 * i));
    const std::vector<FuzzField> fields = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 2},
                                           {7, 1}, {12, 2}, {14, 2}, {16, 1}, {17, 1}};
    for (const ImageBytes& valid : {mapped, trueColour}) {
        ImageReaderFuzz fuzz(".tga", kOwnReaderMessages);
        // Flips reach the picture's size too: a size the file cannot fill is
        // refused before the picture is made.
        fuzz.run(valid, fields, 54);
        EXPECT_GT(fuzz.failures, 0);
    }
}

TEST(PngReaderFuzz, DamagedFilesReadOrFailCleanly) {
    // Width and height, the five single-byte header settings, and the header chunk's length.
    // fuzzPut() leaves the chunk's checksum as it was, so a changed setting no longer matches it.
    const std::vector<FuzzField> fields = {{16, 4, true}, {20, 4, true}, {24, 1}, {25, 1},
                                           {26, 1},       {27, 1},       {28, 1}, {8, 4, true}};
    ImageReaderFuzz fuzz(".png", kLibraryReaderMessages);
    fuzz.run(fuzzFixture(".png", true), fields, 55);
    EXPECT_GT(fuzz.failures, 0);
}

TEST(JpegReaderFuzz, DamagedFilesReadOrFailCleanly) {
    const ImageBytes valid = fuzzFixture(".jpg", false);
    const std::size_t frame = fuzzFind(valid, {0xFF, 0xC0});
    const std::size_t scan = fuzzFind(valid, {0xFF, 0xDA});
    const std::size_t table = fuzzFind(valid, {0xFF, 0xC4});
    // Offsets count from the FF byte of each marker, so + 2 is the segment's big-endian length. In
    // the frame, + 5 is the height and + 7 the width.
    const std::vector<FuzzField> fields = {
        {frame + 2, 2, true}, {frame + 4, 1}, {frame + 5, 2, true}, {frame + 7, 2, true},
        {frame + 9, 1},       {frame + 10, 1}, {frame + 11, 1},    {frame + 12, 1},
        {scan + 2, 2, true},  {scan + 4, 1},   {scan + 5, 1},      {scan + 6, 1},
        {table + 2, 2, true}, {table + 4, 1},
    };
    ImageReaderFuzz fuzz(".jpg", kLibraryReaderMessages);
    fuzz.run(valid, fields, 56);
    EXPECT_GT(fuzz.failures, 0);
}

TEST(GifReaderFuzz, DamagedFilesReadOrFailCleanly) {
    const ImageBytes valid = fuzzFixture(".gif", false);
    // The four zeros are the picture's left and top, both 0; searching for them too keeps a lone
    // 0x2C in the colour table from being taken for the descriptor.
    const std::size_t image = fuzzFind(valid, {0x2C, 0, 0, 0, 0});
    const std::vector<FuzzField> fields = {
        {6, 2},         {8, 2},         {10, 1},        {11, 1},        {image + 1, 2},
        {image + 3, 2}, {image + 5, 2}, {image + 7, 2}, {image + 9, 1}, {image + 10, 1},
        {image + 11, 1},
    };
    ImageReaderFuzz fuzz(".gif", kLibraryReaderMessages);
    fuzz.run(valid, fields, 57);
    EXPECT_GT(fuzz.failures, 0);
}

TEST(TiffReaderFuzz, DamagedFilesReadOrFailCleanly) {
    const ImageBytes valid = fuzzFixture(".tif", true);
    ASSERT_GT(valid.size(), 8u);
    const std::size_t directory = imageLe32(valid, 4);
    std::vector<FuzzField> fields = {{2, 2}, {4, 4}, {directory, 2}};
    // Takes the low byte of the entry count, enough for fewer than 256 entries, and 0 if the
    // directory lies past the end.
    const std::size_t count = directory + 2 <= valid.size() ? valid[directory] : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are 12 bytes after a 2-byte count: tag, type at + 2, count at + 4, value or
        // offset at + 8. The tag itself is left alone here.
        const std::size_t entry = directory + 2 + 12 * i;
        fields.push_back({entry + 2, 2});
        fields.push_back({entry + 4, 4});
        fields.push_back({entry + 8, 4});
    }
    ImageReaderFuzz fuzz(".tif", kLibraryReaderMessages);
    fuzz.run(valid, fields, 58);
    EXPECT_GT(fuzz.failures, 0);
}

} // namespace

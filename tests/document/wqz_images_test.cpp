// Image pixel blocks, the JPEG thumbnail and the file dialog's preview.

#include "document/QxJpegCodec.h"
#include "document/QxWqzFileIO.h"
#include "geometry/QxImageBuffer.h"
#include "tests/document/largest_allocation.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The first channel depends on x, the second on y and the third on both, so exchanged axes or
// channels change the picture. Values above 255 wrap in the cast: x = 29 gives 261, stored as 5.
QxImageBuffer gradient(int width, int height) {
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 5),
                           static_cast<std::uint8_t>(x + y));
    return image;
}

// Keeps a freed array's writes from being left out.
const std::uint8_t* volatile dirtySink = nullptr;

// Compares the pixel bytes row by row and leaves out the padding at the end of each row, so two
// images with different padding still count as equal.
bool sameImage(const QxImageBuffer& a, const QxImageBuffer& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.pixels() + y * a.stride(), b.pixels() + y * b.stride(), a.width() * 3) != 0)
            return false;
    return true;
}

} // namespace

TEST(WqzImages, PixelBlocksRoundTripWithPaddedRows) {
    WqzTestFolder folder;
    const std::string path = folder.file("images.kme");
    // Rows are padded to multiples of 4 bytes: width 1 takes 3 bytes padded to 4, and width 13
    // takes 39 padded to 40. The gray rows below go from 5 to 8.
    const QxImageBuffer narrow = gradient(1, 4);
    const QxImageBuffer wide = gradient(13, 7);
    QxGrayImage gray(5, 3);
    for (int i = 0; i < 3; ++i)
        for (int x = 0; x < 5; ++x)
            gray.pixels()[i * gray.stride() + x] = static_cast<std::uint8_t>(40 * x + i);
    {
        QxWqzFileIO w(true);
        w.beginWriting();
        w.writeImagePixels(narrow);
        w.writeImagePixels(wide);
        w.writeGrayImagePixels(gray);
        w.finishWriting(path);
    }
    // A one-pixel-wide row has nothing to difference: the block holds the
    // pixels as they are.
    const auto stream = containerBlocks(readWholeFile(path)).at(0);
    // The file holds rows without padding, so the block unpacks to 4 × 3 = 12 bytes and not to the
    // 16 the image uses in memory. In the stream a 4-byte packed length comes first, then the zlib
    // data.
    std::vector<std::uint8_t> firstBlock(4 * 3);
    uLongf size = firstBlock.size();
    ASSERT_EQ(uncompress(firstBlock.data(), &size, stream.data() + 4, getLe32(stream.data())), Z_OK);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(std::memcmp(firstBlock.data() + 3 * y, narrow.pixels() + y * narrow.stride(), 3), 0);

    QxWqzFileIO r(true);
    r.openForReading(path);
    QxImageBuffer a, b;
    QxGrayImage g;
    // A block carries its packed length but not its dimensions. The caller passes width and
    // height, and must read the blocks in the order they were written.
    r.readImagePixels(a, 1, 4);
    r.readImagePixels(b, 13, 7);
    r.readGrayImagePixels(g, 5, 3);
    EXPECT_TRUE(sameImage(a, narrow));
    EXPECT_TRUE(sameImage(b, wide));
    EXPECT_EQ(g.stride(), 8);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(g.pixels() + i * g.stride(), gray.pixels() + i * gray.stride(), 5), 0);
}

// Rows are summed back several pixels a step with the rest byte by byte:
// every width around the step's five pixels, and a wide row, reads back
// exactly, whatever the bytes.
TEST(WqzImages, ColourRowsOfEveryWidthReadBackExactly) {
    WqzTestFolder folder;
    const std::string path = folder.file("widths.kme");
    // The widths lie just below, on and just above multiples of five, such as 4, 5, 6 and 9, 10,
    // 11, so the byte-by-byte rest takes different lengths, including none.
    const int widths[] = {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 15, 16, 17, 20, 21, 22, 31, 64, 333};
    std::vector<QxImageBuffer> images;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The top byte of
    // the state is used because the low bits of such a generator repeat after short periods; the
    // unsigned product wraps by definition.
    std::uint32_t state = 12345;
    for (const int width : widths) {
        QxImageBuffer image(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t c[3];
                for (auto& byte : c) {
                    state = state * 1664525u + 1013904223u;
                    byte = static_cast<std::uint8_t>(state >> 24);
                }
                image.setPixel(x, y, c[0], c[1], c[2]);
            }
        images.push_back(std::move(image));
    }
    {
        QxWqzFileIO w(true);
        w.beginWriting();
        for (const QxImageBuffer& image : images)
            w.writeImagePixels(image);
        w.finishWriting(path);
    }
    QxWqzFileIO r(true);
    r.openForReading(path);
    for (std::size_t i = 0; i < images.size(); ++i) {
        QxImageBuffer read;
        r.readImagePixels(read, widths[i], 3);
        EXPECT_TRUE(sameImage(read, images[i])) << "width " << widths[i];
    }
}

// Read images are not zeroed before the rows are inflated into them: the
// padding after each row still reads 0, over heap memory left dirty by an
// array of the same size just freed.
TEST(WqzImages, RowPaddingOfReadImagesIsZero) {
    WqzTestFolder folder;
    const std::string path = folder.file("padding.kme");
    struct Case {
        int width, height;
        bool gray;
    };
    // Each of these sizes leaves at least one padding byte per row: colour width 13 needs 39 of 40
    // bytes, gray width 5 needs 5 of 8.
    const Case cases[] = {{1, 5, false}, {5, 4, false}, {13, 9, false}, {333, 3, false},
                          {1, 6, true},  {5, 3, true},  {7, 8, true},   {330, 2, true}};
    {
        QxWqzFileIO w(true);
        w.beginWriting();
        // The writing loop and the reading loop run over the same table, which keeps the order of
        // blocks and the choice between colour and gray in step.
        for (const Case& c : cases) {
            if (c.gray) {
                QxGrayImage image(c.width, c.height);
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < c.width; ++x)
                        image.pixels()[y * image.stride() + x] = static_cast<std::uint8_t>(3 * x + y + 1);
                w.writeGrayImagePixels(image);
            } else {
                w.writeImagePixels(gradient(c.width, c.height));
            }
        }
        w.finishWriting(path);
    }
    QxWqzFileIO r(true);
    r.openForReading(path);
    for (const Case& c : cases) {
        const int channels = c.gray ? 1 : 3;
        // Rounds the row up to a multiple of 4: for 13 colour pixels, (39 + 3) / 4 × 4 = 40 in
        // integer arithmetic.
        const int stride = (c.width * channels + 3) / 4 * 4;
        {
            // The array has the size of the image about to be read and is freed at the closing
            // brace, before the image is allocated, so the allocator is likely to hand out the
            // same dirty memory. Storing the pointer in a volatile keeps the fill from being
            // optimised away.
            std::vector<std::uint8_t> dirty(static_cast<std::size_t>(stride) * c.height, 0xAB);
            dirtySink = dirty.data();
        }
        QxImageBuffer colour;
        QxGrayImage gray;
        const std::uint8_t* pixels = nullptr;
        if (c.gray) {
            r.readGrayImagePixels(gray, c.width, c.height);
            pixels = gray.pixels();
            ASSERT_EQ(gray.stride(), stride);
        } else {
            r.readImagePixels(colour, c.width, c.height);
            pixels = colour.pixels();
            ASSERT_EQ(colour.stride(), stride);
        }
        // Visits just the bytes from the end of the pixels to the end of the row; a leftover 0xAB
        // there means the padding was not cleared.
        for (int y = 0; y < c.height; ++y)
            for (int b = c.width * channels; b < stride; ++b)
                EXPECT_EQ(pixels[y * stride + b], 0)
                    << c.width << "x" << c.height << (c.gray ? " gray" : " colour") << ", row " << y;
    }
}

TEST(WqzImages, ImplausibleImageBlocksAreDamage) {
    WqzTestFolder folder;
    // A valid block of a 4 × 4 colour image.
    std::vector<std::uint8_t> pixels(4 * 4 * 3, 7);
    // compressBound gives the largest size the packed data can take. compress then replaces
    // packedLength with the real size, and only that many bytes go into the block.
    std::vector<std::uint8_t> packed(compressBound(pixels.size()));
    uLongf packedLength = packed.size();
    compress(packed.data(), &packedLength, pixels.data(), pixels.size());
    std::vector<std::uint8_t> block;
    putLe32(block, static_cast<std::uint32_t>(packedLength));
    block.insert(block.end(), packed.begin(), packed.begin() + packedLength);
    struct Case {
        const char* what;
        std::int64_t width, height;
    };
    // The block unpacks to 48 bytes. A size of 4 × 5 would need 60, while 100,000 × 100,000 would
    // need 30 billion, far beyond the roughly 1000-fold expansion zlib can reach. The dimensions
    // are 64-bit so that such sizes can be passed at all.
    const Case cases[] = {
        {"width 0", 0, 4},   {"negative height", 4, -1},       {"size other than the data", 4, 5},
        {"huge", 1 << 20, 1 << 20}, {"beyond zlib's expansion", 100000, 100000},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file("image.kme");
        writeWholeFile(path, makeContainer(block));
        QxWqzFileIO r(true);
        r.openForReading(path);
        QxImageBuffer image;
        try {
            r.readImagePixels(image, c.width, c.height);
            // Reached only when no exception was raised, which is itself the failure.
            ADD_FAILURE() << c.what;
        } catch (const QxException<int>& e) {
            EXPECT_EQ(e.code(), 1) << c.what;
            EXPECT_EQ(e.message(), std::u16string(wqzDamagedMessage)) << c.what;
        }
        // A refused block must leave the caller's image empty, not half filled or merely
        // allocated.
        EXPECT_TRUE(image.isEmpty()) << c.what;
    }
    const std::string path = folder.file("image.kme");
    writeWholeFile(path, makeContainer(block));
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxImageBuffer image;
    // The same block with its true size is accepted, so the refusals above came from the
    // dimensions and not from the data.
    r.readImagePixels(image, 4, 4);
    EXPECT_EQ(image.width(), 4);
}

TEST(WqzThumbnail, FitsTheLongerSideTo256AndReadsBackInThePreview) {
    WqzTestFolder folder;
    struct Case {
        int width, height, thumbWidth, thumbHeight;
    };
    // The longer side is brought to 256 and the other follows in proportion: 300 × 256 / 400 =
    // 192. Both orientations are tried, so the scale cannot be tied to the width.
    for (const Case c : {Case{400, 300, 256, 192}, Case{300, 400, 192, 256}}) {
        const std::string path = folder.file("thumb.kme");
        QxWqzFileIO w(true);
        w.beginWriting();
        // The title comes before the thumbnail and the memo after it, so the preview has to pass
        // over a chunk it does not return and read on once it has the picture.
        w.beginChunk(wqzChunkTitle);
        w.writeString(u"KalvenModeller");
        w.endChunk();
        w.writeThumbnail(gradient(c.width, c.height));
        w.beginChunk(wqzChunkMemo);
        w.writeString(u"メモ");
        w.endChunk();
        w.beginChunk(wqzChunkSettings);
        w.writeInt32(0);
        w.endChunk();
        w.finishWriting(path);

        std::unique_ptr<QxImageBuffer> image;
        std::unique_ptr<std::u16string> memo;
        QxWqzFileIO preview(false); // the preview always wants the product's magic
        ASSERT_TRUE(preview.readPreview(path, image, memo));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.thumbWidth);
        EXPECT_EQ(image->height(), c.thumbHeight);
        ASSERT_TRUE(memo);
        EXPECT_EQ(*memo, u"メモ");
    }
}

TEST(WqzThumbnail, PreviewRefusesOtherFilesAndBadThumbnails) {
    WqzTestFolder folder;
    std::unique_ptr<QxImageBuffer> image;
    std::unique_ptr<std::u16string> memo;

    const std::string old = folder.file("old.wqz");
    QxWqzFileIO w(false);
    w.beginWriting();
    w.writeInt32(1);
    w.finishWriting(old);
    QxWqzFileIO preview(true);
    // The preview reports a wrong magic or a missing file by returning false, where openForReading
    // raises an exception.
    EXPECT_FALSE(preview.readPreview(old, image, memo));
    EXPECT_FALSE(preview.readPreview(folder.file("missing.kme"), image, memo));

    // A thumbnail that claims another extension, and one that is not a JPEG.
    auto thumbnailChunk = [](const char* extension, std::vector<std::uint8_t> data) {
        // The tag 0x0910 is stored low byte first. The chunk length covers the three extension
        // letters as well as the data, hence the 3 added to it.
        std::vector<std::uint8_t> stream{0x10, 0x09};
        putLe32(stream, static_cast<std::uint32_t>(3 + data.size()));
        stream.insert(stream.end(), extension, extension + 3);
        stream.insert(stream.end(), data.begin(), data.end());
        return stream;
    };
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(encodeJpeg(gradient(8, 8), jpeg));
    // The first stream holds a good JPEG under the wrong extension, so the extension has to be
    // checked by itself. The others have the right extension, with data that is no JPEG or with
    // none.
    for (const auto& stream : {thumbnailChunk("png", jpeg), thumbnailChunk("jpg", {1, 2, 3, 4, 5}),
                               thumbnailChunk("jpg", {})}) {
        const std::string path = folder.file("bad-thumb.kme");
        writeWholeFile(path, makeContainer(stream));
        EXPECT_FALSE(preview.readPreview(path, image, memo));
        EXPECT_FALSE(image);
        EXPECT_FALSE(memo);
    }
    const std::string good = folder.file("good-thumb.kme");
    writeWholeFile(good, makeContainer(thumbnailChunk("jpg", jpeg)));
    // The reader that refused the earlier files is used again and must still work. A memo is not
    // required for success, so its pointer stays null here.
    ASSERT_TRUE(preview.readPreview(good, image, memo));
    EXPECT_EQ(image->width(), 8);
    EXPECT_FALSE(memo);
}

// The file dialog previews every file the user selects: a thumbnail chunk
// that claims more than any thumbnail can be, or more than the file holds,
// is refused without reserving what it claims.
TEST(WqzThumbnail, PreviewOfAHostileThumbnailReservesNothingLarge) {
    if (!LargestAllocationProbe::available())
        GTEST_SKIP() << "this build cannot watch allocations (build with KM_SANITIZE)";
    {
        // The probe sees what is allocated while it is armed.
        LargestAllocationProbe probe;
        // Checks the probe itself first, with an allocation of known size. The volatile write
        // keeps the compiler from dropping the array; if the probe saw nothing, the limit tested
        // below would hold for no reason.
        auto block = std::make_unique<std::uint8_t[]>(std::size_t{3} << 20);
        *static_cast<volatile std::uint8_t*>(block.get()) = 1;
        EXPECT_GE(probe.largest(), std::size_t{3} << 20);
    }
    WqzTestFolder folder;
    // Takes the claimed length and the number of zero bytes really present after the extension
    // separately. Zeros pack very tightly, so even the 3 MiB rows make small files.
    auto claiming = [](std::uint32_t length, std::size_t present) {
        std::vector<std::uint8_t> stream{0x10, 0x09};
        putLe32(stream, length);
        stream.insert(stream.end(), {'j', 'p', 'g'});
        stream.resize(stream.size() + present, 0);
        return stream;
    };
    // The rows cover a claim with almost nothing behind it, the largest value the 32-bit field can
    // hold, a claim partly backed by data, and one that is exact: 3 letters plus 3 MiB − 3 bytes.
    // The last must be refused although the stream really holds it.
    const struct {
        const char* what;
        std::vector<std::uint8_t> stream;
    } cases[] = {
        {"256 MiB claimed, nothing there", claiming(256u << 20, 2)},
        {"4 GiB claimed, nothing there", claiming(0xffffffffu, 2)},
        {"64 MiB claimed, 3 MiB there", claiming(64u << 20, 3u << 20)},
        {"3 MiB claimed and there", claiming(3u << 20, (3u << 20) - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("hostile.kme");
        writeWholeFile(path, makeContainer(c.stream));
        std::unique_ptr<QxImageBuffer> image;
        std::unique_ptr<std::u16string> memo;
        QxWqzFileIO preview(true);
        std::size_t largest = 0;
        {
            // The probe lives only around the call and its result is copied out before it ends, so
            // building the file is not measured. The limit of 2 MiB leaves room for two blocks of
            // 589,823 bytes yet lies below the smallest claim of 3 MiB.
            LargestAllocationProbe probe;
            EXPECT_FALSE(preview.readPreview(path, image, memo));
            largest = probe.largest();
        }
        EXPECT_FALSE(image);
        // The reader's own two block buffers are the largest things it needs.
        EXPECT_LE(largest, std::size_t{2} << 20);
    }
}

TEST(WqzThumbnail, JpegKeepsRowOrderAndRefusesOversizedImages) {
    // Bottom half red, top half blue in the capture's bottom-up rows.
    QxImageBuffer capture(16, 16);
    // Both corners belong to the rectangle, so rows 0 to 7 turn red and rows 8 to 15 blue.
    capture.fillRect(0, 0, 15, 7, 255, 0, 0);
    capture.fillRect(0, 8, 15, 15, 0, 0, 255);
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(encodeJpeg(capture, jpeg));
    QxImageBuffer decoded;
    ASSERT_TRUE(decodeJpeg(jpeg.data(), jpeg.size(), decoded));
    std::uint8_t r, g, b;
    // JPEG is lossy, so the colours are checked against wide limits, at rows 2 and 13, well away
    // from the edge between the halves. A flipped row order would exchange the two results.
    ASSERT_TRUE(decoded.getPixel(4, 2, r, g, b));
    EXPECT_GT(r, 200);
    EXPECT_LT(b, 60);
    ASSERT_TRUE(decoded.getPixel(4, 13, r, g, b));
    EXPECT_LT(r, 60);
    EXPECT_GT(b, 200);
    // The last argument limits the image size: 16 pixels exceed 8, so data that decoded a moment
    // ago is now refused.
    EXPECT_FALSE(decodeJpeg(jpeg.data(), jpeg.size(), decoded, 8));
    // Cut data must come back as an error or a whole image, never end the process.
    QxImageBuffer truncated;
    // Either outcome is accepted, since a decoder may fill in what is missing. If it reports
    // success, the image must have its full width.
    if (decodeJpeg(jpeg.data(), jpeg.size() / 2, truncated)) {
        EXPECT_EQ(truncated.width(), 16);
    }
}

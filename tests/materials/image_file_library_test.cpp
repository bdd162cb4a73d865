// PNG, JPEG, GIF and TIFF through their libraries: fixtures that the
// libraries write here (palette with transparency, 16 bits, grey, CMYK,
// interlacing, an alpha sample), and every writable format read back.

#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace {

// A palette PNG of w x h whose pixel (x, y), top row first, has index
// (x + y) % 3; entry i is (50 i, 60, 70) with alpha 255, 128, 0.
void writePalettePng(const std::string& path, int w, int h) {
    // libpng's simplified interface expects the structure zeroed and the version set before any
    // call; the other members describe the pixels handed over.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = 3;
    // Four bytes per entry in the order red, green, blue, alpha. Entry 2 is (100, 60, 70) with
    // alpha 0: it keeps a colour though it is fully transparent, and the test reading it back
    // expects that colour.
    const std::uint8_t map[12] = {0, 60, 70, 255, 50, 60, 70, 128, 100, 60, 70, 0};
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>((x + y) % 3);
    // The first 0 keeps the samples' depth, the second says that rows follow one another without
    // padding. A failed ASSERT returns from this helper alone, which is also why the helper
    // returns void; the calling test goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, map));
}

// A 16-bit RGB PNG whose samples are (r << 8 | 0x7F) for the 8-bit colour r.
void writeSixteenBitPng(const std::string& path, int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    // This format takes 16-bit samples in the machine's own byte order, so the values below are
    // plain integers and need no swapping for PNG's big-endian storage.
    image.format = PNG_FORMAT_LINEAR_RGB;
    std::vector<png_uint_16> samples(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Top row first: picture row y is buffer row h - 1 - y.
            const ImageTestColour c = imageTestColour(x, h - 1 - y);
            png_uint_16* s = &samples[static_cast<std::size_t>((y * w + x) * 3)];
            // The low byte 0x7F lets the test see how the depth is reduced. A red of 200 becomes
            // 0xC87F = 51327: the high byte is 200, and 51327 / 257 = 199.7 also rounds to 200,
            // but cutting that quotient off would give 199.
            s[0] = static_cast<png_uint_16>(c.red << 8 | 0x7F);
            s[1] = static_cast<png_uint_16>(c.green << 8 | 0x7F);
            s[2] = static_cast<png_uint_16>(c.blue << 8 | 0x7F);
        }
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, samples.data(), 0, nullptr));
}

// A JPEG of solid colour, w x h, from `components` samples per pixel.
void writeSolidJpeg(const std::string& path, int w, int h, J_COLOR_SPACE space, int components,
                    const std::vector<std::uint8_t>& pixel) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error handler has to be in place before jpeg_create_compress(), which can already report
    // through it. The standard handler ends the process on a fatal error, so nothing here checks
    // the return of the calls that follow.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = components;
    info.in_color_space = space;
    // Must come after in_color_space is set, because the defaults, the colour space of the file
    // among them, are chosen from it.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    // The picture is one colour, so a single row is built and handed over again for every
    // scanline.
    for (int x = 0; x < w; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    // next_scanline is moved on by jpeg_write_scanlines() itself, so the loop needs no counter of
    // its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing writes out what is still buffered and the end marker, so it has to come before the
    // file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// An interlaced 3 x 9 GIF: row y has colour index y % 4, entry i is
// (10 i, 20 i, 30 i); index 3 is transparent.
void writeInterlacedGif(const std::string& path) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[4];
    for (int i = 0; i < 4; ++i)
        colours[i] = {static_cast<GifByteType>(10 * i), static_cast<GifByteType>(20 * i),
                      static_cast<GifByteType>(30 * i)};
    // giflib wants a power of two as the number of entries; 4 fits the indices 0 to 3 that the
    // rows use.
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Chooses GIF89a, the version that defines the graphic control extension written below.
    EGifSetGifVersion(gif, true);
    ASSERT_EQ(EGifPutScreenDesc(gif, 3, 9, 2, 0, map), GIF_OK);
    // The first byte sets the transparency flag, the next two are a delay of 0, and the last names
    // index 3 as transparent.
    GifByteType control[4] = {1, 0, 0, 3};
    ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
    // The flag true only marks the picture as interlaced. giflib does not reorder lines, so the
    // loops below have to hand them over in the interlaced order.
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 3, 9, true, nullptr), GIF_OK);
    // The four interlace passes.
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    // For 9 rows the passes give 0 and 8, then 4, then 2 and 6, then 1, 3, 5 and 7: each row once.
    // The second line in the file is therefore picture row 8.
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < 9; y += steps[pass]) {
            GifPixelType line[3];
            for (GifPixelType& p : line)
                p = static_cast<GifPixelType>(y % 4);
            ASSERT_EQ(EGifPutLine(gif, line, 3), GIF_OK);
        }
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    // EGifPutScreenDesc() makes its own copy of the map, so this one still belongs to the function
    // and is freed here.
    GifFreeMapObject(map);
}

// An LZW TIFF, w x h, RGB plus an unassociated alpha sample: colours of the
// test picture, alpha 10 x + 40 y, top row first.
void writeAlphaTiff(const std::string& path, int w, int h) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Declares what the fourth sample means: alpha that has not been multiplied into the colours.
    // Without the tag a reader would know of an extra sample but not that it is alpha.
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const ImageTestColour c = imageTestColour(x, h - 1 - y);
            std::uint8_t* p = &row[static_cast<std::size_t>(x) * 4];
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
            // Uses the buffer's row, h - 1 - y, just as the colour does, so that the test can
            // expect 10 x + 40 y at buffer position (x, y). For 5 x 3 the largest value is 40 + 80
            // = 120, which fits a byte.
            p[3] = static_cast<std::uint8_t>(10 * x + 40 * (h - 1 - y));
        }
        ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0), 1);
    }
    // Closing writes the directory with the tags set above; the file cannot be read as a TIFF
    // before that.
    TIFFClose(tiff);
}

// GoogleTest makes a new fixture object for each test, so tests do not share a folder member.
// Within one test the loops may reuse a file name, each pass overwriting the last.
class LibraryImageFile : public ::testing::Test {
protected:
    ImageTestFolder folder;
};

TEST_F(LibraryImageFile, PalettePngWithTransparencyFillsColoursAndAlpha) {
    const std::string path = folder.file("palette.png");
    writePalettePng(path, 4, 3);
    QxImageBuffer image;
    QxGrayImage alpha;
    readImageFile(path, image, alpha);
    ASSERT_EQ(image.width(), 4);
    ASSERT_EQ(alpha.width(), 4);
    const std::uint8_t alphas[3] = {255, 128, 0};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The file was written top row first, while y here counts from the bottom, so buffer
            // row y is file row 2 - y. At (0, 0) that gives index 2: colour (100, 60, 70), alpha
            // 0.
            const int index = (x + (2 - y)) % 3;
            EXPECT_TRUE(sameImageColour(imageTestPixel(image, x, y),
                                        {static_cast<std::uint8_t>(50 * index), 60, 70}))
                << x << ',' << y;
            EXPECT_EQ(imageTestAlpha(alpha, x, y), alphas[index]);
        }
}

TEST_F(LibraryImageFile, SixteenBitPngKeepsTheHighBytes) {
    const std::string path = folder.file("deep.png");
    writeSixteenBitPng(path, 5, 3);
    // The targets start out filled, with an alpha plane 3 wide. Finding width 3 after a read of a
    // wider picture shows that the reader did not touch alpha.
    ImageTestTargets targets;
    readImageFile(path, targets.image, targets.alpha);
    ASSERT_EQ(targets.image.width(), 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_TRUE(sameImageColour(imageTestPixel(targets.image, x, y), imageTestColour(x, y)));
    EXPECT_EQ(targets.alpha.width(), 3) << "no alpha: the target stays";
}

TEST_F(LibraryImageFile, GreyAndCmykJpegsReadAsColourWithoutAlpha) {
    const std::string grey = folder.file("grey.jpg");
    writeSolidJpeg(grey, 16, 16, JCS_GRAYSCALE, 1, {120});
    ImageTestTargets targets;
    readImageFile(grey, targets.image, targets.alpha);
    ASSERT_EQ(targets.image.width(), 16);
    const ImageTestColour g = imageTestPixel(targets.image, 7, 7);
    // JPEG is lossy, so the level may be off by 2, but the channels must agree exactly: a tint
    // would show that grey was not spread evenly over them.
    EXPECT_NEAR(g.red, 120, 2);
    EXPECT_EQ(g.red, g.green);
    EXPECT_EQ(g.red, g.blue);
    EXPECT_EQ(targets.alpha.width(), 3) << "a JPEG never fills alpha";

    // Adobe CMYK stores inverted inks: full magenta and yellow is red.
    const std::string cmyk = folder.file("print.jpeg");
    // With inverted inks 255 means none: no cyan, full magenta, full yellow, no black. Taken as
    // plain ink amounts the same bytes would mean full cyan and full black, and the picture would
    // come out black, failing the check on red. The targets still hold the grey picture, so this
    // read also replaces one.
    writeSolidJpeg(cmyk, 16, 16, JCS_CMYK, 4, {255, 0, 0, 255});
    readImageFile(cmyk, targets.image, targets.alpha);
    const ImageTestColour r = imageTestPixel(targets.image, 3, 12);
    EXPECT_GT(r.red, 240);
    EXPECT_LT(r.green, 15);
    EXPECT_LT(r.blue, 15);
}

TEST_F(LibraryImageFile, InterlacedGifRowsComeInOrderWithItsTransparentIndex) {
    const std::string path = folder.file("rows.gif");
    writeInterlacedGif(path);
    QxImageBuffer image;
    QxGrayImage alpha;
    readImageFile(path, image, alpha);
    ASSERT_EQ(image.height(), 9);
    ASSERT_EQ(alpha.height(), 9);
    // Picture row 3 has index 3 and lies at buffer row 5, where alpha must be 0. If lines were
    // kept in file order, row 1 would show index 0, taken from picture row 8, instead of index 1.
    for (int row = 0; row < 9; ++row) {
        const int index = row % 4;
        const int y = 8 - row;
        EXPECT_TRUE(sameImageColour(imageTestPixel(image, 1, y),
                                    {static_cast<std::uint8_t>(10 * index),
                                     static_cast<std::uint8_t>(20 * index),
                                     static_cast<std::uint8_t>(30 * index)}))
            << row;
        EXPECT_EQ(imageTestAlpha(alpha, 1, y), index == 3 ? 0 : 255) << row;
    }
}

TEST_F(LibraryImageFile, LzwTiffWithAnAlphaSample) {
    const std::string path = folder.file("layer.tif");
    writeAlphaTiff(path, 5, 3);
    QxImageBuffer image;
    QxGrayImage alpha;
    readImageFile(path, image, alpha);
    ASSERT_EQ(image.width(), 5);
    ASSERT_EQ(alpha.width(), 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_TRUE(sameImageColour(imageTestPixel(image, x, y), imageTestColour(x, y)));
            EXPECT_EQ(imageTestAlpha(alpha, x, y), 10 * x + 40 * y);
        }
}

TEST_F(LibraryImageFile, WideTiffsAreWrittenInLzwStripsOfManyRows) {
    // Rows of 12 KB (and 16 KB with alpha): strips of one row each would
    // restart the coder 64 times; strips of about 256 KB hold many rows.
    const QxImageBuffer picture = imageTestPicture(4096, 64);
    // The plane is filled through stride(), since rows in memory may be further apart than the
    // width. Values past 255 wrap in the cast, and the comparison further down wraps the same way.
    QxGrayImage plane(4096, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4096; ++x)
            plane.pixels()[static_cast<std::size_t>(y * plane.stride() + x)] =
                static_cast<std::uint8_t>(x + 3 * y);
    // Both passes write the same path; the alpha pass replaces the file of the first. An empty
    // plane asks for a file of three samples.
    for (const bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha);
        const std::string path = folder.file("wide.tif");
        writeImageFile(path, picture, withAlpha ? plane : QxGrayImage(), false);
        TIFF* tiff = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tiff, nullptr);
        // The Defaulted calls also give a value when a tag is absent, so a missing compression tag
        // would show up as uncompressed and fail the check below.
        std::uint32_t rows = 0;
        std::uint16_t compression = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
        const tstrip_t strips = TIFFNumberOfStrips(tiff);
        TIFFClose(tiff);
        EXPECT_EQ(compression, COMPRESSION_LZW);
        // 256 KB is 262144 bytes. Rows of 4096 x 3 = 12288 bytes fit 21 times, rows of 4096 x 4 =
        // 16384 bytes exactly 16 times.
        EXPECT_EQ(rows, withAlpha ? 16u : 21u);
        // The 64 rows split into 21 + 21 + 21 + 1 without alpha and 16 x 4 with it, so the count
        // is 4 either way.
        EXPECT_EQ(strips, 4u);
        ImageTestTargets targets;
        readImageFile(path, targets.image, targets.alpha);
        ASSERT_EQ(targets.image.width(), 4096);
        ASSERT_EQ(targets.image.height(), 64);
        // Buffer row y is file row 63 - y. Row 0 is the single row of the last strip in the file
        // without alpha, row 21 is file row 42, the first of the third strip, and row 63 is the
        // top row of the file.
        for (const int y : {0, 20, 21, 63})
            for (const int x : {0, 1000, 4095}) {
                EXPECT_TRUE(sameImageColour(imageTestPixel(targets.image, x, y),
                                            imageTestPixel(picture, x, y)))
                    << x << ',' << y;
                if (withAlpha) {
                    EXPECT_EQ(imageTestAlpha(targets.alpha, x, y),
                              static_cast<std::uint8_t>(x + 3 * y));
                }
            }
    }
}

TEST_F(LibraryImageFile, WrittenTiffStripsReadBackSampleForSampleThroughTheLibrary) {
    // One pixel, odd widths, and rows of 12 KB / 16 KB whose last strip is
    // partial (21 + 21 + 8 rows; 15 + 15 + 10 with alpha).
    const struct {
        // Width 4097 makes an alpha row 16388 bytes, 4 more than at 4096, so a strip of 262144
        // bytes holds 15 whole rows rather than 16. Without alpha the row is 12291 bytes and 21
        // still fit.
        int width, height;
        bool withAlpha;
    } cases[] = {{1, 1, false}, {1, 1, true},     {3, 7, false},     {5, 2, true},
                 {4097, 50, false}, {4097, 40, true}, {1, 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << 'x' << c.height << (c.withAlpha ? " alpha" : ""));
        const QxImageBuffer picture = imageTestPicture(c.width, c.height);
        QxGrayImage plane(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                plane.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.stride()) +
                               static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(7 * x + 5 * y);
        const std::string path = folder.file("strips.tif");
        writeImageFile(path, picture, c.withAlpha ? plane : QxGrayImage(), false);
        // The file is first checked with libtiff and afterwards with readImageFile(), so that a
        // mistake made alike in the program's writer and reader cannot cancel itself out.
        TIFF* tiff = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tiff, nullptr);
        std::uint16_t samples = 0, predictor = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PREDICTOR, &predictor);
        // With this predictor the strips store differences between neighbouring pixels, taken
        // sample by sample. libtiff undoes it while reading, so the rows below hold plain values.
        EXPECT_EQ(predictor, PREDICTOR_HORIZONTAL);
        // An ASSERT, because samples sets the size of the row buffer and the step through it; with
        // alpha the loop reads s[3], which needs four samples per pixel.
        ASSERT_EQ(samples, c.withAlpha ? 4 : 3);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(c.width) * samples);
        // Mismatches are counted and reported once. A check per pixel could print over 200000
        // messages for the 4097 x 50 case.
        int wrong = 0;
        for (int fileRow = 0; fileRow < c.height; ++fileRow) {
            // Rows are read in ascending order, as LZW data has to be decoded from the start of
            // its strip.
            ASSERT_EQ(TIFFReadScanline(tiff, row.data(), static_cast<std::uint32_t>(fileRow), 0), 1);
            // The file's top row is the buffer's last.
            const int y = c.height - 1 - fileRow;
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* s = &row[static_cast<std::size_t>(x) * samples];
                const ImageTestColour want = imageTestColour(x, y);
                // The whole condition adds 0 or 1, so a pixel counts once however many of its
                // samples differ.
                wrong += s[0] != want.red || s[1] != want.green || s[2] != want.blue ||
                         (c.withAlpha && s[3] != imageTestAlpha(plane, x, y));
            }
        }
        TIFFClose(tiff);
        EXPECT_EQ(wrong, 0);
        ImageTestTargets targets;
        readImageFile(path, targets.image, targets.alpha);
        ASSERT_EQ(targets.image.width(), c.width);
        ASSERT_EQ(targets.image.height(), c.height);
        int misread = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                misread += !sameImageColour(imageTestPixel(targets.image, x, y), imageTestColour(x, y)) ||
                           (c.withAlpha && imageTestAlpha(targets.alpha, x, y) != imageTestAlpha(plane, x, y));
        EXPECT_EQ(misread, 0);
    }
}

TEST_F(LibraryImageFile, TiffStripsCodedTogetherAreTheStripsTheLibraryCodesOneByOne) {
    // Many strips (55 of 21 rows; 72 of 16 with alpha), coded at once: each
    // must hold its own rows' codes, as the library codes them alone.
    const int width = 4096, height = 1150;
    const QxImageBuffer picture = imageTestPicture(width, height);
    QxGrayImage plane(width, height);
    // x * y alone would repeat every 256 rows in a byte. The y / 21 term breaks that: rows 0 and
    // 256 differ by 12, so a strip holding rows from elsewhere would not match.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.stride()) +
                           static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * y + y / 21);
    for (const bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha);
        const int samples = withAlpha ? 4 : 3;
        const std::string path = folder.file("coded.tif");
        writeImageFile(path, picture, withAlpha ? plane : QxGrayImage(), false);
        TIFF* written = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(written, nullptr);
        std::uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(written, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        const tstrip_t strips = TIFFNumberOfStrips(written);
        // 1150 rows make 54 full strips of 21 and one of 16, or 71 full strips of 16 and one of 14
        // with alpha. The last strip is short in both files.
        EXPECT_EQ(strips, withAlpha ? 72u : 55u);
        // The same rows, one strip at a time through the library's coder.
        const std::string referencePath = folder.file("reference.tif");
        TIFF* reference = TIFFOpen(referencePath.c_str(), "w");
        ASSERT_NE(reference, nullptr);
        // The coded bytes can match only if everything that shapes them does: sample count,
        // predictor, compression and the rows per strip, which are taken from the written file.
        // All tags are set before the first strip goes out.
        TIFFSetField(reference, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
        TIFFSetField(reference, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
        TIFFSetField(reference, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(reference, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(reference, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(reference, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(reference, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(reference, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(reference, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        if (withAlpha) {
            const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(reference, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        const std::size_t rowBytes = static_cast<std::size_t>(width) * samples;
        // Holds one full strip and is refilled for each. The short last strip uses its front part,
        // and the byte count passed on keeps the leftover rows out.
        std::vector<std::uint8_t> rows(rowsPerStrip * rowBytes);
        for (tstrip_t strip = 0; strip < strips; ++strip) {
            const int top = static_cast<int>(strip * rowsPerStrip);
            // For strip 54 without alpha, top is 1134 and count is min(21, 16) = 16; reading 21
            // rows there would take y below 0.
            const int count = std::min(static_cast<int>(rowsPerStrip), height - top);
            for (int r = 0; r < count; ++r) {
                // Strips run from the top of the picture down and buffer rows from the bottom up:
                // row 0 of strip 0 is y = 1149.
                const int y = height - 1 - (top + r);
                std::uint8_t* out = rows.data() + static_cast<std::size_t>(r) * rowBytes;
                for (int x = 0; x < width; ++x, out += samples) {
                    const ImageTestColour c = imageTestColour(x, y);
                    out[0] = c.red;
                    out[1] = c.green;
                    out[2] = c.blue;
                    if (withAlpha)
                        out[3] = imageTestAlpha(plane, x, y);
                }
            }
            const auto bytes = static_cast<tmsize_t>(static_cast<std::size_t>(count) * rowBytes);
            // Returns the number of bytes taken, or -1 on failure, so comparing with the size
            // passed in catches both.
            ASSERT_EQ(TIFFWriteEncodedStrip(reference, strip, rows.data(), bytes), bytes);
        }
        TIFFClose(reference);
        // Opened again because the handle was for writing; closing it first put the directory with
        // the strips' places and sizes into the file.
        reference = TIFFOpen(referencePath.c_str(), "r");
        ASSERT_NE(reference, nullptr);
        int differing = 0;
        for (tstrip_t strip = 0; strip < strips; ++strip) {
            // This is the size of the coded strip as stored, not of its rows. Raw reads skip
            // decoding, so the comparison is between the LZW codes themselves.
            const auto size = static_cast<std::size_t>(TIFFRawStripSize(reference, strip));
            std::vector<std::uint8_t> want(size), got(size + 1);
            ASSERT_EQ(TIFFReadRawStrip(reference, strip, want.data(), static_cast<tmsize_t>(size)),
                      static_cast<tmsize_t>(size));
            // The order matters: sizes are compared first, then the read is checked, and the bytes
            // are looked at only if both agree. A strip adds 1 at most.
            differing += TIFFRawStripSize(written, strip) != static_cast<tmsize_t>(size) ||
                         TIFFReadRawStrip(written, strip, got.data(), static_cast<tmsize_t>(size)) !=
                             static_cast<tmsize_t>(size) ||
                         !std::equal(want.begin(), want.end(), got.begin());
        }
        TIFFClose(reference);
        TIFFClose(written);
        EXPECT_EQ(differing, 0);
        ImageTestTargets targets;
        readImageFile(path, targets.image, targets.alpha);
        ASSERT_EQ(targets.image.height(), height);
        int misread = 0;
        // A sample is enough after the exact comparison above. Steps of 7 still reach two rows of
        // any strip of 14 or more, so every strip, the short last ones included, is looked at.
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 3)
                misread += !sameImageColour(imageTestPixel(targets.image, x, y), imageTestColour(x, y)) ||
                           (withAlpha && imageTestAlpha(targets.alpha, x, y) != imageTestAlpha(plane, x, y));
        EXPECT_EQ(misread, 0);
    }
}

TEST_F(LibraryImageFile, EveryWritableFormatReadsBack) {
    const QxImageBuffer picture = imageTestPicture(7, 5);
    QxGrayImage plane(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            plane.pixels()[static_cast<std::size_t>(y * plane.stride() + x)] =
                static_cast<std::uint8_t>(30 * x + y);
    // The alpha plane is passed for every format, but only PNG and TIFF are expected to keep it.
    // GIF can be exact because 35 pixels have at most 35 colours, well within one palette. JPEG
    // gets a wide limit for single channels and a tight one for the mean.
    const struct {
        const char* name;
        int tolerance;      // per channel
        double meanLimit;   // mean error over the channels
        bool keepsAlpha;
    } cases[] = {{"a.bmp", 0, 0, false},  {"a.png", 0, 0, true},    {"a.tif", 0, 0, true},
                 {"a.tiff", 0, 0, true},  {"a.gif", 0, 0, false},   {"a.jpg", 64, 10, false},
                 {"a.jpeg", 64, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        writeImageFile(path, picture, plane, false);
        ImageTestTargets targets;
        readImageFile(path, targets.image, targets.alpha);
        ASSERT_EQ(targets.image.width(), 7);
        ASSERT_EQ(targets.image.height(), 5);
        double error = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const ImageTestColour got = imageTestPixel(targets.image, x, y);
                const ImageTestColour want = imageTestColour(x, y);
                EXPECT_NEAR(got.red, want.red, c.tolerance) << x << ',' << y;
                EXPECT_NEAR(got.green, want.green, c.tolerance) << x << ',' << y;
                EXPECT_NEAR(got.blue, want.blue, c.tolerance) << x << ',' << y;
                error += std::abs(got.red - want.red) + std::abs(got.green - want.green) +
                         std::abs(got.blue - want.blue);
                if (c.keepsAlpha) {
                    ASSERT_EQ(imageTestAlpha(targets.alpha, x, y), imageTestAlpha(plane, x, y));
                }
            }
        // 7 x 5 pixels of 3 channels make 105 values, so a limit of 10 allows a summed error of
        // 1050. It catches a shift of the whole picture that stays within the tolerance at each
        // pixel.
        EXPECT_LE(error / (7 * 5 * 3), c.meanLimit);
        if (!c.keepsAlpha) {
            EXPECT_EQ(targets.alpha.width(), 3);
        }
    }
}

TEST_F(LibraryImageFile, PngAlphaRules) {
    // An alpha plane of another size writes an opaque colour file.
    const std::string path = folder.file("opaque.png");
    writeImageFile(path, imageTestPicture(4, 4), QxGrayImage(3, 4), false);
    ImageTestTargets targets;
    readImageFile(path, targets.image, targets.alpha);
    EXPECT_EQ(targets.image.width(), 4);
    EXPECT_EQ(targets.alpha.width(), 3) << "opaque 24-bit file: alpha untouched";
    // Signature (8), chunk length and name (8), width and height (4 each) come before the bit
    // depth, which puts it at 24 and the colour type at 25.
    const ImageBytes bytes = readImageBytes(path);
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], 2) << "colour type RGB";

    // An alpha channel fills the target even when every value is 255.
    QxGrayImage opaque(4, 4);
    // Fills whole strides, any padding included, so no pixel of the plane can be other than 255.
    std::fill(opaque.pixels(), opaque.pixels() + 4 * opaque.stride(), std::uint8_t{255});
    writeImageFile(path, imageTestPicture(4, 4), opaque, false);
    readImageFile(path, targets.image, targets.alpha);
    ASSERT_EQ(targets.alpha.width(), 4);
    EXPECT_EQ(imageTestAlpha(targets.alpha, 2, 2), 255);
}

TEST_F(LibraryImageFile, ManyColoursGifIsQuantisedToOnePalette) {
    // Red and green together differ for each of the 4096 pixels, far more colours than the 256 a
    // GIF palette can hold. The largest values are 4 x 63 = 252 and 2 x 126 = 252, so nothing
    // wraps.
    QxImageBuffer rich(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            rich.setPixel(x, y, static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y),
                          static_cast<std::uint8_t>(2 * (x + y)));
    const std::string path = folder.file("rich.gif");
    writeImageFile(path, rich, QxGrayImage(), false);
    QxImageBuffer back;
    QxGrayImage alpha;
    readImageFile(path, back, alpha);
    ASSERT_EQ(back.width(), 64);
    // The plane was empty before the read and must stay so: reducing the colours must not bring in
    // a transparent index.
    EXPECT_TRUE(alpha.isEmpty());
    double error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const ImageTestColour c = imageTestPixel(back, x, y);
            error += std::abs(c.red - 4 * x) + std::abs(c.green - 4 * y);
        }
    // The mean runs over red and green, 8192 values; blue is left out of the sum and of the
    // divisor.
    EXPECT_LT(error / (64 * 64 * 2), 12.0);
}

TEST_F(LibraryImageFile, DamagedOrMissingFilesLeaveTheTargets) {
    // A file that opens but holds no picture is damaged, as the BMP and TGA
    // readers say; only a file that cannot be opened cannot be opened.
    for (const char* name : {"bad.png", "bad.jpg", "bad.gif", "bad.tif", "none.png", "none.jpg",
                             "none.gif", "none.tif"}) {
        SCOPED_TRACE(name);
        // Names beginning with "none" are never written, so opening them fails; the "bad" ones
        // exist but hold plain text.
        const bool missing = std::string(name).starts_with("none");
        if (!missing)
            writeImageBytes(folder.file(name), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
        ImageTestTargets targets;
        EXPECT_EQ(imageErrorOf([&] { readImageFile(folder.file(name), targets.image, targets.alpha); }),
                  missing ? u"ファイルが開けません。" : u"ファイルの形式が違います。");
        EXPECT_TRUE(targets.untouched());
    }
}

TEST_F(LibraryImageFile, AJpegCutAfterItsHeaderIsIncomplete) {
    const std::string path = folder.file("whole.jpg");
    writeImageFile(path, imageTestPicture(64, 64), QxGrayImage(), false);
    const ImageBytes whole = readImageBytes(path);
    // Cut a little way into the scan's data: the header and tables are there.
    const std::uint8_t startOfScan[] = {0xFF, 0xDA};
    const auto scan = std::search(whole.begin(), whole.end(), std::begin(startOfScan), std::end(startOfScan));
    ASSERT_NE(scan, whole.end());
    // With three components the scan header takes 14 bytes, marker included, so 20 leaves 6 bytes
    // of coded data: enough to start decoding, far too little for 64 x 64 pixels.
    const std::size_t cut = static_cast<std::size_t>(scan - whole.begin()) + 20;
    ASSERT_LT(cut, whole.size());
    writeImageBytes(folder.file("cut.jpg"), ImageBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    ImageTestTargets targets;
    EXPECT_EQ(imageErrorOf([&] { readImageFile(folder.file("cut.jpg"), targets.image, targets.alpha); }),
              u"ファイルが途中で終わっていて、画像が不完全です。");
    EXPECT_TRUE(targets.untouched());
    // The same data closed by an early end-of-picture marker is as
    // incomplete (no black rest taken for the picture).
    ImageBytes closed(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    // libjpeg meets data that ends early with a warning and fills in the rest, so it does not fail
    // by itself here; the reader has to turn the case into an error.
    closed.push_back(0xFF);
    closed.push_back(0xD9);
    writeImageBytes(folder.file("closed.jpg"), closed);
    ImageTestTargets early;
    EXPECT_EQ(imageErrorOf([&] { readImageFile(folder.file("closed.jpg"), early.image, early.alpha); }),
              u"ファイルが途中で終わっていて、画像が不完全です。");
    EXPECT_TRUE(early.untouched());
    // The whole file reads.
    ImageTestTargets read;
    readImageFile(path, read.image, read.alpha);
    EXPECT_EQ(read.image.width(), 64);
}

// Offset of the first image descriptor of the GIF bytes (after the screen
// descriptor and its global colour table).
std::size_t gifImageDescriptor(const ImageBytes& gif) {
    // 6 bytes of signature and 7 of screen descriptor. Byte 10 holds the flags: the top bit says
    // that a colour table follows, the low three bits n give it 2^(n + 1) entries of 3 bytes. With
    // n = 7 that is 768 bytes, so the next block starts at 781.
    std::size_t at = 13;
    if ((gif[10] & 0x80) != 0)
        at += 3u << ((gif[10] & 7) + 1);
    while (at < gif.size() && gif[at] == 0x21) { // extensions
        // Skips the introducer and the label. What follows is a chain of blocks, each a length
        // byte and that many bytes, ended by a length of 0; the inner loop stops on that 0 and the
        // increment after it steps past it.
        at += 2;
        while (at < gif.size() && gif[at] != 0)
            at += gif[at] + 1u;
        ++at;
    }
    // Can be at or past the end if the bytes run out, so the caller checks the range and the 0x2C
    // before writing.
    return at;
}

// Makes the width entry of a little-endian TIFF's first directory a LONG of
// `width`.
void setTiffWidth(ImageBytes& tiff, std::uint32_t width) {
    // "I" marks little-endian order, which the reads and writes below rely on. A failed ASSERT or
    // FAIL leaves only this helper, and the test then goes on with the bytes as they are.
    ASSERT_EQ(tiff[0], 'I');
    const std::uint32_t directory = imageLe32(tiff, 4);
    const std::uint32_t entries = tiff[directory] | std::uint32_t{tiff[directory + 1]} << 8;
    for (std::uint32_t e = 0; e < entries; ++e) {
        const std::size_t entry = directory + 2 + 12 * e;
        // Tag 256 is the picture's width. It may be stored as a SHORT, which ends at 65535, so the
        // type is changed as well to make room for 70000. A single LONG fits in the entry's last
        // four bytes, with no offset to follow.
        if ((tiff[entry] | tiff[entry + 1] << 8) == 256) {
            putImageLe16(tiff, entry + 2, 4); // LONG
            putImageLe32(tiff, entry + 4, 1);
            putImageLe32(tiff, entry + 8, width);
            return;
        }
    }
    FAIL() << "no width entry";
}

TEST_F(LibraryImageFile, PicturesPastTheSizeCapsAreSaidToBeTooLargeWithTheirSize) {
    // One format per case: declare changes the size that a valid 16 x 16 file claims without
    // adding pixels, and expected is the whole message. It says that the picture is too large,
    // gives its width and height, and then the limits: 65535 per side and 268435456 pixels in
    // total.
    struct Case {
        const char* name;
        std::function<void(ImageBytes&)> declare;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"huge.jpg",
         [](ImageBytes& jpeg) {
             // The frame header's height, then width: 65535 x 65535, past the pixel cap.
             const std::uint8_t startOfFrame[] = {0xFF, 0xC0};
             const auto frame =
                 std::search(jpeg.begin(), jpeg.end(), std::begin(startOfFrame), std::end(startOfFrame));
             ASSERT_NE(frame, jpeg.end());
             // Marker, segment length and precision take 5 bytes, so the four bytes from here are
             // height and width. All set to 0xFF they give 65535 each: the longest side allowed,
             // but over four thousand million pixels.
             const std::size_t at = static_cast<std::size_t>(frame - jpeg.begin()) + 5;
             for (std::size_t k = 0; k < 4; ++k)
                 jpeg[at + k] = 0xFF;
         },
         u"画像が大きすぎます。この画像は幅 65535 ピクセル、高さ 65535 ピクセルです。"
         u"読み込めるのは幅と高さが65535ピクセルまで、全体で268435456ピクセルまでの画像です。"},
        {"huge.bmp", [](ImageBytes& bmp) { putImageLe32(bmp, 18, 70000); },
         u"画像が大きすぎます。この画像は幅 70000 ピクセル、高さ 16 ピクセルです。"
         u"読み込めるのは幅と高さが65535ピクセルまで、全体で268435456ピクセルまでの画像です。"},
        {"huge.png", [](ImageBytes& png) { setPngDeclaredSize(png, 70000, 16); },
         u"画像が大きすぎます。この画像は幅 70000 ピクセル、高さ 16 ピクセルです。"
         u"読み込めるのは幅と高さが65535ピクセルまで、全体で268435456ピクセルまでの画像です。"},
        {"huge.gif",
         [](ImageBytes& gif) {
             // The screen and the picture inside it get the same size, so they do not contradict
             // each other. 40000 is within the limit per side; the product, 1600000000, is what
             // passes the total.
             putImageLe16(gif, 6, 40000);
             putImageLe16(gif, 8, 40000);
             const std::size_t at = gifImageDescriptor(gif);
             ASSERT_LT(at + 9, gif.size());
             ASSERT_EQ(gif[at], 0x2C);
             // The separator byte, left and top take 5 bytes, so width is at + 5 and height at +
             // 7.
             putImageLe16(gif, at + 5, 40000);
             putImageLe16(gif, at + 7, 40000);
         },
         u"画像が大きすぎます。この画像は幅 40000 ピクセル、高さ 40000 ピクセルです。"
         u"読み込めるのは幅と高さが65535ピクセルまで、全体で268435456ピクセルまでの画像です。"},
        {"huge.tif", [](ImageBytes& tiff) { setTiffWidth(tiff, 70000); },
         u"画像が大きすぎます。この画像は幅 70000 ピクセル、高さ 16 ピクセルです。"
         u"読み込めるのは幅と高さが65535ピクセルまで、全体で268435456ピクセルまでの画像です。"},
        {"huge.tga",
         [](ImageBytes& tga) {
             // 20000 x 20000 is 400000000 pixels, past the total of 268435456 with both sides well
             // within 65535.
             putImageLe16(tga, 12, 20000);
             putImageLe16(tga, 14, 20000);
         },
         u"画像が大きすぎます。この画像は幅 20000 ピクセル、高さ 20000 ピクセルです。"
         u"読み込めるのは幅と高さが65535ピクセルまで、全体で268435456ピクセルまでの画像です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string extension = imageFileExtension(c.name);
        const std::string small = folder.file("small" + extension);
        if (extension == ".tga") {
            // The program writes no Targa: an uncompressed 24-bit one of 16 x 16.
            ImageBytes tga(18, 0);
            tga[2] = 2;
            putImageLe16(tga, 12, 16);
            putImageLe16(tga, 14, 16);
            tga[16] = 24;
            // 18 bytes of header and 768 of pixels, exactly what type 2 at 24 bits needs for 16 x
            // 16.
            tga.resize(18 + 16 * 16 * 3, 100);
            writeImageBytes(small, tga);
        } else {
            writeImageFile(small, imageTestPicture(16, 16), QxGrayImage(), false);
        }
        ImageBytes bytes = readImageBytes(small);
        c.declare(bytes);
        writeImageBytes(folder.file(c.name), bytes);
        ImageTestTargets targets;
        EXPECT_EQ(imageErrorOf([&] { readImageFile(folder.file(c.name), targets.image, targets.alpha); }),
                  c.expected);
        EXPECT_TRUE(targets.untouched());
        // Under a caller's control too.
        QxImageReadControl control;
        // A new control for each case, so a tooLarge left over from an earlier one cannot satisfy
        // the check below.
        EXPECT_EQ(imageErrorOf([&] { readImageFile(folder.file(c.name), targets.image, targets.alpha, control); }),
                  c.expected);
        EXPECT_TRUE(control.tooLarge);
        EXPECT_TRUE(targets.untouched());
        // The unchanged picture reads.
        ImageTestTargets read;
        // Shows that the small file was readable before its size was changed, so the refusals
        // above come from the declared size.
        readImageFile(small, read.image, read.alpha);
        EXPECT_EQ(read.image.width(), 16);
    }
}

} // namespace

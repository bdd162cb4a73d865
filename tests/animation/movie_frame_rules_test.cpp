/*
 * Pins down the arithmetic and naming behind movie output: the interval as a scale and rate pair,
 * the scale-and-crop of a capture, the choice between movie and numbered pictures, and the
 * replaceable writer maker. The fitting tests draw a capture whose colours encode coordinates,
 * then compare the fitted frame with a plain resize of the same capture. That checks which pixels
 * are chosen without fixing how resizing blends them.
 */
#include "animation/QxMovieFrameRules.h"
#include "animation/QxMovieWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

namespace {

// The interval is scale / rate in seconds, over a power of ten and not reduced: 0.5 s stays 5 /
// 10. For 0.33334 s, 333 / 1000 is off by about 0.102 %, just too much, so 3333 / 10000 is taken.
TEST(MovieFrameRate, ShortestDecimalOfTheInterval) {
    struct Row {
        double seconds;
        std::int64_t scale;
        std::int64_t rate;
    };
    const Row rows[] = {
        {0.5, 5, 10}, {0.3, 3, 10}, {0.04, 4, 100}, {2.5, 25, 10}, {1.0, 1, 1},
        {0.1, 1, 10}, {0.125, 125, 1000},
        // The first fraction within 0.1 %: four places for 0.33334 s.
        {0.33334, 3333, 10000},
    };
    for (const Row& row : rows) {
        const QxMovieFrameRate r = movieFrameRate(row.seconds);
        EXPECT_EQ(r.scale, row.scale) << row.seconds;
        EXPECT_EQ(r.rate, row.rate) << row.seconds;
    }
}

// A capture whose pixel at column x carries x in its first byte and the row
// in its second.
QxImageBuffer movieRulesMarkedCapture(int width, int height) {
    QxImageBuffer image(width, height);
    // The casts wrap at 256, so column 256 carries the same byte as column 0. Wide captures
    // therefore serve for comparison with another image, not for reading a coordinate back.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x));
    return image;
}

TEST(MovieCaptureFit, CoversTheFrameAndCutsTheCentre) {
    // 1000 x 600 into 320 x 240: scaled by 2.5 to 400 x 240, columns 40 … 359.
    const QxImageBuffer capture = movieRulesMarkedCapture(1000, 600);
    QxImageBuffer frame;
    ASSERT_TRUE(fitCaptureToFrame(capture, 320, 240, frame));
    EXPECT_EQ(frame.width(), 320);
    EXPECT_EQ(frame.height(), 240);

    // The height ratio 600 / 240 = 2.5 is smaller than the width ratio 1000 / 320 = 3.125, so
    // dividing by it covers both sides. The surplus of 400 - 320 = 80 columns is cut evenly, 40 on
    // each side.
    QxImageBuffer scaled;
    ASSERT_TRUE(scaled.resize(capture, 400, 240));
    for (int x : {0, 1, 160, 319}) {
        for (int y : {0, 120, 239}) {
            std::uint8_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
            ASSERT_TRUE(frame.getPixel(x, y, r1, g1, b1));
            ASSERT_TRUE(scaled.getPixel(x + 40, y, r2, g2, b2));
            EXPECT_EQ(b1, b2) << x << "," << y;
            EXPECT_EQ(g1, g2) << x << "," << y;
        }
    }
}

TEST(MovieCaptureFit, ExactSizeUnchangedAndEmptySizesRefused) {
    const QxImageBuffer capture = movieRulesMarkedCapture(64, 32);
    QxImageBuffer frame;
    ASSERT_TRUE(fitCaptureToFrame(capture, 64, 32, frame));
    ASSERT_EQ(frame.width(), 64);
    // Whole rows are compared by stride, so an equal size has to give the same bytes, not merely
    // similar colours.
    EXPECT_TRUE(std::equal(frame.pixels(), frame.pixels() + frame.stride() * 32,
                           capture.pixels()));
    EXPECT_FALSE(fitCaptureToFrame(capture, 0, 32, frame));
    EXPECT_FALSE(fitCaptureToFrame(QxImageBuffer(), 10, 10, frame));
}

// Both ratios are 1.0375, which has no exact binary form, so a quotient that is 240 on paper can
// fall just below it and truncate to 239.
TEST(MovieCaptureFit, TruncatedScaleStillFillsTheFrame) {
    // 332 x 249 into 320 x 240: the scale 249 / 240 gives 320 x 239 after
    // truncation; the missing row takes the colour copied last.
    const QxImageBuffer capture = movieRulesMarkedCapture(332, 249);
    QxImageBuffer frame;
    ASSERT_TRUE(fitCaptureToFrame(capture, 320, 240, frame));
    ASSERT_EQ(frame.width(), 320);
    ASSERT_EQ(frame.height(), 240);
    QxImageBuffer scaled;
    ASSERT_TRUE(scaled.resize(capture, 320, 239));
    std::uint8_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
    for (int x : {0, 160, 319}) {
        ASSERT_TRUE(frame.getPixel(x, 238, r1, g1, b1));
        ASSERT_TRUE(scaled.getPixel(x, 238, r2, g2, b2));
        EXPECT_EQ(std::tie(r1, g1, b1), std::tie(r2, g2, b2)) << x;
    }
    // The expected colour is now the last pixel of the last scaled row. Both ends of row 239 must
    // show it, so the row is filled with one colour and is not a copy of row 238.
    ASSERT_TRUE(scaled.getPixel(319, 238, r2, g2, b2));
    for (int x : {0, 319}) {
        ASSERT_TRUE(frame.getPixel(x, 239, r1, g1, b1));
        EXPECT_EQ(std::tie(r1, g1, b1), std::tie(r2, g2, b2)) << x;
    }
}

TEST(MovieFileNames, MovieModeAndNumberedFrames) {
    struct Row {
        const char* path;
        bool movie;
        const char* fifth;
    };
    const Row rows[] = {
        {"anim", true, "anim5.bmp"},
        {"out/clip.AVI", true, "out/clip5.bmp"},
        {"frame.png", false, "frame5.png"},
        {"shots/frame.PNG", false, "shots/frame5.PNG"},
        {"movie.gif", false, "movie5.bmp"},
        {"a.b.Tga", false, "a.b5.Tga"},
        {"x.jpg", false, "x5.jpg"},
        {"x.jpeg", false, "x5.bmp"},
        // The dot is looked for in the file name only.
        {"my.dir/anim", true, "my.dir/anim5.bmp"},
        {"my.dir/anim.bmp", false, "my.dir/anim5.bmp"},
    };
    // The number goes before the last dot of the file name, and an extension that is not kept,
    // such as .gif or .jpeg, becomes .bmp. A kept extension retains its case.
    for (const Row& row : rows) {
        EXPECT_EQ(isMovieFileName(row.path), row.movie) << row.path;
        EXPECT_EQ(numberedFrameFileName(row.path, 5), row.fifth) << row.path;
    }
    EXPECT_EQ(numberedFrameFileName("movie.gif", 1), "movie1.bmp");
    EXPECT_EQ(numberedFrameFileName("movie.gif", 12), "movie12.bmp");
}

class MovieWriterProbe : public QxMovieWriter {
public:
    bool open(const std::string&, std::int64_t, std::int64_t, int, int) override { return true; }
    bool writeFrame(const QxImageBuffer&, int) override { return true; }
    bool close() override { return true; }
};

TEST(MovieWriterMaker, NoneUntilInstalled) {
    // Installing returns the maker that was there before; it is held here and put back at the end,
    // so that other tests in the process find it unchanged.
    const QxMovieWriterMaker previous = installMovieWriterMaker({});
    EXPECT_EQ(makeMovieWriter(), nullptr);
    installMovieWriterMaker([] { return std::make_unique<MovieWriterProbe>(); });
    EXPECT_NE(makeMovieWriter(), nullptr);
    installMovieWriterMaker(previous);
}

} // namespace

/*
 * Writes small movies with QxAviMovieWriter and checks them in two ways: through the probe, which
 * reports the stream and decodes the pictures, and by reading header fields straight from the
 * file's bytes. A movie takes open, then writeFrame with rising frame numbers, then close, and
 * each step reports failure through its result. A child process with a limit on file size stands
 * for a disk that fills up.
 */
#include "animation/QxAviMovieWriter.h"
#include "animation/QxMovieFrameRules.h"
#include "tests/animation/movie_probe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A picture whose pixel (x, y) carries x, y and the frame number in blue,
// green and red; row 0 is the bottom row.
QxImageBuffer aviWriterMarkedFrame(int width, int height, int frame) {
    // Each channel depends on one thing only, so a swapped colour, a flipped picture or a frame
    // out of order shows up as a different value. Red repeats from frame 13 on, where 260 is
    // stored as 4; the test that compares colours uses frames 0 to 2.
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<std::uint8_t>(frame * 20),
                           static_cast<std::uint8_t>(y * 3), static_cast<std::uint8_t>(x * 2));
    return image;
}

std::string aviWriterFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AviMovieWriter, FramesReadBackUprightWithTheirColours) {
    MovieProbeFolder folder;
    const std::string path = folder.file("clip.avi");
    // 37 columns: 111 bytes a row, padded to 112 in the file.
    const int width = 37, height = 24;
    {
        QxAviMovieWriter writer;
        ASSERT_TRUE(writer.open(path, 1, 10, width, height));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(writer.writeFrame(aviWriterMarkedFrame(width, height, i), i));
        writer.close();
        EXPECT_FALSE(writer.isOpen());
    }
    const auto stream = movieProbeStream(path);
    EXPECT_EQ(stream.at("codec_name"), "rawvideo");
    EXPECT_EQ(stream.at("width"), "37");
    EXPECT_EQ(stream.at("height"), "24");
    EXPECT_EQ(stream.at("nb_read_frames"), "3");
    EXPECT_EQ(stream.at("TAG:title"), "video");

    const std::vector<std::string> frames = movieProbeDecode(path, width, height);
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QxImageBuffer expected = aviWriterMarkedFrame(width, height, i);
        // The first two rows and the last, with columns at both edges, are enough to reveal a flip
        // or a slant from wrong row padding.
        for (int y : {0, 1, height - 1}) {
            for (int x : {0, 5, width - 1}) {
                std::uint8_t r = 0, g = 0, b = 0;
                expected.getPixel(x, y, r, g, b);
                // Decoded rows run top-down.
                const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
                // The decoded bytes run blue, green, red, with no padding between rows. Pixel (5,
                // 0) of the 37 x 24 picture is in the last decoded row, at (23 * 37 + 5) * 3 =
                // 2568.
                EXPECT_EQ(static_cast<std::uint8_t>(frames[i][at]), b) << i << " " << x << "," << y;
                EXPECT_EQ(static_cast<std::uint8_t>(frames[i][at + 1]), g);
                EXPECT_EQ(static_cast<std::uint8_t>(frames[i][at + 2]), r);
            }
        }
    }
}

TEST(AviMovieWriter, StreamHeaderAndBitmapFormat) {
    MovieProbeFolder folder;
    struct Row {
        double interval;
        long long scale; // in lowest terms, as the muxer stores them
        long long rate;
        const char* probed;
    };
    const Row rows[] = {
        {static_cast<double>(0.1f), 1, 10, "10/1"},
        {1.0 / 30.0, 333, 10000, "10000/333"},
        {0.5, 1, 2, "2/1"},
        {2.0, 2, 1, "1/2"},
    };
    int n = 0;
    for (const Row& row : rows) {
        const std::string path = folder.file("rate" + std::to_string(n++) + ".avi");
        const QxMovieFrameRate rate = movieFrameRate(row.interval);
        QxAviMovieWriter writer;
        ASSERT_TRUE(writer.open(path, rate.scale, rate.rate, 16, 8));
        ASSERT_TRUE(writer.writeFrame(aviWriterMarkedFrame(16, 8, 1), 0));
        writer.close();
        EXPECT_EQ(movieProbeStream(path).at("r_frame_rate"), row.probed) << row.interval;

        // Read only after close, once the writer has finished the file. The fields are then
        // checked at their byte offsets, independently of how the probe interprets them.
        const std::string bytes = aviWriterFileBytes(path);
        const std::string strh = movieProbeChunk(bytes, "strh");
        ASSERT_GE(strh.size(), 56u);
        EXPECT_EQ(strh.substr(0, 4), "vids");
        EXPECT_EQ(movieProbeLittle(strh, 20, 4), row.scale) << row.interval;
        EXPECT_EQ(movieProbeLittle(strh, 24, 4), row.rate) << row.interval;
        EXPECT_EQ(movieProbeLittle(strh, 40, 4), -1); // default quality
        EXPECT_EQ(movieProbeLittle(strh, 44, 4), 0);  // sample size
        EXPECT_EQ(movieProbeLittle(strh, 52, 2), 16); // frame right
        EXPECT_EQ(movieProbeLittle(strh, 54, 2), 8);  // frame bottom
        const std::string strf = movieProbeChunk(bytes, "strf");
        ASSERT_GE(strf.size(), 40u);
        EXPECT_EQ(movieProbeLittle(strf, 0, 4), 40);
        EXPECT_EQ(movieProbeLittle(strf, 4, 4), 16);
        EXPECT_EQ(movieProbeLittle(strf, 8, 4), 8); // positive: rows bottom-up
        EXPECT_EQ(movieProbeLittle(strf, 12, 2), 1);
        EXPECT_EQ(movieProbeLittle(strf, 14, 2), 24);
        EXPECT_EQ(movieProbeLittle(strf, 16, 4), 0); // no compression
        // Only the five letters are compared, so whatever follows the name in the chunk does not
        // matter.
        EXPECT_EQ(movieProbeChunk(bytes, "strn").substr(0, 5), "video");
    }
    // 1/30 s: 10000 / 333 frames per second.
    const QxMovieFrameRate thirtieth = movieFrameRate(1.0 / 30.0);
    EXPECT_EQ(thirtieth.rate, 10000);
    EXPECT_EQ(thirtieth.scale, 333);
}

TEST(AviMovieWriter, RefusesWhatItCannotWrite) {
    MovieProbeFolder folder;
    QxAviMovieWriter writer;
    EXPECT_FALSE(writer.open(folder.file("none/x.avi"), 1, 10, 8, 8));
    EXPECT_FALSE(writer.open(folder.file("zero.avi"), 1, 10, 0, 8));
    EXPECT_FALSE(writer.open(folder.file("zero.avi"), 0, 10, 8, 8));
    // The three refused opens must leave the writer closed, so a frame is refused too. The same
    // object then opens a good file, which shows that a failed open does not spoil it.
    EXPECT_FALSE(writer.writeFrame(aviWriterMarkedFrame(8, 8, 0), 0));
    ASSERT_TRUE(writer.open(folder.file("ok.avi"), 1, 10, 8, 8));
    // A frame 9 wide does not fit the 8-wide movie. The refusal must not use up number 0, which
    // the next call passes again with success; a second frame 0 after that is refused because the
    // number has not advanced.
    EXPECT_FALSE(writer.writeFrame(aviWriterMarkedFrame(9, 8, 0), 0));
    EXPECT_TRUE(writer.writeFrame(aviWriterMarkedFrame(8, 8, 0), 0));
    EXPECT_FALSE(writer.writeFrame(aviWriterMarkedFrame(8, 8, 0), 0));
    writer.close();
    EXPECT_EQ(movieProbeStream(folder.file("ok.avi")).at("nb_read_frames"), "1");
}

TEST(AviMovieWriter, NamesWithAColonAreFileNames) {
    MovieProbeFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The names must be passed bare: with a folder in front, "data:" and "file:" would no longer
    // start the string and could not be mistaken for a URL scheme. The current folder belongs to
    // the whole process, so it is restored before the results are checked.
    std::filesystem::current_path(folder.root);
    std::vector<bool> opened;
    for (const char* name : {"clip:1.avi", "data:x.avi", "file:y.avi"}) {
        QxAviMovieWriter writer;
        const bool open = writer.open(name, 1, 10, 8, 8);
        opened.push_back(open && writer.writeFrame(aviWriterMarkedFrame(8, 8, 0), 0) &&
                         writer.close());
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(opened, (std::vector<bool>{true, true, true}));
    for (const char* name : {"clip:1.avi", "data:x.avi", "file:y.avi"})
        EXPECT_EQ(movieProbeStream(folder.file(name)).at("nb_read_frames"), "1") << name;
}

// What a writer reported in a child process whose files may not grow past
// `limit` bytes (a disk that fills up): bit 0 the open, bit 1 every one of
// the 20 frames, bit 2 the close.
int aviWriterResultsWithin(const std::string& path, rlim_t limit) {
    // The size limit and the ignored signal stay in the child, so the test process is unaffected.
    // The child leaves through _exit, which runs no destructors or exit handlers and so does not
    // touch what it inherited from the test, such as the probe folder.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills a process that writes past its file size limit. Ignored,
        // the write fails with an error instead, which is what the writer has to notice.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &bound);
        int bits = 0;
        QxAviMovieWriter writer;
        if (writer.open(path, 1, 10, 16, 16)) {
            bits |= 1;
            bool frames = true;
            for (int i = 0; i < 20 && frames; ++i)
                frames = writer.writeFrame(aviWriterMarkedFrame(16, 16, i), i);
            bits |= frames ? 2 : 0;
            // The close is tried even after a frame failed, as its result must also be a failure
            // then.
            bits |= writer.close() ? 4 : 0;
        }
        ::_exit(bits);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that did not exit normally gives -1. That has every bit set, so it fails both the
    // comparison with 7 and the check that the close bit is clear.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AviMovieWriter, AFullDiskIsReportedAndAnEmptyFileRemoved) {
    MovieProbeFolder folder;
    const std::string whole = folder.file("whole.avi");
    // An unlimited run comes first: 7 = 1 + 2 + 4 means that each step succeeded, and the size of
    // its file sets the limits for the rows below.
    ASSERT_EQ(aviWriterResultsWithin(whole, RLIM_INFINITY), 7);
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(whole));
    struct Row {
        const char* name;
        rlim_t limit;
        bool opens;
        bool framesWritten;
        bool fileKept;
    };
    // With limit 0 the open fails and no file may stay behind. Half the size lets the open through
    // but not all 20 frames. One byte short lets each frame through, so the loss can be noticed
    // only at the close.
    const Row rows[] = {
        {"none.avi", 0, false, false, false},       // not even the header
        {"half.avi", size / 2, true, false, true},  // frames stop half way
        {"tail.avi", size - 1, true, true, true},   // the index at the end is lost
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.file(row.name);
        const int reported = aviWriterResultsWithin(path, row.limit);
        EXPECT_EQ((reported & 1) != 0, row.opens);
        EXPECT_EQ((reported & 2) != 0, row.framesWritten);
        // Whatever failed, the file is never reported complete.
        EXPECT_EQ(reported & 4, 0);
        EXPECT_EQ(std::filesystem::exists(path), row.fileKept);
    }
    // A device that takes nothing is refused at once and stays.
    QxAviMovieWriter writer;
    EXPECT_FALSE(writer.open("/dev/full", 1, 10, 8, 8));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST(AviMovieWriter, InstalledAsTheProgramsWriter) {
    // Emptied first, so the writer found below can only come from installAviMovieWriter and not
    // from an earlier installation.
    const QxMovieWriterMaker previous = installMovieWriterMaker({});
    installAviMovieWriter();
    const std::unique_ptr<QxMovieWriter> writer = makeMovieWriter();
    EXPECT_NE(dynamic_cast<QxAviMovieWriter*>(writer.get()), nullptr);
    installMovieWriterMaker(previous);
}

} // namespace

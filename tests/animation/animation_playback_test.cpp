/*
 * Drives recordings and playbacks by hand: a test sets the options and the host's frame, calls
 * OnRun to start, then calls OnTimer for each tick in place of a real timer. Frames end up in
 * movies or numbered pictures in the probe folder, or in an imageWriter function that a test plugs
 * in to collect pictures or to throw. Results are read from the files, from the host's recorded
 * calls and from the prompts. OnRun is a toggle: called while a run is playing, it stops that run,
 * so the order of calls decides what a test exercises.
 */
#include "animation/QxAviMovieWriter.h"
#include "animation/QxMovieFrameRules.h"
#include "animation/QxMovieWriter.h"
#include "geometry/QxException.h"
#include "geometry/QxMemoryBudget.h"
#include "tests/animation/movie_probe.h"
#include "tests/animation/playback_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A 64 x 48 main-view picture whose columns carry their x in red.
QxImageBuffer playbackTestCapture(int width = 64, int height = 48) {
    // Green carries the row, which is what the cropping test reads back. Red wraps in wide
    // pictures, since column 86 gives 258 and is stored as 2, so a red value identifies a column
    // only up to column 85.
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y),
                           40);
    return image;
}

// Adds a real AVI writer and a usable capture to the playback fixture. The writer maker is shared
// by the whole program, so the one found at the start is kept in previousWriter and put back in
// the destructor; otherwise one test's writer would leak into the next.
class AnimationPlaybackTest : public PlaybackDocumentFixture {
protected:
    // Installing an empty maker is how the current one is obtained, because the call returns what
    // it replaces. That has to happen before installAviMovieWriter, or the AVI maker itself would
    // be saved as the previous one.
    AnimationPlaybackTest() : previousWriter(installMovieWriterMaker({})) {
        installAviMovieWriter();
        views.capture = playbackTestCapture();
    }
    ~AnimationPlaybackTest() override { installMovieWriterMaker(previousWriter); }

    // Only sets the options; the caller still has to call OnRun. The name is widened one char at a
    // time, which is right for ASCII paths but would garble a multi-byte one.
    void recordAviTo(const std::string& name) {
        playback->saveMovie = true;
        playback->writeAvi = true;
        playback->outputFileName = std::u16string(name.begin(), name.end());
    }

    MovieProbeFolder movies;
    QxMovieWriterMaker previousWriter;
};

TEST_F(AnimationPlaybackTest, DefaultMovieFileOnTheDesktop) {
    const std::string expected = root.path() + "/Animation.avi";
    EXPECT_EQ(playback->outputFileName, std::u16string(expected.begin(), expected.end()));
    QxAnimationPlayback bare(views, host);
    EXPECT_EQ(bare.outputFileName, u"Animation.avi");
    // EXPECT_STREQ takes char strings, so the UTF-16 text is compared byte by byte up to the first
    // zero byte. Both characters, U+5B9F and U+884C, have two nonzero bytes, so the whole label is
    // compared; an ASCII letter, with its zero high byte, would end the comparison early.
    EXPECT_STREQ(reinterpret_cast<const char*>(bare.runButtonText()),
                 reinterpret_cast<const char*>(u"実行"));
}

TEST_F(AnimationPlaybackTest, RecordingFromFrame40WritesFrames40To100AndRestores) {
    const std::string path = movies.file("take.avi");
    recordAviTo(path);
    // Deliberately out of step with frame 40, whose own position would be 39 / 99, about 0.39.
    // Getting exactly 0.25 back at the end shows that the saved position is restored, not one
    // worked out from the starting frame.
    document->setAnimationPositionValue(0.25f);
    host.frame = 40;
    playback->OnRun();
    ASSERT_TRUE(playback->playing);
    EXPECT_EQ(std::u16string(playback->runButtonText()), u"中止");
    EXPECT_FALSE(playback->isSettingsEnabled());
    EXPECT_FALSE(host.commandsEnabled);
    EXPECT_TRUE(views.called("resetToDefaultInteraction"));
    EXPECT_EQ(host.startPosition, 0.25f);
    // A recording ticks every 100 ms whatever the user's interval.
    EXPECT_EQ(host.timerMilliseconds, 100);
    // The user's interval is replaced for the length of the recording, so it must be put back when
    // the run ends; the check for 0.5 after the ticks covers that.
    EXPECT_EQ(views.animation.frameInterval, QxAnimationPlayback::recordingInterval);

    // Both ends are recorded: 100 - 40 + 1 = 61 ticks, one frame for each.
    EXPECT_EQ(tickToEnd(), 61);
    EXPECT_FALSE(playback->playing);
    EXPECT_TRUE(host.commandsEnabled);
    EXPECT_EQ(host.timerMilliseconds, -1);
    EXPECT_EQ(views.animation.frameInterval, 0.5);
    EXPECT_EQ(document->getAnimationPosition(), 0.25f);
    // Moving through the animation and back must not leave an undo step behind.
    EXPECT_EQ(historySize(), historyAtStart);
    EXPECT_FALSE(playback->stoppedByUser);
    EXPECT_FALSE(playback->runAborted);
    for (int period : host.timerPeriods)
        EXPECT_EQ(period, 100);

    // The rate in the file follows the user's 0.5 s, so 2 frames per second, and not the 100 ms
    // tick used while recording. The 64 x 48 capture has been reduced to the 32 x 24 movie size.
    const auto stream = movieProbeStream(path);
    EXPECT_EQ(stream.at("nb_read_frames"), "61");
    EXPECT_EQ(stream.at("width"), "32");
    EXPECT_EQ(stream.at("height"), "24");
    EXPECT_EQ(stream.at("r_frame_rate"), "2/1");
}

TEST_F(AnimationPlaybackTest, MovieRateComesFromTheUsersInterval) {
    struct Row {
        double interval;
        const char* rate;
    };
    // 0.1f widened to double is slightly more than 0.1, yet it must still give exactly 10/1. In
    // ten-thousandths of a second 1/30 is 333.33, and the expected 10000/333 keeps the whole 333.
    const Row rows[] = {{static_cast<double>(0.1f), "10/1"},
                        {1.0 / 30.0, "10000/333"},
                        {0.5, "2/1"},
                        {2.0, "1/2"}};
    views.animation.frameCount = 2;
    int n = 0;
    for (const Row& row : rows) {
        const std::string path = movies.file("rate" + std::to_string(n++) + ".avi");
        recordAviTo(path);
        views.animation.frameInterval = row.interval;
        // Each round starts again at the first of two frames, which is why two frames are expected
        // in each file.
        host.frame = 1;
        playback->OnRun();
        tickToEnd();
        EXPECT_EQ(views.animation.frameInterval, row.interval);
        const auto stream = movieProbeStream(path);
        EXPECT_EQ(stream.at("r_frame_rate"), row.rate) << row.interval;
        EXPECT_EQ(stream.at("nb_read_frames"), "2") << row.interval;
    }
}

TEST_F(AnimationPlaybackTest, NumberedImagesUseAnimationFramesAndTheFileNameOnly) {
    struct Row {
        const char* name;
        int from;
        int count;
        std::vector<const char*> expected;
    };
    std::filesystem::create_directories(movies.root / "my.dir");
    // The number put into the name is the animation frame, not a count from the start of the run:
    // starting at 40 of 42 gives take40 to take42. A .jpeg name and a name without an extension
    // both end up as .bmp. In the last row the only dot belongs to the folder, so it must not be
    // taken for the start of an extension.
    const Row rows[] = {
        {"take.png", 40, 42, {"take40.png", "take41.png", "take42.png"}},
        {"take.jpeg", 1, 2, {"take1.bmp", "take2.bmp"}},
        {"my.dir/movie", 8, 8, {"my.dir/movie8.bmp"}},
    };
    for (const Row& row : rows) {
        views.animation.frameCount = row.count;
        const std::string path = movies.file(row.name);
        playback->saveMovie = true;
        playback->writeAvi = false;
        playback->outputFileName = std::u16string(path.begin(), path.end());
        host.frame = row.from;
        playback->OnRun();
        tickToEnd();
        EXPECT_TRUE(prompts.messages.empty()) << row.name;
        for (const char* file : row.expected)
            EXPECT_TRUE(std::filesystem::exists(movies.file(file))) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(movies.file("take39.png")));
    EXPECT_FALSE(std::filesystem::exists(movies.root.parent_path() / "my1.bmp"));
    EXPECT_EQ(historySize(), historyAtStart);
}

TEST_F(AnimationPlaybackTest, PlaybackAtTheLastFrameEndsOrWraps) {
    // With five frames, frame n sits at position (n - 1) / 4, so frame 5 is 1.0 and frame 2 is
    // 0.25. The 0.25 s interval becomes a 250 ms timer, as a playback uses the user's interval.
    views.animation.frameCount = 5;
    views.animation.frameInterval = 0.25;
    document->setAnimationPositionValue(1.0f);
    host.frame = 5;
    playback->OnRun();
    EXPECT_EQ(host.timerMilliseconds, 250);
    // The run starts on the last frame with repeat off, so the first tick finds nothing to advance
    // to and ends it. This counts as a normal end, not an abort.
    playback->OnTimer();
    EXPECT_FALSE(playback->playing);
    EXPECT_FALSE(playback->runAborted);
    EXPECT_EQ(host.count("restore"), 1);
    EXPECT_TRUE(host.commandsEnabled);

    playback->repeat = true;
    playback->OnRun();
    // With repeat on, the same tick wraps to frame 1 and the timer keeps its period.
    playback->OnTimer();
    EXPECT_TRUE(playback->playing);
    EXPECT_EQ(host.frame, 1);
    EXPECT_EQ(document->getAnimationPosition(), 0.0f);
    EXPECT_EQ(host.timerMilliseconds, 250);
    playback->OnTimer();
    EXPECT_EQ(host.frame, 2);
    EXPECT_EQ(document->getAnimationPosition(), 0.25f);
    EXPECT_TRUE(views.called("redrawAll"));
    EXPECT_GE(host.count("repaintCurveWindow"), 2);
    EXPECT_GE(host.count("updateValueDisplay"), 2);
    playback->OnRun(); // "中止"
    EXPECT_FALSE(playback->playing);
    EXPECT_FALSE(playback->stoppedByUser); // not recording
    EXPECT_TRUE(playback->runAborted);
    // The stop returns to the position held when this run began, 1.0, although playback had moved
    // on to 0.25.
    EXPECT_EQ(document->getAnimationPosition(), 1.0f);
    EXPECT_EQ(historySize(), historyAtStart);
}

TEST_F(AnimationPlaybackTest, CaptureIsFittedToTheMovieSize) {
    std::vector<QxImageBuffer> written;
    // Collects the pictures in memory instead of writing files, so the fitted pixels can be
    // compared directly. outputFrame is called without OnRun, which tests a single frame apart
    // from the timer and the run state.
    playback->imageWriter = [&](const std::string&, const QxImageBuffer& image) {
        written.push_back(image);
    };
    playback->saveMovie = true;
    // Wider (128 x 48 into 32 x 24: scaled to 64 x 24, 16 columns cut each
    // side) and taller (32 x 96: scaled to 32 x 96, 36 rows cut each end).
    for (const auto& size : {std::pair{128, 48}, std::pair{32, 96}}) {
        views.capture = playbackTestCapture(size.first, size.second);
        // Leaves only the current size's picture at index 0; after the loop that is the one from
        // the taller capture.
        written.clear();
        ASSERT_EQ(playback->outputFrame(3), QxAnimationPlayback::frameWritten);
        ASSERT_EQ(written.size(), 1u);
        QxImageBuffer expected;
        ASSERT_TRUE(fitCaptureToFrame(views.capture, 32, 24, expected));
        EXPECT_EQ(written[0].width(), 32);
        EXPECT_EQ(written[0].height(), 24);
        EXPECT_TRUE(std::equal(expected.pixels(), expected.pixels() + expected.stride() * 24,
                               written[0].pixels()));
    }
    std::uint8_t r = 0, g = 0, b = 0;
    // The 32 x 96 capture already has the movie's width, so it is cropped without scaling: (96 -
    // 24) / 2 = 36 rows go at each end. Row 0 of the result is then row 36 of the capture, whose
    // green value is 36.
    written[0].getPixel(0, 0, r, g, b);
    EXPECT_EQ(g, 36); // the taller capture lost 36 rows at the bottom
}

TEST_F(AnimationPlaybackTest, StopMidRecordingKeepsAValidMovie) {
    const std::string path = movies.file("stopped.avi");
    recordAviTo(path);
    document->setAnimationPositionValue(0.0f);
    host.frame = 1;
    playback->OnRun();
    // Three ticks write frames 1 to 3; the OnRun that follows is the stop and must also finish the
    // file.
    for (int i = 0; i < 3; ++i)
        playback->OnTimer();
    playback->OnRun();
    EXPECT_FALSE(playback->playing);
    EXPECT_TRUE(playback->stoppedByUser);
    EXPECT_TRUE(host.commandsEnabled);
    EXPECT_EQ(document->getAnimationPosition(), 0.0f);
    EXPECT_EQ(views.animation.frameInterval, 0.5);
    // The probe's frame count and the decoded pictures are checked separately, so the stopped
    // movie must be both well formed and readable to its last frame.
    EXPECT_EQ(movieProbeStream(path).at("nb_read_frames"), "3");
    EXPECT_EQ(movieProbeDecode(path, 32, 24).size(), 3u);
}

TEST_F(AnimationPlaybackTest, FailuresEndTheRunWithTheirMessages) {
    // Each row breaks one stage of producing a frame. The arrange function runs after the common
    // settings are reset, so it can override any of them.
    struct Row {
        const char* what;
        std::function<void()> arrange;
        std::u16string message; // empty: none
    };
    const std::u16string openGl =
        u"OpenGLライブラリ内でエラーが発生しました。最新のグラフィックドライバを入手してください。";
    const Row rows[] = {
        {"refused format",
         [&] {
             playback->imageWriter = [](const std::string&, const QxImageBuffer&) {
                 throw QxException<int>(u"この形式では書き出せません。", 0);
             };
             playback->outputFileName = u"take.tga";
         },
         u"この形式では書き出せません。"},
        {"failed write",
         [&] {
             playback->imageWriter = [](const std::string&, const QxImageBuffer&) {
                 throw QxException<int>(u"ディスク容量が足りません。", 0);
             };
         },
         u"ディスク容量が足りません。"},
        {"capture failed", [&] { views.capture = QxImageBuffer(); }, openGl},
        {"render cancelled",
         [&] {
             // Output kind 1 takes the picture from the host's render function instead of the view
             // capture. A false result is a cancel, so the run ends without a message.
             playback->outputKind = 1;
             host.render = [](int, int, QxImageBuffer&) { return false; };
         },
         u""},
    };
    for (const Row& row : rows) {
        // Undoes what the previous row changed, except imageWriter. The last two rows therefore
        // still hold the writer that throws the disk-space message; as they expect another message
        // or none, they also show that the run ends before a picture is written.
        views.capture = playbackTestCapture();
        playback->outputKind = 0;
        playback->saveMovie = true;
        playback->writeAvi = false;
        playback->outputFileName = u"x.bmp";
        row.arrange();
        prompts.messages.clear();
        document->setAnimationPositionValue(0.0f);
        host.frame = 10;
        playback->OnRun();
        // Moves the document away from its starting position after the run has begun. Without
        // this, the later check for 0.0 would pass even if nothing were restored.
        document->setAnimationPositionValue(0.5f);
        playback->OnTimer();
        EXPECT_FALSE(playback->playing) << row.what;
        EXPECT_TRUE(playback->runAborted) << row.what;
        EXPECT_TRUE(host.commandsEnabled) << row.what;
        EXPECT_EQ(views.animation.frameInterval, 0.5) << row.what;
        // Failing before the last frame returns to the start.
        EXPECT_EQ(document->getAnimationPosition(), 0.0f) << row.what;
        if (row.message.empty())
            EXPECT_TRUE(prompts.messages.empty()) << row.what;
        else
            EXPECT_EQ(prompts.messages, std::vector<std::u16string>{row.message}) << row.what;
    }
    EXPECT_EQ(historySize(), historyAtStart);
}

TEST_F(AnimationPlaybackTest, FailureAtTheLastFrameStaysThere) {
    views.animation.frameCount = 4;
    std::vector<int> written;
    playback->imageWriter = [&written](const std::string&, const QxImageBuffer&) {
        written.push_back(0);
    };
    playback->saveMovie = true;
    document->setAnimationPositionValue(0.0f);
    host.frame = 3;
    playback->OnRun();
    // Starting at frame 3 of 4, this tick writes frame 3 and advances the host to 4, so the next
    // tick is the one that handles the last frame.
    playback->OnTimer(); // frame 3 written
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(host.frame, 4);
    // An empty capture makes the last frame fail. Unlike a failure earlier in the animation, this
    // must leave the document at 1.0 and not call the host's restore.
    views.capture = QxImageBuffer();
    document->setAnimationPositionValue(1.0f);
    playback->OnTimer();
    EXPECT_FALSE(playback->playing);
    EXPECT_TRUE(playback->runAborted);
    EXPECT_EQ(document->getAnimationPosition(), 1.0f);
    EXPECT_EQ(host.count("restore"), 0);
}

TEST_F(AnimationPlaybackTest, ARecordingStartedOnTheLastFrameRecordsTheWholeAnimation) {
    const std::string path = movies.file("whole.avi");
    recordAviTo(path);
    views.animation.frameCount = 5;
    document->setAnimationPositionValue(1.0f);
    host.frame = 5;
    playback->OnRun();
    ASSERT_TRUE(playback->playing);
    // OnRun itself moves the host from frame 5 back to 1, before any tick. Recording from frame 5
    // as it stood would give a movie of a single frame.
    EXPECT_EQ(host.frame, 1);
    EXPECT_EQ(tickToEnd(), 5);
    EXPECT_FALSE(playback->runAborted);
    EXPECT_EQ(movieProbeStream(path).at("nb_read_frames"), "5");
    // The end returns to where the run started.
    EXPECT_EQ(document->getAnimationPosition(), 1.0f);
    EXPECT_EQ(historySize(), historyAtStart);

    // A playback from the last frame still ends at once.
    playback->saveMovie = false;
    // The same starting point without recording: the frame is not rewound, and the first tick ends
    // the run.
    host.frame = 5;
    playback->OnRun();
    EXPECT_EQ(host.frame, 5);
    playback->OnTimer();
    EXPECT_FALSE(playback->playing);
}

// A movie writer whose frames go through but whose file cannot be finished.
class PlaybackUnfinishedMovie : public QxMovieWriter {
public:
    bool open(const std::string&, std::int64_t, std::int64_t, int, int) override { return true; }
    bool writeFrame(const QxImageBuffer&, int) override { return true; }
    // The only sign of trouble from this writer is the result of close, so the run has to check
    // it; a caller that looked at open and writeFrame alone would take the movie for complete.
    bool close() override { return false; }
};

TEST_F(AnimationPlaybackTest, AMovieThatCouldNotBeFinishedIsReported) {
    installMovieWriterMaker([] { return std::make_unique<PlaybackUnfinishedMovie>(); });
    views.animation.frameCount = 4;
    // A movie is closed on two paths, at the natural end and when the user stops it. Both must
    // report the failure, and exactly once, as the whole list of prompts is compared.
    for (bool stoppedByHand : {false, true}) {
        SCOPED_TRACE(stoppedByHand);
        recordAviTo(movies.file("unfinished.avi"));
        prompts.messages.clear();
        host.frame = 1;
        playback->OnRun();
        ASSERT_TRUE(playback->playing);
        if (stoppedByHand) {
            playback->OnTimer();
            playback->OnRun();
        } else {
            tickToEnd();
        }
        EXPECT_FALSE(playback->playing);
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"ディスク容量が足りません。"});
    }
}

// With no file name a recording has nowhere to go (the numbered frames would
// land in the process's current folder): it is refused before it starts.
TEST_F(AnimationPlaybackTest, ARecordingWithoutAFileNameNeverStarts) {
    for (const bool avi : {false, true}) {
        SCOPED_TRACE(avi ? "AVI" : "numbered images");
        std::vector<std::string> written;
        playback->imageWriter = [&written](const std::string& path, const QxImageBuffer&) {
            written.push_back(path);
        };
        playback->saveMovie = true;
        playback->writeAvi = avi;
        playback->outputFileName.clear();
        prompts.messages.clear();
        // Close to the end of the 100 frames, so a run that did start by mistake would reach its
        // end within a few ticks and leave its file names in written.
        host.frame = 98;
        playback->OnRun();
        EXPECT_FALSE(playback->playing);
        EXPECT_EQ(prompts.messages,
                  std::vector<std::u16string>{u"出力ファイル名を指定してください。"});
        tickToEnd();
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(written.empty()) << written.front();
        EXPECT_EQ(views.animation.frameInterval, 0.5);
        EXPECT_TRUE(host.commandsEnabled);
        EXPECT_EQ(host.timerMilliseconds, -1);
        EXPECT_EQ(host.frame, 98);
    }
    // Playing without recording needs no name.
    playback->saveMovie = false;
    prompts.messages.clear();
    playback->OnRun();
    EXPECT_TRUE(playback->playing);
    EXPECT_TRUE(prompts.messages.empty());
    // Stops the playback started just above, so the test does not end with a run in progress.
    playback->OnRun();
}

TEST_F(AnimationPlaybackTest, AviThatCannotBeOpenedNeverStarts) {
    // The folder "missing" is not created, so opening the file fails inside OnRun. The interval,
    // the commands and the timer must then look as if no run had been asked for.
    recordAviTo(movies.file("missing/take.avi"));
    playback->OnRun();
    EXPECT_FALSE(playback->playing);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"ファイルを開くことができませんでした。"});
    EXPECT_EQ(views.animation.frameInterval, 0.5);
    EXPECT_TRUE(host.commandsEnabled);
    EXPECT_EQ(host.timerMilliseconds, -1);
}

TEST_F(AnimationPlaybackTest, ARecordingWhoseFramesTheMemoryBudgetCannotHoldNeverStarts) {
    // 4000 x 3000 frames: 36 MB each before what makes and writes them.
    views.animation.imageWidth = 4000;
    views.animation.imageHeight = 3000;
    struct Case {
        const char* what;
        int outputKind;
        bool avi;
        const char* file;
    };
    const Case cases[] = {{"a movie of the main view", 0, true, "big.avi"},
                          {"rendered images", 1, false, "frame.png"},
                          {"images of the main view", 0, false, "frame.gif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.messages.clear();
        playback->saveMovie = true;
        playback->writeAvi = c.avi;
        playback->outputKind = c.outputKind;
        const std::string path = movies.file(c.file);
        playback->outputFileName = std::u16string(path.begin(), path.end());
        {
            // 32 << 20 is 33,554,432 bytes, less than one frame of 4000 x 3000 x 3 = 36,000,000
            // bytes. The limit ends with this block, so the checks below run under the normal
            // budget.
            const QxMemoryBudget::ScopedAvailable little(std::uint64_t{32} << 20);
            playback->OnRun();
        }
        EXPECT_FALSE(playback->playing);
        ASSERT_EQ(prompts.messages.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test. The amount
        // of memory that follows in the message is left unchecked.
        EXPECT_EQ(prompts.messages[0].rfind(u"メモリが不足しています。必要なメモリは ", 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(host.commandsEnabled);
        EXPECT_EQ(host.timerMilliseconds, -1);
        EXPECT_EQ(views.animation.frameInterval, 0.5);
    }
}

TEST_F(AnimationPlaybackTest, RenderedFramesGoThroughTheRenderWindow) {
    views.animation.frameCount = 3;
    const std::string path = movies.file("rendered.avi");
    recordAviTo(path);
    playback->outputKind = 1;
    host.render = [](int width, int height, QxImageBuffer& image) {
        image = QxImageBuffer(width, height);
        return true;
    };
    host.frame = 2;
    playback->OnRun();
    EXPECT_EQ(host.count("placeRenderWindow"), 1);
    tickToEnd();
    // The run covers frames 2 and 3 of 3, and the prefix shows the animation frame rather than a
    // count of frames rendered. The window is placed once for the run but shown for each frame.
    EXPECT_EQ(host.prefixes, (std::vector<std::u16string>{u"2/3 ", u"3/3 "}));
    EXPECT_EQ(host.count("showRenderWindow"), 2);
    EXPECT_TRUE(views.called("waitForDrawingThreads"));
    EXPECT_EQ(movieProbeStream(path).at("nb_read_frames"), "2");

    host.minimised = true;
    // Clears the calls logged by the recording, so the count of showRenderWindow below covers only
    // the minimised frame.
    host.calls.clear();
    ASSERT_EQ(playback->outputFrame(1), QxAnimationPlayback::writeFailed); // no open movie
    EXPECT_EQ(host.count("showRenderWindow"), 0);
}

TEST(AnimationPlaybackPlacement, RenderWindowStaysOnTheScreen) {
    int x = 0, y = 0;
    renderWindowBesideEditor(500, 100, 640, 480, 1920, 1080, x, y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 100);
    // Too far right and too low: 1500 + 640 passes 1920 and 700 + 480 passes 1080, so the window
    // is moved back to 1920 - 640 = 1280 and 1080 - 480 = 600. In the first call both sums fit and
    // the position is unchanged.
    renderWindowBesideEditor(1500, 700, 640, 480, 1920, 1080, x, y);
    EXPECT_EQ(x, 1280);
    EXPECT_EQ(y, 600);
}

} // namespace

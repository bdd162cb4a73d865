// The walkthrough animation (mode 9): positions along a camera path by
// divisions and by speed, the settings windows' rules, playing on the timer
// and writing frames as numbered images or a movie.

#include "animation/QxMovieWriter.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "geometry/QxException.h"
#include "geometry/QxMemoryBudget.h"
#include "materials/textures/QxImageFile.h"
#include "tests/view/walkthrough_support.h"
#include "view/QxToolWindows.h"
#include "view/QxWalkthroughAnimationForm.h"
#include "view/QxWalkthroughAnimationHandler.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Stations at x = 0, 10, 20, … looking along +x with +z up.
QxCameraPath animationStraightPath(int vertices, double step = 10.0) {
    // The three lists run in parallel, one entry per station. Each gaze point lies 5 ahead of its
    // eye and each upper point 2 above it; the 5 reappears as settings.distance in the tests.
    std::vector<Qx3DPoint> eyes, gazes, uppers;
    // Five vertices with the default step give eyes at 0, 10, 20, 30 and 40, so a path of length
    // 40 with four segments.
    for (int i = 0; i < vertices; ++i) {
        const Qx3DPoint e(step * i, 0, 0);
        eyes.push_back(e);
        gazes.push_back(e + Qx3DPoint(5, 0, 0));
        uppers.push_back(e + Qx3DPoint(0, 0, 2));
    }
    return QxCameraPath(eyes, gazes, uppers);
}

// Writes no file, but notes what it was told and gives the answers the test chose. The form owns
// the writer, so the notes live in a Log outside it and can still be read once the writer has been
// destroyed.
class AnimationMovieWriter : public QxMovieWriter {
public:
    // Assigning an empty Log resets the notes and makes every call succeed again, which the table
    // tests do between rows.
    struct Log {
        bool openAnswer = true;
        bool writeAnswer = true;
        bool closeSucceeds = true;
        std::string path;
        // The frame rate as a fraction, rate / scale: an interval of 0.3 s arrives as scale 3 and
        // rate 10.
        std::int64_t scale = 0, rate = 0;
        int width = 0, height = 0;
        // Frame indices as passed to the writer. They start at 0, while the form's positions start
        // at 1.
        std::vector<int> frames;
        // A count and not a flag, so that a movie closed twice would show up.
        int closes = 0;
    };
    explicit AnimationMovieWriter(Log& log) : log(log) {}
    bool open(const std::string& path, std::int64_t scale, std::int64_t rate, int width,
              int height) override {
        log.path = path;
        log.scale = scale;
        log.rate = rate;
        log.width = width;
        log.height = height;
        return log.openAnswer;
    }
    bool writeFrame(const QxImageBuffer&, int index) override {
        log.frames.push_back(index);
        return log.writeAnswer;
    }
    bool close() override {
        ++log.closes;
        return log.closeSucceeds;
    }
    Log& log;
};

// Holds the form under test together with all that it talks to: the movie maker, the message and
// drawing hooks, the captured picture and an output folder. Tests change settings through
// configure(), then drive the run with pressRun() and tick() themselves, so no timer has to
// elapse.
class WalkthroughAnimation : public WalkthroughFixture {
protected:
    WalkthroughAnimation() {
        std::filesystem::create_directory(output.file("shots"));
        // The maker is installed globally, so the former one is kept and put back in the
        // destructor.
        previousMaker = installMovieWriterMaker(
            [this] { return std::make_unique<AnimationMovieWriter>(movie); });
        QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
        host.directDrawing = [this] { return directDrawing; };
        // Only the fixture's flag changes, which lets tests see that a run turns direct drawing on
        // and restores it at the end.
        host.setDirectDrawing = [this](bool on) { directDrawing = on; };
        host.showMessage = [this](const std::u16string& text) { messages.push_back(text); };
        // The picture a view capture returns. Its size also becomes the default image size in the
        // settings, and an empty buffer makes a capture fail.
        views.capture = QxImageBuffer(990, 790);
    }
    ~WalkthroughAnimation() override {
        // The form goes first. It may hold a writer that refers to the movie log, and the log is
        // declared after the form, so it would otherwise be destroyed before it.
        form.reset();
        installMovieWriterMaker(previousMaker);
    }

    QxWalkthroughAnimationForm& make(int vertices, double step = 10.0) {
        // The form receives a pointer to this member, so the path has to outlive the form. A
        // second call overwrites the path and replaces the form, after which references from
        // earlier calls are invalid.
        path = animationStraightPath(vertices, step);
        form = std::make_unique<QxWalkthroughAnimationForm>(
            views, std::vector<const QxCameraPath*>{&path}, u"カメラ経路1");
        // Puts the camera on the first station, so each test starts from a known position.
        form->setPosition(1);
        return *form;
    }
    // OK of the settings window after `edit`.
    bool configure(const std::function<void(QxWalkthroughAnimationSetupForm&)>& edit) {
        // The edit works on a copy. Values that accept() refuses are never applied, so the form
        // keeps its former settings and position count.
        QxWalkthroughAnimationSetupForm setup = form->setupForm();
        edit(setup);
        std::u16string message;
        if (!setup.accept(message)) {
            // Kept in the same list as the host's messages, so a test can check that exactly one
            // message appeared whichever way it came.
            messages.push_back(message);
            return false;
        }
        form->applySettings(setup);
        return true;
    }
    // Frames go to `file` in the output folder.
    void saveTo(const std::string& file, int kind = 0) {
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // with the old settings.
        ASSERT_TRUE(configure([&](QxWalkthroughAnimationSetupForm& s) {
            s.saveMovie = true;
            s.outputFile = output.file(file);
            // With 0 the frames come from the captured view, with 1 from the render window.
            s.outputKind = kind;
            // Deliberately unlike the 990 x 790 capture, so a written frame of 320 x 240 proves
            // the settings were used.
            s.imageWidth = 320;
            s.imageHeight = 240;
        }));
    }
    // Ticks until the run stops (at most `limit` ticks).
    void play(int limit = 100) {
        // The limit keeps a run that fails to stop from hanging the test. Callers check the
        // running flag where that matters.
        for (int i = 0; i < limit && form->running; ++i)
            form->tick();
    }

    QxCameraPath path;
    std::unique_ptr<QxWalkthroughAnimationForm> form;
    AnimationMovieWriter::Log movie;
    // The image files in the output folder, by name, relative to it.
    std::vector<std::string> writtenFiles() const {
        std::vector<std::string> names;
        // Recursive because one test writes into the "shots" folder. Only regular files are
        // listed, so that empty folder does not count as output.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(output.path()))
            if (entry.is_regular_file())
                names.push_back(entry.path().lexically_relative(output.path()).string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared. The order is textual: "frame10" would come before "frame2".
        std::sort(names.begin(), names.end());
        return names;
    }
    void removeWrittenFiles() const {
        // Walks a finished list of names, so files are not removed while the directory is being
        // iterated.
        for (const std::string& name : writtenFiles())
            std::filesystem::remove(output.file(name));
    }
    // Width and height of a written frame, read back.
    std::pair<int, int> writtenSize(const std::string& name) const {
        QxImageBuffer image;
        QxGrayImage alpha;
        // Decoding the file checks that it is a readable image and not only that a file of that
        // name exists.
        readImageFile(output.file(name), image, alpha);
        return {image.width(), image.height()};
    }
    WqzTestFolder output;
    std::vector<std::u16string> messages;
    // Plays the part of the application's drawing mode for the two host hooks.
    bool directDrawing = false;
    QxMovieWriterMaker previousMaker;
};

TEST_F(WalkthroughAnimation, DivisionsGiveThePositions) {
    // Five vertices with one division per segment give 4 x 1 + 1 = 5 positions, one on each
    // vertex.
    QxWalkthroughAnimationForm& f = make(5);
    EXPECT_EQ(f.count, 5);
    EXPECT_EQ(f.positionText, u"1/5");
    EXPECT_DOUBLE_EQ(f.pathLength, 40.0);
    EXPECT_DOUBLE_EQ(f.settings.distance, 5.0);
    EXPECT_EQ(f.settings.imageWidth, 990);
    EXPECT_EQ(f.settings.imageHeight, 790);
    f.setPosition(3);
    EXPECT_NEAR(eye().x, 20.0, 1e-6);

    ASSERT_TRUE(configure([](QxWalkthroughAnimationSetupForm& s) { s.divisions = 4; }));
    // Four segments of four divisions give 4 x 4 + 1 = 17 positions, 10 / 4 = 2.5 apart. Position
    // 3 is then at 2 x 2.5 = 5 and position 17 at 16 x 2.5 = 40, the end of the path.
    EXPECT_EQ(f.count, 17);
    EXPECT_EQ(f.position, 7);
    EXPECT_EQ(f.positionText, u"7/17");
    f.setPosition(3);
    EXPECT_NEAR(eye().x, 5.0, 1e-6);
    EXPECT_NEAR(f.eyeShown[0], 5.0, 1e-6);
    EXPECT_NEAR(direction().x, 1.0, 1e-6);
    f.setPosition(17);
    EXPECT_NEAR(eye().x, 40.0, 1e-6);
}

TEST_F(WalkthroughAnimation, BySpeedAndFrameRate) {
    QxWalkthroughAnimationForm& f = make(11);
    ASSERT_DOUBLE_EQ(f.pathLength, 100.0);
    ASSERT_TRUE(configure([](QxWalkthroughAnimationSetupForm& s) {
        s.bySpeed = true;
        s.speedUnit = u"/s";
        s.speed = 10.0f;
        s.framesPerSecond = 10.0f;
    }));
    // At 10 units per second the path of 100 takes 10 s, which is 100 frames at 10 per second. The
    // division formula's extra position is not added here.
    EXPECT_EQ(f.count, 100);
    EXPECT_NEAR(f.settings.interval, 0.1, 1e-6);
    EXPECT_EQ(f.position, 1);
    f.setPosition(16);
    // One frame covers 10 / 10 = 1 unit, so position 16 lies 15 units along. The tolerance is
    // wider than elsewhere because speed and frame rate are entered as floats.
    EXPECT_NEAR(eye().x, 15.0, 1e-4);
}

TEST_F(WalkthroughAnimation, CoincidentVerticesAndAPointPath) {
    // The first two vertices coincide, giving a segment of length 0 that must not lead to a
    // division by zero. The whole path is 10 long.
    std::vector<Qx3DPoint> eyes{{0, 0, 0}, {0, 0, 0}, {10, 0, 0}};
    std::vector<Qx3DPoint> gazes{{5, 0, 0}, {5, 0, 0}, {15, 0, 0}};
    std::vector<Qx3DPoint> uppers{{0, 0, 2}, {0, 0, 2}, {10, 0, 2}};
    const QxCameraPath twice(eyes, gazes, uppers);
    QxCameraPose pose;
    ASSERT_TRUE(poseBySpeed(twice, 1.0, 1.0, 1, pose));
    EXPECT_EQ(pose.eye, Qx3DPoint(0, 0, 0));
    // At speed 1 and one frame per second, position 6 is 5 units along, halfway through the second
    // segment.
    ASSERT_TRUE(poseBySpeed(twice, 1.0, 1.0, 6, pose));
    EXPECT_NEAR(pose.eye.x, 5.0, 1e-12);
    // Position 12 would be 11 units along a path of 10, so there is no pose for it.
    EXPECT_FALSE(poseBySpeed(twice, 1.0, 1.0, 12, pose));
    // A path without length still has one position, so the count never drops to 0 here.
    EXPECT_EQ(positionCountBySpeed(0.0, 1.0, 10.0), 1);
}

TEST_F(WalkthroughAnimation, SpeedUnitsConvertThroughUnitsPerSecond) {
    make(3);
    QxWalkthroughAnimationSetupForm setup = form->setupForm();
    // The value starts in units per hour: 3600 per hour is 60 per minute and 1 per second.
    // Changing the unit converts the number and keeps the motion the same.
    setup.speed = 3600.0f;
    setup.changeUnit(u"/min");
    EXPECT_FLOAT_EQ(setup.speed, 60.0f);
    setup.changeUnit(u"/s");
    EXPECT_FLOAT_EQ(setup.speed, 1.0f);
    setup.changeUnit(u"/h");
    EXPECT_FLOAT_EQ(setup.speed, 3600.0f);
    // The speed is kept per second and shown in the unit.
    EXPECT_DOUBLE_EQ(setup.speedPerSecond(), 1.0);
    // This reads the form, to which the edited copy was never applied, so it shows the form's own
    // speed in its own unit.
    EXPECT_FLOAT_EQ(form->setupForm().speed, 3600.0f);
}

// Most rows break several values at once, and the message that appears shows which check runs
// first. By divisions the order is divisions, distance, interval; by speed it is speed and then
// frame rate, with divisions and interval ignored even at 0.
TEST_F(WalkthroughAnimation, OkChecksInOrder) {
    make(3);
    struct Row {
        std::function<void(QxWalkthroughAnimationSetupForm&)> edit;
        std::u16string message;
    };
    const Row rows[] = {
        {[](auto& s) { s.divisions = 0; s.distance = 0; },
         u"分割数は、0より大きな値を指定して下さい。"},
        {[](auto& s) { s.distance = 0; s.interval = 0; },
         u"視点と画面の間の距離は、0より大きな値を指定して下さい。"},
        {[](auto& s) { s.interval = 0; }, u"時間間隔は、0より大きな値を指定して下さい。"},
        {[](auto& s) { s.bySpeed = true; s.divisions = 0; s.interval = 0; s.speed = 0;
                       s.framesPerSecond = 0; },
         u"速度は、0より大きな値を指定して下さい。"},
        {[](auto& s) { s.bySpeed = true; s.framesPerSecond = 0; },
         u"一秒間のフレーム数は、0より大きな値を指定して下さい。"},
    };
    for (const Row& row : rows) {
        messages.clear();
        EXPECT_FALSE(configure(row.edit));
        // Checking stops at the first bad value, so there is one message and not one per error.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], row.message);
    }
}

TEST_F(WalkthroughAnimation, CountsPastTheLimitAreRefusedNotWrapped) {
    // 22 segments of 10: the path is 220 long.
    QxWalkthroughAnimationForm& f = make(23);
    // Counted in 64 bits: 22 x 10^8 + 1 does not fit an int.
    EXPECT_EQ(positionCountByDivisions(std::vector<int>{23}, 100000000), 2200000001);
    // A path of n vertices adds (n - 1) x divisions + 1 positions. So 23 vertices add 23, a single
    // vertex adds 1 and an empty path adds none, 24 in all.
    EXPECT_EQ(positionCountByDivisions(std::vector<int>{23, 1, 0}, 1), 24);
    // 220 / 1e-9 x 10 = 2.2 x 10^12, again far beyond a 32-bit int.
    EXPECT_EQ(positionCountBySpeed(220.0, 1e-9, 10.0), 2200000000000);
    // Speed 0 would make the quotient infinite, which cannot be converted to an integer, so the
    // count is capped at 2^61.
    EXPECT_EQ(positionCountBySpeed(220.0, 0.0, 10.0), std::int64_t{1} << 61);
    struct Row {
        std::function<void(QxWalkthroughAnimationSetupForm&)> edit;
        std::u16string message; // empty: accepted
        // The position count expected afterwards. Refused rows keep the 23 set before each row.
        int count;
    };
    // 45454 divisions is the largest value accepted for 22 segments: 22 x 45454 + 1 = 999989,
    // while 45455 would give 1000011. In the speed row, 220 / 0.0001 x 10 is 22 million positions.
    const Row rows[] = {
        {[](auto& s) { s.divisions = 100000000; },
         u"アニメーションの位置の数が1000000を超えます。分割数を小さくして下さい。", 23},
        {[](auto& s) { s.divisions = 45454; }, u"", 999989},
        {[](auto& s) {
             s.bySpeed = true;
             s.speedUnit = u"/s";
             s.speed = 0.0001f;
             s.framesPerSecond = 10.0f;
         },
         u"アニメーションの位置の数が1000000を超えます。速度を大きくするか、一秒間の"
         u"フレーム数を小さくして下さい。",
         23},
        {[](auto& s) { s.interval = 1e9f; }, u"時間間隔は、1000以下の値を指定して下さい。", 23},
        {[](auto& s) {
             s.bySpeed = true;
             s.framesPerSecond = 0.0001f;
         },
         u"一秒間のフレーム数は、0.001以上の値を指定して下さい。", 23},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        messages.clear();
        // Returns to 23 positions, since the accepted row leaves 999989 behind and the next
        // refusal could not be told from it.
        ASSERT_TRUE(configure([](auto& s) { s.divisions = 1; }));
        EXPECT_EQ(configure(row.edit), row.message.empty());
        if (row.message.empty())
            EXPECT_TRUE(messages.empty());
        else
            EXPECT_EQ(messages, std::vector<std::u16string>{row.message});
        EXPECT_EQ(f.count, row.count);
    }
    // The longest interval gives a timer period within range.
    ASSERT_TRUE(configure([](auto& s) { s.interval = 1000.0f; }));
    // 1000 s becomes 1000000 ms, which fits an int. The refused interval of 1e9 s would have
    // needed 10^12 ms.
    f.pressRun();
    EXPECT_EQ(f.timerMilliseconds, 1000000);
    // Pressing Run during a run stops it.
    f.pressRun();
}

TEST_F(WalkthroughAnimation, EnableRulesAndMovieDetails) {
    make(3);
    QxWalkthroughAnimationSetupForm setup = form->setupForm();
    EXPECT_FALSE(setup.isDetailsEnabled());
    EXPECT_TRUE(setup.isRepeatEnabled());
    EXPECT_TRUE(setup.areDivisionsEnabled());
    EXPECT_FALSE(setup.isSpeedEnabled());
    // The flags are set on the copy directly, and the enable rules answer from its current values
    // without accept(). Saving turns the details on and repetition off, while the speed mode swaps
    // divisions for speed.
    setup.saveMovie = true;
    setup.bySpeed = true;
    EXPECT_TRUE(setup.isDetailsEnabled());
    EXPECT_FALSE(setup.isRepeatEnabled());
    EXPECT_FALSE(setup.areDivisionsEnabled());
    EXPECT_TRUE(setup.isSpeedEnabled());

    QxWalkthroughMovieForm movieForm(setup, 1000, 800);
    EXPECT_TRUE(movieForm.keepRatio);
    movieForm.width = 500;
    // The ratio comes from the 1000 x 800 passed in, so a width of 500 gives 500 x 800 / 1000 =
    // 400.
    movieForm.followRatio();
    EXPECT_EQ(movieForm.height, 400);
    movieForm.outputFile.clear();
    std::u16string message;
    EXPECT_FALSE(movieForm.accept(message));
    EXPECT_EQ(message, u"出力ファイル名を指定してください。");
    movieForm.outputFile = "out/frame.png";
    // With the ratio released, the height of 123 below stays as entered.
    movieForm.setKeepRatio(false);
    movieForm.height = 123;
    ASSERT_TRUE(movieForm.accept(message));
    // Until this call the movie form's values stay in the movie form and the setup keeps its old
    // ones.
    movieForm.applyTo(setup);
    EXPECT_EQ(setup.imageHeight, 123);
    EXPECT_EQ(setup.outputFile, "out/frame.png");
}

TEST_F(WalkthroughAnimation, PlayingStepsRepeatsAndStops) {
    QxWalkthroughAnimationForm& f = make(3);
    f.pressRun();
    EXPECT_TRUE(f.running);
    // The default interval of 0.5 s in milliseconds.
    EXPECT_EQ(f.timerMilliseconds, 500);
    f.tick();
    f.tick();
    // Two ticks move from 1 to 3. Reaching the last position does not end the run; the next tick
    // does, having nowhere left to go.
    EXPECT_EQ(f.position, 3);
    f.tick();
    EXPECT_FALSE(f.running);
    // -1 marks a stopped timer.
    EXPECT_EQ(f.timerMilliseconds, -1);

    ASSERT_TRUE(configure([](QxWalkthroughAnimationSetupForm& s) { s.repeat = true; }));
    f.pressRun();
    // The run starts at position 3, the last one, so with repetition on the first tick wraps to 1
    // instead of stopping.
    f.tick();
    EXPECT_EQ(f.position, 1);
    EXPECT_TRUE(f.running);
    f.pressRun();
    EXPECT_FALSE(f.running);
}

TEST_F(WalkthroughAnimation, RunAtTheLastPositionWritesThatFrameWhenSaving) {
    QxWalkthroughAnimationForm& f = make(3);
    f.setPosition(3);
    f.pressRun();
    f.tick();
    EXPECT_FALSE(f.running);
    // The same run without saving ends after one tick and leaves no file, which is what the second
    // half is compared with.
    EXPECT_TRUE(writtenFiles().empty());

    saveTo("shots/frame.png");
    f.setPosition(3);
    f.pressRun();
    // While saving, the timer runs at 100 ms and not at the 500 ms of the interval, as frames are
    // recorded and not watched.
    EXPECT_EQ(f.timerMilliseconds, 100);
    f.tick();
    EXPECT_FALSE(f.running);
    // The position number goes between the name and the extension, and the subfolder is kept.
    EXPECT_EQ(writtenFiles(), std::vector<std::string>{"shots/frame3.png"});
    // The faster timer must not leak into the settings: the interval is still 0.5 s after the run.
    EXPECT_NEAR(f.settings.interval, 0.5, 1e-12);
}

TEST_F(WalkthroughAnimation, NumberedFramesFromTheScrollPosition) {
    QxWalkthroughAnimationForm& f = make(7);
    saveTo("frame.png");
    EXPECT_FALSE(f.movieMode);
    f.setPosition(5);
    f.pressRun();
    EXPECT_TRUE(directDrawing);
    play();
    // Recording begins at the current position and numbers files by position, so a start at 5 of 7
    // gives 5, 6 and 7 and not 1 to 3.
    EXPECT_EQ(writtenFiles(), (std::vector<std::string>{"frame5.png", "frame6.png", "frame7.png"}));
    EXPECT_EQ(writtenSize("frame5.png"), std::make_pair(320, 240));
    EXPECT_FALSE(directDrawing);
    EXPECT_TRUE(messages.empty());

    // Otherwise the three PNG files would be counted among the seven frames expected next.
    removeWrittenFiles();
    // Frames are not written as GIF; the extension is replaced and numbered BMP files come out.
    saveTo("movie.gif");
    f.setPosition(1);
    f.pressRun();
    play();
    const std::vector<std::string> frames = writtenFiles();
    // Stops the test here on a wrong count, because the lines below index up to frames[6].
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[0], "movie1.bmp");
    EXPECT_EQ(frames[6], "movie7.bmp");
}

TEST_F(WalkthroughAnimation, MovieFileFramesAndRate) {
    QxWalkthroughAnimationForm& f = make(4);
    ASSERT_TRUE(configure([](QxWalkthroughAnimationSetupForm& s) { s.interval = 0.3f; }));
    // saveTo() edits a copy of the current settings, so the interval of 0.3 s set above stays in
    // force. A name without an extension selects the movie.
    saveTo("anim");
    EXPECT_TRUE(f.movieMode);
    f.pressRun();
    play();
    EXPECT_EQ(movie.path, output.file("anim"));
    // 0.3f is not exactly 3/10, so the fraction has to be rounded to small whole numbers: 10
    // frames in 3 seconds.
    EXPECT_EQ(movie.scale, 3);
    EXPECT_EQ(movie.rate, 10);
    EXPECT_EQ(movie.width, 320);
    EXPECT_EQ(movie.frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(movie.closes, 1);
    // A movie run passes frames to the writer alone and writes no numbered images beside it.
    EXPECT_TRUE(writtenFiles().empty());
}

TEST_F(WalkthroughAnimation, FailuresStopWithTheirMessagesAndRestoreTheDrawing) {
    struct Row {
        const char* file;
        std::function<void()> arrange;
        std::u16string message;
        // Whether the run is still going right after pressRun(). A movie that cannot be opened
        // fails there, while capture, format and write errors come up at the first tick.
        bool started;
    };
    const Row rows[] = {
        {"frame.png", [this] { views.capture = QxImageBuffer(); },
         u"OpenGLライブラリ内でエラーが発生しました。最新のグラフィックドライバを入手してください。",
         true},
        {"frame.tga", [] {}, u"この形式では書き出せません。", true},
        {"anim.avi", [this] { movie.writeAnswer = false; },
         u"ディスク容量が足りません。", true},
        {"anim.avi", [this] { movie.openAnswer = false; },
         u"ファイルを開くことができませんでした。", false},
        // A failed frame and then a failed close: one message.
        {"anim.avi",
         [this] {
             movie.writeAnswer = false;
             movie.closeSucceeds = false;
         },
         u"ディスク容量が足りません。", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Each row starts from a working setup, since the row before it may have emptied the
        // capture or changed the writer's answers.
        views.capture = QxImageBuffer(990, 790);
        movie = {};
        messages.clear();
        directDrawing = false;
        QxWalkthroughAnimationForm& f = make(3);
        saveTo(row.file);
        // Runs after saveTo(), so the fault is met by the run itself and not while the settings
        // are made.
        row.arrange();
        f.pressRun();
        EXPECT_EQ(f.running, row.started);
        play();
        EXPECT_FALSE(f.running);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], row.message);
        EXPECT_FALSE(directDrawing);
        EXPECT_NEAR(f.settings.interval, 0.5, 1e-12);
        // A frame that failed does not advance the position.
        EXPECT_EQ(f.position, 1);
    }
}

TEST_F(WalkthroughAnimation, ARecordingWhoseFramesTheMemoryBudgetCannotHoldNeverStarts) {
    struct Row {
        const char* file;
        int kind;
    };
    // Covers the three ways a frame is produced: into a movie, as a captured image and from the
    // render window.
    const Row rows[] = {{"anim.avi", 0}, {"frame.png", 0}, {"frame.bmp", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        movie = {};
        messages.clear();
        directDrawing = false;
        QxWalkthroughAnimationForm& f = make(3);
        saveTo(row.file, row.kind);
        // 4000 x 3000 frames: 36 MB each before what makes and writes them.
        ASSERT_TRUE(configure([](QxWalkthroughAnimationSetupForm& s) {
            s.imageWidth = 4000;
            s.imageHeight = 3000;
        }));
        {
            // Leaves 32 MiB, 33554432 bytes, while one frame needs 4000 x 3000 x 3 = 36000000. The
            // limit ends with this block, so the later run has its memory back.
            const QxMemoryBudget::ScopedAvailable little(std::uint64_t{32} << 20);
            f.pressRun();
        }
        EXPECT_FALSE(f.running);
        ASSERT_EQ(messages.size(), 1u);
        // Only the start of the message is compared, as the amounts after it depend on the
        // estimate.
        EXPECT_EQ(messages[0].rfind(u"メモリが不足しています。必要なメモリは ", 0), 0u);
        // An empty path means the writer's open() was never called, so the refusal comes before
        // any output exists.
        EXPECT_TRUE(movie.path.empty());
        EXPECT_TRUE(writtenFiles().empty());
        EXPECT_FALSE(directDrawing);
        EXPECT_NEAR(f.settings.interval, 0.5, 1e-12);
        // With the memory there, the same settings record.
        if (row.kind == 0) {
            // Kind 1 is left out because this test supplies no render window. The second press
            // stops the run before any tick.
            messages.clear();
            f.pressRun();
            EXPECT_TRUE(f.running);
            f.pressRun();
            EXPECT_FALSE(f.running);
        }
    }
}

TEST_F(WalkthroughAnimation, AMovieThatCouldNotBeFinishedIsReported) {
    // A run can end by itself at the last position or by a second press of Run. Both have to close
    // the movie once and report a failed close.
    for (bool stoppedByHand : {false, true}) {
        SCOPED_TRACE(stoppedByHand);
        movie = {};
        messages.clear();
        QxWalkthroughAnimationForm& f = make(3);
        saveTo("anim.avi");
        // Every frame is written successfully, so the message can only come from closing.
        movie.closeSucceeds = false;
        f.pressRun();
        if (stoppedByHand) {
            f.tick();
            f.pressRun();
        } else {
            play();
        }
        EXPECT_FALSE(f.running);
        EXPECT_EQ(movie.closes, 1);
        EXPECT_EQ(messages, std::vector<std::u16string>{u"ディスク容量が足りません。"});
    }
}

// Answers a render request at once with a blank picture of the requested size. An answer of false
// stands for a render the user cancelled, and the picture is then left untouched.
class AnimationRenderWindow : public QxRenderWindow {
public:
    bool answer = false;
    std::u16string prefix;
    int shows = 0;
    bool renderToImage(const std::u16string& p, int width, int height,
                       QxImageBuffer& image) override {
        // Holds the latest prefix only, so after a full run it is that of the last frame.
        prefix = p;
        if (answer)
            image = QxImageBuffer(width, height);
        return answer;
    }
    void show() override { ++shows; }
    void placeBeside(int, int, int, int) override {}
};

TEST_F(WalkthroughAnimation, RenderedFramesAndTheCancelledRender) {
    AnimationRenderWindow render;
    std::vector<bool> gate;
    QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
    // Logs each time the main frame is disabled or enabled, to show that the two calls come in
    // pairs.
    host.enableMainFrame = [&gate](bool on) { gate.push_back(on); };
    QxWalkthroughAnimationForm& f = make(3);
    saveTo("frame.png", 1);
    // Without a render window the run ends as a cancelled render.
    f.pressRun();
    f.tick();
    EXPECT_FALSE(f.running);
    // A cancelled render ends the run silently, unlike the failures that report a message.
    EXPECT_TRUE(messages.empty());
    // The main frame is enabled again even though nothing was rendered; otherwise it would stay
    // locked.
    EXPECT_EQ(gate, (std::vector<bool>{false, true}));

    host.renderWindow = [&render] { return &render; };
    render.answer = true;
    gate.clear();
    f.pressRun();
    play();
    EXPECT_EQ(writtenFiles(), (std::vector<std::string>{"frame1.png", "frame2.png", "frame3.png"}));
    EXPECT_EQ(render.prefix, u"3/3 ");
    EXPECT_EQ(render.shows, 3);
    // Three frames with one disable and one enable each.
    EXPECT_EQ(gate.size(), 6u);
    EXPECT_TRUE(gate.back());
    EXPECT_FALSE(directDrawing);
}

TEST_F(WalkthroughAnimation, StartNeedsACameraPathAndAsksAmongSeveral) {
    EXPECT_FALSE(startWalkthroughAnimation(views));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"この操作は、カメラ経路を作成してから行ってください。");

    for (const char16_t* name : {u"経路A", u"経路B"}) {
        auto* figure = new QxCameraPathFigure(animationStraightPath(4));
        figure->setName(name);
        document->addFigure(figure);
    }
    std::vector<std::u16string> offered;
    // -1 means that the choice was cancelled; other values index the offered names. The hook reads
    // this variable by reference, so changing it later changes the answer.
    int answer = -1;
    walkthroughAnimationHost().choosePath = [&](const std::vector<std::u16string>& names) {
        offered = names;
        return answer;
    };
    EXPECT_FALSE(startWalkthroughAnimation(views));
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"経路A", u"経路B"}));
    // Cancelling the choice leaves no operation behind.
    EXPECT_EQ(views.handler, nullptr);

    answer = 1;
    ASSERT_TRUE(startWalkthroughAnimation(views));
    auto* handler = dynamic_cast<QxWalkthroughAnimationHandler*>(views.handler);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(views.interactionMode, 9);
    // Index 1 is the second name offered, which shows that the answer refers to the order of the
    // list.
    EXPECT_EQ(handler->form().pathName, u"経路B");
    EXPECT_EQ(handler->form().count, 4);
    EXPECT_FALSE(handler->isUndoAllowed());
    EXPECT_EQ(views.statusMessages.back(), u"スクロールバーでカメラを経路に沿って移動させます。");
    // Started again it only ends.
    EXPECT_FALSE(startWalkthroughAnimation(views));
    EXPECT_EQ(views.handler, nullptr);
}

} // namespace

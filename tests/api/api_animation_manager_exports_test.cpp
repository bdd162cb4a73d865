// The animationManager family over the real animation editor model and
// playback (the windows recording stand-ins): frames and their document
// positions with the one-frame rule and undo, the frame count, output
// options, the camera path rules, the time span and playback runs.

#include "animation/QxAnimationEditor.h"
#include "animation/QxAnimationPlayback.h"
#include "api/QxObjectHandle.h"
#include "api/exports/QxExportSupport.h"
#include "api/public/km_api.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "geometry/QxException.h"
#include "tests/animation/animation_editor_test_support.h"
#include "tests/animation/playback_test_support.h"
#include "tests/api/api_manager_services_fake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The playback's frame is the editor's current frame, as in the editor window.
class AnimationMgrEditorFrameHost final : public PlaybackRecordingHost {
public:
    // Without an editor the frame reads as 0 and setting it does nothing, so the host can exist
    // before the fixture connects it.
    int currentFrame() const override { return editor != nullptr ? editor->currentFrame : 0; }
    void setCurrentFrame(int f) override {
        // The slider is moved together with the frame, so the two fields never differ after
        // playback sets a frame.
        if (editor != nullptr)
            editor->currentFrame = editor->sliderFrame = f;
    }
    QxAnimationEditor* editor = nullptr;
};

// Joins one document, one editor and one playback behind the exported functions. Tests call the
// exports and then look at the document, the views, the playback or the recorded service calls.
// The frame count is cut from the base fixture's 100 to 10, so positions are ninths.
class ApiAnimationManagerTest : public PlaybackDocumentFixture {
protected:
    ApiAnimationManagerTest() : editor(tree, editorHost) {
        editor.attach(&views, document.get());
        frameHost.document = document.get();
        frameHost.editor = &editor;
        // The fixture's playback reports its frames elsewhere: one that runs
        // over the editor's frame replaces it.
        playback = std::make_unique<QxAnimationPlayback>(views, frameHost, root.path());
        services.editor = &editor;
        services.playback = playback.get();
        // The exports take no context argument; they reach the editor and playback through the
        // services attached to this context.
        context = std::make_unique<QxApiContext>(*document, &views, nullptr);
        context->managerServices = &services;
        views.animation.frameCount = 10;
    }
    // The playback pointer belongs to the base class and would otherwise outlive frameHost, a
    // member of this class that the playback was built over. The context goes first because its
    // services point at that playback.
    ~ApiAnimationManagerTest() override {
        context.reset();
        playback.reset();
    }

    float position() const { return document->getAnimationPosition(); }
    // The flag is passed on as given, which lets a test make a handle for a figure that was never
    // added to the document.
    km_handle animationMgrHandle(QxModelFigure* figure, bool registered) {
        return kmApiExport::make(*context, std::make_unique<QxFigureHandle>(figure, registered));
    }

    // The tree and the editor host must stay declared before the editor, since members are built
    // in declaration order and the editor's constructor takes both.
    ScriptedAnimationTree tree;
    RecordingAnimationEditorHost editorHost;
    QxAnimationEditor editor;
    AnimationMgrEditorFrameHost frameHost;
    ApiRecordingManagerServices services;
    std::unique_ptr<QxApiContext> context;
};

TEST_F(ApiAnimationManagerTest, FramesMoveTheDocumentFrameZeroKeepsItAndAboveTheCountFails) {
    EXPECT_EQ(km_animationManager_getMaxAnimationPosition(), 10u);
    struct Row {
        uint32_t frame;
        bool accepted;
        float position;
        uint32_t current;
    };
    // Frame f of n lies at (f - 1) / (n - 1): with 10 frames, frame 5 is at 4 / 9 and frame 10 at
    // 1. Frame 0 is accepted as the current frame but leaves the position at 4 / 9. Refused rows
    // repeat the previous position and frame, because a refusal may change neither.
    const Row rows[] = {
        {10, true, 1.0f, 10},        {1, true, 0.0f, 1},  {11, false, 0.0f, 1},
        {5, true, 4.0f / 9.0f, 5},   {0, true, 4.0f / 9.0f, 0},
        {0xFFFFFFFFu, false, 4.0f / 9.0f, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(km_animationManager_setAnimationPosition(row.frame) != 0, row.accepted)
            << row.frame;
        EXPECT_FLOAT_EQ(position(), row.position) << row.frame;
        EXPECT_EQ(km_animationManager_getAnimationPosition(), row.current) << row.frame;
    }
    // Four rows are accepted, and each has to bring at least one repaint and one redraw.
    EXPECT_GE(services.count("repaintAnimationEditor"), 4);
    EXPECT_GE(views.count("redraw"), 4);
}

// With one frame the divisor n - 1 would be 0, so the position is fixed at 0. The document starts
// at 0.5 to make the move visible.
TEST_F(ApiAnimationManagerTest, OneFrameIsPositionZero) {
    document->setAnimationPosition(0.5f, true).reset();
    ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(1));
    EXPECT_EQ(views.animation.frameCount, 1);
    ASSERT_TRUE(km_animationManager_setAnimationPosition(1));
    EXPECT_EQ(position(), 0.0f);
    EXPECT_FALSE(km_animationManager_setAnimationPosition(2));
}

TEST_F(ApiAnimationManagerTest, FrameCountMovesToFrameZeroFirstAndRefusesZero) {
    ASSERT_TRUE(km_animationManager_setAnimationPosition(5));
    const float atFive = position();
    EXPECT_FALSE(km_animationManager_setMaxAnimationPosition(0));
    EXPECT_EQ(km_animationManager_getAnimationPosition(), 5u) << "nothing changed";
    // 0x80000000 is one more than the largest signed 32-bit value and is refused like 0.
    EXPECT_FALSE(km_animationManager_setMaxAnimationPosition(0x80000000u));
    // Cleared so that the last call checked below comes from the change of the count and not from
    // the earlier steps.
    services.calls.clear();
    ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(20));
    EXPECT_EQ(km_animationManager_getMaxAnimationPosition(), 20u);
    EXPECT_EQ(km_animationManager_getAnimationPosition(), 0u);
    // The document stays at 4 / 9, the place of frame 5 of 10, although the count is now 20 and
    // the current frame is 0.
    EXPECT_EQ(position(), atFive) << "frame 0 leaves the document where it is";
    ASSERT_FALSE(services.calls.empty());
    EXPECT_EQ(services.calls.back(), "refreshAnimationControls") << "the slider follows";
}

TEST_F(ApiAnimationManagerTest, APositionChangeInsideACommandIsOneUndoableStep) {
    const int before = document->undoHistory().count();
    // Puts the document at position 0 first, which is the value the undo below has to bring back.
    ASSERT_TRUE(km_animationManager_setAnimationPosition(1));
    EXPECT_EQ(document->undoHistory().count(), before) << "no command: no history entry";

    // The position change joins the open command and becomes one history entry when the command
    // ends; undo and redo then switch between 0 and 1.
    ASSERT_TRUE(km_model_beginUndoCommand(u"frames"));
    ASSERT_TRUE(km_animationManager_setAnimationPosition(10));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(document->undoHistory().count(), before + 1);
    EXPECT_EQ(position(), 1.0f);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(position(), 0.0f);
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    EXPECT_EQ(position(), 1.0f);
}

TEST_F(ApiAnimationManagerTest, CameraTypeAndPathTakeOnlyRegisteredCameraPathFigures) {
    EXPECT_FALSE(km_animationManager_setCameraType(1)) << "no camera path in the scene";
    EXPECT_EQ(km_animationManager_getCameraType(), 0);
    EXPECT_FALSE(km_animationManager_setCameraType(2));
    EXPECT_EQ(km_animationManager_getCameraPath(), nullptr);

    // The segment is added first and so has index 0, followed by the two camera paths at 1 and 2.
    // Choosing type 1 therefore has to skip a figure of another kind.
    auto* segment = new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)),
                                            nullptr);
    document->addFigure(segment);
    QxCameraPathFigure* first = addPlaybackCameraPath({{0, 0, 0}, {10, 0, 0}}, u"first");
    QxCameraPathFigure* second = addPlaybackCameraPath({{0, 5, 0}, {10, 5, 0}}, u"second");
    // A valid camera path that is never added to the document: its kind is right, and only the
    // missing registration makes it unacceptable.
    auto* loose = new QxCameraPathFigure(QxCameraPath(
        {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)}, {Qx3DPoint(0, 0, -1), Qx3DPoint(1, 0, -1)},
        {Qx3DPoint(0, 1, 0), Qx3DPoint(1, 1, 0)}));
    const km_handle unadded = animationMgrHandle(loose, false);
    const km_handle segmentHandle = km_model_getFigure(0);
    const km_handle material = km_model_getMaterial(0);
    const km_handle secondHandle = km_model_getFigure(2);
    ASSERT_NE(segmentHandle, nullptr);
    ASSERT_NE(secondHandle, nullptr);

    ASSERT_TRUE(km_animationManager_setCameraType(1));
    EXPECT_EQ(views.animation.cameraPath, first) << "the first camera path of the list";
    EXPECT_EQ(km_animationManager_getCameraType(), 1);

    // A value that no export handed out. It has to be refused without being read as an object,
    // since nothing lives at that address.
    const km_handle forged = reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(0xBEEF));
    for (const km_handle refused : {km_handle{nullptr}, segmentHandle, material, unadded, forged})
        EXPECT_FALSE(km_animationManager_setCameraPath(refused));
    EXPECT_EQ(views.animation.cameraPath, first) << "nothing changed";

    ASSERT_TRUE(km_animationManager_setCameraPath(secondHandle));
    EXPECT_EQ(views.animation.cameraPath, second);
    // Asking for type 1 again must not fall back to the first path of the list once the second has
    // been chosen.
    EXPECT_TRUE(km_animationManager_setCameraType(1)) << "keeps the path it has";
    EXPECT_EQ(views.animation.cameraPath, second);
    const km_handle got = km_animationManager_getCameraPath();
    // The objects are compared rather than the handle values, as two handles may stand for the
    // same figure.
    EXPECT_TRUE(km_object_areSameObjects(got, secondHandle));
    EXPECT_TRUE(km_object_isRegisteredInDB(got));

    // A released handle is refused like a forged one.
    km_object_decrementRefCount(secondHandle);
    EXPECT_FALSE(km_animationManager_setCameraPath(secondHandle));

    ASSERT_TRUE(km_animationManager_setCameraType(0));
    EXPECT_EQ(km_animationManager_getCameraType(), 0);
    EXPECT_EQ(views.animation.cameraPath, nullptr);
    // The handle of the second path is left out because its count was already given back above;
    // got has a count of its own.
    for (const km_handle h : {unadded, segmentHandle, material, got})
        km_object_decrementRefCount(h);
}

TEST_F(ApiAnimationManagerTest, OutputOptionsTimeSpanAndRepeatAreStoredAsTheRulesSay) {
    km_animationManager_setImageSave(1);
    EXPECT_TRUE(playback->saveMovie);
    EXPECT_TRUE(km_animationManager_isImageSave());
    // Any nonzero number switches the option on; 3 is stored as true.
    km_animationManager_setRepeat(3);
    EXPECT_TRUE(playback->repeat);
    EXPECT_TRUE(km_animationManager_isRepeat());

    EXPECT_FALSE(km_animationManager_setImageFileBaseName(nullptr));
    ASSERT_TRUE(km_animationManager_setImageFileBaseName(u"no check: <>|"));
    EXPECT_EQ(std::u16string(km_animationManager_getImageFileBaseName()), u"no check: <>|");

    struct SizeRow {
        uint32_t width, height;
        bool accepted;
        uint32_t storedWidth, storedHeight;
    };
    // A refused size leaves both stored sides alone, even when one of them would be valid, as in
    // 20 x 0. The limit holds for each side and not for the area: 9000 x 20 is refused although
    // 8000 x 8000 has far more pixels.
    for (const SizeRow& row : {SizeRow{640, 480, true, 640, 480}, SizeRow{0, 480, false, 640, 480},
                               SizeRow{20, 0, false, 640, 480},
                               SizeRow{8000, 8000, true, 8000, 8000},
                               SizeRow{9000, 20, false, 8000, 8000},
                               SizeRow{0xFFFFFFFFu, 0xFFFFFFFFu, false, 8000, 8000}}) {
        EXPECT_EQ(km_animationManager_setImageSize(row.width, row.height) != 0, row.accepted);
        uint32_t width = 0, height = 0;
        km_animationManager_getImageSize(&width, &height);
        EXPECT_EQ(width, row.storedWidth);
        EXPECT_EQ(height, row.storedHeight);
    }

    struct SpanRow {
        double seconds;
        bool accepted;
        double stored;
    };
    // One millisecond is the smallest span accepted, and a refusal keeps the earlier one. NaN
    // needs its own row because comparisons such as less-than are false for it, so a plain test
    // for too small a value would let it pass.
    for (const SpanRow& row :
         {SpanRow{0.001, true, 0.001}, SpanRow{0.0009, false, 0.001}, SpanRow{-1.0, false, 0.001},
          SpanRow{std::numeric_limits<double>::quiet_NaN(), false, 0.001},
          SpanRow{2.5, true, 2.5}}) {
        EXPECT_EQ(km_animationManager_setTimeSpan(row.seconds) != 0, row.accepted) << row.seconds;
        EXPECT_EQ(km_animationManager_getTimeSpan(), row.stored) << row.seconds;
    }
}

TEST_F(ApiAnimationManagerTest, ARunWithOutputPlaysAtATenthOfASecondAndRestoresTheSpan) {
    ASSERT_TRUE(km_animationManager_setTimeSpan(0.5));
    ASSERT_TRUE(km_animationManager_setAnimationPosition(7));
    km_animationManager_setImageSave(1);
    playback->outputKind = 1;
    // Hands back a picture of the requested size without drawing anything; only the number of
    // pictures matters here.
    frameHost.render = [](int width, int height, QxImageBuffer& image) {
        image = QxImageBuffer(width, height);
        return true;
    };
    std::vector<std::string> written;
    playback->imageWriter = [&](const std::string& path, const QxImageBuffer&) {
        written.push_back(path);
    };
    services.frameEnabled = true;

    ASSERT_TRUE(km_animationManager_run());
    EXPECT_EQ(services.count("showAnimationEditor"), 1) << "the hidden editor is shown";
    // The span is 0.5 s, yet each timer start has to use 100 ms while output is on. The stored
    // span is checked again after the run, as the shorter one must not remain.
    ASSERT_FALSE(frameHost.timerPeriods.empty());
    for (const int period : frameHost.timerPeriods)
        EXPECT_EQ(period, 100);
    EXPECT_EQ(written.size(), 4u) << "frames 7 to 10";
    EXPECT_EQ(km_animationManager_getTimeSpan(), 0.5) << "the span restored";
    EXPECT_TRUE(services.frameEnabled);
    EXPECT_FALSE(playback->playing);

    // Shown already: shown once only; without output the span plays as set.
    frameHost.timerPeriods.clear();
    // With output off the timer follows the stored span, so 0.5 s gives 500 ms.
    km_animationManager_setImageSave(0);
    ASSERT_TRUE(km_animationManager_setAnimationPosition(8));
    ASSERT_TRUE(km_animationManager_run());
    EXPECT_EQ(services.count("showAnimationEditor"), 1);
    ASSERT_FALSE(frameHost.timerPeriods.empty());
    EXPECT_EQ(frameHost.timerPeriods.front(), 500);
}

TEST_F(ApiAnimationManagerTest, ARunFromNoFrameStartsAtTheFirstFrame) {
    // Setting a new count makes the current frame 0 but leaves the document at 0.5. A run that
    // rendered before moving to frame 1 would show up as an extra 0.5 at the front of the list.
    document->setAnimationPosition(0.5f, true).reset();
    ASSERT_TRUE(km_animationManager_setMaxAnimationPosition(3));
    ASSERT_EQ(km_animationManager_getAnimationPosition(), 0u);
    km_animationManager_setImageSave(1);
    playback->outputKind = 1;
    std::vector<float> positions;
    frameHost.render = [&](int width, int height, QxImageBuffer& image) {
        // The position is taken at the moment of rendering, which proves that the document was
        // moved before each picture. Three frames lie at 0, 1 / 2 and 1.
        positions.push_back(document->getAnimationPosition());
        image = QxImageBuffer(width, height);
        return true;
    };
    playback->imageWriter = [](const std::string&, const QxImageBuffer&) {};
    ASSERT_TRUE(km_animationManager_run());
    EXPECT_EQ(positions, (std::vector<float>{0.0f, 0.5f, 1.0f})) << "frames 1 to 3, no other";
}

TEST_F(ApiAnimationManagerTest, RunsThatCannotStartAreStoppedOrQuitAreFalse) {
    km_animationManager_setImageSave(1);
    services.frameEnabled = true;

    // The movie file cannot be opened: false, the frame as before, the span kept.
    playback->writeAvi = true;
    playback->outputFileName = u"/no/such/folder/movie.avi";
    prompts.messages.clear();
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_FALSE(playback->playing);
    EXPECT_TRUE(services.frameEnabled);
    EXPECT_EQ(km_animationManager_getTimeSpan(), views.animation.frameInterval);
    // The failure has to be noticed at the start, before the export begins to wait for a playback
    // that never got going.
    EXPECT_EQ(services.count("waitForPlayback"), 0);

    // Stopped by the user while recording: false.
    playback->writeAvi = false;
    playback->imageWriter = [](const std::string&, const QxImageBuffer&) {};
    playback->outputKind = 2;
    // The callback takes the place of the wait during a run, so stopping the playback inside it
    // acts like a stop in the middle of the run.
    services.wait = [this] {
        playback->stopPlayback();
        return QxApiPlaybackWait::Stopped;
    };
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_TRUE(services.frameEnabled);

    // Stopped ("中止") while only playing, nothing recorded: false as well.
    km_animationManager_setImageSave(0);
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_TRUE(services.frameEnabled);

    // A frame that cannot be written ends the run: false, not a success.
    km_animationManager_setImageSave(1);
    playback->outputKind = 0;
    // The exception must not leave the exported function; the caller only sees false.
    playback->imageWriter = [](const std::string&, const QxImageBuffer&) {
        throw QxException<int>(u"ディスク容量が足りません。", 0);
    };
    // This wait ticks until the playback ends by itself, so the failed write ends the run and not
    // a stop from outside.
    services.wait = [this] {
        while (playback->playing)
            playback->OnTimer();
        return QxApiPlaybackWait::Stopped;
    };
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_TRUE(services.frameEnabled);
    // The failing writer is replaced, so the false expected from the quit below cannot come from a
    // write error.
    playback->imageWriter = [](const std::string&, const QxImageBuffer&) {};
    services.wait = [this] {
        playback->stopPlayback();
        return QxApiPlaybackWait::Stopped;
    };

    // A quit ends the run at once.
    services.wait = [this] {
        playback->stopPlayback();
        return QxApiPlaybackWait::Quit;
    };
    EXPECT_FALSE(km_animationManager_run());

    // A run already going is not taken over.
    playback->playing = true;
    services.calls.clear();
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_TRUE(services.calls.empty());
    playback->playing = false;
}

TEST_F(ApiAnimationManagerTest, WithoutTheEditorEveryExportFails) {
    // The pointers are removed while the context stays alive, so each export has to check them
    // when it is called. Failure is told by the zero of the return type: false, 0 or a null
    // pointer.
    services.editor = nullptr;
    services.playback = nullptr;
    EXPECT_FALSE(km_animationManager_setAnimationPosition(1));
    EXPECT_FALSE(km_animationManager_setMaxAnimationPosition(5));
    EXPECT_EQ(km_animationManager_getMaxAnimationPosition(), 0u);
    EXPECT_EQ(km_animationManager_getImageFileBaseName(), nullptr);
    EXPECT_FALSE(km_animationManager_setImageFileBaseName(u"x"));
    EXPECT_FALSE(km_animationManager_setCameraType(0));
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_FALSE(km_animationManager_setTimeSpan(1.0));
    km_animationManager_setRepeat(1);
    // Setting the repeat option returns nothing to check, so the fixture's own playback, which
    // still exists, is examined for being left untouched.
    EXPECT_FALSE(playback->repeat);
    // The services themselves may be missing too, one step earlier than a missing editor or
    // playback, and the results stay the same.
    context->managerServices = nullptr;
    EXPECT_FALSE(km_animationManager_run());
    EXPECT_EQ(km_animationManager_getTimeSpan(), 0.0);
}

} // namespace

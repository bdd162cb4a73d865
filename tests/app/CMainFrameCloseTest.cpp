// The close of the main window: the question about unsaved changes, the save
// road (native path, save dialog, writer failure), the re-posted close during
// a selection wait and the auto-save timer at shut-down.

#include "tests/app/main_frame_fixture.h"

#include "document/QxFileWriteError.h"
#include "interfaces/QxInteractionHandler.h"

#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <fstream>
#include <stdexcept>

namespace {

using Answer = QxDocumentPrompts::Answer;

// A close of a modified document asks a question, may ask for a path, calls the document writer
// and only then shuts down. The fixture scripts the user through prompts->answers and
// prompts->savePaths and replaces the writer, so each test can pick where the road ends and check
// what was left untouched.
class MainFrameCloseTest : public MainFrameFixture {
protected:
    void SetUp() override {
        createFrame();
        // The writer reads refusal and failWrites at each call, so a test can change them between
        // two closes. If both are set, refusal wins because it is checked first.
        document->setDocumentWriter([this](const std::string& path) {
            // Noted before anything is thrown, so failed attempts count in writes too.
            writes.push_back(path);
            lockCountWhileWriting = frame->viewManager().drawingLockCount();
            if (refusal != 0)
                throw QxFileWriteError(refusal);
            if (failWrites)
                throw std::runtime_error("disk full");
            std::ofstream(path) << "kme";
        });
    }

    // Closes the frame; true when it closed.
    bool tryClose() {
        const bool closed = frame->close();
        settle();
        return closed;
    }

    std::vector<std::string> writes;
    // -1 means the writer has not run, which keeps that case apart from a write with no lock held
    // (0).
    int lockCountWhileWriting = -1;
    bool failWrites = false;
    // The errno of a write the file system refuses; 0 for none.
    int refusal = 0;
};

TEST_F(MainFrameCloseTest, UnmodifiedDocumentClosesWithoutQuestion) {
    // Started here so that the last check proves the shut-down stopped the timer, not that it
    // never ran.
    frame->startAutoSaveTimer();
    EXPECT_TRUE(tryClose());
    EXPECT_TRUE(prompts->questions.empty());
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->isAutoSaveTimerRunning());
}

TEST_F(MainFrameCloseTest, QuestionNamesThePathOrUntitled) {
    const struct {
        std::string path;
        std::u16string question;
    } cases[] = {
        {"", u"無題への変更を保存しますか？"},
        {"/tmp/モデル.kme", u"/tmp/モデル.kmeへの変更を保存しますか？"},
    };
    for (const auto& c : cases) {
        document->setPathName(c.path);
        document->setModified(true);
        prompts->questions.clear();
        // One answer is queued for the one question each close asks. Cancel must leave the window
        // open and the document modified.
        prompts->answers = {Answer::cancel};
        EXPECT_FALSE(tryClose());
        ASSERT_EQ(prompts->questions.size(), 1u);
        EXPECT_EQ(prompts->questions.front(), c.question);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(document->isModified());
    }
    // No: closes without saving.
    prompts->answers = {Answer::no};
    EXPECT_TRUE(tryClose());
    EXPECT_TRUE(writes.empty());
    // A second close after the shut-down asks nothing again.
    prompts->questions.clear();
    EXPECT_TRUE(tryClose());
    EXPECT_TRUE(prompts->questions.empty());
}

TEST_F(MainFrameCloseTest, NativePathIsWrittenInPlaceKeepingPathAndFlag) {
    // The odd case of the extension is the point: .KmE still counts as the native format, so no
    // save dialog appears.
    const std::string path = root.file("scene.KmE");
    document->setPathName(path);
    document->setModified(true);
    prompts->answers = {Answer::yes};
    EXPECT_TRUE(tryClose());
    EXPECT_TRUE(prompts->saveFilters.empty());
    EXPECT_EQ(writes, std::vector<std::string>{path});
    // The views are locked once while the file is written and released afterwards; a lock left
    // over would show as a count above 0.
    EXPECT_EQ(lockCountWhileWriting, 1);
    EXPECT_EQ(frame->viewManager().drawingLockCount(), 0);
    // Saving on the way out changes neither the path nor the modified flag, even though the write
    // succeeded.
    EXPECT_EQ(document->pathName(), path);
    EXPECT_TRUE(document->isModified());
}

TEST_F(MainFrameCloseTest, ExchangeFileAsksForANewPath) {
    // An .obj path is not native, so Yes cannot write in place and leads to the save dialog.
    document->setPathName("x.obj");
    document->setModified(true);

    // Cancel in the dialog: the program runs on, the views released.
    prompts->answers = {Answer::yes};
    EXPECT_FALSE(tryClose());
    ASSERT_EQ(prompts->saveFilters.size(), 1u);
    EXPECT_EQ(prompts->saveFilters.front(), u"KalvenModellerファイル (*.kme)|*.kme||");
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->viewManager().drawingLockCount(), 0);

    // A chosen path: written there, its folder becomes the last folder.
    const std::string chosen = root.file("new.kme");
    prompts->answers = {Answer::yes};
    prompts->savePaths = {chosen};
    EXPECT_TRUE(tryClose());
    EXPECT_EQ(writes, std::vector<std::string>{chosen});
    // The last folder is the chosen path without its file name but with the closing slash.
    EXPECT_EQ(app->lastFolder, root.path() + "/");
    // The document does not take over the chosen path; it still names the exchange file.
    EXPECT_EQ(document->pathName(), "x.obj");
    EXPECT_TRUE(document->isModified());
}

TEST_F(MainFrameCloseTest, UntitledDocumentAsksForAPath) {
    document->setModified(true);
    prompts->answers = {Answer::yes};
    prompts->savePaths = {root.file("first.kme")};
    EXPECT_TRUE(tryClose());
    EXPECT_EQ(prompts->saveFilters.size(), 1u);
    EXPECT_EQ(writes, std::vector<std::string>{root.file("first.kme")});
    EXPECT_TRUE(document->pathName().empty());
}

TEST_F(MainFrameCloseTest, ARefusedWriteNamesItsCause) {
    document->setPathName(root.file("scene.kme"));
    document->setModified(true);
    // A refusal other than 0 makes the writer throw QxFileWriteError with that errno. The message
    // is then a general sentence followed by the cause, here a full disk.
    refusal = ENOSPC;
    prompts->answers = {Answer::yes};
    EXPECT_FALSE(tryClose());
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_EQ(prompts->errors.front(),
              u"ファイルが書き込みモードで開けません。ディスクの空き容量が足りません。");
    refusal = 0;
    prompts->answers = {Answer::yes};
    EXPECT_TRUE(tryClose());
}

TEST_F(MainFrameCloseTest, FailingWriteShowsTheMessageAndRunsOn) {
    document->setPathName(root.file("scene.kme"));
    document->setModified(true);
    frame->startAutoSaveTimer();
    // This failure is a plain std::runtime_error without an errno, so the test asks only that some
    // message is shown.
    failWrites = true;
    prompts->answers = {Answer::yes};
    EXPECT_FALSE(tryClose());
    EXPECT_EQ(writes.size(), 1u);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_FALSE(prompts->errors.front().empty());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(frame->viewManager().drawingLockCount(), 0);
    // Nothing of the shut-down ran.
    EXPECT_TRUE(frame->isAutoSaveTimerRunning());

    // The next close may succeed.
    failWrites = false;
    prompts->answers = {Answer::yes};
    EXPECT_TRUE(tryClose());
    // Two entries: the failed attempt, logged before its throw, and the successful one.
    EXPECT_EQ(writes.size(), 2u);
}

// The command waits in a nested event loop. The close that arrives there ends the wait with result
// 1 but leaves the window visible, so the command can finish on a living frame. The close itself
// follows once the command has returned.
TEST_F(MainFrameCloseTest, CloseDuringSelectionWaitRunsAfterTheWaitingCommand) {
    Qx3DViewManager& manager = frame->viewManager();
    bool visibleAfterWait = false;
    int waitResult = -1;
    frame->commands().add({40000, u"待つ", u"待つコマンド\n待つ", u"", "",
                           [&] {
                               manager.waitingForSelection = true;
                               QEventLoop loop;
                               // The loop pointer and the flag must be set before exec, so that
                               // the close finds a wait to end. The pointer is cleared afterwards
                               // because the loop is a local object.
                               manager.selectionWaitLoop = &loop;
                               // A timer of 0 ms fires only when an event loop runs, which places
                               // the close inside the wait.
                               QTimer::singleShot(0, frame.get(), [&] { frame->close(); });
                               loop.exec();
                               manager.selectionWaitLoop = nullptr;
                               waitResult = manager.selectionWaitResult;
                               visibleAfterWait = frame->isVisible();
                           },
                           nullptr});
    EXPECT_TRUE(frame->OnCommand(40000));
    EXPECT_EQ(waitResult, 1);
    EXPECT_TRUE(visibleAfterWait);
    // The re-posted close is delivered here, after OnCommand has returned.
    settle();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameCloseTest, CloseEndsTheMouseOperation) {
    // A type known only to this test lets dynamic_cast tell its operation from any handler that
    // takes its place; the cast also gives null if there is none.
    struct Marked : QxInteractionHandler {};
    frame->viewManager().currentOperation = std::make_unique<Marked>();
    document->setModified(true);
    prompts->answers = {Answer::cancel};
    // The operation ends even though the user cancels the close.
    EXPECT_FALSE(tryClose());
    EXPECT_EQ(dynamic_cast<Marked*>(frame->viewManager().currentInteractionHandler()), nullptr);
}

} // namespace

// A load behind the real progress dialog: the reader's progress reaches the
// dialog from the loader thread, and Cancel stops the read so that nothing
// of it reaches the document and nothing is shown.

#include "app/dialogs/QxFileProgressDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/app/recording_prompts.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Sets 40 and "4 / 10バイト", appends a figure, then waits for the stop request.
bool readUntilStopped(QxFileReadContext& context) {
    // The figure is put in the batch before the wait, so a load that applied a cancelled read
    // would be caught by the comparison of figure lists at the end of each round.
    context.batch.figures.push_back(
        std::make_unique<QxPointFigure>(Qx3DPoint(1, 2, 3), context.firstMaterial));
    if (context.progress != nullptr) {
        context.progress->setProgress(40);
        context.progress->setText(u"4 / 10バイト");
    }
    // Nothing but the stop request ends this loop, so a load using this reader returns only once
    // Cancel has reached it.
    while (!context.stopped())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The reader reports success even though it was stopped, so the false result the test expects
    // from the load cannot come from a failed read.
    return true;
}

// What the dialog showed before Cancel was pressed.
struct Seen {
    bool found = false;
    QString windowTitle;
    QString title;
    // Starts at -1 so that a dialog that was never noted down cannot pass for the expected 40.
    int progress = -1;
    QString text;
};

class LoaderProgressTest : public ::testing::Test {
protected:
    LoaderProgressTest() {
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setViewManager(&views);
        document->setPrompts(&prompts);
        registerFileReader(QxFileKind::csv, readUntilStopped);
        // Ten bytes, to agree with the "4 / 10バイト" the reader reports; it does not parse them.
        writeWholeFile(path, std::vector<std::uint8_t>(10, '0'));
    }
    ~LoaderProgressTest() override {
        // The document goes first, while the view manager and prompts whose addresses it was given
        // still exist.
        document.reset();
        resetFileReaderTable();
    }

    // Polls the active modal widget until the progress dialog shows the
    // reader's values, notes them and presses Cancel. Should they never
    // appear, Cancel is pressed after many polls so that the test ends (and
    // fails on what it saw).
    void cancelOnceShown(QTimer& timer, Seen& seen, const QString& expectedTitle) {
        timer.setInterval(10);
        // Runs inside the dialog's own event loop, because the load call blocks until the dialog
        // ends. The timer and the notes are captured by reference and must outlive the connection;
        // the title is copied.
        QObject::connect(
            &timer, &QTimer::timeout, [&timer, &seen, expectedTitle, polls = 0]() mutable {
                auto* dialog = qobject_cast<QxFileProgressDlg*>(QApplication::activeModalWidget());
                // Ticks before the dialog opens return here and do not count as polls.
                if (dialog == nullptr)
                    return;
                const bool shown = dialog->titleText() == expectedTitle &&
                                   dialog->progressValue() == 40 &&
                                   dialog->lowerText() == QStringLiteral("4 / 10バイト");
                // With a tick every 10 ms the limit is about 30 seconds: the 2999th failed poll
                // still returns, the 3000th goes on and presses Cancel.
                if (!shown && ++polls < 3000)
                    return;
                seen.found = shown;
                seen.windowTitle = dialog->windowTitle();
                seen.title = dialog->titleText();
                seen.progress = dialog->progressValue();
                seen.text = dialog->lowerText();
                // Stopped before the click, so that no later tick overwrites the notes or presses
                // Cancel again.
                timer.stop();
                auto* cancel = dialog->findChild<QAbstractButton*>(QStringLiteral("cancel"));
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
                cancel->click();
            });
        timer.start();
    }

    WqzTestFolder root;
    // Initialised from the folder above, so it must stay declared after it.
    const std::string path = root.file("points.csv");
    FakeViewManager views;
    RecordingPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;
};

TEST_F(LoaderProgressTest, DialogShowsTheReadersProgressAndCancelAppliesNothing) {
    std::vector<QxModelFigure*> privateList;
    const struct {
        const char* name;
        std::function<bool()> load;
    } operations[] = {
        {"openDocumentWithProgress",
         [&] { return openDocumentWithProgress(path, *document, true); }},
        {"importFileWithUndo", [&] { return importFileWithUndo(path, *document); }},
        {"importFilesWithProgress",
         [&] { return importFilesWithProgress(true, *document, path, privateList); }},
    };
    const QString expectedTitle = QString::fromStdString(path) + QStringLiteral("を読み込み中...");
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Taken anew in each round; the comparison below is by pointer, so a figure replaced by an
        // equal copy would also be noticed.
        const std::vector<QxModelFigure*> figures = document->getFigureList();
        const std::size_t entries = document->undoHistory().historyBox().entries().size();
        const QxImageBuffer* background = document->backgroundImage.get();

        Seen seen;
        QTimer timer;
        cancelOnceShown(timer, seen, expectedTitle);
        // The timer is already running here, since this call does not return before the dialog has
        // been cancelled.
        EXPECT_FALSE(operation.load());
        timer.stop();

        EXPECT_TRUE(seen.found);
        EXPECT_EQ(seen.windowTitle, QStringLiteral("ファイルの読み込み"));
        EXPECT_EQ(seen.title, expectedTitle);
        EXPECT_EQ(seen.progress, 40);
        EXPECT_EQ(seen.text, QStringLiteral("4 / 10バイト"));

        EXPECT_EQ(document->getFigureList(), figures);
        EXPECT_TRUE(privateList.empty());
        EXPECT_EQ(document->undoHistory().historyBox().entries().size(), entries);
        EXPECT_EQ(document->backgroundImage.get(), background);
        EXPECT_TRUE(prompts.errors.empty());
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The next round loads into the same document, so the stop flag must be down again by now.
        EXPECT_FALSE(document->stopLoading().load());
    }
}

} // namespace

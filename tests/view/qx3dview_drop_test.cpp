// Files dropped on an editing view: a scene in use sends them to a new
// process of the program (here a helper that records its arguments); an empty,
// unchanged scene opens the first and imports the others with undo.

#include "document/QxWqzFileIO.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/view/view_test_host.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Builds QDropEvents by hand and hands them to a view, then checks which process took the files.
// RecordingProgram swaps in the helper through global settings, so it must exist before the drop
// and live until arguments() has been read. That method waits for the helper's file and splits it
// into the paths the tests compare. Where the view should load the files itself, writeDocument
// first saves real documents, and the tests count the figures that arrive.
int preLaunchCalls = 0;
void countPreLaunch() {
    ++preLaunchCalls;
}

// Points the new process at the recording helper for one test.
class RecordingProgram {
public:
    explicit RecordingProgram(std::string argumentsFile) : file(std::move(argumentsFile)) {
        // The started process inherits this environment, which is how the helper learns where to
        // write.
        setenv("KM_RECORD_ARGS_FILE", file.c_str(), 1);
        setNewProcessProgramForTests(KM_RECORD_ARGS_PROGRAM);
        setNewProcessPreLaunchHook(&countPreLaunch);
        // The counter is global, and one test builds two of these objects, so each must start from
        // zero for the expected count of 1 to hold.
        preLaunchCalls = 0;
    }
    // Runs even when a failed ASSERT leaves the test early, so the hook and the variable do not
    // reach the next test.
    ~RecordingProgram() {
        setNewProcessProgramForTests("");
        setNewProcessPreLaunchHook(nullptr);
        unsetenv("KM_RECORD_ARGS_FILE");
    }
    // The helper's arguments once it has written them; empty on time-out.
    std::vector<std::string> arguments() const {
        // The file's existence is the signal that the helper ran, so each use needs a name that
        // does not exist yet.
        if (!ViewTestHost::waitFor([&] { return std::filesystem::exists(file); }))
            return {};
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::string> args;
        std::size_t start = 0;
        // Each argument ends with a NUL: "a b\0c\0" gives "a b" (end 3) and "c" (end 5), then find
        // fails from 6. Spaces and quotes need no escaping, and an empty argument is kept. Bytes
        // after the last NUL are dropped.
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(bytes.substr(start, end - start));
        return args;
    }

private:
    std::string file;
};

void dropFiles(Qx3DView& view, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    // The event keeps only a pointer to data, which therefore has to outlive the direct event()
    // call below.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the view: outside a drag, the application routes no drop.
    static_cast<QObject&>(view).event(&drop);
}

class Qx3DViewDropTest : public ::testing::Test {
protected:
    // A native document holding `count` points.
    std::string writeDocument(const std::string& name, int count) {
        CMy3DViewDoc source(host.folder.file("autosave-" + name));
        FakeViewManager sourceViews;
        source.setViewManager(&sourceViews);
        QxMaterial* material = source.getMaterialList().front();
        for (int i = 0; i < count; ++i)
            source.getFigureList().push_back(new QxPointFigure(Qx3DPoint(i, 0, 0), material));
        const std::string path = host.folder.file(name);
        QxWqzFileIO(true).writeDocument(path, &sourceViews, source);
        return path;
    }
    ViewTestHost host{200, 150};
};

TEST_F(Qx3DViewDropTest, SceneInUseSendsEveryFileToANewProcess) {
    // Paths a command line of quoted names would break.
    const std::vector<std::string> paths = {host.folder.file("a b.kme"),
                                            host.folder.file("q\"uote's.kme")};
    // Both passes share one document. The figure comes first; the second pass clears it, so only
    // the modified flag can mark the scene as in use.
    for (bool byFigure : {true, false}) {
        SCOPED_TRACE(byFigure ? "document with a figure" : "changed document");
        const std::string record = host.folder.file(byFigure ? "args1" : "args2");
        RecordingProgram program(record);
        CMy3DViewDoc& document = *host.document;
        if (byFigure) {
            document.getFigureList().push_back(
                new QxPointFigure(Qx3DPoint(1, 1, 1), document.getMaterialList().front()));
        } else {
            document.clearDocument();
            document.setModified(true);
        }
        const std::size_t figures = document.getFigureList().size();

        dropFiles(*host.view, paths);
        // Comparing whole lists proves that one process got both paths, in drop order.
        EXPECT_EQ(program.arguments(), paths);
        EXPECT_EQ(preLaunchCalls, 1) << "settings are written before the start";
        EXPECT_EQ(document.getFigureList().size(), figures) << "the scene is left alone";
    }
}

TEST_F(Qx3DViewDropTest, NewProcessGetsAbsolutePaths) {
    RecordingProgram program(host.folder.file("args"));
    ASSERT_TRUE(openFilesInNewProcess({"relative/x.kme", "/abs/y.kme"}));
    // With a working directory of /w, the first path becomes /w/relative/x.kme, while the absolute
    // one passes unchanged. Neither file needs to exist.
    const std::string expected = (std::filesystem::current_path() / "relative/x.kme").string();
    EXPECT_EQ(program.arguments(), (std::vector<std::string>{expected, "/abs/y.kme"}));
}

TEST_F(Qx3DViewDropTest, EmptySceneOpensTheFirstAndImportsTheRestWithUndo) {
    const std::string first = writeDocument("first.kme", 2);
    const std::string second = writeDocument("second.kme", 3);
    CMy3DViewDoc& document = *host.document;
    ASSERT_TRUE(document.getFigureList().empty());
    ASSERT_FALSE(document.isModified());

    dropFiles(*host.view, {first, second});
    EXPECT_EQ(document.pathName(), first);
    EXPECT_EQ(document.getFigureList().size(), 5u);
    const auto& entries = document.undoHistory().historyBox().entries();
    // Guards the index below: size() is unsigned, so size() - 2 would wrap around on a shorter
    // list.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_NE(entries[entries.size() - 2].find(u"ファイルの読み込み"), std::u16string::npos);

    ASSERT_TRUE(document.undoLastEdit());
    // The 5 figures are 2 opened plus 3 imported; undo removes just the 3.
    EXPECT_EQ(document.getFigureList().size(), 2u) << "undo takes the import back";
}

TEST_F(Qx3DViewDropTest, DropStopsAtTheFirstFailingFile) {
    host.prompts.failOnUnscripted = false;
    // Should a drop go to a new process after all, the helper records it.
    RecordingProgram program(host.folder.file("args"));
    // This path is never written, so loading it has to fail.
    const std::string missing = host.folder.file("missing.kme");
    const std::string good = writeDocument("good.kme", 2);
    dropFiles(*host.view, {missing, good});
    EXPECT_TRUE(host.document->getFigureList().empty()) << "nothing after the failing file";

    const std::string other = writeDocument("other.kme", 1);
    // A modified scene counts as in use and would send the second drop to a new process.
    host.document->setModified(false);
    dropFiles(*host.view, {other, missing, good});
    // The one figure comes from other.kme; loading good.kme as well would make 3.
    EXPECT_EQ(host.document->getFigureList().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(host.folder.file("args")));
}

} // namespace

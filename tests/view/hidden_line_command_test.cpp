// Command 33134 on a real view manager: its update rule, the destination
// dialog's remembered choice, the file outputs written in place of an
// existing file, the message for a folder that cannot take the file, and the
// clipboard.

#include "commands/document/QxCommandDialogs.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "geometry/QxCamera.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxCommandRegistry.h"
#include "view/QxHiddenLineImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Dialog 363 scripted: records the choice it was shown, answers from a list.
struct HlCmdDestinationDialog : QxFormDialog<QxHiddenLineForm> {
    // The offered destination is recorded before any answer is taken, so cancelled runs show up in
    // the list too. An empty answer list counts as a cancel, and a cancel leaves the form
    // untouched.
    bool run(QxHiddenLineForm& form) override {
        shown.push_back(form.destination);
        if (answers.empty())
            return false;
        const int answer = answers.front();
        answers.pop_front();
        if (answer < 0)
            return false;
        form.destination = answer;
        return true;
    }
    std::vector<int> shown;
    std::deque<int> answers; // -1 cancels
};

struct HlCmdProgress : QxCommandProgress {
    // Holds a reference to the counter in HlCmdDialogs, so it must not outlive that object.
    explicit HlCmdProgress(int& updates) : updates_(updates) {}
    void setTaskText(const std::u16string&) override {}
    void setCounterText(const std::u16string&) override {}
    void setProgress(double) override { ++updates_; }
    int& updates_;
};

// Only openProgress matters here: the tests read opened as the sign that the command got as far as
// computing. The other dialogs decline or do nothing.
struct HlCmdDialogs : QxCommandDialogs {
    bool inputName(const std::u16string&, const std::u16string&, std::u16string&) override {
        return false;
    }
    void showMessageList(const std::u16string&, const std::u16string&) override {}
    std::unique_ptr<QxCommandProgress> openProgress() override {
        ++opened;
        return std::make_unique<HlCmdProgress>(updates);
    }
    bool chooseColor(std::uint32_t&) override { return false; }
    int opened = 0;
    int updates = 0;
};

constexpr int hlCmdId = 33134;

class HiddenLineCommand : public ViewManagerFixture {
protected:
    void SetUp() override {
        createManager(400, 300);
        installFormDialog<QxHiddenLineForm>(&dialog);
        installCommandDialogs(&dialogs);
        // The remembered destination outlives a view manager, so it is reset before and after each
        // test; otherwise one test's choice would preselect the next one's dialog.
        hiddenLineRememberedDestination() = 0;
    }
    void TearDown() override {
        // The installed dialogs are members of this fixture, so the pointers to them are withdrawn
        // before they are destroyed.
        installCommandDialogs(nullptr);
        installFormDialog<QxHiddenLineForm>(nullptr);
        hiddenLineRememberedDestination() = 0;
    }
    // Leaves the document's statistics stale. Callers go through run() or update them themselves
    // before asking for the command's state.
    QxLineSegmentFigure* addSegment(bool visible = true) {
        auto* figure = new QxLineSegmentFigure(
            Qx3DSegment(Qx3DPoint(-10, -10, 0), Qx3DPoint(10, 10, 0)), nullptr);
        figure->setVisible(visible);
        document->getFigureList().push_back(figure);
        return figure;
    }
    // The primary view looks at the origin.
    QxCamera& primaryCamera() {
        QxCamera& camera = manager->views()[1]->camera();
        // The sphere of radius 20 holds the whole test segment, whose ends lie about 14.1 from the
        // origin.
        camera.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 20, true);
        return camera;
    }
    // The command's enabled state follows the figure statistics, so they are refreshed first. The
    // result is true even when the user cancels a dialog, so it does not tell whether any output
    // was made.
    bool run() {
        document->updateFigureStatistics();
        return manager->commands().execute(hlCmdId);
    }
    static std::string readAll(const std::string& path) {
        // Binary mode keeps CR LF pairs and metafile bytes as they are. A file that cannot be
        // opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The command's own output for the primary view, computed apart.
    std::vector<std::uint8_t> expectedBytes(QxHiddenLineOutput output, QxEmfReferenceDevice device) {
        // Takes the camera and client size from the same view that primaryCamera() sets up, so the
        // result can be compared byte for byte with what the command writes.
        Qx3DView& view = *manager->views()[1];
        QxHiddenLineRequest request;
        request.figures = &document->getFigureList();
        request.camera = &view.camera();
        request.width = view.clientWidth();
        request.height = view.clientHeight();
        request.output = output;
        request.device = device;
        return computeHiddenLineImage(request);
    }

    HlCmdDestinationDialog dialog;
    HlCmdDialogs dialogs;
};

TEST_F(HiddenLineCommand, EnabledOnlyWithVisibleLineFigures) {
    const QxCommand* command = manager->commands().find(hlCmdId);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menuText, u"陰線処理(&H)...");
    EXPECT_EQ(command->prompt, u"見えない線を隠した陰線処理イメージを作成します。");
    EXPECT_EQ(command->toolTip, u"陰線処理");

    document->updateFigureStatistics();
    EXPECT_FALSE(manager->commands().state(hlCmdId).enabled) << "empty document";
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(0, 0, 0)));
    document->updateFigureStatistics();
    EXPECT_FALSE(manager->commands().state(hlCmdId).enabled) << "only a point";
    QxLineSegmentFigure* segment = addSegment(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(manager->commands().state(hlCmdId).enabled) << "hidden segment";
    // The same segment is switched to visible, so visibility is the only thing that differs from
    // the refused state before.
    segment->setVisible(true);
    document->updateFigureStatistics();
    EXPECT_TRUE(manager->commands().state(hlCmdId).enabled) << "visible segment";
}

TEST_F(HiddenLineCommand, DialogStartsFromTheLastConfirmedDestination) {
    addSegment();
    // Clipboard first; a cancelled dialog stores nothing; a confirmed file
    // choice is kept even when the file dialog is then cancelled.
    dialog.answers = {-1, 1, -1};
    // Only the second run gets as far as the file dialog, so one scripted path is enough; nullopt
    // cancels it.
    prompts.savePaths = {std::nullopt};
    EXPECT_TRUE(run());
    EXPECT_TRUE(run());
    EXPECT_TRUE(run());
    // Run one is offered 0 and cancels, run two is offered 0 and confirms 1, run three is
    // therefore offered 1.
    EXPECT_EQ(dialog.shown, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    EXPECT_EQ(prompts.saveFilters[0], u"dxfファイル(*.dxf)|*.dxf|拡張メタファイル(*.emf)|*.emf||");
    EXPECT_EQ(dialogs.opened, 0) << "nothing computed";
}

TEST_F(HiddenLineCommand, WritesDxfOrMetafileOverAnExistingFile) {
    addSegment();
    primaryCamera();
    struct Case {
        const char* name;
        QxHiddenLineOutput output;
    };
    // The extension picks the format whatever its case, and a name without one gives DXF and stays
    // without one.
    const Case cases[] = {{"a.dxf", QxHiddenLineOutput::dxfFile},
                          {"b.EmF", QxHiddenLineOutput::metafileFile},
                          {"c", QxHiddenLineOutput::dxfFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root.file(c.name);
        {
            // The file exists beforehand, so the size check below also shows that nothing of the
            // old content survives.
            std::ofstream old(path);
            old << "old content";
        }
        dialog.answers = {1};
        prompts.savePaths = {path};
        // The counter adds up over the cases, so each case compares with its own starting value.
        const int opened = dialogs.opened;
        ASSERT_TRUE(run());
        EXPECT_EQ(dialogs.opened, opened + 1);
        const std::string written = readAll(path);
        if (c.output == QxHiddenLineOutput::dxfFile) {
            // rfind with position 0 can match only at the start, so this tests the prefix.
            EXPECT_EQ(written.rfind("0\r\nSECTION\r\n2\r\nENTITIES\r\n", 0), 0u);
            EXPECT_NE(written.find("\r\nLINE\r\n"), std::string::npos) << "the segment is seen";
        }
        // The metafile's reference device is the screen's: compare the part
        // after the header and the header's frame.
        const std::vector<std::uint8_t> expected =
            expectedBytes(c.output, QxEmfReferenceDevice{});
        // Must stop the test on a mismatch: std::equal is given no end for the written bytes and
        // would read past them if they were fewer.
        ASSERT_EQ(written.size(), expected.size());
        const std::size_t from = c.output == QxHiddenLineOutput::dxfFile ? 0 : 108;
        EXPECT_TRUE(std::equal(expected.begin() + static_cast<std::ptrdiff_t>(from),
                               expected.end(), written.begin() + static_cast<std::ptrdiff_t>(from),
                               [](std::uint8_t a, char b) {
                                   // char may be signed, in which case a byte such as 0xFF would
                                   // read as -1 and never equal 255 without the cast.
                                   return a == static_cast<std::uint8_t>(b);
                               }));
    }
    // No temporary file is left beside the outputs.
    std::vector<std::string> names = root.entries();
    // The autosave entry is not an output of the command. Sorting then makes the comparison
    // independent of the order in which entries are listed.
    std::erase_if(names, [](const std::string& n) { return n == "autosave"; });
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.dxf", "b.EmF", "c"}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(HiddenLineCommand, UnwritableFolderIsReportedBeforeComputing) {
    addSegment();
    dialog.answers = {1};
    // The folder is never created, so the file cannot be opened for writing. The count of 0 below
    // shows that this is noticed before the progress display opens.
    prompts.savePaths = {root.file("missing-folder/a.dxf")};
    ASSERT_TRUE(run());
    EXPECT_EQ(prompts.messages,
              (std::vector<std::u16string>{u"ファイルを開くことができませんでした。"}));
    EXPECT_EQ(dialogs.opened, 0);
}

// Adds nothing to the fixture; its own name makes a separate suite, which can be selected or left
// out by a test filter.
class HiddenLineClipboardExclusiveDisplayTest : public HiddenLineCommand {};

TEST_F(HiddenLineClipboardExclusiveDisplayTest, MetafileGoesToTheClipboardAsInAFile) {
    addSegment();
    primaryCamera();
    const std::string path = root.file("a.emf");
    // The first run writes the file and the second goes to the clipboard, so only one save path is
    // needed.
    dialog.answers = {1, 0};
    prompts.savePaths = {path};
    ASSERT_TRUE(run());
    ASSERT_TRUE(run());
    EXPECT_EQ(dialog.shown, (std::vector<int>{0, 1}));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/emf")));
    const QByteArray bytes = mime->data(QStringLiteral("image/emf"));
    // Both sides come from the command with the same view, so the header is compared too. The
    // explicit length keeps the NUL bytes in the data from cutting the string short.
    EXPECT_EQ(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
              readAll(path));
}

} // namespace

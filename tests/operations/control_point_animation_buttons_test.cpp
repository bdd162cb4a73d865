// The animated control-point operation's file buttons: writing the local
// displacements of the operation points to a .kpa file and reading them back
// as one step, through the document's file prompts, and the refusals that
// change nothing.

#include "figures/groups/QxGroupNode.h"
#include "operations/QxControlPointAnimationFile.h"
#include "tests/operations/control_point_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test a temporary folder of its own and a three-point polyline that belongs to an
// animated joint. The figure is kept as an index and looked up in the document's list on each use.
class ControlPointAnimationButtonsTest : public ControlPointFixture {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kpa-buttons-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, so the folder name is taken
        // from the pattern only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // A polyline in a joint (kind 1 at the origin) at animation time 0.5.
        line = addSelectedPolyline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        auto* node = new QxGroupNode(u"joint", 1);
        node->updateTransforms();
        document->getGroupList().push_back(node);
        ASSERT_TRUE(node->addMember(document->getFigureList()[static_cast<std::size_t>(line)], false));
        node->poseTime = 0.5;
        joint = node;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Reads the displacement stored in the joint, not the position: a point that stands at (10, 5,
    // 0) and started at (10, 0, 0) gives (0, 5, 0). If no offset comes back, at() throws instead
    // of reading past the end.
    Qx3DPoint kpaButtonsPathValue(int index) {
        std::vector<Qx3DPoint> offsets;
        joint->getControlPointOffsets(document->getFigureList()[static_cast<std::size_t>(line)],
                                      {index}, offsets, true);
        return offsets.at(0);
    }
    // Point 1 moved by (0, dy, 0) through the dialog, then deselected.
    void kpaButtonsMovePointOne(QxMoveControlPointsHandler& handler, float dy) {
        // Moves add up, so calls with 2 and then 3 leave the point at 5. The selection is dropped
        // at the end so that the next click starts from an empty one.
        clickPoints(handler, {1});
        handler.form().values[1] = dy;
        handler.form().apply();
        handler.form().deselect();
    }
    void kpaButtonsWriteFile(const std::filesystem::path& path, const std::string& text) {
        // Binary mode writes the text byte for byte, and the stream closes on return, so the file
        // is complete before a test reads it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::filesystem::path folder;
    int line = -1;
    QxGroupNode* joint = nullptr;
};

TEST_F(ControlPointAnimationButtonsTest, WrittenPositionsReadBackAsOneStep) {
    QxMoveControlPointsHandler& handler = start({line}, true);
    kpaButtonsMovePointOne(handler, 2);
    expectControlPointNear(kpaButtonsPathValue(1), {0, 2, 0});

    // The file name is not ASCII, so the path must also survive its way through the prompt and the
    // file functions.
    const std::filesystem::path file = folder / "位置.kpa";
    // The answer to a prompt has to be queued before the form call that asks for it.
    prompts.savePaths.push_back(file.string());
    handler.form().writeAnimationFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(prompts.saveFilters.back(), controlPointAnimationFileFilter);
    EXPECT_TRUE(prompts.errors.empty());
    const int stepsAfterWrite = document->undoHistory().count();

    // The point moves on: its path now reads 5 at the time.
    kpaButtonsMovePointOne(handler, 3);
    expectControlPointNear(positionsOf(line)[1], {10, 5, 0});
    expectControlPointNear(kpaButtonsPathValue(1), {0, 5, 0});

    // Reading brings the displacement of the file back: the point moves by
    // the file's value less the displacement it shows now.
    clickPoints(handler, {2});
    prompts.openPath.push_back(file.string());
    handler.form().readAnimationFile();
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(prompts.openFilters.back(), controlPointAnimationFileFilter);
    expectControlPointNear(positionsOf(line)[1], {10, 2, 0});
    expectControlPointNear(kpaButtonsPathValue(1), {0, 2, 0});
    expectControlPointNear(positionsOf(line)[0], {0, 0, 0});
    expectControlPointNear(positionsOf(line)[2], {20, 0, 0});
    EXPECT_TRUE(handler.selection().empty());
    // The two new steps are the second move and the read, so the read is the entry at index
    // stepsAfterWrite + 1. Its text counts all three points, including the two that end up where
    // they were.
    ASSERT_EQ(document->undoHistory().count(), stepsAfterWrite + 2);
    EXPECT_EQ(historyEntry(static_cast<std::size_t>(stepsAfterWrite + 1)),
              std::u16string(u"3 制御点の移動(アニメーション)"));

    // One undo takes the read back: positions and paths.
    ASSERT_TRUE(document->undoLastEdit());
    expectControlPointNear(positionsOf(line)[1], {10, 5, 0});
    expectControlPointNear(kpaButtonsPathValue(1), {0, 5, 0});
}

TEST_F(ControlPointAnimationButtonsTest, CancelledPromptsDoNothing) {
    QxMoveControlPointsHandler& handler = start({line}, true);
    // An empty optional stands for a prompt that the user cancelled; it is not an error and must
    // not be reported as one.
    prompts.savePaths.push_back(std::nullopt);
    handler.form().writeAnimationFile();
    prompts.openPath.push_back(std::nullopt);
    handler.form().readAnimationFile();
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(document->undoHistory().count(), 0);
}

TEST_F(ControlPointAnimationButtonsTest, AnUnwritableTargetReportsAndKeepsTheOldFile) {
    QxMoveControlPointsHandler& handler = start({line}, true);
    // A target inside a folder that does not exist cannot be created.
    prompts.savePaths.push_back((folder / "missing" / "a.kpa").string());
    handler.form().writeAnimationFile();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors.back(), std::u16string(u"ファイルの書き出しに失敗しました。"));
    // A failed write must not create the missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

struct KpaButtonsRefusal {
    // Becomes part of the test's name, so it may contain only letters and digits and must differ
    // between cases.
    const char* name;
    std::string text;
    std::u16string message;
};

class ControlPointAnimationRefusalTest
    : public ControlPointAnimationButtonsTest,
      public testing::WithParamInterface<KpaButtonsRefusal> {};

TEST_P(ControlPointAnimationRefusalTest, RefusedFilesChangeNothing) {
    const KpaButtonsRefusal& c = GetParam();
    QxMoveControlPointsHandler& handler = start({line}, true);
    kpaButtonsMovePointOne(handler, 2);
    // A successful read clears the selection, so selecting a point first makes it visible that a
    // refused one stops before that.
    clickPoints(handler, {1});
    // Counted after the move, so the step of the move itself is not taken for a change made by the
    // read.
    const int steps = document->undoHistory().count();
    const std::filesystem::path file = folder / "refused.kpa";
    kpaButtonsWriteFile(file, c.text);
    prompts.openPath.push_back(file.string());
    handler.form().readAnimationFile();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors.back(), c.message);
    EXPECT_EQ(document->undoHistory().count(), steps);
    expectControlPointNear(positionsOf(line)[1], {10, 2, 0});
    expectControlPointNear(kpaButtonsPathValue(1), {0, 2, 0});
    // The selection is kept: nothing was read.
    EXPECT_EQ(handler.selection(), (std::vector<int>{1}));
}

// The number of points matches the polyline, which leaves the value as the only reason to refuse:
// 1e999 is beyond the largest double, about 1.8e308.
const std::string kpaButtonsThreePoints =
    "<Figure><Position/><Position/><Position><x>1e999</x></Position></Figure>";

// The first two files can't be read and share one message. The other two are well-formed but do
// not match the selection: two figures against one, and two points against three.
INSTANTIATE_TEST_SUITE_P(
    Files, ControlPointAnimationRefusalTest,
    testing::Values(
        KpaButtonsRefusal{"NotXml", "not a document", u"ファイルを開くことができませんでした。"},
        KpaButtonsRefusal{"OutOfRange", "<V>" + kpaButtonsThreePoints + "</V>",
                          u"ファイルを開くことができませんでした。"},
        KpaButtonsRefusal{"TwoFigures",
                          "<V><Figure/><Figure/></V>",
                          u"読み込めませんでした。ファイル内の図形の数と、選択されている図形の数が異なります。"},
        KpaButtonsRefusal{"TwoPoints",
                          "<V><Figure><Position/><Position/></Figure></V>",
                          u"読み込めませんでした。ファイル内の図形の制御点の数と、選択されている図形の制御点の数の数が異なります。"}),
    [](const testing::TestParamInfo<KpaButtonsRefusal>& info) { return std::string(info.param.name); });

} // namespace

// The height-map commands: the smoothing kernel on borders, corners and
// inside, one pass per use with its exact undo, the triangle-count question
// before meshes are made and the replacement of the maps, and the image
// dialog's run.

#include "commands/document/QxHeightFieldCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxMakeHeightMapForm.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Heights are indexed by row first, then by column, and all rows get the same length.
QxHeightRows heightCmdGrid(std::size_t rows, std::size_t columns, float value = 0.0f) {
    return QxHeightRows(rows, std::vector<float>(columns, value));
}

} // namespace

class HeightMapCommandsTest : public CommandFixture {
protected:
    // The form's remembered values outlive a single form. Resetting them before and after each
    // test keeps one test's input from showing up in another.
    HeightMapCommandsTest() { QxMakeHeightMapForm::resetRemembered(); }
    ~HeightMapCommandsTest() override { QxMakeHeightMapForm::resetRemembered(); }

    // The rows are moved into the grid. The map takes the document's first material, so the
    // material list must not be empty.
    QxHeightFieldFigure* addMap(QxHeightRows rows, bool selected = true) {
        auto* grid = new QxHeightField();
        grid->setData(std::move(rows));
        auto* figure = new QxHeightFieldFigure();
        figure->setShape(grid);
        figure->setMaterial(document->getMaterialList().front());
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

TEST(HeightMapSmoothingTest, BordersSeeOnlyTheirRowOrColumnAndCornersStay) {
    struct Case {
        const char* name;
        QxHeightRows heights;
        QxHeightRows expected;
    };
    // Inside the map, a height keeps 3/4 along each axis and takes 1/8 from either neighbour. That
    // gives 0.75 * 0.75 = 0.5625 for the centre, 0.75 * 0.125 = 0.09375 for a side neighbour and
    // 0.125 * 0.125 = 0.015625 for a diagonal one; the nine weights add up to 1. On a border only
    // the weights along it apply, 0.75 and 0.125, and corners keep their value.
    const Case cases[] = {
        {"2 x 2: all corners", {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
        {"3 x 3, centre 1", {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
         {{0, 0, 0}, {0, 0.5625f, 0}, {0, 0, 0}}},
        {"3 x 3, first-row middle 1", {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
         {{0, 0.75f, 0}, {0, 0.09375f, 0}, {0, 0, 0}}},
        {"3 x 3, first-column middle 1", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
         {{0, 0, 0}, {0.75f, 0.09375f, 0}, {0, 0, 0}}},
        {"3 x 3, corner 1", {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
         {{1, 0.125f, 0}, {0.125f, 0.015625f, 0}, {0, 0, 0}}},
        {"one row", {{0, 1, 0, 0}}, {{0, 0.75f, 0.125f, 0}}},
        {"one column", {{0}, {1}, {0}}, {{0}, {0.75f}, {0}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxHeightRows out{{42.0f}}; // replaced, not appended to
        smoothHeightRows(c.heights, out);
        // Exact comparison works here because the weights and the small whole heights have exact
        // float values.
        EXPECT_EQ(out, c.expected);
    }
}

TEST(HeightMapSmoothingTest, TriangleCountAndQuestion) {
    // Each cell between four heights gives two triangles: 2 * (51 - 1) * (101 - 1) = 10000.
    EXPECT_EQ(heightFieldTriangleCount(51, 101), 10000u);
    EXPECT_EQ(heightFieldTriangleCount(2, 2), 2u);
    // With fewer than two rows there are no cells. The answer must be 0, not the huge number an
    // unsigned 0 - 1 would lead to.
    EXPECT_EQ(heightFieldTriangleCount(0, 5), 0u);
    EXPECT_EQ(heightFieldTriangleCount(1, 5), 0u);
    // The result, 9799720002, does not fit into 32 bits, so the product must be formed in a wider
    // type.
    EXPECT_EQ(heightFieldTriangleCount(70000, 70000), 2ull * 69999ull * 69999ull);
    EXPECT_EQ(heightFieldMeshQuestion(10000),
              u"10000個の三角形ができますが、実行してもよろしいですか？");
}

TEST_F(HeightMapCommandsTest, SmoothingIsOnePassPerUseAndUndoRestoresTheExactHeights) {
    QxHeightRows start = heightCmdGrid(3, 3);
    start[1][1] = 1.0f;
    start[0][1] = 0.3f; // not a multiple of a power of two: exactness matters
    QxHeightFieldFigure* map = addMap(start);
    QxHeightFieldFigure* other = addMap(start, false);

    onSmoothHeightField(*document);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 滑らかにする（高さマップ）");
    EXPECT_EQ(views.lockDepth, 0);
    // This reference is read again after each undo and redo below, which relies on the figure
    // keeping the same grid object while its heights change.
    const QxHeightField& grid = *map->getHeightField();
    // The centre keeps 0.5625 of its own 1 and gets 0.09375 of the 0.3 above it, about 0.5906. The
    // border height sees only its row and becomes 0.225.
    EXPECT_FLOAT_EQ(grid.rows[1][1], 0.5625f + 0.09375f * 0.3f);
    EXPECT_FLOAT_EQ(grid.rows[0][1], 0.75f * 0.3f);
    // The stored maximum has to follow the heights; the centre is still the highest point.
    EXPECT_FLOAT_EQ(grid.maxHeight, grid.rows[1][1]);
    EXPECT_EQ(other->getHeightField()->rows, start);
    const QxHeightRows once = grid.rows;

    onSmoothHeightField(*document);
    // The second use starts from the smoothed heights and so flattens them further.
    EXPECT_NE(grid.rows, once);
    ASSERT_TRUE(document->undoLastEdit());
    // The heights are compared exactly: undo must bring back the very values, which rounding would
    // prevent if they were calculated backwards.
    EXPECT_EQ(grid.rows, once);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(grid.rows, start);
    EXPECT_FLOAT_EQ(grid.maxHeight, 1.0f);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(grid.rows, once);
}

TEST_F(HeightMapCommandsTest, MeshQuestionCancelLeavesTheDocumentUnchanged) {
    QxHeightFieldFigure* map = addMap(heightCmdGrid(51, 101));
    prompts.okCancelAnswers.push_back(false);
    onMakeMeshFromHeightField(*document);
    EXPECT_EQ(prompts.questions,
              std::vector<std::u16string>{
                  u"10000個の三角形ができますが、実行してもよろしいですか？"});
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList()[0], map);
    EXPECT_EQ(historySize(), 0u);
    // The question comes before drawing is locked, so a cancel has nothing to unlock.
    EXPECT_EQ(views.count("lockDrawing"), 0);
}

TEST_F(HeightMapCommandsTest, MeshesReplaceTheMapsWithMaterialAndGroupAndOneUndoBringsThemBack) {
    QxHeightRows heights = heightCmdGrid(3, 3);
    heights[1][1] = 1.0f;
    QxHeightFieldFigure* grouped = addMap(heights);
    QxHeightFieldFigure* free = addMap(heightCmdGrid(2, 4));
    auto* group = new QxGroupNode(u"g", 0);
    document->getGroupList().push_back(group);
    group->addMember(grouped, false);
    QxMaterial* material = document->getMaterialByColor(0x00336699u, true, false);
    free->setMaterial(material);

    prompts.okCancelAnswers.push_back(true);
    onMakeMeshFromHeightField(*document);
    // One question covers all selected maps: the 3 x 3 map gives 2 * 2 * 2 = 8 triangles and the 2
    // x 4 map 2 * 1 * 3 = 6, together 14.
    EXPECT_EQ(prompts.questions.back(),
              u"14個の三角形ができますが、実行してもよろしいですか？");
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 高さマップから三角形メッシュ作成");
    // A reference to the live list, so the same name shows the meshes now, the maps after undo and
    // the meshes again after redo.
    const std::vector<QxModelFigure*>& list = document->getFigureList();
    ASSERT_EQ(list.size(), 2u);
    std::vector<int> triangleCounts;
    for (QxModelFigure* figure : list) {
        ASSERT_EQ(figure->getType(), kFigureTriangleMesh);
        EXPECT_TRUE(figure->isSelected());
        triangleCounts.push_back(static_cast<QxTriangleMeshFigure*>(figure)->getTriangleCount());
    }
    // The order of the counts shows that each mesh stands in its map's place in the list.
    EXPECT_EQ(triangleCounts, (std::vector<int>{8, 6}));
    EXPECT_EQ(list[0]->getGroup(), group);
    EXPECT_EQ(list[1]->getGroup(), nullptr);
    EXPECT_EQ(list[1]->getMaterial(), material);
    // The centre of the 3 x 3 map is the mesh's highest vertex.
    double box[6];
    list[0]->getShape()->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_DOUBLE_EQ(box[2], 1.0);

    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(list.size(), 2u);
    // Undo brings back the original figure objects, not copies, so they have to stay alive while
    // the meshes replace them.
    EXPECT_EQ(list[0], grouped);
    EXPECT_EQ(list[1], free);
    EXPECT_EQ(grouped->getGroup(), group);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(list[0]->getType(), kFigureTriangleMesh);
}

TEST_F(HeightMapCommandsTest, ImageCommandRunsTheDialogWhichRefusesFilesItCannotRead) {
    std::u16string refusal;
    ScriptedFormDialog<QxMakeHeightMapForm> dialog([&refusal](QxMakeHeightMapForm& form) {
        form.imageName = "terrain.png";
        // All three sizes are filled in so that the refusal concerns the file and not a missing
        // size.
        form.size[0] = form.size[1] = form.size[2] = 1.0f;
        // `accept()` returns the text of the refusal. The script then closes the form and returns
        // false, as nothing was accepted.
        refusal = form.accept();
        form.close();
        return false;
    });
    onMakeHeightFieldFromImage(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(refusal, u"この形式のファイルは読み込めません。");
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_EQ(historySize(), 0u);
}

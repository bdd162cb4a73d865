// The fractal mountain: the grid and octave counts, the window inside the
// grid whatever the draws, the floor, the cell sizes, the two outputs on the
// same world points, the cursor's placement, the seed, the wait cursor and
// the counts that reach OK through Enter.

#include "commands/QxAddFractalMountainForm.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using commands_test::AddFormFixture;

// Gives null both for a null figure and for a figure of another type, since dynamic_cast passes
// either on as null. Callers therefore check the result with ASSERT_NE before they read it. The
// field stays with the figure, and the helper hands out a view of it.
const QxHeightField* fractalField(const QxModelFigure* figure) {
    const auto* map = dynamic_cast<const QxHeightFieldFigure*>(figure);
    return map != nullptr ? map->getHeightField() : nullptr;
}

// Terrain depends on the second the form reads from its clock, so the tests replace that clock to
// get repeatable heights.
struct AddFractalMountainFormTest : AddFormFixture {
    // OK with the clock stopped at `seed`.
    std::u16string addFractalMountain(QxAddFractalMountainForm& form, std::uint32_t seed = 12345) {
        // Has to be in place before accept(), which makes the terrain. The seed is captured by
        // value, so the clock stays valid after this helper returns.
        form.clock = [seed] { return seed; };
        return form.accept();
    }
};

// The exact numbers for seed 1 fix the sequence itself. A generator that merely stayed in range
// would still change the terrain that belongs to a known seed.
TEST(FractalTerrainTest, DrawsFollowTheSeedWithinZeroTo32767) {
    QxTerrainDraws draws(1);
    const int expected[5] = {16838, 5758, 10113, 17515, 31051};
    for (const int e : expected)
        EXPECT_EQ(draws.next(), e);
    // The largest 32-bit seed shows that a seed with its top bit set yields no negative draw.
    // ASSERT ends the loop at the first bad draw instead of reporting thousands.
    QxTerrainDraws other(0xffffffffu);
    for (int i = 0; i < 10000; ++i) {
        const int r = other.next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, QxTerrainDraws::maximum);
    }
}

// The square grid has 2^octaves cells a side, the smallest power of two not below the larger
// count, and one sample more than cells. For 20 x 20 that is 32 cells, 33 samples and 5 octaves;
// 16 fits exactly and gives 17, while 33 already needs 64 cells and gives 65.
TEST(FractalTerrainTest, GridSizeAndOctavesFollowTheLargerCount) {
    const struct {
        int columns, rows;
        int size, octaves;
    } cases[] = {{20, 20, 33, 5}, {33, 10, 65, 6}, {1, 1, 2, 0}, {16, 16, 17, 4}, {2, 1, 3, 1}, {1, 200, 257, 8}};
    // The same fixed noise offsets serve all the cases, so differences in the results come from
    // the counts alone.
    QxFractalDraws draws;
    draws.noiseZ = 100;
    draws.noiseX = 2000;
    draws.noiseY = 30000;
    for (const auto& c : cases) {
        QxFractalTerrainValues values;
        values.columns = c.columns;
        values.rows = c.rows;
        const QxFractalTerrain terrain = generateFractalTerrain(values, draws);
        EXPECT_EQ(terrain.size, c.size) << c.columns << 'x' << c.rows;
        EXPECT_EQ(terrain.exponent, c.octaves) << c.columns << 'x' << c.rows;
        EXPECT_EQ(terrain.heights.size(), static_cast<std::size_t>(c.size * c.size));
        // The count worked out beforehand has to agree with the samples really made, here size x
        // size: 33 x 33 = 1089 for the first case.
        EXPECT_EQ(fractalGridSampleCount(c.columns, c.rows), static_cast<std::uint64_t>(c.size * c.size));
        // With no octave nothing is added to the samples, so 1 x 1 stays at height 0. With one
        // octave or more at least one sample has to differ from 0.
        const bool flat = std::all_of(terrain.heights.begin(), terrain.heights.end(), [](float h) { return h == 0; });
        EXPECT_EQ(flat, c.octaves == 0) << c.columns << 'x' << c.rows;
    }
}

// A draw from 0 to 32767 is scaled to the cells left over beside the window. For 33 x 1 the grid
// has 64 cells a side, which leaves 31 columns and 63 rows, so the top draw gives (31, 63). For 20
// x 12 on 32 cells, 12 and 20 are left over, and 16384, about half the range, gives (6, 10).
TEST(FractalTerrainTest, TheWindowStaysInsideTheGridWhateverTheDraws) {
    const struct {
        int columns, rows;
        int draw;
        int column, row;
    } cases[] = {
        {16, 16, 0, 0, 0},          {16, 16, 32767, 0, 0},   // the whole grid
        {33, 1, 32767, 31, 63},     {33, 1, 0, 0, 0},        // the far corner, the near one
        {33, 1, 2147483647, 31, 63}, {33, 1, -5, 0, 0},      // draws beyond 0 … 32767 held
        {20, 12, 16384, 6, 10},
    };
    for (const auto& c : cases) {
        QxFractalTerrainValues values;
        values.columns = c.columns;
        values.rows = c.rows;
        QxFractalDraws draws;
        // Both axes get the same draw, so a column and a row that differ show that each axis is
        // scaled by its own leftover.
        draws.windowColumn = c.draw;
        draws.windowRow = c.draw;
        const QxFractalTerrain terrain = generateFractalTerrain(values, draws);
        EXPECT_EQ(terrain.windowColumn, c.column) << c.columns << 'x' << c.rows << " draw " << c.draw;
        EXPECT_EQ(terrain.windowRow, c.row) << c.columns << 'x' << c.rows << " draw " << c.draw;
        // A window of n cells reads n + 1 samples, so its last index is start + n and may equal
        // size - 1. In the far corner that is 31 + 33 = 64 in a grid of 65.
        EXPECT_LE(terrain.windowColumn + c.columns, terrain.size - 1);
        EXPECT_LE(terrain.windowRow + c.rows, terrain.size - 1);
    }
}

TEST_F(AddFractalMountainFormTest, DefaultsMakeASmoothHeightMapOf21By21SamplesAboveTheFloor) {
    QxAddFractalMountainForm form(document, views);
    ASSERT_EQ(addFractalMountain(form), u"");
    const auto* map = dynamic_cast<const QxHeightFieldFigure*>(lastFigure());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->smooth);
    EXPECT_EQ(map->drawType, 0);
    EXPECT_TRUE(map->isSelected());
    const QxHeightField* field = map->getHeightField();
    ASSERT_NE(field, nullptr);
    // 20 cells need 21 samples along a side. Over a width of 20 each cell is 1 wide, and the
    // origin is the corner at -10 rather than the centre.
    EXPECT_EQ(field->columnCount, 21u);
    EXPECT_EQ(field->rowCount, 21u);
    EXPECT_FLOAT_EQ(field->cellSizeX, 1.0f);
    EXPECT_FLOAT_EQ(field->cellSizeY, 1.0f);
    EXPECT_GE(field->minHeight, -2.0f);
    EXPECT_GT(field->maxHeight, -2.0f);
    EXPECT_NEAR(field->origin.x, -10, 1e-12);
    EXPECT_NEAR(field->origin.y, -10, 1e-12);
    EXPECT_NEAR(field->origin.z, 0, 1e-12);
    EXPECT_EQ(historyEntry(0), u"1 フラクタル山の追加");
}

TEST_F(AddFractalMountainFormTest, TheDefaultFloorMakesPlainsExactlyAtMinusTwo) {
    int plains = 0;
    // One terrain may lie wholly above the floor, so 40 seeds are tried and at least one has to
    // touch it.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        QxAddFractalMountainForm form(document, views);
        ASSERT_EQ(addFractalMountain(form, seed), u"");
        const QxHeightField* field = fractalField(lastFigure());
        ASSERT_NE(field, nullptr);
        EXPECT_GE(field->minHeight, -2.0f) << seed;
        // Exact comparison works because a height cut off at the floor takes the floor's own
        // value, and -2 has an exact float form.
        plains += field->minHeight == -2.0f ? 1 : 0;
    }
    EXPECT_GT(plains, 0) << "some windows reach the floor";
}

TEST_F(AddFractalMountainFormTest, BaseHeightZeroPutsTheFloorAtTheBottomOfTheBox) {
    QxAddFractalMountainForm form(document, views);
    form.setValue(QxAddFractalMountainForm::baseHeight, 0);
    ASSERT_EQ(addFractalMountain(form), u"");
    const QxHeightField* field = fractalField(lastFigure());
    ASSERT_NE(field, nullptr);
    EXPECT_GE(field->minHeight, -10.0f);
    // The figure holds just the window's 21 x 21 samples. Generating the terrain directly checks
    // the floor over the whole 33 x 33 grid, including what the window leaves out.
    QxFractalTerrainValues values;
    values.baseHeight = 0;
    QxFractalDraws draws;
    const QxFractalTerrain terrain = generateFractalTerrain(values, draws);
    EXPECT_GE(*std::min_element(terrain.heights.begin(), terrain.heights.end()), -10.0f);
}

TEST_F(AddFractalMountainFormTest, TheSameSecondGivesTheSameTerrain) {
    std::vector<QxHeightRows> terrains;
    // 777 comes twice to show that equal seconds repeat the heights, and 778 shows that one second
    // more changes them. A new form for each run means that nothing carried inside a form can
    // cause the match.
    for (const std::uint32_t seed : {777u, 777u, 778u}) {
        QxAddFractalMountainForm form(document, views);
        ASSERT_EQ(addFractalMountain(form, seed), u"");
        const QxHeightField* field = fractalField(lastFigure());
        ASSERT_NE(field, nullptr);
        terrains.push_back(field->rows);
    }
    EXPECT_EQ(terrains[0], terrains[1]);
    EXPECT_NE(terrains[0], terrains[2]);
}

TEST_F(AddFractalMountainFormTest, CellsFollowTheCountsAlongEachAxis) {
    QxAddFractalMountainForm form(document, views);
    // Unequal counts reveal swapped axes: 20 / 40 = 0.5 along X with 41 samples, and 20 / 10 = 2
    // along Y with 11.
    form.setValue(QxAddFractalMountainForm::columns, 40);
    form.setValue(QxAddFractalMountainForm::rows, 10);
    ASSERT_EQ(addFractalMountain(form), u"");
    const QxHeightField* field = fractalField(lastFigure());
    ASSERT_NE(field, nullptr);
    EXPECT_FLOAT_EQ(field->cellSizeX, 0.5f);
    EXPECT_FLOAT_EQ(field->cellSizeY, 2.0f);
    EXPECT_EQ(field->columnCount, 41u);
    EXPECT_EQ(field->rowCount, 11u);
}

TEST_F(AddFractalMountainFormTest, MeshAndHeightMapPlaceEveryGridPointAlike) {
    // Builds the same terrain as a mesh or as a height map. The moved, turned and unequally sized
    // box makes a wrong order of scaling, turning and shifting visible, which a centred cube would
    // hide.
    const auto addTerrain = [this](bool mesh) {
        QxAddFractalMountainForm form(document, views);
        const double values[][2] = {{1140, 1}, {1141, -2}, {1142, 3}, {1181, 10}, {1183, -20}, {1184, 30},
                                    {1158, 12}, {1160, 9}, {1162, 6}, {1338, 4}, {1339, 3}, {1340, 2}};
        for (const auto& [id, v] : values)
            form.setValue(static_cast<int>(id), v);
        form.setValue(QxAddFractalMountainForm::triangleMesh, mesh ? 1 : 0);
        // The fixed seed gives both outputs the same heights; without it their points could not be
        // compared.
        return addFractalMountain(form, 4242);
    };
    ASSERT_EQ(addTerrain(true), u"");
    const auto* meshFigure = dynamic_cast<const QxTriangleMeshFigure*>(lastFigure());
    ASSERT_NE(meshFigure, nullptr);
    EXPECT_FALSE(meshFigure->smoothShading);
    const QxTriangleMesh* mesh = commands_test::readMesh(meshFigure);
    ASSERT_NE(mesh, nullptr);
    // Two triangles for each of the 4 x 3 cells make 24. The 5 x 4 = 20 vertices mean that
    // neighbouring triangles share their grid points.
    EXPECT_EQ(mesh->getFaceCount(), 2 * 4 * 3);
    ASSERT_EQ(mesh->getVertexCount(), 5 * 4);

    ASSERT_EQ(addTerrain(false), u"");
    const QxHeightField* field = fractalField(lastFigure());
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->columnCount, 5u);
    ASSERT_EQ(field->rowCount, 4u);
    for (std::uint32_t r = 0; r < field->rowCount; ++r)
        for (std::uint32_t c = 0; c < field->columnCount; ++c) {
            const Qx3DPoint p = field->place(c, r, field->rows[r][c]);
            // Looks for the closest mesh vertex instead of matching indices, so the comparison
            // doesn't depend on the order in which the mesh stores its vertices.
            double nearest = 1e9;
            for (int v = 0; v < mesh->getVertexCount(); ++v) {
                Qx3DPoint q;
                mesh->getVertex(q, v);
                nearest = std::min(nearest, (p - q).length());
            }
            EXPECT_LT(nearest, 1e-5) << "row " << r << " column " << c;
        }
    EXPECT_EQ(historyEntry(1), u"2 フラクタル山の追加");
}

TEST_F(AddFractalMountainFormTest, TheShownCursorGivesCentreAnglesSizesAndTheFloor) {
    // The cursor has to be set up before the form is constructed, because the fields are read
    // right after construction with no further call.
    views.cursorVisible = true;
    views.placementCentre[0] = 1;
    views.placementCentre[1] = 2;
    views.placementCentre[2] = 3;
    views.placementAngles[1] = 45;
    views.cursorSize[0] = 16;
    views.cursorSize[1] = 30;
    views.cursorSize[2] = 4;
    QxAddFractalMountainForm form(document, views);
    using F = QxAddFractalMountainForm;
    EXPECT_EQ(form.value(F::centreX), 1.0);
    EXPECT_EQ(form.value(F::centreZ), 3.0);
    EXPECT_EQ(form.value(F::angleY), 45.0);
    EXPECT_EQ(form.value(F::sizeX), 16.0);
    EXPECT_EQ(form.value(F::sizeY), 30.0);
    EXPECT_EQ(form.value(F::sizeZ), 4.0);
    // The floor follows the cursor's height: 1.6 is two fifths of 4. It is compared as a float
    // because 1.6 has no exact binary form.
    EXPECT_FLOAT_EQ(static_cast<float>(form.value(F::baseHeight)), 1.6f);
    EXPECT_EQ(form.intValue(F::columns), 20) << "counts keep their remembered values";
}

TEST_F(AddFractalMountainFormTest, CountsBelowOneAreBuiltAsOneAndHugeCountsAreRefused) {
    {
        QxAddFractalMountainForm form(document, views);
        // Both 0 and -3 become 1, so the map has one cell, 2 x 2 samples, and that cell takes the
        // whole width of 20.
        form.setValue(QxAddFractalMountainForm::columns, 0);
        form.setValue(QxAddFractalMountainForm::rows, -3);
        ASSERT_EQ(addFractalMountain(form), u"");
        const QxHeightField* field = fractalField(lastFigure());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->columnCount, 2u);
        EXPECT_EQ(field->rowCount, 2u);
        EXPECT_FLOAT_EQ(field->cellSizeX, 20.0f);
    }
    QxAddFractalMountainForm reopened(document, views);
    // What is remembered is the count that was built, 1, and not the 0 that was entered.
    EXPECT_EQ(reopened.intValue(QxAddFractalMountainForm::columns), 1);

    const std::size_t figures = document.getFigureList().size();
    // 2049 columns would need 4096 cells a side, a grid of 4097 x 4097 samples. The huge count
    // leads to a sample total far beyond 32 bits. Both have to end in the message, with the form
    // still open and no figure added.
    for (const int count : {100000000, 2049}) {
        QxAddFractalMountainForm form(document, views);
        form.setValue(QxAddFractalMountainForm::columns, count);
        EXPECT_EQ(addFractalMountain(form), std::u16string(tooManyDivisionsMessage)) << count;
        EXPECT_FALSE(form.isAccepted());
    }
    EXPECT_EQ(document.getFigureList().size(), figures);
}

TEST_F(AddFractalMountainFormTest, TheWaitCursorShowsWhileTheTerrainIsMade) {
    FakeDocumentPrompts prompts;
    document.setPrompts(&prompts);
    QxAddFractalMountainForm form(document, views);
    ASSERT_EQ(addFractalMountain(form), u"");
    // Shown once, and a depth of 0 afterwards means that the show was matched by a restore.
    EXPECT_EQ(prompts.waitCursorShown, 1);
    EXPECT_EQ(prompts.waitCursorDepth, 0);
    // The document belongs to the fixture and outlives the local prompts, so its pointer is
    // cleared before they go.
    document.setPrompts(nullptr);
}

} // namespace

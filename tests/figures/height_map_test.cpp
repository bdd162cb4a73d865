// The height-field grid, the height-map figure with its records and the
// attribute edit driven by a scripted dialog.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldAttributeUndoRecord.h"
#include "figures/basic/QxHeightFieldDrawer.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxHeightFieldPropertyForm.h"
#include "figures/basic/QxHeightFieldTextureUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxPointwiseTransform.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double heightMapPi = 3.14159265358979;

// rows x columns samples from f(r, c).
QxHeightRows makeRows(std::uint32_t rows, std::uint32_t columns,
                      const std::function<float(std::uint32_t, std::uint32_t)>& f) {
    // Every row gets the same length, which setData requires: it refuses rows of unequal length.
    QxHeightRows data(rows, std::vector<float>(columns));
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c)
            data[r][c] = f(r, c);
    return data;
}

// Returns a raw pointer that the caller takes over: the grid tests wrap it in a unique_ptr, the
// figure tests pass it to setShape.
QxHeightField* makeGrid(std::uint32_t rows, std::uint32_t columns,
                        const std::function<float(std::uint32_t, std::uint32_t)>& f,
                        float sx = 1.0f, float sy = 1.0f) {
    auto* grid = new QxHeightField;
    // EXPECT is used because ASSERT returns without a value and would not compile in a function
    // that returns a pointer.
    EXPECT_TRUE(grid->setData(makeRows(rows, columns, f)));
    EXPECT_TRUE(grid->setSize(sx, sy));
    return grid;
}

// Grows by 1 per column and by 2 per row. A 3 x 4 grid thus runs from 0 at [0][0] to 3 + 2 * 2 = 7
// at [2][3], the 7 that many tests below expect.
float ramp(std::uint32_t r, std::uint32_t c) {
    return float(c) + 2.0f * float(r);
}

struct Box {
    double max[3], min[3];
};

Box boxOf(const Qx3DFigure& f) {
    Box b;
    // The maxima come first in the argument list and the minima second; swapping them would turn
    // the box inside out.
    f.getBoundingBox(b.max[0], b.max[1], b.max[2], b.min[0], b.min[1], b.min[2]);
    return b;
}

void heightMapExpectPoint(const Qx3DPoint& p, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Everything a record or an edit may change, for exact comparisons.
struct Snapshot {
    QxHeightRows rows;
    float maxHeight, minHeight, sx, sy;
    double angles[3];
    Qx3DPoint origin;
    bool smooth, selected, visible;
    int drawType;
    QxMaterial* material;

    // Copies the samples by value, so a snapshot outlives later edits and undo steps. The material
    // is kept as a pointer and compared by identity.
    explicit Snapshot(const QxHeightFieldFigure& f) {
        const QxHeightField& g = *f.getHeightField();
        rows = g.rows;
        maxHeight = g.maxHeight;
        minHeight = g.minHeight;
        sx = g.cellSizeX;
        sy = g.cellSizeY;
        for (int k = 0; k < 3; ++k)
            angles[k] = g.angles[k];
        origin = g.origin;
        smooth = f.smooth;
        selected = f.isSelected();
        visible = f.isVisible();
        drawType = f.drawType;
        material = f.getMaterial();
    }
    // Compares floats exactly on purpose: undo has to bring back the stored values, and a result
    // recomputed by scaling back could differ in the last bits.
    void expectEqual(const QxHeightFieldFigure& f) const {
        const Snapshot now(f);
        EXPECT_EQ(now.rows, rows);
        EXPECT_EQ(now.maxHeight, maxHeight);
        EXPECT_EQ(now.minHeight, minHeight);
        EXPECT_EQ(now.sx, sx);
        EXPECT_EQ(now.sy, sy);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(now.angles[k], angles[k]) << k;
        EXPECT_EQ(now.origin.x, origin.x);
        EXPECT_EQ(now.origin.y, origin.y);
        EXPECT_EQ(now.origin.z, origin.z);
        EXPECT_EQ(now.smooth, smooth);
        EXPECT_EQ(now.selected, selected);
        EXPECT_EQ(now.visible, visible);
        EXPECT_EQ(now.drawType, drawType);
        EXPECT_EQ(now.material, material);
        // The placement follows the restored values.
        const QxHeightField& g = *f.getHeightField();
        QxHeightField fresh(g);
        EXPECT_EQ(fresh.placement, g.placement);
    }
};

// ---- grid --------------------------------------------------------------------

TEST(HeightMapGrid, EmptyGridAndRaggedRows) {
    QxHeightField grid;
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.copyRows(), nullptr);
    EXPECT_EQ(grid.cellSizeX, 1.0f);
    // The cast matters. Floats near 1e10 are 1024 apart, so 9999999999 rounds to 10000000000 and
    // would not equal the double literal.
    EXPECT_EQ(grid.maxHeight, static_cast<float>(-9999999999.0));
    Box b = boxOf(grid);
    // An empty grid yields an inverted box, maximum far below minimum. Here the values are exact
    // doubles, unlike the rounded float limits above.
    EXPECT_EQ(b.max[0], -9999999999.0);
    EXPECT_EQ(b.min[2], 9999999999.0);

    QxHeightRows ragged = {{1.0f, 2.0f}, {3.0f}};
    // Rows of two and one samples are refused as a whole, and the grid stays empty.
    EXPECT_FALSE(grid.setData(ragged));
    EXPECT_TRUE(grid.isEmpty());

    ASSERT_TRUE(grid.setData({{1.0f, 2.0f}, {3.0f, 4.0f}}));
    auto copy = grid.copyRows();
    ASSERT_NE(copy, nullptr);
    (*copy)[0][0] = 99.0f;
    // The copy is deep: writing 99 into it leaves the grid's own sample at 1.
    EXPECT_EQ(grid.rows[0][0], 1.0f);
}

TEST(HeightMapGrid, VertexNormalsSumTheQuadrantsInsideTheGrid) {
    // A 2 x 2 grid: extents 1 x 1, one quadrant at every corner.
    std::unique_ptr<QxHeightField> small(makeGrid(2, 2, [](auto, auto) { return 0.0f; }));
    // Extents count the gaps between samples, not the samples: (2 - 1) * 1 = 1.
    EXPECT_DOUBLE_EQ(small->getExtentX(), 1.0);
    EXPECT_DOUBLE_EQ(small->getExtentY(), 1.0);
    for (std::uint32_t r = 0; r < 2; ++r)
        for (std::uint32_t c = 0; c < 2; ++c)
            EXPECT_EQ(small->getVertexNormal(r, c)[2], 1.0f);

    // h = c + 2r: every quadrant normal is (-1, -2, 1).
    std::unique_ptr<QxHeightField> slope(makeGrid(3, 4, ramp));
    // The factor n is the number of quadrants that lie inside the grid: 4 at an inner sample, 2 on
    // an edge, 1 in a corner. The sum is not normalised, so sample (1, 1) gives 4 * (-1, -2, 1) =
    // (-4, -8, 4).
    struct Case {
        std::uint32_t r, c;
        float n;
    } cases[] = {{1, 1, 4}, {0, 1, 2}, {1, 0, 2}, {2, 3, 1}, {0, 0, 1}};
    for (const Case& k : cases) {
        const auto n = slope->getVertexNormal(k.r, k.c);
        EXPECT_EQ(n[0], -k.n) << k.r << "," << k.c;
        EXPECT_EQ(n[1], -2.0f * k.n);
        EXPECT_EQ(n[2], k.n);
    }
    // A peak: the four quadrants point away from it and cancel in x and y.
    std::unique_ptr<QxHeightField> peak(
        makeGrid(3, 3, [](auto r, auto c) { return r == 1 && c == 1 ? 1.0f : 0.0f; }));
    const auto n = peak->getVertexNormal(1, 1);
    EXPECT_EQ(n[0], 0.0f);
    EXPECT_EQ(n[1], 0.0f);
    // Four quadrants with z = 1 add up to 4, which again shows that the sum keeps its length.
    EXPECT_EQ(n[2], 4.0f);
    // Beside the peak the normal leans away from it.
    EXPECT_LT(peak->getVertexNormal(1, 0)[0], 0.0f);
}

TEST(HeightMapGrid, PlacementScalesRotatesAndMovesTheSamples) {
    std::unique_ptr<QxHeightField> grid(makeGrid(3, 4, ramp, 0.5f, 2.0f));
    grid->origin = Qx3DPoint(1.0, 2.0, 3.0);
    grid->angles[2] = heightMapPi / 2; // x turns onto y
    // Origin and angles were written straight into the fields, so the placement has to be rebuilt
    // before place, placeNormal or the box are used.
    grid->updateTransform();
    // Column 3, row 2 at h = 7: local (1.5, 4, 7) turned about z.
    heightMapExpectPoint(grid->place(3, 2, 7), 1.0 - 4.0, 2.0 + 1.5, 3.0 + 7.0);
    // The normal matrix is the inverse transpose of the placement's 3 x 3.
    const Qx3DPoint n = grid->placeNormal(1.0, 0.0, 0.0);
    // The cell size of 0.5 along x is inverted to 2, and the quarter turn then carries x onto y.
    // The result is not normalised.
    heightMapExpectPoint(n, 0.0, 2.0, 0.0);
    const Box b = boxOf(*grid);
    // The turn maps local y to -x and local x to y. Local y runs from 0 to 4, so world x runs from
    // 1 down to 1 - 4 = -3; local x reaches 1.5, so world y ends at 2 + 1.5 = 3.5.
    EXPECT_NEAR(b.max[0], 1.0, 1e-9);
    EXPECT_NEAR(b.min[0], -3.0, 1e-9);
    EXPECT_NEAR(b.max[1], 3.5, 1e-9);
    EXPECT_NEAR(b.max[2], 3.0 + 7.0, 1e-9);
    EXPECT_NEAR(b.min[2], 3.0, 1e-9);
}

TEST(HeightMapGrid, TransformTurnsAndMovesButNeverScales) {
    Qx3DTMatrix scale2;
    makeScaleMatrix(scale2, 2.0, 2.0, 2.0);
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0.3, -0.2, 0.7);
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 5.0, -1.0, 2.0);

    std::unique_ptr<QxHeightField> grid(makeGrid(3, 4, ramp, 0.5f, 2.0f));
    grid->origin = Qx3DPoint(1.0, 1.0, 1.0);
    grid->updateTransform();
    // The matrix acts on the origin, which moves from 1 to 2 on each axis, while cell sizes and
    // heights stay. Scaling these as well is the job of transformWithUndo.
    ASSERT_TRUE(grid->transform(scale2));
    heightMapExpectPoint(grid->origin, 2.0, 2.0, 2.0);
    EXPECT_EQ(grid->cellSizeX, 0.5f);
    EXPECT_EQ(grid->cellSizeY, 2.0f);
    EXPECT_EQ(grid->maxHeight, 7.0f);

    // A turn: the placed samples turn with it.
    const Qx3DPoint before = grid->place(3, 2, 7);
    grid->transform(turn);
    heightMapExpectPoint(grid->place(3, 2, 7), before.transformed(turn).x, before.transformed(turn).y,
                before.transformed(turn).z, 1e-9);

    // A flat grid keeps its angles under a turn; a translation moves it.
    std::unique_ptr<QxHeightField> flat(makeGrid(2, 3, [](auto, auto) { return 4.0f; }));
    const Box b = boxOf(*flat);
    // Establishes the special case: all samples are 4, so the box has no height.
    EXPECT_EQ(b.max[2], b.min[2]);
    flat->transform(turn);
    EXPECT_EQ(flat->angles[0], 0.0);
    EXPECT_EQ(flat->angles[1], 0.0);
    EXPECT_EQ(flat->angles[2], 0.0);
    flat->transform(shift);
    // Holds because the grid's origin was still at zero during the turn, and a rotation about zero
    // leaves it there; the shift alone then accounts for the position.
    heightMapExpectPoint(flat->origin, 5.0, -1.0, 2.0);
    // So does a single column.
    std::unique_ptr<QxHeightField> column(makeGrid(3, 1, ramp));
    // One column means an extent of zero along x, and the angles stay at zero as they do for the
    // flat grid.
    column->transform(turn);
    EXPECT_EQ(column->angles[2], 0.0);
}

TEST(HeightMapGrid, NegateSetSizeAndCopies) {
    std::unique_ptr<QxHeightField> grid(makeGrid(2, 2, [](auto r, auto c) {
        return r == 0 ? (c == 0 ? -1.0f : 0.0f) : (c == 0 ? 2.0f : 3.0f);
    }));
    // The limits change places as well as sign: the samples -1, 0, 2, 3 become 1, 0, -2, -3, so
    // the old minimum gives the new maximum 1 and the old maximum the new minimum -3.
    grid->negateHeights();
    EXPECT_EQ(grid->maxHeight, 1.0f);
    EXPECT_EQ(grid->minHeight, -3.0f);
    EXPECT_EQ(grid->rows[1][1], -3.0f);
    EXPECT_EQ(grid->rows[0][0], 1.0f);

    // Zero and negative sizes are refused in either direction, and the cell size in force stays.
    EXPECT_FALSE(grid->setSize(0.0f, 1.0f));
    EXPECT_FALSE(grid->setSize(1.0f, -2.0f));
    EXPECT_EQ(grid->cellSizeX, 1.0f);
    EXPECT_TRUE(grid->setSize(2.0f, 3.0f));
    EXPECT_DOUBLE_EQ(grid->getExtentY(), 3.0);

    QxHeightField copy(*grid);
    QxHeightField assigned;
    assigned = *grid;
    // Changes the source after both copies were made; if they shared its rows, the checks below
    // would read 50.
    grid->rows[0][0] = 50.0f;
    for (const QxHeightField* g : {&copy, &assigned}) {
        EXPECT_EQ(g->rows[0][0], 1.0f);
        EXPECT_EQ(g->cellSizeY, 3.0f);
        EXPECT_EQ(g->placement, copy.placement);
    }
}

// ---- figure -----------------------------------------------------------------

class HeightMapTest : public ::testing::Test {
protected:
    // The active document is global state. It is cleared in TearDown, while the member document
    // still exists, so no later test finds a pointer to a destroyed one.
    void SetUp() override { QxMaterial::setActiveDocument(&document); }
    void TearDown() override { QxMaterial::setActiveDocument(nullptr); }

    QxHeightFieldFigure* add(QxHeightField* grid) {
        auto* f = new QxHeightFieldFigure;
        f->setShape(grid);
        document.figures.push_back(f);
        return f;
    }

    CoreTestDocument document;
};

// Lets a test switch the texture kind of the main view between two lookups by assigning to the
// field.
class ViewWithKind : public CoreTestViewManager {
public:
    int getMainViewTextureType() const override { return kind; }
    int kind = 0;
};

TEST_F(HeightMapTest, InformationTextCountsSamplesFacesAndTextures) {
    QxHeightFieldFigure* a = add(makeGrid(2, 2, ramp));
    // The first number is the column count, the second the row count. Faces are grid cells: 2 x 2
    // samples give one, and the 3 x 4 map further down gives 2 * 3 = 6.
    EXPECT_EQ(getHeightFieldInformation({a}), u"横:2\r\n縦：2\r\n面数：1\r\n");

    QxTexture rock, grass;
    rock.name = u"rock";
    grass.name = u"grass";
    QxHeightFieldFigure* b = add(makeGrid(3, 4, ramp));
    QxHeightFieldFigure* c = add(makeGrid(3, 4, ramp));
    // Both figures use the same texture, yet the text for several figures lists its name once.
    // Mappings are handed over by move, so a fresh one is made per figure.
    for (QxHeightFieldFigure* f : {a, b}) {
        auto m = std::make_unique<QxHeightFieldTextureMapping>();
        m->texture = &rock;
        f->setMapping(0, std::move(m));
    }
    auto bump = std::make_unique<QxHeightFieldTextureMapping>();
    bump->texture = &grass;
    // The index picks the section of the text: kind 0 is listed under the standard textures, kind
    // 1 under the bump textures.
    c->setMapping(1, std::move(bump));
    EXPECT_EQ(
        getHeightFieldInformation({a, b, c}),
        u"3個の高さマップ\r\n\r\n標準テクスチャ：\r\nrock\r\n\r\n凹凸テクスチャ：\r\ngrass\r\n");
    // A single figure gets its sizes followed by its textures; the section for bump textures is
    // left out, since it has none.
    EXPECT_EQ(getHeightFieldInformation({b}),
              u"横:4\r\n縦：3\r\n面数：6\r\n\r\n標準テクスチャ：\r\nrock\r\n");
}

TEST_F(HeightMapTest, TexturesFollowTheMainViewKind) {
    QxHeightFieldFigure* f = add(makeGrid(2, 2, ramp));
    QxTexture colour, gloss;
    for (auto [kind, texture] :
         {std::pair{0, &colour}, std::pair{3, &gloss}, std::pair{5, &gloss}}) {
        auto m = std::make_unique<QxHeightFieldTextureMapping>();
        m->texture = texture;
        f->setMapping(kind, std::move(m));
    }
    EXPECT_TRUE(f->hasTexture());
    // Bit k stands for mapping kind k. Gloss is used by kinds 3 and 5, so the mask is 8 + 32 = 40;
    // a null argument matches all textures and adds bit 0 for colour, giving 41.
    EXPECT_EQ(f->getTextureUsageMask(&gloss), 0b101000u);
    EXPECT_EQ(f->getTextureUsageMask(nullptr), 0b101001u);

    ViewWithKind views;
    struct Doc : CoreTestDocument {
        QxFigureViewServices* views = nullptr;
        QxFigureViewServices* getViewManager() override { return views; }
    } doc;
    doc.views = &views;
    // Replaces the fixture's document, because getTexture takes the kind from the active
    // document's view manager. The fixture's document is put back at the end, before this local
    // one is destroyed.
    QxMaterial::setActiveDocument(&doc);
    EXPECT_EQ(f->getTexture(0), &colour);
    views.kind = 3;
    EXPECT_EQ(f->getTexture(0), &gloss);
    views.kind = 1;
    // Kind 1 has no mapping; the lookup gives null and does not fall back to the texture of kind
    // 0.
    EXPECT_EQ(f->getTexture(0), nullptr);

    // The texture record restores all seven mappings.
    auto* record = new QxHeightFieldTextureUndoRecord(f);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"高さマップのテクスチャの変更");
    f->removeTexture(&gloss);
    // Removing gloss empties kinds 3 and 5 together; bit 0 for colour remains.
    EXPECT_EQ(f->getTextureUsageMask(nullptr), 1u);
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(f->getTextureUsageMask(&gloss), 0b101000u);
    // Redo brings back the state after the removal, although the record was created before it:
    // undo has to keep what it replaces.
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(f->getTextureUsageMask(nullptr), 1u);
    delete record;
    // As with the usage mask, null stands for all textures, so colour goes too.
    f->removeTexture(nullptr);
    EXPECT_FALSE(f->hasTexture());
    QxMaterial::setActiveDocument(&document);
}

TEST_F(HeightMapTest, CloneAndAssignCopyEverythingButExtraDataIntoClones) {
    QxMaterial red;
    QxTexture t;
    QxHeightFieldFigure* f = add(makeGrid(3, 4, ramp, 0.5f, 2.0f));
    f->setMaterial(&red);
    f->smooth = true;
    f->drawType = 1;
    auto m = std::make_unique<QxHeightFieldTextureMapping>();
    m->texture = &t;
    m->uSize = 3.0f;
    f->setMapping(2, std::move(m));
    // Attached so that the two ways of copying can be told apart: clone leaves the extra data
    // behind, assign carries it over.
    ASSERT_TRUE(f->setExtraData(u"k", "ab", 2));

    std::unique_ptr<QxModelFigure> copy(f->clone());
    auto* c = dynamic_cast<QxHeightFieldFigure*>(copy.get());
    ASSERT_NE(c, nullptr);
    Snapshot(*f).expectEqual(*c);
    EXPECT_EQ(c->getExtraData(), nullptr);
    ASSERT_NE(c->getMapping(2), nullptr);
    // The clone has a mapping object of its own with equal values, so editing one figure's mapping
    // does not reach the other.
    EXPECT_NE(c->getMapping(2), f->getMapping(2));
    EXPECT_EQ(c->getMapping(2)->uSize, 3.0f);
    EXPECT_NE(c->getHeightField(), f->getHeightField());

    QxHeightFieldFigure target;
    // Starts with a different grid, so the comparison passes only if assign replaces samples and
    // sizes rather than merging them.
    target.setShape(makeGrid(2, 2, ramp));
    target.assign(*f);
    Snapshot(*f).expectEqual(target);
    EXPECT_EQ(target.getMapping(2)->texture, &t);
    EXPECT_NE(target.getExtraData(), nullptr);

    // Another kind is not assigned.
    CoreTestFigure other(corePoints(2));
    // A figure of another type leaves the target alone: it still has the four columns taken from
    // f, and the call does not fail.
    target.assign(other);
    EXPECT_EQ(target.getHeightField()->columnCount, 4u);
}

TEST_F(HeightMapTest, MovesRotationsAndTheOriginControlPoint) {
    QxHeightFieldFigure* f = add(makeGrid(3, 4, ramp, 0.5f, 2.0f));
    // Off the grid's origin, so the rotation changes both the angles and the origin, and its
    // inverse has to restore both.
    const Qx3DPoint pivot(1.0, 2.0, 0.5);
    f->move(Qx3DPoint(1.0, 2.0, 3.0));
    heightMapExpectPoint(f->getHeightField()->origin, 1.0, 2.0, 3.0);
    f->rotate(0.2, 0.4, -0.3, pivot);
    const Snapshot turned(*f);
    // Gets the same angles as rotate, not negated ones; the method itself has to reverse the three
    // turns and their order.
    f->rotateInverse(0.2, 0.4, -0.3, pivot);
    heightMapExpectPoint(f->getHeightField()->origin, 1.0, 2.0, 3.0, 1e-9);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(f->getHeightField()->angles[k], 0.0, 1e-9);
    f->moveInverse(Qx3DPoint(1.0, 2.0, 3.0));
    heightMapExpectPoint(f->getHeightField()->origin, 0.0, 0.0, 0.0, 1e-9);
    EXPECT_EQ(f->getHeightField()->cellSizeX, 0.5f);

    std::vector<QxControlPoint*> points;
    f->collectControlPoints(points, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->getIndex(), 0);
    // The control point refers to the grid's origin field itself and not to a copy of it.
    EXPECT_EQ(points[0]->getPositionSource(), &f->getHeightField()->origin);
    // The caller owns the collected points and has to delete them.
    delete points[0];
    std::vector<Qx3DPoint> vertices;
    f->getVertices(vertices);
    // The map reports a single vertex, although its grid holds twelve samples.
    ASSERT_EQ(vertices.size(), 1u);

    // Returns a displacement so large that it would show at once if the height map used the
    // influence function. The expected origin is the plain offset.
    struct NoInfluence : QxInfluenceFunction {
        Qx3DPoint displacement(const Qx3DPoint&, const Qx3DPoint&,
                               const Qx3DPoint&) const override {
            return {100.0, 100.0, 100.0};
        }
    } influence;
    std::vector<Qx3DPoint> offsets = {{1.0, 0.0, 0.0}};
    // An index that no control point of the figure has. The map takes the first offset regardless
    // and leaves the list as it was.
    std::vector<int> indices = {7};
    f->moveControlPoints(offsets, indices, influence);
    heightMapExpectPoint(f->getHeightField()->origin, 1.0, 0.0, 0.0, 1e-9);
    EXPECT_EQ(indices, std::vector<int>{7});
    f->unmoveControlPoints(offsets, indices);
    // Works without indices as well. The previous call took the origin back to zero, so the result
    // is this offset alone.
    f->offsetControlPoints({{0.0, 0.0, 2.0}}, {}, false);
    heightMapExpectPoint(f->getHeightField()->origin, 0.0, 0.0, 2.0, 1e-9);
    // Sample (0, 0) at height 0 lies on the origin, so this also checks that the placement was
    // rebuilt after the moves.
    heightMapExpectPoint(f->getHeightField()->place(0, 0, 0), 0.0, 0.0, 2.0, 1e-9);
}

TEST_F(HeightMapTest, TransformWithUndoScalesCellsAndHeightsAndUndoes) {
    QxHeightFieldFigure* f = add(makeGrid(3, 4, ramp, 0.5f, 2.0f));
    f->getHeightField()->origin = Qx3DPoint(1.0, 0.0, 0.0);
    f->getHeightField()->updateTransform();
    const Snapshot before(*f);
    Qx3DTMatrix m;
    makeScaleMatrix(m, 2.0, 3.0, 4.0);
    // Applies the matrix at once and returns the record for undoing it, so the checks below
    // already see the scaled figure.
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(m));
    const QxHeightField& g = *f->getHeightField();
    heightMapExpectPoint(g.origin, 2.0, 0.0, 0.0);
    // The scale goes into the grid's own values: cells 0.5 * 2 = 1 and 2 * 3 = 6, and the highest
    // sample 7 * 4 = 28.
    EXPECT_FLOAT_EQ(g.cellSizeX, 1.0f);
    EXPECT_FLOAT_EQ(g.cellSizeY, 6.0f);
    EXPECT_FLOAT_EQ(g.maxHeight, 28.0f);
    // Placed samples follow the matrix exactly.
    heightMapExpectPoint(g.place(3, 2, g.rows[2][3]), 2.0 * (1.0 + 1.5), 3.0 * 4.0, 4.0 * 7.0, 1e-5);

    ASSERT_TRUE(record->undo());
    before.expectEqual(*f);
    ASSERT_TRUE(record->redo());
    EXPECT_FLOAT_EQ(f->getHeightField()->maxHeight, 28.0f);

    // The plain transform never scales.
    f->transform(m);
    EXPECT_FLOAT_EQ(f->getHeightField()->maxHeight, 28.0f);
    EXPECT_FLOAT_EQ(f->getHeightField()->cellSizeX, 1.0f);
}

TEST_F(HeightMapTest, DeformMovesTheOriginWithAnAttributeRecord) {
    QxHeightFieldFigure* f = add(makeGrid(3, 4, ramp));
    const Snapshot before(*f);
    struct Shift : QxPointwiseTransform {
        void getMatrix(Qx3DTMatrix& m, int index) const override {
            // The origin is the map's one control point, so the deformation is asked for index 0
            // and no other.
            EXPECT_EQ(index, 0);
            makeTranslationMatrix(m, 0.0, 5.0, 0.0);
        }
    } shift;
    std::unique_ptr<QxUndoRecord> record(f->deform(shift));
    ASSERT_NE(dynamic_cast<QxHeightFieldAttributeUndoRecord*>(record.get()), nullptr);
    // Only the placement changes, so the record does without a copy of the samples.
    EXPECT_FALSE(static_cast<QxHeightFieldAttributeUndoRecord*>(record.get())->hasHeights());
    heightMapExpectPoint(f->getHeightField()->origin, 0.0, 5.0, 0.0);
    ASSERT_TRUE(record->undo());
    before.expectEqual(*f);
}

TEST_F(HeightMapTest, ReverseTurnsTheTerrainAndItsBoxUpsideDown) {
    QxHeightFieldFigure* f = add(makeGrid(3, 4, ramp));
    // Negates the heights: the range 0 to 7 becomes -7 to 0, and the box follows without a further
    // call.
    f->reverse();
    EXPECT_EQ(f->getHeightField()->maxHeight, 0.0f);
    EXPECT_EQ(f->getHeightField()->minHeight, -7.0f);
    double mx, my, mz, nx, ny, nz;
    f->getBoundingBox(mx, my, mz, nx, ny, nz);
    EXPECT_EQ(mz, 0.0);
    EXPECT_EQ(nz, -7.0);
}

TEST_F(HeightMapTest, AttributeRecordExchangesEveryValue) {
    QxMaterial red, blue;
    QxHeightFieldFigure* f = add(makeGrid(3, 4, ramp, 0.5f, 2.0f));
    f->setMaterial(&red);
    const Snapshot before(*f);
    // The second argument makes the record keep the samples too, which it needs here because
    // setData replaces them below. It is created before the changes so that it holds the old
    // state.
    auto record = std::make_unique<QxHeightFieldAttributeUndoRecord>(f, true);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"高さマップの属性の変更");

    f->setMaterial(&blue);
    f->smooth = true;
    f->drawType = 1;
    // Selection is part of the exchanged state, so undo also deselects the figure.
    f->select(true);
    QxHeightField& g = *f->getHeightField();
    g.origin = Qx3DPoint(3.0, 2.0, 1.0);
    g.angles[1] = 0.5;
    g.setSize(4.0f, 5.0f);
    // Uses another grid size on purpose: undo has to bring back twelve samples where there are now
    // four.
    ASSERT_TRUE(g.setData(makeRows(2, 2, [](auto, auto) { return 9.0f; })));
    const Snapshot after(*f);

    ASSERT_TRUE(record->undo());
    before.expectEqual(*f);
    ASSERT_TRUE(record->redo());
    after.expectEqual(*f);
    // A second undo shows that the record swaps its contents with the figure at each step and is
    // not used up by the first round.
    ASSERT_TRUE(record->undo());
    before.expectEqual(*f);
}

// ---- attribute edit ---------------------------------------------------------

// Runs a script on the filled form in place of the dialog.
class HeightMapScriptedDialog : public QxHeightFieldPropertyDialog {
public:
    explicit HeightMapScriptedDialog(std::function<bool(QxHeightFieldPropertyForm&)> s)
        : script(std::move(s)) {}
    // The script's result stands for the way the dialog was closed: true for OK, false for cancel.
    bool run(QxHeightFieldPropertyForm& form, QxDocumentServices&) override {
        ++runs;
        // Saved before the script runs, so a test sees the text as it was filled in.
        seen = form.infoText;
        return script(form);
    }
    std::function<bool(QxHeightFieldPropertyForm&)> script;
    int runs = 0;
    std::u16string seen;
};

// Collects the undo records of a test in one compound. The two default coordinate objects leave
// values unconverted as far as positions go: a y of 6 typed into the form arrives as 6 in the
// figure.
class HeightMapEditTest : public HeightMapTest {
protected:
    bool edit(const std::vector<QxHeightFieldFigure*>& figures,
              std::function<bool(QxHeightFieldPropertyForm&)> script) {
        HeightMapScriptedDialog dialog(std::move(script));
        return editHeightFieldAttributes(figures, compound, document, dialog, ucs, angles);
    }
    QxCompoundUndoRecord compound;
    QxUserCoordinates ucs;
    QxUserCoordinates angles;
};

TEST_F(HeightMapEditTest, FormShowsTheFirstFiguresExtentsAndTheDifferences) {
    QxMaterial red, blue;
    // Extents are gaps times cell size: x = 10 * 0.5 = 5 and y = 20 * 2 = 40. The height range is
    // the ramp's last sample, 10 + 2 * 20 = 50.
    QxHeightFieldFigure* a = add(makeGrid(21, 11, ramp, 0.5f, 2.0f));
    QxHeightFieldFigure* b = add(makeGrid(21, 11, ramp, 0.5f, 2.0f));
    a->setMaterial(&red);
    b->setMaterial(&blue);
    b->smooth = true;
    // Differs from the first figure by 2 in x, but by a mere 0.00001 in z, to separate a real
    // difference from one the form ignores.
    b->getHeightField()->origin = Qx3DPoint(2.0, 0.0, 0.00001);
    b->getHeightField()->angles[2] = 30.0 * heightMapPi / 180.0;
    a->getHeightField()->origin = Qx3DPoint(0.0, 0.0, 0.0);

    QxHeightFieldPropertyForm one;
    one.fill({a}, ucs, angles);
    EXPECT_FLOAT_EQ(one.extents[0], 5.0f);
    EXPECT_FLOAT_EQ(one.extents[1], 40.0f);
    EXPECT_FLOAT_EQ(one.extents[2], 50.0f);
    EXPECT_EQ(one.colour, QxHeightFieldPropertyForm::white);
    EXPECT_EQ(one.material, &red);
    EXPECT_FALSE(one.materialDiffers);

    QxHeightFieldPropertyForm two;
    two.fill({a, b}, ucs, angles);
    EXPECT_TRUE(two.materialDiffers);
    EXPECT_TRUE(two.smoothDiffers);
    EXPECT_FALSE(two.drawFacesDiffers);
    EXPECT_TRUE(two.originDiffers[0]);
    EXPECT_FALSE(two.originDiffers[2]); // within the tolerance
    EXPECT_TRUE(two.angleDiffers[2]);
    // Both grids have the same size and cells, so no difference is reported even though the
    // figures are placed differently.
    EXPECT_FALSE(two.extentDiffers[0]);
    EXPECT_EQ(two.origin[0], 0.0); // the first figure's, not the middle
}

TEST_F(HeightMapEditTest, EditingOnlyTheZExtentRescalesBothAndUndoRestoresTheHeights) {
    QxHeightFieldFigure* a = add(makeGrid(3, 4, ramp)); // range 7
    QxHeightFieldFigure* b = add(makeGrid(
        2, 2, [](auto, auto c) { return float(c) * 0.5f; }, 2.0f, 3.0f));
    const Snapshot beforeA(*a), beforeB(*b);
    ASSERT_TRUE(edit({a, b}, [](QxHeightFieldPropertyForm& form) {
        EXPECT_TRUE(form.extentDiffers[2]);
        // The height ranges are 7 and 0.5, so the field holds differing values, which are kept
        // unless the field is marked as edited. With the mark, both maps are stretched to a range
        // of 10.
        form.editExtent(2);
        form.extents[2] = 10.0f;
        EXPECT_EQ(form.accept(), u"");
        return true;
    }));
    for (QxHeightFieldFigure* f : {a, b})
        EXPECT_FLOAT_EQ(f->getHeightField()->getExtentZ(), 10.0f);
    // The x and y extents also differ between the maps but were not marked, so the cell sizes
    // stay.
    EXPECT_EQ(a->getHeightField()->cellSizeX, 1.0f);
    EXPECT_EQ(b->getHeightField()->cellSizeX, 2.0f);
    EXPECT_EQ(b->getHeightField()->cellSizeY, 3.0f);
    // One record per figure, and each keeps the samples because the heights were rescaled.
    ASSERT_EQ(compound.getRecordCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* r = dynamic_cast<QxHeightFieldAttributeUndoRecord*>(compound.getRecord(i));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->hasHeights());
    }
    const Snapshot afterA(*a);
    ASSERT_TRUE(compound.undo());
    // An exact comparison: the stored samples come back, not ones scaled down from 10 to 7.
    beforeA.expectEqual(*a);
    beforeB.expectEqual(*b);
    ASSERT_TRUE(compound.redo());
    afterA.expectEqual(*a);
}

TEST_F(HeightMapEditTest, AppliesOriginAnglesSizesAndFlagsInUserCoordinates) {
    // User coordinates whose zero lies at world x = 10. The figure's x of 11 is shown as 1 and,
    // left unedited, must return as 11.
    struct Shifted : QxUserCoordinates {
        Qx3DPoint worldToUcs(const Qx3DPoint& p) const override { return p - Qx3DPoint(10, 0, 0); }
        Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override { return p + Qx3DPoint(10, 0, 0); }
    } shifted;
    QxMaterial green;
    QxHeightFieldFigure* f = add(makeGrid(3, 5, ramp));
    f->getHeightField()->origin = Qx3DPoint(11.0, 2.0, 3.0);
    HeightMapScriptedDialog dialog([&green](QxHeightFieldPropertyForm& form) {
        EXPECT_DOUBLE_EQ(form.origin[0], 1.0);
        form.origin[1] = -4.0;
        // The form works in degrees and the grid in radians, so 90 arrives as pi / 2.
        form.angles[2] = 90.0f;
        // Extents are divided by the gaps: 8 over the 4 gaps of five columns gives a cell of 2,
        // and 1 over the 2 gaps of three rows gives 0.5.
        form.extents[0] = 8.0f;
        form.extents[1] = 1.0f;
        form.material = &green;
        form.clickSmooth(true);
        // Turning the faces off sets drawType to 1, the type for which the drawer shows the
        // outline box.
        form.clickDrawFaces(false);
        return true;
    });
    // Called directly because edit() passes the fixture's own coordinates instead of the shifted
    // ones.
    ASSERT_TRUE(editHeightFieldAttributes({f}, compound, document, dialog, shifted, angles));
    EXPECT_EQ(dialog.seen, u"横:5\r\n縦：3\r\n面数：8\r\n");
    const QxHeightField& g = *f->getHeightField();
    heightMapExpectPoint(g.origin, 11.0, -4.0, 3.0);
    EXPECT_NEAR(g.angles[2], heightMapPi / 2, 1e-6);
    EXPECT_FLOAT_EQ(g.cellSizeX, 2.0f);
    EXPECT_FLOAT_EQ(g.cellSizeY, 0.5f);
    EXPECT_EQ(f->getMaterial(), &green);
    EXPECT_TRUE(f->smooth);
    EXPECT_EQ(f->drawType, 1);
    // The placement follows: column 4 lies along +y after the turn.
    heightMapExpectPoint(g.place(4, 0, 0), 11.0, -4.0 + 8.0, 3.0, 1e-5);
}

TEST_F(HeightMapEditTest, DifferingValuesAreKeptUnlessEdited) {
    QxHeightFieldFigure* a = add(makeGrid(3, 4, ramp));
    // Doubled heights and cells twice as wide make the x and z extents differ, while the y extent
    // is 2 for both maps.
    QxHeightFieldFigure* b = add(makeGrid(
        3, 4, [](auto r, auto c) { return 2.0f * ramp(r, c); }, 2.0f, 1.0f));
    a->getHeightField()->origin = Qx3DPoint(1.0, 5.0, 0.0);
    b->getHeightField()->origin = Qx3DPoint(3.0, 5.0, 0.0);
    b->smooth = true;
    ASSERT_TRUE(edit({a, b}, [](QxHeightFieldPropertyForm& form) {
        form.origin[1] = 6.0; // y agrees and is applied
        return true;
    }));
    heightMapExpectPoint(a->getHeightField()->origin, 1.0, 6.0, 0.0);
    heightMapExpectPoint(b->getHeightField()->origin, 3.0, 6.0, 0.0);
    // The smooth flags differ and were not clicked, so each figure keeps its own.
    EXPECT_FALSE(a->smooth);
    EXPECT_TRUE(b->smooth);
    EXPECT_EQ(a->getHeightField()->cellSizeX, 1.0f);
    EXPECT_EQ(b->getHeightField()->cellSizeX, 2.0f);
    // The z extent was not edited, so the samples stay untouched and the record holds no copy of
    // them.
    EXPECT_FALSE(
        static_cast<QxHeightFieldAttributeUndoRecord*>(compound.getRecord(0))->hasHeights());
}

TEST_F(HeightMapEditTest, CancelChangesAndRecordsNothing) {
    QxHeightFieldFigure* f = add(makeGrid(3, 4, ramp));
    const Snapshot before(*f);
    // The script writes into the form, not into the figure; with a false result nothing is carried
    // over and no record is added.
    EXPECT_FALSE(edit({f}, [](QxHeightFieldPropertyForm& form) {
        form.extents[2] = 100.0f;
        form.clickSmooth(true);
        return false;
    }));
    before.expectEqual(*f);
    EXPECT_EQ(compound.getRecordCount(), 0u);
    // Without an installed dialog the figure's routine refuses.
    EXPECT_FALSE(QxHeightFieldFigure::editAttributes({f}, compound, document));
}

TEST_F(HeightMapEditTest, FlatMapRefusesOkUntilAPositiveZWhichItIgnores) {
    QxHeightFieldFigure* f = add(makeGrid(3, 4, [](auto, auto) { return 2.0f; }));
    ASSERT_TRUE(edit({f}, [](QxHeightFieldPropertyForm& form) {
        // Equal samples have a range of 0, and accept refuses such a size with a message.
        EXPECT_EQ(form.extents[2], 0.0f);
        EXPECT_EQ(form.accept(), u"大きさは、0より大きな値を指定して下さい。");
        // Positive but still refused, so the limit is a small tolerance above zero and not zero
        // itself.
        form.extents[2] = 1e-7f;
        EXPECT_FALSE(form.accept().empty());
        form.extents[2] = 5.0f;
        EXPECT_EQ(form.accept(), u"");
        return true;
    }));
    // There is no range to stretch: no factor turns 0 into 5, so the heights stay at 2.
    EXPECT_EQ(f->getHeightField()->maxHeight, 2.0f);
    EXPECT_EQ(f->getHeightField()->minHeight, 2.0f);
}

TEST_F(HeightMapEditTest, OneColumnMapKeepsItsCellSize) {
    QxHeightFieldFigure* f = add(makeGrid(3, 1, ramp, 0.25f, 1.0f));
    ASSERT_TRUE(edit({f}, [](QxHeightFieldPropertyForm& form) {
        // One column has no gap, so its extent is 0 whatever the cell size.
        EXPECT_EQ(form.extents[0], 0.0f);
        form.extents[0] = 5.0f;
        form.extents[1] = 4.0f;
        return true;
    }));
    // Dividing the entered 5 by zero gaps would give an infinite cell, so the old size stays. Rows
    // are handled as usual: 4 over 2 gaps gives 2.
    EXPECT_EQ(f->getHeightField()->cellSizeX, 0.25f);
    EXPECT_FLOAT_EQ(f->getHeightField()->cellSizeY, 2.0f);
    // An infinite or undefined cell size would show up in the placement, so all its elements are
    // checked.
    for (double v : f->getHeightField()->placement)
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(HeightMapEditTest, InstalledDialogRunsThroughTheFigure) {
    QxHeightFieldFigure* f = add(makeGrid(2, 2, ramp));
    HeightMapScriptedDialog dialog([](QxHeightFieldPropertyForm& form) {
        form.clickSmooth(true);
        return true;
    });
    setHeightFieldPropertyDialog(&dialog);
    EXPECT_TRUE(QxHeightFieldFigure::editAttributes({f}, compound, document));
    // The installed pointer is global and refers to a local object, so it is cleared before the
    // dialog goes out of scope.
    setHeightFieldPropertyDialog(nullptr);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_TRUE(f->smooth);
    // The static routine takes no coordinates, but records its change in the compound just as the
    // direct call does.
    EXPECT_EQ(compound.getRecordCount(), 1u);
}

// ---- drawer parts ---------------------------------------------------------

TEST_F(HeightMapTest, PartsAreStripsOrTheOutlineBox) {
    QxHeightFieldFigure* f = add(makeGrid(5, 4, ramp));
    QxDrawer* d = f->getDrawerForMode(7, 1);
    EXPECT_EQ(d->getMode(), 7);
    EXPECT_TRUE(static_cast<QxHeightFieldDrawer*>(d)->showTextures);
    // Five rows of samples leave four strips between them.
    EXPECT_EQ(d->getPartCount(), 4);
    f->drawType = 1;
    // The count comes from the figure's current drawType, so a drawer obtained earlier changes
    // along with it.
    EXPECT_EQ(d->getPartCount(), 1);
    EXPECT_EQ(f->getDrawer(), d);
    // Changes the mode of the figure's one drawer in place, which is why the old pointer d shows
    // the new setting; 0 as second argument turns the textures off.
    f->getDrawerForMode(2, 0);
    EXPECT_FALSE(static_cast<QxHeightFieldDrawer*>(d)->showTextures);
    QxHeightFieldFigure empty;
    // A figure that was never given a grid has nothing to draw, and its drawer reports zero parts.
    EXPECT_EQ(empty.getDrawer()->getPartCount(), 0);
}

} // namespace

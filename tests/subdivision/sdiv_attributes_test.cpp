// The attribute command of subdivision surfaces: the information text, the
// drawType table of the display boxes, and the apply of changed fields under
// the drawing lock with one undoable record per figure.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "subdivision/QxSDivSurfaceAttributes.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/figures/figure_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sdivfig::figureState;
using sdivfig::makeCubeFigure;
using sdivfig::makeQuadFigure;

// Stands in for dialog 402: checks what the command prepared, then edits the
// values as a user would (setting the changed markers) and answers.
class ScriptedDialog : public QxSDivSurfaceAttributeDialog {
public:
    bool run(QxSDivSurfaceAttributeValues& values) override {
        ++runs;
        // Copied before the edit runs, so a test sees what the command prepared and not its own
        // changes.
        shown = values;
        // Records whether the drawing lock was held while the dialog was open. The initial -1
        // tells a dialog that was not run from one shown with no lock held.
        lockDepthWhileShown = lock != nullptr ? lock->depth : 0;
        if (edit)
            edit(values);
        return answer;
    }
    // May stay empty; run() then answers without touching the values.
    std::function<void(QxSDivSurfaceAttributeValues&)> edit;
    bool answer = true;
    int runs = 0;
    QxSDivSurfaceAttributeValues shown;
    // Not owned. When null, run() records depth 0.
    const sdivfig::CountingLock* lock = nullptr;
    int lockDepthWhileShown = -1;
};

// A document whose view manager is the counting lock.
class LockedDocument : public CoreTestDocument {
public:
    // The lock is a member of the document, so a test can read its counters after the command has
    // returned.
    QxFigureViewServices* getViewManager() override { return &lock; }
    sdivfig::CountingLock lock;
};

using sdivfig::idOf;

void mapKind(QxSDivSurfaceFigure& figure, int face, int kind, const QxTexture& texture) {
    QxSDivSurfaceMesh& mesh = *figure.controlMesh();
    QxSDivFace* f = mesh.faces[static_cast<std::size_t>(face)];
    // The array has one slot per texture kind. An existing one is kept, so mapping a second kind
    // to the same face, as the quad gets kinds 0 and 6 below, does not drop the first.
    if (!f->texCoords)
        f->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
            static_cast<std::size_t>(mesh.textureKindCount));
    auto sets = std::make_unique<QxTexCoords>(f->cornerCount);
    // The coordinates refer to the texture through an identifier made from its address, so the
    // texture must live as long as the figure's use of it.
    sets->identifier = idOf(&texture);
    f->texCoords[static_cast<std::size_t>(kind)] = std::move(sets);
}

} // namespace

TEST(SDivAttributesTest, InformationTextCountsVerticesFacesAndSubdividedFaces) {
    struct Case {
        const char* what;
        std::vector<Qx3DPoint> positions;
        sdivtest::IndexLists faces;
        int level;
        std::u16string text;
    };
    // A quad yields 4 to the power of the level: 16 at level 2, and 6 * 64 = 384 for the cube at
    // level 3. At level 0 the pentagon counts as one face, although it has five corners.
    const Case cases[] = {
        {"one quad at level 2",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 1, 2, 3}},
         2,
         u"頂点数:4\r\n面数：1\r\n分割後の面数：16\r\n"},
        {"one quad at level 1",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         {{0, 1, 2, 3}},
         1,
         u"頂点数:4\r\n面数：1\r\n分割後の面数：4\r\n"},
        {"a pentagon at level 0 counts its control face",
         {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}},
         {{0, 1, 2, 3, 4}},
         0,
         u"頂点数:5\r\n面数：1\r\n分割後の面数：1\r\n"},
        {"a cube at level 3", sdivtest::cubePositions(), sdivtest::cubeFaces(), 3,
         u"頂点数:8\r\n面数：6\r\n分割後の面数：384\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto figure = sdivfig::makeFigure(c.positions, c.faces);
        figure->level = c.level;
        // Writing level is a plain field assignment. The update brings the cache to that level
        // before the text is made from the figure.
        ASSERT_TRUE(figure->updateSubdivision());
        ASSERT_NE(figure->subdivisionCache, nullptr);
        EXPECT_EQ(makeSDivSurfaceInformation({figure.get()}), c.text);
    }
}

TEST(SDivAttributesTest, InformationTextForSeveralFiguresAndTextureNames) {
    auto quad = makeQuadFigure();
    auto cube = makeCubeFigure();
    QxTexture bricks;
    bricks.name = u"煉瓦";
    QxTexture alpha;
    alpha.name = u"alpha";
    QxTexture glow;
    glow.name = u"glow";
    // bricks goes on both figures but must be listed once. alpha is mapped after it yet is
    // expected before it, so the names do not follow the order of mapping.
    mapKind(*cube, 0, 0, bricks);
    mapKind(*cube, 1, 0, alpha);
    mapKind(*quad, 0, 0, bricks);
    mapKind(*quad, 0, 6, glow);
    cube->updateSubdivision();
    quad->updateSubdivision();

    // Totals add up over the figures: 4 + 8 vertices, 1 + 6 faces, and 7 * 16 = 112 subdivided
    // faces at the level the helpers build. Texture kinds without a texture get no heading.
    EXPECT_EQ(makeSDivSurfaceInformation({quad.get(), cube.get()}),
              u"2個の細分割曲面\r\n総頂点数:12\r\n総面数：7\r\n分割後の総面数：112\r\n"
              u"\r\n標準テクスチャ：\r\nalpha\r\n煉瓦\r\n"
              u"\r\n発光テクスチャ：\r\nglow\r\n");
}

TEST(SDivAttributesTest, DisplayBoxesFollowTheDrawTypeTable) {
    // Rows are indexed by drawType, and the columns are control polygon, wireframe and surface.
    // The seven rows cover the combinations of three boxes except the one with none ticked.
    const bool table[7][3] = {{true, false, true}, {true, true, false},  {true, false, false},
                              {true, true, true},  {false, true, false}, {false, false, true},
                              {false, true, true}};
    for (int t = 0; t < 7; ++t) {
        bool polygon = false, wireframe = false, surface = false;
        sdivDisplayFromDrawType(t, polygon, wireframe, surface);
        EXPECT_EQ(polygon, table[t][0]) << t;
        EXPECT_EQ(wireframe, table[t][1]) << t;
        EXPECT_EQ(surface, table[t][2]) << t;
        // The way back must give the same number, so no two rows may share a combination.
        EXPECT_EQ(sdivDrawTypeFromDisplay(table[t][0], table[t][1], table[t][2]), t);
    }
    // With no box ticked the answer falls back to 0, the polygon and surface row. This one
    // combination therefore does not survive a round trip.
    EXPECT_EQ(sdivDrawTypeFromDisplay(false, false, false), 0);
}

TEST(SDivAttributesTest, DialogStartsFromTheFirstFigure) {
    QxMaterial material(u"m");
    auto first = makeQuadFigure();
    auto second = makeCubeFigure();
    first->setMaterial(&material);
    // Row 4 of the table above: wireframe alone. The values set here differ from those of the
    // second figure, so the dialog can be seen to read the first.
    first->drawType = 4;
    first->smoothDrawing = false;
    first->level = 3;
    first->mirror = true;
    first->connectRim = false;
    // The dialog shows a direction, not the target point: (1, 5, 3) - (1, 2, 3) = (0, 3, 0).
    first->mirrorPoint.set(1, 2, 3);
    first->mirrorTarget.set(1, 5, 3);
    first->updateSubdivision();

    ScriptedDialog dialog;
    // A refused dialog is enough here, because what it was shown is recorded before the answer.
    dialog.answer = false;
    QxCompoundUndoRecord compound;
    // The document may be null; the command then works without a view manager to lock.
    EXPECT_FALSE(QxSDivSurfaceFigure::editAttributes(compound, {first.get(), second.get()}, nullptr,
                                                     dialog));
    const QxSDivSurfaceAttributeValues& v = dialog.shown;
    EXPECT_EQ(v.material, &material);
    EXPECT_FALSE(v.showControlPolygon);
    EXPECT_TRUE(v.showWireframe);
    EXPECT_FALSE(v.showSurface);
    EXPECT_FALSE(v.smoothDrawing);
    EXPECT_EQ(v.level, 3);
    EXPECT_TRUE(v.mirror);
    EXPECT_FALSE(v.connectRim);
    EXPECT_EQ(v.mirrorPoint[1], 2.0f);
    EXPECT_EQ(v.mirrorDirection[0], 0.0f);
    EXPECT_EQ(v.mirrorDirection[1], 3.0f);
    EXPECT_FALSE(v.materialChanged || v.displayChanged || v.smoothChanged || v.levelChanged ||
                 v.mirrorChanged || v.connectRimChanged);
    // rfind with start position 0 can match only at the front, which makes this a prefix test. The
    // text covers both figures although the other values come from the first.
    EXPECT_EQ(v.information.rfind(u"2個の細分割曲面\r\n", 0), 0u);
}

TEST(SDivAttributesTest, CancelChangesNothingAndTakesNoLock) {
    LockedDocument document;
    auto a = makeQuadFigure();
    auto b = makeCubeFigure();
    document.lock.watch(a.get());
    document.lock.watch(b.get());
    const std::string stateA = figureState(*a);
    const std::string stateB = figureState(*b);

    ScriptedDialog dialog;
    // The edit marks its changes as a confirmed one would, so the answer alone decides that
    // nothing is applied.
    dialog.edit = [](QxSDivSurfaceAttributeValues& v) {
        v.level = 5;
        v.levelChanged = true;
        v.mirror = true;
        v.mirrorChanged = true;
    };
    dialog.answer = false;
    QxCompoundUndoRecord compound;
    EXPECT_FALSE(
        QxSDivSurfaceFigure::editAttributes(compound, {a.get(), b.get()}, &document, dialog));
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(compound.getRecordCount(), 0u);
    EXPECT_EQ(figureState(*a), stateA);
    EXPECT_EQ(figureState(*b), stateB);
    // The answer comes before locking, so a cancelled dialog must leave the lock untouched, not
    // merely balanced.
    EXPECT_EQ(document.lock.locks, 0);
    document.lock.expectReleasedAndUnchanged();
}

TEST(SDivAttributesTest, AppliesChangedFieldsUnderTheLockWithOneRecordPerFigure) {
    QxMaterial material(u"new");
    LockedDocument document;
    auto a = makeQuadFigure();
    auto b = makeQuadFigure();
    // b differs from a in smooth drawing, draw type and mirror plane. This shows which values are
    // made equal by the command and which stay with their figure.
    b->smoothDrawing = false;
    b->drawType = 4;
    b->mirrorPoint.set(0, 0, 1);
    b->mirrorTarget.set(0, 2, 1);
    document.lock.watch(a.get());
    document.lock.watch(b.get());
    // Taken before the command as the reference for the undo below.
    const std::string stateA = figureState(*a);
    const std::string stateB = figureState(*b);

    ScriptedDialog dialog;
    dialog.lock = &document.lock;
    dialog.edit = [&material](QxSDivSurfaceAttributeValues& v) {
        v.material = &material;
        v.materialChanged = true;
        // The three boxes together form one draw type. With none ticked it becomes 0, which also
        // replaces the 4 of b.
        v.showControlPolygon = v.showWireframe = v.showSurface = false;
        v.displayChanged = true;
        // Above the upper limit on purpose; 8 is expected below.
        v.level = 12;
        v.levelChanged = true;
        v.mirror = true;
        v.mirrorChanged = true;
        v.mirrorPoint[0] = 4.0f; // only X marked
        // Y is edited but left unmarked, so both figures must keep their own Y of 0.
        v.mirrorPoint[1] = 9.0f;
        v.mirrorPointChanged[0] = true;
        v.mirrorDirection[2] = 2.0f; // only Z marked
        v.mirrorDirectionChanged[2] = true;
        v.smoothDrawing = true; // not marked: each figure keeps its own
    };
    QxCompoundUndoRecord compound;
    ASSERT_TRUE(
        QxSDivSurfaceFigure::editAttributes(compound, {a.get(), b.get()}, &document, dialog));
    // The dialog must be open without the lock, so that drawing is not held up while the user
    // thinks.
    EXPECT_EQ(dialog.lockDepthWhileShown, 0);
    // One lock spans both figures instead of one lock for each.
    EXPECT_EQ(document.lock.locks, 1);
    document.lock.expectReleasedAndUnchanged();

    for (QxSDivSurfaceFigure* f : {a.get(), b.get()}) {
        EXPECT_EQ(f->getMaterial(), &material);
        EXPECT_EQ(f->drawType, 0);
        EXPECT_EQ(f->level, 8);
        EXPECT_TRUE(f->mirror);
        EXPECT_EQ(f->mirrorPoint.x, 4.0);
        ASSERT_NE(f->subdivisionCache, nullptr);
        // At level n a grid has 2^(n-1) + 1 points a side, so level 8 gives 128 + 1. This shows
        // that the cache was rebuilt at the limited level.
        EXPECT_EQ(f->subdivisionCache->pointsPerSide(), 129);
    }
    // The dialog set smoothDrawing to true without its marker, so b must still have its false.
    EXPECT_TRUE(a->smoothDrawing);
    EXPECT_FALSE(b->smoothDrawing);
    // a: point (0,0,0) -> (4,0,0), target moved along, then its z replaced.
    EXPECT_TRUE(a->mirrorPoint.equals({4, 0, 0}, 1e-12));
    EXPECT_TRUE(a->mirrorTarget.equals({5, 0, 2}, 1e-12));
    // b: point (0,0,1) -> (4,0,1), direction (0,2,0) -> (0,2,2).
    EXPECT_TRUE(b->mirrorPoint.equals({4, 0, 1}, 1e-12));
    // Moving the point carries the target along, and the marked Z component then replaces that
    // part of the direction: (4, 0, 1) + (0, 2, 2) = (4, 2, 3).
    EXPECT_TRUE(b->mirrorTarget.equals({4, 2, 3}, 1e-12));

    ASSERT_EQ(compound.getRecordCount(), 2u);
    // Kept before the undo so that the redo can be compared with the exact state it has to
    // restore.
    const std::string appliedA = figureState(*a);
    const std::string appliedB = figureState(*b);
    ASSERT_TRUE(compound.undo());
    EXPECT_EQ(figureState(*a), stateA);
    EXPECT_EQ(figureState(*b), stateB);
    // Undo must rebuild the cache as well as restore the fields: 3 points a side belong to level
    // 2.
    EXPECT_EQ(a->subdivisionCache->pointsPerSide(), 3);
    ASSERT_TRUE(compound.redo());
    EXPECT_EQ(figureState(*a), appliedA);
    EXPECT_EQ(figureState(*b), appliedB);
}

TEST(SDivAttributesTest, LevelIsClampedToZeroToEight) {
    // Pairs of entered and expected level: one below the range, both ends, and one above it.
    const int cases[][2] = {{-3, 0}, {0, 0}, {8, 8}, {10, 8}};
    for (const auto& c : cases) {
        auto figure = makeQuadFigure();
        ScriptedDialog dialog;
        dialog.edit = [&c](QxSDivSurfaceAttributeValues& v) {
            v.level = c[0];
            v.levelChanged = true;
        };
        QxCompoundUndoRecord compound;
        ASSERT_TRUE(QxSDivSurfaceFigure::editAttributes(compound, {figure.get()}, nullptr, dialog));
        EXPECT_EQ(figure->level, c[1]) << c[0];
        // Level 0 keeps a cache: the control faces split into flat quads.
        if (c[1] == 0) {
            ASSERT_NE(figure->subdivisionCache, nullptr);
            // The single quad counts as one face, since 4 to the power of 0 is 1.
            EXPECT_EQ(makeSDivSurfaceInformation({figure.get()}),
                      u"頂点数:4\r\n面数：1\r\n分割後の面数：1\r\n");
        }
    }
}

// 3D painting on a real document through a scripted view with a real camera:
// the paint index, picking, strokes with their history entries, the spray,
// the colour pick, the texture move and the settings kept for the run.

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/unit_square_mesh.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Feeds mouse events to the paint session handler and checks the texture bytes, the history and
// the calls that reach the views. A test adds and selects its figures, calls start(), turns points
// on the figures into mouse points with screenOf() and then sends press, moves and release. The
// selection has to be complete before start(), since the index takes its faces from it. Undo and
// redo are judged by comparing copies of the whole pixel storage, taken here over stride times
// height, so that a single differing byte shows.
std::vector<std::uint8_t> paintSessionBytes(const QxTexture& texture) {
    const QxImageBuffer& image = texture.getImage();
    return {image.pixels(), image.pixels() + image.stride() * image.height()};
}

} // namespace

// The camera looks at the middle of the unit square, which lies in the plane x = 0. Remembered
// settings are forgotten before each test and again after the handler has gone, so every test
// starts from the defaults.
class PaintSessionTest : public DocumentFixture {
protected:
    PaintSessionTest() {
        QxPaintToolSettings::forgetRemembered();
        view.camera().setViewRangeBySphere(Qx3DPoint(0, 0.5, 0.5), 1.0, true);
    }
    ~PaintSessionTest() override {
        handler.reset();
        QxPaintToolSettings::forgetRemembered();
    }

    QxPaintSessionHandler& start(const std::vector<int>& figures) {
        // The new handler is constructed before the assignment destroys an old one. A test that
        // needs the first session ended before the second begins must reset the handler itself.
        handler = std::make_unique<QxPaintSessionHandler>(views, *document);
        startPaintSession(*handler, figures);
        return *handler;
    }
    // Takes coordinates within the square, with the depth last, and reorders them to the world
    // point (z, x, y). On an unshifted square the first two are also u and v. Rounding to whole
    // pixels is why picked coordinates are compared with a tolerance of 0.01.
    QxMousePoint screenOf(double x, double y, double z = 0.0) {
        double sx = 0.0;
        double sy = 0.0;
        view.camera().worldToScreen(Qx3DPoint(z, x, y), sx, sy);
        return {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
    }
    std::size_t historySize() const { return document->undoHistory().historyBox().entries().size(); }

    // The 400 pixel width matters to the texture move, where a drag of one view width shifts the
    // coordinates by 1.
    QxScriptedView view{400, 400};
    QxTexture texture{QxImageBuffer(64, 64), nullptr};
    QxTexture other{QxImageBuffer(32, 32), nullptr};
    std::unique_ptr<QxPaintSessionHandler> handler;
};

TEST_F(PaintSessionTest, IndexTakesSelectedTrianglesAndSharesTextures) {
    auto* a = makeTexturedSquare(&texture);
    auto* b = makeTexturedSquare(&texture, 2.0);
    document->addFigure(a);
    document->addFigure(b);
    a->select(true);
    // One triangle of the second square is selected, so the index holds 2 + 1 = 3 faces. They
    // share one texture and therefore one coordinate tree.
    b->selectTriangle(1, true);
    QxPaintSessionHandler& h = start({0, 1});
    EXPECT_EQ(h.index().faces().size(), 3u);
    ASSERT_EQ(h.index().textures().size(), 1u);
    EXPECT_EQ(h.index().uvIndex(0).getCount(), 3);
    EXPECT_TRUE(h.isMoveToolEnabled());
    std::u16string name;
    texture.name = u"wood";
    EXPECT_TRUE(h.index().getTextureName(&texture, name));
    EXPECT_EQ(name, u"wood");
    // For a texture outside the index the call fails and also empties the string, so the earlier
    // name does not linger.
    EXPECT_FALSE(h.index().getTextureName(&other, name));
    EXPECT_EQ(name, u"");
}

TEST_F(PaintSessionTest, HeightMapRowsShareOneBoxAndLeaveTheMoveToolOff) {
    auto* grid = new QxHeightField();
    // Eleven rows of samples enclose ten strips of cells, and each strip counts as one face.
    QxHeightRows rows(11, std::vector<float>(11, 0.0f));
    grid->setData(rows);
    auto* map = new QxHeightFieldFigure();
    map->setShape(grid);
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    mapping->texture = &texture;
    map->setMapping(1, std::move(mapping));
    document->addFigure(map);
    map->select(true);
    QxPaintSessionHandler& h = start({0});
    EXPECT_EQ(h.index().faces().size(), 10u);
    EXPECT_EQ(h.index().spaceIndex().getCount(), 1);
    EXPECT_FALSE(h.isMoveToolEnabled());
}

TEST_F(PaintSessionTest, PicksTheNearerFaceAndSkipsUntexturedKinds) {
    auto* low = makeTexturedSquare(&texture, 0.0, 0.0);
    // The second square covers the same area but is raised to x = 0.5, so one mouse point lies
    // over both.
    auto* high = makeTexturedSquare(&other, 0.0, 0.5);
    document->addFigure(low);
    document->addFigure(high);
    low->select(true);
    high->select(true);
    QxPaintSessionHandler& h = start({0, 1});
    const QxMousePoint p = screenOf(0.75, 0.25);
    QxPaintTextureHit hit;
    ASSERT_TRUE(h.pickTexturePoint(view, p.x, p.y, hit));
    // The upper square is nearer to the camera.
    EXPECT_EQ(hit.texture, &other);
    EXPECT_NEAR(hit.u, 0.75, 0.01);
    EXPECT_NEAR(hit.v, 0.25, 0.01);

    // Without coordinates of the shown kind the upper square lets the pick
    // through, but the surface pick still finds it.
    high->setTextureCoordsOfKind(0, nullptr);
    ASSERT_TRUE(h.pickTexturePoint(view, p.x, p.y, hit));
    EXPECT_EQ(hit.texture, &texture);
    int face = -1;
    Qx3DPoint point;
    ASSERT_TRUE(h.pickSurfacePoint(view, p.x, p.y, face, point));
    // The returned face is a position in the index's face list, not a triangle number; the figure
    // has to be looked up through that entry.
    EXPECT_EQ(h.index().faces()[static_cast<std::size_t>(face)].figureIndex, 1);
    // The hit lies on the plane of the raised square whatever pixel was rounded to, so a far
    // tighter tolerance fits here than for u and v.
    EXPECT_NEAR(point.x, 0.5, 1e-6);
}

TEST_F(PaintSessionTest, PixelBoxFindsTheFacesShowingIt) {
    auto* mesh = makeTexturedSquare(&texture);
    document->addFigure(mesh);
    mesh->select(true);
    QxPaintSessionHandler& h = start({0});
    std::vector<int> figures;
    std::vector<int> faces;
    // Both triangles' rectangles cover the texture.
    h.index().collectFacesInPixelRect(&texture, 62, 3, 60, 1, figures, faces);
    EXPECT_EQ(faces, std::vector<int>({0, 1}));
    EXPECT_EQ(figures, std::vector<int>({0, 0}));
    figures.clear();
    faces.clear();
    // The index does not hold this texture, so nothing is found, though the box itself is valid.
    h.index().collectFacesInPixelRect(&other, 62, 3, 60, 1, figures, faces);
    EXPECT_TRUE(faces.empty());
}

TEST_F(PaintSessionTest, PenStrokeIsOneEntryThatUndoesExactly) {
    auto* mesh = makeTexturedSquare(&texture);
    document->addFigure(mesh);
    mesh->select(true);
    const std::size_t base = historySize();
    const auto before = paintSessionBytes(texture);
    QxPaintSessionHandler& h = start({0});
    // The history stays disabled from the start of the session until its first entry; a drag that
    // records nothing leaves it so.
    EXPECT_TRUE(h.isHistoryDisabled());
    h.palette().setColor(0x0000ff, true);
    // The points lie 0.3 apart, below the 0.7 at which a step counts as a jump, so the stroke is
    // continuous and crosses the middle, pixel 32 of 64.
    QxMousePoint a = screenOf(0.2, 0.5);
    QxMousePoint m = screenOf(0.5, 0.5);
    QxMousePoint b = screenOf(0.8, 0.5);
    h.onLButtonDown(a, view);
    h.onMouseMove(m, view);
    h.onLButtonUp(b, view);
    EXPECT_TRUE(h.isIdle());
    EXPECT_FALSE(h.isHistoryDisabled());
    ASSERT_EQ(historySize(), base + 1);
    // The newest edit is read from the second to last row of the history box, and the first two
    // characters of the row are skipped.
    EXPECT_EQ(historyEntry(historySize() - 2).substr(2), u"テクスチャの変更");
    std::uint8_t r = 0, g = 0, bl = 0;
    texture.getImage().getPixel(32, 32, r, g, bl);
    EXPECT_EQ(r, 255);
    // The views get the painted boxes, never the whole texture.
    EXPECT_TRUE(views.called("updateTextureRegion"));
    // Has to be checked before the undo, which does invalidate the whole texture.
    EXPECT_FALSE(views.called("invalidateTexture"));
    EXPECT_TRUE(views.called("redrawMovingFigures"));
    const auto painted = paintSessionBytes(texture);
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(paintSessionBytes(texture), before);
    EXPECT_TRUE(views.called("invalidateTexture")) << "undo re-sends the texture";
    // The floor keeps Undo from going back past the start.
    EXPECT_FALSE(document->undoHistory().undoLastEdit());
    // Redo must bring back the same bytes as the stroke itself left, not merely something similar.
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    EXPECT_EQ(paintSessionBytes(texture), painted);
}

TEST_F(PaintSessionTest, RefreshSendsTheClampedBoxPixelsOrTheWholeTexture) {
    auto* mesh = makeTexturedSquare(&texture);
    document->addFigure(mesh);
    mesh->select(true);
    QxPaintSessionHandler& h = start({0});
    // One marked pixel in the box's last column and upper row, with three different components,
    // shows up any mistake in offset, row order or channel order.
    texture.getImage().setPixel(5, 7, 1, 2, 3);
    const struct {
        QxPaintPixelBox box;
        bool viewsTakeIt;
        bool wholeTexture;
    } cases[] = {
        {{-2, 6, 5, 7}, true, false},   // clamped to (0, 6)-(5, 7)
        {{60, 6, 66, 7}, true, true},   // wrapped across the right edge
        {{4, 6, 5, 7}, false, true},    // a view could not take the block
    };
    for (const auto& c : cases) {
        views.clearCalls();
        views.textureRegions.clear();
        // Decides what the scripted views answer when offered a block; a refusal must lead to the
        // whole texture being sent.
        views.regionTaken = c.viewsTakeIt;
        h.refreshPaintedRect(&texture, c.box);
        EXPECT_EQ(views.called("invalidateTexture"), c.wholeTexture) << c.box.minX;
        EXPECT_TRUE(views.called("redrawMovingFigures"));
        EXPECT_LE(views.depthAt("updateTextureRegion"), 0) << "no lock held on the views";
    }
    // The first case's block: the clamped box's pixels, rows upwards, BGRA.
    views.textureRegions.clear();
    views.regionTaken = true;
    h.refreshPaintedRect(&texture, cases[0].box);
    ASSERT_EQ(views.textureRegions.size(), 1u);
    const auto& region = views.textureRegions.front();
    EXPECT_EQ(region.texture, &texture);
    EXPECT_EQ(region.x, 0);
    EXPECT_EQ(region.y, 6);
    // Both ends are inclusive: columns 0 to 5 make 6, and rows 6 and 7 make 2.
    EXPECT_EQ(region.width, 6);
    EXPECT_EQ(region.height, 2);
    EXPECT_FALSE(region.skipWholeTexture);
    ASSERT_EQ(region.bgra.size(), 6u * 2u * 4u);
    // The block has no padding, so its second row begins after 6 pixels and the marked one starts
    // at byte 44.
    const std::size_t at = (6u + 5u) * 4u; // second row, column 5
    EXPECT_EQ(std::vector<std::uint8_t>(region.bgra.begin() + at, region.bgra.begin() + at + 4),
              std::vector<std::uint8_t>({3, 2, 1, 255}));
    EXPECT_FALSE(views.nestingError);
}

TEST_F(PaintSessionTest, DragsThatMissOrJumpLeaveNoEntryOrAGap) {
    auto* mesh = makeTexturedSquare(&texture);
    document->addFigure(mesh);
    mesh->select(true);
    const std::size_t base = historySize();
    QxPaintSessionHandler& h = start({0});
    // Points near (5, 5) lie well off the unit square, so the whole drag touches no face.
    QxMousePoint away = screenOf(5.0, 5.0);
    QxMousePoint away2 = screenOf(6.0, 5.0);
    h.onLButtonDown(away, view);
    h.onMouseMove(away2, view);
    h.onLButtonUp(away2, view);
    EXPECT_EQ(historySize(), base);
    EXPECT_TRUE(h.isHistoryDisabled());

    // A jump of 0.7 or more draws nothing between the ends.
    h.settings().setSize(1);
    h.palette().setColor(0x0000ff, true);
    QxMousePoint left = screenOf(0.1, 0.5);
    QxMousePoint right = screenOf(0.9, 0.5);
    // No move is sent in between, so the release covers 0.9 - 0.1 = 0.8 in one step, beyond the
    // limit.
    h.onLButtonDown(left, view);
    h.onLButtonUp(right, view);
    std::uint8_t r = 0, g = 0, b = 0;
    texture.getImage().getPixel(32, 32, r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(historySize(), base); // no region painted: no entry
}

TEST_F(PaintSessionTest, SprayRecordsWholeTexturesOnceAndColourPickSetsThePalette) {
    auto* mesh = makeTexturedSquare(&texture);
    document->addFigure(mesh);
    mesh->select(true);
    const std::size_t base = historySize();
    QxPaintSessionHandler& h = start({0});
    int timerStarts = 0;
    // The hook stands in for a real timer. It counts requests to start and ignores those to stop.
    h.hooks().sprayTimer = [&timerStarts](bool on) { timerStarts += on ? 1 : 0; };
    h.settings().tool = kPaintSpray;
    // False selects the right button's colour, matching the right button used for both drags here.
    h.palette().setColor(0x0000ff, false);
    QxMousePoint p = screenOf(0.5, 0.5);
    const auto before = paintSessionBytes(texture);
    h.onRButtonDown(p, view);
    EXPECT_EQ(timerStarts, 1);
    // Ticks are sent by hand while the button is down. All five, together with the press, end up
    // in one entry at the release.
    for (int i = 0; i < 5; ++i)
        h.sprayTick();
    h.onRButtonUp(p, view);
    ASSERT_EQ(historySize(), base + 1);
    EXPECT_NE(paintSessionBytes(texture), before);
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(paintSessionBytes(texture), before);

    h.settings().tool = kPaintColourPick;
    // Point (0.5, 0.5) is pixel 0.5 * 64 = 32 both ways. Blue sits in the third byte, so 128 is
    // expected back as 128 * 65536 = 8388608.
    texture.getImage().setPixel(32, 32, 0, 0, 128);
    h.onRButtonDown(p, view);
    h.onRButtonUp(p, view);
    EXPECT_EQ(h.palette().getColor(false), 8388608u);
}

TEST_F(PaintSessionTest, MoveDragShiftsTheCentreByTheViewSizeAndUndoes) {
    // A single triangle mesh around the centre (0.5, 0.5): corners at
    // distance 0.5 (the radius) keep their coordinates.
    auto* mesh = makeTexturedSquare(&texture);
    document->addFigure(mesh);
    mesh->select(true);
    const std::size_t base = historySize();
    QxPaintSessionHandler& h = start({0});
    h.settings().tool = kPaintTextureMove;
    // The square's corners are less than 1 away from its centre, so with a radius of 10 the
    // falloff hardly weakens the shift.
    h.settings().moveRadius = 10.0f;
    QxMousePoint press = screenOf(0.5, 0.5);
    QxMousePoint end{press.x + 400, press.y};
    h.onLButtonDown(press, view);
    EXPECT_EQ(h.getCursor(), paintMoveDragCursorId);
    h.onMouseMove(end, view);
    // Every corner lies well inside the radius and moves by nearly -1.
    const QxTriangleTexCoords* moved = mesh->getTriangleTextureCoords(0, 0);
    EXPECT_LT(moved->u[0], -0.9);
    h.onLButtonUp(end, view);
    ASSERT_EQ(historySize(), base + 1);
    EXPECT_EQ(historyEntry(historySize() - 2).substr(2), u"テクスチャ座標の変更");
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    // The coordinates are fetched anew after undo and redo, since the earlier pointer need not
    // outlast either.
    EXPECT_FLOAT_EQ(mesh->getTriangleTextureCoords(0, 0)->u[0], 0.0f);
    ASSERT_TRUE(document->undoHistory().redoNextEdit());
    EXPECT_LT(mesh->getTriangleTextureCoords(0, 0)->u[0], -0.9);
}

TEST(PaintMoveFalloff, CentreFollowsTheMouseAndTheRadiusStays) {
    double u = 0.5;
    double v = 0.5;
    // The point is the centre itself, so the full shift applies: 200 / 200 is added to u, giving
    // 1.5, and -100 / 200 is taken from v, giving 1.0.
    moveTexCoordFalloff(200, 1.0f, u, v, 200, -100, Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 0));
    EXPECT_DOUBLE_EQ(u, 1.5);
    EXPECT_DOUBLE_EQ(v, 1.0);
    double ur = 0.5;
    double vr = 0.5;
    // The point is 1 away from the centre, just the radius, where the shift has faded to nothing.
    moveTexCoordFalloff(200, 1.0f, ur, vr, 200, -100, Qx3DPoint(1, 0, 0), Qx3DPoint(0, 0, 0));
    EXPECT_NEAR(ur, 0.5, 1e-12);
    EXPECT_NEAR(vr, 0.5, 1e-12);
}

TEST_F(PaintSessionTest, SettingsLastForTheRunAndHelpFollowsTheTool) {
    auto* mesh = makeTexturedSquare(&texture);
    document->addFigure(mesh);
    mesh->select(true);
    {
        QxPaintSessionHandler& h = start({0});
        // These are the defaults, seen only because the fixture has forgotten what earlier tests
        // left.
        EXPECT_EQ(h.settings().tool, kPaintPen);
        EXPECT_EQ(h.settings().size, 10);
        EXPECT_TRUE(h.settings().showPalette);
        EXPECT_FALSE(h.settings().showFrame);
        EXPECT_FALSE(h.settings().expanded);
        // Sizes below 1 are raised to 1. The spin that follows starts at this lower limit and
        // cannot go past it.
        h.settings().setSize(0);
        EXPECT_EQ(h.settings().size, 1);
        h.settings().spinSize(5);
        EXPECT_EQ(h.settings().size, 1);
        h.settings().setSize(7);
        h.settings().tool = kPaintSpray;
        h.settings().blend = true;
        std::u16string help;
        h.getHelpText(help);
        EXPECT_EQ(help, u"左ドラッグ：左の色、右ドラッグ：右の色でテクスチャに色を吹き付けます。");
        EXPECT_EQ(h.getCursor(), paintSprayCursorId);
        // Ends the session inside the block, so the reference to it goes out of scope as well and
        // the next start finds no live handler.
        handler.reset();
    }
    // The floor that held Undo at the session's start must go with the session, or older edits
    // would stay out of reach.
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    QxPaintSessionHandler& again = start({0});
    EXPECT_EQ(again.settings().size, 7);
    EXPECT_EQ(again.settings().tool, kPaintSpray);
    // Blending was switched on above but starts off again, whereas size and tool carry over.
    EXPECT_FALSE(again.settings().blend);
}

TEST_F(PaintSessionTest, AStrokeOverTwoTexturesIsOneEntry) {
    auto* left = makeTexturedSquare(&texture, 0.0);
    // Shifted by 1, the second square adjoins the first, so the stroke can pass from one texture
    // to the other.
    auto* right = makeTexturedSquare(&other, 1.0);
    document->addFigure(left);
    document->addFigure(right);
    left->select(true);
    right->select(true);
    // The view is moved to the shared edge and widened before any screenOf() call, because mouse
    // points computed with the old camera would be wrong.
    view.camera().setViewRangeBySphere(Qx3DPoint(0, 1.0, 0.5), 1.5, true);
    const std::size_t base = historySize();
    QxPaintSessionHandler& h = start({0, 1});
    h.palette().setColor(0x0000ff, true);
    const auto beforeLeft = paintSessionBytes(texture);
    const auto beforeRight = paintSessionBytes(other);
    // The middle step, from 0.7 to 1.3, crosses the shared edge at 1.0; the steps around it stay
    // within one square each.
    QxMousePoint points[] = {screenOf(0.5, 0.5), screenOf(0.7, 0.5), screenOf(1.3, 0.5),
                             screenOf(1.5, 0.5)};
    h.onLButtonDown(points[0], view);
    h.onMouseMove(points[1], view);
    h.onMouseMove(points[2], view);
    h.onLButtonUp(points[3], view);
    ASSERT_EQ(historySize(), base + 1);
    EXPECT_NE(paintSessionBytes(texture), beforeLeft);
    EXPECT_NE(paintSessionBytes(other), beforeRight);
    // A single undo has to restore both textures, since the stroke was recorded as one entry.
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_EQ(paintSessionBytes(texture), beforeLeft);
    EXPECT_EQ(paintSessionBytes(other), beforeRight);
}

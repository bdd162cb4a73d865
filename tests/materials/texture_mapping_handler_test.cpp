// The texture placement operation on a real document: the preview, the
// three ends (OK, Delete, Cancel) with their history, the drags of the start,
// count and rotation, and the window's values and enabling.

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxTextureMappingHandler.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A quadrilateral as two triangles (0,1,2) and (0,2,3); by default the unit
// square in z = 0.
QxTriangleMeshFigure* textureHandlerSquareMesh(const std::vector<Qx3DPoint>& corners = {
                                                   {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) {
    // The three index lists passed to build run in parallel, one entry per triangle: the first,
    // second and third corners. Reading down the columns gives (0, 1, 2) and (0, 2, 3), so corner
    // 1 of triangle 1 is vertex 2. The expected u and v values in the tests below depend on this
    // order.
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, corners, {0, 0}, {1, 2}, {2, 3});
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

} // namespace

// Gives each test a document holding one square mesh, plus a history count taken after the mesh
// went in. What the form remembers outlives a single form, so it is cleared on both sides of a
// test; otherwise a direction or mode kept by one test would become the starting value of the
// next.
class TextureMappingHandlerTest : public DocumentFixture {
protected:
    TextureMappingHandlerTest() {
        QxTextureMappingForm::forgetRemembered();
        mesh = textureHandlerSquareMesh();
        document->addFigure(mesh);
        historyBase = document->undoHistory().historyBox().entries().size();
    }
    ~TextureMappingHandlerTest() override { QxTextureMappingForm::forgetRemembered(); }

    // Starts the operation on the whole mesh. In a selection entry the flag says whether the whole
    // figure is taken; when it is false, the list that follows holds one flag per triangle. With a
    // texture given, begin already writes the preview, so a test that needs other starting values
    // has to set them on the form before begin and cannot use this helper.
    std::unique_ptr<QxTextureMappingHandler> start(QxTexture* chosen) {
        auto handler = std::make_unique<QxTextureMappingHandler>(views, *document, false, chosen);
        handler->begin({{mesh, true, {}}});
        return handler;
    }
    // Entries added since the mesh was added.
    std::size_t historySize() const {
        // A test that adds another figure and then wants to count its own steps has to take
        // historyBase again, or the added figure is counted as well.
        return document->undoHistory().historyBox().entries().size() - historyBase;
    }
    // The newest entry as the history list shows it (numbered; the list ends
    // with the current-position marker).
    std::u16string lastHistoryEntry() const {
        const auto& entries = document->undoHistory().historyBox().entries();
        // The size is unsigned, so the check for fewer than two entries also keeps size - 2 from
        // wrapping round to a huge index.
        return entries.size() < 2 ? std::u16string() : entries[entries.size() - 2];
    }

    std::size_t historyBase = 0;
    // Texture entries refer to this object by address, which lets the tests compare the stored
    // pointer with &texture.
    QxTexture texture{QxImageBuffer(2, 2), nullptr};
    // Both start and the selections built in the tests read this pointer, so a test may point it
    // at another mesh.
    QxTriangleMeshFigure* mesh = nullptr;
};

TEST_F(TextureMappingHandlerTest, PreviewThenCommitIsOneStepThatUndoesAndRedoes) {
    auto handler = start(&texture);
    // The base point starts at the box centre and the preview is in place.
    EXPECT_NEAR(handler->form().values.baseX, 0.5, 1e-6);
    // The getter takes the kind first and then the triangle, whereas setTriangleTextureCoords
    // takes the triangle before the kind. Both are plain integers, so swapped arguments still
    // compile.
    ASSERT_NE(mesh->getTriangleTextureCoords(0, 0), nullptr);
    EXPECT_EQ(handler->pendingRecordCount(), 1u);

    handler->commit();
    EXPECT_EQ(views.count("resetToDefaultInteraction"), 1);
    // The record held for the preview has gone into the history, so the handler has nothing left
    // to roll back.
    EXPECT_EQ(handler->pendingRecordCount(), 0u);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(lastHistoryEntry(), u"1 テクスチャの設定");
    // Corner 1 of triangle 1 is the vertex (1, 1, 0), at the top of the square, so v is close to
    // 1. The tolerance leaves room for the projection box being 1e-4 wider than the mesh.
    EXPECT_NEAR(mesh->getTriangleTextureCoords(0, 1)->v[1], 1.0, 1e-3);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_NE(mesh->getTriangleTextureCoords(0, 1), nullptr);
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 1)->texture, &texture);
    // Nothing is undone a second time when the handler goes.
    handler.reset();
    EXPECT_NE(mesh->getTriangleTextureCoords(0, 1), nullptr);
}

TEST_F(TextureMappingHandlerTest, CancelAndDestructionLeaveTheFiguresAsBefore) {
    auto handler = start(&texture);
    handler->cancel();
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(views.count("resetToDefaultInteraction"), 1);

    // Another tool replacing the operation discards the preview as well.
    handler = start(&texture);
    ASSERT_NE(mesh->getTextureCoordsOfKind(0), nullptr);
    // No cancel is called here: destroying the handler while its preview is pending has to roll
    // the preview back.
    handler.reset();
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    EXPECT_EQ(historySize(), 0u);
}

// An entry alone does not make a kind count as carried. Kind 4 has an entry with no texture and is
// reported false; kind 5 has a texture on just one of the two triangles and is reported true.
TEST_F(TextureMappingHandlerTest, CarriedKindsNeedAnEntryWithATexture) {
    auto bare = std::make_unique<QxTriangleTexCoords>();
    mesh->setTriangleTextureCoords(std::move(bare), 0, 4);
    auto textured = std::make_unique<QxTriangleTexCoords>();
    textured->texture = &texture;
    mesh->setTriangleTextureCoords(std::move(textured), 1, 5);
    const auto carried = textureKindsCarriedBy({{mesh, true, {}}});
    EXPECT_FALSE(carried[4]);
    EXPECT_TRUE(carried[5]);
    EXPECT_FALSE(carried[0]);
}

TEST_F(TextureMappingHandlerTest, DeleteRemovesTheKindAndUndoBringsItBack) {
    auto earlier = std::make_unique<QxTriangleTexCoords>();
    earlier->u[0] = 0.25f;
    earlier->texture = &texture;
    // Only triangle 1 gets an entry of kind 0. The preview then covers both triangles, which makes
    // it possible to tell the state before the operation from the preview after the undo.
    mesh->setTriangleTextureCoords(std::move(earlier), 1, 0);
    auto handler = start(&texture);
    EXPECT_TRUE(handler->form().isDeleteEnabled());
    handler->deleteKind();
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(lastHistoryEntry(), u"1 テクスチャの設定削除");
    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_NE(mesh->getTriangleTextureCoords(0, 1), nullptr);
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 1)->u[0], 0.25f);
    // Undo goes back to the state before begin: triangle 1 has its 0.25 again, and triangle 0,
    // which only the preview had filled, is empty.
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 0), nullptr);
}

TEST_F(TextureMappingHandlerTest, WithoutATextureNothingIsWrittenAndCommitRestoresTheState) {
    auto handler = start(nullptr);
    EXPECT_FALSE(handler->form().isOkEnabled());
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    handler->commit();
    // The commit makes a history step even though no coordinates were written, and undoing that
    // step leaves the mesh as it was.
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
}

// Drag distances are taken relative to the view size. In mode 0 the left button moves the start
// against the mouse, so -500 of 1000 pixels gives +0.5, and the right button changes the counts:
// 1000 of 1000 pixels to the right takes countU from 1 to 0. In mode 1 a full width or height is
// one turn, so 250 / 1000 * 360 and 200 / 800 * 360 both give 90 degrees.
TEST_F(TextureMappingHandlerTest, DragsChangeStartCountAndRotation) {
    struct Case {
        int mode;
        bool right;
        QxMousePoint to; // from (500, 500) in a 1000 x 800 view
        float startU;
        float countU;
        float countV;
        float rotation;
    };
    const Case cases[] = {
        {0, false, {0, 500}, 0.5f, 1.0f, 1.0f, 0.0f},    // half a width left: start + 0.5
        {0, true, {1500, 500}, 0.0f, 0.0f, 1.0f, 0.0f},  // a full width right: count 0
        {0, true, {500, 100}, 0.0f, 1.0f, 0.5f, 0.0f},   // half a height up: count halves
        {1, false, {750, 500}, 0.0f, 1.0f, 1.0f, 90.0f}, // a quarter width: 90 degrees
        {1, true, {500, 300}, 0.0f, 1.0f, 1.0f, 90.0f},  // a quarter height up
    };
    for (const Case& c : cases) {
        // The trace number joins mode and button: 11 is mode 1 with the right button.
        SCOPED_TRACE(c.mode * 10 + (c.right ? 1 : 0));
        // A new handler for each case brings the start, counts and rotation back to their
        // defaults, so one drag does not build on the one before.
        auto handler = start(&texture);
        handler->form().values.mode = c.mode;
        QxScriptedView view(1000, 800);
        QxMousePoint press{500, 500};
        if (c.right)
            handler->onRButtonDown(press, view);
        else
            handler->onLButtonDown(press, view);
        // The press alone switches the cursor, before the mouse has moved.
        EXPECT_EQ(handler->getCursor(), textureMappingDragCursorId);
        QxMousePoint to = c.to;
        handler->onMouseMove(to, view);
        const QxTextureMappingSettings& s = handler->form().values;
        EXPECT_NEAR(s.startU, c.startU, 1e-6);
        EXPECT_NEAR(s.countU, c.countU, 1e-6);
        EXPECT_NEAR(s.countV, c.countV, 1e-6);
        EXPECT_NEAR(s.rotation, c.rotation, 1e-4);
        if (c.right)
            handler->onRButtonUp(to, view);
        else
            handler->onLButtonUp(to, view);
        EXPECT_EQ(handler->getCursor(), textureMappingCursorId);
        // Moves after the release change nothing.
        QxMousePoint later{0, 0};
        handler->onMouseMove(later, view);
        EXPECT_NEAR(handler->form().values.startU, c.startU, 1e-6);
        handler->cancel();
    }
}

TEST_F(TextureMappingHandlerTest, CountDraggedToZeroStillMapsWithTheSmallestCount) {
    auto handler = start(&texture);
    handler->form().values.countU = 0.0f;
    // Writing to the form's values does not map anything by itself; applyMapping has to be called
    // to bring the preview up to date.
    handler->applyMapping();
    const QxTriangleTexCoords* entry = mesh->getTriangleTextureCoords(0, 0);
    ASSERT_NE(entry, nullptr);
    // At a count of 1 the corners of this triangle would have u near 0, 1 and 1. With the count at
    // zero a tiny positive count is used instead, so the entry is still written and its u values
    // nearly coincide.
    for (float u : entry->u) {
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 5.1e-05f);
    }
    handler->cancel();
}

TEST(TextureMappingFormTest, RemembersDirectionMethodAndModeAfterOkOnly) {
    QxTextureMappingForm::forgetRemembered();
    QxTextureMappingForm first(3);
    // The kind comes from the constructor argument, not from what was remembered.
    EXPECT_EQ(first.values.kind, 3);
    EXPECT_EQ(first.values.direction, 4);
    EXPECT_EQ(first.values.method, 0);
    EXPECT_EQ(first.values.countU, 1.0f);
    first.values.direction = 2;
    first.values.method = 1;
    first.values.mode = 2;
    // A cancelled window remembers nothing.
    EXPECT_EQ(QxTextureMappingForm(0).values.direction, 4);
    first.rememberForNextTime();
    const QxTextureMappingForm second(9);
    // Kind 9 is not accepted and falls back to 0, while the direction, method and mode come from
    // the stored values.
    EXPECT_EQ(second.values.kind, 0);
    EXPECT_EQ(second.values.direction, 2);
    EXPECT_EQ(second.values.method, 1);
    EXPECT_EQ(second.values.mode, 2);
    // This test has no fixture to clear the remembered values, so it does so itself.
    QxTextureMappingForm::forgetRemembered();
}

TEST(TextureMappingFormTest, EnablingFollowsTextureCarriedKindsAndFigures) {
    QxTextureMappingForm form(1);
    EXPECT_FALSE(form.isOkEnabled());
    EXPECT_FALSE(form.isExpandEnabled());
    form.setTextureChosen(true);
    EXPECT_TRUE(form.isOkEnabled());
    std::array<bool, QxTextureMappingForm::kindCount> carried{};
    carried[1] = true;
    form.setCarriedKinds(carried);
    EXPECT_TRUE(form.isDeleteEnabled());
    form.values.kind = 2;
    // Deleting depends on the kind currently set in the form: kind 1 is carried and kind 2 is not,
    // so changing the value is enough to turn it off.
    EXPECT_FALSE(form.isDeleteEnabled());
    form.setLimitedToSurfaces(true);
    EXPECT_FALSE(form.areProjectionControlsEnabled());
    form.setAllTriangles(true);
    // Taking all triangles forces the kind from 2 back to 0 and locks the choice.
    EXPECT_EQ(form.values.kind, 0);
    EXPECT_FALSE(form.isKindEnabled());
    form.values.startU = 3.0f;
    form.values.rotation = 45.0f;
    form.resetTiling();
    EXPECT_EQ(form.values.startU, 0.0f);
    EXPECT_EQ(form.values.rotation, 0.0f);
    EXPECT_FALSE(form.isExpanded());
    form.toggleExpanded();
    EXPECT_TRUE(form.isExpanded());
}

TEST_F(TextureMappingHandlerTest, DirectionChangeRecentresTheBasePointAndReapplies) {
    auto handler = start(&texture);
    // These base values lie well away from the box centre (0.5, 0.5, 0), so the checks below show
    // that the direction change replaced them.
    handler->form().values.baseX = 5.0f;
    handler->form().values.baseZ = -3.0f;
    handler->form().values.direction = kTextureFromPlusY;
    handler->onDirectionChanged();
    EXPECT_NEAR(handler->form().values.baseX, 0.5, 1e-6);
    EXPECT_NEAR(handler->form().values.baseY, 0.5, 1e-6);
    EXPECT_NEAR(handler->form().values.baseZ, 0.0, 1e-6);
    // Seen from +Y, x' = -x: the corner at x = 0 takes the largest u.
    const QxTriangleTexCoords* entry = mesh->getTriangleTextureCoords(0, 0);
    ASSERT_NE(entry, nullptr);
    // The projected box runs from x' = -1 to x' = 0. Corner 0 at x = 0 gives (0 + 1) / 1 = 1, and
    // corner 1 at x = 1 gives (-1 + 1) / 1 = 0.
    EXPECT_NEAR(entry->u[0], 1.0, 1e-3);
    EXPECT_NEAR(entry->u[1], 0.0, 1e-3);
    handler->cancel();
}

TEST_F(TextureMappingHandlerTest, PartialSelectionMapsAndDeletesOnlyItsTriangles) {
    for (int i = 0; i < 2; ++i) {
        auto entry = std::make_unique<QxTriangleTexCoords>();
        entry->u[0] = 0.75f;
        entry->texture = &texture;
        mesh->setTriangleTextureCoords(std::move(entry), i, 0);
    }
    auto handler = std::make_unique<QxTextureMappingHandler>(views, *document, false, &texture);
    // The flags select triangle 1 only. Both triangles start with u[0] = 0.75, so a changed value
    // shows where the mapping wrote: triangle 0 keeps 0.75, and triangle 1 gets a value near 0 for
    // its corner at x = 0.
    handler->begin({{mesh, false, {false, true}}});
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 0)->u[0], 0.75f);
    EXPECT_NE(mesh->getTriangleTextureCoords(0, 1)->u[0], 0.75f);
    handler->deleteKind();
    // The kind still exists on the mesh after the delete, because triangle 0 was not selected and
    // keeps its entry.
    ASSERT_NE(mesh->getTextureCoordsOfKind(0), nullptr);
    EXPECT_NE(mesh->getTriangleTextureCoords(0, 0), nullptr);
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 1), nullptr);
}

TEST_F(TextureMappingHandlerTest, BasePointByRightClickAndByDrag) {
    auto handler = start(&texture);
    handler->form().values.mode = 2;
    QxScriptedView view(1000, 800);
    // The scripted view is told in advance what the click finds: a hit flag followed by the point,
    // here (2, 3, 4), which becomes the base point.
    view.pointAnswers.push_back({true, {2, 3, 4}, {0, 0, 1}, 0, 0});
    QxMousePoint click{10, 10};
    handler->onRButtonDown(click, view);
    EXPECT_EQ(handler->form().values.baseX, 2.0f);
    EXPECT_EQ(handler->form().values.baseZ, 4.0f);
    // A click on empty space changes nothing.
    view.pointAnswers.push_back({false, {}, {}, -1, 0});
    handler->onRButtonDown(click, view);
    EXPECT_EQ(handler->form().values.baseY, 3.0f);

    // One pixel to the right stands for one world unit along X, and vertical movement is ignored.
    // The drag from 100 to 130 therefore moves baseX from 2 to 2 + 30 = 32 and leaves baseY at 3.
    view.vectorFunction = [](int dx, int, const Qx3DPoint&) { return Qx3DPoint(dx, 0, 0); };
    QxMousePoint press{100, 100};
    handler->onLButtonDown(press, view);
    QxMousePoint to{130, 100};
    handler->onMouseMove(to, view);
    EXPECT_EQ(handler->form().values.baseX, 32.0f);
    EXPECT_EQ(handler->form().values.baseY, 3.0f);
    handler->onLButtonUp(to, view);
    handler->cancel();
}

TEST_F(TextureMappingHandlerTest, AnimationPositionChangeCommitsAndHelpFollowsTheMode) {
    auto handler = start(&texture);
    std::u16string help;
    const std::pair<int, std::u16string> texts[] = {
        {0, u"左ドラッグ：テクスチャの開始位置を指定します。　右ドラッグ：テクスチャの縦・横の枚数"
            u"を指定します。"},
        {1, u"ドラッグ：テクスチャの回転角度を指定します。"},
        {2, u"左ドラッグ：貼り付けの基準点を移動します。　右クリック：基準点を直接指定します。"},
    };
    for (const auto& [mode, text] : texts) {
        handler->form().values.mode = mode;
        // The same string is passed in for each mode, so the text has to be replaced rather than
        // appended to.
        handler->getHelpText(help);
        EXPECT_EQ(help, text);
    }
    // A change of animation position ends the operation as OK does: the preview stays on the mesh
    // and becomes one history step.
    handler->onAnimationFrameChanging();
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(lastHistoryEntry(), u"1 テクスチャの設定");
    EXPECT_NE(mesh->getTextureCoordsOfKind(0), nullptr);
}

TEST_F(TextureMappingHandlerTest, HeightMapTakesCountsAsEnteredAndWidensTheMeshBox) {
    auto* grid = new QxHeightField();
    grid->setData({{0, 0, 0}, {0, 4, 0}, {0, 0, 0}});
    auto* map = new QxHeightFieldFigure();
    map->setShape(grid);
    document->addFigure(map);
    // The count is taken again so that adding the height map is not part of it.
    historyBase = document->undoHistory().historyBox().entries().size();

    auto alone = start(&texture);
    // The number is copied out because cancel takes the entry away.
    const float uAlone = mesh->getTriangleTextureCoords(0, 0)->u[1];
    alone->cancel();
    alone.reset();

    auto handler = std::make_unique<QxTextureMappingHandler>(views, *document, false, &texture);
    // The values are set before begin so that its first mapping already uses them.
    handler->form().values.startU = 0.25f;
    handler->form().values.countV = 0.0f;
    handler->begin({{mesh, true, {}}, {map, true, {}}});
    const QxHeightFieldTextureMapping* placement = map->getMapping(0);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->uOffset, 0.25f);
    // The height map keeps a count of exactly 0, unlike mesh coordinates, for which a tiny count
    // takes its place.
    EXPECT_EQ(placement->vSize, 0.0f);
    EXPECT_EQ(placement->texture, &texture);
    // The height map's box is part of the frame the mesh is mapped in.
    EXPECT_GT(std::fabs(mesh->getTriangleTextureCoords(0, 0)->u[1] - 0.25f - uAlone), 1e-3);

    handler->commit();
    ASSERT_TRUE(document->undoLastEdit());
    // One undo clears both figures, so the mesh and the height map share a single history step.
    EXPECT_EQ(map->getMapping(0), nullptr);
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_NE(map->getMapping(0), nullptr);
    EXPECT_EQ(map->getMapping(0)->uOffset, 0.25f);
}

TEST_F(TextureMappingHandlerTest, FrameFollowsTheRotationAndTheAutomaticPlane) {
    // A 2 x 1 rectangle tilted about the x axis.
    const double c6 = std::cos(0.6);
    const double s6 = std::sin(0.6);
    // The short side runs from (0, 0, 0) to (0, cos 0.6, sin 0.6) and so has length 1. Seen from
    // +Z it shrinks to cos 0.6, about 0.825, with a depth of sin 0.6, about 0.565; the automatic
    // plane shows it at full length with no depth. A rotation of 90 degrees swaps the x and y
    // extents.
    mesh = textureHandlerSquareMesh({{0, 0, 0}, {2, 0, 0}, {2, c6, s6}, {0, c6, s6}});
    document->addFigure(mesh);
    struct Case {
        int direction;
        float rotation;
        double extentX;
        double extentY;
        double extentZ;
    };
    // Each extent of the box is enlarged by this amount, so even a flat figure has a box with some
    // depth.
    const double widened = 1e-04;
    const Case cases[] = {
        {kTextureFromPlusZ, 0.0f, 2.0, std::cos(0.6), std::sin(0.6)},
        {kTextureFromPlusZ, 90.0f, std::cos(0.6), 2.0, std::sin(0.6)},
        {kTextureAutomatic, 0.0f, 2.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction * 1000 + c.rotation);
        auto handler = std::make_unique<QxTextureMappingHandler>(views, *document, false, &texture);
        handler->form().values.direction = c.direction;
        handler->form().values.rotation = c.rotation;
        handler->begin({{mesh, true, {}}});
        const QxTextureProjectionBox& box = handler->currentBox();
        EXPECT_NEAR(box.max.x - box.min.x, c.extentX + widened, 1e-6);
        EXPECT_NEAR(box.max.y - box.min.y, c.extentY + widened, 1e-6);
        EXPECT_NEAR(box.max.z - box.min.z, c.extentZ + widened, 1e-6);
        handler->cancel();
    }
}

TEST_F(TextureMappingHandlerTest, ChoosingATextureEnablesOkAndAKindChangeMapsThatKind) {
    auto handler = start(nullptr);
    // Adding the mesh may already have marked the document as changed, so the flag is cleared to
    // show that choosing a texture sets it.
    document->setModified(false);
    handler->chooseTexture(&texture);
    EXPECT_TRUE(handler->form().isOkEnabled());
    EXPECT_TRUE(document->isModified());
    ASSERT_NE(mesh->getTriangleTextureCoords(0, 0), nullptr);

    // Another kind: only the last application stays, on the new kind.
    handler->form().values.kind = 3;
    // The preview on kind 0 is taken back before kind 3 is mapped, so trying out several kinds
    // leaves coordinates on the last one only, and cancel then clears that one too.
    handler->onKindChanged();
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    ASSERT_NE(mesh->getTriangleTextureCoords(3, 1), nullptr);
    EXPECT_EQ(mesh->getTriangleTextureCoords(3, 1)->texture, &texture);
    handler->cancel();
    EXPECT_EQ(mesh->getTextureCoordsOfKind(3), nullptr);
}

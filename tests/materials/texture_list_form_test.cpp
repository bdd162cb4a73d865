// The texture list's logic on a real document: use masks, the buttons' rule
// table, "作成...", "読み込み...", "削除", "図形選択" and the chooser's OK,
// each change one history entry.

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxTextureListForm.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/unit_square_mesh.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Gives control face `face` of the surface a coordinate set of `kind` that
// refers to `texture`.
void textureListFormMapFace(QxSDivSurfaceFigure& surface, int face, int kind,
                            QxTexture* texture) {
    QxSDivSurfaceMesh& mesh = *surface.controlMesh();
    QxSDivFaceTexCoords sets = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
        static_cast<std::size_t>(mesh.textureKindCount));
    auto coords = std::make_unique<QxTexCoords>(4);
    std::memcpy(&coords->identifier, &texture, sizeof(texture));
    sets[static_cast<std::size_t>(kind)] = std::move(coords);
    ASSERT_TRUE(mesh.setFaceTexCoordSets(face, std::move(sets)));
}

class TextureListFormTest : public DocumentFixture {
protected:
    QxTexture* addTexture(int width, int height, const std::u16string& name) {
        auto* texture = new QxTexture(QxImageBuffer(width, height), nullptr);
        texture->name = name;
        document->getTextureList().push_back(texture);
        return texture;
    }
    std::u16string lastEntry() {
        const QxUndoHistory& history = document->undoHistory();
        std::u16string name;
        if (history.count() > 0)
            history.record(history.count() - 1)->getName(name);
        return name;
    }
};

TEST_F(TextureListFormTest, NewTextureIsNamedFilledAndOneEntry) {
    for (const char16_t* name : {u"a", u"b", u"c"})
        addTexture(4, 4, name);
    QxTextureListForm pane(false, document.get());
    pane.rebuildList();
    EXPECT_EQ(pane.suggestedNewName(), u"テクスチャ4");

    ASSERT_TRUE(pane.createTexture(u"テクスチャ4", 2, 2, 0x0000ffu));
    ASSERT_EQ(document->getTextureList().size(), 4u);
    const QxTexture* made = document->getTextureList().back();
    EXPECT_EQ(made->name, u"テクスチャ4");
    const std::uint8_t* p = made->getImage().pixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const std::uint8_t* px = p + y * made->getImage().stride() + 3 * x;
            EXPECT_EQ(px[0], 0);
            EXPECT_EQ(px[1], 0);
            EXPECT_EQ(px[2], 255);
        }
    EXPECT_EQ(lastEntry(), u"新規テクスチャ");
    EXPECT_EQ(pane.currentPosition(), 3);
    EXPECT_EQ(pane.selectedPositions(), std::vector<int>{3});
    EXPECT_EQ(pane.sizeText(), u"2 x 2");
    EXPECT_TRUE(document->isTexturesChanged());
    EXPECT_GT(views.count("waitForDrawingThreads"), 0);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getTextureList().size(), 3u);
}

TEST_F(TextureListFormTest, LoadNamesByTheFileNameUpToItsFirstDotAndReportsReadFailures) {
    QxImageBuffer picture(3, 2);
    picture.setPixel(1, 1, 10, 20, 30);
    const std::string good = root.file("wood.grain.png");
    writeImageFile(good, picture, QxGrayImage(), false);
    QxTextureListForm pane(false, document.get());
    pane.rebuildList();

    EXPECT_FALSE(pane.loadTexture(good).has_value());
    ASSERT_EQ(document->getTextureList().size(), 1u);
    EXPECT_EQ(document->getTextureList()[0]->name, u"wood");
    EXPECT_EQ(lastEntry(), u"テクスチャの読み込み");
    EXPECT_EQ(pane.sizeText(), u"3 x 2");

    const std::string broken = root.file("broken.png");
    std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
    const int entries = document->undoHistory().count();
    const std::optional<std::u16string> failure = pane.loadTexture(broken);
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->empty());
    EXPECT_EQ(document->getTextureList().size(), 1u);
    EXPECT_EQ(document->undoHistory().count(), entries);
}

TEST_F(TextureListFormTest, NameFromPath) {
    const struct {
        const char* path;
        const char16_t* name;
    } cases[] = {
        {"/tmp/wood.grain.png", u"wood"},
        {"/a.b/c.png", u"c"},
        {"/x/noext", u"noext"},
        {"relative.png", u""},
        {"/x/木目.jpg", u"木目"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QxTextureListForm::textureNameFromPath(c.path), c.name) << c.path;
}

TEST_F(TextureListFormTest, ButtonRuleTable) {
    QxTexture* used = addTexture(256, 128, u"used");
    addTexture(4, 4, u"free");
    QxTriangleMeshFigure* mesh = makeUnitSquareFigure();
    mesh->setTriangleTextureCoords(unitSquareTexCoords(used), 0, 1);
    document->addFigure(mesh);

    struct Row {
        bool chooser;
        std::vector<int> selected;
        QxTextureListButtons expected;
    };
    const Row rows[] = {
        {false, {}, {false, false, false, false, false}},
        {false, {0}, {false, true, true, true, true}},
        {false, {1}, {false, true, true, false, true}},
        {false, {0, 1}, {false, true, false, true, false}},
        {false, {1, 0}, {false, true, false, true, false}},
        {true, {}, {false, false, false, false, false}},
        {true, {0}, {true, false, true, false, false}},
    };
    for (const Row& row : rows) {
        QxTextureListForm form(row.chooser, document.get());
        form.rebuildList();
        form.selectionChanged(row.selected, row.selected.empty() ? -1 : row.selected.front());
        const QxTextureListButtons b = form.buttons();
        SCOPED_TRACE(::testing::Message() << row.chooser << " " << row.selected.size());
        EXPECT_EQ(b.ok, row.expected.ok);
        EXPECT_EQ(b.del, row.expected.del);
        EXPECT_EQ(b.attributes, row.expected.attributes);
        EXPECT_EQ(b.selectFigures, row.expected.selectFigures);
        EXPECT_EQ(b.putOnFigures, row.expected.putOnFigures);
    }

    QxTextureListForm pane(false, document.get());
    pane.rebuildList();
    // Kind 1 ("凹凸") only.
    EXPECT_EQ(pane.items()[0].useMask, 2);
    EXPECT_EQ(pane.items()[1].useMask, 0);
    pane.selectItem(0, true);
    EXPECT_EQ(pane.sizeText(), u"256 x 128");
    pane.selectTextures({0, 1});
    EXPECT_EQ(pane.sizeText(), u"");
    EXPECT_EQ(pane.currentPosition(), 0);
    pane.selectTextures({});
    EXPECT_EQ(pane.currentPosition(), -1);
    EXPECT_TRUE(pane.selectedPositions().empty());
}

TEST_F(TextureListFormTest, ChooserOkNeedsASelection) {
    addTexture(4, 4, u"one");
    QxTextureListForm chooser(true, document.get());
    chooser.rebuildList();
    EXPECT_FALSE(chooser.accept());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"テクスチャを選択してください。");
    chooser.selectionChanged({0}, 0);
    EXPECT_TRUE(chooser.accept());
    EXPECT_EQ(chooser.currentPosition(), 0);
    // The chooser never deletes.
    EXPECT_FALSE(chooser.deleteSelected());
}

TEST_F(TextureListFormTest, DeleteTwoTexturesAndUndoRestoresPositionsAndFigures) {
    addTexture(4, 4, u"keep");
    QxTexture* first = addTexture(4, 4, u"first");
    addTexture(4, 4, u"keep2");
    QxTexture* second = addTexture(4, 4, u"second");
    const std::vector<QxTexture*> before = document->getTextureList();
    auto* triangle = new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)), nullptr);
    triangle->setTextureMapping(unitSquareTexCoords(first));
    document->addFigure(triangle);
    QxTriangleMeshFigure* mesh = makeUnitSquareFigure();
    mesh->setTriangleTextureCoords(unitSquareTexCoords(second), 1, 0);
    document->addFigure(mesh);

    QxTextureListForm pane(false, document.get());
    pane.rebuildList();
    pane.selectionChanged({1, 3}, 1);
    prompts.okCancelAnswers.push_back(false);
    EXPECT_FALSE(pane.deleteSelected());
    EXPECT_EQ(document->getTextureList(), before);

    prompts.okCancelAnswers.push_back(true);
    ASSERT_TRUE(pane.deleteSelected());
    EXPECT_EQ(document->getTextureList().size(), 2u);
    EXPECT_EQ(triangle->getStoredTextureMapping(), nullptr);
    EXPECT_FALSE(mesh->usesTexture(nullptr));
    EXPECT_EQ(lastEntry(), u"テクスチャの削除");
    EXPECT_EQ(pane.items().size(), 2u);
    EXPECT_TRUE(pane.selectedPositions().empty());
    EXPECT_EQ(views.depthAt("redraw"), 0);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getTextureList(), before);
    ASSERT_NE(triangle->getStoredTextureMapping(), nullptr);
    EXPECT_EQ(triangle->getStoredTextureMapping()->texture, first);
    ASSERT_NE(mesh->getTriangleTextureCoords(0, 1), nullptr);
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 1)->texture, second);

    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getTextureList().size(), 2u);
    EXPECT_EQ(triangle->getStoredTextureMapping(), nullptr);
}

TEST_F(TextureListFormTest, SelectFiguresSelectsWholeMeshesOrTheirTriangles) {
    QxTexture* texture = addTexture(4, 4, u"t");
    QxTriangleMeshFigure* all = makeUnitSquareFigure();
    all->setTriangleTextureCoords(unitSquareTexCoords(texture), 0, 0);
    all->setTriangleTextureCoords(unitSquareTexCoords(texture), 1, 0);
    document->addFigure(all);
    QxTriangleMeshFigure* some = makeUnitSquareFigure();
    some->setTriangleTextureCoords(unitSquareTexCoords(texture), 1, 0);
    document->addFigure(some);
    QxTriangleMeshFigure* none = makeUnitSquareFigure();
    document->addFigure(none);

    QxTextureListForm pane(false, document.get());
    pane.rebuildList();
    EXPECT_FALSE(pane.selectFiguresByTexture()) << "nothing selected in the list";
    pane.selectItem(0, true);
    ASSERT_TRUE(pane.selectFiguresByTexture());
    EXPECT_EQ(lastEntry(), u"テクスチャから図形選択");
    EXPECT_TRUE(all->isSelected());
    EXPECT_FALSE(some->isSelected());
    EXPECT_FALSE(some->isPartSelected(0));
    EXPECT_TRUE(some->isPartSelected(1));
    EXPECT_FALSE(none->isSelected());

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(all->isSelected());
    EXPECT_FALSE(some->isPartSelected(1));
}

TEST_F(TextureListFormTest, SelectFiguresSelectsWholeSurfacesOrTheirFaces) {
    QxTexture* texture = addTexture(4, 4, u"t");
    QxTexture* other = addTexture(4, 4, u"o");
    std::unique_ptr<QxSDivSurfaceFigure> allFaces = sdivfig::makeGridFigure(2, 1);
    textureListFormMapFace(*allFaces, 0, 0, texture);
    textureListFormMapFace(*allFaces, 1, 2, texture);
    std::unique_ptr<QxSDivSurfaceFigure> oneFace = sdivfig::makeGridFigure(3, 1);
    textureListFormMapFace(*oneFace, 1, 0, texture);
    textureListFormMapFace(*oneFace, 2, 0, other);
    QxSDivSurfaceFigure* whole = allFaces.get();
    QxSDivSurfaceFigure* partly = oneFace.get();
    document->addFigure(allFaces.release());
    document->addFigure(oneFace.release());

    QxTextureListForm pane(false, document.get());
    pane.rebuildList();
    EXPECT_EQ(pane.items()[0].useMask, 1 | 4);
    pane.selectItem(0, true);
    ASSERT_TRUE(pane.selectFiguresByTexture());
    EXPECT_TRUE(whole->isSelected());
    EXPECT_FALSE(partly->isSelected());
    EXPECT_FALSE(partly->isPartSelected(0));
    EXPECT_TRUE(partly->isPartSelected(1));
    EXPECT_FALSE(partly->isPartSelected(2));
}

} // namespace

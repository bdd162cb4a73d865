// Laying one texture over all faces: the rectangle in the current user
// coordinate system, hidden figures, meshes with and without a standard
// texture list, Cancel with the texture pane, and the one undo step.

#include "exchange/QxTextureOverAllFaces.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/stl_test_support.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers from a script and notes the pane calls.
class ScriptedTextureChooser : public QxTextureChooser {
public:
    std::optional<int> chooseTexture(CMy3DViewDoc&) override {
        ++shown;
        // Snapshot taken while the question is open: the pane is back by the end of a cancelled
        // command, so paneShown alone could not prove it was hidden first.
        paneShownDuringChooser = paneShown;
        // An empty script answers nullopt, the same as Cancel, so a test that expects no question
        // can leave the answers out.
        if (answers.empty())
            return std::nullopt;
        const std::optional<int> a = answers.front();
        answers.pop_front();
        return a;
    }
    bool isTexturePaneShown() const override { return paneShown; }
    void hideTexturePane() override {
        paneShown = false;
        calls.push_back("hide");
    }
    void showTexturePaneRebuilt() override {
        paneShown = true;
        calls.push_back("rebuild");
    }

    // One entry is used up per question, front first; a nullopt entry is a Cancel. Entries left
    // over do no harm, so the tests check shown to learn how often they were asked.
    std::deque<std::optional<int>> answers;
    int shown = 0;
    bool paneShown = false;
    bool paneShownDuringChooser = false;
    // Kept in call order, so a test can check that hiding comes before rebuilding and that each
    // happens once.
    std::vector<std::string> calls;
};

class TextureOverAllFacesTest : public DocumentFixture {
protected:
    // Two textures are added so that a test can lay index 1 and tell it from index 0, which serves
    // as the earlier mapping or as the plain first choice.
    TextureOverAllFacesTest() {
        material = document->getMaterialList().front();
        for (int i = 0; i < 2; ++i) {
            auto* texture = new QxTexture();
            document->getTextureList().push_back(texture);
        }
    }

    QxTriangleFigure* addTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        auto* f = new QxTriangleFigure(Qx3DTriangle(a, b, c), material);
        document->getFigureList().push_back(f);
        return f;
    }
    QxTriangleMeshFigure* addMesh(const std::vector<StlCorners>& faces) {
        return addStlMesh(*document, material, faces);
    }
    QxTexture* texture(int i) { return document->getTextureList()[static_cast<std::size_t>(i)]; }

    QxMaterial* material = nullptr;
    ScriptedTextureChooser chooser;
};

// Expected u and v are listed in corner order. The ASSERT leaves only this helper when the mapping
// is null, which keeps the lines below from dereferencing it; the calling test goes on.
void expectTextureMapping(const QxTriangleTexCoords* m, QxTexture* texture, std::array<float, 3> u,
                   std::array<float, 3> v) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->texture, texture);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m->u[k], u[static_cast<std::size_t>(k)], 1e-6) << "corner " << k;
        EXPECT_NEAR(m->v[k], v[static_cast<std::size_t>(k)], 1e-6) << "corner " << k;
    }
}

TEST_F(TextureOverAllFacesTest, FacesInAVerticalPlaneThroughTheZAxisChangeNothing) {
    // Each corner of both triangles has x = 0, so seen along z the rectangle has width 0 although
    // y runs from 0 to 3. Dividing by that width would give no usable u, so nothing can be laid.
    addTriangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    addTriangle({0, 2, 0}, {0, 3, 0}, {0, 2, 5});
    chooser.answers = {0};
    OnTextureOverAllFaces(*document, chooser);
    // An answer was ready, so a count of 0 shows that the command stopped before asking, not that
    // the user cancelled.
    EXPECT_EQ(chooser.shown, 0);
    EXPECT_EQ(document->undoHistory().count(), 0);
    EXPECT_FALSE(document->isModified());
}

TEST_F(TextureOverAllFacesTest, SceneWithoutFacesChangesNothing) {
    // With no faces there is no rectangle at all, and the command has to return before the chooser
    // is reached.
    OnTextureOverAllFaces(*document, chooser);
    EXPECT_EQ(chooser.shown, 0);
}

TEST_F(TextureOverAllFacesTest, RectangleSpansEveryFaceHiddenOnesIncluded) {
    QxTriangleFigure* left = addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // This triangle alone supplies x = 4 and y = 2. Without it the rectangle would be 3 wide and 1
    // high, and left's second corner would get u = 1/3 instead of 0.25. Its z of 7 must not count:
    // that corner's v is 2 / 2 = 1.
    QxTriangleFigure* right = addTriangle({3, 1, 0}, {4, 1, 0}, {4, 2, 7});
    right->setVisible(false);
    QxTriangleMeshFigure* mesh =
        addMesh({{Qx3DPoint(2, 0, 0), Qx3DPoint(3, 0, 0), Qx3DPoint(2, 1, 0)},
                 {Qx3DPoint(3, 0, 0), Qx3DPoint(3, 1, 0), Qx3DPoint(2, 1, 0)}});
    chooser.answers = {1};
    OnTextureOverAllFaces(*document, chooser);

    // Width 4 (x 0 … 4), height 2 (y 0 … 2).
    expectTextureMapping(left->getStoredTextureMapping(), texture(1), {0.0f, 0.25f, 0.0f}, {0.0f, 0.0f, 0.5f});
    expectTextureMapping(right->getStoredTextureMapping(), texture(1), {0.75f, 1.0f, 1.0f}, {0.5f, 0.5f, 1.0f});
    ASSERT_EQ(mesh->getTriangleCount(), 2);
    for (int face = 0; face < 2; ++face) {
        Qx3DTriangle t;
        // The corners are read back from the mesh and the expected values worked out from them, so
        // the check does not depend on the order in which the mesh keeps its corners. The corner
        // (3, 1, 0), for example, gives u = 0.75 and v = 0.5.
        mesh->getMesh()->getTriangle(face, t);
        const QxTriangleTexCoords* m = mesh->getTriangleTextureCoords(kTextureStandard, face);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->texture, texture(1));
        for (int k = 0; k < 3; ++k) {
            Qx3DPoint p;
            t.getVertex(p, k);
            EXPECT_NEAR(m->u[k], p.x / 4.0, 1e-6);
            EXPECT_NEAR(m->v[k], p.y / 2.0, 1e-6);
        }
    }
    EXPECT_TRUE(views.textureDrawing);
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(document->isTexturesChanged());
    // Each lock of the views must have been released by the end of the command.
    EXPECT_EQ(views.lockCount, views.unlockCount);
}

TEST_F(TextureOverAllFacesTest, ProjectionFollowsTheCurrentUserCoordinateSystem) {
    // Faces in the world's xz plane: flat for World, textured in a system
    // whose xy plane is the world's xz plane.
    QxTriangleFigure* face = addTriangle({0, 0, 0}, {2, 0, 0}, {0, 0, 4});
    Qx3DTMatrix systemToWorld;
    makeRotationMatrix(systemToWorld, 1.5707963267948966, 0.0, 0.0);
    ASSERT_TRUE(document->addUserCoordinateSystem(
        std::make_unique<QxUserCoordinateSystem>(u"xz", systemToWorld)));
    // Two answers for two calls, though only the second call may ask; a question in the first call
    // would show up in the count and not be taken for a Cancel.
    chooser.answers = {0, 0};
    // Under World each corner has y = 0, so the rectangle has height 0 and the command stops
    // without a question.
    OnTextureOverAllFaces(*document, chooser);
    EXPECT_EQ(chooser.shown, 0);
    // Counted after the system was added, so the test holds whether or not adding it left an entry
    // in the history.
    const int before = document->undoHistory().count();
    // The new system is expected at the end of the list, hence size - 1.
    ASSERT_TRUE(document->selectUserCoordinateSystem(
        static_cast<int>(document->getUserCoordinateSystems().size()) - 1, false));
    OnTextureOverAllFaces(*document, chooser);
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_EQ(document->undoHistory().count(), before + 1);
    const QxTriangleTexCoords* m = face->getStoredTextureMapping();
    ASSERT_NE(m, nullptr);
    // Every corner lies on the rectangle's border: u and v are 0 or 1.
    for (int k = 0; k < 3; ++k) {
        // The corners (0, 0, 0), (2, 0, 0) and (0, 0, 4) fall on corners of the 2 by 4 rectangle.
        // Which side counts as 0 depends on the direction of the turned axes, so either end is
        // accepted.
        EXPECT_TRUE(std::abs(m->u[k]) < 1e-6 || std::abs(m->u[k] - 1) < 1e-6) << m->u[k];
        EXPECT_TRUE(std::abs(m->v[k]) < 1e-6 || std::abs(m->v[k] - 1) < 1e-6) << m->v[k];
    }
}

TEST_F(TextureOverAllFacesTest, CancelChangesNothingAndShowsThePaneAgain) {
    QxTriangleFigure* face = addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The pane starts open; only then is there something to hide before the question and to bring
    // back after it.
    chooser.paneShown = true;
    chooser.answers = {std::nullopt};
    OnTextureOverAllFaces(*document, chooser);
    EXPECT_EQ(chooser.shown, 1);
    EXPECT_FALSE(chooser.paneShownDuringChooser);
    // Cancel still has to reach the rebuild, or the user would lose the pane by backing out.
    EXPECT_EQ(chooser.calls, (std::vector<std::string>{"hide", "rebuild"}));
    EXPECT_EQ(face->getStoredTextureMapping(), nullptr);
    EXPECT_EQ(document->undoHistory().count(), 0);
    EXPECT_FALSE(views.textureDrawing);
}

TEST_F(TextureOverAllFacesTest, OneUndoStepRestoresEveryMapping) {
    // The figures cover four starting states that Undo must tell apart: no mapping, an earlier
    // mapping, a mesh without a standard list, and a mesh whose list has an entry for one face
    // only.
    QxTriangleFigure* plain = addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    QxTriangleFigure* mapped = addTriangle({1, 1, 0}, {2, 1, 0}, {1, 2, 0});
    auto former = std::make_unique<QxTriangleTexCoords>();
    former->u[1] = 0.5f;
    former->texture = texture(0);
    // Set directly on the figure and not through a command, so the history is still empty and the
    // later count of 1 belongs to the command alone.
    mapped->setTextureMapping(std::move(former));
    QxTriangleMeshFigure* bare = addMesh({{Qx3DPoint(0, 3, 0), Qx3DPoint(1, 3, 0), Qx3DPoint(0, 4, 0)}});
    QxTriangleMeshFigure* listed =
        addMesh({{Qx3DPoint(3, 0, 0), Qx3DPoint(4, 0, 0), Qx3DPoint(3, 1, 0)},
                 {Qx3DPoint(4, 0, 0), Qx3DPoint(4, 1, 0), Qx3DPoint(3, 1, 0)}});
    auto entry = std::make_unique<QxTriangleTexCoords>();
    entry->texture = texture(0);
    entry->v[2] = 0.25f;
    // Only face 1 gets an entry. Undo must bring back this list with its gap at face 0, not a full
    // list and not none.
    listed->setTriangleTextureCoords(std::move(entry), 1, kTextureStandard);

    chooser.answers = {1};
    OnTextureOverAllFaces(*document, chooser);
    // Four figures change in one step; one entry per figure would force the user to undo four
    // times.
    ASSERT_EQ(document->undoHistory().count(), 1);
    EXPECT_EQ(historyEntry(0), u"1 テクスチャ設定（全面に)");
    EXPECT_EQ(plain->getStoredTextureMapping()->texture, texture(1));
    EXPECT_EQ(bare->getTriangleTextureCoords(kTextureStandard, 0)->texture, texture(1));

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(plain->getStoredTextureMapping(), nullptr);
    ASSERT_NE(mapped->getStoredTextureMapping(), nullptr);
    EXPECT_EQ(mapped->getStoredTextureMapping()->texture, texture(0));
    EXPECT_FLOAT_EQ(mapped->getStoredTextureMapping()->u[1], 0.5f);
    // The whole list has to go, not just its entry, since this mesh had no standard list before.
    EXPECT_EQ(bare->getTextureCoordsOfKind(kTextureStandard), nullptr);
    // The list remains here, but face 0 is empty again as it was before the command.
    EXPECT_EQ(listed->getTriangleTextureCoords(kTextureStandard, 0), nullptr);
    ASSERT_NE(listed->getTriangleTextureCoords(kTextureStandard, 1), nullptr);
    EXPECT_EQ(listed->getTriangleTextureCoords(kTextureStandard, 1)->texture, texture(0));
    EXPECT_FLOAT_EQ(listed->getTriangleTextureCoords(kTextureStandard, 1)->v[2], 0.25f);

    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(plain->getStoredTextureMapping()->texture, texture(1));
    // Face 0 is the one Undo emptied, so finding the new texture there shows that Redo fills gaps
    // as well as replacing entries.
    EXPECT_EQ(listed->getTriangleTextureCoords(kTextureStandard, 0)->texture, texture(1));
}

TEST_F(TextureOverAllFacesTest, EnabledByVisibleTrianglesOrMeshesAndAnInstalledChooser) {
    QxTriangleFigure* face = addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The figures were changed directly, so the statistics are refreshed by hand before the enable
    // checks; the same is done after hiding the face below.
    document->updateFigureStatistics();
    EXPECT_TRUE(OnUpdateHasVisibleFaces(*document));
    // A visible face is not enough: no chooser has been installed yet, so the command could not
    // ask for a texture.
    EXPECT_FALSE(canLayTextureOverAllFaces(*document));
    setTextureOverAllFacesChooser(&chooser);
    EXPECT_TRUE(canLayTextureOverAllFaces(*document));
    face->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(OnUpdateHasVisibleFaces(*document));
    EXPECT_FALSE(canLayTextureOverAllFaces(*document));
    // The installed pointer leads to a member of this fixture, which dies with the test, so it is
    // cleared here. The checks above are EXPECTs, so a failed one does not skip this line.
    setTextureOverAllFacesChooser(nullptr);
}

} // namespace

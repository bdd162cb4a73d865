// Dividing the selected triangles of meshes, detaching them into a mesh of
// their own and splitting meshes into their connected parts.

#include "commands/document/QxMeshSplitCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxPartialSubdivisionForm.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the drawing-lock depth at every message.
class MeshSplitLockPrompts : public FakeDocumentPrompts {
public:
    // Keeps only a reference, so the view manager has to outlive this object; the tests pass the
    // fixture's own.
    explicit MeshSplitLockPrompts(FakeViewManager& views) : views_(views) {}
    // The base class still records the text, so messages and depths grow together and depths[i]
    // belongs to messages[i].
    void showMessage(const std::u16string& text) override {
        FakeDocumentPrompts::showMessage(text);
        depths.push_back(views_.lockDepth);
    }
    std::vector<int> depths;

private:
    FakeViewManager& views_;
};

// `count` separate unit triangles side by side in z = 0.
QxTriangleMeshShape* meshSplitPieces(int count) {
    // Neighbouring pieces start 3 apart and are 1 wide, so they share no corner and each is a
    // connected part of its own. Piece 2 has vertices 6, 7 and 8 and begins at x = 6. A count of 0
    // gives empty lists.
    std::vector<Qx3DPoint> points;
    std::vector<Tri> tris;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(3.0 * i, 0, 0);
        points.emplace_back(3.0 * i + 1, 0, 0);
        points.emplace_back(3.0 * i, 1, 0);
        tris.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    return makeMesh(points, tris);
}

} // namespace

class MeshSplitCommandsTest : public CommandFixture {
protected:
    // The form keeps its accepted values between uses; the reset before and after each test stops
    // one test's choice from becoming another's default.
    MeshSplitCommandsTest() { QxPartialSubdivisionForm::resetRemembered(); }
    ~MeshSplitCommandsTest() override { QxPartialSubdivisionForm::resetRemembered(); }

    QxTriangleMeshFigure* addMesh(QxTriangleMeshShape* shape, bool selected = true) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(shape);
        mesh->setMaterial(document->getMaterialList().front());
        document->addFigure(mesh);
        mesh->select(selected);
        return mesh;
    }
    // The document's group list receives the node, and the tests add members afterwards through
    // the returned pointer. Whether the node counts as a bone is decided by the flag, which makes
    // the division command refuse its members.
    QxGroupNode* addGroup(int kind, bool bone) {
        auto* node = new QxGroupNode(u"g", kind);
        node->isBone = bone;
        document->getGroupList().push_back(node);
        return node;
    }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
    // The cast is not checked, so use this only where the list holds nothing but meshes. An index
    // past the end throws, because of at().
    const QxTriangleMeshFigure& meshAt(std::size_t i) const {
        return static_cast<const QxTriangleMeshFigure&>(*document->getFigureList().at(i));
    }
};

TEST_F(MeshSplitCommandsTest, DividesWholeMeshesOrOnlyTheSelectedTriangles) {
    // A 2 x 2 grid of 8 triangles. Without "周りも分割" only edges between two
    // triangles being divided are cut; a triangle becomes one piece more per
    // cut edge. Triangles 0, 1 and 3 share two edges: 3 + 2 + 2 pieces.
    struct Case {
        const char* name;
        std::vector<int> selected; // empty: the mesh is selected as a whole
        bool surroundings;
        int triangles;
    };
    // The grid has 16 edges, 8 of them inside. Cutting an inner edge adds a piece to the triangle
    // on either side, hence 8 + 2 * 8 = 24 for the whole mesh. With three triangles two edges are
    // cut, which adds 4: 7 pieces and 5 untouched triangles make 12. The -1 stands for a row where
    // only a lower bound is checked.
    const Case cases[] = {
        {"whole mesh", {}, false, 8 + 2 * 8},
        {"three triangles", {0, 1, 3}, false, 8 + 4},
        {"three triangles and their surroundings", {0, 1, 3}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        document->resetMaterials();
        QxTriangleMeshFigure* mesh = addMesh(mesh_test::makeGridShape(2), c.selected.empty());
        for (int t : c.selected)
            ASSERT_TRUE(mesh->selectTriangle(t, true));
        const int before = mesh->getTriangleCount();
        // Copies of the triangles outside the selection, taken now because the command changes the
        // mesh in place. The list stays empty when the whole mesh is selected.
        std::vector<Qx3DTriangle> untouched;
        for (int t = 0; t < before; ++t) {
            Qx3DTriangle triangle;
            mesh->getMesh()->getTriangle(t, triangle);
            const bool chosen = c.selected.empty() ||
                                std::find(c.selected.begin(), c.selected.end(), t) != c.selected.end();
            if (!chosen)
                untouched.push_back(triangle);
        }
        ScriptedFormDialog<QxPartialSubdivisionForm> dialog([&c](QxPartialSubdivisionForm& form) {
            form.subdivideSurroundings = c.surroundings;
            return form.accept("90");
        });
        onSubdivideMeshPart(*document);
        EXPECT_EQ(dialog.runs, 1);
        if (c.triangles > 0) {
            EXPECT_EQ(mesh->getTriangleCount(), c.triangles);
            // The triangles not chosen keep their place and shape.
            for (const Qx3DTriangle& kept : untouched) {
                bool found = false;
                // Searches by position, since the division may renumber the triangles. The corners
                // must also come in the same order from the same first corner; a rotated copy
                // would not count as kept.
                for (int t = 0; t < mesh->getTriangleCount() && !found; ++t) {
                    Qx3DTriangle triangle;
                    mesh->getMesh()->getTriangle(t, triangle);
                    found = triangle.getVertex0() == kept.getVertex0() &&
                            triangle.getVertex1() == kept.getVertex1() &&
                            triangle.getVertex2() == kept.getVertex2();
                }
                EXPECT_TRUE(found);
            }
        } else {
            // Every edge of the chosen triangles is cut, the neighbours follow.
            EXPECT_GT(mesh->getTriangleCount(), 8 + 4);
        }
        ASSERT_EQ(historySize(), 1u);
        EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの自動分割");
        // The pieces stay within the one figure; dividing adds no second mesh to the document.
        EXPECT_EQ(document->getFigureList().size(), 1u);
        ASSERT_TRUE(document->undoLastEdit());
        EXPECT_EQ(mesh->getTriangleCount(), before);
        EXPECT_EQ(views.lockDepth, 0);
    }
}

TEST_F(MeshSplitCommandsTest, CancelledDivisionAndBoneMeshesChangeNothing) {
    struct Case {
        const char* name;
        bool bone;
        bool ok;
        int dialogRuns;
        std::vector<std::u16string> messages;
    };
    // The bone row would accept its dialog if one were shown. An unchanged mesh there is thus due
    // to the refusal and not to Cancel.
    const Case cases[] = {
        {"cancelled", false, false, 1, {}},
        {"bone mesh", true, true, 0, {u"ボーンに属している図形の頂点は編集できません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        document->resetMaterials();
        prompts.messages.clear();
        QxTriangleMeshFigure* mesh = addMesh(mesh_test::makeGridShape(1));
        if (c.bone)
            addGroup(2, true)->addMember(mesh, false);
        ScriptedFormDialog<QxPartialSubdivisionForm> dialog(
            [&c](QxPartialSubdivisionForm&) { return c.ok; });
        onSubdivideMeshPart(*document);
        EXPECT_EQ(dialog.runs, c.dialogRuns);
        // A grid of size 1 is one square of two triangles.
        EXPECT_EQ(mesh->getTriangleCount(), 2);
        EXPECT_EQ(historySize(), 0u);
        EXPECT_EQ(prompts.messages, c.messages);
    }
}

TEST_F(MeshSplitCommandsTest, DetachedTrianglesFormASelectedMeshOutsideTheGroup) {
    // An ordinary group, so its member may be edited; it is here to show what happens to the
    // membership.
    QxGroupNode* group = addGroup(0, false);
    // Not selected as a whole, so that the two selectTriangle calls below define the part to
    // detach.
    QxTriangleMeshFigure* source = addMesh(mesh_test::makeGridShape(2), false);
    group->addMember(source, false);
    ASSERT_TRUE(source->selectTriangle(0, true));
    ASSERT_TRUE(source->selectTriangle(1, true));
    onDetachMeshPart(*document);

    ASSERT_EQ(document->getFigureList().size(), 2u);
    // The new mesh is appended, so the source stays at index 0.
    const QxTriangleMeshFigure& detached = meshAt(1);
    EXPECT_EQ(detached.getTriangleCount(), 2);
    EXPECT_TRUE(detached.isSelected());
    // The detached part takes over the material of its source but not its group.
    EXPECT_EQ(detached.getGroup(), nullptr);
    EXPECT_EQ(detached.getMaterial(), source->getMaterial());
    // The source loses the 2 detached triangles of its 8 in place, and its partial selection goes
    // with them.
    EXPECT_EQ(source->getTriangleCount(), 6);
    EXPECT_FALSE(source->arePartsSelected());
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの部分の切り離し");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{source});
    EXPECT_EQ(source->getTriangleCount(), 8);
    // Undo restores the selection of the part along with the triangles, so the command could be
    // repeated at once.
    EXPECT_TRUE(source->isPartSelected(0));
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getFigureList().size(), 2u);
}

TEST_F(MeshSplitCommandsTest, DetachingEveryTriangleStillRecordsTheEntry) {
    QxTriangleMeshFigure* mesh = addMesh(mesh_test::makeGridShape(1), false);
    ASSERT_TRUE(mesh->selectTriangle(0, true));
    ASSERT_TRUE(mesh->selectTriangle(1, true));
    onDetachMeshPart(*document);
    // With nothing left over to stay behind, no second mesh appears and the same figure keeps both
    // triangles. The history entry is written all the same.
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{mesh});
    EXPECT_EQ(mesh->getTriangleCount(), 2);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの部分の切り離し");
}

TEST_F(MeshSplitCommandsTest, SplitByConnectionReplacesTheMeshesAfterTheLockIsReleased) {
    MeshSplitLockPrompts lockPrompts(views);
    // Replaces the fixture's prompts for this test. They are put back at the end, before
    // lockPrompts goes out of scope, so that the document does not keep a pointer to a dead
    // object.
    document->setPrompts(&lockPrompts);
    QxGroupNode* group = addGroup(0, false);
    QxTriangleMeshFigure* three = addMesh(meshSplitPieces(3));
    group->addMember(three, false);
    QxTriangleMeshFigure* one = addMesh(meshSplitPieces(1));
    onSplitMeshByConnection(*document);

    // A reference to the live list, not a copy: it shows the pieces here and would show the
    // sources again after the undo.
    const std::vector<QxModelFigure*>& list = document->getFigureList();
    ASSERT_EQ(list.size(), 4u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The mesh that is already one piece is replaced by a new figure too, because another mesh
        // in the same run was split.
        EXPECT_NE(list[i], three);
        EXPECT_NE(list[i], one);
        EXPECT_TRUE(list[i]->isSelected());
        EXPECT_EQ(meshAt(i).getTriangleCount(), 1);
        // The pieces follow the order of their sources: the first three come from the grouped mesh
        // and stay in its group, the fourth comes from the ungrouped one.
        EXPECT_EQ(list[i]->getGroup(), i < 3 ? group : nullptr) << i;
    }
    // The message counts all the resulting meshes, 3 + 1, including the one from the mesh that
    // could not be split further.
    EXPECT_EQ(lockPrompts.messages,
              std::vector<std::u16string>{u"4個の三角形メッシュに分割されました。"});
    // One message, shown at lock depth 0, so drawing was already released when the text appeared.
    EXPECT_EQ(lockPrompts.depths, std::vector<int>{0});
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 連結ごとに分割");
    EXPECT_EQ(lockPrompts.waitCursorDepth, 0);

    ASSERT_TRUE(document->undoLastEdit());
    // A single undo brings back both source objects in their old order, and the line after it
    // checks that the group membership returns as well.
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{three, one}));
    EXPECT_EQ(three->getGroup(), group);
    document->setPrompts(&prompts);
}

TEST_F(MeshSplitCommandsTest, OnePieceMeshIsLeftAloneWithItsMessage) {
    MeshSplitLockPrompts lockPrompts(views);
    document->setPrompts(&lockPrompts);
    QxGroupNode* group = addGroup(0, false);
    // The 8 triangles of the grid hang together through shared edges, so there is only one
    // connected part.
    QxTriangleMeshFigure* mesh = addMesh(mesh_test::makeGridShape(2));
    group->addMember(mesh, false);
    onSplitMeshByConnection(*document);
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{mesh});
    EXPECT_EQ(group->getMemberMap().size(), 1u);
    EXPECT_EQ(lockPrompts.messages,
              std::vector<std::u16string>{u"すべての三角形がつながっており、分割されませんでした。"});
    EXPECT_EQ(lockPrompts.depths, std::vector<int>{0});
    // Unlike detaching every triangle, a split that changes nothing leaves no entry in the
    // history.
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(views.lockDepth, 0);
    document->setPrompts(&prompts);
}

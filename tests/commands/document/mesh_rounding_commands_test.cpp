// Rounding and bump reduction of whole meshes: the bone filter before the
// dialog, Cancel, one entry with its undo, the kind that drops texture
// coordinates, and the vertices of a partial selection.

#include "commands/document/QxMeshRoundingCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxReduceMeshUnevennessForm.h"
#include "mesh/QxRoundTriangleMeshForm.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An octahedron with uneven vertices (every vertex has four triangles).
const std::vector<Qx3DPoint> roundingCmdBumpy = {{1.5, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                                 {0, -1, 0.2}, {0, 0, 1}, {0.1, 0, -1}};

// The three index lists are read in parallel: triangle i takes its corners from the i-th number of
// each. Triangle 0 is (0, 2, 4) and triangle 4 is (2, 0, 5). The first four triangles meet at
// vertex 4, the last four at vertex 5, and all of them face outwards.
QxTriangleMeshFigure* roundingCmdOctahedron() {
    auto* shape = new QxTriangleMeshShape();
    // Needed as an argument of build; nothing here reads it, and the tests check the count of 8
    // triangles instead.
    std::vector<bool> accepted;
    shape->build(accepted, roundingCmdBumpy, {0, 2, 1, 3, 2, 1, 3, 0}, {2, 1, 3, 0, 0, 2, 1, 3},
                 {4, 4, 4, 4, 5, 5, 5, 5});
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

// Copies the coordinates instead of keeping pointers to the vertices, so a list taken before a
// command still holds the old positions afterwards. The order is the mesh's vertex order, which
// lets two lists be compared index by index.
std::vector<Qx3DPoint> roundingCmdPositions(const QxTriangleMeshFigure& figure) {
    std::vector<Qx3DPoint> out;
    for (const auto& v : figure.getMesh()->getVertices())
        out.emplace_back(v->x, v->y, v->z);
    return out;
}

} // namespace

class MeshRoundingCommandsTest : public CommandFixture {
protected:
    // The forms remember accepted values beyond the life of one form object. Resetting them here
    // gives each test the default values, and resetting them again in the destructor keeps this
    // fixture's values away from later tests.
    MeshRoundingCommandsTest() {
        QxRoundTriangleMeshForm::resetRemembered();
        QxReduceMeshUnevennessForm::resetRemembered();
    }
    ~MeshRoundingCommandsTest() override {
        document->clearDocument(); // before any bone group of a test goes
        QxRoundTriangleMeshForm::resetRemembered();
        QxReduceMeshUnevennessForm::resetRemembered();
    }

    // Pass false when a test wants to pick single triangles; the mesh is then not selected as a
    // whole and the command works on the chosen part.
    QxTriangleMeshFigure* addMesh(bool selected = true) {
        QxTriangleMeshFigure* figure = roundingCmdOctahedron();
        figure->setMaterial(document->getMaterialList().front());
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    // Putting a mesh into the document through addMesh records nothing, so the number counts what
    // the commands themselves recorded.
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

TEST_F(MeshRoundingCommandsTest, ReductionKeepsCountsAndOneUndoPutsEveryVertexBack) {
    QxTriangleMeshFigure* mesh = addMesh();
    const std::vector<Qx3DPoint> before = roundingCmdPositions(*mesh);
    // The lambda plays the user: it runs when the command shows the dialog, and its return value
    // decides between OK and Cancel. The expectations inside see the form before any edit and hold
    // only because the constructor reset the remembered values.
    ScriptedFormDialog<QxReduceMeshUnevennessForm> dialog([](QxReduceMeshUnevennessForm& form) {
        EXPECT_EQ(form.count, 1u);
        EXPECT_TRUE(form.pairing);
        EXPECT_FLOAT_EQ(form.angle, 10.0f);
        form.count = 2;
        return form.accept();
    });
    onReduceMeshUnevenness(*document);
    EXPECT_EQ(dialog.runs, 1);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの凹凸を減らす");
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(mesh->getTriangleCount(), 8);
    const std::vector<Qx3DPoint> after = roundingCmdPositions(*mesh);
    ASSERT_EQ(after.size(), before.size());
    // One vertex moving by more than 1e-9 is enough here; the test does not ask for each of them
    // to move.
    bool moved = false;
    for (std::size_t v = 0; v < after.size(); ++v)
        moved = moved || !after[v].equals(before[v], 1e-9);
    EXPECT_TRUE(moved);
    // Nine normal values belong to each triangle, so 8 triangles need 72. The count shows that the
    // normals match the mesh after its vertices moved.
    EXPECT_EQ(mesh->getNormalCount(), 8u * 9u);

    ASSERT_TRUE(document->undoLastEdit());
    // The same mesh pointer is read again, since the command and its undo change the figure in
    // place.
    const std::vector<Qx3DPoint> undone = roundingCmdPositions(*mesh);
    ASSERT_EQ(undone.size(), before.size());
    for (std::size_t v = 0; v < undone.size(); ++v)
        EXPECT_TRUE(undone[v].equals(before[v], 1e-12)) << v;
    // A newly made form starts with the 2 accepted above instead of the default 1, so accepting
    // the dialog stores its values.
    EXPECT_EQ(QxReduceMeshUnevennessForm().count, 2u);
}

TEST_F(MeshRoundingCommandsTest, ReductionOfAPartialSelectionMovesOnlyItsVertices) {
    QxTriangleMeshFigure* mesh = addMesh(false);
    ASSERT_TRUE(mesh->selectTriangle(0, true)); // corners 0, 2, 4
    const std::vector<Qx3DPoint> before = roundingCmdPositions(*mesh);
    ScriptedFormDialog<QxReduceMeshUnevennessForm> dialog(
        [](QxReduceMeshUnevennessForm& form) { return form.accept(); });
    onReduceMeshUnevenness(*document);
    ASSERT_EQ(historySize(), 1u);
    const std::vector<Qx3DPoint> after = roundingCmdPositions(*mesh);
    for (std::size_t v = 0; v < after.size(); ++v) {
        // Checks both directions at once: vertices 0, 2 and 4 must have moved, and 1, 3 and 5 must
        // not have moved at all, hence the tolerance of 0.
        const bool moves = v == 0 || v == 2 || v == 4;
        EXPECT_EQ(!after[v].equals(before[v], 0.0), moves) << v;
    }
}

TEST_F(MeshRoundingCommandsTest, CancelAndBonesChangeNothing) {
    struct Case {
        const char* name;
        bool bone;
        int expectedRuns;
        std::vector<std::u16string> messages;
    };
    // Cancel is met after the dialog was shown once. The bone mesh is turned away earlier, so the
    // dialog never appears and a message explains why.
    const Case cases[] = {
        {"cancelled dialog", false, 1, {}},
        {"mesh of a bone", true, 0, {u"ボーンに属している図形の頂点は編集できません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        prompts.messages.clear();
        // Lives on the stack of one loop pass, so the document has to let go of its member mesh
        // before the pass ends.
        QxGroupNode bone(u"関節1", 1);
        bone.isBone = true;
        QxTriangleMeshFigure* mesh = addMesh();
        if (c.bone)
            bone.addMember(mesh, false);
        const std::vector<Qx3DPoint> before = roundingCmdPositions(*mesh);
        // Forgets the view calls made while setting up, so that the lock count further down
        // belongs to the two commands alone.
        views.clearCalls();
        ScriptedFormDialog<QxRoundTriangleMeshForm> round(
            [](QxRoundTriangleMeshForm&) { return false; });
        ScriptedFormDialog<QxReduceMeshUnevennessForm> reduce(
            [](QxReduceMeshUnevennessForm&) { return false; });
        onRoundMesh(*document);
        onReduceMeshUnevenness(*document);
        EXPECT_EQ(round.runs, c.expectedRuns);
        EXPECT_EQ(reduce.runs, c.expectedRuns);
        std::vector<std::u16string> expected;
        // Two commands run in each row and each reports for itself, so the row's messages are
        // expected twice; for the cancelled row that is still nothing.
        for (int k = 0; k < 2; ++k)
            expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(prompts.messages, expected);
        EXPECT_EQ(mesh->getTriangleCount(), 8);
        EXPECT_EQ(roundingCmdPositions(*mesh).size(), before.size());
        EXPECT_EQ(historySize(), 0u);
        // The drawing lock is taken only once there is work to do; neither Cancel nor a refused
        // mesh gets that far.
        EXPECT_EQ(views.count("lockDrawing"), 0);
        document->clearDocument(); // before the bone goes
    }
}

TEST_F(MeshRoundingCommandsTest, RoundingReplacesTheMeshAndTheMixedKindDropsTextureCoordinates) {
    struct Case {
        const char* name;
        int kind;
        int triangles; // after one rounding without pairing
        bool keepsCoordinates;
    };
    // The first kind makes six triangles out of each old one, 8 * 6 = 48. A count of 0 in the
    // second row means that no exact number is expected, only more than the 8 at the start.
    const Case cases[] = {
        {"quadrilateral based", 0, 48, true},
        {"triangle and quadrilateral based", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        QxTriangleMeshFigure* mesh = addMesh();
        // Gives each triangle an entry of kind 0, so that the mesh has coordinates to lose or to
        // keep.
        for (int t = 0; t < 8; ++t) {
            auto coords = std::make_unique<QxTriangleTexCoords>();
            coords->u[1] = 1.0f;
            coords->v[2] = 1.0f;
            mesh->setTriangleTextureCoords(std::move(coords), t, 0);
        }
        ASSERT_TRUE(mesh->hasTextureCoords());
        ScriptedFormDialog<QxRoundTriangleMeshForm> dialog([&c](QxRoundTriangleMeshForm& form) {
            form.kind = c.kind;
            form.roundings = 1;
            form.pairing = false;
            return form.accept();
        });
        // Only the contents of the figure are exchanged: the mesh pointer from before the command
        // is used for the checks after it and after the undo.
        onRoundMesh(*document);
        ASSERT_EQ(historySize(), 1u);
        EXPECT_EQ(historyEntry(0), u"1 三角形メッシュを丸める");
        if (c.triangles > 0)
            EXPECT_EQ(mesh->getTriangleCount(), c.triangles);
        else
            EXPECT_GT(mesh->getTriangleCount(), 8);
        EXPECT_EQ(mesh->hasTextureCoords(), c.keepsCoordinates);
        EXPECT_EQ(views.lockDepth, 0);

        ASSERT_TRUE(document->undoLastEdit());
        EXPECT_EQ(mesh->getTriangleCount(), 8);
        // Undo has to bring the coordinates back too, which matters for the mixed kind because the
        // rounding dropped them.
        EXPECT_TRUE(mesh->hasTextureCoords());
        EXPECT_EQ(mesh->getNormalCount(), 8u * 9u);
    }
}

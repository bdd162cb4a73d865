// Subdivision surfaces made from triangle meshes: creases from the angle
// between triangles, triangle pairs joined into quadrilaterals, the bone
// filter and the options dialog.

#include "commands/document/QxSDivFromMeshCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxMakeSDivSurfaceForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kSDivFromMeshPi = 3.14159265358979323846;

// Two triangles over the edge (0,0,0)-(0,1,0): the first in z = 0, the
// second turned up by `degrees` about the shared edge, so that their normals
// make that angle.
QxTriangleMeshShape* sdivFromMeshFold(double degrees) {
    // At 0 degrees the fourth point is (1, 0.5, 0) and the sheet is flat; at 90 it is (0, 0.5, 1).
    // The second triangle walks the shared edge from point 1 back to point 0, so both normals are
    // +Z when flat and the angle between them equals the fold.
    const double a = degrees * kSDivFromMeshPi / 180.0;
    return makeMesh({{0, 0, 0}, {0, 1, 0}, {-1, 0.5, 0}, {std::cos(a), 0.5, std::sin(a)}},
                    {{0, 1, 2}, {1, 0, 3}});
}

// Which of the fold's shared edge is creased: face 0's edge from corner 0 to 1.
bool sdivFromMeshSharedEdgeCreased(QxTriangleMesh& mesh, double smoothing) {
    return computeMeshEdgeCreases(mesh, smoothing)[0][0];
}

} // namespace

TEST(SDivFromMeshCreasesTest, AnEdgeIsACreaseExactlyBelowTheSmoothingAnglesCosine) {
    struct Case {
        double fold;
        double smoothing;
        bool crease;
    };
    // Equality counts as a crease: 60 at 60, and even a flat sheet at 0. The comparison also has a
    // little slack, since 59.999 degrees has a cosine about 0.000015 above 0.5 and is still
    // creased, while 59 degrees, about 0.015 above, is not.
    const Case cases[] = {
        {0.0, 60.0, false},  {59.0, 60.0, false}, {59.999, 60.0, true}, {60.0, 60.0, true},
        {90.0, 60.0, true},  {30.0, 20.0, true},  {30.0, 45.0, false},  {0.0, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fold << " at " << c.smoothing);
        std::unique_ptr<QxTriangleMeshShape> mesh(sdivFromMeshFold(c.fold));
        // Both triangles must have been kept, as the check below addresses the fold through face
        // 0.
        ASSERT_EQ(mesh->getFaceCount(), 2);
        EXPECT_EQ(sdivFromMeshSharedEdgeCreased(*mesh, c.smoothing), c.crease);
    }
}

TEST(SDivFromMeshCreasesTest, ABorderEdgeIsACreaseUpToNinetyDegrees) {
    std::unique_ptr<QxTriangleMeshShape> mesh(sdivFromMeshFold(0.0));
    // A border edge has no second triangle to measure against. It behaves as if its neighbour
    // stood at a right angle, so 90 is the last angle that creases it and 91 no longer does.
    for (const double smoothing : {30.0, 60.0, 90.0, 91.0, 120.0}) {
        const auto creases = computeMeshEdgeCreases(*mesh, smoothing);
        // Edges 1 and 2 of face 0 are borders.
        EXPECT_EQ(creases[0][1], smoothing <= 90.0) << smoothing;
        EXPECT_EQ(creases[0][2], smoothing <= 90.0) << smoothing;
    }
}

TEST(SDivFromMeshCreasesTest, AClosedMeshIsCreasedWhereItsFacesMeetAtSixtyDegreesOrMore) {
    // A cube as twelve triangles: the diagonals of its sides are flat, its
    // edges meet at 90 degrees.
    std::unique_ptr<QxTriangleMeshShape> cube(makeMesh(mesh_test::cubePoints, mesh_test::cubeTris));
    // In a closed mesh every edge has two triangles, so the rule for borders cannot add to the
    // count.
    ASSERT_TRUE(cube->isClosed());
    // Twelve triangles have 36 edge bits. The six flat diagonals account for 12 of them and stay
    // clear, which leaves 24.
    int creased = 0;
    for (const auto& face : computeMeshEdgeCreases(*cube, 60.0))
        for (const bool bit : face)
            creased += bit ? 1 : 0;
    EXPECT_EQ(creased, 24) << "12 cube edges, counted from both sides";
}

// The options form hands its values on to the next instance, so they are reset around each test.
// Tests that accept the form unchanged depend on this.
class SDivFromMeshCommandTest : public CommandFixture {
protected:
    SDivFromMeshCommandTest() { QxMakeSDivSurfaceForm::resetRemembered(); }
    ~SDivFromMeshCommandTest() override { QxMakeSDivSurfaceForm::resetRemembered(); }

    // Builds a selected mesh figure with the document's first material and hands it to the
    // document. The returned pointer serves the tests for later comparison.
    QxTriangleMeshFigure* addMesh(QxTriangleMeshShape* shape) {
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(shape);
        figure->setMaterial(document->getMaterialList().front());
        figure->select(true);
        document->addFigure(figure);
        return figure;
    }
    // Picks the subdivision surfaces out of the figure list, in list order. The static cast relies
    // on the type check just before it.
    std::vector<QxSDivSurfaceFigure*> surfaces() const {
        std::vector<QxSDivSurfaceFigure*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (f->getType() == kFigureSDivSurface)
                out.push_back(static_cast<QxSDivSurfaceFigure*>(f));
        return out;
    }
    // Gives one number per control face, in face order: 3 for a triangle left alone, 4 for two
    // triangles joined.
    static std::vector<int> cornerCounts(const QxSDivSurfaceFigure& s) {
        std::vector<int> counts;
        for (const QxSDivFace* f : s.controlMesh()->faces)
            counts.push_back(f->cornerCount);
        return counts;
    }
};

TEST_F(SDivFromMeshCommandTest, AFlatSquareBecomesOneQuadrilateral) {
    struct Case {
        const char* name;
        bool quads;
        float angle;
        std::vector<int> corners;
    };
    const Case cases[] = {
        {"quads at 45", true, 45.0f, {4}},
        {"quads at 0: identical normals still join", true, 0.0f, {4}},
        {"no quads", false, 45.0f, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one figure at the end, so the previous case's result has to
        // go. addMesh then needs the cleared document to still have a first material.
        document->clearDocument();
        QxTriangleMeshFigure* source =
            addMesh(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}));
        ScriptedFormDialog<QxMakeSDivSurfaceForm> dialog([&](QxMakeSDivSurfaceForm& form) {
            form.makeQuads = c.quads;
            form.allowedAngle = c.angle;
            // With creases off, the angle between the triangles and the makeQuads option alone
            // decide about joining.
            form.setCreases = false;
            return true;
        });
        onMakeSDivSurfaceFromMesh(*document);
        EXPECT_EQ(dialog.runs, 1);
        const std::vector<QxSDivSurfaceFigure*> made = surfaces();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(cornerCounts(*made[0]), c.corners);
        EXPECT_TRUE(made[0]->isSelected());
        EXPECT_EQ(made[0]->getMaterial(), source->getMaterial());
        EXPECT_EQ(document->getFigureList().size(), 1u) << "the mesh is replaced";
        EXPECT_EQ(historyEntry(0), u"1 細分割曲面作成");
        // The exchange of mesh for surface is undone in a single step, and it brings back the same
        // mesh object, not a rebuilt one. The mesh therefore stays alive in the history after it
        // has left the figure list.
        ASSERT_TRUE(document->undoLastEdit());
        EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{source});
    }
}

TEST_F(SDivFromMeshCommandTest, ACreasedEdgeIsNeverJoinedIntoAQuadrilateral) {
    // Folded by 30 degrees: joined at a tolerance of 45, but not once the
    // crease option marks the fold (the mesh's smoothing angle is 20).
    struct Case {
        bool creases;
        std::vector<int> corners;
    };
    for (const Case& c : {Case{false, {4}}, Case{true, {3, 3}}}) {
        SCOPED_TRACE(c.creases);
        document->clearDocument();
        QxTriangleMeshFigure* source = addMesh(sdivFromMeshFold(30.0));
        // The fold of 30 degrees is beyond this angle, so the crease option marks it. It is within
        // the dialog's 45 degrees, so without creases the pair joins into one face of four
        // corners.
        source->smoothingAngle = 20.0f;
        ScriptedFormDialog<QxMakeSDivSurfaceForm> dialog([&](QxMakeSDivSurfaceForm& form) {
            form.makeQuads = true;
            form.allowedAngle = 45.0f;
            form.setCreases = c.creases;
            return true;
        });
        onMakeSDivSurfaceFromMesh(*document);
        const std::vector<QxSDivSurfaceFigure*> made = surfaces();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(cornerCounts(*made[0]), c.corners);
        if (c.creases) {
            std::vector<bool> bits;
            ASSERT_TRUE(made[0]->controlMesh()->getFaceEdgeCreases(0, bits));
            // Face 0 also has two border edges, which computeMeshEdgeCreases would mark at 20
            // degrees. The finished surface reports just the fold for this face, so borders are
            // not carried over as creases.
            EXPECT_EQ(std::count(bits.begin(), bits.end(), true), 1) << "the fold only";
        }
    }
}

TEST_F(SDivFromMeshCommandTest, NoQuadrilateralStraddlesTheTriangleSelection) {
    // A flat strip of six triangles; squares (0, 1), (2, 3), (4, 5) join
    // along their diagonals. With triangles 1 and 2 selected no pair may
    // cross the selection's border: 1 joins 2, 4 joins 5, 0 and 3 stay.
    struct Case {
        const char* name;
        std::vector<int> selected;
        std::vector<int> corners; // sorted
    };
    // The corner counts account for all six triangles: {4, 4, 4} is three pairs, and {3, 3, 4, 4}
    // is two single triangles and two pairs.
    const Case cases[] = {
        {"no triangle selected", {}, {4, 4, 4}},
        {"triangles 1 and 2 selected", {1, 2}, {3, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        QxTriangleMeshFigure* source = addMesh(makeStrip(6));
        for (const int t : c.selected)
            source->selectTriangle(t, true);
        // The form is accepted as it opens, so its reset values decide; the first case shows that
        // they join flat pairs.
        ScriptedFormDialog<QxMakeSDivSurfaceForm> dialog(
            [](QxMakeSDivSurfaceForm&) { return true; });
        onMakeSDivSurfaceFromMesh(*document);
        const std::vector<QxSDivSurfaceFigure*> made = surfaces();
        ASSERT_EQ(made.size(), 1u);
        std::vector<int> corners = cornerCounts(*made[0]);
        // Sorted because the order in which joined and single faces come out is not under test.
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(corners, c.corners);
    }
}

TEST_F(SDivFromMeshCommandTest, MaterialsAndTextureCoordinatesBecomeFaceData) {
    auto texture = std::make_unique<QxTexture>(QxImageBuffer(4, 4), nullptr);
    auto* other = new QxMaterial(u"他");
    document->getMaterialList().push_back(other);
    QxTriangleMeshFigure* source = addMesh(makeStrip(2));
    source->setPartialMaterial(1, other);
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        // The value depends on the kind (0, 0.1, 0.2 and so on), so coordinates stored under the
        // wrong kind would be noticed.
        coords->u[1] = 0.1f * static_cast<float>(kind);
        coords->v[2] = 0.5f;
        coords->texture = texture.get();
        source->setTriangleTextureCoords(std::move(coords), 0, kind);
    }
    ScriptedFormDialog<QxMakeSDivSurfaceForm> dialog([](QxMakeSDivSurfaceForm& form) {
        // Without joining, face i comes from triangle i, which lets the checks below address faces
        // by triangle number.
        form.makeQuads = false;
        return true;
    });
    onMakeSDivSurfaceFromMesh(*document);
    const std::vector<QxSDivSurfaceFigure*> made = surfaces();
    ASSERT_EQ(made.size(), 1u);
    QxSDivSurfaceMesh& mesh = *made[0]->controlMesh();
    ASSERT_EQ(mesh.faces.size(), 2u);
    // Null stands for a face without a material of its own. Triangle 0 had no partial material, so
    // nothing is written to its face, while triangle 1 passes its own on.
    EXPECT_EQ(mesh.faces[0]->material, nullptr);
    EXPECT_EQ(mesh.faces[1]->material, other);
    ASSERT_NE(mesh.faces[0]->texCoords, nullptr);
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        const QxTexCoords* coords = mesh.faces[0]->texCoords[static_cast<std::size_t>(kind)].get();
        ASSERT_NE(coords, nullptr) << kind;
        EXPECT_FLOAT_EQ(coords->getU()[1], 0.1f * static_cast<float>(kind));
        EXPECT_FLOAT_EQ(coords->getV()[2], 0.5f);
    }
    // Triangle 1 was given no coordinates. Its face may have no array at all or an array with an
    // empty first slot; the null test comes first so that the index is not applied to a missing
    // array.
    EXPECT_TRUE(mesh.faces[1]->texCoords == nullptr ||
                mesh.faces[1]->texCoords[0] == nullptr);
}

TEST_F(SDivFromMeshCommandTest, BoneMeshesStayAndOnlyBonesAreRefusedBeforeTheDialog) {
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    document->getGroupList().push_back(bone);
    QxTriangleMeshFigure* boneMesh = addMesh(makeStrip(2));
    bone->addMember(boneMesh, false);
    ScriptedFormDialog<QxMakeSDivSurfaceForm> dialog([](QxMakeSDivSurfaceForm&) { return true; });

    onMakeSDivSurfaceFromMesh(*document);
    // The script would accept, so zero runs show that the refusal comes before the dialog.
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{
                                    u"この操作は、ボーンに属していない三角形メッシュに対して実行できます。"});
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);

    // With a mesh outside the bone selected as well, the command goes ahead: it converts this one
    // and keeps the bone's mesh in its place in the list.
    QxTriangleMeshFigure* free = addMesh(makeStrip(2));
    onMakeSDivSurfaceFromMesh(*document);
    EXPECT_EQ(dialog.runs, 1);
    const std::vector<QxModelFigure*>& list = document->getFigureList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], boneMesh);
    EXPECT_EQ(list[1]->getType(), kFigureSDivSurface);
    // The pointer is merely compared with the list's entries, not followed, so the check does not
    // depend on the replaced mesh.
    EXPECT_EQ(std::count(list.begin(), list.end(), free), 0);
}

TEST_F(SDivFromMeshCommandTest, CancelChangesNothingButTheDialogKeepsItsValues) {
    QxTriangleMeshFigure* source = addMesh(makeStrip(2));
    ScriptedFormDialog<QxMakeSDivSurfaceForm> dialog([](QxMakeSDivSurfaceForm& form) {
        form.allowedAngle = 30.0f;
        // The script closes the form itself before answering Cancel. The document stays untouched,
        // yet a form built afterwards opens with the 30 degrees.
        form.close();
        return false;
    });
    onMakeSDivSurfaceFromMesh(*document);
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{source});
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
    EXPECT_EQ(QxMakeSDivSurfaceForm().allowedAngle, 30.0f);
}

// The boolean of two meshes, the corner cut of meshes and the bevel of meshes
// and subdivision surfaces, with the bevel's form.

#include "commands/document/QxBevelCommand.h"
#include "commands/document/QxBevelForm.h"
#include "commands/document/QxMeshBooleanCommand.h"
#include "commands/document/QxMeshCornerCutCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxMeshBooleanForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/mesh/mesh_test_shapes.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// An axis-aligned box from lo to hi, faces counter-clockwise seen from outside.
QxTriangleMeshShape* meshBooleanBox(const Qx3DPoint& lo, const Qx3DPoint& hi) {
    std::vector<Qx3DPoint> points;
    // Each unit coordinate is stretched linearly, so 0 lands on lo and 1 on hi: with lo.y = 1.3
    // and hi.y = 3.2 a unit y of 1 gives 1.3 + 1 * 1.9 = 3.2.
    for (const Qx3DPoint& unit : mesh_test::cubePoints)
        points.emplace_back(lo.x + unit.x * (hi.x - lo.x), lo.y + unit.y * (hi.y - lo.y),
                            lo.z + unit.z * (hi.z - lo.z));
    // The cube's triangle list is reused unchanged, so lo must be below hi on every axis. Swapping
    // the two on one axis would mirror the box and turn its faces inward.
    return makeMesh(points, mesh_test::cubeTris);
}

// A textured coordinate entry whose first u is `u`.
std::unique_ptr<QxTriangleTexCoords> meshBevelTexEntry(float u) {
    // The caller owns the entry until it is moved into setTriangleTextureCoords. The tests
    // recognise an entry after an undo by this one value.
    auto entry = std::make_unique<QxTriangleTexCoords>();
    entry->u[0] = u;
    return entry;
}

// Every vertex of every mesh figure in the list, scaled by `factor` and
// rounded to 1e-6 (so rounding noise cannot change the order), sorted.
std::vector<std::array<double, 3>> meshBooleanSortedVertices(const std::vector<QxModelFigure*>& list,
                                                             double factor) {
    std::vector<std::array<double, 3>> out;
    for (const QxModelFigure* figure : list) {
        // The cast is unchecked, so the list may hold triangle mesh figures only. Callers with
        // mixed lists have to filter by getType() first.
        const QxTriangleMesh* mesh = static_cast<const QxTriangleMeshFigure*>(figure)->getMesh();
        for (int v = 0; v < mesh->getVertexCount(); ++v) {
            Qx3DPoint p;
            mesh->getVertex(p, v);
            // Scaling comes before rounding, so the grid of 1e-6 applies to the normalised size.
            // With factor 1e-6 a coordinate of 2000000.0000004 becomes 2.
            const auto grid = [factor](double c) { return std::round(c * factor * 1e6) / 1e6; };
            out.push_back({grid(p.x), grid(p.y), grid(p.z)});
        }
    }
    // The order is by x, then y, then z, which makes two results comparable whatever order the
    // command emits its pieces in. A vertex shared by several pieces stays in the list once per
    // piece, so the length counts repeats too.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class MeshBooleanBevelCommandsTest : public CommandFixture {
protected:
    // The forms' remembered choices outlive a single form object. Clearing them before and after
    // each test keeps the result independent of the order in which tests run.
    MeshBooleanBevelCommandsTest() {
        QxMeshBooleanForm::resetRemembered();
        QxBevelForm::resetRemembered();
    }
    ~MeshBooleanBevelCommandsTest() override {
        QxMeshBooleanForm::resetRemembered();
        QxBevelForm::resetRemembered();
    }

    // Adds a mesh that wears the first material of the document, so the material list must not be
    // empty here. Meshes start selected as a whole; tests that select single triangles pass false
    // and call selectTriangle themselves.
    QxTriangleMeshFigure* addMesh(QxTriangleMeshShape* shape, bool selected = true) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(shape);
        mesh->setMaterial(document->getMaterialList().front());
        document->addFigure(mesh);
        mesh->select(selected);
        return mesh;
    }
    // The kind and the bone flag are set independently. The tests use kind 2 with the flag for
    // bones and kind 0 without it for plain groups.
    QxGroupNode* addGroup(int kind, bool bone) {
        auto* node = new QxGroupNode(u"g", kind);
        node->isBone = bone;
        document->getGroupList().push_back(node);
        return node;
    }
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* material = new QxMaterial();
        material->name = name;
        document->getMaterialList().push_back(material);
        return material;
    }
    // One command should leave exactly one record, so 1 means a single undo step and 0 means the
    // command backed out without a trace.
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
    // Cases in a loop share one fixture, so figures, materials and collected messages have to go
    // between them. The cases count history records from zero afterwards, which relies on
    // clearDocument emptying the history as well. The forms' remembered values stay, so a case
    // that depends on a choice sets it in its script.
    void reset() {
        document->clearDocument();
        document->resetMaterials();
        prompts.messages.clear();
    }
};

// ---- boolean ------------------------------------------------------------------

TEST_F(MeshBooleanBevelCommandsTest, BooleanTakesExactlyTwoMeshesBesideThoseOfBones) {
    struct Case {
        const char* name;
        int freeMeshes;
        bool boneMesh;
        bool runs;
        std::vector<std::u16string> messages;
    };
    // Bone meshes do not count towards the two operands, but they do change the refusal: two free
    // meshes and a bone mesh run, while one free mesh and a bone mesh give the bone message
    // instead of the one asking for two meshes.
    const Case cases[] = {
        {"two and a bone mesh", 2, true, true, {}},
        {"three", 3, false, false, {u"この操作は、三角形メッシュを2つ選択してから行って下さい。"}},
        {"one", 1, false, false, {u"この操作は、三角形メッシュを2つ選択してから行って下さい。"}},
        {"one and a bone mesh", 1, true, false, {u"ボーンに属している図形の頂点は編集できません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        std::vector<QxModelFigure*> meshes;
        // The boxes are one unit wide and start three apart, so box 0 spans x from 0 to 1 and box
        // 1 from 3 to 4. They never touch, which keeps the case about the selection and not about
        // geometry.
        for (int i = 0; i < c.freeMeshes; ++i)
            meshes.push_back(addMesh(meshBooleanBox({3.0 * i, 0, 0}, {3.0 * i + 1, 1, 1})));
        // addMesh selects the bone mesh like the others, so the command really meets it in the
        // selection. It is added before the figures are counted below.
        if (c.boneMesh)
            addGroup(2, true)->addMember(addMesh(meshBooleanBox({0, 5, 0}, {1, 6, 1})), false);
        ScriptedFormDialog<QxMeshBooleanForm> dialog([](QxMeshBooleanForm& form) {
            form.operation = 0;
            return form.accept();
        });
        const std::size_t before = document->getFigureList().size();
        onMeshBoolean(*document);
        // A refused selection must be reported before the dialog opens, hence zero runs in those
        // cases.
        EXPECT_EQ(dialog.runs, c.runs ? 1 : 0);
        EXPECT_EQ(prompts.messages, c.messages);
        EXPECT_EQ(historySize(), c.runs ? 1u : 0u);
        // A run replaces its operands even though the boxes are disjoint, so neither pointer may
        // still be listed. The bone mesh is not in `meshes` and is not checked here.
        if (c.runs) {
            for (QxModelFigure* mesh : meshes)
                EXPECT_EQ(std::count(document->getFigureList().begin(),
                                     document->getFigureList().end(), mesh),
                          0);
        } else {
            EXPECT_EQ(document->getFigureList().size(), before);
        }
    }
}

TEST_F(MeshBooleanBevelCommandsTest, OpenMeshRestrictsTheDialogToTheIntersection) {
    addMesh(meshBooleanBox({0, 0, 0}, {2, 2, 2}));
    addMesh(mesh_test::makeGridShape(2)); // flat, open
    // Stores 1 as the remembered operation first. Without this the 0 seen in the dialog could
    // simply be the default and would not show that the restriction overrides the last choice.
    QxMeshBooleanForm union_;
    union_.operation = 1;
    ASSERT_TRUE(union_.accept());
    bool restricted = false;
    std::u16string message;
    ScriptedFormDialog<QxMeshBooleanForm> dialog([&](QxMeshBooleanForm& form) {
        restricted = form.restricted;
        message = form.message;
        // Checked inside the script, because the form exists only while the dialog runs; the flag
        // and message are copied out for the checks after it.
        EXPECT_EQ(form.operation, 0);
        return form.accept();
    });
    onMeshBoolean(*document);
    EXPECT_TRUE(restricted);
    EXPECT_EQ(message, u"閉じていない三角形メッシュが選択されたため、交差計算のみが実行できます。");
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの交差計算");
    // The restricted run stores its 0.
    EXPECT_EQ(QxMeshBooleanForm().operation, 0);
}

TEST_F(MeshBooleanBevelCommandsTest, UnionOfTwoCubesGivesPiecesWithTheirSourcesAttributes) {
    // Material, group and one shading attribute differ between the two sources, so each resulting
    // piece can be traced back to the cube it came from.
    QxMaterial* red = addMaterial(u"赤");
    QxMaterial* blue = addMaterial(u"青");
    QxGroupNode* groupA = addGroup(0, false);
    QxGroupNode* groupB = addGroup(0, false);
    // The boxes overlap in [1, 2] x [1.3, 2] x [0.7, 2]. The uneven numbers keep the faces of one
    // box out of the planes of the other, so no coplanar faces have to be resolved.
    QxTriangleMeshFigure* a = addMesh(meshBooleanBox({0, 0, 0}, {2, 2, 2}));
    QxTriangleMeshFigure* b = addMesh(meshBooleanBox({1, 1.3, 0.7}, {3.1, 3.2, 2.9}));
    a->setMaterial(red);
    b->setMaterial(blue);
    a->smoothingAngle = 30.0f;
    b->smoothShading = false;
    groupA->addMember(a, false);
    groupB->addMember(b, false);
    ScriptedFormDialog<QxMeshBooleanForm> dialog([](QxMeshBooleanForm& form) {
        EXPECT_FALSE(form.restricted);
        form.operation = 1;
        return form.accept();
    });
    onMeshBoolean(*document);

    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの和演算");
    const std::vector<QxModelFigure*> pieces = document->getFigureList();
    ASSERT_FALSE(pieces.empty());
    bool sawA = false, sawB = false;
    for (QxModelFigure* figure : pieces) {
        ASSERT_EQ(figure->getType(), kFigureTriangleMesh);
        // The pieces are new figures; neither source may be reused as a piece, since the undo has
        // to put both back unchanged.
        EXPECT_NE(figure, a);
        EXPECT_NE(figure, b);
        EXPECT_FALSE(figure->isSelected());
        const auto* piece = static_cast<const QxTriangleMeshFigure*>(figure);
        // The material decides which source a piece belongs to, and the group and shading checks
        // follow from that. A piece with neither material fails in the else branch.
        if (figure->getMaterial() == red) {
            sawA = true;
            EXPECT_EQ(figure->getGroup(), groupA);
            EXPECT_FLOAT_EQ(piece->smoothingAngle, 30.0f);
        } else {
            EXPECT_EQ(figure->getMaterial(), blue);
            sawB = true;
            EXPECT_EQ(figure->getGroup(), groupB);
            EXPECT_FALSE(piece->smoothShading);
        }
        // Union: nothing of the pieces lies inside the other cube's corner region.
        double max[3], min[3];
        piece->getMesh()->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
        // Only the x extent is compared: the first box starts at 0 and the second ends at 3.1,
        // with 1e-9 of slack for rounding.
        EXPECT_GE(min[0], -1e-9);
        EXPECT_LE(max[0], 3.1 + 1e-9);
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
    // The union keeps the outer corners and nothing inside both cubes.
    bool outerCorner = false;
    for (const std::array<double, 3>& v : meshBooleanSortedVertices(pieces, 1.0)) {
        // Comparing with 0 exactly works because the vertices are already rounded to 1e-6: a
        // computed 3e-10 has become 0, and a negative zero compares equal as well.
        outerCorner = outerCorner || (v[0] == 0 && v[1] == 0 && v[2] == 0);
        // The common box is shrunk by 1e-6 on each side, so vertices on its surface do not count
        // as inside. The crossing point (1, 1.3, 2), for example, fails the first condition and is
        // allowed.
        const bool insideBoth = v[0] > 1 + 1e-6 && v[0] < 2 - 1e-6 && v[1] > 1.3 + 1e-6 &&
                                v[1] < 2 - 1e-6 && v[2] > 0.7 + 1e-6 && v[2] < 2 - 1e-6;
        EXPECT_FALSE(insideBoth);
    }
    EXPECT_TRUE(outerCorner);

    ASSERT_TRUE(document->undoLastEdit());
    // Pointers are compared, so the undo must return the very same figure objects in their old
    // order, not equal copies.
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{a, b}));
    EXPECT_EQ(a->getGroup(), groupA);
    EXPECT_EQ(b->getGroup(), groupB);
}

TEST_F(MeshBooleanBevelCommandsTest, BooleanGivesTheSamePiecesAtAnyScale) {
    std::vector<std::array<double, 3>> reference;
    std::size_t referenceCount = 0;
    // Scale 1 has to come first, because its result becomes the reference the tiny and the huge
    // run are measured against.
    for (const double scale : {1.0, 1e-3, 1e6}) {
        SCOPED_TRACE(scale);
        reset();
        addMesh(meshBooleanBox({0, 0, 0}, {2 * scale, 2 * scale, 2 * scale}));
        addMesh(meshBooleanBox({1 * scale, 1.3 * scale, 0.7 * scale},
                               {3.1 * scale, 3.2 * scale, 2.9 * scale}));
        ScriptedFormDialog<QxMeshBooleanForm> dialog([](QxMeshBooleanForm& form) {
            form.operation = 2;
            return form.accept();
        });
        onMeshBoolean(*document);
        ASSERT_EQ(historySize(), 1u);
        EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの積演算");
        // The factor 1 / scale brings each result back to unit size: at scale 1e6 a corner at
        // 2000000 is compared as 2.
        const std::vector<std::array<double, 3>> vertices =
            meshBooleanSortedVertices(document->getFigureList(), 1.0 / scale);
        // True only in the first pass: an empty first result stops the test at the assertion
        // below, so later passes always find a filled reference.
        if (reference.empty()) {
            // The product: only the common box [1, 2] x [1.3, 2] x [0.7, 2].
            for (const std::array<double, 3>& v : vertices) {
                EXPECT_TRUE(v[0] > 1 - 1e-6 && v[0] < 2 + 1e-6 && v[1] > 1.3 - 1e-6 &&
                            v[1] < 2 + 1e-6 && v[2] > 0.7 - 1e-6 && v[2] < 2 + 1e-6);
            }
            reference = vertices;
            referenceCount = document->getFigureList().size();
            ASSERT_FALSE(reference.empty());
            continue;
        }
        EXPECT_EQ(document->getFigureList().size(), referenceCount);
        // Equal lengths are asserted, not just expected, because the loop below indexes both lists
        // with the same counter.
        ASSERT_EQ(vertices.size(), reference.size());
        // Both sides lie on a grid of 1e-6, so the tolerance of 2.5e-6 lets a coordinate differ by
        // two grid steps but not by three.
        for (std::size_t i = 0; i < vertices.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(vertices[i][k], reference[i][k], 2.5e-6);
    }
}

TEST_F(MeshBooleanBevelCommandsTest, BooleanWithoutExtentOrCancelledRecordsNothing) {
    struct Case {
        const char* name;
        bool empty;
        bool ok;
    };
    // The first case accepts the dialog but has two shapes without a single vertex; the second has
    // overlapping boxes and cancels. Either way the command must leave early with nothing changed.
    const Case cases[] = {{"no extent", true, true}, {"cancelled", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        QxTriangleMeshFigure* a =
            addMesh(c.empty ? new QxTriangleMeshShape() : meshBooleanBox({0, 0, 0}, {1, 1, 1}));
        QxTriangleMeshFigure* b =
            addMesh(c.empty ? new QxTriangleMeshShape() : meshBooleanBox({0.5, 0.5, 0.5}, {2, 2, 2}));
        // The && skips accept() for the cancelled case, so nothing is stored in the form's memory
        // either.
        ScriptedFormDialog<QxMeshBooleanForm> dialog(
            [&c](QxMeshBooleanForm& form) { return c.ok && form.accept(); });
        onMeshBoolean(*document);
        // The dialog opens even for the empty meshes, so missing extent is noticed only after the
        // user has confirmed.
        EXPECT_EQ(dialog.runs, 1);
        EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{a, b}));
        EXPECT_EQ(historySize(), 0u);
        // An early exit must also release the view lock; a depth above 0 would mean a lock without
        // its matching unlock.
        EXPECT_EQ(views.lockDepth, 0);
    }
}

// ---- corner cut -----------------------------------------------------------------

TEST_F(MeshBooleanBevelCommandsTest, CornerCutDropsTextureAndMaterialsAndUndoBringsThemBack) {
    QxMaterial* red = addMaterial(u"赤");
    QxTriangleMeshFigure* textured = addMesh(mesh_test::makeGridShape(2));
    // The setter takes the triangle before the kind, while the getter used after the undo takes
    // the kind first. Two kinds on different triangles make sure that more than one layer is
    // restored.
    textured->setTriangleTextureCoords(meshBevelTexEntry(0.25f), 0, kTextureStandard);
    textured->setTriangleTextureCoords(meshBevelTexEntry(0.75f), 3, kTextureGloss);
    textured->setPartialMaterial(1, red);
    // Two selected triangles sharing their diagonal: only their own corners
    // are cut, the other six triangles are copied.
    QxTriangleMeshFigure* boneMesh = addMesh(mesh_test::makeGridShape(2), false);
    addGroup(2, true)->addMember(boneMesh, false);
    // A selection of parts limits the cut to those triangles, whereas the textured mesh is
    // selected as a whole and is cut everywhere.
    ASSERT_TRUE(boneMesh->selectTriangle(0, true));
    ASSERT_TRUE(boneMesh->selectTriangle(1, true));
    const int texturedBefore = textured->getTriangleCount();
    const int boneBefore = boneMesh->getTriangleCount();

    onCutMeshCorners(*document);
    EXPECT_GT(textured->getTriangleCount(), texturedBefore);
    EXPECT_GT(boneMesh->getTriangleCount(), boneBefore) << "meshes of bones are cut too";
    // Both grids start with the same number of triangles, so the smaller result shows that the
    // partly selected mesh was cut only in part.
    EXPECT_LT(boneMesh->getTriangleCount(), textured->getTriangleCount());
    EXPECT_FALSE(textured->hasTextureCoords());
    EXPECT_EQ(textured->getPartialMaterials(), nullptr);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 角落とし");
    // The cut works in place: no figure is added or replaced, which is why the same two pointers
    // can be examined before and after the undo.
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_TRUE(prompts.messages.empty());

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(textured->getTriangleCount(), texturedBefore);
    EXPECT_EQ(boneMesh->getTriangleCount(), boneBefore);
    ASSERT_NE(textured->getTriangleTextureCoords(kTextureStandard, 0), nullptr);
    EXPECT_FLOAT_EQ(textured->getTriangleTextureCoords(kTextureStandard, 0)->u[0], 0.25f);
    ASSERT_NE(textured->getTriangleTextureCoords(kTextureGloss, 3), nullptr);
    EXPECT_EQ(textured->getTrianglePartialMaterial(1), red);
    // The undo restores the triangle selection too, not only the geometry.
    EXPECT_TRUE(boneMesh->isPartSelected(0));
}

// ---- bevel ------------------------------------------------------------------------

TEST_F(MeshBooleanBevelCommandsTest, BevelFormRefusesTwoZeroAmountsAndKeepsTheCountInRange) {
    struct Case {
        const char* name;
        float inward;
        float upward;
        int divisions;
        int section;
        bool accepted;
        int storedDivisions;
        int storedSection;
    };
    // Refused input stores nothing, so the next form still shows 1 division and section 0. An
    // upward amount of 0.00001 counts as zero, while a negative inward amount is enough on its
    // own. Accepted counts are pulled into 1 to 10000, so 0 becomes 1 and 100000000 becomes 10000,
    // and section 7 falls back to 0.
    const Case cases[] = {
        {"both zero", 0.0f, 0.0f, 1, 0, false, 1, 0},
        {"upward 0.00001", 0.0f, 0.00001f, 3, 1, false, 1, 0},
        {"upward 1", 0.0f, 1.0f, 3, 2, true, 3, 2},
        {"inward only, negative", -0.5f, 0.0f, 2, 3, true, 2, 3},
        {"no division", 1.0f, 1.0f, 0, 0, true, 1, 0},
        {"too many divisions", 1.0f, 1.0f, 100000000, 0, true, 10000, 0},
        {"section outside the list", 1.0f, 1.0f, 1, 7, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case would otherwise leave its values as the starting point of the next one
        // and break the default checks below.
        QxBevelForm::resetRemembered();
        QxBevelForm form;
        EXPECT_FLOAT_EQ(form.inwardAmount, 1.0f);
        EXPECT_FLOAT_EQ(form.upwardAmount, 1.0f);
        EXPECT_EQ(form.sectionShape, 0);
        EXPECT_EQ(form.divisionCount, 1);
        form.inwardAmount = c.inward;
        form.upwardAmount = c.upward;
        form.divisionCount = c.divisions;
        form.sectionShape = c.section;
        EXPECT_EQ(form.accept(), c.accepted);
        // A second form is read instead of the first, which shows what accept() stored and not
        // just what the fields held.
        const QxBevelForm next;
        EXPECT_EQ(next.divisionCount, c.storedDivisions);
        EXPECT_EQ(next.sectionShape, c.storedSection);
        EXPECT_FLOAT_EQ(next.upwardAmount, c.accepted ? c.upward : 1.0f);
    }
}

TEST_F(MeshBooleanBevelCommandsTest, BevelOfMeshesAppendsTheExtraFiguresAndUndoes) {
    QxMaterial* red = addMaterial(u"赤");
    // The grid of 3 has 18 triangles and only number 8 is selected below, so this mesh survives
    // the bevel with 17.
    QxTriangleMeshFigure* mesh = addMesh(mesh_test::makeGridShape(3), false);
    mesh->setTriangleTextureCoords(meshBevelTexEntry(0.5f), 0, kTextureStandard);
    mesh->setPartialMaterial(0, red);
    ASSERT_TRUE(mesh->selectTriangle(8, true));
    // Both triangles of this mesh are selected, so the bevel leaves nothing of it and the command
    // has to remove the figure.
    QxTriangleMeshFigure* whole = addMesh(mesh_test::makeGridShape(1), false);
    ASSERT_TRUE(whole->selectTriangle(0, true));
    ASSERT_TRUE(whole->selectTriangle(1, true));
    QxTriangleMeshFigure* unselected = addMesh(mesh_test::makeGridShape(1), false);
    ScriptedFormDialog<QxBevelForm> dialog([](QxBevelForm& form) {
        // With no inward amount the selected part is only raised. The form still accepts, since
        // one amount other than zero is enough.
        form.inwardAmount = 0.0f;
        form.upwardAmount = 1.0f;
        return form.accept();
    });
    onBevelMeshOrSDivSurface(*document);

    EXPECT_EQ(dialog.runs, 1);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 べベル");
    const std::vector<QxModelFigure*>& list = document->getFigureList();
    // The mesh bevelled to nothing is gone; its top and wall stay.
    EXPECT_EQ(std::count(list.begin(), list.end(), whole), 0);
    // Two figures remain, the partly bevelled mesh and the unselected one, and each of the two
    // bevelled meshes adds a top and a wall: 2 + 2 * 2 = 6.
    ASSERT_EQ(list.size(), 2u + 4u);
    EXPECT_EQ(list[0], mesh);
    EXPECT_EQ(list[1], unselected);
    // Starts at 2 because the new figures are appended behind the remaining ones. They come out
    // selected and flat shaded, while the source keeps its smooth shading.
    for (std::size_t i = 2; i < list.size(); ++i) {
        EXPECT_TRUE(list[i]->isSelected()) << i;
        EXPECT_EQ(list[i]->getGroup(), nullptr) << i;
        EXPECT_FALSE(static_cast<const QxTriangleMeshFigure*>(list[i])->smoothShading) << i;
    }
    EXPECT_EQ(mesh->getTriangleCount(), 17);
    EXPECT_FALSE(mesh->hasTextureCoords());
    EXPECT_EQ(mesh->getPartialMaterials(), nullptr);
    EXPECT_FALSE(mesh->arePartsSelected());
    EXPECT_EQ(unselected->getTriangleCount(), 2);

    ASSERT_TRUE(document->undoLastEdit());
    // The removed mesh must return to its old place between the other two, not to the end of the
    // list.
    EXPECT_EQ(document->getFigureList(), (std::vector<QxModelFigure*>{mesh, whole, unselected}));
    EXPECT_EQ(mesh->getTriangleCount(), 18);
    EXPECT_EQ(whole->getTriangleCount(), 2);
    EXPECT_TRUE(mesh->isPartSelected(8));
    ASSERT_NE(mesh->getTriangleTextureCoords(kTextureStandard, 0), nullptr);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(0), red);
    EXPECT_TRUE(mesh->smoothShading);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getFigureList().size(), 6u);
}

TEST_F(MeshBooleanBevelCommandsTest, BothBevelCommandsBevelSubdivisionSurfaces) {
    using Handler = void (*)(CMy3DViewDoc&);
    // Both handlers must give the same result for a subdivision surface, so one loop body checks
    // them and the trace names the one that failed.
    const struct {
        const char* name;
        Handler handler;
    } commands[] = {{"33041", onBevelMeshOrSDivSurface}, {"33742", onBevelSDivSurface}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        reset();
        QxGroupNode* group = addGroup(0, false);
        std::unique_ptr<QxSDivSurfaceFigure> made = sdivfig::makeGridFigure(3, 3);
        // The document's list takes a raw pointer, so the unique_ptr gives up ownership here;
        // keeping it would delete the surface while the document still refers to it.
        QxSDivSurfaceFigure* surface = made.release();
        surface->setMaterial(document->getMaterialList().front());
        document->addFigure(surface);
        group->addMember(surface, false);
        ASSERT_TRUE(surface->selectFace(4, true));
        ScriptedFormDialog<QxBevelForm> dialog([](QxBevelForm& form) {
            form.inwardAmount = 0.0f;
            form.upwardAmount = 1.0f;
            return form.accept();
        });
        command.handler(*document);
        EXPECT_EQ(dialog.runs, 1);
        ASSERT_EQ(historySize(), 1u);
        EXPECT_EQ(historyEntry(0), u"1 べベル");
        const std::vector<QxModelFigure*>& list = document->getFigureList();
        // The source stays first with 9 - 1 = 8 faces, followed by two new surfaces that join its
        // group.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0], surface);
        EXPECT_EQ(surface->controlMesh()->faceCount, 8);
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(list[i]->getType(), kFigureSDivSurface);
            EXPECT_TRUE(list[i]->isSelected());
            EXPECT_EQ(list[i]->getGroup(), group);
        }
        ASSERT_TRUE(document->undoLastEdit());
        EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{surface});
        EXPECT_EQ(surface->controlMesh()->faceCount, 9);
    }
}

TEST_F(MeshBooleanBevelCommandsTest, BevelThatChangesNothingStillRecordsItsEntry) {
    // Every face of a closed surface: its bevel refuses.
    std::unique_ptr<QxSDivSurfaceFigure> made = sdivfig::makeCubeFigure();
    QxSDivSurfaceFigure* cube = made.release();
    document->addFigure(cube);
    for (int f = 0; f < 6; ++f)
        ASSERT_TRUE(cube->selectFace(f, true));
    // The defaults of 1 and 1 are accepted as they are, so the dialog is not what stops this
    // bevel.
    ScriptedFormDialog<QxBevelForm> dialog([](QxBevelForm& form) { return form.accept(); });
    onBevelMeshOrSDivSurface(*document);
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{cube});
    EXPECT_EQ(cube->controlMesh()->faceCount, 6);
    // The entry is written although no face changed, unlike the boolean without extent, which
    // records nothing. Undoing it is then a step without visible effect.
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 べベル");
}

TEST_F(MeshBooleanBevelCommandsTest, BevelCancelledOrOnBonesChangesNothing) {
    struct Case {
        const char* name;
        bool bone;
        int runs;
        std::vector<std::u16string> messages;
    };
    // The bone refusal comes before the dialog, hence zero runs and a message; cancelling shows
    // the dialog once and stays silent.
    const Case cases[] = {
        {"cancelled", false, 1, {}},
        {"bone mesh", true, 0, {u"ボーンに属している図形の頂点は編集できません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        QxTriangleMeshFigure* mesh = addMesh(mesh_test::makeGridShape(2), false);
        ASSERT_TRUE(mesh->selectTriangle(0, true));
        if (c.bone)
            addGroup(2, true)->addMember(mesh, false);
        // Returns false without calling accept(), which is how a script cancels. In the bone case
        // it must never be called.
        ScriptedFormDialog<QxBevelForm> dialog([](QxBevelForm&) { return false; });
        onBevelMeshOrSDivSurface(*document);
        EXPECT_EQ(dialog.runs, c.runs);
        EXPECT_EQ(prompts.messages, c.messages);
        EXPECT_EQ(mesh->getTriangleCount(), 8);
        EXPECT_EQ(historySize(), 0u);
    }
}

// One triangle mesh welded from the selected triangles and meshes.

#include "commands/document/QxMeshFromFiguresCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Welds selected triangle figures and meshes into one new mesh and checks what it takes over from
// them: corners, group, materials and texture coordinates. addTriangle and addMesh put selected
// sources into the document, and the order of these calls is the order of the triangles in the
// result, which the index checks rely on. After the command weldResult fetches the one mesh that
// should be left. The sources are taken out of the document but can still be read through their
// pointers, so they are compared with the result and expected back after an undo.
class MeshWeldCommandTest : public CommandFixture {
protected:
    // Appended behind the materials already in the list, so the front material stays what it was.
    // The pointer is what the tests compare.
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* material = new QxMaterial(name);
        document->getMaterialList().push_back(material);
        return material;
    }
    QxTriangleFigure* addTriangle(const Qx3DTriangle& t, QxMaterial* material) {
        auto* figure = new QxTriangleFigure(t, material);
        figure->select(true);
        document->addFigure(figure);
        return figure;
    }
    // Flat shading is set on purpose: the welded mesh is expected to be smooth, and that can then
    // not have been copied from its source.
    QxTriangleMeshFigure* addMesh(QxTriangleMeshShape* shape, QxMaterial* material) {
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(shape);
        figure->setMaterial(material);
        figure->smoothShading = false;
        figure->select(true);
        document->addFigure(figure);
        return figure;
    }
    // The only mesh figure of the document.
    QxTriangleMeshFigure* weldResult() const {
        QxTriangleMeshFigure* found = nullptr;
        for (QxModelFigure* f : document->getFigureList())
            if (f->getType() == kFigureTriangleMesh) {
                // Does not stop the test. With two meshes the failure is noted and the last one is
                // returned; with none the result is null, so callers test it before use.
                EXPECT_EQ(found, nullptr) << "one mesh only";
                found = static_cast<QxTriangleMeshFigure*>(f);
            }
        return found;
    }
    // The value in u[0] marks the entry, so a test can tell from which source a welded entry came.
    std::unique_ptr<QxTriangleTexCoords> meshWeldCoords(float u0) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->u[0] = u0;
        coords->texture = texture.get();
        return coords;
    }

    // Owned here; the coordinate entries carry just its address, which the tests compare to see
    // that the texture is passed on.
    std::unique_ptr<QxTexture> texture = std::make_unique<QxTexture>(QxImageBuffer(4, 4), nullptr);
};

namespace {

// Unit triangles in z = 0. The tests place them at least 3 apart, so no corners meet and nothing
// gets joined by accident.
Qx3DTriangle meshWeldTriangle(double x) {
    return Qx3DTriangle({x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
}

} // namespace

TEST_F(MeshWeldCommandTest, OneMeshIsWeldedAgainAndOneUndoBringsItBack) {
    QxMaterial* material = document->getMaterialList().front();
    QxTriangleMeshFigure* source = addMesh(makeStrip(4), material);
    onMakeTriangleMeshFromFigures(*document);

    QxTriangleMeshFigure* welded = weldResult();
    ASSERT_NE(welded, nullptr);
    ASSERT_NE(welded, source);
    EXPECT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(welded->getTriangleCount(), 4);
    // Each triangle brings its own three corners, and the weld must join the shared ones again to
    // reach the vertex count of the source.
    EXPECT_EQ(welded->getMesh()->getVertexCount(), source->getMesh()->getVertexCount());
    for (int i = 0; i < 4; ++i) {
        Qx3DTriangle a, b;
        welded->getMesh()->getTriangle(i, a);
        source->getMesh()->getTriangle(i, b);
        // Compared corner by corner, so the triangles must keep their order and also their
        // starting corner.
        EXPECT_TRUE(a.getVertex0() == b.getVertex0()) << i;
        EXPECT_TRUE(a.getVertex1() == b.getVertex1()) << i;
        EXPECT_TRUE(a.getVertex2() == b.getVertex2()) << i;
    }
    EXPECT_TRUE(welded->smoothShading);
    // Nine normal values for each of the 4 triangles.
    EXPECT_EQ(welded->getNormalCount(), 36u);
    EXPECT_TRUE(welded->isSelected());
    EXPECT_EQ(welded->getMaterial(), material);
    // With a single material there is no per-triangle list at all, not one filled with nulls.
    EXPECT_EQ(welded->getPartialMaterials(), nullptr);
    ASSERT_EQ(dialogs.progressWindows.size(), 1u);
    EXPECT_EQ(dialogs.progressWindows[0]->tasks,
              std::vector<std::u16string>{u"三角形メッシュの作成中..."});
    // The progress window must not stay open once the command has returned.
    EXPECT_TRUE(dialogs.progressWindows[0]->closed);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの作成");
    EXPECT_EQ(views.lockDepth, 0);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{source});
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getFigureList().size(), 1u);
    // Redo shows the welded mesh again, not the source.
    EXPECT_NE(document->getFigureList().front(), source);
}

TEST_F(MeshWeldCommandTest, TheGroupIsKeptOnlyWhenEverySourceSharesIt) {
    struct Case {
        const char* name;
        int firstGroup;  // index into the groups, -1 none
        int secondGroup;
        int expected;
    };
    // The last column is an index into the same two groups. A source without a group counts as a
    // different one, so the row with only the first triangle grouped expects no group.
    const Case cases[] = {
        {"two groups", 0, 1, -1},
        {"one group", 0, 0, 0},
        {"first grouped only", 0, -1, -1},
        {"none", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        auto* a = new QxGroupNode(u"A", 0);
        auto* b = new QxGroupNode(u"B", 0);
        document->getGroupList().push_back(a);
        document->getGroupList().push_back(b);
        QxGroupNode* groups[] = {a, b};
        QxMaterial* material = document->getMaterialList().front();
        QxTriangleFigure* first = addTriangle(meshWeldTriangle(0), material);
        QxTriangleFigure* second = addTriangle(meshWeldTriangle(3), material);
        if (c.firstGroup >= 0)
            groups[c.firstGroup]->addMember(first, false);
        if (c.secondGroup >= 0)
            groups[c.secondGroup]->addMember(second, false);
        onMakeTriangleMeshFromFigures(*document);
        QxTriangleMeshFigure* welded = weldResult();
        ASSERT_NE(welded, nullptr);
        EXPECT_EQ(welded->getTriangleCount(), 2);
        // A negative index stands for no group and must not reach the array.
        EXPECT_EQ(welded->getGroup(), c.expected < 0 ? nullptr : groups[c.expected]);
    }
}

TEST_F(MeshWeldCommandTest, OtherMaterialsMarkTheirTrianglesAndTheFirstIsTheFigures) {
    QxMaterial* red = addMaterial(u"赤");
    QxMaterial* green = addMaterial(u"緑");
    QxMaterial* blue = addMaterial(u"青");
    addTriangle(meshWeldTriangle(0), red);
    addTriangle(meshWeldTriangle(3), green);
    addTriangle(meshWeldTriangle(6), blue);
    addTriangle(meshWeldTriangle(9), red);
    // A mesh of another material brings only its per-triangle entries.
    QxTriangleMeshFigure* mesh = addMesh(makeStrip(2), blue);
    mesh->setPartialMaterial(1, green);
    onMakeTriangleMeshFromFigures(*document);

    QxTriangleMeshFigure* welded = weldResult();
    ASSERT_NE(welded, nullptr);
    // The first source decides the material of the whole figure; in the list below a null entry
    // means that the triangle uses it.
    EXPECT_EQ(welded->getMaterial(), red);
    ASSERT_NE(welded->getPartialMaterials(), nullptr);
    // Triangles 0 and 3 are red like the figure and stay null, 1 and 2 name their own material.
    // Triangle 4 is null although its mesh was blue, and triangle 5 keeps the green entry of the
    // mesh.
    EXPECT_EQ(*welded->getPartialMaterials(),
              (std::vector<QxMaterial*>{nullptr, green, blue, nullptr, nullptr, green}));
}

TEST_F(MeshWeldCommandTest, TextureCoordinatesFollowTheirKindsAndTheMainView) {
    struct Case {
        const char* name;
        int mainViewKind;
        bool kind0;
    };
    // The mapping of a plain triangle names no kind. It ends up in kind 0 when the main view shows
    // that kind; with kind 1 shown it is left out and appears in no list.
    const Case cases[] = {{"standard shown", 0, true}, {"bump shown", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->clearDocument();
        views.mainViewTextureType = c.mainViewKind;
        QxMaterial* material = document->getMaterialList().front();
        QxTriangleFigure* triangle = addTriangle(meshWeldTriangle(0), material);
        triangle->setTextureMapping(meshWeldCoords(0.25f));
        // A mesh whose coordinates exist for gloss (3) only, on its second face.
        QxTriangleMeshFigure* mesh = addMesh(makeStrip(2), material);
        // Only face 1 of the strip gets an entry. After the weld it should sit at index 2, behind
        // the single triangle and face 0.
        mesh->setTriangleTextureCoords(meshWeldCoords(0.5f), 1, kTextureGloss);
        onMakeTriangleMeshFromFigures(*document);

        QxTriangleMeshFigure* welded = weldResult();
        ASSERT_NE(welded, nullptr);
        ASSERT_EQ(welded->getTriangleCount(), 3);
        // Goes through each kind, so a list that turns up where no source had coordinates fails as
        // well.
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            const bool expected = kind == kTextureGloss || (kind == 0 && c.kind0);
            EXPECT_EQ(welded->getTextureCoordsOfKind(kind) != nullptr, expected) << kind;
        }
        const QxTriangleTexCoordsList& gloss = *welded->getTextureCoordsOfKind(kTextureGloss);
        // A list has one slot per triangle of the welded mesh, here 1 + 2, with null where the
        // source had no entry of that kind.
        ASSERT_EQ(gloss.size(), 3u);
        EXPECT_EQ(gloss[0], nullptr);
        EXPECT_EQ(gloss[1], nullptr);
        ASSERT_NE(gloss[2], nullptr);
        EXPECT_EQ(gloss[2]->u[0], 0.5f);
        // The values agree but the address differs, so the source keeps its own entry and can come
        // back unchanged.
        EXPECT_NE(gloss[2].get(), mesh->getTriangleTextureCoords(kTextureGloss, 1)) << "a copy";
        if (c.kind0) {
            const QxTriangleTexCoords* entry = welded->getTriangleTextureCoords(0, 0);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->u[0], 0.25f);
            EXPECT_EQ(entry->texture, texture.get());
        }
    }
    views.mainViewTextureType = 0;
}

TEST_F(MeshWeldCommandTest, ADroppedTriangleTakesItsEntriesWithIt) {
    // The middle triangle's corners coincide: the mesh refuses it, and the
    // faces after it keep their own material and coordinates.
    QxMaterial* red = addMaterial(u"赤");
    QxMaterial* green = addMaterial(u"緑");
    QxMaterial* blue = addMaterial(u"青");
    // The three sources carry 0.1, 0.2 and 0.3 in u[0], so that a shifted entry shows in the
    // checks at the end.
    addTriangle(meshWeldTriangle(0), red)->setTextureMapping(meshWeldCoords(0.1f));
    // Its first two corners are the same point, so it has no area.
    addTriangle(Qx3DTriangle({5, 0, 0}, {5, 0, 0}, {5, 1, 0}), green)
        ->setTextureMapping(meshWeldCoords(0.2f));
    addTriangle(meshWeldTriangle(8), blue)->setTextureMapping(meshWeldCoords(0.3f));
    onMakeTriangleMeshFromFigures(*document);

    QxTriangleMeshFigure* welded = weldResult();
    ASSERT_NE(welded, nullptr);
    ASSERT_EQ(welded->getTriangleCount(), 2);
    ASSERT_NE(welded->getPartialMaterials(), nullptr);
    // Blue belonged to source 2 and now stands at index 1. Had the entries been numbered by
    // source, green would stand here.
    EXPECT_EQ(*welded->getPartialMaterials(), (std::vector<QxMaterial*>{nullptr, blue}));
    const QxTriangleTexCoordsList* standard = welded->getTextureCoordsOfKind(0);
    ASSERT_NE(standard, nullptr);
    // The coordinate list shrinks with the mesh: 0.1 and 0.3 remain and the 0.2 of the dropped
    // triangle is gone.
    ASSERT_EQ(standard->size(), 2u);
    EXPECT_EQ((*standard)[0]->u[0], 0.1f);
    EXPECT_EQ((*standard)[1]->u[0], 0.3f);
}

TEST_F(MeshWeldCommandTest, WeldJoinsCoincidentCornersOfSeparateFigures) {
    QxMaterial* material = document->getMaterialList().front();
    // Two triangles sharing an edge (corners within 1e-05) become one
    // connected patch of four vertices.
    addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), material);
    // The last corner lies 0.000001 away from the (0, 1, 0) of the first triangle, well within
    // 1e-05, so it joins without being exactly equal.
    addTriangle(Qx3DTriangle({1, 0, 0}, {1, 1, 0}, {0, 1.000001, 0}), material);
    onMakeTriangleMeshFromFigures(*document);
    QxTriangleMeshFigure* welded = weldResult();
    ASSERT_NE(welded, nullptr);
    // Six corners less the two pairs that meet leave 4 vertices. The edge count of 5 is 3 + 3 less
    // the shared one; without joining, both counts would be 6.
    EXPECT_EQ(welded->getMesh()->getVertexCount(), 4);
    EXPECT_EQ(welded->getMesh()->getEdgeCount(), 5);
}

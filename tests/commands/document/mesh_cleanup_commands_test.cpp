// Redundant edge vertices, edge flips and the Loop-surface fit on whole
// meshes: what each leaves of the mesh and its per-triangle data, and that
// one undo brings back everything the command dropped.

#include "commands/document/QxLoopSurfaceFitHook.h"
#include "commands/document/QxMeshCleanupCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxLoopSurface.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// The corner lists are parallel: triangle t joins c0[t], c1[t] and c2[t], so all three need the
// same length. The figure is returned as a raw pointer that the caller has to pass on, here to the
// document through add().
QxTriangleMeshFigure* cleanupCmdMesh(const std::vector<Qx3DPoint>& points,
                                     const std::vector<std::int32_t>& c0,
                                     const std::vector<std::int32_t>& c1,
                                     const std::vector<std::int32_t>& c2) {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, points, c0, c1, c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

// A 2 x 1 rectangle of three triangles; vertex 4 sits in the middle of the
// long bottom side.
QxTriangleMeshFigure* cleanupCmdRectangle() {
    // Read column by column the triangles are (0, 4, 3), (4, 1, 2) and (4, 2, 3). Vertex 4 lies on
    // the straight line from 0 to 1, so dropping it leaves the outline unchanged and needs only
    // two triangles.
    return cleanupCmdMesh({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 4, 4},
                          {4, 1, 2}, {3, 2, 3});
}

// A long thin rhombus split along its long diagonal (-2, 0)-(2, 0); the
// short one runs from (0, -0.2) to (0, 0.2).
QxTriangleMeshFigure* cleanupCmdRhombus() {
    // The triangles are (0, 3, 1) and (0, 1, 2), sharing side 0-1 of length 4. The other diagonal
    // is only 0.4 long, so a flip is clearly worthwhile.
    return cleanupCmdMesh({{-2, 0, 0}, {2, 0, 0}, {0, 0.2, 0}, {0, -0.2, 0}}, {0, 0}, {3, 1},
                          {1, 2});
}

// Texture coordinates of kind 0 and 3 and a material on every triangle.
void cleanupCmdDecorate(QxTriangleMeshFigure& figure, QxMaterial* material) {
    for (int t = 0; t < figure.getTriangleCount(); ++t) {
        for (int kind : {0, 3}) {
            auto coords = std::make_unique<QxTriangleTexCoords>();
            // The triangle number goes into u and the kind into v, so an entry restored to the
            // wrong place shows: kind 3 of triangle 1 must hold u[0] = 1 and v[1] = 3.
            coords->u[0] = static_cast<float>(t);
            coords->v[1] = static_cast<float>(kind);
            figure.setTriangleTextureCoords(std::move(coords), t, kind);
        }
        figure.setPartialMaterial(t, material);
    }
}

// The corner positions of each triangle as sets of (x, y) pairs.
std::set<std::set<std::pair<double, double>>> cleanupCmdTriangles(const QxTriangleMeshFigure& f) {
    // Sets ignore the order of triangles and corners as well as the winding, so equal results mean
    // the same triangles, however they are stored. z is left out because the meshes compared here
    // are flat. Coordinates are compared exactly, which suits vertices that are kept and not
    // recomputed.
    std::set<std::set<std::pair<double, double>>> out;
    for (int t = 0; t < f.getTriangleCount(); ++t) {
        Qx3DTriangle triangle;
        f.getMesh()->getTriangle(t, triangle);
        std::set<std::pair<double, double>> corners;
        for (const Qx3DPoint* p : {&triangle.getVertex0(), &triangle.getVertex1(),
                                   &triangle.getVertex2()})
            corners.emplace(p->x, p->y);
        out.insert(corners);
    }
    return out;
}

} // namespace

class MeshCleanupCommandsTest : public CommandFixture {
protected:
    ~MeshCleanupCommandsTest() override {
        // The hook does not belong to the document and would outlive the test. One test installs a
        // lambda that refers to its local variables, so a leftover hook would point at dead
        // objects.
        installLoopSurfaceFitHook({});
        document->clearDocument();
    }

    QxTriangleMeshFigure* add(QxTriangleMeshFigure* figure, bool selected = true) {
        figure->setMaterial(document->getMaterialList().front());
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    QxMaterial* otherMaterial() { return document->getMaterialByColor(0x00102030u, true, false); }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

TEST_F(MeshCleanupCommandsTest, MidSideVertexGoesAndOneUndoBringsBackMeshCoordinatesAndMaterials) {
    QxTriangleMeshFigure* mesh = add(cleanupCmdRectangle());
    QxMaterial* material = otherMaterial();
    cleanupCmdDecorate(*mesh, material);
    // A selected triangle is part of the state the command drops, so the undo has to bring it back
    // with the rest.
    ASSERT_TRUE(mesh->selectTriangle(1, true));
    const auto before = cleanupCmdTriangles(*mesh);
    // Three distinct sets confirm that no two triangles collapsed into one, which the later
    // comparison with `before` depends on.
    ASSERT_EQ(before.size(), 3u);

    onRemoveRedundantEdgeVertices(*document);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 辺上の余分な頂点削除");
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(mesh->getTriangleCount(), 2);
    EXPECT_EQ(mesh->getMesh()->getVertices().size(), 4u);
    EXPECT_FALSE(mesh->hasTextureCoords());
    EXPECT_EQ(mesh->getPartialMaterials(), nullptr);
    EXPECT_FALSE(mesh->arePartsSelected());
    EXPECT_TRUE(mesh->smoothShading);
    // There are nine normal values per triangle: 18 for the two that remain and 27 again after the
    // undo. The normals have to follow the triangle count in both directions.
    EXPECT_EQ(mesh->getNormalCount(), 2u * 9u);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(cleanupCmdTriangles(*mesh), before);
    ASSERT_NE(mesh->getTextureCoordsOfKind(3), nullptr);
    // The getter takes the kind first and the triangle second, the reverse of the setter, so this
    // reads kind 0 of triangle 2 and the next line kind 3 of triangle 1.
    EXPECT_EQ(mesh->getTriangleTextureCoords(0, 2)->u[0], 2.0f);
    EXPECT_EQ(mesh->getTriangleTextureCoords(3, 1)->v[1], 3.0f);
    ASSERT_NE(mesh->getPartialMaterials(), nullptr);
    EXPECT_EQ(mesh->getTrianglePartialMaterial(2), material);
    EXPECT_TRUE(mesh->isPartSelected(1));
    EXPECT_EQ(mesh->getNormalCount(), 3u * 9u);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(mesh->getTriangleCount(), 2);
}

TEST_F(MeshCleanupCommandsTest, MeshWithoutRedundantVerticesKeepsItsTrianglesButLosesItsData) {
    QxTriangleMeshFigure* mesh = add(cleanupCmdRhombus());
    cleanupCmdDecorate(*mesh, otherMaterial());
    const auto before = cleanupCmdTriangles(*mesh);
    // The rhombus has only real corners, so there is nothing to remove. The command still records
    // an entry and drops the per-triangle data.
    onRemoveRedundantEdgeVertices(*document);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(cleanupCmdTriangles(*mesh), before);
    EXPECT_FALSE(mesh->hasTextureCoords());
    EXPECT_EQ(mesh->getPartialMaterials(), nullptr);
}

TEST_F(MeshCleanupCommandsTest, ThinRhombusFlipsToTheShortDiagonalAndUndoBringsBackCoordinates) {
    QxTriangleMeshFigure* mesh = add(cleanupCmdRhombus());
    cleanupCmdDecorate(*mesh, otherMaterial());
    const auto before = cleanupCmdTriangles(*mesh);
    onOptimiseMeshEdges(*document);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュの辺の長さの最小化");
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_EQ(mesh->getTriangleCount(), 2);
    // Both triangles must contain both ends of the short diagonal, which is true only if the
    // shared side was flipped. The exact comparison holds because a flip reconnects vertices
    // without moving them.
    for (const auto& triangle : cleanupCmdTriangles(*mesh)) {
        EXPECT_EQ(triangle.count({0.0, 0.2}), 1u);
        EXPECT_EQ(triangle.count({0.0, -0.2}), 1u);
    }
    EXPECT_FALSE(mesh->hasTextureCoords());
    // The per-triangle materials are not touched.
    EXPECT_NE(mesh->getPartialMaterials(), nullptr);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(cleanupCmdTriangles(*mesh), before);
    ASSERT_TRUE(mesh->hasTextureCoords());
    EXPECT_EQ(mesh->getTriangleTextureCoords(3, 1)->u[0], 1.0f);
}

TEST_F(MeshCleanupCommandsTest, BonesStayForTheVertexRemovalButNotForTheFlips) {
    // The bone is a local object that is not in the document's group list. It dies at the end of
    // the test body, before the fixture's destructor clears the document, so the test has to clear
    // it itself.
    QxGroupNode bone(u"関節1", 1);
    bone.isBone = true;
    QxTriangleMeshFigure* mesh = add(cleanupCmdRhombus());
    bone.addMember(mesh, false);
    // The vertex removal refuses meshes of bones with a message and no entry, while the flips
    // below run on the same mesh and are recorded.
    onRemoveRedundantEdgeVertices(*document);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"ボーンに属している図形の頂点は編集できません。"});
    EXPECT_EQ(historySize(), 0u);
    onOptimiseMeshEdges(*document);
    EXPECT_EQ(historySize(), 1u);
    document->clearDocument(); // before the bone goes
}

TEST_F(MeshCleanupCommandsTest, LoopFitNeedsAnInstalledFittingAndAddsUnselectedMeshesBesideTheSources) {
    QxTriangleMeshFigure* source = add(cleanupCmdRhombus());
    QxTriangleMeshFigure* unfitted = add(cleanupCmdRectangle());
    QxMaterial* material = otherMaterial();
    source->setMaterial(material);
    auto* group = new QxGroupNode(u"g", 0);
    document->getGroupList().push_back(group);
    group->addMember(source, false);

    // Without a fitting the command is disabled and does nothing.
    document->updateFigureStatistics();
    // The selection is already suitable: the same check succeeds below once a hook is installed,
    // so the missing fitting alone disables the command here.
    EXPECT_FALSE(onUpdateFitLoopSurfaceToMesh(*document));
    onFitLoopSurfaceToMesh(*document);
    EXPECT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(historySize(), 0u);

    std::vector<const QxTriangleMeshFigure*> asked;
    // Refuses one mesh on purpose, so a single run shows both that a failed fit is skipped and
    // that the other result is still added. The list of asked meshes proves that neither source
    // was passed over.
    installLoopSurfaceFitHook([&asked, unfitted](const QxTriangleMeshFigure& mesh,
                                                 std::vector<Qx3DTriangle>& triangles) {
        asked.push_back(&mesh);
        if (&mesh == unfitted)
            return false;
        // Two triangles sharing a side (welded), raised by 1.
        triangles.emplace_back(Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 1), Qx3DPoint(0, 1, 1));
        // The two triangles have six corners, but two positions occur twice, so the welded result
        // must have 4 vertices.
        triangles.emplace_back(Qx3DPoint(1, 0, 1), Qx3DPoint(1, 1, 1), Qx3DPoint(0, 1, 1));
        return true;
    });
    EXPECT_TRUE(onUpdateFitLoopSurfaceToMesh(*document));
    onFitLoopSurfaceToMesh(*document);
    EXPECT_EQ(asked, (std::vector<const QxTriangleMeshFigure*>{source, unfitted}));
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 三角形メッシュにループ曲面をフィット");
    const std::vector<QxModelFigure*>& list = document->getFigureList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], source);
    EXPECT_EQ(list[1], unfitted);
    EXPECT_TRUE(source->isSelected());
    auto* made = static_cast<QxTriangleMeshFigure*>(list[2]);
    EXPECT_FALSE(made->isSelected());
    // The new mesh takes over the material of its source but not its group.
    EXPECT_EQ(made->getGroup(), nullptr);
    EXPECT_EQ(made->getMaterial(), material);
    EXPECT_EQ(made->getTriangleCount(), 2);
    EXPECT_EQ(made->getMesh()->getVertices().size(), 4u);

    ASSERT_TRUE(document->undoLastEdit());
    // `list` refers to the document's own list, so it shows the current state after each undo and
    // redo without being fetched again.
    EXPECT_EQ(list.size(), 2u);

    // Only the mesh nothing can be fitted to: no entry (the undone one can
    // still be redone).
    source->select(false);
    onFitLoopSurfaceToMesh(*document);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(views.lockDepth, 0);
    // The redo still works because the fruitless fit recorded nothing; a new entry would have
    // taken the place of the undone one.
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(MeshCleanupCommandsTest, LoopFitAddsTheRefinedTrianglesWithoutPerTriangleData) {
    QxTriangleMeshFigure* source = add(cleanupCmdRectangle());
    cleanupCmdDecorate(*source, otherMaterial());
    // Installs the real fitting instead of a lambda, so the counts below depend on actual
    // refinement.
    installLoopSurfaceFitHook(&fitLoopSurfaceToMesh);
    document->updateFigureStatistics();
    ASSERT_TRUE(onUpdateFitLoopSurfaceToMesh(*document));
    onFitLoopSurfaceToMesh(*document);
    const std::vector<QxModelFigure*>& list = document->getFigureList();
    ASSERT_EQ(list.size(), 2u);
    const auto* made = static_cast<const QxTriangleMeshFigure*>(list[1]);
    EXPECT_EQ(made->getTriangleCount(), 12); // four per control triangle
    // The three triangles have nine sides, two of which are shared by neighbours, leaving 7
    // distinct edges. Each gives one new vertex beside the 5 old ones, so 12 in all; without
    // welding there would be more.
    EXPECT_EQ(made->getMesh()->getVertexCount(), 5 + 7); // corners and welded edge points
    EXPECT_EQ(made->getPartialMaterials(), nullptr);
    EXPECT_FALSE(made->hasTextureCoords());
    // The comparison is with the material of the whole figure; the one set on single triangles is
    // not carried over.
    EXPECT_EQ(made->getMaterial(), source->getMaterial());
    EXPECT_TRUE(made->smoothShading);
    EXPECT_EQ(made->smoothingAngle, 60.0f);
    // The source keeps its triangles and data.
    EXPECT_EQ(source->getTriangleCount(), 3);
    EXPECT_NE(source->getPartialMaterials(), nullptr);
    EXPECT_TRUE(source->hasTextureCoords());
}

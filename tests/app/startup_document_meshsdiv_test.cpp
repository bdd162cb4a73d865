// The mesh welding, subdivision-surface and hole-filling commands are in the
// running program: registered, in their menus, enabled by their rules, their
// dialogs installed at start-up; a menu item runs its command.

#include "app/CMy3DViewApp.h"
#include "app/RegisterDocumentMeshSDivCommands.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"
#include "interaction/QxMakeSDivSurfaceForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Expected place of one command; the enabling rules are written out in the test, as they do not
// fit one flag per row.
struct MeshSDivMenuItem {
    int id;
    std::vector<QString> path;
};

// Ten rows in three places: eight under the subdivision menu, one directly under figure editing
// and one in its submenu for mesh parts.
std::vector<MeshSDivMenuItem> meshSDivMenuItems() {
    const QString figureEdit = QStringLiteral("図形編集(&Z)");
    const QString sdiv = QStringLiteral("細分割曲面(&D)");
    return {{32862, {figureEdit}},
            {33168, {sdiv}},
            {33169, {sdiv}},
            {33176, {sdiv}},
            {33177, {sdiv}},
            {33178, {sdiv}},
            {33182, {sdiv}},
            {33691, {sdiv}},
            {33082, {figureEdit, QStringLiteral("三角形メッシュの部分(&S)")}},
            {33174, {sdiv}}};
}

// The smallest mesh that can enable the mesh commands: a single triangle, with its topology built
// before the figure receives it.
QxTriangleMeshFigure* meshSDivStartupMesh() {
    auto* mesh = new QxTriangleMeshShape;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1e-05);
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure;
    figure->setShape(mesh);
    return figure;
}

// Builds the cube's control mesh from the shared test data. The arrays are rebuilt after the faces
// are in and before the figure takes the mesh.
QxSDivSurfaceFigure* meshSDivStartupCube() {
    auto* mesh = new QxSDivSurfaceMesh(QxSDivSurfaceFigure::kTextureKindCount);
    sdivtest::buildMesh(*mesh, sdivtest::cubePositions(), sdivtest::cubeFaces());
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure;
    figure->setShape(mesh);
    return figure;
}

} // namespace

class DocumentMeshSDivCommandsTest : public MainFrameFixture {
protected:
    bool enabled(int id) { return frame->commands().state(id).enabled; }
};

TEST_F(DocumentMeshSDivCommandsTest, EveryCommandIsInItsMenuAndFollowsItsRule) {
    createFrame();
    for (const MeshSDivMenuItem& item : meshSDivMenuItems()) {
        EXPECT_TRUE(frame->commands().contains(item.id)) << item.id;
        EXPECT_NE(menuItem(item.path, item.id), nullptr) << item.id;
    }
    // Together with the loop this shows that the table covers the whole group: an eleventh
    // registered command would fail here.
    EXPECT_EQ(documentMeshSDivCommandIds().size(), meshSDivMenuItems().size());

    // Surfaces are counted rather than flagged, because 33178 needs two visible ones and the rest
    // are content with one.
    struct Case {
        const char* scene;
        bool mesh;
        int surfaces;
        bool surfacesHidden;
    };
    const Case cases[] = {
        {"empty", false, 0, false},
        {"mesh", true, 0, false},
        {"one surface", false, 1, false},
        {"two surfaces", false, 2, false},
        {"two hidden surfaces", false, 2, true},
    };
    // One document serves all five scenes, so each begins by clearing it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        document->clearDocument();
        document->resetMaterials();
        if (c.mesh)
            document->addFigure(meshSDivStartupMesh());
        for (int k = 0; k < c.surfaces; ++k) {
            QxSDivSurfaceFigure* surface = meshSDivStartupCube();
            document->addFigure(surface);
            surface->setVisible(!c.surfacesHidden);
        }
        document->updateFigureStatistics();
        // Hidden surfaces do not count: with two hidden ones shown is 0, and the expected states
        // equal those of the empty scene.
        const int shown = c.surfacesHidden ? 0 : c.surfaces;
        EXPECT_TRUE(enabled(32862)) << "always enabled";
        // Follows the triangle mesh alone; visible surfaces do not enable it.
        EXPECT_EQ(enabled(33168), c.mesh);
        for (const int id : {33169, 33176, 33177, 33182, 33691})
            EXPECT_EQ(enabled(id), shown >= 1) << id;
        // Enabled in the "two surfaces" scene only; one visible surface is not enough.
        EXPECT_EQ(enabled(33178), shown >= 2);
        // Either kind of figure will do, so these two are enabled in the scenes "mesh", "one
        // surface" and "two surfaces".
        for (const int id : {33082, 33174})
            EXPECT_EQ(enabled(id), c.mesh || shown >= 1) << id;
    }
}

TEST_F(DocumentMeshSDivCommandsTest, MenuItemSubdividesTheSelectedSurface) {
    createFrame();
    QxSDivSurfaceFigure* cube = meshSDivStartupCube();
    document->addFigure(cube);
    cube->select(true);
    document->updateFigureStatistics();
    QAction* item = menuItem({QStringLiteral("細分割曲面(&D)")}, 33176);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(menuWalk::choose(*frame, *item));
    settle();
    // One subdivision step splits each of the cube's 6 four-sided faces into 4, giving 24. The
    // count is read through the pointer from before the command, since the surface is changed in
    // place and not replaced.
    EXPECT_EQ(cube->controlMesh()->faceCount, 24);
    EXPECT_TRUE(document->undoHistory().canUndo());
    EXPECT_TRUE(prompts->messages.empty());
}

TEST(DocumentMeshSDivStartupTest, StartUpInstallsTheDialogsAndRegistersTheCommands) {
    // The template arguments name the forms whose dialogs start-up must install; the ids passed in
    // are the commands it must register.
    endToEnd::expectStartUpInstallsTheDialogsAndRegistersTheCommands<QxMakeSDivSurfaceForm,
                                                                     QxMakeMeshFromSDivSurfaceForm>(
        documentMeshSDivCommandIds());
}

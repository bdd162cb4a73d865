// The running program installs the mesh tools' windows at start-up (and
// removes them at exit). The thickness started through the view manager's
// start call opens window 490 and OK with a typed distance leaves one step
// "厚み付け" and a closed shell; the partial push opens window 491 and its
// cancel gives the mesh back unchanged; the border extension opens window
// 732 and the slit window 735; the face division picks in the real engine
// while the drawing is locked.

#include "app/CMainFrame.h"
#include "app/RegisterMeshToolWindows.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "operations/QxExtendEdgesHandler.h"
#include "operations/QxFaceDivisionHandler.h"
#include "operations/QxGiveThicknessHandler.h"
#include "operations/QxPushPartHandler.h"
#include "operations/QxSlitHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two triangles of a unit square in z = 0 facing +z.
QxTriangleMeshFigure* meshToolsStartupSquare() {
    auto* figure = new QxTriangleMeshFigure();
    auto* mesh = new QxTriangleMesh;
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0}), 1e-7);
    mesh->addTriangle(Qx3DTriangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0}), 1e-7);
    mesh->buildTopology();
    figure->setShape(mesh);
    return figure;
}

TEST(MeshToolsStartupTest, ThicknessAndPushStartWithTheirWindows) {
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    QxGiveThicknessForm::keptNormalMode() = false;
    QxPushPartForm::keptNormalMode() = false;
    EXPECT_FALSE(meshToolWindowsInstalled());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(meshToolWindowsInstalled());
        Qx3DViewManager& manager = app.mainFrame->viewManager();
        QxTriangleMeshFigure* square = meshToolsStartupSquare();
        app.document->addFigure(square);
        const int steps = app.document->undoHistory().count();

        ASSERT_TRUE(startGiveThickness(manager, {0}));
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 46);
        QDialog* thickness = endToEnd::shownDialog(QStringLiteral("490"));
        ASSERT_NE(thickness, nullptr);
        EXPECT_EQ(thickness->windowTitle(), QStringLiteral("厚み付け"));
        auto* z = thickness->findChild<Qx3DViewInputEdit*>(QStringLiteral("1024"));
        ASSERT_NE(z, nullptr);
        z->selectAll();
        QTest::keyClicks(z, QStringLiteral("2"));
        auto* ok = thickness->findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(ok, nullptr);
        ok->click();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_EQ(endToEnd::shownDialog(QStringLiteral("490")), nullptr);
        ASSERT_EQ(app.document->undoHistory().count(), steps + 1);
        std::u16string name;
        app.document->undoHistory().record(app.document->undoHistory().position())->getName(name);
        EXPECT_EQ(name, u"厚み付け");
        ASSERT_TRUE(square->getMesh()->isClosed());
        double volume = 0.0;
        Qx3DPoint centre;
        ASSERT_TRUE(computeVolume(*square->getMesh(), volume, centre));
        EXPECT_NEAR(volume, 2.0, 1e-9);

        // The push of one selected triangle: Cancel leaves the shell as it was.
        const int triangles = square->getTriangleCount();
        square->select(false);
        ASSERT_TRUE(square->selectTriangle(0, true));
        ASSERT_TRUE(startPushPart(manager, {0}));
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 47);
        QDialog* push = endToEnd::shownDialog(QStringLiteral("491"));
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(push->windowTitle(), QStringLiteral("部分押し出し"));
        EXPECT_GT(square->getTriangleCount(), triangles);
        push->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_EQ(square->getTriangleCount(), triangles);
        EXPECT_EQ(app.document->undoHistory().count(), steps + 1);

        // The border extension opens window 732 with OK disabled and the
        // undo floor set; its cancel ends it.
        app.document->addFigure(meshToolsStartupSquare());
        ASSERT_TRUE(startExtendEdges(manager, {1}));
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 66);
        EXPECT_TRUE(app.document->undoHistory().isUndoFloorActive());
        QDialog* selection = endToEnd::shownDialog(QStringLiteral("732"));
        ASSERT_NE(selection, nullptr);
        EXPECT_EQ(selection->windowTitle(), QStringLiteral("縁の押し出し"));
        auto* selectionOk = selection->findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(selectionOk, nullptr);
        EXPECT_FALSE(selectionOk->isEnabled());
        selection->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());

        // The slit on the thickened shell opens window 735.
        ASSERT_TRUE(startSlit(manager, {0}));
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 62);
        QDialog* slit = endToEnd::shownDialog(QStringLiteral("735"));
        ASSERT_NE(slit, nullptr);
        EXPECT_EQ(slit->windowTitle(), QStringLiteral("切れ目"));
        slit->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());

        // The face division on a quad: markers on its four corners; a right
        // click picks the edges in the real engine while the drawing is
        // locked (the pick runs with the frames stopped and never waits for
        // one), and a click beside every edge changes nothing.
        auto quad = sdivfig::makeQuadFigure();
        QxSDivSurfaceFigure* surface = quad.get();
        surface->select(true);
        app.document->addFigure(quad.release());
        const int quadIndex = static_cast<int>(app.document->getFigureList().size()) - 1;
        ASSERT_TRUE(startFaceDivision(manager, {quadIndex}));
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 67);
        auto* division = dynamic_cast<QxFaceDivisionHandler*>(manager.currentInteractionHandler());
        ASSERT_NE(division, nullptr);
        EXPECT_EQ(division->markerCount(), 4u);
        Qx3DView* main = manager.getMainView();
        ASSERT_NE(main, nullptr);
        QxMousePoint corner{1, 1};
        manager.lockDrawing();
        division->onRButtonDown(corner, *main);
        division->onLButtonDown(corner, *main);
        manager.unlockDrawing();
        QApplication::processEvents();
        EXPECT_EQ(surface->controlMesh()->faceCount, 1);
        EXPECT_FALSE(division->firstVertexChosen());
        division->onLButtonDblClk(corner, *main);
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());

        app.ExitInstance();
        EXPECT_FALSE(meshToolWindowsInstalled());
    }
    QxGiveThicknessForm::keptNormalMode() = false;
    QxPushPartForm::keptNormalMode() = false;
    getApplicationOptions() = savedOptions;
}

} // namespace

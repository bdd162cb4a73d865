// 3D painting on a textured subdivision surface in the running program:
// command 33007 indexes every subdivided triangle, a left drag across the
// surface in the main view paints one undoable "テクスチャの変更", and after
// Escape one Undo gives the pixels back.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSelectTextureDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/paint_startup_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>


class PaintSurfaceStartupTest : public PaintStartupFixture {};

TEST_F(PaintSurfaceStartupTest, DragOnATexturedSubdivisionSurfacePaintsOneUndoableStep) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMy3DViewDoc& document = *app.document;

    // A 64 x 64 white texture from the texture list on every face of a
    // subdivision cube [-1, 1]^3, each face mapped to the whole texture.
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    ASSERT_NE(pane, nullptr);
    pane->form().bind(app.document);
    ASSERT_TRUE(pane->form().createTexture(u"曲面", 64, 64, 0x00FFFFFFu));
    QxTexture* texture = document.getTextureList().back();
    // Drawing stays locked until the surface is complete, in the document and selected.
    app.viewManager->lockDrawing();
    auto cube = sdivfig::makeCubeFigure();
    for (QxSDivFace* face : cube->controlMesh()->faces) {
        // The array has seven slots, which start out null. Only slot 0 is filled here.
        face->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
        auto coords = std::make_unique<QxTexCoords>(4);
        // Read in pairs, the corners are (0,0), (1,0), (1,1) and (0,1), once round the whole
        // texture.
        const float u[4] = {0, 1, 1, 0};
        const float v[4] = {0, 0, 1, 1};
        std::copy(u, u + 4, coords->getU());
        std::copy(v, v + 4, coords->getV());
        const QxTexture* pointer = texture;
        // Copies the bytes of the pointer itself, not the texture, into the identifier. The
        // texture must therefore stay alive at the same address while the faces refer to it.
        std::memcpy(&coords->identifier, &pointer, sizeof pointer);
        face->texCoords[0] = std::move(coords);
    }
    // Comes after the faces have their coordinates, since the subdivided triangles are derived
    // from the control mesh.
    cube->updateSubdivision();
    // The plain pointer is taken before release() empties the owning one, and serves for the rest
    // of the test.
    QxSDivSurfaceFigure* surface = cube.get();
    document.addFigure(cube.release());
    surface->select(true);
    app.viewManager->unlockDrawing();
    document.updateFigureStatistics();
    // The three upper bounds come first, then the three lower ones. At 1.5 each way the box leaves
    // a margin round the cube's 1.
    const double box[6] = {1.5, 1.5, 1.5, -1.5, -1.5, -1.5};
    app.viewManager->fitToBox(box);
    app.viewManager->redraw(false);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The view has to be settled before the test asks its camera where the cube's middle lies on
    // the screen.
    app.viewManager->waitForDrawingIdle();
    // Without this refresh the command could keep its state from before the textured surface was
    // selected, and trigger() does nothing on a disabled action.
    app.mainFrame->updateCommandStates();

    QAction* command = app.mainFrame->action(33007);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), paintInteractionMode);
    auto* handler =
        dynamic_cast<QxPaintSessionHandler*>(app.viewManager->currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    // The index is compared with the subdivided triangles, not with the control mesh's faces, as
    // the pen must hit the surface that is drawn.
    EXPECT_EQ(handler->index().faces().size(),
              static_cast<std::size_t>(surface->getSubdividedTriangleCount()));
    EXPECT_FALSE(handler->isMoveToolEnabled());
    QWidget* tool = paintStartup::window("262");
    ASSERT_NE(tool, nullptr);

    // A left drag over the surface's middle in the active view.
    Qx3DView* view = app.viewManager->getActiveView();
    ASSERT_NE(view, nullptr);
    double cx = 0.0;
    double cy = 0.0;
    view->camera().worldToScreen(Qx3DPoint(0, 0, 0), cx, cy);
    const auto before = paintStartup::bytes(*texture);
    const int steps = document.undoHistory().count();
    // The drag starts 6 pixels left of the middle and 3 before it in y, so that the sixth step
    // lands on the middle itself.
    QxMousePoint a{static_cast<int>(cx) - 6, static_cast<int>(cy) - 3};
    handler->onLButtonDown(a, *view);
    for (int i = 1; i <= 12; ++i) {
        // The halving is in whole numbers: step 1 moves y by 0, step 6 by 3 and step 12 by 6,
        // where the button is released.
        QxMousePoint step{a.x + i, a.y + i / 2};
        handler->onMouseMove(step, *view);
        QApplication::processEvents();
    }
    QxMousePoint end{a.x + 12, a.y + 6};
    handler->onLButtonUp(end, *view);
    // Drawing must have come to rest before the history and the pixels are read.
    app.viewManager->waitForDrawingIdle();
    // Thirteen moves and button events make a single entry. Records count from 0, so the new one
    // sits at the index equal to the earlier count.
    ASSERT_EQ(document.undoHistory().count(), steps + 1);
    std::u16string name;
    document.undoHistory().record(steps)->getName(name);
    EXPECT_EQ(name, u"テクスチャの変更");
    EXPECT_NE(paintStartup::bytes(*texture), before);

    // Painting ends before the undo, so the entry has to outlast the session that made it.
    QTest::keyClick(tool, Qt::Key_Escape);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_EQ(paintStartup::bytes(*texture), before);
    // The undone entry is kept for a redo, not dropped.
    EXPECT_TRUE(document.undoHistory().canRedo());
}

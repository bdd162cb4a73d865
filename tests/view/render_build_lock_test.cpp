// The scene build and its restoration take the view manager's drawing lock:
// views keep redrawing a subdivision surface while a render raises its level
// and puts it back, never drawing from a cache being rebuilt, and end showing
// the restored surface.
#include "tests/view/view_manager_test_host.h"

#include "tests/subdivision/sdiv_figure_test_support.h"
#include "tests/view/gl_test_support.h"

#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderSceneContext.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "view/QxGLViewEngine.h"

namespace {

// Repeats a build and its undo six times while views have redraws requested, then compares the
// surface with the level and triangle count read beforehand. The context carries the scene, the
// views and the division settings into the build, and the result holds the restoration. Each round
// has to undo before the next build starts, so that every round begins at the original level.
class RenderBuildDrawingLock : public ViewManagerFixture {};

TEST_F(RenderBuildDrawingLock, ViewsKeepDrawingWhileASurfaceIsRaisedAndRestored) {
    std::unique_ptr<QxSDivSurfaceFigure> owned = sdivfig::makeCubeFigure();
    // release() empties owned below, so this raw pointer is how the test reaches the figure until
    // the end.
    QxSDivSurfaceFigure* cube = owned.get();
    document->addFigure(owned.release());
    createManager(800, 600);
    manager->setViewLayout(4);
    settle();
    const int level = cube->level;
    const std::int64_t triangles = cube->getSubdividedTriangleCount();

    QxRenderSceneContext scene;
    scene.setSpotSizeReference({0, 0, 100}, true, 1e-4, {0, 0, 0}); // tiny pixels
    QxFigureBuildContext context;
    context.scene = &scene;
    context.views = manager.get();
    context.settings.sDivSurfaceAutoDivision = true;
    // The check inside the loop expects the raised level to equal this count, 4.
    context.settings.sDivSurfaceAutoDivisionCount = 4;

    long framesBefore = 0;
    for (const auto& view : manager->views()) {
        framesBefore += view->engine->getFrameCount();
    }
    for (int round = 0; round < 6; ++round) {
        for (const auto& view : manager->views()) {
            view->engine->requestRedraw();
        }
        QxFigureBuildResult result;
        buildDocumentPrimitives(result, document->getFigureList(), context);
        ASSERT_EQ(result.getRestorationCount(), 1u);
        EXPECT_EQ(cube->level, 4);
        EXPECT_GT(result.getPrimitives().size(), static_cast<std::size_t>(triangles));
        for (const auto& view : manager->views()) {
            view->engine->requestRedraw();
        }
        // Lets queued events run while the surface is still at level 4, before the undo.
        QApplication::processEvents();
        result.undoRestorations(manager.get());
        EXPECT_EQ(cube->level, level);
    }
    // Drains the drawing left from the loop; the second wait lets the final redraws finish before
    // frames are counted.
    manager->waitForDrawingIdle();
    for (const auto& view : manager->views()) {
        view->engine->requestRedraw();
    }
    manager->waitForDrawingIdle();
    long framesAfter = 0;
    for (const auto& view : manager->views()) {
        framesAfter += view->engine->getFrameCount();
    }
    EXPECT_GT(framesAfter, framesBefore);
    EXPECT_EQ(manager->drawingLockCount(), 0);
    EXPECT_EQ(cube->level, level);
    EXPECT_EQ(cube->getSubdividedTriangleCount(), triangles);
}

} // namespace

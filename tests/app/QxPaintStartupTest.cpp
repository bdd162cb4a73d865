// The running program starts 3D painting (mode 60) from 33007: the tool
// window "三次元ペイント" and the palette show, a left drag across the
// textured cube in the main view paints one undoable "テクスチャの変更", and
// Escape in the tool window ends painting with the history floor lifted. The
// texture list (32998) is disabled while painting runs.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSelectTextureDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "interaction/QxInteractionView.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxOperationCursors.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

QWidget* paintStartupWindow(const char* id) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QString::fromLatin1(id) && top->isVisible())
            return top;
    return nullptr;
}

std::vector<std::uint8_t> paintStartupBytes(const QxTexture& texture) {
    const QxImageBuffer& image = texture.getImage();
    return {image.pixels(), image.pixels() + image.stride() * image.height()};
}

} // namespace

class PaintStartupTest : public ::testing::Test {
protected:
    PaintStartupTest()
        : home("HOME", homeFolder()), config("XDG_CONFIG_HOME", folder.file("config")),
          state("XDG_STATE_HOME", folder.file("state")), savedOptions(getApplicationOptions()) {
        QxPaintToolSettings::forgetRemembered();
    }
    ~PaintStartupTest() override {
        if (started)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
        QxPaintToolSettings::forgetRemembered();
    }
    std::string homeFolder() {
        std::filesystem::create_directories(folder.file("home"));
        return folder.file("home");
    }

    WqzTestFolder folder;
    endToEnd::ScopedEnvironment home;
    endToEnd::ScopedEnvironment config;
    endToEnd::ScopedEnvironment state;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
};

TEST_F(PaintStartupTest, CommandStartsPaintingAndADragPaintsOneUndoableStep) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    QAction* command = app.mainFrame->action(33007);
    ASSERT_NE(command, nullptr);
    app.mainFrame->updateCommandStates();
    EXPECT_FALSE(command->isEnabled()) << "no texture yet";

    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    ASSERT_NE(pane, nullptr);
    pane->form().bind(app.document);
    ASSERT_TRUE(pane->form().createTexture(u"板", 64, 64, 0x00FFFFFFu));
    QxTexture* texture = document.getTextureList().back();
    app.viewManager->lockDrawing();
    QxTriangleMeshFigure* mesh = endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 1.0, nullptr);
    // Every triangle spans the texture's lower left half.
    for (int t = 0; t < mesh->getTriangleCount(); ++t) {
        auto coords = std::make_unique<QxTriangleTexCoords>();
        coords->texture = texture;
        coords->u[1] = 1.0f;
        coords->v[2] = 1.0f;
        mesh->setTriangleTextureCoords(std::move(coords), t, 0);
    }
    document.addFigure(mesh);
    mesh->select(true);
    app.viewManager->unlockDrawing();
    document.updateFigureStatistics();
    const double cubeBox[6] = {1, 1, 1, -1, -1, -1};
    app.viewManager->fitToBox(cubeBox);
    app.viewManager->redraw(false);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    app.viewManager->waitForDrawingIdle();
    app.mainFrame->updateCommandStates();
    ASSERT_TRUE(command->isEnabled());

    if (!app.viewManager->isFramePaneVisible(6))
        app.viewManager->toggleToolWindowPane(6);
    ASSERT_TRUE(app.viewManager->isFramePaneVisible(6));
    command->trigger();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), paintInteractionMode);
    EXPECT_FALSE(app.viewManager->isFramePaneVisible(6)) << "the texture list pane hides";
    QAction* textureList = app.mainFrame->action(32998);
    ASSERT_NE(textureList, nullptr);
    app.mainFrame->updateCommandStates();
    EXPECT_FALSE(textureList->isEnabled()) << "no texture list while painting";
    QWidget* tool = paintStartupWindow("262");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("三次元ペイント"));
    EXPECT_NE(paintStartupWindow("278"), nullptr) << "the palette shows on a first start";
    auto* handler =
        dynamic_cast<QxPaintSessionHandler*>(app.viewManager->currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->index().faces().size(), static_cast<std::size_t>(mesh->getTriangleCount()));

    // A left drag over the cube's middle in the active view, which shows the
    // pen's own cursor.
    Qx3DView* view = app.viewManager->getActiveView();
    ASSERT_NE(view, nullptr);
    view->updateViewCursor();
    const QCursor* pen = operationCursorPicture(paintPenCursorId);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(view->cursor().pixmap().toImage(), pen->pixmap().toImage());
    EXPECT_EQ(view->cursor().hotSpot(), pen->hotSpot());
    double cx = 0.0;
    double cy = 0.0;
    view->camera().worldToScreen(Qx3DPoint(0, 0, 0), cx, cy);
    const auto before = paintStartupBytes(*texture);
    const int steps = document.undoHistory().count();
    QxMousePoint a{static_cast<int>(cx) - 4, static_cast<int>(cy) - 4};
    QxMousePoint b{static_cast<int>(cx) + 1, static_cast<int>(cy) + 1};
    QxMousePoint c{static_cast<int>(cx) + 4, static_cast<int>(cy) + 6};
    // The drawing threads redraw all the while the pixels change.
    handler->onLButtonDown(a, *view);
    for (int i = 0; i < 5; ++i) {
        app.viewManager->redraw(true);
        QxMousePoint step{a.x + i, a.y + i};
        handler->onMouseMove(step, *view);
        QApplication::processEvents();
    }
    handler->onMouseMove(b, *view);
    handler->onLButtonUp(c, *view);
    app.viewManager->waitForDrawingIdle();
    ASSERT_EQ(document.undoHistory().count(), steps + 1);
    std::u16string name;
    document.undoHistory().record(steps)->getName(name);
    EXPECT_EQ(name, u"テクスチャの変更");
    EXPECT_NE(paintStartupBytes(*texture), before);

    // Escape ends painting; Undo then gives the pixels back.
    QTest::keyClick(tool, Qt::Key_Escape);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_FALSE(document.undoHistory().isUndoFloorActive());
    app.mainFrame->updateCommandStates();
    EXPECT_TRUE(textureList->isEnabled());
    QApplication::processEvents();
    EXPECT_EQ(paintStartupWindow("262"), nullptr);
    EXPECT_EQ(paintStartupWindow("278"), nullptr);
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_EQ(paintStartupBytes(*texture), before);
}

// The running program starts 3D painting (mode 60) from 33007: the tool
// window "三次元ペイント" and the palette show, a left drag across the
// textured cube in the main view paints one undoable "テクスチャの変更", and
// Escape in the tool window ends painting with the history floor lifted. The
// texture list (32998) is disabled while painting runs. The 2D paint frame
// paints, copies, pastes and loads; the paint texture list chooses its
// texture.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSelectTextureDlg.h"
#include "app/dialogs/Qx3DPaintBitmapPaintFrame.h"
#include "app/dialogs/QxPaintTextureListDlg.h"
#include "app/dialogs/QxPaintToolDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "interaction/QxInteractionView.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/paint_startup_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxOperationCursors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>


class PaintStartupTest : public PaintStartupFixture {
protected:
    // A 64 x 64 white texture made through the texture list, on a selected
    // cube in the fitted views; 33007's state updated. Null on failure.
    QxTexture* addTexturedCube() {
        CMy3DViewDoc& document = *app.document;
        auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
        if (pane == nullptr)
            return nullptr;
        pane->form().bind(app.document);
        if (!pane->form().createTexture(u"板", 64, 64, 0x00FFFFFFu))
            return nullptr;
        QxTexture* texture = document.getTextureList().back();
        app.viewManager->lockDrawing();
        cube = endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 1.0, nullptr);
        // Every triangle spans the texture's lower left half.
        for (int t = 0; t < cube->getTriangleCount(); ++t) {
            auto coords = std::make_unique<QxTriangleTexCoords>();
            coords->texture = texture;
            coords->u[1] = 1.0f;
            coords->v[2] = 1.0f;
            cube->setTriangleTextureCoords(std::move(coords), t, 0);
        }
        document.addFigure(cube);
        cube->select(true);
        app.viewManager->unlockDrawing();
        document.updateFigureStatistics();
        const double cubeBox[6] = {1, 1, 1, -1, -1, -1};
        app.viewManager->fitToBox(cubeBox);
        app.viewManager->redraw(false);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        app.viewManager->waitForDrawingIdle();
        app.mainFrame->updateCommandStates();
        return texture;
    }

    QxTriangleMeshFigure* cube = nullptr;
};

TEST_F(PaintStartupTest, CommandStartsPaintingAndADragPaintsOneUndoableStep) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    QAction* command = app.mainFrame->action(33007);
    ASSERT_NE(command, nullptr);
    app.mainFrame->updateCommandStates();
    EXPECT_FALSE(command->isEnabled()) << "no texture yet";
    QxTexture* texture = addTexturedCube();
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(command->isEnabled());
    QxTriangleMeshFigure* mesh = cube;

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
    QWidget* tool = paintStartup::window("262");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("三次元ペイント"));
    EXPECT_NE(paintStartup::window("278"), nullptr) << "the palette shows on a first start";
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
    const auto before = paintStartup::bytes(*texture);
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
    EXPECT_NE(paintStartup::bytes(*texture), before);

    // Escape ends painting; Undo then gives the pixels back.
    QTest::keyClick(tool, Qt::Key_Escape);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_FALSE(document.undoHistory().isUndoFloorActive());
    app.mainFrame->updateCommandStates();
    EXPECT_TRUE(textureList->isEnabled());
    QApplication::processEvents();
    EXPECT_EQ(paintStartup::window("262"), nullptr);
    EXPECT_EQ(paintStartup::window("278"), nullptr);
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_EQ(paintStartup::bytes(*texture), before);
}

// "ペイント画面表示" shows the 2D paint frame on the document's first
// texture: a click paints one undoable entry, the undo repaints the frame,
// copy and paste give the same pixels back as one entry without transparency,
// loading a file keeps the texture's name, closing hides it.
// The clipboard is the display's: the test has it to itself.
class PaintFrameExclusiveDisplayTest : public PaintStartupTest {};

TEST_F(PaintFrameExclusiveDisplayTest, PaintFramePaintsCopiesPastesAndLoads) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    QxTexture* texture = addTexturedCube();
    ASSERT_NE(texture, nullptr);
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    ASSERT_TRUE(pane->form().createTexture(u"布", 32, 32, 0x00808080u));
    app.mainFrame->action(33007)->trigger();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), paintInteractionMode);
    auto* tool = qobject_cast<QxPaintToolDlg*>(paintStartup::window("262"));
    ASSERT_NE(tool, nullptr);

    // "テクスチャ一覧表示" lists the textures; choosing one shows it in the frame.
    auto* showList = tool->findChild<QCheckBox*>(QStringLiteral("1366"));
    ASSERT_NE(showList, nullptr);
    ASSERT_TRUE(showList->isEnabled());
    showList->click();
    QxPaintTextureListDlg* list = tool->textureListWindow();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->list()->count(), 2);
    EXPECT_EQ(list->list()->item(1)->text(), QStringLiteral("布"));
    EXPECT_EQ(list->list()->currentRow(), 0);
    list->list()->setCurrentRow(1);
    ASSERT_NE(tool->paintFrame(), nullptr);
    EXPECT_EQ(tool->paintFrame()->windowTitle(), QStringLiteral("布"));
    EXPECT_FALSE(tool->paintFrame()->isVisible()) << "made, not shown";
    list->list()->setCurrentRow(0);
    list->close();
    EXPECT_FALSE(showList->isChecked());
    auto* show = tool->findChild<QCheckBox*>(QStringLiteral("1367"));
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->isEnabled());
    show->click();
    Qx3DPaintBitmapPaintFrame* frame = tool->paintFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("板"));
    EXPECT_EQ(frame->width(), 2 * tool->width() / 3);
    EXPECT_TRUE(frame->form().isAutomatic());

    // 800 %: the frame scrolls; 100 % shows the 64 x 64 picture centred.
    frame->action(33015)->trigger();
    EXPECT_GT(frame->canvas()->horizontalScrollBar()->maximum(), 0);
    frame->action(33012)->trigger();
    EXPECT_TRUE(frame->action(33012)->isChecked());
    EXPECT_FALSE(frame->action(33015)->isChecked());
    EXPECT_FALSE(frame->action(33020)->isChecked());
    QApplication::processEvents();

    // A left click with the pen at pixel column 5, top-down row 6.
    auto* session = dynamic_cast<QxPaintSessionHandler*>(app.viewManager->currentInteractionHandler());
    ASSERT_NE(session, nullptr);
    session->palette().setColor(0x000000FFu, true);
    const QPoint at(frame->form().originX() + 5, frame->form().originY() + 6);
    const auto before = paintStartup::bytes(*texture);
    const int steps = document.undoHistory().count();
    QTest::mouseClick(frame->canvas()->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(document.undoHistory().count(), steps + 1);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(texture->getImage().getPixel(5, 64 - 6 - 1, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_EQ(paintStartup::bytes(*texture), before);

    // Copy, then paste: the same pixels, one more entry, no alpha plane.
    texture->getImage().setPixel(1, 2, 10, 20, 30);
    texture->setImage(QxGrayImage(64, 64));
    ASSERT_TRUE(texture->hasAlpha());
    const auto painted = paintStartup::bytes(*texture);
    frame->action(33010)->trigger();
    ASSERT_TRUE(frame->canPaste());
    ASSERT_FALSE(QApplication::clipboard()->image().isNull());
    ASSERT_EQ(QApplication::clipboard()->image().width(), 64);
    const int beforePaste = document.undoHistory().count();
    frame->action(33016)->trigger();
    EXPECT_EQ(document.undoHistory().count(), beforePaste) << "the undone click's entry goes";
    EXPECT_EQ(paintStartup::bytes(*texture), painted);
    EXPECT_FALSE(texture->hasAlpha());

    // Loading a file: its pixels, the texture's own name.
    const std::string picture = folder.file("load.bmp");
    QxImageBuffer small(8, 4);
    small.fillRect(0, 0, 7, 3, 200, 100, 50);
    writeImageFile(picture, small, QxGrayImage(), false);
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) {
                dialogTest::chooseFile(*dialog, QString::fromStdString(picture));
                static_cast<QDialog*>(dialog)->accept();
            }
    });
    frame->action(33008)->trigger();
    EXPECT_EQ(texture->getImage().width(), 8);
    EXPECT_EQ(texture->name, u"板");
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("板"));

    // The close box hides the frame and clears the check.
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(show->isChecked());
    QTest::keyClick(tool, Qt::Key_Escape);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
}

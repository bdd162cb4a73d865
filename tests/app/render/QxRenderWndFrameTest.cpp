// The render window on screen: its chrome, its commands and their states
// before, during and after a render, the panes, closing, and the image
// files it writes.

#include "app/render/QxRenderImageView.h"
#include "app/render/QxRenderWndDialogs.h"
#include "app/render/QxRenderWndEndMessagePane.h"
#include "app/render/QxRenderWndProgressPane.h"
#include "document/QxOutOfMemory.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMemoryBudget.h"
#include "materials/textures/QxImageFile.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderInstance.h"
#include "render/engine/QxRenderScene.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/render/render_frame_fixture.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Frame = QxRenderWndFrame;

// Reads the command ids back from the actions' object names, leaving out separators. A name that
// is not a number gives 0 and so shows up as a mismatch. The order is kept, so comparing two lists
// checks the sequence of the items as well.
std::vector<int> actionIds(const QList<QAction*>& actions) {
    std::vector<int> ids;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            ids.push_back(action->objectName().toInt());
    return ids;
}

// The window starts hidden. Tests that measure its size or click in it show it first and wait
// until it is exposed, because its layout is not settled before that. Tests that run commands and
// look at images or files can leave it hidden.
class RenderWndFrameTest : public RenderFrameFixture {};

TEST_F(RenderWndFrameTest, WindowHasItsTitleColourMenusToolBarAndStatusBar) {
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->parentWidget(), mainFrame.get());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("レンダリング"));
    EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(100, 100, 100));
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(manager->toolWindows().render, frame);
    EXPECT_EQ(manager->renderWindow(), &core());

    const QStringList titles = {QStringLiteral("ファイル"), QStringLiteral("編集"),
                                QStringLiteral("表示"), QStringLiteral("操作"),
                                QStringLiteral("設定")};
    // One list for each menu, in the order of titles. The order inside a list counts too: 33024
    // stands before 33023.
    const std::vector<std::vector<int>> items = {
        {32866, 33184, 33185}, {32969}, {33021, 33022, 33024, 33023, 33025, 33026},
        {32869, 32973, 32966}, {32867, 32870}};
    const QList<QAction*> top = frame->menuBar()->actions();
    ASSERT_EQ(top.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(top[i]->text(), titles[i]);
        EXPECT_EQ(actionIds(frame->renderMenu(i)->actions()), items[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(frame->commandAction(32866)->text(), QStringLiteral("画像の保存..."));
    EXPECT_EQ(frame->commandAction(32969)->text(), QStringLiteral("画像をクリップボードにコピー"));
    EXPECT_EQ(frame->commandAction(32869)->text(), QStringLiteral("レンダリング"));
    EXPECT_EQ(frame->commandAction(32870)->text(), QStringLiteral("レンダリングの設定..."));

    // The tool bar: the commands of menus 0, 1, 3 and 4, each with its icon;
    // no action has a status tip.
    EXPECT_EQ(frame->renderToolBar()->objectName(), QStringLiteral("180"));
    EXPECT_EQ(actionIds(frame->renderToolBar()->actions()),
              (std::vector<int>{32866, 33184, 33185, 32969, 32869, 32973, 32966, 32867, 32870}));
    for (QAction* action : frame->renderToolBar()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        }
    }
    for (int id : {32866, 32969, 33021, 32869, 32867})
        EXPECT_TRUE(frame->commandAction(id)->statusTip().isEmpty());

    // The pattern is anchored at the start of the name, so labels in the status bar with other
    // names are not counted as panes.
    const QList<QLabel*> panes = frame->statusBar()->findChildren<QLabel*>(
        QRegularExpression(QStringLiteral("^statusPane")));
    EXPECT_EQ(panes.size(), 3);
    EXPECT_GE(frame->statusBar()->findChild<QLabel*>(QStringLiteral("statusPane0"))->minimumWidth(),
              150);

    // The panes dock at the bottom without title bars, hidden.
    for (QDockWidget* dock : {frame->progressDock(), frame->endMessageDock()}) {
        EXPECT_EQ(frame->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
        // An empty widget in place of the title bar.
        ASSERT_NE(dock->titleBarWidget(), nullptr);
        EXPECT_TRUE(dock->titleBarWidget()->children().isEmpty());
        EXPECT_EQ(dock->features(), QDockWidget::NoDockWidgetFeatures);
        EXPECT_FALSE(dock->isVisibleTo(frame));
    }
    EXPECT_EQ(frame->progressDock()->objectName(), QStringLiteral("progress"));
    EXPECT_EQ(frame->endMessageDock()->objectName(), QStringLiteral("message"));
    // The window can never be made narrower than the progress pane wants to be, so the pane's
    // buttons stay in reach while a render runs.
    EXPECT_EQ(frame->minimumWidth(), frame->progressPane()->sizeHint().width());
}

TEST_F(RenderWndFrameTest, ClosingOnlyHidesTheWindow) {
    // A QPointer turns null when its object is destroyed. If closing deleted the window, the check
    // below would fail cleanly instead of using a dangling pointer.
    QPointer<Frame> alive(frame);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_TRUE(frame->isShown());
    frame->close();
    QApplication::processEvents();
    ASSERT_TRUE(alive);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->isShown());
    frame->show();
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(RenderWndFrameTest, NewImageSizeFitsTheWindowAroundTheImage) {
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Two sizes in a row show that the window follows each change and not just the first. The
    // client area is one pixel larger than the image on both sides, so 320 × 200 needs 321 × 201.
    for (const QSize size : {QSize(320, 200), QSize(400, 300)}) {
        ASSERT_EQ(core().setImageSize(size.width(), size.height(), false, false),
                  QxImageSizeResult::Changed);
        EXPECT_EQ(manager->renderSettings().imageWidth, size.width());
        const QSize expected = size + QSize(1, 1);
        // The resize takes effect through events, so the area is polled until it matches. On a
        // timeout the message shows the area actually reached.
        EXPECT_TRUE(endToEnd::processEventsUntil(
            [&] { return frame->imageView()->clientArea() == expected; }))
            << frame->imageView()->clientArea().width() << " x "
            << frame->imageView()->clientArea().height();
    }
}

TEST_F(RenderWndFrameTest, CommandsAreDisabledWhileARenderRunsAndTheEndMessageFollows) {
    // Keeps the render from finishing until release is set, which leaves time to look at the
    // states in between.
    hold.store(true);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const int heightBefore = frame->height();
    startRenderAndWaitUntilRunning();

    EXPECT_TRUE(frame->progressDock()->isVisibleTo(frame));
    // The window grows by the pane's extent instead of taking the room from the image.
    EXPECT_EQ(frame->height(), heightBefore + frame->paneExtent(frame->progressDock()));
    // Menus 0, 1, 3 and 4 are switched off as a whole. Menu 2, which holds the zoom commands,
    // stays usable because changing the view does not disturb the render.
    for (const int index : {0, 1, 3, 4})
        EXPECT_FALSE(frame->renderMenu(index)->menuAction()->isEnabled()) << index;
    EXPECT_TRUE(frame->renderMenu(2)->menuAction()->isEnabled());
    // The actions have their own enabled state apart from their menus' and are shared with the
    // tool bar, so they are refreshed and checked one by one.
    frame->updateCommandStates();
    for (const int id : {32866, 32867, 32870, 32966, 32969, 32973, 33184, 33185, 32869})
        EXPECT_FALSE(frame->commandAction(id)->isEnabled()) << id;
    EXPECT_TRUE(frame->commandAction(33022)->isEnabled());
    EXPECT_FALSE(commandsEnabled);
    EXPECT_FALSE(mainFrame->isEnabled());
    // The main window is this window's parent and is disabled, yet this window must accept input:
    // the pause and stop buttons are in its progress pane.
    EXPECT_TRUE(frame->isEnabled()) << "the render window stays usable";
    // Automatic saving is suspended for the length of the render and must be running again
    // afterwards.
    EXPECT_FALSE(autoSaveRunning);

    release.store(true);
    ASSERT_TRUE(waitForRenderEnd());
    QApplication::processEvents();
    EXPECT_FALSE(frame->progressDock()->isVisibleTo(frame));
    ASSERT_TRUE(frame->endMessageDock()->isVisibleTo(frame));
    EXPECT_TRUE(frame->endMessagePane()->message().starts_with(u"レンダリング終了："));
    // Measured from the height before the render: the progress pane's share must be given back
    // before the end pane adds its own, or the window would grow with every render.
    EXPECT_EQ(frame->height(), heightBefore + frame->paneExtent(frame->endMessageDock()));
    // 32867 and 32870 are missing here, although they were in the list of disabled commands.
    // Whether they come back depends on the dialogs being installed, which a separate test covers.
    for (const int id : {32866, 32966, 32969, 32973, 33184, 33185, 32869})
        EXPECT_TRUE(frame->commandAction(id)->isEnabled()) << id;
    EXPECT_TRUE(commandsEnabled);
    EXPECT_TRUE(mainFrame->isEnabled());
    EXPECT_TRUE(autoSaveRunning);
    EXPECT_EQ(mainFrame->windowTitle(), QStringLiteral("無題 - KalvenModeller"));

    // "閉じる" gives the pane's height back.
    QTest::mouseClick(frame->endMessagePane()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(endToEnd::processEventsUntil(
        [&] { return !frame->endMessageDock()->isVisibleTo(frame); }));
    EXPECT_EQ(frame->height(), heightBefore);
}

TEST_F(RenderWndFrameTest, StopWhilePausedEndsWithoutEndMessage) {
    // release is never set in this test, so the render can end through the stop button alone.
    hold.store(true);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const int heightBefore = frame->height();
    startRenderAndWaitUntilRunning();
    QxRenderWnd_RenderingProgressDlg& pane = *frame->progressPane();
    // The same button pauses and resumes, and its text names what the next click will do.
    QTest::mouseClick(pane.pauseButton(), Qt::LeftButton);
    EXPECT_EQ(pane.pauseButton()->text(), QStringLiteral("再開"));
    EXPECT_TRUE(core().paused);
    // Stopping has to wake a paused render. If the pause held on, the wait below would not see the
    // render end.
    QTest::mouseClick(pane.stopButton(), Qt::LeftButton);
    // Read directly after the click, before further events are handled, because this text stands
    // for the short time between the request and the end of the render.
    EXPECT_EQ(frame->statusPaneText(0), QStringLiteral("終了中..."));
    ASSERT_TRUE(waitForRenderEnd());
    QApplication::processEvents();
    // A render that was stopped is not counted, and it brings up no end message either.
    EXPECT_EQ(renders.load(), 0);
    EXPECT_FALSE(frame->progressDock()->isVisibleTo(frame));
    EXPECT_FALSE(frame->endMessageDock()->isVisibleTo(frame));
    // The pause is undone along with the render, so the next one starts with the button in its
    // first state.
    EXPECT_EQ(pane.pauseButton()->text(), QStringLiteral("一時停止"));
    EXPECT_EQ(frame->height(), heightBefore);
    EXPECT_TRUE(mainFrame->isEnabled());
    EXPECT_TRUE(commandsEnabled);
}

TEST_F(RenderWndFrameTest, ClosingDuringARenderStopsItAndHidesTheWindowAfter) {
    hold.store(true);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    startRenderAndWaitUntilRunning();
    frame->close();
    // close() asks the render to stop and returns without waiting for it. The window is hidden
    // later, when the render has ended, which is why its visibility is polled below.
    EXPECT_TRUE(core().stopRequested.load());
    ASSERT_TRUE(waitForRenderEnd());
    EXPECT_TRUE(endToEnd::processEventsUntil([&] { return !frame->isVisible(); }));
    EXPECT_FALSE(frame->endMessageDock()->isVisibleTo(frame));
}

TEST_F(RenderWndFrameTest, CopyNeedsBothSidesWithinTheClipboardLimit) {
    const struct {
        int width;
        int height;
        bool enabled;
    } cases[] = {{2048, 10, true}, {2049, 10, false}, {10, 2049, false}};
    // The limit of 2048 is inclusive and applies to each side, not to the number of pixels: 2049 ×
    // 10 is a small image and is still refused.
    for (const auto& c : cases) {
        ASSERT_EQ(core().setImageSize(c.width, c.height, false, false), QxImageSizeResult::Changed);
        frame->updateCommandStates();
        EXPECT_EQ(frame->commandAction(32969)->isEnabled(), c.enabled) << c.width << "x" << c.height;
    }
}

TEST_F(RenderWndFrameTest, SaveImageWritesTheColourWithItsAlphaPlane) {
    core().setImageSize(6, 4, false, false);
    fill[0] = 10;
    fill[1] = 20;
    fill[2] = 30;
    fillAlpha = 0.5f;
    frame->runCommand(Frame::renderCommand);
    ASSERT_TRUE(waitForRenderEnd());
    ASSERT_EQ(renders.load(), 1);

    manager->renderSettings().preserveAlphaImage = true;
    // The stored extension picks the filter that the file dialog opens with. After a save it is
    // replaced by the extension of the chosen path, here ".png".
    core().defaultFileExtension = u".TIF";
    const std::string path = folder.file("picture.png");
    chosenPath = path;
    frame->runCommand(Frame::saveImageCommand);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filterIndex, 5) << "the extension is compared without case";
    EXPECT_EQ(requests[0].startFolder, "/start/");
    // The folder of the chosen file is kept for the next dialog, with its trailing slash.
    EXPECT_EQ(lastFolder, folder.path() + "/");
    EXPECT_EQ(core().defaultFileExtension, u".png");
    EXPECT_TRUE(errors.empty());

    QxImageBuffer image;
    QxGrayImage alpha;
    readImageFile(path, image, alpha);
    ASSERT_EQ(image.width(), 6);
    ASSERT_EQ(image.height(), 4);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(image.getPixel(2, 1, r, g, b));
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
    ASSERT_EQ(alpha.width(), 6);
    // Column 2 of row 1. A row begins at a multiple of the stride, so the index is the stride plus
    // 2. 0.5 × 255.99 is 127.995, which is cut to 127 and not rounded to 128.
    EXPECT_EQ(alpha.pixels()[alpha.stride() + 2], 127) << "floor(0.5 × 255.99)";

    // Without the switch no plane is written: the file reads back opaque.
    // (A read leaves the alpha target alone when the file carries none.)
    manager->renderSettings().preserveAlphaImage = false;
    frame->runCommand(Frame::saveImageCommand);
    EXPECT_TRUE(errors.empty());
    // A fresh target is needed: alpha still holds 127 from the first read, and a file without a
    // plane would leave that value standing.
    QxGrayImage noAlpha;
    readImageFile(path, image, noAlpha);
    EXPECT_TRUE(noAlpha.isEmpty() || noAlpha.pixels()[noAlpha.stride() + 2] == 255);
}

TEST_F(RenderWndFrameTest, MaskAndDepthAreSavedAsGreyImages) {
    // Four columns give one pixel for each of the depths 1 to 4, so the first and last columns are
    // the nearest and the farthest.
    core().setImageSize(4, 2, false, false);
    fillAlpha = 1.0f;
    frame->runCommand(Frame::renderCommand);
    ASSERT_TRUE(waitForRenderEnd());

    const std::string mask = folder.file("mask.bmp");
    chosenPath = mask;
    frame->runCommand(Frame::saveMaskCommand);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].defaultExtension, u"bmp");
    QxImageBuffer image;
    QxGrayImage alpha;
    readImageFile(mask, image, alpha);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(image.getPixel(1, 0, r, g, b));
    // An alpha of 1 becomes white. The three channels are equal because the mask is written as an
    // ordinary colour picture in grey.
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));

    // Depths 1 … 4 across each row: nearest 1, farthest 255.
    const std::string depth = folder.file("depth.png");
    chosenPath = depth;
    frame->runCommand(Frame::saveDepthCommand);
    // The buffers are used again from the mask, where each channel checked was 255. The 1 expected
    // in the first column therefore has to come from the new file.
    readImageFile(depth, image, alpha);
    ASSERT_TRUE(image.getPixel(0, 0, r, g, b));
    EXPECT_EQ(r, 1);
    ASSERT_TRUE(image.getPixel(3, 0, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RenderWndFrameTest, WriterFailureIsShownAndCancelWritesNothing) {
    // No writer exists for this extension, so the save fails after the path has been chosen.
    chosenPath = folder.file("picture.xyz");
    frame->runCommand(Frame::saveImageCommand);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], u"この形式では書き出せません。");
    // An empty path is the answer of a cancelled file dialog. The command must end there without
    // adding an error, so the count stays at 1.
    chosenPath.reset();
    frame->runCommand(Frame::saveMaskCommand);
    EXPECT_EQ(errors.size(), 1u);
    // The folder was remembered although the write into it failed, and the cancelled dialog has
    // not changed it.
    EXPECT_EQ(lastFolder, folder.path() + "/");
}

TEST_F(RenderWndFrameTest, SavesThatTheMemoryBudgetCannotHoldAreRefusedAndKeepTheOldFile) {
    // 1000 x 800: an alpha plane of 800 KB, a mask or depth picture of
    // 2.4 MB, and what each file's coder takes.
    ASSERT_EQ(core().setImageSize(1000, 800, false, false), QxImageSizeResult::Changed);
    manager->renderSettings().preserveAlphaImage = true;
    // A command and the file it writes. The extension decides which coder runs, so the same save
    // command appears twice, once for each format.
    struct Case {
        int command;
        const char* file;
    };
    const Case cases[] = {{Frame::saveImageCommand, "picture.png"},
                          {Frame::saveImageCommand, "picture.gif"},
                          {Frame::saveMaskCommand, "mask.bmp"},
                          {Frame::saveDepthCommand, "depth.tif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.file(c.file);
        {
            // Known text takes the place of an earlier picture. It must survive the refused save,
            // so the command may not open or truncate the file before it knows that the memory is
            // there.
            std::ofstream old(path, std::ios::binary | std::ios::trunc);
            old << "the old file";
        }
        chosenPath = path;
        errors.clear();
        {
            // The budget is 1,048,576 bytes until the end of the block. A mask or depth picture of
            // 2,400,000 bytes exceeds it alone. The alpha plane of 800,000 bytes would fit, so the
            // image saves are refused only if the coder's own memory is counted too.
            const QxMemoryBudget::ScopedAvailable little(std::uint64_t{1} << 20);
            frame->runCommand(c.command);
        }
        ASSERT_EQ(errors.size(), 1u);
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test. The amount that follows depends on the format and is not compared.
        EXPECT_EQ(errors[0].rfind(u"メモリが不足しています。必要なメモリは ", 0), 0u);
        std::ifstream kept(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
                  "the old file");
        // With room it is written.
        errors.clear();
        {
            // 200 MB is enough for each of the four cases. The same command now has to replace the
            // old text with a picture that can be read back.
            const QxMemoryBudget::ScopedAvailable room(std::uint64_t{200} << 20);
            frame->runCommand(c.command);
        }
        EXPECT_TRUE(errors.empty());
        QxImageBuffer image;
        QxGrayImage alpha;
        readImageFile(path, image, alpha);
        EXPECT_EQ(image.width(), 1000);
    }
}

// The render command over a document whose scene the memory budget cannot
// hold: the program's own render procedure stops before building it and the
// window says why; with room the same command renders.
TEST_F(RenderWndFrameTest, ARenderWhoseSceneTheBudgetCannotHoldSaysSo) {
    // The grid spans −1.5 to 1.5 in x and −1.2 to 1.2 in z. The term (i * j) % 5 gives heights
    // from 0 to 0.04, so the surface is not flat.
    constexpr int side = 200;
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(makeGrid(side, [](int i, int j) {
        return Qx3DPoint(-1.5 + 3.0 * i / (side - 1), 0.01 * ((i * j) % 5),
                         -1.2 + 2.4 * j / (side - 1));
    }));
    document->addFigure(mesh);
    // Counts what the document will need without building it. The budgets below are derived from
    // this count, not from fixed numbers, so they follow the scene's real cost.
    const QxExpectedPrimitives expected =
        expectDocumentPrimitives(document->getFigureList(), QxFigureBuildContext{});
    const std::uint64_t scene = QxRenderScene::buildPeakBytes(expected.counts, true);
    core().setImageSize(32, 24, false, false);
    // Null removes the fixture's own render procedure, so the command goes through the program's
    // real one.
    core().setRenderProcedure(nullptr);
    {
        // One byte less than building the scene takes at its peak, the tightest budget that must
        // still be refused.
        const QxMemoryBudget::ScopedAvailable little(scene - 1);
        frame->runCommand(Frame::renderCommand);
        // The wait belongs inside the block: the small budget must stay in force until the render
        // has ended, or the render could see the normal one again.
        ASSERT_TRUE(waitForRenderEnd());
    }
    EXPECT_EQ(errors, std::vector<std::u16string>{outOfMemoryMessage});
    // The refusal ends like any other render, so the main window must be usable again.
    EXPECT_TRUE(mainFrame->isEnabled());
    errors.clear();
    {
        // The primitives and the scene made from them exist at the same time, so the room has to
        // cover the sum of both.
        const QxMemoryBudget::ScopedAvailable room(expected.buildBytes + scene);
        frame->runCommand(Frame::renderCommand);
        ASSERT_TRUE(waitForRenderEnd());
    }
    EXPECT_TRUE(errors.empty());
}

// The render command over a part whose definition's instance scene the
// memory budget cannot hold, made of a subdivision surface at the level the
// render chooses (which the figures cannot count beforehand): the render
// stops before building that scene and the window says why; with room the
// same command renders.
TEST_F(RenderWndFrameTest, ARenderWhosePartInstanceTheBudgetCannotHoldSaysSo) {
    // 40 x 40 quads, 32 triangles each at level 1.
    constexpr int side = 41;
    // 41 × 41 points make 1681 corners for 40 × 40 = 1600 quads.
    std::vector<Qx3DPoint> points;
    std::vector<std::vector<std::int32_t>> faces;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            points.emplace_back(-1.5 + 3.0 * i / (side - 1), 0.0, -1.2 + 2.4 * j / (side - 1));
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            // The index of the quad's first corner; the others are its neighbour in the row and
            // the two points one row further on. For j = 1 and i = 2 it is 43, and the face is 43,
            // 44, 85, 84.
            const std::int32_t a = j * side + i;
            faces.push_back({a, a + 1, a + side + 1, a + side});
        }
    auto control = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    // The third argument has one entry for each face, its number of corners, which is 4
    // throughout. The flat list of faces could not be split up without it.
    ASSERT_TRUE(control->build(points, faces, std::vector<std::int32_t>(faces.size(), 4), {}, {}));
    control->rebuildArrays();
    auto* surface = new QxSDivSurfaceFigure();
    // The surface takes over the mesh, so the unique_ptr gives it up here and must not be used
    // afterwards.
    surface->setShape(control.release());
    surface->level = 1;
    auto* part = new QxPart();
    part->setFigures({surface}, true);
    document->getPartList().push_back(part);
    auto* placed = new QxPartFigure(new QxPartReference(part));
    document->addFigure(placed);
    manager->renderSettings().sDivSurfaceAutoDivisionCount = 1;

    QxFigureBuildContext context;
    // The same level as in the manager's settings. If the two differed, the proxies counted here
    // would not be those the render makes, and the budgets below would be wrong.
    context.settings.sDivSurfaceAutoDivisionCount = 1;
    std::uint64_t proxies = 0;
    {
        // A trial build, made to learn the number of proxies in the part's instance. The result is
        // dropped at the end of the block, and its undo is run before that.
        QxFigureBuildResult made;
        buildDocumentPrimitives(made, {placed}, context);
        ASSERT_NE(made.findInstance(part), nullptr);
        proxies = made.findInstance(part)->getProxyCount();
        made.undoRestorations(nullptr);
    }
    // 32 triangles for each of the 40 × 40 quads: 51,200 proxies.
    EXPECT_EQ(proxies, std::uint64_t{32 * (side - 1) * (side - 1)});
    const QxExpectedPrimitives expected =
        expectDocumentPrimitives(document->getFigureList(), context);
    EXPECT_EQ(expected.counts.total(), 1u) << "the part primitive; its surface counts nothing";
    // What the render can work out before it starts. The part counts as a single primitive, so
    // this sum is small and contains nothing of the surface inside it.
    const std::uint64_t checked =
        expected.buildBytes + QxRenderScene::buildPeakBytes(expected.counts, true);
    const std::uint64_t instance = QxRenderScene::buildPeakBytes({0, 0, proxies}, false);
    // The test rests on this order. If the countable part were not smaller than the instance
    // scene, the budget below could hold both and nothing would be refused.
    ASSERT_LT(checked, instance);
    core().setImageSize(32, 24, false, false);
    core().setRenderProcedure(nullptr);
    {
        // Just enough for the first check to pass, so the render gets as far as the part's
        // instance and must be stopped there, by a second check.
        const QxMemoryBudget::ScopedAvailable little(checked);
        frame->runCommand(Frame::renderCommand);
        ASSERT_TRUE(waitForRenderEnd());
    }
    EXPECT_EQ(errors, std::vector<std::u16string>{outOfMemoryMessage});
    EXPECT_TRUE(mainFrame->isEnabled());
    errors.clear();
    {
        // The instance scene is the larger need, so a budget of its size satisfies the earlier
        // check as well.
        const QxMemoryBudget::ScopedAvailable room(instance);
        frame->runCommand(Frame::renderCommand);
        ASSERT_TRUE(waitForRenderEnd());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(RenderWndFrameTest, ZoomAutoFitAndPartialModeShowTheirCheckMarks) {
    frame->runCommand(Frame::zoom200Command);
    frame->updateCommandStates();
    EXPECT_TRUE(frame->commandAction(33023)->isChecked());
    EXPECT_FALSE(frame->commandAction(33024)->isChecked());
    EXPECT_DOUBLE_EQ(core().imageLayout().zoom, 2.0);
    frame->runCommand(Frame::autoFitCommand);
    // Read without another updateCommandStates(): running a view command has to refresh the check
    // marks itself.
    EXPECT_TRUE(frame->commandAction(33021)->isChecked());
    EXPECT_FALSE(frame->commandAction(33022)->isChecked()) << "no zoom mark while fitting";
    // Choosing a fixed zoom also ends the automatic fit, so its mark moves from 33021 to 33024.
    frame->runCommand(Frame::zoom100Command);
    EXPECT_FALSE(frame->commandAction(33021)->isChecked());
    EXPECT_TRUE(frame->commandAction(33024)->isChecked());

    EXPECT_FALSE(frame->commandAction(32973)->isChecked());
    frame->runCommand(Frame::partialRenderCommand);
    EXPECT_TRUE(frame->commandAction(32973)->isChecked());
    // Qt::BitmapCursor is the shape Qt reports for a cursor with a picture of its own, so partial
    // mode is seen to replace the standard arrow.
    EXPECT_EQ(frame->imageView()->viewport()->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(RenderWndFrameTest, ClearFillsTheImageBlack) {
    core().setImageSize(3, 3, false, false);
    frame->runCommand(Frame::renderCommand);
    ASSERT_TRUE(waitForRenderEnd());
    frame->runCommand(Frame::clearImageCommand);
    // The values start at 1, so a read that wrote nothing could not pass as black. The sum is
    // formed as int and cannot wrap, so 0 means that all three channels are 0.
    std::uint8_t r = 1, g = 1, b = 1;
    ASSERT_TRUE(core().colorImage().getPixel(1, 1, r, g, b));
    EXPECT_EQ(r + g + b, 0);
    // The display image is separate from the colour image. Clearing one without the other would
    // leave the old picture on screen or in the next saved file.
    ASSERT_TRUE(core().displayImage().getPixel(1, 1, r, g, b));
    EXPECT_EQ(r + g + b, 0);
}

// Answers for the user without opening a dialog. It records what the window passed in and returns
// what the test has set, so both directions of the call can be checked.
class ScriptedRenderWndDialogs : public QxRenderWndDialogs {
public:
    std::optional<QxRenderImageSizeChoice> runImageSizeDialog(int width, int height,
                                                              bool keepViewAspect,
                                                              QWidget* editingArea,
                                                              QWidget*) override {
        seen = {width, height};
        seenKeepAspect = keepViewAspect;
        seenArea = editingArea;
        return answer;
    }
    // The comma counts the call first and then returns the answer, so a cancelled sheet is counted
    // too.
    bool runSetupSheet(QxRenderWnd&, QWidget*) override { return ++sheets, sheetAnswer; }

    std::optional<QxRenderImageSizeChoice> answer;
    QxRenderImageSizeChoice seen;
    bool seenKeepAspect = false;
    QWidget* seenArea = nullptr;
    int sheets = 0;
    bool sheetAnswer = false;
};

TEST_F(RenderWndFrameTest, SizeAndSetupDialogsRunOnlyWhenInstalled) {
    // A start-up earlier in this process may have installed the program's own.
    setRenderWndDialogs(nullptr);
    frame->updateCommandStates();
    EXPECT_FALSE(frame->commandAction(32867)->isEnabled());
    EXPECT_FALSE(frame->commandAction(32870)->isEnabled());

    // A local object is installed by its address, so it has to be taken out again with
    // setRenderWndDialogs(nullptr) before the test returns.
    ScriptedRenderWndDialogs dialogs;
    setRenderWndDialogs(&dialogs);
    frame->updateCommandStates();
    EXPECT_TRUE(frame->commandAction(32867)->isEnabled());
    EXPECT_TRUE(frame->commandAction(32870)->isEnabled());

    core().setImageSize(100, 80, true, false);
    // Cleared after the set-up, so that the modified flag read below can come from the dialog's
    // result alone.
    document->setModified(false);
    dialogs.answer = QxRenderImageSizeChoice{320, 240};
    frame->runCommand(Frame::imageSizeCommand);
    EXPECT_EQ(dialogs.seen.width, 100);
    EXPECT_EQ(dialogs.seen.height, 80);
    EXPECT_TRUE(dialogs.seenKeepAspect);
    // The dialog is given the manager as its editing area, not the render window.
    EXPECT_EQ(dialogs.seenArea, manager.get());
    EXPECT_EQ(core().imageWidth(), 320);
    EXPECT_EQ(core().imageHeight(), 240);
    // The dialog's answer holds a width and a height but no flag, so the value of true set above
    // has to survive the change of size.
    EXPECT_TRUE(manager->renderSettings().keepViewAspect) << "the window's own flag";
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(mainFrame->isEnabled());

    document->setModified(false);
    frame->runCommand(Frame::setupCommand);
    EXPECT_EQ(dialogs.sheets, 1);
    EXPECT_FALSE(document->isModified()) << "cancelled";
    // Accepting the sheet marks the document as modified; cancelling it, as above, does not.
    dialogs.sheetAnswer = true;
    frame->runCommand(Frame::setupCommand);
    EXPECT_TRUE(document->isModified());

    setRenderWndDialogs(nullptr);
    frame->updateCommandStates();
    EXPECT_FALSE(frame->commandAction(32867)->isEnabled());
}

// A size whose image cannot be had keeps the old image and says why, rather
// than staying silently at the old size.
TEST_F(RenderWndFrameTest, ASizeWhoseImageCannotBeHadSaysSo) {
    ScriptedRenderWndDialogs dialogs;
    setRenderWndDialogs(&dialogs);
    core().setImageSize(640, 480, false, false);
    document->setModified(false);
    // The limit is 67,108,864 bytes. 8000 × 8000 is 64,000,000 pixels, which at three bytes each
    // take 192,000,000, so the new image must be refused while the 640 × 480 one stays within the
    // limit.
    core().setBufferByteLimit(std::size_t{64} << 20);
    dialogs.answer = QxRenderImageSizeChoice{8000, 8000};
    frame->runCommand(Frame::imageSizeCommand);
    EXPECT_EQ(errors, std::vector<std::u16string>{u"メモリが不足しています。"});
    EXPECT_EQ(core().imageWidth(), 640);
    EXPECT_EQ(core().imageHeight(), 480);
    // The refused size has changed nothing, so the document may not be marked as modified.
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(mainFrame->isEnabled());
    // −1 converted to std::size_t is its largest value, which in effect lifts the limit again.
    core().setBufferByteLimit(static_cast<std::size_t>(-1));
    setRenderWndDialogs(nullptr);
}

TEST_F(RenderWndFrameTest, PartialRenderDragRendersOnlyTheRegion) {
    core().setImageSize(40, 30, false, false);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QApplication::processEvents();
    frame->runCommand(Frame::partialRenderCommand);
    const QxRenderImageLayout& layout = core().imageLayout();
    // The image does not have to begin at the view's corner. Mouse positions are in view
    // coordinates, so the layout's offset is added to each image point.
    const QPoint origin(static_cast<int>(layout.offsetX), static_cast<int>(layout.offsetY));
    QWidget* port = frame->imageView()->viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, origin + QPoint(10, 5));
    QTest::mouseMove(port, origin + QPoint(20, 15));
    // Letting go of the button starts the render; no command is run for it. The press and release
    // points become the two corners of the region.
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, origin + QPoint(20, 15));
    ASSERT_TRUE(waitForRenderEnd());
    EXPECT_EQ(renders.load(), 1);
    EXPECT_EQ(core().renderRect, (QxRenderRect{10, 5, 20, 15}));
    std::uint8_t r = 0, g = 0, b = 0;
    // Rows of the colour image run bottom-up, so row 10 from the top is stored as 30 − 1 − 10 =
    // 19. The point (15, 10) lies inside the region from (10, 5) to (20, 15), while (25, 10) lies
    // to the right of it.
    core().colorImage().getPixel(15, 30 - 1 - 10, r, g, b);
    EXPECT_EQ(r, fill[0]);
    core().colorImage().getPixel(25, 30 - 1 - 10, r, g, b);
    EXPECT_EQ(r, 0) << "outside the region";
}

// The clipboard is shared by the whole desktop session. Anything else that writes to it between
// the copy and the read would change the result.
class RenderWndClipboardExclusiveDisplayTest : public RenderFrameFixture {};

TEST_F(RenderWndClipboardExclusiveDisplayTest, CopyPutsTheColourImageOnTheClipboard) {
    core().setImageSize(5, 3, false, false);
    // Each pixel's colour tells its place: red is 40 times the column, at most 160, and green 60
    // times the row, at most 120. A mirrored or shifted copy therefore cannot match.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            core().colorImage().setPixel(x, y, static_cast<std::uint8_t>(40 * x),
                                         static_cast<std::uint8_t>(60 * y), 7);
    frame->runCommand(Frame::copyImageCommand);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(5, 3));
    // Stored row 0, with green 0, must appear as clipboard row 2, and stored row 2, with green
    // 120, as row 0.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            // The colour image's rows are bottom-up; the clipboard's upright.
            EXPECT_EQ(QColor(copied.pixel(x, 2 - y)), QColor(40 * x, 60 * y, 7)) << x << "," << y;
}

} // namespace

// End to end through the program's own start-up: a document holding one
// triangle-mesh cube is opened and the four views are switched on. A 64 x 64
// PNG comes in through the texture pane's "読み込み...", the pane's
// "図形に設定" places it on the selected cube, a left drag of half the top
// view's width moves the placement's start by half a repeat and OK commits
// it. 3D painting (33007) then paints a left-button pen stroke across the
// cube in the top view and Escape ends it. Two Undos through the frame's undo
// command give back the cube without coordinates and the loaded pixels; two
// Redos give back the painted state, which "名前をつけて保存" writes and a
// second run of the program reads back. The view presses grab the pointer,
// so the suite owns its display.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/QxSelectTextureDlg.h"
#include "view/QxDialogMessage.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxTextureListForm.h"
#include "materials/textures/QxTextureMappingHandler.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/paint_startup_support.h"
#include "tests/document/fake_view_manager.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// One triangle's coordinates of kind 0, with the texture's list position.
struct PaintE2eCorner {
    int texture = -1;
    float u[3] = {0, 0, 0};
    float v[3] = {0, 0, 0};
    bool operator==(const PaintE2eCorner&) const = default;
};

// The cube's coordinates of kind 0 per triangle; empty without any.
std::vector<PaintE2eCorner> paintE2eCoordinates(const QxTriangleMeshFigure& mesh,
                                               const CMy3DViewDoc& document) {
    std::vector<PaintE2eCorner> out;
    const QxTriangleTexCoordsList* list = mesh.getTextureCoordsOfKind(0);
    if (list == nullptr)
        return out;
    const std::vector<QxTexture*>& textures = document.getTextureList();
    for (const auto& entry : *list) {
        PaintE2eCorner corner;
        if (entry != nullptr) {
            for (std::size_t k = 0; k < textures.size(); ++k)
                if (textures[k] == entry->texture)
                    corner.texture = static_cast<int>(k);
            for (int i = 0; i < 3; ++i) {
                corner.u[i] = entry->u[i];
                corner.v[i] = entry->v[i];
            }
        }
        out.push_back(corner);
    }
    return out;
}

QxTriangleMeshFigure* paintE2eMesh(CMy3DViewDoc& document) {
    for (QxModelFigure* figure : document.getFigureList())
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure))
            return mesh;
    return nullptr;
}

std::vector<std::u16string> paintE2eEntries(const QxUndoHistory& history) {
    std::vector<std::u16string> names;
    for (int k = 0; k < history.count(); ++k) {
        std::u16string name;
        history.record(k)->getName(name);
        names.push_back(name);
    }
    return names;
}

// Answers the next modal window once it is up.
void paintE2eAnswer(std::function<void(QWidget&)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            paintE2eAnswer(answer);
            return;
        }
        answer(*dialog);
    });
}

// One synthetic left-button mouse event at a device pixel of the view.
void paintE2eMouse(Qx3DView& view, QEvent::Type type, double x, double y) {
    const double ratio = view.devicePixelRatioF();
    const QPointF local(x / ratio, y / ratio);
    const QPointF global = view.mapToGlobal(local);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// A left drag in `steps` moves, processing events between them as a user's
// drag lets the drawing threads redraw.
void paintE2eDrag(Qx3DView& view, double x0, double y0, double x1, double y1, int steps) {
    paintE2eMouse(view, QEvent::MouseButtonPress, x0, y0);
    for (int k = 1; k <= steps; ++k) {
        paintE2eMouse(view, QEvent::MouseMove, x0 + (x1 - x0) * k / steps,
                      y0 + (y1 - y0) * k / steps);
        QApplication::processEvents();
    }
    paintE2eMouse(view, QEvent::MouseButtonRelease, x1, y1);
}

QPushButton* paintE2eButton(QWidget* window, int id) {
    return window != nullptr ? window->findChild<QPushButton*>(QString::number(id)) : nullptr;
}

// Puts the message handler and the document's prompts back however the test
// leaves, before the objects the scripted ones refer to go.
struct PaintE2eScriptGuard {
    QxDialogMessageHandler previousMessages;
    CMy3DViewApp& app;
    ~PaintE2eScriptGuard() {
        setDialogMessageHandler(previousMessages);
        if (app.document != nullptr)
            app.document->setPrompts(app.prompts.get());
    }
};

class PaintEndToEndExclusiveDisplayTest : public PaintStartupFixture {};

TEST_F(PaintEndToEndExclusiveDisplayTest,
       LoadPlacePaintUndoRedoSaveAndReopenKeepCoordinatesAndPixels) {
    const std::string cubePath = folder.file("cube.kme");
    endToEnd::writeCubeDocument(cubePath, folder.file("writer-autosave"), 5.0);
    ASSERT_TRUE(app.InitInstance({cubePath}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    CMainFrame& frame = *app.mainFrame;
    FakeDocumentPrompts prompts;
    document.setPrompts(&prompts);
    QStringList messages;
    const PaintE2eScriptGuard guard{setDialogMessageHandler([&messages](QWidget*, const QString& text) {
                                        messages.push_back(text);
                                    }),
                                    app};
    document.savePreview = false;

    ASSERT_TRUE(frame.OnCommand(QxFrameCommand::toggleFourViews));
    ASSERT_EQ(manager.getViewLayout(), 4);
    Qx3DView& top = *manager.views()[0];
    ASSERT_EQ(top.viewType, 4);
    QxTriangleMeshFigure* mesh = paintE2eMesh(document);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);

    // "読み込み..." in the texture pane: a 64 x 64 PNG of light colours.
    if (!manager.isFramePaneVisible(6))
        manager.toggleToolWindowPane(6);
    auto* pane = qobject_cast<QxSelectTextureDlg*>(frame.pane(6)->widget());
    ASSERT_NE(pane, nullptr);
    QxImageBuffer picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, static_cast<std::uint8_t>(128 + x), static_cast<std::uint8_t>(128 + y),
                             200);
    const std::string picturePath = folder.file("light.png");
    writeImageFile(picturePath, picture, QxGrayImage(), false);
    paintE2eAnswer([picturePath](QWidget& dialog) {
        dialogTest::acceptFile(&dialog, QString::fromStdString(picturePath));
    });
    QPushButton* load = paintE2eButton(pane, QxTextureListForm::loadId);
    ASSERT_NE(load, nullptr);
    load->click();
    ASSERT_EQ(document.getTextureList().size(), 1u);
    QxTexture* texture = document.getTextureList()[0];
    ASSERT_EQ(texture->getImage().width(), 64);
    const std::vector<std::uint8_t> loaded = paintStartup::bytes(*texture);

    // The texture clicked in the list, the cube selected, "図形に設定".
    auto* list = pane->findChild<QTreeWidget*>(QStringLiteral("1219"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(0)).center());
    mesh->select(true);
    document.updateFigureStatistics();
    frame.updateCommandStates();
    QPushButton* putOn = paintE2eButton(pane, QxTextureListForm::putOnFiguresId);
    ASSERT_NE(putOn, nullptr);
    ASSERT_TRUE(putOn->isEnabled());
    putOn->click();
    ASSERT_EQ(manager.currentInteractionMode(), textureMappingInteractionMode);
    auto* mapping = dynamic_cast<QxTextureMappingHandler*>(manager.currentInteractionHandler());
    ASSERT_NE(mapping, nullptr);
    ASSERT_EQ(mapping->texture(), texture);
    ASSERT_EQ(mapping->form().values.mode, 0);
    QWidget* mappingWindow = paintStartup::window("206");
    ASSERT_NE(mappingWindow, nullptr);

    // A left drag of half the top view's width to the left moves the start
    // by half a repeat.
    endToEnd::captureView(top, document);
    const float startU = mapping->form().values.startU;
    const double width = top.clientWidth();
    const double middle = top.clientHeight() / 2.0;
    paintE2eDrag(top, 0.75 * width, middle, 0.25 * width, middle, 4);
    EXPECT_NEAR(mapping->form().values.startU, startU + 0.5f, 1e-4);
    QPushButton* ok = paintE2eButton(mappingWindow, 1);
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    QApplication::processEvents();
    ASSERT_EQ(manager.currentInteractionMode(), 0);
    const std::vector<PaintE2eCorner> mapped = paintE2eCoordinates(*mesh, document);
    ASSERT_EQ(mapped.size(), static_cast<std::size_t>(mesh->getTriangleCount()));

    // 33007, then a pen stroke across the cube's top face in the top view.
    frame.updateCommandStates();
    QAction* paint = frame.action(33007);
    ASSERT_NE(paint, nullptr);
    ASSERT_TRUE(paint->isEnabled());
    paint->trigger();
    ASSERT_EQ(manager.currentInteractionMode(), paintInteractionMode);
    QWidget* tool = paintStartup::window("262");
    ASSERT_NE(tool, nullptr);
    endToEnd::captureView(top, document);
    double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    top.camera().worldToScreen(Qx3DPoint(-4, -1, 5), leftX, leftY);
    top.camera().worldToScreen(Qx3DPoint(4, 1, 5), rightX, rightY);
    ASSERT_GT(rightX - leftX, 20.0) << "the cube is large enough in the top view";
    const int beforeStroke = document.undoHistory().count();
    paintE2eDrag(top, leftX, leftY, rightX, rightY, 12);
    manager.waitForDrawingIdle();
    ASSERT_EQ(document.undoHistory().count(), beforeStroke + 1);
    const std::vector<std::uint8_t> painted = paintStartup::bytes(*texture);
    EXPECT_NE(painted, loaded);

    // Escape in the tool window ends painting.
    QTest::keyClick(tool, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    EXPECT_FALSE(document.undoHistory().isUndoFloorActive());
    EXPECT_EQ(paintE2eEntries(document.undoHistory()),
              (std::vector<std::u16string>{u"テクスチャの読み込み", u"テクスチャの設定",
                                           u"テクスチャの変更"}));

    // Two Undos: the cube without coordinates, the loaded pixels.
    frame.updateCommandStates();
    QAction* undo = frame.action(QxFrameCommand::undo);
    QAction* redo = frame.action(QxFrameCommand::redo);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    for (int k = 0; k < 2; ++k) {
        frame.updateCommandStates();
        ASSERT_TRUE(undo->isEnabled()) << k;
        undo->trigger();
    }
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    ASSERT_EQ(document.getTextureList().size(), 1u);
    EXPECT_EQ(paintStartup::bytes(*document.getTextureList()[0]), loaded);

    // Two Redos: the placement and the stroke again.
    for (int k = 0; k < 2; ++k) {
        frame.updateCommandStates();
        ASSERT_TRUE(redo->isEnabled()) << k;
        redo->trigger();
    }
    EXPECT_EQ(paintE2eCoordinates(*mesh, document), mapped);
    EXPECT_EQ(paintStartup::bytes(*document.getTextureList()[0]), painted);
    manager.waitForDrawingIdle();

    // "名前をつけて保存".
    const std::string savedPath = folder.file("painted.kme");
    QAction* saveAs = menuWalk::itemAlong(frame, {QStringLiteral("ファイル(&F)")}, QxFileCommand::saveAs);
    ASSERT_NE(saveAs, nullptr);
    prompts.savePaths.push_back(savedPath);
    frame.updateCommandStates();
    saveAs->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(std::filesystem::exists(savedPath));
    EXPECT_FALSE(document.isModified());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    document.setPrompts(app.prompts.get());
    app.ExitInstance();
    started = false;

    // A second run reads the same coordinates and pixels.
    CMy3DViewApp second;
    ASSERT_TRUE(second.InitInstance({savedPath}));
    CMy3DViewDoc& reopened = *second.document;
    QxTriangleMeshFigure* readMesh = paintE2eMesh(reopened);
    EXPECT_NE(readMesh, nullptr);
    if (readMesh != nullptr && reopened.getTextureList().size() == 1u) {
        EXPECT_EQ(paintE2eCoordinates(*readMesh, reopened), mapped);
        EXPECT_EQ(paintStartup::bytes(*reopened.getTextureList()[0]), painted);
    } else {
        ADD_FAILURE() << "textures read: " << reopened.getTextureList().size();
    }
    second.ExitInstance();
}

} // namespace

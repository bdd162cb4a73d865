// The running program starts the texture placement (mode 28) from 32900 and
// from the texture pane's "図形に設定": its window "テクスチャの設定" shows,
// a texture chosen in the chooser and OK give the mesh its coordinates as one
// history entry that Undo takes back.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSelectTextureDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Answers the next modal window once it is up.
void textureMappingStartupAnswer(std::function<void(QWidget&)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            textureMappingStartupAnswer(answer);
            return;
        }
        answer(*dialog);
    });
}

QWidget* textureMappingStartupWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("206") && top->isVisible())
            return top;
    return nullptr;
}

QPushButton* textureMappingStartupButton(QWidget& dialog, int id) {
    return dialog.findChild<QPushButton*>(QString::number(id));
}

std::u16string textureMappingStartupLastEntry(CMy3DViewDoc& document) {
    const QxUndoHistory& history = document.undoHistory();
    std::u16string name;
    if (history.count() > 0)
        history.record(history.count() - 1)->getName(name);
    return name;
}

class TextureMappingStartupTest : public ::testing::Test {
protected:
    TextureMappingStartupTest()
        : home("HOME", homeFolder()), config("XDG_CONFIG_HOME", folder.file("config")),
          state("XDG_STATE_HOME", folder.file("state")), savedOptions(getApplicationOptions()) {}
    ~TextureMappingStartupTest() override {
        if (started)
            app.ExitInstance();
        getApplicationOptions() = savedOptions;
    }
    std::string homeFolder() {
        std::filesystem::create_directories(folder.file("home"));
        return folder.file("home");
    }
    // The program with one texture and one selected cube mesh.
    void startWithTexturedCandidate() {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
        ASSERT_NE(pane, nullptr);
        pane->form().bind(app.document);
        ASSERT_TRUE(pane->form().createTexture(u"板", 8, 8, 0x000000FFu));
        app.viewManager->lockDrawing();
        mesh = endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 1.0, nullptr);
        app.document->addFigure(mesh);
        mesh->select(true);
        app.viewManager->unlockDrawing();
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();
    }

    WqzTestFolder folder;
    endToEnd::ScopedEnvironment home;
    endToEnd::ScopedEnvironment config;
    endToEnd::ScopedEnvironment state;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    bool started = false;
    QxTriangleMeshFigure* mesh = nullptr;
};

TEST_F(TextureMappingStartupTest, CommandOpensTheWindowAndOkMapsTheMeshAsOneUndoableStep) {
    startWithTexturedCandidate();
    CMy3DViewDoc& document = *app.document;
    ASSERT_EQ(document.getTextureList().size(), 1u);
    QAction* command = app.mainFrame->action(32900);
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    const int steps = document.undoHistory().count();

    command->trigger();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 28);
    QWidget* window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("テクスチャの設定"));
    QPushButton* ok = textureMappingStartupButton(*window, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled()) << "no texture chosen yet";
    EXPECT_FALSE(textureMappingStartupButton(*window, 1061)->isEnabled());
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);

    // "選択..." and the chooser's only texture.
    textureMappingStartupAnswer([](QWidget& chooser) {
        EXPECT_EQ(chooser.objectName(), QStringLiteral("208"));
        auto* list = chooser.findChild<QTreeWidget*>(QStringLiteral("1219"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
        textureMappingStartupButton(chooser, 1)->click();
    });
    textureMappingStartupButton(*window, 1218)->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_NE(mesh->getTextureCoordsOfKind(0), nullptr) << "the preview";
    EXPECT_EQ(document.undoHistory().count(), steps) << "a preview is no step";

    ok->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    ASSERT_EQ(document.undoHistory().count(), steps + 1);
    EXPECT_EQ(textureMappingStartupLastEntry(document), u"テクスチャの設定");
    const QxTriangleTexCoordsList* coords = mesh->getTextureCoordsOfKind(0);
    ASSERT_NE(coords, nullptr);
    ASSERT_FALSE(coords->empty());
    ASSERT_NE((*coords)[0], nullptr);
    EXPECT_EQ((*coords)[0]->texture, document.getTextureList()[0]);
    EXPECT_TRUE(endToEnd::processEventsUntil([] { return textureMappingStartupWindow() == nullptr; }));

    ASSERT_TRUE(document.undoLastEdit());
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
}

TEST_F(TextureMappingStartupTest, PaneButtonStartsWithItsTextureAndCancelLeavesTheMesh) {
    startWithTexturedCandidate();
    CMy3DViewDoc& document = *app.document;
    auto* pane = qobject_cast<QxSelectTextureDlg*>(app.mainFrame->pane(6)->widget());
    pane->selectTextures({0});
    QPushButton* putOn = textureMappingStartupButton(*pane, 2209);
    ASSERT_NE(putOn, nullptr);
    EXPECT_TRUE(putOn->isEnabled());
    const int steps = document.undoHistory().count();

    putOn->click();
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 28);
    QWidget* window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(textureMappingStartupButton(*window, 1)->isEnabled()) << "texture preset";
    EXPECT_NE(mesh->getTextureCoordsOfKind(0), nullptr);

    // A second press only ends the running placement; nothing stays.
    putOn->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    EXPECT_EQ(document.undoHistory().count(), steps);

    // Cancel in the window: the same.
    putOn->click();
    window = textureMappingStartupWindow();
    ASSERT_NE(window, nullptr);
    textureMappingStartupButton(*window, 2)->click();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_EQ(mesh->getTextureCoordsOfKind(0), nullptr);
    EXPECT_EQ(document.undoHistory().count(), steps);
}

} // namespace

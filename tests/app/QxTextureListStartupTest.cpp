// The running program places the texture list in its pane "テクスチャ一覧",
// wires it to the view manager, shows it through 32998, makes and loads
// textures from its buttons as undoable steps, and lends its chooser to
// "テクスチャ（全面に）", which then lays the chosen texture over a mesh.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSelectTextureDlg.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/QxTextureOverAllFaces.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Answers the next modal window once it is up.
void textureListStartupAnswer(std::function<void(QWidget&)> answer) {
    // Call this before the action that opens the window. A modal dialog blocks its opener, but its
    // event loop still fires the timer, which is where the answer runs.
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            // No modal window yet: the same answer is queued again for a later pass of the event
            // loop, and this repeats until one is up.
            textureListStartupAnswer(answer);
            return;
        }
        // The answer has to close the dialog, or the click that opened it never returns.
        answer(*dialog);
    });
}

// Buttons carry their decimal id as object name, so 1221 is looked up as "1221". The result is
// null when there is none, and the callers use it unchecked.
QPushButton* textureListStartupButton(QWidget& dialog, int id) {
    return dialog.findChild<QPushButton*>(QString::number(id));
}

// Takes the newest record by count, not by the current undo position; an empty history gives an
// empty name.
std::u16string textureListStartupLastEntry(CMy3DViewDoc& document) {
    const QxUndoHistory& history = document.undoHistory();
    std::u16string name;
    if (history.count() > 0)
        history.record(history.count() - 1)->getName(name);
    return name;
}

// Works on one document from an empty texture list to two textures and a mesh that uses the
// second. Later steps rely on the earlier ones, as "wood" must be at index 1 when the chooser
// opens.
TEST(TextureListStartupTest, PaneMakesAndLoadsTexturesAndLendsItsChooser) {
    WqzTestFolder folder;
    std::filesystem::create_directories(folder.file("home"));
    endToEnd::UserFolders userFolders(folder);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        CMy3DViewDoc& document = *app.document;

        // The cast gives null if pane 6 holds another widget, so the position of the pane is
        // checked along with its type.
        auto* pane = qobject_cast<QxSelectTextureDlg*>(frame.pane(6)->widget());
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->objectName(), QStringLiteral("499"));
        EXPECT_EQ(app.viewManager->toolWindows().textureList, pane);
        EXPECT_NE(textureOverAllFacesChooser(), nullptr);
        EXPECT_FALSE(pane->isShown());

        // 32998 shows the pane.
        frame.updateCommandStates();
        QAction* show = frame.action(32998);
        ASSERT_NE(show, nullptr);
        // Checked before the trigger because triggering a disabled action does nothing.
        EXPECT_TRUE(show->isEnabled());
        show->trigger();
        ASSERT_TRUE(endToEnd::processEventsUntil([&] { return pane->isShown(); }));
        auto* list = pane->findChild<QTreeWidget*>(QStringLiteral("1219"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->columnCount(), 8);
        EXPECT_EQ(list->topLevelItemCount(), 0);
        // Button 1221 is disabled while the list is empty and must turn enabled below, once the
        // new texture is there and selected.
        EXPECT_FALSE(textureListStartupButton(*pane, 1221)->isEnabled());

        // "作成..." with the new-texture dialog's defaults.
        textureListStartupAnswer([](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新しいテクスチャ"));
            static_cast<QDialog&>(dialog).accept();
        });
        // The click returns only after the queued answer has accepted the dialog, so the texture
        // can be checked at once.
        textureListStartupButton(*pane, 1391)->click();
        ASSERT_EQ(document.getTextureList().size(), 1u);
        EXPECT_EQ(document.getTextureList()[0]->name, u"テクスチャ1");
        EXPECT_EQ(textureListStartupLastEntry(document), u"新規テクスチャ");
        EXPECT_EQ(list->topLevelItemCount(), 1);
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        EXPECT_TRUE(textureListStartupButton(*pane, 1221)->isEnabled());

        // "読み込み..." of a 64 x 64 PNG.
        QxImageBuffer picture(64, 64);
        picture.setPixel(5, 7, 200, 100, 50);
        const std::string path = folder.file("wood.grain.png");
        writeImageFile(path, picture, QxGrayImage(), false);
        // The path is captured by copy, so the answer doesn't depend on the local variable when
        // the timer runs it.
        textureListStartupAnswer([path](QWidget& dialog) {
            dialogTest::acceptFile(&dialog, QString::fromStdString(path));
        });
        textureListStartupButton(*pane, 1220)->click();
        ASSERT_EQ(document.getTextureList().size(), 2u);
        // The name ends at the first dot of the file name: "wood.grain.png" gives "wood", not
        // "wood.grain".
        EXPECT_EQ(document.getTextureList()[1]->name, u"wood");
        EXPECT_EQ(document.getTextureList()[1]->getImage().width(), 64);
        EXPECT_EQ(textureListStartupLastEntry(document), u"テクスチャの読み込み");
        EXPECT_EQ(list->topLevelItemCount(), 2);

        // "テクスチャ（全面に）" picks "wood" in the chooser.
        QxTriangleMeshFigure* mesh = endToEnd::makeCubeFigure(Qx3DPoint(0, 0, 0), 1.0, nullptr);
        document.addFigure(mesh);
        document.updateFigureStatistics();
        // The mesh was added directly to the document, so statistics and command states are
        // refreshed by hand before the action is read.
        frame.updateCommandStates();
        QAction* overAll = frame.action(kTextureOverAllFacesCommand);
        ASSERT_TRUE(overAll->isEnabled());
        textureListStartupAnswer([](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("208"));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("テクスチャの選択"));
            auto* choices = dialog.findChild<QTreeWidget*>(QStringLiteral("1219"));
            ASSERT_NE(choices, nullptr);
            EXPECT_EQ(choices->selectionMode(), QAbstractItemView::SingleSelection);
            // The chooser has the pane's control ids, list 1219 and button 1221, but hides the
            // button.
            EXPECT_TRUE(textureListStartupButton(dialog, 1221)->isHidden());
            // OK stays disabled until a texture is picked; with two in the list, none is chosen
            // beforehand.
            EXPECT_FALSE(textureListStartupButton(dialog, 1)->isEnabled());
            // Item 1 is the second row, the loaded "wood"; the mesh is later checked against the
            // document's texture at the same index.
            choices->setCurrentItem(choices->topLevelItem(1));
            EXPECT_TRUE(textureListStartupButton(dialog, 1)->isEnabled());
            textureListStartupButton(dialog, 1)->click();
        });
        overAll->trigger();
        EXPECT_TRUE(mesh->usesTexture(document.getTextureList()[1]));
        EXPECT_EQ(textureListStartupLastEntry(document), u"テクスチャ設定（全面に)");

        ASSERT_TRUE(document.undoLastEdit());
        EXPECT_FALSE(mesh->usesTexture(nullptr));
        document.setModified(false);
        app.ExitInstance();
    }
    // Asked after the program object is gone, so a chooser still set here would have outlived the
    // pane that lent it.
    EXPECT_EQ(textureOverAllFacesChooser(), nullptr);
    // The options are shared by the whole process; the copy taken at the beginning keeps this run
    // from affecting later tests.
    getApplicationOptions() = savedOptions;
}

} // namespace

// The material and texture exports in the started program: a C extension of
// the per-user folder, run from "拡張(&X)", paints a new texture and makes a
// material in the real document as one undo step; the main window's undo
// and redo take both out and bring them back.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class MaterialPaintExtensionStartupTest : public ExchangeStartupFixture {
protected:
    MaterialPaintExtensionStartupTest()
        : data_("XDG_DATA_HOME", folder_.file("data")),
          log_("KM_TEST_EXTENSION_LOG", folder_.file("paint-log.txt")) {}

    void installMaterialPaint() {
        endToEnd::installFile(std::string(KM_TEST_EXTENSION_DIR) + "/materialpaint.so",
                              folder_.file("data") + "/KalvenModeller/Plugins/");
    }
    std::vector<std::string> materialPaintLog() const {
        return endToEnd::fileLines(folder_.file("paint-log.txt"));
    }

    endToEnd::ScopedEnvironment data_;
    endToEnd::ScopedEnvironment log_;
};

TEST_F(MaterialPaintExtensionStartupTest, TheCommandPaintsATextureAndMakesAMaterialAsOneStep) {
    installMaterialPaint();
    start();
    const QList<QAction*> tops = app.mainFrame->menuBar()->actions();
    ASSERT_FALSE(tops.isEmpty());
    ASSERT_EQ(tops.back()->text(), QStringLiteral("拡張(&X)"));
    QAction* command = menuWalk::itemWithIdBelow(tops.back()->menu()->actions(), 20000);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("材質とテクスチャ"));

    CMy3DViewDoc& document = *app.document;
    const std::size_t materialsBefore = document.getMaterialList().size();
    const int stepsBefore = document.undoHistory().count();
    command->trigger();
    const std::vector<std::string> log = materialPaintLog();
    for (const char* line : {"paint addTexture 1", "paint painted 4", "paint firstRed 255",
                             "paint shortRead 0", "paint addMaterial 1"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    EXPECT_EQ(app.viewManager->drawingLockCount(), 0) << "its bracket was closed";
    ASSERT_EQ(document.getTextureList().size(), 1u);
    ASSERT_EQ(document.getMaterialList().size(), materialsBefore + 1);
    EXPECT_EQ(document.getMaterialList().back()->name, u"赤い材質");
    EXPECT_EQ(document.undoHistory().count(), stepsBefore + 1);

    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32832)));
    EXPECT_TRUE(document.getTextureList().empty());
    EXPECT_EQ(document.getMaterialList().size(), materialsBefore);
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32833)));
    ASSERT_EQ(document.getTextureList().size(), 1u);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(document.getTextureList()[0]->getImage().getPixel(0, 0, r, g, b));
    EXPECT_EQ(r, 255);
    // The main window paints a frame with the new texture and material.
    app.mainFrame->repaint();
    QApplication::processEvents();
    EXPECT_EQ(app.viewManager->drawingLockCount(), 0);
}

} // namespace

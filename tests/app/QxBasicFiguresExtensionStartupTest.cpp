// The basic figure families in the started program: an extension's command
// builds a polyline, a triangle, a light, a camera path, an arc and a text in
// one undo command; the main window draws them, and undo and redo from the
// menu take and bring all of them as one step.

#include "api/public/km_api.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class BasicFiguresExtensionStartupTest : public ExchangeStartupFixture {
protected:
    BasicFiguresExtensionStartupTest()
        : data_("XDG_DATA_HOME", folder_.file("data")),
          log_("KM_TEST_EXTENSION_LOG", folder_.file("basic-figures-log.txt")) {}

    void installBasicFigures() {
        endToEnd::installFile(std::string(KM_TEST_EXTENSION_DIR) + "/basicfigures.so",
                              folder_.file("data") + "/KalvenModeller/Plugins/");
    }
    bool logged(const std::string& line) const {
        const std::vector<std::string> lines =
            endToEnd::fileLines(folder_.file("basic-figures-log.txt"));
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<int> figureTypes() const {
        std::vector<int> types;
        for (const QxModelFigure* figure : app.document->getFigureList())
            types.push_back(figure->getType());
        return types;
    }

    endToEnd::ScopedEnvironment data_;
    endToEnd::ScopedEnvironment log_;
};

TEST_F(BasicFiguresExtensionStartupTest, TheCommandBuildsEachKindAsOneUndoStep) {
    installBasicFigures();
    start();
    const QList<QAction*> tops = app.mainFrame->menuBar()->actions();
    ASSERT_FALSE(tops.isEmpty());
    ASSERT_EQ(tops.back()->text(), QStringLiteral("拡張(&X)"));
    QAction* command = menuWalk::itemWithIdBelow(tops.back()->menu()->actions(), 20000);
    ASSERT_NE(command, nullptr);
    const int stepsBefore = app.document->undoHistory().count();
    command->trigger();
    EXPECT_TRUE(logged("basic polylineSum 6"));
    EXPECT_TRUE(logged("basic font 1"));
    EXPECT_TRUE(logged("basic wrongSuccesses 0"));
    const std::vector<int> expected = {4, 2, 5, 9, 21, 22};
    ASSERT_EQ(figureTypes(), expected);
    EXPECT_EQ(app.document->undoHistory().count(), stepsBefore + 1);
    // Every kind draws in the views.
    app.mainFrame->repaint();
    QApplication::processEvents();

    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32832)));
    EXPECT_TRUE(app.document->getFigureList().empty());
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *app.mainFrame->action(32833)));
    EXPECT_EQ(figureTypes(), expected);
    app.mainFrame->repaint();
    QApplication::processEvents();
    EXPECT_EQ(app.viewManager->drawingLockCount(), 0);
}

} // namespace

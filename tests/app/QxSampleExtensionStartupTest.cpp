// The sample extension (api/sample/) in the started program: its command
// "サンプル" > "立方体の追加" adds one closed 12-triangle mesh as one undo
// step; and an extension that uses a km_ name the program lacks is named,
// with that name, in one warning at start-up and left out of the menu.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxModelFigure.h"
#include "tests/app/exchange_startup_support.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Places a built extension in a private plugin folder, starts the program and looks for the result
// in its menu, its document or its start-up warning. The constructor points XDG_DATA_HOME into the
// test's folder and creates the plugin folder there. A test must call install() before start(),
// because extensions are picked up at start-up. After that, extensionCommand finds the menu entry
// and figuresOfType counts what the command added.
class SampleExtensionStartupTest : public ExchangeStartupFixture {
protected:
    SampleExtensionStartupTest() : data_("XDG_DATA_HOME", folder_.file("data")) {
        std::filesystem::create_directories(pluginFolder());
    }
    std::string pluginFolder() const { return folder_.file("data") + "/KalvenModeller/Plugins/"; }
    void install(const std::string& built, const std::string& name) {
        // Without copy options copy_file throws when the target exists, so a name can be installed
        // once per test. The folder string already ends in a slash.
        std::filesystem::copy_file(built, pluginFolder() + name);
    }
    // The command `item` of the submenu `submenu` of 拡張(X); null when absent.
    QAction* extensionCommand(const QString& submenu, const QString& item) {
        // Goes down three levels: menu bar, the extension menu, its submenus. Entries without a
        // menu are passed over, and texts must match exactly, including the "&" of the top menu's
        // shortcut.
        for (QAction* top : app.mainFrame->menuBar()->actions()) {
            if (top->menu() == nullptr || top->text() != QStringLiteral("拡張(&X)"))
                continue;
            for (QAction* entry : top->menu()->actions())
                if (entry->menu() != nullptr && entry->text() == submenu)
                    for (QAction* command : entry->menu()->actions())
                        if (command->text() == item)
                            return command;
        }
        return nullptr;
    }
    int figuresOfType(int type) {
        int count = 0;
        // The null test comes first, so an empty slot in the list counts as 0 instead of being
        // dereferenced.
        for (QxModelFigure* figure : app.document->getFigureList())
            count += figure != nullptr && figure->getType() == type;
        return count;
    }

    // Built before the constructor's body runs, so the variable is set by the time the folder is
    // created, and it stays in place through start().
    endToEnd::ScopedEnvironment data_;
};

TEST_F(SampleExtensionStartupTest, TheSampleCommandAddsACubeAsOneUndoStep) {
    install(KM_SAMPLE_EXTENSION, "km_sample_cube.so");
    start();
    QAction* command = extensionCommand(QStringLiteral("サンプル"), QStringLiteral("立方体の追加"));
    ASSERT_NE(command, nullptr);
    CMy3DViewDoc& document = *app.document;
    // Both counts are taken before the command, so the checks measure its effect and do not assume
    // an empty starting document.
    const int steps = document.undoHistory().count();
    const int meshes = figuresOfType(kFigureTriangleMesh);

    command->trigger();
    ASSERT_EQ(document.undoHistory().count(), steps + 1);
    ASSERT_EQ(figuresOfType(kFigureTriangleMesh), meshes + 1);
    double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
    // The call fills the three maxima first and then the three minima. The new mesh is at the back
    // of the list.
    document.getFigureList().back()->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    EXPECT_DOUBLE_EQ(maxX, 10.0);
    EXPECT_DOUBLE_EQ(minZ, -10.0);

    // The single undo step must take the mesh away and the redo must bring it back, which shows
    // that the whole addition is held in that one step.
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_EQ(figuresOfType(kFigureTriangleMesh), meshes);
    ASSERT_TRUE(document.undoHistory().redoNextEdit());
    EXPECT_EQ(figuresOfType(kFigureTriangleMesh), meshes + 1);
}

TEST_F(SampleExtensionStartupTest, AnExtensionUsingAMissingNameIsNamedOnceAtStartUp) {
    install(std::string(KM_TEST_EXTENSION_DIR) + "/unresolved.so", "unresolved.so");
    // Must exist before start(), since the warning appears during start-up and has to be answered
    // for start() to go on.
    ExchangeMessageBoxAnswer warning;
    start();
    ASSERT_TRUE(warning.answered());
    EXPECT_TRUE(warning.text.contains(QStringLiteral("unresolved.so"))) << warning.text.toStdString();
    EXPECT_TRUE(warning.text.contains(QStringLiteral("km_no_such_function")))
        << warning.text.toStdString();
    EXPECT_EQ(extensionCommand(QStringLiteral("未解決"), QStringLiteral("未解決")), nullptr);
}

} // namespace

// The running program binds the ".stl" reader, places the STL export and the
// texture over all faces in their menus with their enable rules, and imports
// an STL file as one undoable step.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "exchange/QxTextureOverAllFaces.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/exchange/stl_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the started program through one STL import and checks the two commands that depend on it.
// The helper refreshes the document's figure statistics, then the command states, and reads the
// action last, so each check sees the present document. The test asks for both commands with an
// empty document, then with the imported mesh, and for the export once more after Undo. The reader
// table and the options outlive the program object, so the table is reset first and the options
// are put back last.
bool stlStartupEnabled(CMy3DViewApp& app, int id) {
    app.document->updateFigureStatistics();
    app.mainFrame->updateCommandStates();
    // The action is used without a null check, so the id must belong to a command that has one.
    return app.mainFrame->action(id)->isEnabled();
}

TEST(StlExchangeStartupTest, ReaderMenusRulesAndAnUndoableImport) {
    WqzTestFolder folder;
    std::filesystem::create_directories(folder.file("home"));
    endToEnd::UserFolders userFolders(folder);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    // With the table reset here, a reader found after InitInstance was bound by that start-up and
    // not left by an earlier test.
    resetFileReaderTable();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        EXPECT_NE(findFileReader(".STL"), nullptr);

        QAction* exportStl = menuWalk::itemAlong(frame, {QStringLiteral("ファイル(&F)"),
                                                         QStringLiteral("書き出し(&U)")}, 33057);
        ASSERT_NE(exportStl, nullptr);
        EXPECT_EQ(exportStl->text(), QStringLiteral("STL(&S)..."));
        QAction* texture = menuWalk::itemAlong(frame, {QStringLiteral("編集(&E)")}, 32796);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->text(), QStringLiteral("テクスチャ（全面に）(&V)..."));
        // ASSERT guards the pointer that the next line follows; the handler itself is only tested
        // for being set, not called.
        for (const int id : {33057, 32796}) {
            ASSERT_NE(frame.commands().find(id), nullptr);
            EXPECT_TRUE(frame.commands().find(id)->handler) << id;
        }
        EXPECT_FALSE(stlStartupEnabled(app, 33057));
        EXPECT_FALSE(stlStartupEnabled(app, 32796));

        // The import reads one mesh; Undo takes it away again.
        const std::string path = folder.file("strip.stl");
        // A strip of 4 triangles goes in, and the mesh must count 4 again.
        writeWholeFile(path, makeBinaryStl(stlStrip(4)));
        ASSERT_TRUE(importFileWithUndo(path, *app.document));
        QApplication::processEvents();
        ASSERT_EQ(app.document->getFigureList().size(), 1u);
        auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(app.document->getFigureList()[0]);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getTriangleCount(), 4);
        EXPECT_TRUE(stlStartupEnabled(app, 33057));
        // The texture list pane installs its chooser at start-up.
        EXPECT_NE(textureOverAllFacesChooser(), nullptr);
        EXPECT_TRUE(stlStartupEnabled(app, 32796));

        // One undo empties the list, so the whole import was one step.
        ASSERT_TRUE(app.document->undoLastEdit());
        EXPECT_TRUE(app.document->getFigureList().empty());
        EXPECT_FALSE(stlStartupEnabled(app, 33057));
        app.document->setModified(false);
        app.ExitInstance();
    }
    getApplicationOptions() = savedOptions;
}

} // namespace

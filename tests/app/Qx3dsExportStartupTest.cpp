// 3DS in the started program: the loader's ".3ds" row with its finishing
// step is bound at start-up, and "3DS(&3)..." sits in "ファイル(&F)" >
// "書き出し(&U)", follows its rule and writes through the program's save
// dialog, whose "設定..." opens dialog 746 over the 3DS options.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "exchange/threeds/Qx3dsExportCommand.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/threeds_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ThreeDsExportStartupTest : public ExchangeStartupFixture {};

TEST_F(ThreeDsExportStartupTest, StartUpBindsTheThreeDsRowWithItsFinishingStep) {
    // Emptying the table first proves that the row found later was bound by start() and not left
    // by an earlier test.
    resetFileReaderTable();
    EXPECT_EQ(findFileReader(".3ds"), nullptr);
    start();
    // Asked for in capitals, although the row is bound for ".3ds": the lookup ignores case.
    const QxFileReaderRow* row = findFileReader(".3DS");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, QxFileKind::threeDs);
    EXPECT_TRUE(static_cast<bool>(row->finisher));
}

TEST_F(ThreeDsExportStartupTest, TheExportWritesFromTheMenuWithTheChosenOptions) {
    start();
    CMy3DViewDoc& document = *app.document;
    document.resetMaterials();
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    QAction* item = menuWalk::itemAlong(*app.mainFrame, exportMenu, Qx3dsCommand::export3ds);
    ASSERT_NE(item, nullptr);
    const QxCommand* command = app.mainFrame->commands().find(Qx3dsCommand::export3ds);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menuText, u"3DS(&3)...");
    // The command's state follows the figure statistics, so they are refreshed before each look at
    // it: disabled for the empty document, enabled once the mesh is in.
    document.updateFigureStatistics();
    EXPECT_FALSE(app.mainFrame->commands().state(Qx3dsCommand::export3ds).enabled);

    auto shape = std::make_unique<QxTriangleMeshShape>();
    // One triangle with three different coordinates in its first corner, so a swap of axes shows
    // up in the written file.
    shape->addTriangle(Qx3DTriangle(Qx3DPoint(1, 2, 3), Qx3DPoint(2, 2, 3), Qx3DPoint(1, 3, 3)), 5e-05);
    shape->buildTopology();
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setMaterial(document.getMaterialList().front());
    // release() hands the shape over to the figure; the unique_ptr no longer deletes it.
    mesh->setShape(shape.release());
    document.getFigureList().push_back(mesh);
    document.updateFigureStatistics();
    EXPECT_TRUE(app.mainFrame->commands().state(Qx3dsCommand::export3ds).enabled);

    // Given without an extension; the file is later found as "cube.3ds", so the export path adds
    // the suffix.
    const QString path = QString::fromStdString(folder_.file("cube"));
    // Set up before the menu item is chosen, because the dialogs open during that choice. The
    // callback ticks the check box in the options dialog, and outputTopZtoY is expected to be true
    // afterwards.
    ExportSaveDialogAnswer answer(path, [](QWidget* options) {
        if (auto* check = options->findChild<QCheckBox*>(QStringLiteral("2353")))
            check->setChecked(true);
    });
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_TRUE(answer.saveAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("ファイル書き出しの設定"));
    EXPECT_TRUE(document.exchangeOptions.threeDs.outputTopZtoY);

    const std::string written = folder_.file("cube.3ds");
    // Walks the chunk tree of the written file: editor 0x3D3D, named object 0x4000, its first
    // child, then the vertex list 0x4110.
    const TdsNode root = tdsParseFile(readWholeFile(written));
    const TdsNode* editor = root.child(0x3D3D);
    ASSERT_NE(editor, nullptr);
    const TdsNode* object = editor->child(0x4000);
    ASSERT_NE(object, nullptr);
    const TdsNode* vertices = object->children.at(0).child(0x4110);
    ASSERT_NE(vertices, nullptr);
    std::vector<Qx3DPoint> points;
    // The list starts with a 2-byte count, followed by three 4-byte floats per vertex. Vertex 0
    // lies at offsets 2, 6 and 10, vertex 1 at 14, 18 and 22.
    for (int i = 0; i < vertices->wordAt(0); ++i)
        points.emplace_back(vertices->floatAt(2 + 12 * static_cast<std::size_t>(i)),
                            vertices->floatAt(6 + 12 * static_cast<std::size_t>(i)),
                            vertices->floatAt(10 + 12 * static_cast<std::size_t>(i)));
    // The turn moves (x, y, z) to (y, z, x), so the corner (1, 2, 3) is written as (2, 3, 1).
    EXPECT_NE(std::find(points.begin(), points.end(), Qx3DPoint(2, 3, 1)), points.end()) << "turned to Y-up";
    std::vector<Qx3DPoint> after;
    // The turn may affect the file alone; the figure in the document must keep its original
    // corner.
    mesh->getVertices(after);
    EXPECT_NE(std::find(after.begin(), after.end(), Qx3DPoint(1, 2, 3)), after.end()) << "the document stays";
    ASSERT_FALSE(app.recentFiles.entries().empty());
    // The recent list must name the file really written, with its suffix, not the path typed into
    // the dialog.
    EXPECT_EQ(app.recentFiles.entries().front(), written);
}

} // namespace

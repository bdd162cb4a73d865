// The DXF export in the started program: "DXF(&D)..." sits in
// "ファイル(&F)" > "書き出し(&U)", is enabled by a figure, and writes
// through the program's save dialog, whose "設定..." opens dialog 746 over
// the DXF options.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/dxf/QxDxfExportCommand.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class DxfExportStartupTest : public ExchangeStartupFixture {};

TEST_F(DxfExportStartupTest, TheExportIsInTheMenuFollowsItsRuleAndWritesWithTheChosenOptions) {
    start();
    CMy3DViewDoc& document = *app.document;
    // White first material: colour 7.
    document.resetMaterials();
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    // The item is looked up along the menu path, so a command that is registered but placed in
    // another menu fails here.
    QAction* item = menuWalk::itemAlong(*app.mainFrame, exportMenu, kFileExportDxfCommand);
    ASSERT_NE(item, nullptr);
    const QxCommand* command = app.mainFrame->commands().find(kFileExportDxfCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menuText, u"DXF(&D)...");
    ASSERT_TRUE(document.getFigureList().empty());
    EXPECT_FALSE(app.mainFrame->commands().state(kFileExportDxfCommand).enabled);

    auto* point = new QxPointFigure(Qx3DPoint(1, 2, 3), document.getMaterialList().front());
    point->setVisible(false);
    // The point goes straight into the list. The command's state is worked out when asked for, so
    // no refresh is needed in between.
    document.getFigureList().push_back(point);
    EXPECT_TRUE(app.mainFrame->commands().state(kFileExportDxfCommand).enabled) << "any figure, hidden too";

    const QString path = QString::fromStdString(folder_.file("scene"));
    // The answerer has to exist before the command is chosen, because the dialogs open and close
    // within that call. A check box that isn't found is skipped here and shows up in the option
    // checks below.
    ExportSaveDialogAnswer answer(path, [](QWidget* options) {
        for (const char* id : {"2353", "2356"})
            if (auto* check = options->findChild<QCheckBox*>(QString::fromLatin1(id)))
                check->setChecked(true);
    });
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_TRUE(answer.saveAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("ファイル書き出しの設定"));
    // The choices must have reached the document's own options, not just the dialog.
    EXPECT_TRUE(document.exchangeOptions.dxf.outputTopZtoY);
    EXPECT_TRUE(document.exchangeOptions.dxf.outputSDivSurfaceByLattice);

    // The path was given as "scene", so the export has to add the extension itself.
    const std::string written = folder_.file("scene.dxf");
    const std::vector<std::uint8_t> bytes = readWholeFile(written);
    const std::string text(bytes.begin(), bytes.end());
    // With the axis option on, the point (1, 2, 3) is written as 2, 3, 1: codes 10, 20 and 30 take
    // the document's Y, Z and X. Code 62 carries the colour 7 of the white material. The bytes are
    // compared whole, line ends included.
    EXPECT_EQ(text, "0\r\nSECTION\r\n2\r\nENTITIES\r\n"
                    "0\r\nPOINT\r\n8\r\n0\r\n62\r\n7\r\n10\r\n2\r\n20\r\n3\r\n30\r\n1\r\n"
                    "0\r\nENDSEC\r\n0\r\nEOF\r\n");
    EXPECT_TRUE(point->getPoint() == Qx3DPoint(1, 2, 3)) << "the document stays";
    ASSERT_FALSE(app.recentFiles.entries().empty());
    // The recent list gets the name with its extension, as it was written.
    EXPECT_EQ(app.recentFiles.entries().front(), written);
}

} // namespace

// IGES export in the started program: "IGES(&I)..." sits in "ファイル(&F)" >
// "書き出し(&U)", is enabled by a figure or a part, and writes through the
// program's save dialog, whose "設定..." opens "IGES書き出しの設定" where
// the unit becomes inch and the turn to Y-up is ticked.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "document/CMy3DViewDoc.h"
#include "exchange/iges/QxIgesExportCommand.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPart.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

class IgesExportStartupTest : public ExchangeStartupFixture {};

TEST_F(IgesExportStartupTest, TheExportWritesFromTheMenuInInchTurnedToYUp) {
    start();
    CMy3DViewDoc& document = *app.document;
    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"), QStringLiteral("書き出し(&U)")};
    QAction* item = menuWalk::itemAlong(*app.mainFrame, exportMenu, kFileExportIgesCommand);
    ASSERT_NE(item, nullptr);
    const QxCommand* command = app.mainFrame->commands().find(kFileExportIgesCommand);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->menuText, u"IGES(&I)...");
    EXPECT_FALSE(app.mainFrame->commands().state(kFileExportIgesCommand).enabled);

    auto* part = new QxPart();
    part->name = u"P";
    part->setFigures({new QxPointFigure(Qx3DPoint(7, 8, 9))}, true);
    document.getPartList().push_back(part);
    EXPECT_TRUE(app.mainFrame->commands().state(kFileExportIgesCommand).enabled);
    auto* point = new QxPointFigure(Qx3DPoint(1, 2, 3));
    document.getFigureList().push_back(point);
    document.updateFigureStatistics();

    const QString path = QString::fromStdString(folder_.file("scene"));
    ExportSaveDialogAnswer answer(path, [](QWidget* options) {
        if (auto* unit = options->findChild<QComboBox*>(QStringLiteral("2333")))
            unit->setCurrentIndex(2);
        if (auto* check = options->findChild<QCheckBox*>(QStringLiteral("2353")))
            check->setChecked(true);
    });
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_TRUE(answer.saveAnswered());
    ASSERT_TRUE(answer.optionsAnswered());
    EXPECT_EQ(answer.optionsCaption, QStringLiteral("IGES書き出しの設定"));
    EXPECT_EQ(document.exchangeOptions.iges.outputUnit, 2);
    EXPECT_TRUE(document.exchangeOptions.iges.outputTopZtoY);

    const std::string written = folder_.file("scene.igs");
    std::ifstream in(written, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    // The Global section declares inch (flag 1); the document's point is
    // written turned, the part's member as it is.
    EXPECT_NE(file.find(",1,1,4HINCH,"), std::string::npos) << file;
    EXPECT_NE(file.find("116,2,3,1,0;"), std::string::npos) << file;
    EXPECT_NE(file.find("116,7,8,9,0;"), std::string::npos) << file;
    EXPECT_NE(file.find("308,0,1HP,1,1;"), std::string::npos) << file;
    EXPECT_EQ(point->getPoint(), Qx3DPoint(1, 2, 3));
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), written);
}

} // namespace

// The exchange formats in the started program: the loader's CSV row, the
// option dialogs behind the open dialog's "設定..." (types 3 … 9) and dialog
// 749 are installed at start-up; the CSV exports sit in "ファイル(&F)" >
// "書き出し(&U)" and write through the program's own save dialog.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "app/dialogs/QxFileIODlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "exchange/QxFileMenuCommands.h"
#include "exchange/csv/QxCsvExport.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Starts the whole program through the fixture's start() and checks what that start-up wires
// together for the exchange formats. One test empties the process-wide tables, starts the program
// and looks for the bindings, then ends it and sees the option dialogs gone. The others follow a
// user: from the open dialog into the options object handed to it, and from the menu through the
// save dialog to bytes on disk. A modal dialog holds up the call that opens it, so the object that
// answers it has to exist before the click or menu choice.
class ExchangeStartupTest : public ExchangeStartupFixture {};

TEST_F(ExchangeStartupTest, StartUpBindsTheReadersAndOptionDialogs) {
    // The reader table and the option dialogs are not members of the program object, so entries
    // from an earlier test could still be there. Emptying both first means the checks after
    // start() pass only if start() filled them.
    resetFileReaderTable();
    for (int type = 3; type <= 9; ++type)
        registerFileOptionDialog(type, {});
    EXPECT_EQ(findFileReader(".csv"), nullptr);
    start();
    // Asked for in capitals here and in small letters above, so the lookup must also ignore the
    // case of the extension.
    const QxFileReaderRow* csv = findFileReader(".CSV");
    ASSERT_NE(csv, nullptr);
    EXPECT_EQ(csv->kind, QxFileKind::csv);
    for (int type = 3; type <= 9; ++type)
        EXPECT_TRUE(hasFileOptionDialog(type)) << type;
    app.ExitInstance();
    for (int type = 3; type <= 9; ++type)
        EXPECT_FALSE(hasFileOptionDialog(type)) << type;
}

TEST_F(ExchangeStartupTest, ThreeDsTypeOpensTheCommonInputDialog) {
    start();
    QxExchangeOptions options;
    // The dialog gets the address of a local options object, so the flags checked at the end come
    // from this dialog and not from the document.
    QxFileIODlg dialog(QString(), &options, true, QString(),
                       QString::fromStdU16String(fileOpenFilter), app.mainFrame);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.selectFileType(5);
    ASSERT_TRUE(dialog.settingsButton()->isEnabled());
    QString caption;
    QString id;
    // The caption and name are copied while the dialog is open, because it may be gone once the
    // click returns.
    ExchangeModalAnswer answer([&](QWidget* modal) {
        caption = modal->windowTitle();
        id = modal->objectName();
        if (auto* check = modal->findChild<QCheckBox*>(QStringLiteral("2354")))
            check->setChecked(true);
        if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("1")))
            ok->click();
    });
    QTest::mouseClick(dialog.settingsButton(), Qt::LeftButton);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(caption, QStringLiteral("3DSファイル読み込みの設定"));
    EXPECT_EQ(id, QStringLiteral("744"));
    EXPECT_TRUE(options.threeDs.inputTopYtoZ);
    // The STL import uses the same dialog 744, so this shows that a tick made for 3DS does not
    // spill into another format's options.
    EXPECT_FALSE(options.stl.inputTopYtoZ);
}

TEST_F(ExchangeStartupTest, CsvPointsExportFromTheMenuThroughTheSaveDialog) {
    start();
    CMy3DViewDoc& document = *app.document;
    document.resetMaterials();
    QxMaterial* material = document.getMaterialList().front();
    // One third has endless decimals and is written with ten digits, while 0.1 and 2 show that no
    // zeros are padded on.
    document.getFigureList().push_back(new QxPointFigure(Qx3DPoint(1.0 / 3.0, 0.1, 2), material));
    // The figure went straight into the list, so the statistics are brought up to date by hand
    // before the menu is used.
    document.updateFigureStatistics();

    const std::vector<QString> exportMenu{QStringLiteral("ファイル(&F)"),
                                          QStringLiteral("書き出し(&U)")};
    for (int id : {QxCsvCommand::exportPoints, QxCsvCommand::exportLines, QxCsvCommand::exportFaces,
                   QxCsvCommand::exportSelectedVertices})
        EXPECT_NE(menuWalk::itemAlong(*app.mainFrame, exportMenu, id), nullptr) << id;
    QAction* item = menuWalk::itemAlong(*app.mainFrame, exportMenu, QxCsvCommand::exportPoints);
    ASSERT_NE(item, nullptr);

    const QString path = QString::fromStdString(folder_.file("points"));
    // Starts as true so that the later EXPECT_FALSE holds only if the answer ran and found no
    // button 1861.
    bool settingsButton = true;
    ExchangeModalAnswer answer([&](QWidget* modal) {
        auto* save = qobject_cast<Qx3DViewFileDialog*>(modal);
        // A wrong dialog is closed as well as reported; left open, it would keep the menu command
        // from returning.
        if (save == nullptr) {
            ADD_FAILURE() << "not the save dialog: " << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        settingsButton = save->findChild<QPushButton*>(QStringLiteral("1861")) != nullptr;
        dialogTest::chooseFile(*save, path);
        static_cast<QDialog*>(save)->accept();
    });
    ASSERT_TRUE(menuWalk::choose(*app.mainFrame, *item));
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(settingsButton);
    // The dialog added the default extension.
    QFile written(path + QStringLiteral(".csv"));
    // Opened without the text flag, so the CR LF line end is compared byte for byte.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("0.3333333333,0.1,2\r\n"));
    ASSERT_FALSE(app.recentFiles.entries().empty());
    EXPECT_EQ(app.recentFiles.entries().front(), folder_.file("points.csv"));
}

} // namespace

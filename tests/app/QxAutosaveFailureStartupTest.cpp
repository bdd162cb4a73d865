// The automatic save in the started program when it cannot work: the first
// failed tick of a run shows the reason in a real message box, the next ones
// only in the status bar; a folder of the user's own that others could read
// is made private and used.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/program_startup_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class AutosaveFailureStartupTest : public ProgramStartupTest {
protected:
    std::string autosaveFolder() const { return folder.file("state") + "/KalvenModeller/autosave"; }
    void start() {
        ASSERT_TRUE(app.InitInstance({}));
        started = true;
        getApplicationOptions().autoSaveEnabled = true;
        getApplicationOptions().autoSaveInterval = 1;
        app.document->addFigure(
            new QxPointFigure(Qx3DPoint(0, 0, 0), app.document->getMaterialList().front()));
    }
    QString statusText() const {
        const auto* pane = app.mainFrame->statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane"));
        return pane != nullptr ? pane->text() : QString();
    }
    // One tick of the one-minute timer; the text of every box it opened
    // (each is answered at once).
    std::vector<QString> tick() {
        std::vector<QString> boxes;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text());
                box->accept();
            }
        });
        closer.start(20);
        app.mainFrame->onAutoSaveTick();
        closer.stop();
        return boxes;
    }
};

TEST_F(AutosaveFailureStartupTest, ALinkedFolderIsToldOnceInABoxAndEachTickInTheStatusBar) {
    const std::string real = folder.file("real");
    std::filesystem::create_directories(real);
    std::filesystem::create_directories(folder.file("state") + "/KalvenModeller");
    std::filesystem::create_directory_symlink(real, autosaveFolder());
    start();
    const std::vector<QString> first = tick();
    ASSERT_EQ(first.size(), 1u);
    const QString reason = QStringLiteral("自動保存用のフォルダ「") +
                           QString::fromStdString(autosaveFolder()) +
                           QStringLiteral("」はシンボリックリンクのため使えません。");
    EXPECT_EQ(first[0], QStringLiteral("自動保存が行えません。文書は自動保存されていません。\n") + reason);
    EXPECT_EQ(statusText(), reason);
    EXPECT_TRUE(tick().empty()) << "told once a run of failures";
    EXPECT_EQ(statusText(), reason);
    EXPECT_TRUE(std::filesystem::is_empty(real));
}

TEST_F(AutosaveFailureStartupTest, AFolderOthersCouldReadIsMadePrivateAndTheBackupWritten) {
    std::filesystem::create_directories(autosaveFolder());
    ASSERT_EQ(::chmod(autosaveFolder().c_str(), 0755), 0);
    start();
    EXPECT_TRUE(tick().empty());
    struct stat info {};
    ASSERT_EQ(::stat(autosaveFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(app.document->autosaveBackups().backupPath(1)));
}

} // namespace

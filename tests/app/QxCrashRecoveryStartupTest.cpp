// After a crash the next start offers the crashed run's autosave backups and
// deletes none of them without asking; options reach the settings file as
// they change, not only at exit.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "app/QxSettingsSections.h"
#include "document/QxAutosaveBackups.h"
#include "tests/app/animation_startup_support.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int showAxesCommand = 32904;

class CrashRecoveryStartupTest : public animStartup::Fixture {
protected:
    std::string autosaveFolder() const { return folder.file("state") + "/KalvenModeller/autosave"; }

    // What a killed untitled run leaves: its lock file and one backup of a
    // document whose memo is `memo`.
    void leaveCrashedUntitledRun(const std::u16string& memo) {
        QxAutosaveBackups backups(autosaveFolder());
        ASSERT_TRUE(backups.ensureFolder());
        {
            CMy3DViewDoc crashed(folder.file("elsewhere"));
            crashed.memo = memo;
            crashed.writeWholeDocument(autosaveFolder() + "/~1.kme");
        }
        writeWholeFile(autosaveFolder() + "/.lock", {});
    }
    // Events until the program has asked its first question.
    static bool waitForQuestion(const animStartup::ProgramRun& run) {
        for (int i = 0; i < 500 && run.prompts.questions.empty(); ++i)
            QTest::qWait(10);
        return !run.prompts.questions.empty();
    }
};

TEST_F(CrashRecoveryStartupTest, TheNextStartOpensTheNewestBackupAsAChangedUntitledDocument) {
    leaveCrashedUntitledRun(u"lost work");
    animStartup::ProgramRun run;
    run.prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::yes};
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(waitForQuestion(run));
    EXPECT_NE(run.prompts.questions[0].find(u"自動保存ファイル"), std::u16string::npos);
    EXPECT_EQ(run.app.document->memo, u"lost work");
    EXPECT_TRUE(run.app.document->isModified());
    EXPECT_TRUE(run.app.document->pathName().empty());
    EXPECT_TRUE(run.app.mainFrame->windowTitle().startsWith(QStringLiteral("無題")));
}

TEST_F(CrashRecoveryStartupTest, BackupsKeptForLaterSurviveACleanExit) {
    leaveCrashedUntitledRun(u"lost work");
    {
        animStartup::ProgramRun run;
        run.prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::cancel};
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(waitForQuestion(run));
        EXPECT_TRUE(run.app.document->memo.empty());
    }
    EXPECT_TRUE(std::filesystem::exists(autosaveFolder() + "/~1.kme"));
    EXPECT_TRUE(std::filesystem::exists(autosaveFolder() + "/.lock"));
    // Offered again at the next start; ended before an answer, or kept
    // again: still there.
    {
        animStartup::ProgramRun run;
        run.prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::cancel};
        ASSERT_TRUE(run.start());
    }
    EXPECT_TRUE(std::filesystem::exists(autosaveFolder() + "/~1.kme"));
}

TEST_F(CrashRecoveryStartupTest, AnOptionChangedByACommandIsInTheSettingsFileAtOnce) {
    animStartup::ProgramRun run;
    ASSERT_TRUE(run.start());
    const std::string path = settingsFilePath();
    const bool existed = std::filesystem::exists(path);
    const std::string before = run.app.currentSettingsText();
    run.app.mainFrame->updateCommandStates();
    QAction* axes = run.app.mainFrame->action(showAxesCommand);
    ASSERT_NE(axes, nullptr);
    axes->trigger();
    QApplication::processEvents();
    const std::string after = run.app.currentSettingsText();
    ASSERT_NE(after, before) << "the command changes a stored option";
    ASSERT_TRUE(std::filesystem::exists(path)) << "existed before: " << existed;
    const auto bytes = readWholeFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), after);
}

} // namespace

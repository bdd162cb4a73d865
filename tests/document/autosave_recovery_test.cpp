// Backups of a run that ended without a clean exit: found through the lock
// file it left, kept until the user decides, then opened, discarded or kept.

#include "document/QxAutosaveBackups.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxAutosaveLockFile.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace autosave_recovery_test {

std::string text(const std::string& path) {
    const auto bytes = readWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string& path, const std::string& content) {
    writeWholeFile(path, std::vector<std::uint8_t>(content.begin(), content.end()));
}

// Gives `path` the modification time `seconds` after the epoch.
void setModified(const std::string& path, long seconds) {
    // The first entry is the access time, the second the modification time. AT_FDCWD resolves a
    // relative path against the current folder.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The base name an instance falls back to when the plain one is taken: "scene" becomes
// "scene-4321" in a process with id 4321.
std::string pidBase(const std::string& base) {
    return base + "-" + std::to_string(::getpid());
}

// root comes before folder because folder's initializer calls root.file().
struct CrashedRunFixture : ::testing::Test {
    WqzTestFolder root;
    std::string folder = root.file("autosave");
    std::u16string error;

    std::string file(const std::string& name) const { return folder + "/" + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

    // What a killed run leaves: its lock file and two generations, the
    // second one written last.
    void leaveCrashedRun(const std::string& base) {
        QxAutosaveBackups maker(folder);
        // The maker is given no document path here. It just creates the folder, so the lock
        // written next belongs to no live instance.
        ASSERT_TRUE(maker.ensureFolder());
        // An empty file that nobody holds is what marks the run as ended without a clean exit.
        writeText(file(base + ".lock"), "");
        writeText(file(base + "~1.kme"), "older");
        writeText(file(base + "~2.kme"), "newest");
        // Both files are written almost at the same moment, so their times are set by hand. 1000
        // and 2000 make generation 2 clearly the newer.
        setModified(file(base + "~1.kme"), 1000);
        setModified(file(base + "~2.kme"), 2000);
    }
    void save(QxAutosaveBackups& backups, const std::string& content) {
        ASSERT_TRUE(backups.save(3, [&](const std::string& path) { writeText(path, content); }, error));
    }
};

TEST_F(CrashedRunFixture, ACleanExitOfTheNextRunKeepsTheCrashedRunsBackups) {
    leaveCrashedRun("scene");
    {
        // The crashed run's files must be in place before the path is set, as that is when they
        // are looked for.
        CMy3DViewDoc document(folder);
        document.setPathName("/work/scene.kme");
        const QxAutosaveBackups& backups = document.autosaveBackups();
        ASSERT_TRUE(backups.hasCrashedBackups());
        ASSERT_EQ(backups.crashedBackups().size(), 2u);
        // The newest backup is the last entry, which is the one recovery opens.
        EXPECT_EQ(backups.crashedBackups().back(), file("scene~2.kme"));
        // Its own backups go elsewhere until the user decides.
        EXPECT_EQ(backups.backupBaseName(), pidBase("scene"));
        // Three autosaves with a limit of two force a rotation. Under the plain name that would
        // have overwritten "older" and "newest".
        getApplicationOptions().autoSaveFileNumber = 2;
        document.setDocumentWriter([](const std::string& path) { writeText(path, "mine"); });
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(document.autoSave());
        // Saved again under the same name: still pending.
        document.setPathName("/work/scene.kme");
        EXPECT_TRUE(document.autosaveBackups().hasCrashedBackups());
    }
    // Checked after the block, when the document's own cleanup has run. That cleanup removes the
    // backups named with the process id and leaves the crashed run's alone.
    EXPECT_EQ(text(file("scene~1.kme")), "older");
    EXPECT_EQ(text(file("scene~2.kme")), "newest");
    EXPECT_TRUE(exists("scene.lock")) << "the next run must find them again";
    EXPECT_FALSE(exists(pidBase("scene") + "~1.kme"));
}

TEST_F(CrashedRunFixture, OnlyALockLeftBehindMarksBackupsAsACrashedRuns) {
    QxAutosaveBackups maker(folder);
    ASSERT_TRUE(maker.ensureFolder());
    // Exited cleanly: no lock file. Another base name's lock is no sign either.
    writeText(file("clean~1.kme"), "x");
    // "clean-77" is a base name of its own, like one with a process id, so its backups are not
    // counted as those of "clean".
    writeText(file("clean-77~1.kme"), "other run");
    writeText(file("cleanish~1.kme"), "other name");
    // This lock's name begins with "clean" too; the lock must match the whole base name, not a
    // prefix of it.
    writeText(file("cleanish.lock"), "");
    QxAutosaveBackups backups(folder);
    backups.setDocumentPath("/work/clean.kme");
    EXPECT_FALSE(backups.hasCrashedBackups());
    EXPECT_EQ(backups.backupBaseName(), "clean");
    // A crashed run's lock with backups of that name only.
    leaveCrashedRun("mixed");
    writeText(file("mixed-12~1.kme"), "another run's");
    // What follows the '~' must be a number, so this file stays out of the list.
    writeText(file("mixed~x.kme"), "not a generation");
    backups.setDocumentPath("/work/mixed.kme");
    EXPECT_EQ(backups.crashedBackups(),
              (std::vector<std::string>{file("mixed~1.kme"), file("mixed~2.kme")}));
}

TEST_F(CrashedRunFixture, DiscardingRemovesThemAndGivesTheNameBack) {
    leaveCrashedRun("scene");
    QxAutosaveBackups backups(folder);
    backups.setDocumentPath("/work/scene.kme");
    // The crashed backups are still pending, so this goes under the name with the process id.
    save(backups, "mine");
    // Removes both old generations, then moves the instance's own backup to the plain name. That
    // is why scene~1.kme now reads "mine" while scene~2.kme is gone.
    backups.discardCrashedBackups();
    EXPECT_FALSE(backups.hasCrashedBackups());
    EXPECT_EQ(backups.backupBaseName(), "scene");
    EXPECT_FALSE(exists("scene~2.kme"));
    EXPECT_EQ(text(file("scene~1.kme")), "mine");
    // The instance took over the lock together with the plain name, so this time the call does
    // remove it.
    removeHeldAutosaveLockFile(backups, "/work/scene.kme");
    EXPECT_FALSE(exists("scene.lock"));
}

TEST_F(CrashedRunFixture, KeepingLeavesThemForTheNextRunAndAsksOnce) {
    leaveCrashedRun("scene");
    {
        QxAutosaveBackups backups(folder);
        backups.setDocumentPath("/work/scene.kme");
        // Ends the question without touching the files. The instance goes on under the name with
        // the process id.
        backups.keepCrashedBackups();
        EXPECT_FALSE(backups.hasCrashedBackups());
        // Leaving the name and coming back repeats the lookup, which would find the same lock
        // again if the decision were not remembered.
        backups.setDocumentPath("/work/other.kme");
        backups.setDocumentPath("/work/scene.kme");
        EXPECT_FALSE(backups.hasCrashedBackups()) << "asked once a run";
        EXPECT_EQ(backups.backupBaseName(), pidBase("scene"));
        // This call and the next act on the name the instance holds, so the crashed run's lock and
        // backups stay.
        removeHeldAutosaveLockFile(backups, "/work/scene.kme");
        backups.deleteBackups(5);
    }
    EXPECT_TRUE(exists("scene.lock"));
    // A new instance stands for the next run. The decision was remembered in the old object, so
    // the backups are reported again.
    QxAutosaveBackups nextRun(folder);
    nextRun.setDocumentPath("/work/scene.kme");
    EXPECT_EQ(nextRun.crashedBackups().size(), 2u);
}

// folder has to be the one the fixture's document autosaves into, or the files planted there would
// not be found.
class RecoveryOfferFixture : public DocumentFixture {
protected:
    std::string folder = root.file("autosave");

    // A killed run of /work/scene.kme whose newest backup holds `memo`.
    void leaveCrashedRun(const std::u16string& memo) {
        {
            // This document autosaves to another folder, so closing it cannot touch the files
            // planted here.
            CMy3DViewDoc crashed(root.file("elsewhere"));
            crashed.memo = memo;
            // Written as a real document, because answering yes loads it again.
            crashed.writeWholeDocument(folder + "/scene~1.kme");
        }
        // Written once the document is closed, so that no one holds the lock.
        writeText(folder + "/scene.lock", "");
    }
};

TEST_F(RecoveryOfferFixture, YesOpensTheNewestAsAChangedDocumentUnderItsOwnName) {
    ASSERT_TRUE(document->autosaveBackups().ensureFolder());
    // Must come before setPathName(), which looks for a crashed run's files.
    leaveCrashedRun(u"lost work");
    document->setPathName("/work/scene.kme");
    prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::yes};
    document->offerAutosaveRecovery();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_NE(prompts.questions[0].find(u"正常に終了しませんでした"), std::u16string::npos);
    EXPECT_EQ(document->memo, u"lost work");
    // The path stays that of the user's file, not scene~1.kme, so a later save goes to the right
    // place.
    EXPECT_EQ(document->pathName(), "/work/scene.kme");
    // The recovered content is not yet in the user's file, so the document must count as changed.
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(document->autosaveBackups().backupBaseName(), "scene");
    // Each view update started during the recovery must have been ended; a depth above 0 would
    // mean one is still open.
    EXPECT_EQ(views.updateDepth, 0);
    // Nothing more to offer.
    document->offerAutosaveRecovery();
    EXPECT_EQ(prompts.questions.size(), 1u);
}

TEST_F(RecoveryOfferFixture, NoDiscardsAndCancelKeeps) {
    ASSERT_TRUE(document->autosaveBackups().ensureFolder());
    leaveCrashedRun(u"lost work");
    document->setPathName("/work/scene.kme");
    prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::cancel};
    document->offerAutosaveRecovery();
    EXPECT_TRUE(std::filesystem::exists(folder + "/scene~1.kme"));
    // Cancel loads nothing: the memo stays empty and the document unchanged.
    EXPECT_TRUE(document->memo.empty());
    EXPECT_FALSE(document->isModified());

    // The first document leaves the name before a second one, in the same process, plays the next
    // run.
    document->setPathName("/work/other.kme");
    CMy3DViewDoc nextRun(folder);
    nextRun.setPrompts(&prompts);
    nextRun.setPathName("/work/scene.kme");
    prompts.yesNoCancelAnswers = {QxDocumentPrompts::Answer::no};
    nextRun.offerAutosaveRecovery();
    // Both documents share one prompts object, so 2 is one question from each.
    EXPECT_EQ(prompts.questions.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/scene~1.kme"));
}

} // namespace autosave_recovery_test

// The profile: its folder, the start-up version rule and the recent-file list.

#include "app/QxProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Points the XDG folders at a temporary folder of the test and puts the
// previous values back afterwards.
class ProfileScopedXdgFolders {
public:
    // Each old value is saved before its variable is overwritten. The saved entries are in the
    // order of names, so the same index finds both in the destructor.
    ProfileScopedXdgFolders() {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // The text is copied, because a later setenv may invalidate the pointer from getenv.
            // An unset variable becomes nullopt, which stays distinct from one set to an empty
            // text.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        const QString root = folder.path();
        config = root + QStringLiteral("/config");
        ::setenv("XDG_CONFIG_HOME", config.toUtf8().constData(), 1);
        ::setenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8().constData(), 1);
        ::setenv("XDG_STATE_HOME", (root + QStringLiteral("/state")).toUtf8().constData(), 1);
    }
    // The body runs before the members are destroyed, so the variables have left the temporary
    // folder by the time QTemporaryDir removes it. A variable that was unset is unset again, not
    // left empty.
    ~ProfileScopedXdgFolders() {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (saved[i]) {
                ::setenv(names[i], saved[i]->c_str(), 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
    }
    // A second object restoring the same variables would undo the first one's work, so copying is
    // ruled out.
    ProfileScopedXdgFolders(const ProfileScopedXdgFolders&) = delete;
    ProfileScopedXdgFolders& operator=(const ProfileScopedXdgFolders&) = delete;

    QTemporaryDir folder;
    QString config;

private:
    static constexpr const char* names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
    std::vector<std::optional<std::string>> saved;
};

class QxProfileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty config
    // home and cannot see another test's profile.
    ProfileScopedXdgFolders xdg;
};

TEST_F(QxProfileTest, SettingsFolderIsMadeUnderTheConfigHomeEachTime) {
    const QString expected = xdg.config + QStringLiteral("/KalvenModeller");
    EXPECT_EQ(settingsFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());

    // Removed behind the program's back: the next call makes it again.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    // The same path alone would not prove much here. The isDir check after it shows that the
    // folder is made on every call and not just on the first.
    EXPECT_EQ(settingsFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());

    const auto profile = openProfile();
    EXPECT_EQ(profile->fileName(), expected + QStringLiteral("/KalvenModeller.ini"));
    EXPECT_EQ(profile->format(), QSettings::IniFormat);
}

TEST_F(QxProfileTest, IntegersRoundTripAndMissingEntriesGiveTheDefault) {
    {
        // The inner scope ends before the profile is opened again, so the reads below go through a
        // newly opened profile and not the object that wrote the values.
        const auto profile = openProfile();
        writeProfileInt(*profile, "FloatingPane_1", "ID", 8);
        writeProfileInt(*profile, "FloatingPane_1", "Visible", -1);
    }
    const auto profile = openProfile();
    EXPECT_EQ(profileInt(*profile, "FloatingPane_1", "ID"), 8);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_1", "Visible"), -1);
    // Nothing was written for FloatingPane_2. Without a default argument the result is 0, and with
    // one it is that argument, here 7.
    EXPECT_EQ(profileInt(*profile, "FloatingPane_2", "ID"), 0);
    EXPECT_EQ(profileInt(*profile, "FloatingPane_2", "ID", 7), 7);
}

TEST_F(QxProfileTest, IntegerTextsReadUpToTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        int expected;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is not
    // a digit: "-3x" gives -3 and "2.9" gives 2, with no rounding.
    const Case cases[] = {{"  42", 42}, {"+7", 7}, {"-3x", -3}, {"12abc", 12},
                          {"abc", 0},   {"", 0},   {"2.9", 2}};
    const auto profile = openProfile();
    for (const Case& c : cases) {
        profile->setValue(QStringLiteral("Test/Value"), QString::fromLatin1(c.text));
        // The default of 99 tells a missing entry from an unreadable one: "abc" and the empty text
        // are present, so they give 0 and not 99.
        EXPECT_EQ(profileInt(*profile, "Test", "Value", 99), c.expected) << c.text;
    }
}

// Stored version against a running 2.8.
TEST_F(QxProfileTest, VersionRuleTable) {
    struct Case {
        std::optional<std::pair<int, int>> stored;
        bool reset;
        bool outdated;
    };
    // A stored version newer than 2.8 resets the layout; one below 2.4, or none, marks the tool
    // bars outdated. 2.3 and 2.4 sit on either side of that limit. 1.9 shows that the first number
    // decides before the second: its 9 does not lift it above 2.4.
    const Case cases[] = {
        {std::pair(2, 9), true, false},  {std::pair(3, 0), true, false},
        {std::pair(2, 7), false, false}, {std::pair(2, 3), false, true},
        {std::pair(1, 9), false, true},  {std::nullopt, false, true},
        {std::pair(2, 8), false, false}, {std::pair(2, 4), false, false},
    };
    for (const Case& c : cases) {
        const std::string label =
            c.stored ? std::to_string(c.stored->first) + "." + std::to_string(c.stored->second)
                     : std::string("nothing");
        SCOPED_TRACE(label);
        {
            const auto profile = openProfile();
            // All cases share the one file of this fixture, so what the previous case left is
            // cleared first. For nullopt no version is written at all.
            profile->clear();
            if (c.stored) {
                writeProfileInt(*profile, "Version", "ProductL", c.stored->first);
                writeProfileInt(*profile, "Version", "ProductM", c.stored->second);
            }
            // The counts start above zero, so a reset to 0 can be told from values left alone.
            writeProfileInt(*profile, "FloatingPane", "Count", 3);
            writeProfileInt(*profile, "CameraPane", "Count", 2);
            profile->setValue(QStringLiteral("Workspace/Geometry"), QByteArray("geometry"));
            profile->setValue(QStringLiteral("Workspace/State"), QByteArray("state"));

            const QxProfileVersionResult result = applyProfileVersionRule(*profile, 2, 8);
            EXPECT_EQ(result.layoutReset, c.reset);
            EXPECT_EQ(result.toolBarsOutdated, c.outdated);
        }
        // What a later start reads back from the file.
        const auto profile = openProfile();
        // The running version is stored in every case, even over a newer one: a stored 3.0 also
        // becomes 2.8.
        EXPECT_EQ(profileInt(*profile, "Version", "ProductL"), 2);
        EXPECT_EQ(profileInt(*profile, "Version", "ProductM"), 8);
        // An absent count reads as 0 too, so this holds whether a reset removes the entry or
        // writes a zero.
        EXPECT_EQ(profileInt(*profile, "FloatingPane", "Count"), c.reset ? 0 : 3);
        EXPECT_EQ(profileInt(*profile, "CameraPane", "Count"), c.reset ? 0 : 2);
        EXPECT_EQ(profile->contains(QStringLiteral("Workspace/Geometry")), !c.reset);
        EXPECT_EQ(profile->contains(QStringLiteral("Workspace/State")), !c.reset);
    }
}

TEST(QxRecentFileListTest, KeepsTheTenNewestNewestFirst) {
    QxRecentFileList list;
    // Eleven additions go one past the limit, so the oldest, 1.kme, drops out and 2.kme becomes
    // the last.
    for (int i = 1; i <= 11; ++i) {
        list.add("/files/" + std::to_string(i) + ".kme");
    }
    ASSERT_EQ(list.entries().size(), 10u);
    EXPECT_EQ(list.entries().front(), "/files/11.kme");
    EXPECT_EQ(list.entries().back(), "/files/2.kme");

    // Adding a listed path moves it to the front without a second entry.
    list.add("/files/5.kme");
    ASSERT_EQ(list.entries().size(), 10u);
    EXPECT_EQ(list.entries()[0], "/files/5.kme");
    EXPECT_EQ(list.entries()[1], "/files/11.kme");
    EXPECT_EQ(std::count(list.entries().begin(), list.entries().end(), "/files/5.kme"), 1);

    // An empty path is ignored, so the front entry stays.
    list.add("");
    EXPECT_EQ(list.entries()[0], "/files/5.kme");

    // Removing index 0 moves the next entry up. Index 42 is out of range and changes nothing, so
    // ten entries less one leaves nine.
    list.remove(0);
    EXPECT_EQ(list.entries()[0], "/files/11.kme");
    list.remove(42);
    EXPECT_EQ(list.entries().size(), 9u);
}

TEST_F(QxProfileTest, RecentFilesSurviveSaveAndLoad) {
    const std::vector<std::string> paths = {"/tmp/ä b/モデル.kme", "/home/x/a b.kme", "/c.kme"};
    {
        QxRecentFileList list;
        // Each added path goes to the front, so adding them in reverse leaves the list in the
        // order of paths.
        for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
            list.add(*it);
        }
        const auto profile = openProfile();
        // A longer list from an earlier run does not leak into the new one.
        for (int i = 1; i <= 10; ++i) {
            // Ten old entries face a new list of three, so entries 4 to 10 must be gone after the
            // save or the load below would return them.
            profile->setValue(QStringLiteral("Recent File List/File%1").arg(i),
                              QStringLiteral("/old/%1.kme").arg(i));
        }
        list.save(*profile);
        // The file is read directly next, so pending changes have to reach the disk first.
        profile->sync();
        // Written as UTF-8 text, readable by hand.
        QFile file(profile->fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(QByteArray("モデル.kme")));
    }
    QxRecentFileList loaded;
    // The load must replace what the list already holds, so this path may not appear in the
    // result.
    loaded.add("/stale.kme");
    loaded.load(*openProfile());
    EXPECT_EQ(loaded.entries(), paths);
}

// Qt's own settings (the file dialogs keep theirs there) take their folder
// once per process. A test that points XDG_CONFIG_HOME at a folder of its own
// must not become that folder: Qt would write into it after the test removed
// it, leaving the folder behind.
TEST(QtSettingsFolder, QtsOwnSettingsStayInALiveFolderWhateverATestSetsForItself) {
    QString removed;
    for (int round = 0; round < 2; ++round) {
        ProfileScopedXdgFolders folders;
        // The variable already points into this round's folder, so the check holds only if Qt
        // settled on its folder earlier.
        const QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
        const QString file = qt.fileName();
        EXPECT_FALSE(file.startsWith(folders.folder.path()))
            << file.toStdString() << " is in the folder of a test";
        EXPECT_TRUE(QFileInfo(QFileInfo(file).path()).isDir())
            << file.toStdString() << " is in a folder that is gone";
        // The path is copied out because the folder object ends with the round. The check after
        // the loop needs it to show that the last folder is really gone.
        removed = folders.folder.path();
    }
    EXPECT_FALSE(QFileInfo::exists(removed));
}

} // namespace

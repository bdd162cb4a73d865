#pragma once
// The per-user profile: a QSettings INI file "KalvenModeller.ini" in the
// settings folder (XDG AppConfigLocation, "$XDG_CONFIG_HOME/KalvenModeller"),
// beside the settings file "KalvenModeller.xml". Sections and entries keep
// the program's names ("Version"/"ProductL", "FloatingPane_1"/"ID", ...).

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QSettings;

// The settings folder, created when missing; no trailing "/".
QString settingsFolder();
// The profile, opened afresh (tests move XDG_CONFIG_HOME between cases).
std::unique_ptr<QSettings> openProfile();

// Entry "section/entry" as an integer; `missing` when absent.
int profileInt(const QSettings& profile, const char* section, const char* entry, int missing = 0);
void writeProfileInt(QSettings& profile, const char* section, const char* entry, int value);

// The start-up rule on the stored program version.
struct QxProfileVersionResult {
    bool toolBarsOutdated = false; // stored below 2.4, or nothing stored
    bool layoutReset = false;      // stored newer than the running program
};
// Reads "Version"/"ProductL" and "ProductM"; on a reset discards the
// workspace state and writes 0 to both pane counts; writes the running
// version back.
QxProfileVersionResult applyProfileVersionRule(QSettings& profile, int runningMajor,
                                               int runningMinor);

// The recent-file list: at most ten paths, newest first.
class QxRecentFileList {
public:
    static constexpr int capacity = 10;
    void load(const QSettings& profile);
    void save(QSettings& profile) const;
    // Moves the path to the front (added when new); the oldest beyond ten go.
    void add(const std::string& path);
    void remove(std::size_t index);
    const std::vector<std::string>& entries() const { return paths; }

private:
    std::vector<std::string> paths;
};

#include "app/QxProfile.h"

#include "app/CMainFrame.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace {

QString profileKey(const char* section, const char* entry) {
    return QString::fromUtf8(section) + QLatin1Char('/') + QString::fromUtf8(entry);
}

// The stored text of an integer entry read the way the profile always read
// them: leading blanks skipped, an optional sign, the digits up to the first
// other character; 0 when there are none.
int parseProfileInt(const QString& text) {
    const std::string utf8 = text.toStdString();
    std::string_view rest(utf8);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc{}) {
        // No digits, or more than fit: the former reads as 0, the latter as
        // the nearest representable value.
        if (error == std::errc::result_out_of_range) {
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        }
        return 0;
    }
    (void)end;
    if (negative) {
        value = -value;
    }
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

constexpr const char* recentSection = "Recent File List";

} // namespace

QString settingsFolder() {
    // The program's application name is "KalvenModeller" with no
    // organisation, so this is its AppConfigLocation; built from the generic
    // location so that test programs (other application names) share it.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/KalvenModeller");
    QDir().mkpath(folder);
    return folder;
}

std::unique_ptr<QSettings> openProfile() {
    return std::make_unique<QSettings>(settingsFolder() + QStringLiteral("/KalvenModeller.ini"),
                                       QSettings::IniFormat);
}

int profileInt(const QSettings& profile, const char* section, const char* entry, int missing) {
    const QVariant value = profile.value(profileKey(section, entry));
    if (!value.isValid()) {
        return missing;
    }
    return parseProfileInt(value.toString());
}

void writeProfileInt(QSettings& profile, const char* section, const char* entry, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    profile.setValue(profileKey(section, entry),
                     QString::fromLatin1(digits, static_cast<int>(result.ptr - digits)));
}

QxProfileVersionResult applyProfileVersionRule(QSettings& profile, int runningMajor,
                                               int runningMinor) {
    const int storedMajor = profileInt(profile, "Version", "ProductL");
    const int storedMinor = profileInt(profile, "Version", "ProductM");

    QxProfileVersionResult result;
    // Below 2.4 (a first run reads as 0.0) the bars get their default layout.
    result.toolBarsOutdated = storedMajor < 2 || (storedMajor == 2 && storedMinor < 4);
    // A profile written by a newer program: its layout is not trusted.
    result.layoutReset = storedMajor > runningMajor ||
                         (storedMajor == runningMajor && storedMinor > runningMinor);
    if (result.layoutReset) {
        CMainFrame::discardWorkspaceState(profile);
        writeProfileInt(profile, "FloatingPane", "Count", 0);
        writeProfileInt(profile, "CameraPane", "Count", 0);
    }
    writeProfileInt(profile, "Version", "ProductL", runningMajor);
    writeProfileInt(profile, "Version", "ProductM", runningMinor);
    return result;
}

void QxRecentFileList::load(const QSettings& profile) {
    paths.clear();
    for (int i = 1; i <= capacity; ++i) {
        const std::string entry = "File" + std::to_string(i);
        const QString path = profile.value(profileKey(recentSection, entry.c_str())).toString();
        if (path.isEmpty()) {
            continue;
        }
        const std::string utf8 = path.toStdString();
        if (std::find(paths.begin(), paths.end(), utf8) == paths.end()) {
            paths.push_back(utf8);
        }
    }
}

void QxRecentFileList::save(QSettings& profile) const {
    // Entries of a longer list written earlier go first.
    profile.remove(QString::fromUtf8(recentSection));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string entry = "File" + std::to_string(i + 1);
        profile.setValue(profileKey(recentSection, entry.c_str()),
                         QString::fromStdString(paths[i]));
    }
}

void QxRecentFileList::add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const auto found = std::find(paths.begin(), paths.end(), path);
    if (found != paths.end()) {
        paths.erase(found);
    }
    paths.insert(paths.begin(), path);
    if (paths.size() > static_cast<std::size_t>(capacity)) {
        paths.resize(static_cast<std::size_t>(capacity));
    }
}

void QxRecentFileList::remove(std::size_t index) {
    if (index < paths.size()) {
        paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

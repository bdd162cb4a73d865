/*
 * Locates the program's folder and the user's data folder, splits paths at '/', maps window
 * coordinates to the screen and deletes a leftover dump file. The functions share no state; only
 * the dump removal without arguments builds on another, taking its folder from getProgramFolder.
 */
#include "app/QxShellHelpers.h"

#include <QPoint>
#include <QStandardPaths>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <system_error>

// Follows Linux's link to the running executable. If it cannot be read, the path is empty and so
// is the result.
std::string getProgramFolder() {
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(0, slash);
}

std::string getAppDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    while (folder.size() > 1 && folder.endsWith(u'/')) {
        folder.chop(1);
    }
    return folder.toStdString();
}

std::string getFolderPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string getFileNamePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return std::string(path.substr(start));
    }
    if (dot < start) {
        return std::string();
    }
    return std::string(path.substr(start, dot - start));
}

// The vertical coordinate comes first in the parameter list, so swapped arguments compile
// silently. Both are replaced in place, and window must not be null.
void clientToScreenXY(int& y, int& x, const QWidget* window) {
    const QPoint screen = window->mapToGlobal(QPoint(x, y));
    x = screen.x();
    y = screen.y();
}

void removeStaleDumpFile(const std::string& programFolder) {
    // An empty folder would turn the path into a bare file name, resolved against the current
    // working directory.
    if (programFolder.empty())
        return;
    const std::filesystem::path dump = std::filesystem::path(programFolder) / "qx_dump.txt";
    std::error_code error;
    // Does not follow links, so a symbolic link is itself removed and its target stays.
    // Directories are left alone, and the error code keeps a missing file or failed removal from
    // throwing.
    const std::filesystem::file_status status = std::filesystem::symlink_status(dump, error);
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
        std::filesystem::remove(dump, error);
    }
}

void removeStaleDumpFile() { removeStaleDumpFile(getProgramFolder()); }

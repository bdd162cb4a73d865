/*
 * Keeps one process-wide set of plug-in folders behind a mutex and lists the matching files of a
 * folder in a repeatable order. Setter and getter copy the whole struct under the lock, so a
 * reader on another thread gets one consistent set, never a mix of old and new strings.
 */
#include "materials/plugins/QxPluginFolders.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

std::mutex pluginFoldersMutex;
QxPluginFolders pluginFolders;

} // namespace

void setPluginFolders(const QxPluginFolders& folders) {
    std::lock_guard lock(pluginFoldersMutex);
    pluginFolders = folders;
}

QxPluginFolders getPluginFolders() {
    std::lock_guard lock(pluginFoldersMutex);
    return pluginFolders;
}

std::vector<std::string> listPluginFiles(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return names;
    }
    for (const auto end = std::filesystem::directory_iterator(); entries != end;
         entries.increment(error)) {
        if (error) {
            break;
        }
        std::error_code typeError;
        if (!entries->is_regular_file(typeError)) {
            continue;
        }
        std::string name = entries->path().filename().string();
        // The strict > leaves out a file named exactly like the extension: with ".kfm", "a.kfm"
        // passes (5 > 4) and ".kfm" does not (4 > 4).
        if (name.size() > extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            names.push_back(std::move(name));
        }
    }
    // Directory order is arbitrary: byte order gives the same order every run.
    std::sort(names.begin(), names.end());
    std::string prefix = folder;
    // back() needs a non-empty string, which the early return for an empty folder ensures.
    if (prefix.back() != '/') {
        prefix += '/';
    }
    for (std::string& name : names) {
        name.insert(0, prefix);
    }
    return names;
}

#pragma once
// The command extensions the main window offers: found in the program's and
// the user's extension folders, checked and recorded at start-up, offered as
// commands 20000 + n, initialised after start-up, run on their command and
// told when the program closes. The list is the model; the main window
// (app/) builds the menu from menuTree() and shows the messages.

#include "api/QxExtensionModule.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

// A menu image copied from the extension: 24-bit BGR rows padded to 4 bytes,
// top row first.
struct QxExtensionBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

struct QxExtensionEntry {
    std::string path;
    std::u16string name;
    std::u16string message;
    // The name split at line feeds, empty parts dropped: the menu path,
    // the last part the item's text.
    std::vector<std::u16string> nameParts;
    std::optional<QxExtensionBitmap> bitmap;
    // Loaded for the whole run (kmc_getType non-zero), or for the duration
    // of a command; unloaded otherwise.
    QxExtensionModule module;
};

// One level of the extension menu: sub-menus and command items in order.
struct QxExtensionMenuItem {
    std::u16string text;
    // 0 for a sub-menu; else the command id (20000 + extension number).
    int commandId = 0;
    int extension = -1;
    std::vector<QxExtensionMenuItem> children;
};

enum class QxExtensionRunResult { done, fileNotFound, notAnExtension };

class QxExtensionList {
public:
    static constexpr int firstCommandId = 20000;
    static constexpr int lastCommandId = 21000;

    QxExtensionList() = default;
    QxExtensionList(const QxExtensionList&) = delete;
    QxExtensionList& operator=(const QxExtensionList&) = delete;

    // The "*.so" regular files of both folders ("…/" each; a missing folder
    // gives none), each folder's names in byte order; `firstUser` gets the
    // number found in the program's folder.
    static std::vector<std::string> findExtensionFiles(const std::string& programFolder,
                                                       const std::string& userFolder,
                                                       int& firstUser);
    // Finds and registers every extension of both folders (no message for
    // files that fail; those that use a km_ name the program lacks are kept
    // in unresolvedFiles()).
    void registerFolders(const std::string& programFolder, const std::string& userFolder);
    // Checks the file and appends it; false (nothing appended, module
    // closed) when it is no extension of version 1.0, has no usable name,
    // or throws while asked.
    bool registerExtension(const std::string& path);

    // kmc_init (kmc_exit) of every extension in order, loading those that
    // are not resident around the call; a file that cannot be loaded and an
    // exception are skipped.
    void initExtensions();
    void exitExtensions();
    // kmc_init of the one extension.
    void initExtension(std::size_t n);
    // The extensions, from the first, whose kmc_init the last
    // initExtensions reached (all of them unless it was cut short).
    std::size_t initialisedCount() const noexcept { return initialised; }
    // Unloads the extensions from n on without kmc_exit (their kmc_init did
    // not run); allocates nothing.
    void unloadFrom(std::size_t n) noexcept;
    // kmc_exit when asked (guarded), then unloads it and removes entry n.
    void unloadExtension(std::size_t n, bool callExit);

    // Runs the command of id (20000 + n): `beforeRun` resets the mouse
    // operation once the extension is known; `afterRun` runs after
    // kmc_execute returned (or threw), before a non-resident module closes.
    QxExtensionRunResult execute(int commandId, const std::function<void()>& beforeRun,
                                 const std::function<void()>& afterRun);

    // The root of the menu "拡張(&X)": empty without extensions.
    QxExtensionMenuItem menuTree() const;
    // The message of command id; null when it is no registered extension's.
    const std::u16string* messageOf(int commandId) const;

    // The files left out because they use a km_ name this program lacks:
    // (file path, name), in the order met; the frame says so once at start-up.
    const std::vector<std::pair<std::string, std::string>>& unresolvedFiles() const noexcept {
        return unresolved;
    }

    // Appends a checked entry (registerExtension's last step).
    void appendEntry(QxExtensionEntry entry) { list.push_back(std::move(entry)); }
    const std::vector<QxExtensionEntry>& entries() const noexcept { return list; }
    std::size_t size() const noexcept { return list.size(); }
    int firstUserExtension = 0;
    // The number of the extension whose kmc_execute runs; -1 otherwise.
    int executingExtension = -1;

private:
    std::vector<std::pair<std::string, std::string>> unresolved;
    std::size_t initialised = 0;
    // Calls the named entry point (void(void)) of extension n, loading a
    // non-resident module around it.
    void callEntry(std::size_t n, const char* name);

    std::vector<QxExtensionEntry> list;
};

// True when the file loads and reports version 1.0 with the three required
// entry points. The file is closed again.
bool isExtensionFile(const std::string& path);

// The name split at line feeds without empty parts.
std::vector<std::u16string> splitExtensionName(const std::u16string& name);

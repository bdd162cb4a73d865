/*
 * Finds extension modules in two folders, asks each who it is, and keeps the accepted ones in a
 * list whose order gives the command numbers: entry n is `firstCommandId` + n. Program extensions
 * come first and user extensions start at `firstUserExtension`. An entry whose kmc_getType is
 * nonzero keeps its module loaded; the others are loaded for each call and closed afterwards.
 * Registration has to come before kmc_init, the commands and kmc_exit, and exports are refused
 * while it runs.
 */
#include "api/QxExtensionList.h"

#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The extension's version through its entry point (refused calls).
bool reportsVersionOne(const QxExtensionModule& module) {
    auto getVersion = module.entry<kmc_getVersion_t>("kmc_getVersion");
    // Both entry points are required here, so callers may use kmc_getName without testing it
    // again.
    if (getVersion == nullptr || module.find("kmc_getName") == nullptr ||
        module.find("kmc_execute") == nullptr)
        return false;
    // Starting from zero, an extension that leaves the numbers unset is turned down. Exceptions
    // from the extension pass through; both callers catch them.
    int32_t major = 0;
    int32_t minor = 0;
    getVersion(&major, &minor);
    return major == 1 && minor == 0;
}

std::u16string copyExtensionText(const char16_t* text) {
    // A copy is needed because the text lies in the module, which may be closed right after
    // registration.
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// A 16 x 15 image copied; anything else gives none.
std::optional<QxExtensionBitmap> copyExtensionBitmap(const km_bitmap* bitmap) {
    constexpr int width = 16;
    constexpr int height = 15;
    // The amount read below follows from the constants, so another size must be rejected before
    // any pixel is touched.
    if (bitmap == nullptr || bitmap->width != width || bitmap->height != height ||
        bitmap->pixels == nullptr)
        return std::nullopt;
    // Rows of three bytes a pixel are padded to a multiple of four: 16 * 3 = 48 already is one, so
    // 48 * 15 = 720 bytes are copied.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    QxExtensionBitmap copy;
    copy.width = width;
    copy.height = height;
    copy.pixels.assign(bitmap->pixels, bitmap->pixels + stride * height);
    return copy;
}

// Calls a void(void) entry point; an exception the extension throws is dropped.
void callExtensionEntry(kmc_init_t entry) {
    // An entry point that `entry` did not find is skipped, which makes kmc_init and kmc_exit
    // optional.
    if (entry == nullptr)
        return;
    try {
        entry();
    } catch (...) {
    }
}

void appendExtensionFolder(const std::string& folder, std::vector<std::string>& out) {
    std::error_code error;
    std::vector<std::string> found;
    // With the error code, a folder that cannot be opened simply contributes no files.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kindError;
        if (!item.is_regular_file(kindError))
            continue;
        const std::string name = item.path().filename().string();
        // The length test leaves out a file named just ".so". The folder is joined without a
        // separator, so it has to end in "/".
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
            found.push_back(folder + name);
    }
    // Directory order is unspecified, and this order decides the command numbers. Only this
    // folder's files are sorted, so those already in `out` stay in front.
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

} // namespace

std::vector<std::u16string> splitExtensionName(const std::u16string& name) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    // Empty parts are dropped. "A\n\nB" gives "A" (0 to 1), nothing at 2, then "B" (3 to 4); start
    // becomes 5 and the loop ends. An empty name gives no parts at all.
    while (start <= name.size()) {
        std::size_t end = name.find(u'\n', start);
        if (end == std::u16string::npos)
            end = name.size();
        if (end > start)
            parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isExtensionFile(const std::string& path) {
    // Declared before the module and so destroyed after it: exports stay refused until the module
    // object is gone.
    const QxApiContext::QxRefusedCalls refused;
    QxExtensionModule module(path);
    if (!module.isLoaded())
        return false;
    try {
        return reportsVersionOne(module);
    } catch (...) {
        return false;
    }
}

std::vector<std::string> QxExtensionList::findExtensionFiles(const std::string& programFolder,
                                                             const std::string& userFolder,
                                                             int& firstUser) {
    std::vector<std::string> paths;
    if (!programFolder.empty())
        appendExtensionFolder(programFolder, paths);
    // The number of program files is also the index of the first user file.
    firstUser = static_cast<int>(paths.size());
    if (!userFolder.empty())
        appendExtensionFolder(userFolder, paths);
    return paths;
}

void QxExtensionList::registerFolders(const std::string& programFolder,
                                      const std::string& userFolder) {
    int firstUser = 0;
    const std::vector<std::string> paths = findExtensionFiles(programFolder, userFolder, firstUser);
    // These are indexes into `paths`; they match the list only if it was empty on entry. The loop
    // compares with the unchanged `firstUser`: with two program files of which the first fails,
    // the member ends at 1.
    firstUserExtension = firstUser;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A program-folder file that fails moves the user extensions down.
        if (!registerExtension(paths[i]) && static_cast<int>(i) < firstUser)
            --firstUserExtension;
    }
}

bool QxExtensionList::registerExtension(const std::string& path) {
    // No export works while the extension is only asked who it is.
    const QxApiContext::QxRefusedCalls refused;
    QxExtensionModule module(path);
    if (!module.isLoaded()) {
        // A module that failed to load because of a missing interface function is noted with that
        // function's name.
        if (std::string name = module.missingInterfaceName(); !name.empty())
            unresolved.emplace_back(path, std::move(name));
        return false;
    }
    QxExtensionEntry entry;
    try {
        const bool versionOne = reportsVersionOne(module);
        if (!versionOne)
            return false;
        entry.name = copyExtensionText(module.entry<kmc_getName_t>("kmc_getName")());
        entry.nameParts = splitExtensionName(entry.name);
        // Each listed entry therefore has at least one part, which `menuTree` relies on when it
        // takes the last one.
        if (entry.nameParts.empty())
            return false;
        if (auto getBitmap = module.entry<kmc_getBitmap_t>("kmc_getBitmap"))
            entry.bitmap = copyExtensionBitmap(getBitmap());
        if (auto getMessage = module.entry<kmc_getMessage_t>("kmc_getMessage"))
            entry.message = copyExtensionText(getMessage());
        auto getType = module.entry<kmc_getType_t>("kmc_getType");
        // A nonzero type keeps the module loaded by moving it into the entry. Otherwise the local
        // module goes at the end of this function and later calls load the file again.
        if (getType != nullptr && getType() != 0)
            entry.module = std::move(module);
    } catch (...) {
        return false;
    }
    entry.path = path;
    // Reached only when all questions were answered, so a refused extension leaves no partial
    // entry.
    appendEntry(std::move(entry));
    return true;
}

void QxExtensionList::callEntry(std::size_t n, const char* name) {
    if (n >= list.size())
        return;
    // Holds a module loaded just for this call. It lives to the end of the function, past the call
    // into its code.
    QxExtensionModule loaded;
    const QxExtensionModule* module = &list[n].module;
    if (!module->isLoaded()) {
        loaded = QxExtensionModule(list[n].path);
        if (!loaded.isLoaded())
            return;
        module = &loaded;
    }
    callExtensionEntry(module->entry<kmc_init_t>(name));
}

void QxExtensionList::initExtension(std::size_t n) { callEntry(n, "kmc_init"); }

void QxExtensionList::initExtensions() {
    // An exception leaving callEntry comes before the extension's kmc_init.
    for (initialised = 0; initialised < list.size(); ++initialised)
        callEntry(initialised, "kmc_init");
}

// Drops the entries from n on, last first, without calling kmc_exit. Both counters are then cut to
// the new size, so neither points past the end.
void QxExtensionList::unloadFrom(std::size_t n) noexcept {
    while (list.size() > n) {
        list.back().module.close();
        list.pop_back();
    }
    firstUserExtension = std::min(firstUserExtension, static_cast<int>(list.size()));
    initialised = std::min(initialised, list.size());
}

void QxExtensionList::exitExtensions() {
    for (std::size_t n = 0; n < list.size(); ++n) {
        callEntry(n, "kmc_exit");
        // The entries stay listed; only their images are released here.
        list[n].bitmap.reset();
    }
}

// kmc_exit has to come before the close, while the code is still loaded. `firstUserExtension` is
// left as it is, which fits an n at or behind it.
void QxExtensionList::unloadExtension(std::size_t n, bool callExit) {
    if (n >= list.size())
        return;
    if (callExit)
        callEntry(n, "kmc_exit");
    // `initialised` counts entries from the front, so only a removal within that range lowers it:
    // with 3, removing entry 1 leaves 2, and removing entry 4 changes nothing.
    if (n < initialised)
        --initialised;
    list[n].module.close();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(n));
}

QxExtensionRunResult QxExtensionList::execute(int commandId, const std::function<void()>& beforeRun,
                                              const std::function<void()>& afterRun) {
    const int n = commandId - firstCommandId;
    if (n < 0 || static_cast<std::size_t>(n) >= list.size())
        return QxExtensionRunResult::fileNotFound;
    // Called before the module is loaded, so the two failure returns below come after `beforeRun`
    // but without `afterRun`.
    if (beforeRun)
        beforeRun();
    QxExtensionEntry& entry = list[static_cast<std::size_t>(n)];
    // Kept to recognise the entry after the run, when the reference `entry` may no longer be
    // valid.
    const std::string path = entry.path;
    const bool loadedForCommand = !entry.module.isLoaded();
    if (loadedForCommand) {
        entry.module = QxExtensionModule(entry.path);
        if (!entry.module.isLoaded())
            return QxExtensionRunResult::fileNotFound;
    }
    auto run = entry.module.entry<kmc_execute_t>("kmc_execute");
    if (run == nullptr) {
        if (loadedForCommand)
            entry.module.close();
        return QxExtensionRunResult::notAnExtension;
    }
    executingExtension = n;
    QxApiContext* context = QxApiContext::instance();
    if (context != nullptr) {
        // Modules left over from an earlier interaction are closed before new extension code runs.
        context->releaseRetiredModules();
        context->setExtensionExecuting(true);
    }
    QxApplicationOptions& options = getApplicationOptions();
    // Both settings are saved here and put back at the end. `callExtensionEntry` drops what the
    // extension throws, so a failing extension still gets there.
    const bool savedBatchMode = options.batchMode;
    const bool savedDrawAfterMoving = isDrawFigureUpdateAfterMoving();
    setDrawFigureUpdateAfterMoving(true);
    options.batchMode = true;
    callExtensionEntry(run);
    // What the extension left open is closed for it (once its interaction
    // ends, when it began one).
    if (context != nullptr) {
        context->setExtensionExecuting(false);
        context->finishExtensionRun();
    }
    if (afterRun)
        afterRun();
    // The entry is looked up again: nothing may rely on the list being as it was.
    if (loadedForCommand && static_cast<std::size_t>(n) < list.size() &&
        list[static_cast<std::size_t>(n)].path == path) {
        QxExtensionModule& module = list[static_cast<std::size_t>(n)].module;
        // A module loaded for the command stays while its interaction runs.
        if (context != nullptr && context->isInteractionRunning())
            context->holdInteractionModule(std::move(module));
        else
            module.close();
    }
    // Restored only after `afterRun`, which therefore still runs in batch mode and with
    // `executingExtension` set.
    options.batchMode = savedBatchMode;
    setDrawFigureUpdateAfterMoving(savedDrawAfterMoving);
    executingExtension = -1;
    return QxExtensionRunResult::done;
}

QxExtensionMenuItem QxExtensionList::menuTree() const {
    QxExtensionMenuItem root;
    // Entries whose number would exceed `lastCommandId` get no menu item, though they stay in the
    // list.
    const std::size_t reachable =
        std::min<std::size_t>(list.size(), lastCommandId - firstCommandId + 1);
    for (std::size_t n = 0; n < reachable; ++n) {
        const std::vector<std::u16string>& parts = list[n].nameParts;
        QxExtensionMenuItem* level = &root;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            auto found = std::find_if(level->children.begin(), level->children.end(),
                                      [&](const QxExtensionMenuItem& item) {
                                          // Command number 0 marks a submenu, so a command with
                                          // the same text is never taken for one. "Tools\nA" and
                                          // "Tools\nB" share one "Tools" with two commands in it.
                                          return item.commandId == 0 && item.text == parts[i];
                                      });
            if (found == level->children.end()) {
                level->children.push_back(QxExtensionMenuItem{parts[i], 0, -1, {}});
                // Taken anew after the push, which may have moved the children. No pointer to a
                // sibling is held across it.
                level = &level->children.back();
            } else {
                level = &*found;
            }
        }
        level->children.push_back(QxExtensionMenuItem{
            parts.back(), firstCommandId + static_cast<int>(n), static_cast<int>(n), {}});
    }
    return root;
}

const std::u16string* QxExtensionList::messageOf(int commandId) const {
    const int n = commandId - firstCommandId;
    if (commandId > lastCommandId || n < 0 || static_cast<std::size_t>(n) >= list.size())
        return nullptr;
    // Points into the list, so it must not be kept across a change of the list.
    return &list[static_cast<std::size_t>(n)].message;
}

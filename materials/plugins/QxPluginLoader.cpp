/*
 * Opens plug-in files, checks them step by step and hands the open library to the registry, which
 * then owns it. Both kinds share one load path and differ in export names, version and registry
 * calls. The public scan functions go to the registry, which comes back to the folder scans here
 * through the function pointers set by installPluginScanner, so that call has to precede the first
 * scan. The user-file listing opens libraries too, but neither links nor registers them.
 */
#include "materials/plugins/QxPluginLoader.h"

#include "figures/materials/QxPluginLibrary.h"
#include "materials/plugins/QxPluginFolders.h"
#include "materials/plugins/QxPluginWaitCursor.h"
#include "interfaces/QxPluginRecords.h"

#include <dlfcn.h>

namespace {

// The export prefixes and version of one plug-in kind.
struct QxPluginKindNames {
    const char* getVersion;
    const char* getName;
    const char* link;
    std::int32_t major;
    std::int32_t minor;
};

constexpr QxPluginKindNames materialKind{"kfm_getVersion", "kfm_getName", "kfm_link",
                                         kfmVersionMajor, kfmVersionMinor};
constexpr QxPluginKindNames backgroundKind{"kfb_getVersion", "kfb_getName", "kfb_link",
                                           kfbVersionMajor, kfbVersionMinor};

// The program's own handle, handed to every plug-in's link entry.
void* programHandle() {
    // The static is initialised once, even with several threads, so all plug-ins get the same
    // handle.
    static void* const handle = dlopen(nullptr, RTLD_NOW);
    return handle;
}

// Closes the library unless released: every failing step returns early.
class QxLoadedLibrary {
public:
    explicit QxLoadedLibrary(const std::string& path) : library(openPluginLibrary(path)) {}
    // Also runs with null, after release() or a failed open, so closePluginLibrary has to accept
    // null.
    ~QxLoadedLibrary() { closePluginLibrary(library); }
    // A copy would close the same library a second time.
    QxLoadedLibrary(const QxLoadedLibrary&) = delete;
    QxLoadedLibrary& operator=(const QxLoadedLibrary&) = delete;
    void* get() const { return library; }
    void* release() {
        void* kept = library;
        library = nullptr;
        return kept;
    }

private:
    void* library;
};

// Both names from the getName export; false when missing, null or too long.
bool readPluginNames(void* library, const char* exportName, QxPluginModule& module) {
    // The names are copied into the module because the exported pointers may lead into the
    // library's own memory, which is gone once the library is closed.
    const auto getName = lookUpPluginEntry<QxPluginGetNameEntry>(library, exportName);
    if (getName == nullptr) {
        return false;
    }
    // Preset to null, so an export that sets neither pointer counts as one without names.
    const char16_t* displayName = nullptr;
    const char16_t* identifier = nullptr;
    getName(&displayName, &identifier);
    return copyPluginName(displayName, module.displayName) &&
           copyPluginName(identifier, module.identifier);
}

QxPluginModuleHandle loadPlugin(const std::string& path, const QxPluginKindNames& kind,
                                bool material) {
    QxLoadedLibrary library(path);
    if (library.get() == nullptr) {
        return nullptr;
    }
    const auto getVersion =
        lookUpPluginEntry<QxPluginGetVersionEntry>(library.get(), kind.getVersion);
    if (getVersion == nullptr) {
        return nullptr;
    }
    // Preset to zero, so an export that writes nothing fails the comparison below.
    std::int32_t major = 0;
    std::int32_t minor = 0;
    getVersion(&major, &minor);
    // Both numbers must match exactly; a higher minor version is refused as well.
    if (major != kind.major || minor != kind.minor) {
        return nullptr;
    }
    QxPluginModule module;
    if (!readPluginNames(library.get(), kind.getName, module)) {
        return nullptr;
    }
    // Looked up before the link entry is called, so a plug-in whose identifier is already taken is
    // closed again without having been linked.
    QxPluginRegistry& registry = QxPluginRegistry::instance();
    if (material ? registry.hasMaterialIdentifier(module.identifier)
                 : registry.hasBackgroundIdentifier(module.identifier)) {
        return nullptr;
    }
    const auto link = lookUpPluginEntry<QxPluginLinkEntry>(library.get(), kind.link);
    if (link == nullptr) {
        return nullptr;
    }
    // Linked before it is registered, so a module in the registry already has the program's
    // handle.
    link(programHandle());
    module.library = library.get();
    if (material) {
        module.path = path;
    }
    const QxPluginModuleHandle handle = material ? registry.registerMaterialPlugin(module)
                                                 : registry.registerBackgroundPlugin(module);
    // If the registry refuses the module, the guard still holds the library and closes it on
    // return.
    if (handle != nullptr) {
        library.release(); // the registry owns it now
    }
    return handle;
}

void scanMaterialFolders() {
    const QxPluginWaitCursor waitCursor;
    const QxPluginFolders folders = getPluginFolders();
    // The two lists are joined, not sorted together: "b.kfm" of the program folder loads before
    // "a.kfm" of the user folder. With one identifier in both folders, the program's file is
    // therefore the one kept.
    std::vector<std::string> paths = listPluginFiles(folders.programMaterials, ".kfm");
    for (std::string& path : listPluginFiles(folders.userMaterials, ".kfm")) {
        paths.push_back(std::move(path));
    }
    for (const std::string& path : paths) {
        // The result is not looked at, so a file that fails to load does not stop the scan.
        loadFunctionalMaterialPlugin(path);
    }
}

void scanBackgroundFolder() {
    const QxPluginWaitCursor waitCursor;
    for (const std::string& path : listPluginFiles(getPluginFolders().programBackgrounds, ".kfb")) {
        loadBackgroundPlugin(path);
    }
}

} // namespace

QxPluginModuleHandle loadFunctionalMaterialPlugin(const std::string& path) {
    return loadPlugin(path, materialKind, true);
}

QxPluginModuleHandle loadBackgroundPlugin(const std::string& path) {
    return loadPlugin(path, backgroundKind, false);
}

void scanFunctionalMaterialPlugins() {
    QxPluginRegistry::instance().scanMaterials();
}

void scanBackgroundPlugins() {
    QxPluginRegistry::instance().scanBackgrounds();
}

void listUserFunctionalMaterialFiles(std::vector<std::u16string>& displayNames,
                                     std::vector<std::string>& paths) {
    const QxPluginWaitCursor waitCursor;
    for (const std::string& path : listPluginFiles(getPluginFolders().userMaterials, ".kfm")) {
        // Closed at the end of each pass, also on continue; the names outlive it as copies.
        const QxLoadedLibrary library(path);
        if (library.get() == nullptr) {
            continue;
        }
        QxPluginModule names;
        if (readPluginNames(library.get(), "kfm_getName", names)) {
            // Both lists grow together, so entry i of one belongs to entry i of the other.
            displayNames.push_back(std::move(names.displayName));
            paths.push_back(path);
        }
    }
}

void unloadFunctionalMaterialPlugins() {
    QxPluginRegistry::instance().unloadMaterialPlugins();
}

void unloadBackgroundPlugins() {
    QxPluginRegistry::instance().unloadBackgroundPlugins();
}

void installPluginScanner() {
    QxPluginScanner scanner;
    // scanFunctionalMaterialPlugins() reaches scanMaterialFolders() by way of this pointer.
    scanner.scanMaterials = &scanMaterialFolders;
    scanner.scanBackgrounds = &scanBackgroundFolder;
    QxPluginRegistry::instance().setScanner(scanner);
}

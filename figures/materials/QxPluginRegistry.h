#pragma once
// The process-wide registries of functional-material and background plug-ins,
// keyed by identifier. Each kind is created on its first find or list, which
// scans the plug-in folders through the scanner the plug-in host installs
// (materials/plugins/); without a scanner creation finds nothing. Modules can
// also be registered in memory (documents' tests): such a module has no
// library and its bindings get no entry points.
//
// The document loader thread may look up while the user-interface thread
// lists or changes the registry, so every access is locked; the first lookup
// scans under the lock and a second thread waits for it.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Identifies one registered module: the dlopen handle of a loaded file, or
// the record itself for a module registered in memory. Null means none.
using QxPluginModuleHandle = const void*;

// One entry of an in-memory module's animation-parameter table.
struct QxPluginParameterEntry {
    std::u16string name;
    int type = 0; // 0 scalar, 1 colour; any other type is ignored when binding
    float minimum = 0.0f;
    float maximum = 1.0f;
};

// One registered plug-in.
struct QxPluginModule {
    std::u16string displayName;
    std::u16string identifier;
    std::string path; // functional materials only (UTF-8)
    // The loaded file (dlopen handle), owned by the registry (retired, not
    // closed, when the module is forgotten before exit); null for a module
    // registered in memory.
    void* library = nullptr;
    // In-memory modules only: whether the plug-in has its setup entry, an
    // animation-parameter table at all, and the table.
    bool hasSetup = true;
    bool hasParameterTable = true;
    std::vector<QxPluginParameterEntry> parameters;
};

// How the registry fills itself on first use; installed by the plug-in host.
// Each function runs under the registry's lock and registers what it loads.
struct QxPluginScanner {
    void (*scanMaterials)() = nullptr;
    void (*scanBackgrounds)() = nullptr;
};

class QxPluginRegistry {
public:
    static QxPluginRegistry& instance();

    // The handle bindings use for a registered module.
    static QxPluginModuleHandle handleOf(const QxPluginModule& module) {
        return module.library != nullptr ? module.library
                                         : static_cast<QxPluginModuleHandle>(&module);
    }

    void setScanner(QxPluginScanner scanner);

    // Creates the registry of the kind (scanning) unless it exists.
    void scanMaterials();
    void scanBackgrounds();
    bool isMaterialRegistryCreated() const;
    bool isBackgroundRegistryCreated() const;

    // Registers a copy (a module registered in memory makes the registry of
    // that kind exist; a loaded one does not replace the scan); the first
    // registration of an identifier wins. Returns the new module's handle,
    // or null for an empty or duplicate identifier (the caller still owns a
    // library it loaded). A background module keeps no path.
    QxPluginModuleHandle registerMaterialPlugin(const QxPluginModule& module);
    QxPluginModuleHandle registerBackgroundPlugin(const QxPluginModule& module);
    // Whether the identifier is registered (no scan).
    bool hasMaterialIdentifier(const std::u16string& identifier) const;
    bool hasBackgroundIdentifier(const std::u16string& identifier) const;

    // Closes every library of the kind in identifier order (for materials
    // also those retired by unloadMaterialPluginFile) and forgets the
    // registry (created again by the next find or list).
    void unloadMaterialPlugins();
    void unloadBackgroundPlugins();
    // Both unloads.
    void clear();

    // Scan first, then copy the registered module out under the lock; false
    // (handle null) when unknown.
    bool findMaterialPlugin(const std::u16string& identifier, QxPluginModule& module,
                            QxPluginModuleHandle& handle);
    bool findBackgroundPlugin(const std::u16string& identifier, QxPluginModule& module,
                              QxPluginModuleHandle& handle);
    // The file of a registered functional material, without scanning; false
    // while the registry does not exist or the identifier is unknown.
    bool findMaterialPath(const std::u16string& identifier, std::string& path) const;
    // By handle (no scan); false when unknown.
    bool findMaterialModule(QxPluginModuleHandle handle, QxPluginModule& module) const;
    bool findBackgroundModule(QxPluginModuleHandle handle, QxPluginModule& module) const;

    // Scan first; identifier order (UTF-16 code units).
    void listMaterialPlugins(std::vector<std::u16string>& identifiers,
                             std::vector<std::u16string>& displayNames);
    void listBackgroundPlugins(std::vector<std::u16string>& identifiers,
                               std::vector<std::u16string>& displayNames);

    // False while the registry does not exist; otherwise removes the
    // functional-material module loaded from this path (exact comparison)
    // and returns true (also when none has the path). Its library is retired,
    // not closed: bindings kept by undo records may still call it until the
    // registry is cleared at exit.
    bool unloadMaterialPluginFile(const std::string& path);

private:
    using Modules = std::map<std::u16string, std::unique_ptr<QxPluginModule>>;
    struct Kind {
        Modules modules;
        bool created = false;
    };

    void scan(Kind& kind, void (*scanner)());
    static QxPluginModuleHandle registerInto(Kind& kind, const QxPluginModule& module);
    static void unloadAll(Kind& kind);
    static bool findIn(const Modules& modules, const std::u16string& identifier,
                       QxPluginModule& module, QxPluginModuleHandle& handle);
    static bool findHandleIn(const Modules& modules, QxPluginModuleHandle handle,
                             QxPluginModule& module);
    static void listIn(const Modules& modules, std::vector<std::u16string>& identifiers,
                       std::vector<std::u16string>& displayNames);

    // Recursive: a scan registers what it loads while holding the lock.
    mutable std::recursive_mutex mutex;
    QxPluginScanner scanner;
    Kind materials;
    Kind backgrounds;
};

// The registry's lookups under their usual names.
bool findFunctionalMaterialPlugin(const std::u16string& identifier, QxPluginModuleHandle& module,
                                  std::u16string& displayName);
bool getFunctionalMaterialPluginPath(const std::u16string& identifier, std::string& path);
void listFunctionalMaterialPlugins(std::vector<std::u16string>& identifiers,
                                   std::vector<std::u16string>& displayNames);
bool unloadFunctionalMaterialPluginFile(const std::string& path);
bool findBackgroundPlugin(const std::u16string& identifier, QxPluginModuleHandle& module,
                          std::u16string& displayName);
void listBackgroundPlugins(std::vector<std::u16string>& identifiers,
                           std::vector<std::u16string>& displayNames);

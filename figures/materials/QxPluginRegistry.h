#pragma once
// The process-wide registries of functional-material and background plug-ins,
// keyed by identifier. Plug-in files are not loaded on Linux yet: the entries
// are registered in memory (tests, later the folder scan). The loader thread
// binds effects while the user-interface thread may list or change the
// registry, so every access is locked.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Identifies one registered module; opaque, compared only. Null means none.
using QxPluginModuleHandle = const void*;

// One entry of a plug-in's animation-parameter table.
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
    // Whether the plug-in exports its setup entry; a binding needs it.
    bool hasSetup = true;
    // Whether the plug-in exports an animation-parameter table at all.
    bool hasParameterTable = true;
    std::vector<QxPluginParameterEntry> parameters;
};

class QxPluginRegistry {
public:
    static QxPluginRegistry& instance();

    // Registers a copy; the first registration of an identifier wins. Returns
    // the new module's handle, or null for an empty or duplicate identifier.
    QxPluginModuleHandle registerMaterialPlugin(const QxPluginModule& module);
    QxPluginModuleHandle registerBackgroundPlugin(const QxPluginModule& module);
    // Forgets every plug-in of both kinds.
    void clear();

    // Copies the registered module out under the lock; false when unknown.
    bool findMaterialPlugin(const std::u16string& identifier, QxPluginModule& module,
                            QxPluginModuleHandle& handle) const;
    bool findBackgroundPlugin(const std::u16string& identifier, QxPluginModule& module,
                              QxPluginModuleHandle& handle) const;
    // By handle (bindings made directly from a module); false when unknown.
    bool findMaterialModule(QxPluginModuleHandle handle, QxPluginModule& module) const;
    bool findBackgroundModule(QxPluginModuleHandle handle, QxPluginModule& module) const;

    // Identifier order (UTF-16 code units).
    void listMaterialPlugins(std::vector<std::u16string>& identifiers,
                             std::vector<std::u16string>& displayNames) const;
    void listBackgroundPlugins(std::vector<std::u16string>& identifiers,
                               std::vector<std::u16string>& displayNames) const;

    // Removes the functional-material plug-in registered from this path (exact
    // comparison); true also when none has it.
    bool unloadMaterialPluginFile(const std::string& path);

private:
    using Modules = std::map<std::u16string, std::unique_ptr<QxPluginModule>>;

    static QxPluginModuleHandle registerInto(Modules& modules, const QxPluginModule& module);
    static bool findIn(const Modules& modules, const std::u16string& identifier,
                       QxPluginModule& module, QxPluginModuleHandle& handle);
    static bool findHandleIn(const Modules& modules, QxPluginModuleHandle handle,
                             QxPluginModule& module);
    static void listIn(const Modules& modules, std::vector<std::u16string>& identifiers,
                       std::vector<std::u16string>& displayNames);

    mutable std::mutex mutex;
    Modules materials;
    Modules backgrounds;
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

/*
 * Keeps two maps of plug-in modules, materials and backgrounds, and fills each one lazily. A find
 * or list takes the lock, runs scan for its kind, then copies results out, so callers hold no
 * reference into the map. The scan function registers its modules by calling back into the
 * registry on the same thread, which the recursive lock permits. Forgetting a single material file
 * moves its library to the retired list, and unloading the materials closes both the registered
 * and the retired libraries. The free functions at the end forward to the single instance.
 */
#include "figures/materials/QxPluginRegistry.h"

#include "figures/materials/QxPluginLibrary.h"

namespace {

// Libraries of modules forgotten while the program runs, closed when the
// material registry is cleared (at exit): bindings kept by undo records may
// still call them. Guarded by the registry's lock.
std::vector<void*>& retiredLibraries() {
    // Holds raw handles, so destroying the vector closes nothing; unloadMaterialPlugins has to do
    // it.
    static std::vector<void*> libraries;
    return libraries;
}

} // namespace

QxPluginRegistry& QxPluginRegistry::instance() {
    static QxPluginRegistry registry;
    return registry;
}

// Installing a scanner does not rescan: a kind already created keeps its modules, and the new
// functions are used only for a kind whose created flag is still false.
void QxPluginRegistry::setScanner(QxPluginScanner newScanner) {
    std::lock_guard lock(mutex);
    scanner = newScanner;
}

void QxPluginRegistry::scan(Kind& kind, void (*scanFunction)()) {
    std::lock_guard lock(mutex);
    if (kind.created) {
        return;
    }
    // Set before the scan function runs, so a find or list made from inside the scan returns from
    // here at once instead of starting the scan again. It also stays set when there is no scan
    // function, so a scanner installed later is not run for this kind until it is unloaded.
    kind.created = true;
    if (scanFunction != nullptr) {
        scanFunction();
    }
}

void QxPluginRegistry::scanMaterials() {
    // Taken here although scan locks again, because the scanner member is read before scan is
    // entered.
    std::lock_guard lock(mutex);
    scan(materials, scanner.scanMaterials);
}

void QxPluginRegistry::scanBackgrounds() {
    std::lock_guard lock(mutex);
    scan(backgrounds, scanner.scanBackgrounds);
}

bool QxPluginRegistry::isMaterialRegistryCreated() const {
    std::lock_guard lock(mutex);
    return materials.created;
}

bool QxPluginRegistry::isBackgroundRegistryCreated() const {
    std::lock_guard lock(mutex);
    return backgrounds.created;
}

// Expects the caller to hold the lock. The created flag is handled before the identifier is
// checked, so an in-memory module makes the registry exist even when it is then refused as empty
// or duplicate.
QxPluginModuleHandle QxPluginRegistry::registerInto(Kind& kind, const QxPluginModule& module) {
    // Registering in memory makes the registry exist; a file loaded before
    // the first scan leaves the scan to come (which skips it as a duplicate).
    if (module.library == nullptr) {
        kind.created = true;
    }
    if (module.identifier.empty() || kind.modules.count(module.identifier) != 0) {
        return nullptr;
    }
    auto record = std::make_unique<QxPluginModule>(module);
    // Taken from the heap record, not from the argument: without a library the handle is the
    // record's own address. Moving the unique_ptr into the map leaves that address unchanged.
    const QxPluginModuleHandle handle = handleOf(*record);
    kind.modules.emplace(module.identifier, std::move(record));
    return handle;
}

QxPluginModuleHandle QxPluginRegistry::registerMaterialPlugin(const QxPluginModule& module) {
    std::lock_guard lock(mutex);
    return registerInto(materials, module);
}

QxPluginModuleHandle QxPluginRegistry::registerBackgroundPlugin(const QxPluginModule& module) {
    std::lock_guard lock(mutex);
    // The argument is const, so the path is dropped from a local copy, which registerInto copies
    // once more into the map.
    QxPluginModule background = module;
    background.path.clear(); // background modules carry no path
    return registerInto(backgrounds, background);
}

bool QxPluginRegistry::hasMaterialIdentifier(const std::u16string& identifier) const {
    std::lock_guard lock(mutex);
    return materials.modules.count(identifier) != 0;
}

bool QxPluginRegistry::hasBackgroundIdentifier(const std::u16string& identifier) const {
    std::lock_guard lock(mutex);
    return backgrounds.modules.count(identifier) != 0;
}

// Closes the libraries while the records still hold their handles, then drops the records. With
// created back to false, the next find or list scans again. In-memory modules have a null library,
// which closePluginLibrary ignores.
void QxPluginRegistry::unloadAll(Kind& kind) {
    for (auto& [identifier, record] : kind.modules) {
        closePluginLibrary(record->library);
    }
    kind.modules.clear();
    kind.created = false;
}

void QxPluginRegistry::unloadMaterialPlugins() {
    std::lock_guard lock(mutex);
    unloadAll(materials);
    // Retired libraries no longer have a record in the map, so unloadAll does not reach them. The
    // list is emptied afterwards so that a second unload does not close the same handles twice.
    for (void* library : retiredLibraries()) {
        closePluginLibrary(library);
    }
    retiredLibraries().clear();
}

void QxPluginRegistry::unloadBackgroundPlugins() {
    std::lock_guard lock(mutex);
    unloadAll(backgrounds);
}

// Holds the lock across both unloads, so no other thread sees the materials gone and the
// backgrounds still present; unloadMaterialPlugins locks again on the same thread.
void QxPluginRegistry::clear() {
    std::lock_guard lock(mutex);
    unloadMaterialPlugins();
    unloadAll(backgrounds);
}

bool QxPluginRegistry::findIn(const Modules& modules, const std::u16string& identifier,
                              QxPluginModule& module, QxPluginModuleHandle& handle) {
    handle = nullptr;
    const auto found = modules.find(identifier);
    if (found == modules.end()) {
        return false;
    }
    module = *found->second;
    // Must come from the stored record: the copy in module has another address, which would be a
    // wrong handle for an in-memory module.
    handle = handleOf(*found->second);
    return true;
}

// A linear search, since the maps are keyed by identifier and not by handle. The null check comes
// first, and module is left untouched when nothing matches.
bool QxPluginRegistry::findHandleIn(const Modules& modules, QxPluginModuleHandle handle,
                                    QxPluginModule& module) {
    if (!handle) {
        return false;
    }
    for (const auto& [identifier, record] : modules) {
        if (handleOf(*record) == handle) {
            module = *record;
            return true;
        }
    }
    return false;
}

// Fills both lists in one pass, so position i in each belongs to the same module; earlier contents
// are discarded.
void QxPluginRegistry::listIn(const Modules& modules, std::vector<std::u16string>& identifiers,
                              std::vector<std::u16string>& displayNames) {
    identifiers.clear();
    displayNames.clear();
    for (const auto& [identifier, record] : modules) {
        identifiers.push_back(identifier);
        displayNames.push_back(record->displayName);
    }
}

bool QxPluginRegistry::findMaterialPlugin(const std::u16string& identifier, QxPluginModule& module,
                                          QxPluginModuleHandle& handle) {
    std::lock_guard lock(mutex);
    // Scan and lookup share one lock, so no other thread can unload the module between them.
    scan(materials, scanner.scanMaterials);
    return findIn(materials.modules, identifier, module, handle);
}

bool QxPluginRegistry::findBackgroundPlugin(const std::u16string& identifier,
                                            QxPluginModule& module, QxPluginModuleHandle& handle) {
    std::lock_guard lock(mutex);
    scan(backgrounds, scanner.scanBackgrounds);
    return findIn(backgrounds.modules, identifier, module, handle);
}

bool QxPluginRegistry::findMaterialPath(const std::u16string& identifier, std::string& path) const {
    std::lock_guard lock(mutex);
    const auto found = materials.modules.find(identifier);
    // A file registered before the first scan is already in the map while created is still false;
    // its path is not reported until the registry exists.
    if (!materials.created || found == materials.modules.end()) {
        return false;
    }
    path = found->second->path;
    return true;
}

bool QxPluginRegistry::findMaterialModule(QxPluginModuleHandle handle,
                                          QxPluginModule& module) const {
    std::lock_guard lock(mutex);
    return findHandleIn(materials.modules, handle, module);
}

bool QxPluginRegistry::findBackgroundModule(QxPluginModuleHandle handle,
                                            QxPluginModule& module) const {
    std::lock_guard lock(mutex);
    return findHandleIn(backgrounds.modules, handle, module);
}

void QxPluginRegistry::listMaterialPlugins(std::vector<std::u16string>& identifiers,
                                           std::vector<std::u16string>& displayNames) {
    std::lock_guard lock(mutex);
    scan(materials, scanner.scanMaterials);
    listIn(materials.modules, identifiers, displayNames);
}

void QxPluginRegistry::listBackgroundPlugins(std::vector<std::u16string>& identifiers,
                                             std::vector<std::u16string>& displayNames) {
    std::lock_guard lock(mutex);
    scan(backgrounds, scanner.scanBackgrounds);
    listIn(backgrounds.modules, identifiers, displayNames);
}

bool QxPluginRegistry::unloadMaterialPluginFile(const std::string& path) {
    std::lock_guard lock(mutex);
    if (!materials.created) {
        return false;
    }
    // The map is keyed by identifier, so the path has to be searched for. At most one module is
    // removed, the first match in identifier order.
    for (auto it = materials.modules.begin(); it != materials.modules.end(); ++it) {
        if (it->second->path == path) {
            // Bindings kept by undo records may still call the library: it
            // stays loaded until exit. A new file at this path loads afresh
            // all the same (openPluginLibrary).
            if (it->second->library != nullptr) {
                retiredLibraries().push_back(it->second->library);
            }
            // Erasing invalidates the iterator, so the loop must end here. The handle was saved
            // above because the record is destroyed with the entry.
            materials.modules.erase(it);
            break;
        }
    }
    return true;
}

// On failure module is set to null by the lookup, while displayName keeps its old value.
bool findFunctionalMaterialPlugin(const std::u16string& identifier, QxPluginModuleHandle& module,
                                  std::u16string& displayName) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findMaterialPlugin(identifier, record, module)) {
        return false;
    }
    displayName = record.displayName;
    return true;
}

bool getFunctionalMaterialPluginPath(const std::u16string& identifier, std::string& path) {
    return QxPluginRegistry::instance().findMaterialPath(identifier, path);
}

void listFunctionalMaterialPlugins(std::vector<std::u16string>& identifiers,
                                   std::vector<std::u16string>& displayNames) {
    QxPluginRegistry::instance().listMaterialPlugins(identifiers, displayNames);
}

bool unloadFunctionalMaterialPluginFile(const std::string& path) {
    return QxPluginRegistry::instance().unloadMaterialPluginFile(path);
}

// Same contract as the material lookup: a miss nulls module and leaves displayName as it was.
bool findBackgroundPlugin(const std::u16string& identifier, QxPluginModuleHandle& module,
                          std::u16string& displayName) {
    QxPluginModule record;
    if (!QxPluginRegistry::instance().findBackgroundPlugin(identifier, record, module)) {
        return false;
    }
    displayName = record.displayName;
    return true;
}

void listBackgroundPlugins(std::vector<std::u16string>& identifiers,
                           std::vector<std::u16string>& displayNames) {
    QxPluginRegistry::instance().listBackgroundPlugins(identifiers, displayNames);
}
